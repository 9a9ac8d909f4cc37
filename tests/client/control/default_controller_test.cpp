/*
 * Checks how the default controller turns pointer, keyboard, gamepad and hotkey input into
 * walking, selecting, targeting, attacking, picking up and equipping. A typical test spawns its
 * entities, makes a controller in one mode, injects input and steps frames. It then compares the
 * controller's selection, target and destination with what the movement and player recorded.
 * Distances are chosen around the limits at work, such as the player's attack distance of 1.5 and
 * the 15 units at which moving by keys drops a target. The hotkey test swaps in a handler that
 * only writes requests down, so the inventory never changes under it.
 */
#include "default_controller_fixture.h"

#include "client/control/nearby_entity_detector.h"
#include "game/character/character_item.h"
#include "game/character/small_records.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/weapon_item.h"
#include "game/network/client_handlers.h"
#include "game/rules/gameplay_rule_types.h"

#include "engine/base/describe.h"
#include "engine/input/key_code.h"
#include "engine/scene/scene_manager.h"

namespace default_controller_test {

using namespace default_controller_fixture;
using Korvane::PlayerCharacterControllerMode;
using Korvane::TargetActionType;

// Expanded once for each entry of the inventory request list, so the recorder overrides every
// request in it. An entry named EquipWeapon becomes RequestEquipWeapon, which notes "EquipWeapon"
// and reports success. The response handler is ignored, so the caller never gets an answer.
#define DEFAULT_CONTROLLER_TEST_REQUEST(id, Name, Operation, RequestRecord, ResponseRecord, Act)                      \
    bool Request##Name(const Korvane::RequestRecord& data, Engine::ResponseHandler<Korvane::ResponseRecord>) override \
    {                                                                                                                 \
        Note(#Name, data);                                                                                            \
        return true;                                                                                                  \
    }

/// Writes down the inventory requests this client sends, with the hand and set of an equip request.
class RecordingInventoryHandlers : public Engine::Component, public Korvane::IClientInventoryHandlers {
public:
    std::vector<std::string> requests;
    std::vector<Korvane::RequestEquipWeaponMessage> equips;
    DRAVEL_INVENTORY_REQUESTS(DEFAULT_CONTROLLER_TEST_REQUEST)

private:
    // Takes every record type that has no overload of its own and keeps the name alone.
    template <class Record>
    void Note(const char* name, const Record&)
    {
        requests.emplace_back(name);
    }
    // Overload resolution prefers this plain function to the template for an equip record, so such
    // a request lands in both lists, in the same order.
    void Note(const char* name, const Korvane::RequestEquipWeaponMessage& data)
    {
        requests.emplace_back(name);
        equips.push_back(data);
    }
};

TEST_F(DefaultControllerTest, AClickOnTheGroundWalksThereAndTheDestinationEndsOnArrival)
{
    MakeController(PlayerCharacterControllerMode::PointClick);
    // The point is 5 units from the origin on the ground (4 and 3 along the axes), about a second
    // of walking.
    ClickAt({4.0f, 0.0f, 3.0f});
    ASSERT_EQ(movement->pointClicks.size(), 1u);
    EXPECT_NEAR(movement->pointClicks[0].x, 4.0f, 0.05f);
    EXPECT_NEAR(movement->pointClicks[0].y, 0.0f, 0.05f);
    EXPECT_NEAR(movement->pointClicks[0].z, 3.0f, 0.05f);
    ASSERT_TRUE(controller->Destination());
    EXPECT_FALSE(controller->SelectedEntity());

    ASSERT_TRUE(FramesUntil([&] { return !controller->Destination(); }));
    // The walk goal lies on the ground at y 0 while the character starts at y 0.5, so the height
    // also changes on the way. The tolerance covers that.
    EXPECT_LT(glm::distance(player->GetTransform().Position(), glm::vec3(4.0f, 0.5f, 3.0f)), 1.0f + 0.05f)
        << "cleared within stopping distance + 0.5 of the point";
}

TEST_F(DefaultControllerTest, TheAuthoredControllerMovesAndAttacksByPointer)
{
    const Engine::SceneObject& authored =
        Engine::SceneManager::LoadTemplateFile("templates/control/default_controller.json");
    // The monster stands on the other side of the character from the ground point clicked below,
    // so neither click can hit the other's goal.
    Engine::Ref<TestMonster> monster = SpawnMonster({-4.0f, 0.5f, 2.0f});
    MakeControllerFrom(authored);
    EXPECT_EQ(controller->controllerMode, PlayerCharacterControllerMode::Both);
    ASSERT_TRUE(controller->CacheMinimapCameraController()->Camera()) << "both camera rigs come with the template";

    ClickAt({3.0f, 0.0f, -2.0f});
    ASSERT_EQ(movement->pointClicks.size(), 1u);
    EXPECT_LT(glm::distance(movement->pointClicks[0], glm::vec3(3.0f, 0.0f, -2.0f)), 0.05f);
    // The character is still walking from the ground click, so each ClickAt projects the monster's
    // position again. The first click selects and the second one targets.
    ClickAt(monster->GetTransform().Position());
    ClickAt(monster->GetTransform().Position());
    EXPECT_TRUE(FramesUntil([&] { return player->attackRequests > 0; }));
}

TEST_F(DefaultControllerTest, APressHeldOverASecondOrDraggedIsNoClick)
{
    MakeController(PlayerCharacterControllerMode::PointClick);
    const glm::vec2 start = ScreenPointOf({3.0f, 0.0f, 0.0f});
    inject.MouseMove(start);
    Frames(1);
    inject.MouseDown(0);
    // 40 frames at 1/30 second are about 1.33 seconds, past the one-second limit, while the
    // pointer stays still.
    Frames(40);
    inject.MouseUp(0);
    Frames(1);

    inject.MouseDown(0);
    Frames(1);
    // This press lasts only two frames, so its length alone would pass as a click. The 20 pixels
    // of movement are what rule it out.
    inject.MouseMove(start + glm::vec2(20.0f, 0.0f));
    Frames(1);
    inject.MouseUp(0);
    Frames(1);
    EXPECT_TRUE(movement->pointClicks.empty());
    EXPECT_FALSE(controller->Destination());
}

TEST_F(DefaultControllerTest, AMonsterIsSelectedByTheFirstClickThenPursuedAndAttacked)
{
    Engine::Ref<TestMonster> monster = SpawnMonster({5.0f, 0.5f, 0.0f});
    MakeController(PlayerCharacterControllerMode::PointClick);

    ClickAt(monster->GetTransform().Position());
    EXPECT_EQ(controller->SelectedGameEntity(), monster.As<Korvane::BaseGameEntity>())
        << "the monster's own hit box selects it";
    EXPECT_FALSE(controller->TargetEntity()) << "the first click only selects";
    EXPECT_TRUE(movement->pointClicks.empty());

    // The same click on the entity already selected makes it the target and starts the pursuit.
    ClickAt(monster->GetTransform().Position());
    EXPECT_EQ(controller->TargetGameEntity(), monster.As<Korvane::BaseGameEntity>());
    EXPECT_EQ(controller->CurrentTargetActionType(), TargetActionType::Attack);
    EXPECT_TRUE(controller->IsFollowingTarget());
    ASSERT_TRUE(FramesUntil([&] { return player->attackRequests > 0; }));
    // With a stopping distance of 0.5 the hit box must come within 1.5 - 0.5 = 1. Adding its
    // radius of 0.5 gives 1.5 between the centres.
    EXPECT_LE(glm::distance(player->GetTransform().Position(), monster->GetTransform().Position()), 1.5f + 0.05f)
        << "it attacks once its hit box (radius 0.5) is within its attack distance less its stopping distance";
    ASSERT_FALSE(movement->pointClicks.empty());
    // 1.5 - 2 * 0.5 = 0.5, so for the monster at x 5 the goal is near x 4.5. The last entry is
    // read because a pursuit may ask for a walk more than once. The attack starts on the way, at
    // about x 3.5, before the goal is reached.
    EXPECT_NEAR(glm::distance(movement->pointClicks.back(), monster->GetTransform().Position()), 0.5f, 0.05f)
        << "the walk goal stops short by the attack distance less twice the stopping distance";
}

TEST_F(DefaultControllerTest, TheTargetIsClearedWhenItDiesOrIsDestroyed)
{
    // At 8 units the few frames before each monster goes cover little more than one unit, so the
    // character never gets within its attack distance and the attack count must stay 0.
    Engine::Ref<TestMonster> dying = SpawnMonster({8.0f, 0.5f, 0.0f});
    Engine::Ref<TestMonster> vanishing = SpawnMonster({-8.0f, 0.5f, 0.0f});
    MakeController(PlayerCharacterControllerMode::PointClick);

    for (const Engine::Ref<TestMonster>& monster : {dying, vanishing}) {
        ClickAt(monster->GetTransform().Position());
        ClickAt(monster->GetTransform().Position());
        ASSERT_TRUE(controller->TargetEntity());
        ASSERT_TRUE(controller->IsFollowingTarget());
        // The counter runs on through both rounds, so each round compares with its own starting
        // value.
        const int stopsBefore = movement->stopMoves;
        // One round ends the target by death with its object still there, the other by removing
        // the object itself.
        if (monster == dying)
            monster->SetCurrentHp(0);
        else
            Engine::Destroy(monster->Owner());
        Frames(2);
        EXPECT_FALSE(controller->TargetEntity());
        EXPECT_FALSE(controller->SelectedEntity());
        EXPECT_GT(movement->stopMoves, stopsBefore) << "the pursuit ends with a stop";
        EXPECT_EQ(player->attackRequests, 0);
        // Another second passes, to show that no attack comes late from the pursuit that ended.
        Frames(30);
        EXPECT_EQ(player->attackRequests, 0) << "following does nothing until a new target is set";
    }
}

TEST_F(DefaultControllerTest, AClickOnAnItemDropWalksToItAndPicksItUp)
{
    MakeController(PlayerCharacterControllerMode::PointClick);
    Engine::Ref<Korvane::ItemDropEntity> drop = Korvane::ItemDropEntity::Drop(
        dropTemplate->GetComponent<Korvane::ItemDropEntity>(), Engine::Vec3(6.0f, 0.5f, 0.0f), Engine::Quat(1, 0, 0, 0),
        Korvane::RewardGivenType::PlayerDrop, Korvane::CharacterItem::Create(*scrap, 1, 3), {}, -1.0f, true);
    ASSERT_TRUE(drop);
    // Gives the new drop two frames in the scene before it is clicked.
    Frames(2);

    ClickAt(drop->GetTransform().Position());
    EXPECT_EQ(controller->TargetEntity(), drop.As<Korvane::ITargetableEntity>()) << "a drop is a target in one click";
    // The reference turns empty when the drop is destroyed, which here marks the pickup. The
    // character has to walk from 6 units away to within pickup distance first.
    ASSERT_TRUE(FramesUntil([&] { return !drop; }));
    // Amounts are added up over all slots, so the check does not depend on which slot took the 3
    // pieces.
    int32_t carried = 0;
    for (int i = 0; i < player->NonEquipItems().Count(); ++i)
        if (player->NonEquipItems().Get(i).dataId == scrap->DataId())
            carried += player->NonEquipItems().Get(i).amount;
    EXPECT_EQ(carried, 3);
    EXPECT_FALSE(controller->TargetEntity()) << "a drop asks to clear the target once picked up";
}

TEST_F(DefaultControllerTest, DirectionKeysMoveRelativeToTheCameraAndDropAFarTarget)
{
    // WalkingMovement records key moves without moving the character, so the distance stays at 20
    // while the controller decides. That is past the limit of 15.
    Engine::Ref<TestMonster> far = SpawnMonster({20.0f, 0.5f, 0.0f});
    MakeController(PlayerCharacterControllerMode::Both);
    // Called twice for the same reason as two clicks: the first call selects, and the second makes
    // the selected monster the target.
    controller->SetTarget(far.As<Korvane::ITargetableEntity>(), TargetActionType::Attack, false);
    controller->SetTarget(far.As<Korvane::ITargetableEntity>(), TargetActionType::Attack, false);
    ASSERT_TRUE(controller->TargetEntity());

    // Drops what the settling frames in MakeController recorded, so the indexes below count from
    // the key press.
    movement->keyMoves.clear();
    inject.KeyDown(Engine::KeyCode::D);
    Frames(3);
    inject.KeyUp(Engine::KeyCode::D);
    Frames(1);
    ASSERT_GE(movement->keyMoves.size(), 3u);
    // The second entry comes from a frame in the middle of the press, away from both of its ends.
    const glm::vec3 moved = movement->keyMoves[1];
    const glm::vec3 cameraRight = controller->CacheGameplayCameraController()->CameraTransform()->Right();
    // The camera looks down, so its right vector is flattened and normalized before the
    // comparison. A dot product of 1 then means the same direction at about unit length.
    EXPECT_NEAR(glm::dot(moved, glm::normalize(glm::vec3(cameraRight.x, 0.0f, cameraRight.z))), 1.0f, 0.01f)
        << "the right key moves along the camera's right on the ground";
    EXPECT_EQ(moved.y, 0.0f);
    EXPECT_FALSE(controller->TargetEntity()) << "a target 15 units or more away is dropped";
    EXPECT_EQ(movement->keyMoves.back(), glm::vec3(0.0f)) << "a zero movement goes out once the keys are up";
}

TEST_F(DefaultControllerTest, DirectionKeysKeepANearTargetAndJumpGoesOutOnceAKeyGoesDown)
{
    UseAuthoredKeyBindings();
    // 10 units is inside the limit of 15, and as key moves do not shift the character, it stays
    // so.
    Engine::Ref<TestMonster> near = SpawnMonster({10.0f, 0.5f, 0.0f});
    MakeController(PlayerCharacterControllerMode::WASD);
    controller->SetTarget(near.As<Korvane::ITargetableEntity>(), TargetActionType::Attack, false);
    controller->SetTarget(near.As<Korvane::ITargetableEntity>(), TargetActionType::Attack, false);
    movement->keyStates.clear();
    inject.KeyDown(Engine::KeyCode::W);
    inject.KeyDown(Engine::KeyCode::Space);
    // Both keys stay down for three frames. A jump sent for every frame held would give three, but
    // the count below must be 1.
    Frames(3);
    inject.KeyUp(Engine::KeyCode::Space);
    inject.KeyUp(Engine::KeyCode::W);
    Frames(1);
    EXPECT_TRUE(controller->TargetEntity()) << "a target nearer than 15 units stays";
    int jumps = 0;
    for (Korvane::MovementState state : movement->keyStates)
        jumps += Korvane::HasFlag(state, Korvane::MovementState::IsJump) ? 1 : 0;
    EXPECT_EQ(jumps, 1);
    ASSERT_FALSE(movement->keyStates.empty());
    EXPECT_TRUE(Korvane::HasFlag(movement->keyStates[1], Korvane::MovementState::Forward));
}

TEST_F(DefaultControllerTest, FindEnemyCyclesThroughTheEnemiesAroundAndWrapsAfterTheListShrinks)
{
    // The button calls below need this id to reach the connected pad.
    const std::int32_t pad = inject.ConnectGamepad();
    Engine::Ref<TestMonster> first = SpawnMonster({2.0f, 0.5f, 0.0f});
    Engine::Ref<TestMonster> second = SpawnMonster({4.0f, 0.5f, 0.0f});
    MakeController(PlayerCharacterControllerMode::PointClick);
    // Lets the enemy detector take in both monsters, since the cycle runs over its list.
    Frames(2);
    ASSERT_EQ(controller->EnemyEntityDetector()->characters().size(), 2u);

    // Press and release get a frame each, so every call is one fresh press. The result is the
    // selection after the release.
    auto findEnemy = [&] {
        inject.GamepadButtonDown(pad, Engine::GamepadButton::Back);
        Frames(1);
        inject.GamepadButtonUp(pad, Engine::GamepadButton::Back);
        Frames(1);
        return controller->SelectedGameEntity();
    };
    EXPECT_EQ(findEnemy(), first.As<Korvane::BaseGameEntity>());
    EXPECT_EQ(findEnemy(), second.As<Korvane::BaseGameEntity>());
    EXPECT_EQ(findEnemy(), first.As<Korvane::BaseGameEntity>());
    EXPECT_FALSE(controller->TargetEntity()) << "pointer play only selects what it finds";
    // Leaves the cycle on index 1, the last of two. After the second monster is gone the list has
    // one entry, so the next index, 2, is past its end.
    EXPECT_EQ(findEnemy(), second.As<Korvane::BaseGameEntity>());
    Engine::Destroy(second->Owner());
    Frames(2);
    EXPECT_EQ(findEnemy(), first.As<Korvane::BaseGameEntity>()) << "an index past the shrunk list wraps to 0";
}

TEST_F(DefaultControllerTest, TheAttackKeyHitsTheNearestEnemyOrLocksOnAndPursues)
{
    UseAuthoredKeyBindings();
    // At 1.2 units this monster is within the attack distance of 1.5, while the one at 6 is out of
    // reach and matters only once the lock is on.
    Engine::Ref<TestMonster> near = SpawnMonster({1.2f, 0.5f, 0.0f});
    Engine::Ref<TestMonster> locked = SpawnMonster({-6.0f, 0.5f, 0.0f});
    MakeController(PlayerCharacterControllerMode::WASD);
    inject.KeyDown(Engine::KeyCode::X);  // the authored attack key
    Frames(1);
    inject.KeyUp(Engine::KeyCode::X);
    Frames(1);
    EXPECT_EQ(controller->SelectedGameEntity(), near.As<Korvane::BaseGameEntity>())
        << "the nearest enemy within the attack distance";
    EXPECT_GE(player->attackRequests, 1) << "the character swings at once";
    EXPECT_FALSE(controller->IsFollowingTarget());

    Engine::Destroy(near->Owner());
    // Turned on only now, so the first half shows an attack without a lock. Clearing the target
    // then removes what that half selected.
    controller->wasdLockAttackTarget = true;
    controller->ClearTarget(false);
    // Gives the destroyed monster time to leave the detector before the key is pressed again.
    Frames(2);
    // The first half has already raised the counter, so the pursuit has to push it above this
    // value.
    const int swings = player->attackRequests;
    inject.KeyDown(Engine::KeyCode::X);  // the authored attack key
    Frames(1);
    inject.KeyUp(Engine::KeyCode::X);
    Frames(1);
    EXPECT_EQ(controller->TargetGameEntity(), locked.As<Korvane::BaseGameEntity>())
        << "with the lock, an enemy within the lock distance becomes the target";
    EXPECT_TRUE(controller->IsFollowingTarget());
    // From 6 units to within 1.5 is about 4.5 units, or 27 frames of walking, well inside the
    // default 150.
    ASSERT_TRUE(FramesUntil([&] { return player->attackRequests > swings; })) << "walked to and attacked";
}

TEST_F(DefaultControllerTest, DestroyingTheControllerTakesItsMarkerAndDetectorsWithIt)
{
    MakeController(PlayerCharacterControllerMode::PointClick);
    // Copies of the references outlive the controller, so they can show afterwards whether the
    // detectors went with it.
    std::vector<Engine::Ref<Korvane::NearbyEntityDetector>> detectors{controller->ActivatableEntityDetector(),
                                                                      controller->ItemDropEntityDetector(),
                                                                      controller->EnemyEntityDetector()};
    for (const auto& detector : detectors)
        ASSERT_TRUE(detector);
    EXPECT_TRUE(controller->BuildAimController());
    EXPECT_TRUE(controller->AreaSkillAimController());
    EXPECT_EQ(detectors[0]->detectingRadius, instance->conversationDistance) << "0 means the game's distance";
    EXPECT_EQ(detectors[1]->detectingRadius, instance->pickUpItemDistance);
    // The player's attack distance is 1.5, and the lock distance is the larger of the two here.
    EXPECT_EQ(detectors[2]->detectingRadius, controller->lockAttackTargetDistance)
        << "the larger of the attack distance and the lock distance";
    Engine::Destroy(controller->Owner());
    // Emptied at once, so TearDown does not try to destroy the controller a second time.
    controller = {};
    Frames(1);
    for (const auto& detector : detectors)
        EXPECT_FALSE(detector);
}

TEST_F(DefaultControllerTest, AnEquipmentHotkeyAsksToEquipItIntoTheCharactersWeaponSet)
{
    RecordingInventoryHandlers& handlers = Engine::CreateObject("inventory").AddComponent<RecordingInventoryHandlers>();
    // This handler is global and TearDown does not reset it, so the test clears it itself at the
    // end.
    Korvane::GameInstance::SetClientInventoryHandlers(Engine::Ref<Korvane::IClientInventoryHandlers>(handlers));
    Engine::Ref<Korvane::WeaponItem> pipe = Engine::DataAsset::Create<Korvane::WeaponItem>("pipe");
    Engine::Ref<Korvane::ShieldItem> lid = Engine::DataAsset::Create<Korvane::ShieldItem>("lid");
    // The new items go into the global table, as scrap did in SetUp, so that their data ids can be
    // looked up. TearDown empties the table.
    for (const Engine::Ref<Korvane::BaseItem>& item :
         {Engine::Ref<Korvane::BaseItem>(pipe), Engine::Ref<Korvane::BaseItem>(lid)})
        Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);
    // The order fixes the indexes expected below: scrap 0, pipe 1, lid 2. With scrap in front, an
    // index left at 0 would not pass for either piece of equipment.
    player->SetNonEquipItems({Korvane::CharacterItem::Create(*scrap), Korvane::CharacterItem::Create(*pipe),
                              Korvane::CharacterItem::Create(*lid)});
    // Set before the hotkeys are used, because each request must carry the character's current
    // set.
    player->SetEquipWeaponSet(2);
    MakeController(PlayerCharacterControllerMode::PointClick);
    controller->UseHotkey(Korvane::HotkeyType::Item, pipe->Id(), {});
    // The recorder does not carry out the first equip, so the pipe stays in the bag and the lid is
    // still at index 2.
    controller->UseHotkey(Korvane::HotkeyType::Item, lid->Id(), {});
    controller->UseHotkey(Korvane::HotkeyType::Item, scrap->Id(), {});
    // Asserted, not just expected, because the lines below read the first two equip records and
    // need both to exist.
    ASSERT_EQ(handlers.requests, (std::vector<std::string>{"EquipWeapon", "EquipWeapon"}))
        << "junk is neither equipped nor used";
    EXPECT_EQ(handlers.equips[0].nonEquipIndex, 1);
    EXPECT_FALSE(handlers.equips[0].isLeftHand);
    EXPECT_EQ(handlers.equips[1].nonEquipIndex, 2);
    EXPECT_TRUE(handlers.equips[1].isLeftHand) << "a shield goes to the left hand";
    for (const Korvane::RequestEquipWeaponMessage& equip : handlers.equips)
        EXPECT_EQ(equip.equipWeaponSet, 2) << "into the set the character holds when the hotkey is used";
    Korvane::GameInstance::SetClientInventoryHandlers({});
}

}  // namespace default_controller_test

// Each entry names a fixture component with its direct base, fully qualified because it stands
// outside the namespaces. If a class in the fixture changes its base, its entry has to change too.
DESCRIBE(default_controller_fixture::WalkingMovement, entity_test_support::RecordingMovement);
DESCRIBE(default_controller_fixture::CountingPlayer, Korvane::PlayerCharacterEntity);
DESCRIBE(default_controller_fixture::TestMonster, Korvane::MonsterCharacterEntity);
