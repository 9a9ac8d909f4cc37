/*
 * Recomputes the derived numbers of a character view and hands them to its labels and child views.
 * UpdateData first resets the cached results, then runs separate stat passes whose callbacks store
 * into those members, and finally fills the views from them. UpdateAttributes reads the attribute
 * totals cached by that run, so it has to come after the passes. Child views are optional and
 * skipped when not assigned.
 */
#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_character.h"
#include "client/ui/character/ui_character_attribute.h"
#include "client/ui/character/ui_character_buffs.h"
#include "client/ui/character/ui_character_class.h"
#include "client/ui/character/ui_character_skills.h"
#include "client/ui/character/ui_character_stats.h"
#include "client/ui/character/ui_damage_element_amounts.h"
#include "client/ui/character/ui_status_effect_resistances.h"
#include "game/character/character_data.h"
#include "game/character/character_data_queries.h"
#include "game/data/attribute.h"
#include "game/data/base_character.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"
#include "game/rules/character_all_stats.h"

namespace Korvane {

void UICharacter::UpdateData()
{
    // Reset before the passes, because a callback that is not invoked leaves its member alone and
    // the previous character's values would stay on screen.
    _cacheStats = CharacterStats{};
    _cachePureStats = CharacterStats{};
    _cacheAttributes.reset();
    _cacheStatusEffects.reset();
    _cacheRightHandDamages.reset();
    _cacheLeftHandDamages.reset();

    // With no character (an owner that clears the view) everything reads as zero and the child views get empty data.
    const std::shared_ptr<ICharacterData> data = _data.Get();
    float totalWeight = 0, limitWeight = 0;
    std::int32_t totalSlot = 0, limitSlot = 0;
    if (data) {
        // Stats, attributes, resistances and damages each have their own buff setting, so one pass
        // cannot serve them all: stats may be shown without buffs while damages include them. The
        // callbacks must have run when GetAllStats returns, since the members are read right after
        // the passes.
        AllStatsCallbacks total;
        total.onGetStats = [this](CharacterStats stats) { _cacheStats = stats; };
        CharacterDataExtensions::GetAllStats(*data, true, showStatsWithBuffs, true, total);
        AllStatsCallbacks pure;
        pure.onGetStats = [this](CharacterStats stats) { _cachePureStats = stats; };
        // All three switches are off here; the result is the baseline that is subtracted for the
        // bonus view.
        CharacterDataExtensions::GetAllStats(*data, false, false, false, pure);
        AllStatsCallbacks attributes;
        attributes.onGetAttributes = [this](AttributeMap map) { _cacheAttributes = std::move(map); };
        CharacterDataExtensions::GetAllStats(*data, true, showAttributeWithBuffs, true, attributes);
        AllStatsCallbacks statusEffects;
        statusEffects.onGetStatusEffectResistances = [this](StatusEffectMap map) {
            _cacheStatusEffects = std::move(map);
        };
        CharacterDataExtensions::GetAllStats(*data, true, showStatusEffectResistanceWithBuffs, true, statusEffects);
        AllStatsCallbacks damages;
        damages.onGetRightHandDamages = [this](DamageMap map) { _cacheRightHandDamages = std::move(map); };
        damages.onGetLeftHandDamages = [this](DamageMap map) { _cacheLeftHandDamages = std::move(map); };
        CharacterDataExtensions::GetAllStats(*data, true, showDamageWithBuffs, true, damages);
        // Without caches the totals and limits keep their initial zeros and the labels are still
        // written.
        if (const Engine::Ref<CharacterDataCache> caches = CharacterDataCacheManager::GetCaches(*data)) {
            totalWeight = caches->TotalItemWeight();
            limitWeight = caches->LimitItemWeight();
            totalSlot = caches->TotalItemSlot();
            limitSlot = caches->LimitItemSlot();
        }
    }
    FormattedLabel::Set(uiTextWeightLimit, formatKeyWeightLimitStats, FormattedLabel::N2(totalWeight),
                        FormattedLabel::N2(limitWeight));
    FormattedLabel::Set(uiTextSlotLimit, formatKeySlotLimitStats, FormattedLabel::N0(totalSlot),
                        FormattedLabel::N0(limitSlot));

    std::string allDamages;
    // Right hand first, then left. A hand without a value adds no line, and the break is added
    // only between lines: 10 to 15 on the right and 4 to 6 on the left give two lines, a left hand
    // alone gives one with no leading break.
    for (const std::optional<DamageMap>* hand : {&_cacheRightHandDamages, &_cacheLeftHandDamages}) {
        if (!*hand)
            continue;
        // The loop variable points to an optional, so the first star reaches the optional, the
        // second the map, and the ampersand passes the map's address.
        const MinMaxFloat sum = GameDataHelpers::GetSumDamages(&**hand);
        if (!allDamages.empty())
            allDamages += '\n';
        allDamages += FormattedLabel::Text(formatKeyWeaponDamage, FormattedLabel::N0(static_cast<double>(sum.min)),
                                           FormattedLabel::N0(static_cast<double>(sum.max)));
    }
    // Written even when empty, so the lines of a weapon that is gone disappear.
    if (uiTextAllDamages)
        uiTextAllDamages->SetText(allDamages);
    for (const auto& [view, hand] : {std::pair{uiRightHandDamages, &_cacheRightHandDamages},
                                     std::pair{uiLeftHandDamages, &_cacheLeftHandDamages}}) {
        if (!view)
            continue;
        // No value means the pass delivered no damages for this hand, so its view is hidden; a
        // delivered but empty map would still be shown.
        if (!*hand) {
            view->Hide();
            continue;
        }
        // The flag is set ahead of SetData so that it already holds when the view receives the
        // amounts.
        view->isBonus = false;
        view->Show();
        view->SetData(**hand);
    }
    if (uiCharacterStatusEffectResistances) {
        uiCharacterStatusEffectResistances->isBonus = false;
        // An empty map replaces a missing result, so the view is refreshed either way and keeps no
        // old resistances.
        uiCharacterStatusEffectResistances->UpdateData(_cacheStatusEffects.value_or(StatusEffectMap{}));
    }

    if (uiCharacterStats) {
        uiCharacterStats->displayType = UICharacterStats::DisplayType::Simple;
        uiCharacterStats->isBonus = false;
        uiCharacterStats->SetData(_cacheStats);
    }
    if (uiCharacterBonusStats) {
        uiCharacterBonusStats->displayType = UICharacterStats::DisplayType::Simple;
        uiCharacterBonusStats->isBonus = true;
        // A stat of 25 in the total and 18 in the baseline shows as 7. Buffs are part of the
        // difference only when showStatsWithBuffs is on.
        uiCharacterBonusStats->SetData(_cacheStats - _cachePureStats);
    }
    if (data)
        UpdateAttributes(*data);
    if (uiCharacterBuffs)
        uiCharacterBuffs->UpdateData(data);
    if (uiCharacterSkills)
        uiCharacterSkills->UpdateData(_data);
    if (uiCharacterClass)
        uiCharacterClass->SetData(data ? CharacterDataExtensions::GetDatabase(data.get())
                                       : Engine::Ref<BaseCharacter>());
}

void UICharacter::UpdateAttributes(const ICharacterData& data)
{
    const auto& entries = CacheUICharacterAttributes();
    for (const auto& [attribute, entry] : entries) {
        const std::int32_t index = CharacterDataExtensions::IndexOfAttribute(data, attribute->DataId());
        // A negative index means the character has no record for this attribute. A record with
        // amount 0 is built instead, so the row still appears, and the negative index is passed on
        // to Setup.
        const CharacterAttribute record =
            index >= 0 ? data.Attributes()[index] : CharacterAttribute::Create(*attribute, 0);
        // The computed total travels beside the record's own amount: a record of 5 with a cached
        // total of 8 hands both to the entry. An attribute absent from the map counts as 0.
        float amount = 0;
        if (_cacheAttributes)
            if (const auto found = _cacheAttributes->find(attribute); found != _cacheAttributes->end())
                amount = found->second;
        entry->Setup(UICharacterAttributeData(record, amount), _data, index);
        entry->Show();
    }
}

}  // namespace Korvane
