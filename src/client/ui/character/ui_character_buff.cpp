/*
 * Shows one buff and runs its own countdown between data refreshes. The methods share
 * _buffRemainsDuration: UpdateData corrects it when it has drifted from the record, UpdateUI
 * refills it once it is spent, Update lowers it each frame and redraws the times, and OnDisable
 * clears it. Title and icon come from the source found by buff type, while the total duration and
 * details come from the calculated buff in the cache, which may be null.
 */
#include "client/ui/character/ui_character_buff.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_buff.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "game/data/base_game_data.h"
#include "game/data/items/base_item.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/guild_skill.h"
#include "game/data/status_effect.h"
#include "game/instance/language_manager.h"
#include "game/rules/caches/calculated_buff.h"
#include "game/rules/caches/record_caches.h"

#include <cmath>

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UICharacterBuff,
                            FIELDS(formatKeyTitle, formatKeyBuffDuration, formatKeyBuffRemainsDuration, uiTextTitle,
                                   uiTextDuration, uiTextRemainsDuration, imageIcon, imageDurationGage, uiBuff));

namespace Korvane {

// The type picks the cache lookup, and skill buffs and debuffs share one. Each result is converted
// to BaseGameData, so UpdateData reads title and icon the same way for every source.
Engine::Ref<BaseGameData> UICharacterBuff::SourceData() const
{
    CharacterBuffCacheManager& caches = MemoryManager::CharacterBuffs();
    const CharacterBuff& data = Data();
    switch (data.type) {
        case BuffType::PotionBuff:
            return Engine::Ref<BaseGameData>(caches.GetItem(data));
        case BuffType::GuildSkillBuff:
            return Engine::Ref<BaseGameData>(caches.GetGuildSkill(data));
        case BuffType::StatusEffect:
            return Engine::Ref<BaseGameData>(caches.GetStatusEffect(data));
        case BuffType::SkillBuff:
        case BuffType::SkillDebuff:
            return Engine::Ref<BaseGameData>(caches.GetSkill(data));
        default:
            return {};
    }
}

void UICharacterBuff::Update()
{
    UIDataForCharacter::Update();
    // The clamp keeps the label and fill from going negative: with 0.01 left and a frame of 0.016
    // the result would be -0.006, and becomes 0.
    if (_buffRemainsDuration > 0.0f) {
        _buffRemainsDuration -= Engine::Time::DeltaTime();
        if (_buffRemainsDuration <= 0.0f)
            _buffRemainsDuration = 0.0f;
    }
    const CalculatedBuff* calculated = MemoryManager::CharacterBuffs().GetBuff(Data());
    const float total = calculated != nullptr ? calculated->GetDuration() : 0.0f;
    FormattedLabel::Set(uiTextDuration, formatKeyBuffDuration, FormattedLabel::N0(total));
    FormattedLabel::Show(uiTextRemainsDuration, _buffRemainsDuration > 0.0f, formatKeyBuffRemainsDuration,
                         FormattedLabel::N0(_buffRemainsDuration));
    if (imageDurationGage) {
        // The test avoids dividing by zero when no calculated buff is found. With 5 left of 20 the
        // fill is 0.25; with a total of 0 the image is hidden even while time remains.
        const float fill = total > 0.0f ? _buffRemainsDuration / total : 0.0f;
        imageDurationGage->SetFillAmount(fill);
        imageDurationGage->Owner().SetActive(fill > 0.0f);
    }
}

void UICharacterBuff::UpdateUI()
{
    // Refills a spent count only, so a running countdown is not pulled back to the record's time.
    // A record that is also at 0 leaves it at 0.
    if (_buffRemainsDuration <= 0.0f)
        _buffRemainsDuration = Data().buffRemainsDuration;
}

void UICharacterBuff::UpdateData()
{
    const CharacterBuff& data = Data();
    // The tolerance stops small differences from making the countdown jump: at 9.6 a record of 10
    // is ignored, while one of 12 is taken. A gap of exactly 1 is still ignored.
    if (std::fabs(data.buffRemainsDuration - _buffRemainsDuration) > 1.0f)
        _buffRemainsDuration = data.buffRemainsDuration;

    const Engine::Ref<BaseGameData> source = SourceData();
    FormattedLabel::Set(uiTextTitle, formatKeyTitle, source ? source->Title() : LanguageManager::GetUnknowTitle());
    UIComponentExtensions::SetImageGameDataIcon(imageIcon, source);
    if (!uiBuff)
        return;
    if (!source) {
        uiBuff->Hide();
        return;
    }
    const CalculatedBuff* calculated = MemoryManager::CharacterBuffs().GetBuff(data);
    uiBuff->Show();
    // The details view is still shown when the source is known but no calculated buff exists; it
    // then gets a null buff along with the level.
    uiBuff->SetData(UIBuffData(calculated != nullptr ? calculated->GetBuff() : nullptr, data.level));
}

void UICharacterBuff::OnDisable()
{
    UIDataForCharacter::OnDisable();
    // Clearing the count makes the next UpdateUI take the record's time, instead of resuming from
    // a value that stood still while disabled.
    _buffRemainsDuration = 0.0f;
}

void UICharacterBuff::OnDestroy()
{
    UIDataForCharacter::OnDestroy();
    uiTextTitle = nullptr;
    uiTextDuration = nullptr;
    uiTextRemainsDuration = nullptr;
    imageIcon = nullptr;
    imageDurationGage = nullptr;
    uiBuff = nullptr;
}

}  // namespace Korvane
