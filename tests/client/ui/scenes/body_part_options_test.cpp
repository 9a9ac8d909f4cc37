#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/scenes/character_create.h"
#include "client/ui/scenes/ui_blendshape_manager.h"
#include "client/ui/scenes/ui_body_part_manager.h"
#include "client/ui/scenes/ui_character_list.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/ui_sprite.h"
#include "game/core/generic_utils.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/models/base_character_model.h"
#include "scenes_fixture.h"
#include "services/lanhost/base_game_save_system.h"

#include <optional>

namespace ScenesTest {

/// The creation page of the real program with its survivor preview, whose own body part and blend shapes (copied
/// from the survivor's entity) are given here hair with two models (the first in two colours, the second in one) and
/// two blend shapes, and the page's option managers made here.
class BodyPartOptionsTest : public ScenesFixture {
protected:
    void SetUp() override
    {
        ScenesFixture::SetUp();
        StartGame();
        ui.Click("Single player");
        ASSERT_TRUE(StepUntil([&] {
            page = Engine::FindObjectOfType<Korvane::UICharacterCreate>();
            return page && page->SelectedModel();
        }));
        model = page->SelectedModel();
        hair = model->Owner().GetComponent<Korvane::PlayerCharacterBodyPartComponent>();
        shape = model->Owner().GetComponent<Korvane::PlayerCharacterBlendshapeComponent>();
        ASSERT_TRUE(hair && shape) << "the preview carries the survivor's body part and blend shapes";
        hair->modelSettingId = "hair_model";
        hair->colorSettingId = "hair_color";
        hair->options.assign(2, {});
        hair->options[0].defaultTitle = "Short";
        hair->options[0].colors.resize(2);
        hair->options[1].defaultTitle = "Long";
        hair->options[1].colors.resize(1);
        shape->settingIdPrefix = "body_";
        shape->options.assign(2, {});
        shape->options[0].blendshapeName = "belly";
        shape->options[0].defaultValue = 0.5f;
        shape->options[1].blendshapeName = "nose";
        shape->options[1].defaultValue = 0;  // what a new slider shows already
        shape->EntityAwake();

        Engine::SceneObject& templates = Engine::CreateObject("Templates");
        templates.SetActive(false);
        Engine::SceneObject& lists = Engine::CreateObject("Lists");
        Engine::SceneObject& managers = Engine::CreateObject("Managers");
        bodyParts = Engine::RefTo(managers.AddComponent<Korvane::UIBodyPartManager>());
        bodyParts->modelSettingId = "hair_model";
        bodyParts->uiModelPrefab = Engine::RefTo(
            Engine::CreateObject("Model", templates.GetTransform()).AddComponent<Korvane::UIBodyPartModelOption>());
        bodyParts->uiColorPrefab = Engine::RefTo(
            Engine::CreateObject("Color", templates.GetTransform()).AddComponent<Korvane::UIBodyPartColorOption>());
        bodyParts->uiModelContainer =
            Engine::Ref<Engine::Transform>(Engine::CreateObject("Models", lists.GetTransform()).GetTransform());
        bodyParts->uiColorContainer =
            Engine::Ref<Engine::Transform>(Engine::CreateObject("Colors", lists.GetTransform()).GetTransform());
        Engine::SceneObject& shapeTemplate = Engine::CreateObject("Shape", templates.GetTransform());
        shapeTemplate.AddComponent<Engine::Slider>();
        auto& shapeOption = shapeTemplate.AddComponent<Korvane::UIBlendshapeOption>();
        shapeOption.sliderValue = shapeTemplate.GetComponent<Engine::Slider>();
        blendShapes = Engine::RefTo(Engine::CreateObject("Shapes").AddComponent<Korvane::UIBlendshapeManager>());
        blendShapes->uiPrefab = Engine::RefTo(shapeOption);
        blendShapes->uiContainer =
            Engine::Ref<Engine::Transform>(Engine::CreateObject("ShapeList", lists.GetTransform()).GetTransform());
        page->uiBodyPartManagers = {bodyParts};
        page->uiBlendshapeManager = blendShapes;
    }

    std::optional<std::int32_t> IntOf(const std::string& settingId) const
    {
        const std::int32_t key = Korvane::GenericUtils::GenerateHashId(settingId);
        for (const Korvane::CharacterDataInt32& entry : page->PublicInts())
            if (entry.hashedKey == key)
                return entry.value;
        return std::nullopt;
    }

    Engine::Ref<Korvane::UICharacterCreate> page;
    Engine::Ref<Korvane::BaseCharacterModel> model;
    Engine::Ref<Korvane::PlayerCharacterBodyPartComponent> hair;
    Engine::Ref<Korvane::PlayerCharacterBlendshapeComponent> shape;
    Engine::Ref<Korvane::UIBodyPartManager> bodyParts;
    Engine::Ref<Korvane::UIBlendshapeManager> blendShapes;
};

/// Showing the preview binds its hair, offers both models, and writes model 0 and colour 0 once each into the values
/// the create request carries; another model resets the colour to 0, rebuilds the colours and writes both again.
TEST_F(BodyPartOptionsTest, ChoicesOfTheShownPreviewReachTheCreateRequest)
{
    page->SetSelectCharacter(page->SelectedPlayerCharacterData());
    EXPECT_EQ(bodyParts->BoundComponent(), hair);
    EXPECT_EQ(bodyParts->ModelSelectionManager().Count(), 2);
    EXPECT_EQ(bodyParts->ColorSelectionManager().Count(), 2);
    ASSERT_TRUE(StepUntil([&] { return IntOf("hair_model") && IntOf("hair_color"); }))
        << "the values are written once the preview has been dressed";
    EXPECT_EQ(*IntOf("hair_model"), 0);
    EXPECT_EQ(*IntOf("hair_color"), 0);

    hair->SetColor(1);
    bodyParts->ModelSelectionManager().Select(1);
    ASSERT_TRUE(StepUntil([&] { return IntOf("hair_model") == 1; }));
    StepFrames(3);
    EXPECT_EQ(hair->GetModel(), 1);
    EXPECT_EQ(hair->GetColor(), 0);
    EXPECT_EQ(*IntOf("hair_color"), 0);
    EXPECT_EQ(bodyParts->ColorSelectionManager().Count(), 1) << "the long hair comes in one colour";
    EXPECT_EQ(page->PublicInts().size(), 2u) << "each key is written once, replaced in place";

    // A body-part manager that finds no part of its name shows nothing and writes nothing.
    bodyParts->modelSettingId = "beard_model";
    page->SetSelectCharacter(page->SelectedPlayerCharacterData());
    StepFrames(5);
    EXPECT_FALSE(bodyParts->BoundComponent());
    EXPECT_TRUE(page->PublicInts().empty());
}

/// A disabled manager still dresses the preview in the first colour and writes it, but applies and writes no model
/// choice.
TEST_F(BodyPartOptionsTest, ADisabledManagerAppliesAndWritesOnlyTheFirstColour)
{
    hair->SetModel(1);
    bodyParts->SetEnabled(false);
    page->SetSelectCharacter(page->SelectedPlayerCharacterData());
    ASSERT_TRUE(StepUntil([&] { return IntOf("hair_color").has_value(); })) << "the first colour is applied anyway";
    StepFrames(3);
    EXPECT_EQ(*IntOf("hair_color"), 0);
    EXPECT_FALSE(IntOf("hair_model")) << "no model was chosen";
    EXPECT_EQ(hair->GetModel(), 1) << "selecting model 0 applied nothing";
    EXPECT_EQ(bodyParts->ColorSelectionManager().Count(), 1) << "the colours are those of the model worn";
}

/// An entry's title is its option's own through the entry's format, also when the option has no title.
TEST_F(ScenesFixture, AnOptionEntryShowsItsOptionsTitleThroughItsFormat)
{
    Engine::SceneObject& object = Engine::CreateObject("Option");
    object.AddComponent<Engine::Text>();
    auto& label = object.AddComponent<Korvane::TextWrapper>();
    auto& entry = object.AddComponent<Korvane::UIBodyPartModelOption>();
    entry.uiTextTitle = Engine::RefTo(label);
    entry.formatKeyTitle.useCustomValue = true;
    entry.formatKeyTitle.customValue = "Hair: {0}";
    for (const std::string title : {"Short", ""}) {
        Korvane::PlayerCharacterBodyPartComponent::ModelOption option;
        option.defaultTitle = title;
        entry.SetData(option);
        EXPECT_EQ(label.Text(), "Hair: " + title);
    }
}

/// An entry reused for another option shows that option's icon, even when the earlier option's icon loads later.
TEST_F(ScenesFixture, AReusedOptionEntryShowsOnlyItsLatestOptionsIcon)
{
    StartGame();
    Korvane::PlayerCharacterBodyPartComponent::ColorOption swatch;
    swatch.icon = Korvane::AssetReferenceSprite("icons/option_swatch.png");
    Korvane::PlayerCharacterBodyPartComponent::ColorOption other;
    other.icon = Korvane::AssetReferenceSprite("icons/rifle.png");
    Engine::SceneObject& object = Engine::CreateObject("Option");
    auto& image = Engine::CreateObject("Icon", object.GetTransform()).AddComponent<Engine::ImageGraphic>();
    auto& entry = object.AddComponent<Korvane::UIBodyPartColorOption>();
    entry.imageIcon = Engine::RefTo(image);
    entry.SetData(swatch);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(image.Sprite()); }));
    const auto swatchTexture = image.Sprite()->Texture();

    entry.SetData(other);   // not loaded yet
    entry.SetData(swatch);  // cached: shown at once
    StepFrames(10);
    ASSERT_TRUE(image.Sprite());
    EXPECT_EQ(image.Sprite()->Texture(), swatchTexture) << "the earlier option's slower icon is dropped";
}

/// Building the sliders sets each to its default: a value that moves is written, one already shown is not. A slider
/// of a detail entry, bound to no manager or component, writes nothing and fails nothing.
TEST_F(BodyPartOptionsTest, SlidersReportTheirMovesAndADetailSliderReportsNothing)
{
    using Written = std::vector<std::pair<std::int32_t, float>>;
    const auto floats = [&] {
        Written values;
        for (const Korvane::CharacterDataFloat32& entry : page->PublicFloats())
            values.emplace_back(entry.hashedKey, entry.value);
        return values;
    };
    const std::int32_t belly = Korvane::GenericUtils::GenerateHashId("body_belly");
    const std::int32_t nose = Korvane::GenericUtils::GenerateHashId("body_nose");
    page->SetSelectCharacter(page->SelectedPlayerCharacterData());
    ASSERT_EQ(blendShapes->CacheSelectionManager().Count(), 2);
    EXPECT_EQ(floats(), (Written{{belly, 0.5f}})) << "the nose slider already showed its default";

    blendShapes->CacheSelectionManager().Get(1)->sliderValue->SetValue(-0.75f);
    EXPECT_EQ(floats(), (Written{{belly, 0.5f}, {nose, -0.75f}}));

    Engine::SceneObject& detailObject = Engine::CreateObject("Detail");
    auto& slider = detailObject.AddComponent<Engine::Slider>();
    auto& detail = detailObject.AddComponent<Korvane::UIBlendshapeOption>();
    detail.sliderValue = Engine::RefTo(slider);
    detail.SetData(shape->options[0]);
    slider.SetValue(0.9f);
    detail.OnSliderValueChanged(0.1f);
    EXPECT_EQ(floats(), (Written{{belly, 0.5f}, {nose, -0.75f}})) << "a detail slider has nothing to report to";
}

}  // namespace ScenesTest

namespace ScenesTest {

/// The creation page's own layout over the survivor's content: the cap chosen by a click and a moved slider are made
/// with the character, saved, and shown again on its preview in the list.
TEST_F(ScenesFixture, TheLookChosenOnTheCreationPageIsMadeSavedAndShownInTheList)
{
    StartGame();
    ui.Click("Single player");
    Engine::Ref<Korvane::UICharacterCreate> page;
    ASSERT_TRUE(StepUntil([&] {
        page = Engine::FindObjectOfType<Korvane::UICharacterCreate>();
        return page && page->SelectedModel() && Engine::Testing::UIDriver::FindByText("Cap");
    }));
    const std::int32_t modelKey = Korvane::GenericUtils::GenerateHashId("HEADWEAR");
    const std::int32_t colorKey = Korvane::GenericUtils::GenerateHashId("HEADWEAR_COLOR");
    const std::int32_t squintKey = Korvane::GenericUtils::GenerateHashId("FACE_Squint");
    const auto intOf = [](const std::vector<Korvane::CharacterDataInt32>& values, std::int32_t key) {
        for (const Korvane::CharacterDataInt32& entry : values)
            if (entry.hashedKey == key)
                return std::optional<std::int32_t>(entry.value);
        return std::optional<std::int32_t>();
    };
    ui.Click("Cap");
    ASSERT_TRUE(StepUntil([&] { return intOf(page->PublicInts(), modelKey) == 1; }));
    EXPECT_EQ(intOf(page->PublicInts(), colorKey), 0);
    ASSERT_TRUE(page->uiBlendshapeManager);
    page->uiBlendshapeManager->CacheSelectionManager().Get(0)->sliderValue->SetValue(0.3f);
    ui.Click(Engine::Testing::UIDriver::CenterOf(page->uiInputCharacterName->Owner()));
    ui.Type("Dana");
    ui.Click("Create");

    Engine::Ref<Korvane::UICharacterList> list;
    ASSERT_TRUE(StepUntil([&] {
        list = Engine::FindObjectOfType<Korvane::UICharacterList>();
        return list && list->SelectedModel();
    })) << "the made character is listed";
    const auto saved = manager->SaveSystem().LoadCharacters();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(intOf(saved.front()->PublicInts().ToVector(), modelKey), 1);
    EXPECT_EQ(saved.front()->PublicFloats().ToVector(),
              (std::vector<Korvane::CharacterDataFloat32>{{squintKey, 0.3f}}));
    const auto cap = list->SelectedModel()->Owner().GetComponent<Korvane::PlayerCharacterBodyPartComponent>();
    ASSERT_TRUE(cap);
    EXPECT_EQ(cap->GetModel(), 1) << "the list's preview wears the cap";
}

}  // namespace ScenesTest
