/*
 * Checks that a body part chosen through a component appears on a character model as equipment.
 * The component hooks into the model's events, and each SetEquipItems call rebuilds the equipment
 * and picks up the current choice. The mesh is loaded over several frames, so the tests step the
 * scene until the object under the bone matches.
 */
#include "model_fixture.h"

#include "game/character/character_item.h"
#include "game/character/player_value_records.h"
#include "game/entities/player/appearance/player_character_body_part_component.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/models/equipment/equipment_container.h"

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Korvane::ModelsTests {
namespace {

/// A model with a hair socket, previewing hair chosen through a body-part component.
class BodyPartEquipmentTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        for (const char* name : {"short_hair", "long_hair"})
            Write(std::string("templates/") + name + ".json", std::string(R"({"name": ")") + name + "\"}");
        Engine::SceneObject& body = Engine::CreateObject("preview");
        // Inactive until the socket list is filled, so that the model wakes with its Hair
        // container in place.
        body.SetActive(false);
        bone = Engine::Ref<Engine::Transform>(Engine::CreateObject("scalp", body.GetTransform()).GetTransform());
        model = body.AddComponent<StillModel>();
        model->equipmentContainers = {EquipmentContainer{"Hair", bone}};
        body.SetActive(true);
        hair = body.AddComponent<PlayerCharacterBodyPartComponent>();
        hair->modelSettingId = "hair";
        hair->options.resize(2);
        // Option 0 is the short hair and option 1 the long one, both for the same socket, so
        // choosing one has to replace the other.
        for (std::size_t i = 0; i < 2; ++i) {
            EquipmentModel record;
            record.equipSocket = "Hair";
            record.doNotSetupBones = true;
            record.remoteMeshPrefab =
                AssetReferenceGameObject(i == 0 ? "templates/short_hair.json" : "templates/long_hair.json");
            hair->options[i].models = {record};
        }
    }

    // Names the single object under the bone without its " (Clone)" suffix. With none or several
    // it returns the count, such as "2 objects", which matches no hair name, so a wait goes on
    // while old and new hair overlap.
    std::string Shown() const
    {
        if (bone->ChildCount() != 1)
            return std::to_string(bone->ChildCount()) + " objects";
        const std::string name = bone->GetChild(0).Owner().Name();
        return name.substr(0, name.find(" (Clone)"));
    }

    Engine::Ref<Engine::Transform> bone;
    Engine::Ref<StillModel> model;
    Engine::Ref<PlayerCharacterBodyPartComponent> hair;
};

TEST_F(BodyPartEquipmentTest, TheHookedModelShowsTheChosenBodyPartAsEquipment)
{
    hair->SetupCharacterModelEvents(*model);
    hair->SetupCharacterModelEvents(*model);  // hooked once however often it is asked
    // The item lists are empty, so hair under the bone can only come from the hooked component.
    model->SetEquipItems({}, {}, 0, true).Forget();
    ASSERT_TRUE(StepUntil([&] { return Shown() == "short_hair"; }));

    hair->SetModel(1);
    model->SetEquipItems({}, {}, 0, true).Forget();
    ASSERT_TRUE(StepUntil([&] { return Shown() == "long_hair"; }));
    // A few more frames give a late load or a leftover short hair the chance to show up.
    StepFrames(3);
    EXPECT_EQ(Shown(), "long_hair");

    // Unhooked, a rebuild shows no body part.
    hair->ClearCharacterModelEvents(*model);
    model->SetEquipItems({}, {}, 0, true).Forget();
    ASSERT_TRUE(StepUntil([&] { return bone->ChildCount() == 0; }));
}

}  // namespace
}  // namespace Korvane::ModelsTests
