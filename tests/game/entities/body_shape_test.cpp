#include "player_net_fixture.h"

#include "game/character/player_value_records.h"
#include "game/core/generic_utils.h"
#include "game/entities/player/appearance/player_character_blendshape_component.h"
#include "game/entities/player/appearance/player_character_body_part_component.h"

#include "engine/render/skinned_mesh_renderer.h"

namespace body_shape_test {

using namespace player_net_fixture;
using Korvane::PlayerCharacterBlendshapeComponent;
using Korvane::PlayerCharacterBodyPartComponent;

class BodyShapeTest : public PlayerNetTest {
protected:
    /// Hair with two models: the first has two colours, the second one.
    PlayerCharacterBodyPartComponent& Hair()
    {
        auto& hair = a->Owner().AddComponent<PlayerCharacterBodyPartComponent>();
        hair.modelSettingId = "hair_model";
        hair.colorSettingId = "hair_color";
        hair.options.resize(2);
        hair.options[0].colors.resize(2);
        hair.options[1].colors.resize(1);
        return hair;
    }
};

TEST_F(BodyShapeTest, BodyPartIndexesAreCheckedAndRestored)
{
    PlayerCharacterBodyPartComponent& hair = Hair();
    hair.SetColor(1);
    EXPECT_EQ(hair.GetColor(), 1);

    // A new model starts at its first colour; a colour valid only for another model is ignored.
    hair.SetModel(1);
    EXPECT_EQ(hair.GetModel(), 1);
    EXPECT_EQ(hair.GetColor(), 0);
    hair.SetColor(1);
    hair.SetModel(2);
    hair.SetModel(-1);
    EXPECT_EQ(hair.GetModel(), 1);
    EXPECT_EQ(hair.GetColor(), 0);

    // Restoring: a colour key alone is checked against model 0; out-of-range values become 0.
    const int32_t colorKey = hair.GetHashedColorSettingId();
    hair.ApplyModelAndColorBySavedData(std::vector<Korvane::CharacterDataInt32>{{colorKey, 1}});
    EXPECT_EQ(hair.GetModel(), 0);
    EXPECT_EQ(hair.GetColor(), 1);
    hair.ApplyModelAndColorBySavedData(1, 1);
    EXPECT_EQ(hair.GetModel(), 1);
    EXPECT_EQ(hair.GetColor(), 0);
    hair.ApplyModelAndColorBySavedData(7, 1);
    EXPECT_EQ(hair.GetModel(), 0);
    EXPECT_EQ(hair.GetColor(), 1);

    // Each model and colour pair is its own fake item on its own fake position.
    EXPECT_EQ(hair.CreateFakeEquipPosition(), "_BODY_PART_hair_model");
    const int32_t first = hair.CreateFakeItemDataId();
    EXPECT_EQ(first, Korvane::GenericUtils::GenerateHashId("_BODY_PART_hair_model_0_1"));
    hair.SetColor(0);
    EXPECT_NE(hair.CreateFakeItemDataId(), first);
    const Korvane::CharacterItem fake = hair.CreateFakeCharacterItem();
    EXPECT_TRUE(fake.id.empty());
    EXPECT_EQ(fake.level, 1);
    EXPECT_EQ(fake.amount, 0);
}

TEST_F(BodyShapeTest, SlidersWorkOnlyWithAMeshAndIgnoreIndexesOutOfRange)
{
    PlayerCharacterBlendshapeComponent::BlendshapeOption nose;
    nose.blendshapeName = "nose";
    nose.defaultValue = 0.25f;

    auto& bare = a->Owner().AddComponent<PlayerCharacterBlendshapeComponent>();
    bare.settingIdPrefix = "bare_";
    bare.options = {nose};
    bare.EntityAwake();
    bare.SetData(0, 0.5f);
    EXPECT_FALSE(bare.IsSetupProperly());
    EXPECT_EQ(bare.GetData(0), 0.0f);

    auto& shaped = a->Owner().AddComponent<PlayerCharacterBlendshapeComponent>();
    shaped.settingIdPrefix = "face_";
    shaped.options = {nose};
    shaped.skinnedMeshRenderer = Engine::Ref<Engine::SkinnedMeshRenderer>(
        Engine::CreateObject("face mesh").AddComponent<Engine::SkinnedMeshRenderer>());
    shaped.EntityAwake();
    EXPECT_EQ(shaped.GetSettingId(nose), "face_nose");
    EXPECT_EQ(shaped.GetData(0), 0.25f);
    shaped.SetData(0, 0.75f);
    shaped.SetData(1, 0.9f);
    shaped.SetData(-1, 0.9f);
    EXPECT_EQ(shaped.GetData(0), 0.75f);
    EXPECT_EQ(shaped.GetData(1), 0.0f);
    shaped.EntityUpdate();  // a mesh without that shape is left alone
}

}  // namespace body_shape_test
