/*
 * Fills a skill view from its data, from plain texts through to the nested views. UpdateData
 * starts FillRoutine and does not wait for it; the routine looks the skill up once and passes it
 * to each step. Texts, costs and requirements are written first, then the routine waits while the
 * summoned monster and the mount are loaded, and only afterwards come the attack and effect views.
 * Each step takes the level from _data.targetLevel, and a step with nothing to show hides its view
 * so that nothing stays from the previous skill. Costs and attack values also depend on whether
 * the character is an entity that can act as a skill user.
 */
#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_amount_entries.h"
#include "client/ui/character/ui_buff.h"
#include "client/ui/character/ui_character_skill.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/character/ui_damage_element_amounts.h"
#include "client/ui/character/ui_damage_element_inflictions.h"
#include "client/ui/character/ui_skill_requirement.h"
#include "client/ui/character/ui_status_effect_applyings.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/ui_item_craft.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "game/assets/asset_reference_utils.h"
#include "game/character/character_data.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/skill.h"
#include "game/data/skills/skill_user.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/vehicle/vehicle_entity.h"
#include "game/instance/language_manager.h"

#include <fmt/core.h>

namespace Korvane {

namespace ui_character_skill_fill_cpp {

/// The character as the skill rules see it: only an entity can answer them.
const ISkillUser* SkillUserOf(const std::shared_ptr<ICharacterData>& character)
{
    // Gives null both for a missing character and for one that is only a plain record, so callers
    // need a single test.
    return dynamic_cast<const ISkillUser*>(character.get());
}

// Accepts an unset reference, since a layout need not fill every view.
template <class View>
void HideView(const Engine::Ref<View>& view)
{
    if (view)
        view->Hide();
}

}  // namespace ui_character_skill_fill_cpp

void UICharacterSkill::UpdateData()
{
    // The routine can suspend on asset loads, so the later views may still be unfilled when this
    // call returns.
    FillRoutine().Forget();
}

Engine::Task<> UICharacterSkill::FillRoutine()
{
    const Engine::Ref<BaseSkill> skill = Skill();
    // An unknown skill leaves just the prefix as the object's name.
    if (changeObjectNameByData)
        Owner().SetName("(UICharacterSkill)" + (skill ? skill->Id() : std::string()));
    // Differences of up to one second are ignored here: with the view at 0, a record of 0.8 leaves
    // it at 0, while 1.5 starts the count.
    UpdateCoolDownRemainsDuration(1);
    (_data.targetLevel < 1 ? onSetLevelZeroData : onSetNonLevelZeroData).Invoke();
    FillTexts(skill);
    FillCosts(skill);
    FillRequirement(skill);
    // Everything above is already on screen before a load can suspend the routine; the views below
    // wait for both loads.
    co_await FillSummonAndMount(skill);
    if (!Engine::RefTo(*this))
        co_return;
    FillAttackViews(skill);
    FillEffectViews(skill);
    if (uiSkillDefault)
        uiSkillDefault->SetActive(skill && skill->category == "default");
    // The number is written bare, without a format key, and 0 is shown as well.
    if (uiSkillPoint)
        uiSkillPoint->SetText(std::to_string(_data.skillPoint));
}

void UICharacterSkill::FillTexts(const Engine::Ref<BaseSkill>& skill)
{
    FormattedLabel::Set(uiTextTitle, formatKeyTitle, skill ? skill->Title() : LanguageManager::GetUnknowTitle());
    FormattedLabel::Set(uiTextDescription, formatKeyDescription,
                        skill ? skill->Description() : LanguageManager::GetUnknowDescription());
    // Shows the level being presented, which in a next-level preview is one above the record's
    // level.
    FormattedLabel::Set(uiTextLevel, formatKeyLevel, FormattedLabel::N0(_data.targetLevel));
    FormattedLabel::Set(uiTextSkillType, formatKeySkillType,
                        skill ? skill->TypeTitle() : LanguageManager::GetUnknowTitle());
    UIComponentExtensions::SetImageGameDataIcon(imageIcon, skill);

    // An empty text doubles as the sign that there is nothing to list, and its label is then
    // hidden. All three are empty for an unknown skill.
    const std::string weapons = skill ? skill->AvailableWeaponsText() : std::string();
    const std::string armors = skill ? skill->AvailableArmorsText() : std::string();
    const std::string vehicles = skill ? skill->AvailableVehiclesText() : std::string();
    FormattedLabel::Show(uiTextAvailableWeapons, !weapons.empty(), formatKeyAvailableWeapons, weapons);
    FormattedLabel::Show(uiTextAvailableArmors, !armors.empty(), formatKeyAvailableArmors, armors);
    FormattedLabel::Show(uiTextAvailableVehicles, !vehicles.empty(), formatKeyAvailableVehicles, vehicles);
}

void UICharacterSkill::FillCosts(const Engine::Ref<BaseSkill>& skill)
{
    const std::int32_t level = _data.targetLevel;
    const ISkillUser* user = ui_character_skill_fill_cpp::SkillUserOf(Character());
    // Without an entity the rates of the maxima are unknown: the flat cost is what the player is shown.
    const auto cost = [&](auto total, auto flat) -> std::int32_t {
        // Below level 1 there is no cost to show. This test also guards the lambdas passed in
        // below: they dereference skill and run only once it has passed.
        if (!skill || level < 1)
            return 0;
        // Exactly one of the two callables runs: the total with the entity as its argument, or the
        // flat cost without one.
        return user ? total(*user) : flat();
    };
    const std::int32_t hp = cost([&](const ISkillUser& u) { return skill->GetTotalConsumeHp(level, u); },
                                 [&] { return skill->GetConsumeHp(level); });
    const std::int32_t mp = cost([&](const ISkillUser& u) { return skill->GetTotalConsumeMp(level, u); },
                                 [&] { return skill->GetConsumeMp(level); });
    const std::int32_t stamina = cost([&](const ISkillUser& u) { return skill->GetTotalConsumeStamina(level, u); },
                                      [&] { return skill->GetConsumeStamina(level); });
    // A cost of 0 hides its label, so a skill that uses only MP shows a single cost line.
    FormattedLabel::Show(uiTextConsumeHp, hp != 0, formatKeyConsumeHp, FormattedLabel::N0(hp));
    FormattedLabel::Show(uiTextConsumeMp, mp != 0, formatKeyConsumeMp, FormattedLabel::N0(mp));
    FormattedLabel::Show(uiTextConsumeStamina, stamina != 0, formatKeyConsumeStamina, FormattedLabel::N0(stamina));
}

void UICharacterSkill::FillRequirement(const Engine::Ref<BaseSkill>& skill)
{
    if (!uiRequirement)
        return;
    const std::int32_t level = _data.targetLevel;
    // Level 0 has no requirement to present, so the view is hidden before any level entry is read.
    if (!skill || level < 1) {
        uiRequirement->Hide();
        return;
    }
    // The test reads the entry the rules test for raising from this level; the view shows the one that reached it.
    const bool nothingRequired =
        !skill->IsDisallowToLevelUp(level) && skill->GetRequireCharacterLevel(level) < 1 &&
        skill->GetRequireCharacterSkillPoint(level) <= 0 && skill->GetRequireCharacterSoftCurrency(level) < 1 &&
        skill->GetRequireAttributeAmounts(level).empty() && skill->GetRequireSkillLevels(level).empty() &&
        skill->GetRequireCurrencyAmounts(level).empty() && skill->GetRequireItemAmounts(level).empty();
    // A single condition is enough to keep the view: a skill that asks only for one item still
    // shows it.
    if (nothingRequired) {
        uiRequirement->Hide();
        return;
    }
    uiRequirement->Show();
    // Passes the whole record, so the requirement view gets the same target level and skill points
    // as this one.
    uiRequirement->SetData(_data);
}

// The skill is taken by value, unlike in the other fill steps: the coroutine keeps its own
// reference across the waits instead of one to the caller's variable.
Engine::Task<> UICharacterSkill::FillSummonAndMount(Engine::Ref<BaseSkill> skill)
{
    // Taken before the first wait, so that each resumption can test whether the view still exists
    // before it touches a member.
    const Engine::Ref<UICharacterSkill> self = Engine::RefTo(*this);
    // Read once before the waits, so the summon amounts belong to the level the fill started with.
    const std::int32_t level = _data.targetLevel;
    if (uiTextSummon) {
        // Hidden before the load, so the previous skill's summon is not on display during the
        // wait. It stays hidden if there is no summon or the load yields nothing.
        uiTextSummon->SetSceneObjectActive(false);
        if (const SkillSummon* summon = skill ? skill->TryGetSummon() : nullptr) {
            Engine::Ref<BaseMonsterCharacterEntity> monster;
            // An asset reference that is not valid is never loaded; monster then stays empty and
            // the label hidden.
            if (AssetReferenceUtils::IsDataValid(summon->remoteMonsterCharacterEntity))
                monster = co_await summon->remoteMonsterCharacterEntity.LoadAssetAsync();
            // Both can disappear during the load. The skill matters because summon points to data
            // obtained from it and is read again below. Returning here skips the mount as well.
            if (!self || !skill)
                co_return;
            // The label is tested again because it may have gone while the monster was loading.
            if (monster && uiTextSummon)
                FormattedLabel::Show(uiTextSummon, true, formatKeySummon, monster->Title(),
                                     FormattedLabel::N0(summon->level.GetAmount(level)),
                                     FormattedLabel::N0(summon->amountEachTime.GetAmount(level)),
                                     FormattedLabel::N0(summon->maxStack.GetAmount(level)),
                                     fmt::format("{}", summon->duration.GetAmount(level)));
        }
    }
    // Starts only after the summon part has finished, so the two loads run one after the other.
    // The same hide, load, test and show order applies.
    if (uiTextMount) {
        uiTextMount->SetSceneObjectActive(false);
        if (const SkillMount* mount = skill ? skill->TryGetMount() : nullptr) {
            Engine::Ref<VehicleEntity> vehicle;
            if (AssetReferenceUtils::IsDataValid(mount->remoteMountEntity))
                vehicle = co_await mount->remoteMountEntity.LoadAssetAsync();
            if (!self || !skill)
                co_return;
            if (vehicle && uiTextMount)
                FormattedLabel::Show(uiTextMount, true, formatKeyMount, vehicle->Title());
        }
    }
}

void UICharacterSkill::FillAttackViews(const Engine::Ref<BaseSkill>& skill)
{
    using ui_character_skill_fill_cpp::HideView;
    const std::int32_t level = _data.targetLevel;
    const ISkillUser* user = ui_character_skill_fill_cpp::SkillUserOf(Character());
    // The attack values are read against the user's weapon and stats: without an entity they are not shown.
    const bool canAsk = skill && user;

    if (uiCraftItem) {
        const ItemCraft* craft = skill ? skill->TryGetItemCraft() : nullptr;
        // A craft entry without an item to make is treated like no craft at all.
        if (craft && craft->craftingItem) {
            uiCraftItem->Setup(CrafterType::Character, {}, *craft);
            uiCraftItem->Show();
        } else {
            uiCraftItem->Hide();
        }
    }
    if (uiDamageAmount) {
        // No value means either that there is no user to ask or that the skill has no base damage;
        // both hide the view.
        const auto amount = canAsk ? skill->TryGetBaseAttackDamageAmount(*user, level, false) : std::nullopt;
        if (amount) {
            uiDamageAmount->Show();
            uiDamageAmount->SetData(UIDamageElementAmountData(amount->first, amount->second));
        } else {
            uiDamageAmount->Hide();
        }
    }
    if (uiDamageInflictions) {
        const auto inflictions = canAsk ? skill->TryGetAttackWeaponDamageInflictions(*user, level) : std::nullopt;
        if (inflictions) {
            uiDamageInflictions->Show();
            uiDamageInflictions->SetData(*inflictions);
        } else {
            uiDamageInflictions->Hide();
        }
    }
    {
        // This label needs no test of its own before the call, unlike the views around it. The
        // argument is formatted even when the label is hidden, so value_or(0) supplies a number
        // where reading the missing value would throw or be undefined.
        const auto multiplicator = canAsk ? skill->TryGetAttackWeaponDamageMultiplicator(*user, level) : std::nullopt;
        FormattedLabel::Show(uiWeaponDamageMultiplicator, multiplicator.has_value(), formatKeyWeaponDamageMultiplicator,
                             FormattedLabel::N2(static_cast<double>(multiplicator.value_or(0))));
    }
    if (uiAdditionalDamageAmounts) {
        const auto additional = canAsk ? skill->TryGetAttackAdditionalDamageAmounts(*user, level) : std::nullopt;
        if (additional) {
            // Set before SetData, so the amounts are presented as plain damage and not as a bonus.
            uiAdditionalDamageAmounts->isBonus = false;
            uiAdditionalDamageAmounts->Show();
            uiAdditionalDamageAmounts->SetData(*additional);
        } else {
            uiAdditionalDamageAmounts->Hide();
        }
    }
    if (!skill) {
        HideView(uiDamageAmount);
        HideView(uiDamageInflictions);
        HideView(uiAdditionalDamageAmounts);
    }
}

void UICharacterSkill::FillEffectViews(const Engine::Ref<BaseSkill>& skill)
{
    using ui_character_skill_fill_cpp::HideView;
    const std::int32_t level = _data.targetLevel;
    if (uiAttackStatusEffects) {
        const std::vector<StatusEffectApplying>* applyings =
            skill ? skill->TryGetAttackStatusEffectApplyings() : nullptr;
        // A missing list and an empty one are treated alike, so no empty frame is shown.
        if (applyings && !applyings->empty()) {
            uiAttackStatusEffects->UpdateData(*applyings, level, UIStatusEffectApplyingTarget::Enemy);
            uiAttackStatusEffects->Show();
        } else {
            uiAttackStatusEffects->Hide();
        }
    }
    // Shared by buff and debuff: a null buff hides the view, and an unset view is skipped. The
    // level is captured by value and goes into the data with the buff.
    const auto showBuff = [level](const Engine::Ref<UIBuff>& view, const Buff* buff) {
        if (!view)
            return;
        if (!buff) {
            view->Hide();
            return;
        }
        view->Show();
        view->SetData(UIBuffData(buff, level));
    };
    showBuff(uiSkillBuff, skill ? skill->TryGetBuff() : nullptr);
    showBuff(uiSkillDebuff, skill ? skill->TryGetDebuff() : nullptr);

    if (uiNextLevelSkill) {
        // The preview ends at the maximum: with a maxLevel of 5, level 4 previews 5, while level 5
        // would need 6 and hides it.
        if (!skill || level + 1 > skill->maxLevel) {
            uiNextLevelSkill->Hide();
        } else {
            // The record is passed on unchanged and only the target level rises, so level 3 is
            // previewed as 4. Skill points are given as 0; owner and index are those of this view.
            uiNextLevelSkill->Setup(UICharacterSkillData(_data.characterSkill, level + 1, 0), _character, _indexOfData);
            uiNextLevelSkill->Show();
        }
    }
}

}  // namespace Korvane
