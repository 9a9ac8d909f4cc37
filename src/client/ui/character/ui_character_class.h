#pragma once

#include "client/ui/character/character_view_events.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/ref.h"
#include "game/instance/ui_locale_key_setting.h"

#include <memory>
#include <string>

namespace Engine {
class ImageGraphic;
}

namespace Korvane {

class BaseCharacter;
class BaseCharacterModel;
class ICharacterData;
class TextWrapper;
class UICharacter;
class UICharacterClass;
class UIAttributeAmounts;
class UICharacterStats;
class UIResistanceAmounts;
class UISkillLevels;
class UIVideoPlayer;

/// One character class: texts, gender, age, height and weight, pictures, the background video and what the class
/// has at level 1. Without a class the texts read as unknown or empty and the level-1 views get empty data. The
/// class data is shared game data; the view never changes it.
class UICharacterClass : public UISelectionEntry<Engine::Ref<BaseCharacter>> {
public:
    UILocaleKeySetting formatKeyTitle{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyDescription{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyStory{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyGender{UIFormatKeys::UI_FORMAT_CHARACTER_GENDER};
    UILocaleKeySetting formatKeyAge{UIFormatKeys::UI_FORMAT_CHARACTER_AGE};
    UILocaleKeySetting formatKeyHeight{UIFormatKeys::UI_FORMAT_CHARACTER_HEIGHT};
    UILocaleKeySetting formatKeyWeight{UIFormatKeys::UI_FORMAT_CHARACTER_WEIGHT};
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextDescription;
    Engine::Ref<TextWrapper> textStory;
    Engine::Ref<TextWrapper> textGender;
    Engine::Ref<TextWrapper> textAge;
    Engine::Ref<TextWrapper> textHeight;
    Engine::Ref<TextWrapper> textWeight;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::ImageGraphic> imageName;
    Engine::Ref<Engine::ImageGraphic> imageBackground;
    Engine::Ref<UIVideoPlayer> videoBackground;
    Engine::Ref<UICharacterStats> uiStats;
    Engine::Ref<UIAttributeAmounts> uiAttributes;
    Engine::Ref<UIResistanceAmounts> uiResistances;
    Engine::Ref<UISkillLevels> uiSkills;

    void VideoBackground_prepareCompleted(Engine::Ref<UIVideoPlayer> player);
    void VideoBackground_errorReceived(Engine::Ref<UIVideoPlayer> player, std::string message);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void UpdateData() override;
    void OnDestroy() override;

private:
    void UpdateVideo(const BaseCharacter* characterClass);
};

class UICharacterClassSelectionManager : public UISelectionManager<Engine::Ref<BaseCharacter>, UICharacterClass,
                                                                   CharacterClassEvent, UICharacterClassEvent> {};

}  // namespace Korvane
