#pragma once

#include "client/ui/character/ui_data_for_character.h"
#include "game/character/character_buff.h"
#include "game/instance/ui_locale_key_setting.h"

namespace Engine {
class ImageGraphic;
}

namespace Korvane {

class BaseGameData;
class TextWrapper;
class UIBuff;

/// One buff a character carries: its source's title and icon, total duration, a remaining time that the view
/// counts down itself every frame (taking the record's time again only when they part by more than a second, or
/// once its own count reached 0), a fill of the remaining share, and the buff's details in uiBuff.
class UICharacterBuff : public UIDataForCharacter<CharacterBuff> {
public:
    UILocaleKeySetting formatKeyTitle{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyBuffDuration{UIFormatKeys::UI_FORMAT_BUFF_DURATION};
    UILocaleKeySetting formatKeyBuffRemainsDuration{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextDuration;
    Engine::Ref<TextWrapper> uiTextRemainsDuration;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::ImageGraphic> imageDurationGage;
    Engine::Ref<UIBuff> uiBuff;

    float BuffRemainsDuration() const { return _buffRemainsDuration; }
    /// The skill, potion, guild skill or status effect the buff comes from; none for another type.
    Engine::Ref<BaseGameData> SourceData() const;

protected:
    void Update() override;
    void UpdateUI() override;
    void UpdateData() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float _buffRemainsDuration = 0.0f;
};

}  // namespace Korvane
