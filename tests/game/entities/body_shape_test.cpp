/*
 * Checks that a character's looks, chosen as option indexes for body parts and as slider values
 * for blend shapes, stay in step with the public value lists they are saved in. The tests write to
 * those lists under hashed setting ids, or call the components' setters, and then read the
 * components back. The character a is the one being changed; aOwn is a second copy of it that
 * receives the changes over later frames. EntityStart or EntityAwake makes a component take up
 * saved values, so the tests fill in its setting ids and options beforehand.
 */
#include "player_net_fixture.h"

#include "game/character/player_character_operations.h"
#include "game/character/player_value_records.h"
#include "game/core/generic_utils.h"
#include "game/entities/player/appearance/player_character_blendshape_component.h"
#include "game/entities/player/appearance/player_character_body_part_component.h"

#include "engine/render/mesh.h"
#include "engine/render/render_assets.h"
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
        // The component is returned without EntityStart, so a test can save values first or work
        // on the indexes alone.
        auto& hair = a->Owner().AddComponent<PlayerCharacterBodyPartComponent>();
        hair.modelSettingId = "hair_model";
        hair.colorSettingId = "hair_color";
        hair.options.resize(2);
        hair.options[0].colors.resize(2);
        hair.options[1].colors.resize(1);
        return hair;
    }

    /// A one-triangle mesh with the blend shape "nose".
    static Engine::SkinnedMeshRenderer& FaceMesh(Engine::SceneObject& object)
    {
        auto mesh = std::make_shared<Engine::Mesh>();
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        mesh->SetTriangles({0, 1, 2});
        // One offset per vertex, three in all, to match the mesh above.
        mesh->AddBlendShape({"nose", std::vector<glm::vec3>(3, glm::vec3(0, 0.1f, 0)), {}});
        auto& renderer = object.AddComponent<Engine::SkinnedMeshRenderer>();
        renderer.mesh = Engine::MeshAsset::Make(mesh);
        return renderer;
    }

    static PlayerCharacterBlendshapeComponent::BlendshapeOption Nose()
    {
        PlayerCharacterBlendshapeComponent::BlendshapeOption nose;
        nose.blendshapeName = "nose";
        // No test stores 0.25, so reading it back means that nothing was saved and the default was
        // used.
        nose.defaultValue = 0.25f;
        return nose;
    }
};

TEST_F(BodyShapeTest, ASavedBodyPartIsShownAtStartAndFollowsTheCharactersList)
{
    PlayerCharacterBodyPartComponent& hair = Hair();
    const int32_t modelKey = hair.GetHashedModelSettingId();
    const int32_t colorKey = hair.GetHashedColorSettingId();
    // The value is saved before EntityStart, so the component has to read it from the list rather
    // than be told of a change.
    Korvane::PlayerCharacterDataExtensions::SetPublicInt32(*a, modelKey, 1);
    hair.EntityStart();
    EXPECT_EQ(hair.GetModel(), 1) << "the saved choice is shown when the character starts";

    // Choosing the same model again goes back to its first colour, though the list briefly holds the old colour.
    hair.SetModel(0);
    // Colour 1 exists for model 0 but is not its first, so the reset by the next call can be seen.
    hair.SetColor(1);
    hair.SetModel(0);
    EXPECT_EQ(hair.GetColor(), 0);
    const auto saved = a->PublicInts().ToVector();
    // The reset must reach the saved list too, not just the component's own index.
    EXPECT_NE(std::find(saved.begin(), saved.end(), Korvane::CharacterDataInt32{colorKey, 0}), saved.end());

    // A change of the list, here or received, is shown; one out of range falls back to the first option.
    Korvane::PlayerCharacterDataExtensions::SetPublicInt32(*a, colorKey, 1);
    // The model is still 0 here, which has two colours, so colour 1 is in range.
    EXPECT_EQ(hair.GetColor(), 1);
    Korvane::PlayerCharacterDataExtensions::SetPublicInt32(*a, modelKey, 1);
    EXPECT_EQ(hair.GetModel(), 1);
    // With two models the valid indexes are 0 and 1, so 5 is shown as 0.
    Korvane::PlayerCharacterDataExtensions::SetPublicInt32(*a, modelKey, 5);
    EXPECT_EQ(hair.GetModel(), 0);

    auto& seen = aOwn->Owner().AddComponent<PlayerCharacterBodyPartComponent>();
    // Both sides need the same setting ids, since the list keys are hashed from them, and the same
    // options, or index 1 could be out of range for the observer.
    seen.modelSettingId = hair.modelSettingId;
    seen.colorSettingId = hair.colorSettingId;
    seen.options = hair.options;
    seen.EntityStart();
    // The model was 0 after the fallback, so this is a real change, and it needs some frames to
    // arrive.
    hair.SetModel(1);
    ASSERT_TRUE(StepUntil([&] { return seen.GetModel() == 1; })) << "an observer shows the server's choice";
    seen.EntityOnDestroy();
    hair.SetModel(0);
    // These frames give the change to model 0 time to arrive, so a component still listening would
    // show 0 instead of 1.
    StepFrames(5);
    EXPECT_EQ(seen.GetModel(), 1) << "a destroyed component follows no more";
}

TEST_F(BodyShapeTest, SavedSliderValuesAreShownAndAPreviewIsShapedAtOnce)
{
    auto& face = a->Owner().AddComponent<PlayerCharacterBlendshapeComponent>();
    face.settingIdPrefix = "face_";
    face.options = {Nose()};
    face.skinnedMeshRenderer = Engine::Ref<Engine::SkinnedMeshRenderer>(FaceMesh(Engine::CreateObject("face")));
    // The key comes from the prefix and the shape's name, so the preview below, which has the same
    // two, answers to this key as well.
    const int32_t key = face.GetHashedSettingId(face.options[0]);
    Korvane::PlayerCharacterDataExtensions::SetPublicFloat32(*a, key, 0.6f);
    face.EntityAwake();
    EXPECT_EQ(face.GetData(0), 0.6f);
    EXPECT_EQ(face.skinnedMeshRenderer->GetBlendShapeWeight(0), 0.0f) << "an entity's mesh waits for its update";
    face.EntityUpdate();
    EXPECT_EQ(face.skinnedMeshRenderer->GetBlendShapeWeight(0), 0.6f);
    Korvane::PlayerCharacterDataExtensions::SetPublicFloat32(*a, key, 0.3f);
    // The stored value follows the list at once; it is the mesh weight that waits for
    // EntityUpdate.
    EXPECT_EQ(face.GetData(0), 0.3f);

    // A preview model has no entity: it is shaped as soon as a value is set or restored, and stores nothing.
    Engine::SceneObject& preview = Engine::CreateObject("preview");
    auto& shape = preview.AddComponent<PlayerCharacterBlendshapeComponent>();
    shape.settingIdPrefix = "face_";
    shape.options = {Nose()};
    shape.skinnedMeshRenderer = Engine::Ref<Engine::SkinnedMeshRenderer>(FaceMesh(preview));
    shape.EntityAwake();
    shape.SetData(0, 0.5f);
    EXPECT_EQ(shape.skinnedMeshRenderer->GetBlendShapeWeight(0), 0.5f);
    // The first entry's key belongs to no option and is passed over; a restore that went by
    // position would show 0.9.
    shape.RestoreSavedValues({{key + 1, 0.9f}, {key, 0.2f}});
    EXPECT_EQ(shape.skinnedMeshRenderer->GetBlendShapeWeight(0), 0.2f);
}

TEST_F(BodyShapeTest, BodyPartIndexesAreCheckedAndRestored)
{
    PlayerCharacterBodyPartComponent& hair = Hair();
    hair.SetColor(1);
    EXPECT_EQ(hair.GetColor(), 1);

    // A new model starts at its first colour; a colour valid only for another model is ignored.
    hair.SetModel(1);
    EXPECT_EQ(hair.GetModel(), 1);
    EXPECT_EQ(hair.GetColor(), 0);
    // Model 1 has a single colour, so index 1 is refused and colour 0 stays.
    hair.SetColor(1);
    // Neither 2 nor -1 is a model here. A refused index leaves the current choice alone, unlike a
    // bad value from the list, which falls back to 0.
    hair.SetModel(2);
    hair.SetModel(-1);
    EXPECT_EQ(hair.GetModel(), 1);
    EXPECT_EQ(hair.GetColor(), 0);

    // Restoring: a colour key alone is checked against model 0; out-of-range values become 0.
    const int32_t colorKey = hair.GetHashedColorSettingId();
    // The model was 1 before this call; without a model key it returns to 0, where colour 1
    // exists.
    hair.ApplyModelAndColorBySavedData(std::vector<Korvane::CharacterDataInt32>{{colorKey, 1}});
    EXPECT_EQ(hair.GetModel(), 0);
    EXPECT_EQ(hair.GetColor(), 1);
    hair.ApplyModelAndColorBySavedData(1, 1);
    EXPECT_EQ(hair.GetModel(), 1);
    EXPECT_EQ(hair.GetColor(), 0);
    // The model is corrected before the colour is checked: 7 becomes 0, and colour 1 is then valid
    // for model 0. In the call before, model 1 was valid, so colour 1 became 0.
    hair.ApplyModelAndColorBySavedData(7, 1);
    EXPECT_EQ(hair.GetModel(), 0);
    EXPECT_EQ(hair.GetColor(), 1);

    // Each model and colour pair is its own fake item on its own fake position.
    EXPECT_EQ(hair.CreateFakeEquipPosition(), "_BODY_PART_hair_model");
    const int32_t first = hair.CreateFakeItemDataId();
    // The hashed text is the position followed by the model and colour indexes, here 0 and 1, so a
    // change of either gives another id.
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
    // Without a renderer neither the default 0.25 nor the 0.5 just set is kept, and the value
    // reads as 0.
    EXPECT_EQ(bare.GetData(0), 0.0f);

    auto& shaped = a->Owner().AddComponent<PlayerCharacterBlendshapeComponent>();
    shaped.settingIdPrefix = "face_";
    shaped.options = {nose};
    // This renderer is given no mesh, yet its presence is enough for values to be kept.
    shaped.skinnedMeshRenderer = Engine::Ref<Engine::SkinnedMeshRenderer>(
        Engine::CreateObject("face mesh").AddComponent<Engine::SkinnedMeshRenderer>());
    shaped.EntityAwake();
    EXPECT_EQ(shaped.GetSettingId(nose), "face_nose");
    EXPECT_EQ(shaped.GetData(0), 0.25f);
    shaped.SetData(0, 0.75f);
    // There is one option, so 1 and -1 are both out of range: setting them changes nothing, and
    // reading index 1 gives 0.
    shaped.SetData(1, 0.9f);
    shaped.SetData(-1, 0.9f);
    EXPECT_EQ(shaped.GetData(0), 0.75f);
    EXPECT_EQ(shaped.GetData(1), 0.0f);
    shaped.EntityUpdate();  // a mesh without that shape is left alone
}

}  // namespace body_shape_test
