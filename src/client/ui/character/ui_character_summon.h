#pragma once

#include "client/ui/character/ui_data_for_character.h"
#include "engine/base/authored_event.h"
#include "game/character/character_summon.h"
#include "game/instance/ui_locale_key_setting.h"

#include <tsl/ordered_map.h>
#include <cstdint>

namespace Engine {
class ImageGraphic;
}

namespace Korvane {

class BaseGameData;
class TextWrapper;
class UICharacter;

/// One summon of a character: the title and icon of its skill or pet item, a remaining time it counts down itself
/// (a larger server time by more than a second takes over, a smaller one never), the number of summons of the same
/// skill folded into it, the summoned entity in uiCharacter, and unsummoning for pets and custom summons.
class UICharacterSummon : public UIDataForCharacter<CharacterSummon> {
public:
    UILocaleKeySetting formatKeyTitle{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeySummonRemainsDuration{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeySummonStack{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextRemainsDuration;
    Engine::Ref<TextWrapper> uiTextStack;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<UICharacter> uiCharacter;
    Engine::AuthoredEvent<> onTypeIsSkill;
    Engine::AuthoredEvent<> onTypeIsPet;
    Engine::AuthoredEvent<> onStackEntriesEmpty;
    Engine::AuthoredEvent<> onStackEntriesNotEmpty;

    void Setup(const CharacterSummon& data, CharacterDataHandle character, int32_t indexOfData) override;
    void ClearStackingEntries();
    void AddStackingEntry(const CharacterSummon& summon);
    void RemoveStackingEntry(uint32_t objectId);
    int StackingEntryCount() const { return static_cast<int>(_stackingEntries.size()); }
    float SummonRemainsDuration() const { return _summonRemainsDuration; }
    void OnClickUnSummon();

protected:
    void Update() override;
    void UpdateUI() override;
    void UpdateData() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnStackingEntriesUpdate();

    tsl::ordered_map<uint32_t, CharacterSummon> _stackingEntries;
    float _summonRemainsDuration = 0.0f;
    Engine::Ref<BaseGameData> _tempSummonData;
};

}  // namespace Korvane
