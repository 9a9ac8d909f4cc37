/*
 * Checks what a controller decides about its selected and targeted entities: whether they can be
 * activated, which buttons to show, and how building previews and commands end. The fixture spawns
 * a lobby character at the origin and adds a TestController by hand, so an entity's position is
 * also its distance from the player. Button checks go through SetSelectedEntity, while building
 * commands go through SetTargetEntity. Pet behaviour comes from hooks that are installed
 * process-wide, so the pet test puts the earlier ones back.
 */
#include "controller_fixture.h"

#include "client/control/base_player_character_controller.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/player/player_pet_hooks.h"
#include "game/world/activatable_objects.h"
#include "game/world/building_entity.h"

#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace controller_rules_test {

using namespace controller_fixture;

/// A controller of its own beside a playing character at the origin (a lobby character, so none is made for it).
class ControllerRulesTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        MakeGameManager(Korvane::GameServerType::Lobby);
        own = SpawnOwned();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use own and
        // controller without checking them.
        ASSERT_TRUE(own);
        // The scene owns the component; this pointer is a plain view of it and is valid as long as
        // the "controller" object lives.
        controller = &Engine::CreateObject("controller").AddComponent<TestController>();
    }

    Engine::Ref<Korvane::GenericActivatableEntity> Activatable(Engine::Vec3 position, float distance)
    {
        Engine::SceneObject& object = Engine::CreateObject("lever");
        object.GetTransform().SetPosition(position);
        auto& lever = object.AddComponent<Korvane::GenericActivatableEntity>();
        lever.activatableDistance = distance;
        return Engine::Ref<Korvane::GenericActivatableEntity>(lever);
    }

    Engine::Ref<NetPlayer> own;
    TestController* controller = nullptr;
};

TEST_F(ControllerRulesTest, TheWokenControllerIsTheSingleton)
{
    EXPECT_EQ(Korvane::BasePlayerCharacterController::Singleton().Get(), controller);
    // Waking a second controller replaces the singleton without destroying the first, which the
    // fixture's pointer still refers to.
    auto& second = Engine::CreateObject("second").AddComponent<TestController>();
    EXPECT_EQ(Korvane::BasePlayerCharacterController::Singleton().Get(), &second) << "the one that woke last";
}

TEST_F(ControllerRulesTest, ActivationReachesExactlyTheActivatableDistance)
{
    struct Case {
        Engine::Vec3 position;
        bool expected;
    };
    // The limit itself counts as in reach: with a distance of 2, levers at 2 along x and at -2
    // along z pass, while 2.01 fails. The second case also shows that direction does not matter.
    const Case cases[] = {{{2, 0, 0}, true}, {{0, 0, -2}, true}, {{2.01f, 0, 0}, false}};
    for (const Case& c : cases) {
        Engine::Ref<Korvane::GenericActivatableEntity> lever = Activatable(c.position, 2.0f);
        EXPECT_EQ(controller->CanActivate(lever.As<Korvane::IActivatableEntity>()), c.expected)
            << c.position.x << "," << c.position.z;
        controller->SetSelectedEntity(lever.As<Korvane::ITargetableEntity>());
        EXPECT_EQ(controller->ShouldShowActivateButtons(), c.expected);
        EXPECT_FALSE(controller->ShouldShowHoldActivateButtons()) << "a lever is not hold-activatable";
        EXPECT_FALSE(controller->ShouldShowPickUpButtons());
        // Destroyed at once so that no lever is left over for the next case. The selection is not
        // cleared, so after the loop it still refers to the last, destroyed lever.
        Engine::DestroyImmediate(lever->Owner());
    }
    EXPECT_FALSE(controller->CanActivate({})) << "none";
    EXPECT_FALSE(controller->ShouldShowActivateButtons()) << "a destroyed selection";
}

// A coroutine that finishes with an empty reference, which gives CreatePet a valid task to return
// although these tests create no pets.
Engine::Task<Engine::Ref<Korvane::PetEntity>> NoPet()
{
    co_return Engine::Ref<Korvane::PetEntity>();
}

/// Pet hooks that take every entity named "pet" for a pet and keep the emote panel handed to it.
class PetNamedHooks final : public Korvane::IPlayerPetHooks {
public:
    Engine::Task<Engine::Ref<Korvane::PetEntity>> CreatePet(Engine::Ref<Korvane::BasePlayerCharacterEntity>,
                                                            std::int32_t) override
    {
        return NoPet();
    }
    void DestroyPet(const Engine::Ref<Korvane::PetEntity>&) override {}
    bool IsPetActive(const Engine::Ref<Korvane::PetEntity>&) const override { return false; }
    void SetPetActive(const Engine::Ref<Korvane::PetEntity>&, bool) override {}
    const Korvane::CalculatedBuff* PetBuff(const Engine::Ref<Korvane::PetEntity>&) override { return nullptr; }
    // Going by the object's name lets the test turn the same Companion class into a pet or a
    // non-pet.
    bool IsPet(const Korvane::BaseGameEntity& entity) const override { return entity.Owner().Name() == "pet"; }
    const Korvane::IUnlockableGameData* PetContent(std::int32_t) override { return nullptr; }
    void SetEmoteController(Korvane::BaseGameEntity& pet,
                            const Engine::Ref<Korvane::PetEmoteController>& panel) override
    {
        // Each hand-over is recorded with the pet's name, so the test can count how often the
        // panel was passed on.
        bound.emplace_back(pet.Owner().Name(), panel);
    }

    std::vector<std::pair<std::string, Engine::Ref<Korvane::PetEmoteController>>> bound;
};

// Being a Component lets the panel sit on a scene object and be held by an Engine::Ref; the second
// base is the type that ShouldShowEmoteButtons takes.
class CountedPanel : public Engine::Component, public Korvane::PetEmoteController {};

/// An entity that may be activated within 2 m, as a pet is.
class Companion : public Korvane::BaseGameEntity, public Korvane::IActivatableEntity {
public:
    bool ShouldBeAttackTarget() const override { return false; }
    bool ShouldNotActivateAfterFollowed() const override { return false; }
    // Agrees unconditionally, so the outcome of a case depends on the distance and on whether the
    // hooks call the entity a pet.
    bool CanActivate() const override { return true; }
    void OnActivate() override {}
    float GetActivatableDistance() const override { return 2.0f; }
    bool ShouldClearTargetAfterActivated() const override { return false; }
};

TEST_F(ControllerRulesTest, ATargetedPetInReachShowsTheEmoteButtonAndGetsThePanel)
{
    // The installed hooks are shared by the whole process. They are kept here and put back at the
    // end, or later tests would run with these.
    const std::shared_ptr<Korvane::IPlayerPetHooks> before = Korvane::IPlayerPetHooks::Installed();
    const auto hooks = std::make_shared<PetNamedHooks>();
    Korvane::IPlayerPetHooks::Install(hooks);
    auto& panel = Engine::CreateObject("panel").AddComponent<CountedPanel>();
    const Engine::Ref<Korvane::PetEmoteController> panelRef(panel);
    struct Case {
        const char* name;
        Engine::Vec3 position;
        bool shown;
    };
    // The first two cases differ in distance alone, 2 against 2.5 with a reach of 2. The third is
    // well in reach at 1 but is not named "pet", so reach by itself is not enough.
    for (const Case c :
         {Case{"pet", {2, 0, 0}, true}, Case{"pet", {2.5f, 0, 0}, false}, Case{"lever", {1, 0, 0}, false}}) {
        Engine::SceneObject& object = Engine::CreateObject(c.name);
        object.GetTransform().SetPosition(c.position);
        const Engine::Ref<Companion> target(object.AddComponent<Companion>());
        controller->SetSelectedEntity(target.As<Korvane::ITargetableEntity>());
        hooks->bound.clear();
        // This query also has an effect: when it answers true it hands the panel to the hooks. It
        // must therefore run before the count is checked, and the record is cleared before each
        // case.
        EXPECT_EQ(controller->ShouldShowEmoteButtons(panelRef), c.shown) << c.name << " " << c.position.x;
        EXPECT_EQ(hooks->bound.size(), c.shown ? 1u : 0u) << "only a pet in reach is handed the panel";
        if (std::string(c.name) == "pet")
            EXPECT_FALSE(controller->ShouldShowActivateButtons()) << "a pet is used through its emote button";
        Engine::DestroyImmediate(target->Owner());
    }
    // The checks above are EXPECTs, which do not leave the function on failure, so this line is
    // still reached. An ASSERT in the loop could skip it.
    Korvane::IPlayerPetHooks::Install(before);
}

TEST_F(ControllerRulesTest, BuildModeMakesAPreviewThatConfirmAndCancelRemove)
{
    Engine::SceneObject& wall = Engine::CreateTemplate("wall");
    auto& wallTemplate = wall.AddComponent<Korvane::BuildingEntity>();
    // The player stands at the origin, so this is the radius within which a preview may be built;
    // the second preview is put at 50, far beyond it.
    wallTemplate.buildDistance = 5.0f;

    controller->ConfirmBuild();  // no preview: nothing happens
    Engine::Ref<Korvane::BuildingEntity> preview =
        controller->InstantiateConstructingBuilding(Engine::Ref<Korvane::BuildingEntity>(wallTemplate));
    ASSERT_TRUE(preview);
    EXPECT_EQ(controller->ConstructingBuildingEntity(), preview);
    EXPECT_TRUE(preview->Owner().Name().ends_with("(Constructing)"));
    EXPECT_EQ(preview->Builder, own.As<Korvane::BasePlayerCharacterEntity>()) << "in build mode for the playing one";
    controller->CancelBuild();
    // The preview is gone after a frame has run, so the reference is checked after the step and
    // not right after CancelBuild.
    StepFrames(1);
    EXPECT_FALSE(preview);
    EXPECT_FALSE(controller->ConstructingBuildingEntity());

    preview = controller->InstantiateConstructingBuilding(Engine::Ref<Korvane::BuildingEntity>(wallTemplate));
    preview->GetTransform().SetPosition({50, 0, 0});
    // Confirms the premise: if the preview could be built here, the checks after ConfirmBuild
    // would say nothing about a refused one.
    ASSERT_FALSE(preview->CanBuild()) << "out of build distance";
    controller->ConfirmBuild();
    StepFrames(2);
    EXPECT_FALSE(preview) << "a preview that cannot be built is still removed";
    // The wall template carries a BuildingEntity too, so this empty result also relies on the
    // search leaving templates out.
    EXPECT_TRUE(Engine::FindObjectsOfType<Korvane::BuildingEntity>().empty()) << "and nothing was built";
}

TEST_F(ControllerRulesTest, BuildingCommandsWithoutABuildingAreIgnoredAndOthersDeselect)
{
    Engine::Ref<Korvane::GenericActivatableEntity> lever = Activatable({1, 0, 0}, 2.0f);
    controller->SetTargetEntity(lever.As<Korvane::ITargetableEntity>());
    // An empty reference means the command falls back on the current target. That is a lever and
    // no building, so the command returns and leaves the target as it was.
    controller->RepairBuilding({});
    controller->SetBuildingPassword({});
    EXPECT_TRUE(controller->TargetEntity()) << "no building, nothing happens";
    EXPECT_FALSE(controller->TargetBuildingEntity()) << "a lever is no building";
    // Unlike the commands above, this clears the target whatever its kind, a lever included.
    controller->DeselectBuilding();
    EXPECT_FALSE(controller->TargetEntity());

    // With a building each command deselects it at once; the password is asked for afterwards.
    Engine::SceneObject& wall = Engine::CreateObject("wall");
    Engine::Ref<Korvane::BuildingEntity> building(wall.AddComponent<Korvane::BuildingEntity>());
    using Command = void (Korvane::BasePlayerCharacterController::*)(const Engine::Ref<Korvane::BuildingEntity>&);
    // The four commands share one signature, so a table of member pointers puts them through the
    // same check.
    const Command commands[] = {&Korvane::BasePlayerCharacterController::SetBuildingPassword,
                                &Korvane::BasePlayerCharacterController::RepairBuilding,
                                &Korvane::BasePlayerCharacterController::LockBuilding,
                                &Korvane::BasePlayerCharacterController::ActivateBuilding};
    for (const Command command : commands) {
        // The previous command cleared the target, so it is set again for each one.
        controller->SetTargetEntity(building.As<Korvane::ITargetableEntity>());
        EXPECT_EQ(controller->TargetBuildingEntity(), building);
        (controller->*command)(building);
        EXPECT_FALSE(controller->TargetEntity());
    }

    controller->SetQueueUsingSkill({}, {}, 3, 4);
    EXPECT_EQ(controller->QueueUsingSkill().itemIndex, 4);
    // The call without an item index replaces the whole entry: the index goes from 4 back to the
    // default -1 and does not linger from the call before.
    controller->SetQueueUsingSkill({}, {}, 3);
    EXPECT_EQ(controller->QueueUsingSkill().itemIndex, -1) << "the character's own skill";
    EXPECT_EQ(controller->QueueUsingSkill().level, 3);
    controller->ClearQueueUsingSkill();
    // An emptied queue reads as level 0 with item index -1, so the level tells it apart from the
    // queued skill above, which also has index -1.
    EXPECT_EQ(controller->QueueUsingSkill().level, 0);
    EXPECT_EQ(controller->QueueUsingSkill().itemIndex, -1);
}

}  // namespace controller_rules_test
