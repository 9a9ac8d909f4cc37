/*
 * Fills one character class entry from shared game data and runs its background video. UpdateData
 * reads the class held in _data, rewrites the texts and pictures, passes level-1 data to the lists
 * that are set, and leaves the video to UpdateVideo. The video works in two steps: UpdateVideo
 * only prepares a clip, and playback starts when the player reports back to
 * VideoBackground_prepareCompleted. That report arrives only between OnEnable and OnDisable, which
 * add and remove the listeners.
 */
#include "client/ui/character/ui_character_class.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_attribute_amounts.h"
#include "client/ui/character/ui_character_stats.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/character/ui_resistance_amounts.h"
#include "client/ui/character/ui_skill_levels.h"
#include "client/ui/character/ui_video_player.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/ui_sprite.h"
#include "game/data/base_character.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"

namespace Korvane {

namespace ui_character_class_cpp {
// Ties the visibility of the image's object to the sprite, so a class without a picture hides the
// object instead of showing a blank one. A null sprite is assigned too, which keeps a hidden image
// from holding the previous class's picture.
void SetSpriteShown(const Engine::Ref<Engine::ImageGraphic>& image, const Engine::Ref<Engine::UISprite>& sprite)
{
    if (!image)
        return;
    image->Owner().SetActive(static_cast<bool>(sprite));
    image->SetSprite(sprite);
}
}  // namespace ui_character_class_cpp

void UICharacterClass::OnEnable()
{
    UISelectionEntry<Engine::Ref<BaseCharacter>>::OnEnable();
    if (!videoBackground)
        return;
    // Each listener is removed before it is added, so a second OnEnable without an OnDisable
    // between them still leaves one registration and one Play per prepared clip.
    videoBackground->errorReceived.RemoveListener(*this, &UICharacterClass::VideoBackground_errorReceived);
    videoBackground->errorReceived.AddListener(*this, &UICharacterClass::VideoBackground_errorReceived);
    videoBackground->prepareCompleted.RemoveListener(*this, &UICharacterClass::VideoBackground_prepareCompleted);
    videoBackground->prepareCompleted.AddListener(*this, &UICharacterClass::VideoBackground_prepareCompleted);
}

// Undoes the registrations of OnEnable. The player itself is not stopped here, but a preparation
// that ends after this point no longer leads to Play.
void UICharacterClass::OnDisable()
{
    UISelectionEntry<Engine::Ref<BaseCharacter>>::OnDisable();
    if (!videoBackground)
        return;
    videoBackground->errorReceived.RemoveListener(*this, &UICharacterClass::VideoBackground_errorReceived);
    videoBackground->prepareCompleted.RemoveListener(*this, &UICharacterClass::VideoBackground_prepareCompleted);
}

// Writes every part on each call, with a fallback when _data is empty, so nothing of the
// previously shown class remains when the entry gets other data.
void UICharacterClass::UpdateData()
{
    const BaseCharacter* characterClass = _data ? _data.Get() : nullptr;
    FormattedLabel::Set(uiTextTitle, formatKeyTitle,
                        characterClass ? characterClass->Title() : LanguageManager::GetUnknowTitle());
    FormattedLabel::Set(uiTextDescription, formatKeyDescription,
                        characterClass ? characterClass->Description() : LanguageManager::GetUnknowDescription());
    // Unlike title and description, a missing story gives an empty string and not an "unknown"
    // text.
    FormattedLabel::Set(textStory, formatKeyStory, characterClass ? characterClass->Story() : std::string());
    // Only a female class reads as female: unspecified shows as male on purpose.
    const UIGenderKeys gender = characterClass && characterClass->Gender() == Gender::Female
                                    ? UIGenderKeys::UI_GENDER_FEMALE
                                    : UIGenderKeys::UI_GENDER_MALE;
    // The enum value is first turned into a lookup key and translated; formatKeyGender then wraps
    // the translated word. With no class at all the male text is shown as well.
    FormattedLabel::Set(textGender, formatKeyGender, LanguageManager::GetText(LookupKeyOf(gender)));
    // Age, height and weight fall back to an empty value, because a "0" would read as real data.
    FormattedLabel::Set(textAge, formatKeyAge, characterClass ? FormattedLabel::N0(characterClass->Age()) : "");
    FormattedLabel::Set(textHeight, formatKeyHeight,
                        characterClass ? FormattedLabel::N0(characterClass->Height()) : "");
    FormattedLabel::Set(textWeight, formatKeyWeight,
                        characterClass ? FormattedLabel::N0(characterClass->Weight()) : "");
    UIComponentExtensions::SetImageGameDataIcon(imageIcon, _data);
    ui_character_class_cpp::SetSpriteShown(imageName, characterClass ? characterClass->NameSprite() : nullptr);
    ui_character_class_cpp::SetSpriteShown(imageBackground,
                                           characterClass ? characterClass->BackgroundSprite() : nullptr);
    UpdateVideo(characterClass);
    if (uiStats) {
        // The mode fields are written before SetData, so the list already has this view's settings
        // when the data arrives, whatever was authored on it. The same order holds for the three
        // lists below.
        uiStats->displayType = UICharacterStats::DisplayType::Simple;
        uiStats->isBonus = false;
        uiStats->SetData(characterClass ? characterClass->GetCharacterStats(1) : CharacterStats{});
    }
    if (uiAttributes) {
        uiAttributes->displayType = UIAttributeAmounts::DisplayType::Simple;
        uiAttributes->isBonus = false;
        uiAttributes->SetData(characterClass ? characterClass->GetCharacterAttributes(1) : AttributeMap{});
    }
    if (uiResistances) {
        uiResistances->isBonus = false;
        uiResistances->SetData(characterClass ? characterClass->GetCharacterResistances(1) : DamageElementMap{});
    }
    if (uiSkills) {
        uiSkills->displayType = UISkillLevels::DisplayType::Simple;
        uiSkills->isBonus = false;
        // The list keeps its own copy: the class's skill table is shared game data.
        uiSkills->SetData(_data ? SkillLevelMap(_data->CacheSkillLevels()) : SkillLevelMap{});
    }
}

// Stops and hides the player first in every case, so a class without a clip ends with no video and
// a new clip never starts on top of a running one. The clip name is a copy; the class data is only
// read.
void UICharacterClass::UpdateVideo(const BaseCharacter* characterClass)
{
    if (!videoBackground)
        return;
    const std::string clip = characterClass ? characterClass->backgroundVideoClip : std::string();
    videoBackground->Stop();
    videoBackground->Owner().SetActive(false);
    if (clip.empty())
        return;
    // The object is made active before Prepare, so the player is active when the work begins.
    // Nothing plays yet at the end of this method.
    videoBackground->Owner().SetActive(true);
    videoBackground->clip = clip;
    videoBackground->Prepare();
}

void UICharacterClass::VideoBackground_prepareCompleted(Engine::Ref<UIVideoPlayer> player)
{
    if (player)
        player->Play();
}

// A clip that fails hides the video object, leaving the other pictures as they are. The next
// UpdateVideo with a clip activates it again, so one failure does not switch the video off for
// good.
void UICharacterClass::VideoBackground_errorReceived(Engine::Ref<UIVideoPlayer> player, std::string)
{
    if (player)
        player->Owner().SetActive(false);
}

// The base teardown runs while the references are still set; they are dropped only afterwards.
void UICharacterClass::OnDestroy()
{
    UISelectionEntry<Engine::Ref<BaseCharacter>>::OnDestroy();
    _data = nullptr;
    uiTextTitle = uiTextDescription = textStory = textGender = textAge = textHeight = textWeight = nullptr;
    imageIcon = imageName = imageBackground = nullptr;
    videoBackground = nullptr;
    uiStats = nullptr;
    uiAttributes = nullptr;
    uiResistances = nullptr;
    uiSkills = nullptr;
}

}  // namespace Korvane

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UICharacterClass,
                            FIELDS(formatKeyTitle, formatKeyDescription, formatKeyStory, formatKeyGender, formatKeyAge,
                                   formatKeyHeight, formatKeyWeight, uiTextTitle, uiTextDescription, textStory,
                                   textGender, textAge, textHeight, textWeight, imageIcon, imageName, imageBackground,
                                   videoBackground, uiStats, uiAttributes, uiResistances, uiSkills),
                            METHODS(VideoBackground_prepareCompleted, VideoBackground_errorReceived));
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UICharacterClassSelectionManager);
