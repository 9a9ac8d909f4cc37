/*
 * Drives a model's whole equipment rebuild, from lists of worn items and weapon sets to objects
 * placed under bones. SetEquipItems starts an asynchronous update that loads templates and fills
 * EquippedModels, so the tests step frames until the result appears and then compare the map, the
 * bones' children and the equipment entities. Around that they cover overtaken and cancelled
 * rebuilds, a selected set beyond the list, items competing for one socket, and objects already
 * present in a container. Items must be in the GameInstance table before they are equipped, as the
 * lists carry only their data ids.
 */
#include "model_fixture.h"

#include "game/character/character_item.h"
#include "game/character/player_value_records.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_item.h"
#include "game/instance/game_instance.h"
#include "game/models/equipment/base_equipment_entity.h"

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace Korvane::ModelsTests {
namespace {

// Builds a record that puts the template stored under key on one socket. Both strings are taken by
// value and moved into the record.
EquipmentModel Record(std::string socket, std::string key)
{
    EquipmentModel record;
    record.equipSocket = std::move(socket);
    record.remoteMeshPrefab = AssetReferenceGameObject(std::move(key));
    record.doNotSetupBones = true;
    return record;
}

/// A survivor model with a hand, a back and a head socket, each a child bone of its own.
class EquipmentModelsTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // Each template is a file with a single equipment component, written before the items that
        // refer to it by the same path are equipped.
        for (const char* name : {"rifle", "pistol", "helmet"})
            Write(std::string("templates/") + name + ".json",
                  std::string(R"({"name": ")") + name + R"(", "components": [{"$type": "Korvane.EquipmentEntity"}]})");
        rifle = Weapon("rifle");
        pistol = Weapon("pistol");
        auto headType = Engine::DataAsset::Create<ArmorType>("head");
        // The position is lower case here, while the entity of the worn helmet is expected to
        // report "HEAD", so it is upper-cased on the way.
        headType->equipPosition = "head";
        helmet = Engine::DataAsset::Create<ArmorItem>("helmet");
        helmet->armorType = headType;
        helmet->equipmentModels = {Record("Head", "templates/helmet.json")};
        GameInstance::Items().insert_or_assign(helmet->DataId(), helmet);

        Engine::SceneObject& body = Engine::CreateObject("survivor");
        // The body stays inactive until the containers are assigned, so the model has its full
        // socket list when it first becomes active.
        body.SetActive(false);
        // The indices follow this order: bones[0] is the hand, bones[1] the back and bones[2] the
        // head.
        for (const char* bone : {"hand_r", "spine", "head"})
            bones.push_back(Engine::CreateObject(bone, body.GetTransform()).GetTransform());
        model = body.AddComponent<StillModel>();
        model->equipmentContainers = {EquipmentContainer{"RightHand", bones[0]}, EquipmentContainer{"Back", bones[1]},
                                      EquipmentContainer{"Head", bones[2]}};
        body.SetActive(true);
    }
    void TearDown() override
    {
        // The table is static and would carry these items into the next test.
        GameInstance::Items().clear();
        ModelTest::TearDown();
    }
    // Registers a weapon that uses one template both in the hand and on the back. The bone its
    // clone hangs under therefore tells whether it is drawn or sheathed.
    Engine::Ref<WeaponItem> Weapon(const std::string& name)
    {
        auto weapon = Engine::DataAsset::Create<WeaponItem>(name);
        weapon->equipmentModels = {Record("RightHand", "templates/" + name + ".json")};
        weapon->sheathModels = {Record("Back", "templates/" + name + ".json")};
        GameInstance::Items().insert_or_assign(weapon->DataId(), weapon);
        return weapon;
    }
    // Makes one set per weapon, with an empty second item. A weapon's position in the argument
    // list is its set index, so Sets({rifle, pistol}) with set 0 selected draws the rifle.
    static std::vector<EquipWeapons> Sets(std::initializer_list<Engine::Ref<WeaponItem>> weapons)
    {
        std::vector<EquipWeapons> sets;
        for (const auto& weapon : weapons)
            sets.push_back(EquipWeapons{CharacterItem::Create(*weapon), CharacterItem{}});
        return sets;
    }
    /// Names of the objects under a bone.
    static std::vector<std::string> Children(const Engine::Transform& bone)
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < bone.ChildCount(); ++i) {
            std::string name = bone.GetChild(i).Owner().Name();
            // Instances carry a " (Clone)" suffix, which is cut off here. Without the suffix find
            // gives npos, and substr then keeps the whole name.
            names.push_back(name.substr(0, name.find(" (Clone)")));
        }
        return names;
    }
    // Steps frames until the model holds exactly this many equipped entries, and gives false if
    // that does not happen. It looks at the map only: objects being destroyed can still hang under
    // a bone, so tests that read bones after a removal step further.
    bool Settled(std::size_t equipped)
    {
        return StepUntil([&] { return model->EquippedModels().size() == equipped; });
    }

    Engine::Ref<WeaponItem> rifle;
    Engine::Ref<WeaponItem> pistol;
    Engine::Ref<ArmorItem> helmet;
    std::vector<Engine::Ref<Engine::Transform>> bones;
    Engine::Ref<StillModel> model;
};

TEST_F(EquipmentModelsTest, EquippingPlacesEachModelOnItsBoneAndSetsUpItsEquipmentObject)
{
    const CharacterItem helmetItem = CharacterItem::Create(*helmet, 3);
    // The task is not awaited; Forget lets it run on while Settled waits for three entries: the
    // rifle in hand, the sheathed pistol and the helmet.
    model->SetEquipItems({helmetItem}, Sets({rifle, pistol}), 0, false).Forget();
    ASSERT_TRUE(Settled(3));

    EXPECT_EQ(Children(*bones[0]), std::vector<std::string>{"rifle"});
    EXPECT_EQ(Children(*bones[1]), std::vector<std::string>{"pistol"}) << "the other set is sheathed";
    EXPECT_EQ(Children(*bones[2]), std::vector<std::string>{"helmet"});
    Engine::Ref<BaseEquipmentEntity> hand = model->CacheRightHandEquipmentEntity();
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->Owner().Name(), "rifle (Clone)");
    EXPECT_EQ(hand->EquipPosition, "<RIGHT_HAND>");
    EXPECT_EQ(hand->Item().dataId, rifle->DataId());
    EXPECT_EQ(hand->CharacterModel.Get(), model.Get());
    // A sheathed model is stored under a longer key than its socket name, which lets weapons of
    // several sets share the Back socket without replacing each other.
    EXPECT_TRUE(model->EquippedModels().contains("Back_SHEATH_1_<RIGHT_HAND>_1"));
    Engine::Ref<BaseEquipmentEntity> worn =
        model->EquippedModelObjects().at("Head")->GetComponent<BaseEquipmentEntity>();
    ASSERT_TRUE(worn);
    EXPECT_EQ(worn->EquipPosition, "HEAD");
    EXPECT_EQ(worn->Item().level, 3);

    // The same items again keep their objects; sheathing moves the rifle to the back and empties the hand.
    Engine::Ref<Engine::SceneObject> helmetObject = model->EquippedModelObjects().at("Head");
    model->SetEquipItems({helmetItem}, Sets({rifle, pistol}), 0, true).Forget();
    // Counting would not work here: there are three entries both before and after sheathing. The
    // wait is for the hand's own key to vanish.
    ASSERT_TRUE(StepUntil([&] { return !model->EquippedModels().contains("RightHand"); }));
    StepFrames(5);
    EXPECT_TRUE(Children(*bones[0]).empty());
    EXPECT_EQ(model->EquippedModelObjects().at("Head"), helmetObject) << "an unchanged socket keeps its object";
    EXPECT_FALSE(model->CacheRightHandEquipmentEntity());
    // The pistol was on the back already and stays the first child, and the rifle is added behind
    // it.
    EXPECT_EQ(Children(*bones[1]), (std::vector<std::string>{"pistol", "rifle"}));

    model->SetEquipItems({}, {}, 0, false).Forget();
    ASSERT_TRUE(Settled(0));
    // The map can be empty before the destroyed objects have left their parents, so one more frame
    // passes before the bones are read.
    StepFrame();
    for (const auto& bone : bones)
        EXPECT_TRUE(Children(*bone).empty());
}

TEST_F(EquipmentModelsTest, AFastSwitchWithSlowLoadsEndsWithTheLatestWeaponAndNothingLeftOver)
{
    // Neither template is loaded yet, so every rebuild waits frames for its loads; each switch overtakes the last.
    model->SetEquipItems({}, Sets({rifle}), 0, false).Forget();
    // Two requests come before the first frame and two after it, so both a rebuild that has just
    // begun and one already waiting for its load are overtaken.
    model->SetEquipItems({}, Sets({pistol}), 0, false).Forget();
    StepFrame();
    model->SetEquipItems({}, Sets({rifle}), 0, false).Forget();
    model->SetEquipItems({}, Sets({pistol}), 0, false).Forget();
    ASSERT_TRUE(Settled(1));
    // Each of the four requests fills one socket, so a count of 1 does not show whose rebuild it
    // was. The extra frames give overtaken loads time to finish, and an object they wrongly placed
    // would then show up below.
    StepFrames(20);

    EXPECT_EQ(Children(*bones[0]), std::vector<std::string>{"pistol"});
    EXPECT_TRUE(Children(*bones[1]).empty());
    ASSERT_TRUE(model->CacheRightHandEquipmentEntity());
    EXPECT_EQ(model->CacheRightHandEquipmentEntity()->Item().dataId, pistol->DataId());
    // The bone, the cached entity and the map must all agree on the pistol. A late rifle load that
    // updated just one of them would leave them out of step.
    EXPECT_EQ(model->EquippedModels().at("RightHand").item.dataId, pistol->DataId());
}

TEST_F(EquipmentModelsTest, ListsDifferingOnlyInRoundsAndWearKeepTheObjectsOnceTheLastRebuildHasEnded)
{
    int rebuilds = 0;
    bool cancel = false;
    // The event comes once per rebuild, cancelled ones included, so the counter shows which calls
    // rebuilt and which only stored their lists.
    model->onBeforeUpdateEquipmentModels.AddListener(
        *model, [&](EquipmentUpdateCancellationSource source, Engine::Ref<BaseCharacterModel>,
                    std::shared_ptr<EquipmentModelsUpdate>) {
            ++rebuilds;
            // The exchange clears the flag as it reads it, so setting cancel once stops a single
            // rebuild.
            if (std::exchange(cancel, false))
                source->Cancel();
        });
    // Works on a copy and changes only the first set's right hand, so the caller's list keeps its
    // values. The list must hold at least one set.
    const auto loaded = [](std::vector<EquipWeapons> sets, int32_t rounds) {
        sets[0].rightHand.ammo = rounds;
        sets[0].rightHand.durability = static_cast<float>(rounds);
        return sets;
    };
    const std::vector<EquipWeapons> sets = Sets({rifle, pistol});
    model->SetEquipItems({}, sets, 0, false).Forget();
    ASSERT_TRUE(Settled(2));
    const Engine::Ref<Engine::SceneObject> inHand = model->EquippedModelObjects().at("RightHand");

    // Only rounds and wear of set 0 differ from the finished rebuild, so the count stays at 1 and
    // the object in hand is the same one.
    model->SetEquipItemsKeepingAppearance({}, loaded(sets, 4), 0, false);
    StepFrames(3);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(model->SelectableWeaponSets()[0].rightHand.ammo, 4) << "the lists are stored all the same";
    EXPECT_EQ(model->EquippedModelObjects().at("RightHand"), inHand);

    model->SetEquipItems({}, loaded(sets, 3), 0, false).Forget();
    EXPECT_EQ(rebuilds, 2) << "a caller that does not know the rest unchanged always rebuilds";
    // The cancelled call brings the count to 3. The next differs from it only in rounds, yet must
    // rebuild and make it 4, because the pistol set was stored but never placed; comparing with
    // the stored lists alone would leave the rifle in hand.
    cancel = true;
    model->SetEquipItems({}, loaded(Sets({pistol, rifle}), 3), 0, false).Forget();
    model->SetEquipItemsKeepingAppearance({}, loaded(Sets({pistol, rifle}), 2), 0, false);
    EXPECT_EQ(rebuilds, 4) << "a rebuild that did not end stands for nothing";
    // The wait lets the rebuild for the pistol end, so that the next call is compared with a
    // finished one.
    ASSERT_TRUE(StepUntil([&] { return Children(*bones[0]) == std::vector<std::string>{"pistol"}; }));
    model->SetEquipItemsKeepingAppearance({}, loaded(Sets({rifle, pistol}), 2), 0, false);
    EXPECT_EQ(rebuilds, 5) << "another weapon";
    // The lists equal those of the call before; only the sheathed flag is different.
    model->SetEquipItemsKeepingAppearance({}, loaded(Sets({rifle, pistol}), 2), 0, true);
    EXPECT_EQ(rebuilds, 6) << "sheathed";
    ASSERT_TRUE(StepUntil([&] { return Children(*bones[0]).empty(); }));
}

// The selected set is the highest value 8 bits can hold. With 256 entries, a counter of 8 bits
// would step from 255 back to 0 and never reach the end.
TEST_F(EquipmentModelsTest, ASelectedSetBeyondTheListEndsWithNothingInHandAndEverySetSheathed)
{
    // Set 255 pads the list to 256 entries: the walk over the sets must still end.
    model->SetEquipItems({}, Sets({rifle, pistol}), 255, false).Forget();
    // Neither set has index 255, so both weapons are sheathed, which gives the two entries.
    ASSERT_TRUE(Settled(2));
    StepFrame();
    EXPECT_TRUE(Children(*bones[0]).empty());
    EXPECT_EQ(Children(*bones[1]), (std::vector<std::string>{"rifle", "pistol"}));
    EXPECT_FALSE(model->CacheRightHandEquipmentEntity());
    EXPECT_EQ(model->EquipWeaponSet(), 255);
    EXPECT_EQ(model->SelectableWeaponSets().size(), 2u) << "only the rebuild's own copy is padded";
}

TEST_F(EquipmentModelsTest, AHigherLevelTakesASocketFromItsOwnPositionOnlyAndAHigherPriorityAlways)
{
    // Armour made here uses the helmet's socket and template, so it competes with the helmet for
    // the same place. Only the position and the priority vary.
    auto Armor = [](const std::string& name, const std::string& position, uint8_t priority) {
        auto type = Engine::DataAsset::Create<ArmorType>(name + " type");
        type->equipPosition = position;
        auto armor = Engine::DataAsset::Create<ArmorItem>(name);
        armor->armorType = type;
        EquipmentModel record = Record("Head", "templates/helmet.json");
        record.priority = priority;
        armor->equipmentModels = {record};
        GameInstance::Items().insert_or_assign(armor->DataId(), armor);
        return armor;
    };
    const auto mask = Armor("mask", "face", 0);
    const auto crown = Armor("crown", "crown", 1);
    // In the first case level 4 replaces level 1, as both are helmets. In the second the mask's
    // level 9 does not count against a helmet of another position, so the earlier item stays. In
    // the third the crown wins at level 1 against level 5 through its priority.
    const struct {
        const char* name;
        std::vector<CharacterItem> items;
        int32_t shownDataId;
    } cases[] = {
        {"a higher level of the same position",
         {CharacterItem::Create(*helmet, 1), CharacterItem::Create(*helmet, 4)},
         helmet->DataId()},
        {"another position of a higher level",
         {CharacterItem::Create(*helmet, 1), CharacterItem::Create(*mask, 9)},
         helmet->DataId()},
        {"a higher priority of a lower level",
         {CharacterItem::Create(*helmet, 5), CharacterItem::Create(*crown, 1)},
         crown->DataId()},
    };
    for (const auto& [name, items, shownDataId] : cases) {
        SCOPED_TRACE(name);
        model->SetEquipItems(items, {}, 0, false).Forget();
        // Waits for the expected item and not for a count, since one entry is present whichever
        // item wins.
        ASSERT_TRUE(StepUntil([&] {
            const auto& equipped = model->EquippedModels();
            return equipped.contains("Head") && equipped.at("Head").item.dataId == shownDataId;
        }));
        // The helmet wins two cases: against another helmet the level must be 4, against the mask
        // it stays 1.
        if (shownDataId == helmet->DataId())
            EXPECT_EQ(model->EquippedModels().at("Head").item.level, items[1].dataId == helmet->DataId() ? 4 : 1);
        // Undressing between cases keeps the winner of one case from passing as the result of the
        // next.
        model->SetEquipItems({}, {}, 0, false).Forget();
        ASSERT_TRUE(Settled(0));
    }
}

TEST_F(EquipmentModelsTest, PrePlacedObjectsAndGroupsShowByIndexAndTheDefaultsComeBack)
{
    // The chest holds a default vest and a default group, two pre-placed vests and two groups of pouches.
    Engine::SceneObject& chest = Engine::CreateObject("chest", model->GetTransform());
    auto Child = [&chest](const std::string& name) {
        return Engine::Ref<Engine::SceneObject>(Engine::CreateObject(name, chest.GetTransform()));
    };
    // The pouch is a sibling of its holder under the chest, not a child of it, so it shows or
    // hides only through the group's own list. Groups start switched off.
    auto Group = [&Child](const std::string& name) {
        Engine::Ref<Engine::SceneObject> holder = Child(name);
        EquipmentInstantiatedObjectGroup& group = holder->AddComponent<EquipmentInstantiatedObjectGroup>();
        group.instantiatedObjects = {Child(name + " pouch")};
        group.SetActive(false);
        return Engine::Ref<EquipmentInstantiatedObjectGroup>(group);
    };
    EquipmentContainer container{"Chest", chest.GetTransform()};
    container.defaultModel = Child("shirt");
    container.instantiatedObjects = {Child("light vest"), Child("heavy vest")};
    container.instantiatedObjects[0]->SetActive(false);
    container.instantiatedObjects[1]->SetActive(false);
    container.defaultInstantiatedObjectGroup = Group("default");
    // Group leaves everything off, so the default one is switched on to match a model that wears
    // nothing.
    container.defaultInstantiatedObjectGroup->SetActive(true);
    container.instantiatedObjectGroups = {Group("light"), Group("heavy")};
    Engine::SceneObject& body = model->Owner();
    body.SetActive(false);
    // The model from SetUp is replaced at once, while the body is inactive, so that the body never
    // wakes with two models and the new one gets its container before activation.
    Engine::DestroyImmediate(*model);
    model = body.AddComponent<StillModel>();
    model->equipmentContainers = {container};
    body.SetActive(true);

    int heard = 0;
    model->onInstantiatedEquipment.AddListener(
        *model, [&heard](const EquipmentModel&, Engine::Ref<Engine::SceneObject>, Engine::Ref<BaseEquipmentEntity>,
                         Engine::Ref<EquipmentInstantiatedObjectGroup>, const EquipmentContainer&) { ++heard; });
    auto vest = Engine::DataAsset::Create<ArmorItem>("vest");
    vest->armorType = Engine::DataAsset::Create<ArmorType>("body");
    EquipmentModel placed;
    placed.equipSocket = "Chest";
    placed.useInstantiatedObject = true;
    // Index 1 picks the heavy vest from the objects and also the heavy group from the groups, in
    // place of both defaults.
    placed.instantiatedObjectIndex = 1;
    vest->equipmentModels = {placed};
    GameInstance::Items().insert_or_assign(vest->DataId(), vest);

    model->SetEquipItems({CharacterItem::Create(*vest, 1)}, {}, 0, false).Forget();
    ASSERT_TRUE(Settled(1));
    EXPECT_FALSE(container.defaultModel->ActiveSelf());
    EXPECT_TRUE(container.instantiatedObjects[1]->ActiveSelf());
    EXPECT_TRUE(container.instantiatedObjectGroups[1]->instantiatedObjects[0]->ActiveSelf());
    EXPECT_FALSE(container.defaultInstantiatedObjectGroup->instantiatedObjects[0]->ActiveSelf());
    EXPECT_EQ(heard, 0) << "an index with both an object and a group is finished without notifications";

    // Taking the vest off must undo all four switches: the shirt and the default pouch return, and
    // the heavy vest and its pouch go.
    model->SetEquipItems({}, {}, 0, false).Forget();
    ASSERT_TRUE(Settled(0));
    EXPECT_TRUE(container.defaultModel->ActiveSelf());
    EXPECT_TRUE(container.defaultInstantiatedObjectGroup->instantiatedObjects[0]->ActiveSelf());
    EXPECT_FALSE(container.instantiatedObjects[1]->ActiveSelf());
    EXPECT_FALSE(container.instantiatedObjectGroups[1]->instantiatedObjects[0]->ActiveSelf());

    // Without groups of its own only the vest shows, and the socket is announced.
    EquipmentContainer objectsOnly = container;
    // The copied container refers to the same scene objects, so the checks on container below
    // still see what the new model does. Only the list of groups is emptied.
    objectsOnly.instantiatedObjectGroups.clear();
    body.SetActive(false);
    Engine::DestroyImmediate(*model);
    model = body.AddComponent<StillModel>();
    model->equipmentContainers = {objectsOnly};
    body.SetActive(true);
    // The earlier listener belonged to the destroyed model's event, so the new model needs its
    // own. The counter is still 0 at this point.
    model->onInstantiatedEquipment.AddListener(
        *model, [&heard](const EquipmentModel&, Engine::Ref<Engine::SceneObject>, Engine::Ref<BaseEquipmentEntity>,
                         Engine::Ref<EquipmentInstantiatedObjectGroup>, const EquipmentContainer&) { ++heard; });
    model->SetEquipItems({CharacterItem::Create(*vest, 1)}, {}, 0, false).Forget();
    ASSERT_TRUE(Settled(1));
    EXPECT_TRUE(container.instantiatedObjects[1]->ActiveSelf());
    EXPECT_TRUE(container.defaultInstantiatedObjectGroup->instantiatedObjects[0]->ActiveSelf())
        << "with no group to show, the default group stays";
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace Korvane::ModelsTests
