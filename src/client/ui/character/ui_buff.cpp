/*
 * Shows one buff at one level as text lines, child lists and on/off objects. UpdateData is the
 * entry point: without a buff it hides everything, otherwise it fills the lines, then the child
 * views, then the flag objects. Values are worked out for the target level on each update, and
 * zero or empty ones hide their label or list. One table ties the buff's flags to their objects
 * and label texts, and the text, the objects and the cleanup all walk it. The widgets are optional
 * references set from outside.
 */
#include "client/ui/character/ui_buff.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_armor_amounts.h"
#include "client/ui/character/ui_attribute_amounts.h"
#include "client/ui/character/ui_bonus_lists.h"
#include "client/ui/character/ui_buff_removals.h"
#include "client/ui/character/ui_character_stats.h"
#include "client/ui/character/ui_damage_element_amounts.h"
#include "client/ui/character/ui_resistance_amounts.h"
#include "client/ui/character/ui_status_effect_applyings.h"
#include "client/ui/character/ui_status_effect_resistances.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/scene/scene_object.h"
#include "game/data/attribute.h"
#include "game/data/buff.h"
#include "game/data/buff_extensions.h"
#include "game/data/damage_element.h"
#include "game/data/status_effect.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"

#include <array>

// A field added to the view needs an entry here to be part of its description.
DESCRIBE_UI_SELECTION_ENTRY(
    Korvane::UIBuff,
    FIELDS(formatKeyDuration, formatKeyMaxStack, formatKeyRecoveryHp, formatKeyRecoveryMp, formatKeyRecoveryStamina,
           formatKeyRecoveryFood, formatKeyRecoveryWater, formatKeyRemoveBuffWhenAttackChance,
           formatKeyRemoveBuffWhenAttackedChance, formatKeyRemoveBuffWhenUseSkillChance,
           formatKeyRemoveBuffWhenUseItemChance, formatKeyRemoveBuffWhenPickupItemChance, uiTextDuration,
           uiTextMaxStack, uiTextRecoveryHp, uiTextRecoveryMp, uiTextRecoveryStamina, uiTextRecoveryFood,
           uiTextRecoveryWater, uiTextRemoveBuffWhenAttackChance, uiTextRemoveBuffWhenAttackedChance,
           uiTextRemoveBuffWhenUseSkillChance, uiTextRemoveBuffWhenUseItemChance, uiTextRemoveBuffWhenPickupItemChance,
           uiTextExtras, extrasSeparator, uiBuffStats, uiBuffStatsRate, uiBuffAttributes, uiBuffAttributesRate,
           uiBuffResistances, uiBuffArmors, uiBuffArmorsRate, uiBuffDamages, uiBuffDamagesRate, uiDamageOverTimes,
           uiStatusEffectApplyingsSelfWhenAttacking, uiStatusEffectApplyingsEnemyWhenAttacking,
           uiStatusEffectApplyingsSelfWhenAttacked, uiStatusEffectApplyingsEnemyWhenAttacked, uiStatusEffectResistances,
           uiBuffRemovals, disallowMoveObject, disallowSprintObject, disallowWalkObject, disallowJumpObject,
           disallowDashObject, disallowCrouchObject, disallowCrawlObject, disallowAttackObject, disallowUseSkillObject,
           disallowUseItemObject, freezeAnimationObject, isHideObject, isRevealsHideObject, isBlindObject,
           doNotRemoveOnDeadObject, muteFootstepSoundObject, isExtendDurationObject));

namespace Korvane {

namespace UIBuffFile {

// One row ties a flag of the buff to the object that shows it and to the label text with its
// fallback. The first two are member pointers, so a single constant table serves every view and
// every buff. UpdateLines, UpdateFlags and OnDestroy all loop over that table, so a new row
// reaches all three. The array size must grow with it and must match the number of rows: surplus
// elements would hold null member pointers, which the loops would then apply.
struct FlagLine {
    bool Buff::* flag;
    Engine::Ref<Engine::SceneObject> UIBuff::* object;
    UITextKeys key;
    const char* fallback;
};

// In the order the labels are listed.
const std::array<FlagLine, 17> flagLines = {{
    {&Buff::disallowMove, &UIBuff::disallowMoveObject, UITextKeys::UI_LABEL_BUFF_DISALLOW_MOVE, "Disallow Move"},
    {&Buff::disallowSprint, &UIBuff::disallowSprintObject, UITextKeys::UI_LABEL_BUFF_DISALLOW_SPRINT,
     "Disallow Sprint"},
    {&Buff::disallowWalk, &UIBuff::disallowWalkObject, UITextKeys::UI_LABEL_BUFF_DISALLOW_WALK, "Disallow Walk"},
    {&Buff::disallowJump, &UIBuff::disallowJumpObject, UITextKeys::UI_LABEL_BUFF_DISALLOW_JUMP, "Disallow Jump"},
    {&Buff::disallowDash, &UIBuff::disallowDashObject, UITextKeys::UI_LABEL_BUFF_DISALLOW_DASH, "Disallow Dash"},
    {&Buff::disallowCrouch, &UIBuff::disallowCrouchObject, UITextKeys::UI_LABEL_BUFF_DISALLOW_CROUCH,
     "Disallow Crouch"},
    {&Buff::disallowCrawl, &UIBuff::disallowCrawlObject, UITextKeys::UI_LABEL_BUFF_DISALLOW_CRAWL, "Disallow Crawl"},
    {&Buff::disallowAttack, &UIBuff::disallowAttackObject, UITextKeys::UI_LABEL_BUFF_DISALLOW_ATTACK,
     "Disallow Attack"},
    {&Buff::disallowUseSkill, &UIBuff::disallowUseSkillObject, UITextKeys::UI_LABEL_BUFF_DISALLOW_USE_SKILL,
     "Disallow Use Skill"},
    {&Buff::disallowUseItem, &UIBuff::disallowUseItemObject, UITextKeys::UI_LABEL_BUFF_DISALLOW_USE_ITEM,
     "Disallow Use Item"},
    {&Buff::freezeAnimation, &UIBuff::freezeAnimationObject, UITextKeys::UI_LABEL_BUFF_FREEZE_ANIMATION,
     "Freeze Animation"},
    {&Buff::isHide, &UIBuff::isHideObject, UITextKeys::UI_LABEL_BUFF_IS_HIDE, "Hide"},
    {&Buff::isRevealsHide, &UIBuff::isRevealsHideObject, UITextKeys::UI_LABEL_BUFF_IS_REVEALS_HIDE, "Reveals Hide"},
    {&Buff::isBlind, &UIBuff::isBlindObject, UITextKeys::UI_LABEL_BUFF_IS_BLIND, "Blind"},
    {&Buff::doNotRemoveOnDead, &UIBuff::doNotRemoveOnDeadObject, UITextKeys::UI_LABEL_BUFF_DO_NOT_REMOVE_ON_DEAD,
     "Won't Be Removed On Dead"},
    {&Buff::muteFootstepSound, &UIBuff::muteFootstepSoundObject, UITextKeys::UI_LABEL_BUFF_MUTE_FOOTSTEP_SOUND,
     "Mute Footstep Sound"},
    {&Buff::isExtendDuration, &UIBuff::isExtendDurationObject, UITextKeys::UI_LABEL_BUFF_IS_EXTEND_DURATION,
     "Extend Duration"},
}};

// Zero counts as nothing to show, while a negative value still gets its line.
void ShowNumber(const Engine::Ref<TextWrapper>& label, const UILocaleKeySetting& format, std::int32_t value)
{
    FormattedLabel::Show(label, value != 0, format, FormattedLabel::N0(value));
}

// Chances are stored as fractions and shown as percentages: 0.25 becomes 25 before formatting. A
// chance of exactly zero hides the line.
void ShowChance(const Engine::Ref<TextWrapper>& label, const UILocaleKeySetting& format, float chance)
{
    FormattedLabel::Show(label, chance != 0.0f, format, FormattedLabel::N2(static_cast<double>(chance) * 100.0));
}

// Skips a view that is not set, so HideAll can run through the child views without testing each
// one.
template <class View>
void Hide(const Engine::Ref<View>& view)
{
    if (view)
        view->Hide();
}

// Unlike the bonus lists, this view receives the buff's own list together with the level and the
// target, with nothing combined beforehand. The data goes in before the view is shown, and an
// empty list hides it without touching its data.
void ShowApplyings(const Engine::Ref<UIStatusEffectApplyings>& view, const std::vector<StatusEffectApplying>& list,
                   std::int32_t level, UIStatusEffectApplyingTarget target)
{
    if (!view)
        return;
    if (list.empty()) {
        view->Hide();
        return;
    }
    view->UpdateData(list, level, target);
    view->Show();
}

}  // namespace UIBuffFile

// Shares ownership of the buff, so it stays alive at least as long as this data does.
UIBuffData::UIBuffData(std::shared_ptr<const Buff> buff, std::int32_t targetLevel)
    : buff(std::move(buff)), targetLevel(targetLevel)
{}

// Copies the buff, so the data does not depend on how long the caller's object lives and later
// changes to that object do not show here. A null pointer stays null, which UpdateData turns into
// hiding everything.
UIBuffData::UIBuffData(const Buff* buff, std::int32_t targetLevel)
    : buff(buff != nullptr ? std::make_shared<const Buff>(*buff) : nullptr), targetLevel(targetLevel)
{}

void UIBuff::UpdateData()
{
    // The raw pointer is only borrowed; the view's data keeps the buff alive during the update.
    const Buff* buff = Data().buff.get();
    if (buff == nullptr) {
        HideAll();
        return;
    }
    UpdateLines(*buff, Data().targetLevel);
    UpdateChildViews(*buff, Data().targetLevel);
    UpdateFlags(buff);
}

// Each value is asked for at the given level and each label is decided on its own, so one update
// can show some lines and hide others left from the previous buff.
void UIBuff::UpdateLines(const Buff& buff, std::int32_t level)
{
    const float duration = BuffExtensions::GetDuration(buff, level);
    // The test uses the unformatted number, so any nonzero duration, even 0.4, keeps its label.
    FormattedLabel::Show(uiTextDuration, duration != 0.0f, formatKeyDuration, FormattedLabel::N0(duration));
    UIBuffFile::ShowNumber(uiTextMaxStack, formatKeyMaxStack, BuffExtensions::GetMaxStack(buff, level));
    UIBuffFile::ShowNumber(uiTextRecoveryHp, formatKeyRecoveryHp, BuffExtensions::GetRecoveryHp(buff, level));
    UIBuffFile::ShowNumber(uiTextRecoveryMp, formatKeyRecoveryMp, BuffExtensions::GetRecoveryMp(buff, level));
    UIBuffFile::ShowNumber(uiTextRecoveryStamina, formatKeyRecoveryStamina,
                           BuffExtensions::GetRecoveryStamina(buff, level));
    UIBuffFile::ShowNumber(uiTextRecoveryFood, formatKeyRecoveryFood, BuffExtensions::GetRecoveryFood(buff, level));
    UIBuffFile::ShowNumber(uiTextRecoveryWater, formatKeyRecoveryWater, BuffExtensions::GetRecoveryWater(buff, level));
    UIBuffFile::ShowChance(uiTextRemoveBuffWhenAttackChance, formatKeyRemoveBuffWhenAttackChance,
                           BuffExtensions::GetRemoveBuffWhenAttackChance(buff, level));
    UIBuffFile::ShowChance(uiTextRemoveBuffWhenAttackedChance, formatKeyRemoveBuffWhenAttackedChance,
                           BuffExtensions::GetRemoveBuffWhenAttackedChance(buff, level));
    UIBuffFile::ShowChance(uiTextRemoveBuffWhenUseSkillChance, formatKeyRemoveBuffWhenUseSkillChance,
                           BuffExtensions::GetRemoveBuffWhenUseSkillChance(buff, level));
    UIBuffFile::ShowChance(uiTextRemoveBuffWhenUseItemChance, formatKeyRemoveBuffWhenUseItemChance,
                           BuffExtensions::GetRemoveBuffWhenUseItemChance(buff, level));
    UIBuffFile::ShowChance(uiTextRemoveBuffWhenPickupItemChance, formatKeyRemoveBuffWhenPickupItemChance,
                           BuffExtensions::GetRemoveBuffWhenPickupItemChance(buff, level));

    // Collects the labels of the set flags into one text, in table order.
    std::string extras;
    for (const UIBuffFile::FlagLine& line : UIBuffFile::flagLines) {
        if (!(buff.*line.flag))
            continue;
        // The separator goes in only once there is text before it, so none leads or trails. With
        // only isHide and isBlind set and the fallback texts in use, the result is "Hide", the
        // separator, then "Blind".
        if (!extras.empty())
            extras += extrasSeparator;
        extras += LanguageManager::GetText(LookupKeyOf(line.key), line.fallback);
    }
    // With no flag set the text is empty, so the label is switched off and its old text cleared as
    // well.
    if (uiTextExtras) {
        uiTextExtras->SetSceneObjectActive(!extras.empty());
        uiTextExtras->SetText(extras);
    }
}

// Flat and rate amounts go to separate views, told apart by the display type. The bonus lists are
// combined for the level first and then handed to UIBonusLists, which hides a view whose result is
// empty.
void UIBuff::UpdateChildViews(const Buff& buff, std::int32_t level)
{
    using AttributeType = UIAttributeAmounts::DisplayType;
    using ArmorType = UIArmorAmounts::DisplayType;
    using DamageType = UIDamageElementAmounts::DisplayType;
    using StatsType = UICharacterStats::DisplayType;
    // Stats have no emptiness of their own, so a result equal to default stats is what hides these
    // two views.
    UIBonusLists::ShowStats(uiBuffStats, BuffExtensions::GetIncreaseStats(buff, level), StatsType::Simple);
    UIBonusLists::ShowStats(uiBuffStatsRate, BuffExtensions::GetIncreaseStatsRate(buff, level), StatsType::Rate);
    // Every combine in this method starts from its own empty map, so amounts of one kind cannot
    // run into the next. Show takes its map by value, so what it passes on to the view is not tied
    // to these locals.
    AttributeMap attributes;
    UIBonusLists::Show(uiBuffAttributes,
                       GameDataHelpers::CombineAttributes(buff.increaseAttributes, attributes, level, 1),
                       AttributeType::Simple, true);
    AttributeMap attributeRates;
    UIBonusLists::Show(uiBuffAttributesRate,
                       GameDataHelpers::CombineAttributes(buff.increaseAttributesRate, attributeRates, level, 1),
                       AttributeType::Rate, true);
    DamageElementMap resistances;
    // No display type is passed, so the overload without one runs and leaves the view's
    // displayType alone; the last argument is the bonus flag.
    UIBonusLists::Show(uiBuffResistances,
                       GameDataHelpers::CombineResistances(buff.increaseResistances, resistances, level, 1), true);
    DamageElementMap armors;
    UIBonusLists::Show(uiBuffArmors, GameDataHelpers::CombineArmors(buff.increaseArmors, armors, level, 1),
                       ArmorType::Simple, true);
    DamageElementMap armorRates;
    UIBonusLists::Show(uiBuffArmorsRate, GameDataHelpers::CombineArmors(buff.increaseArmorsRate, armorRates, level, 1),
                       ArmorType::Rate, true);
    DamageMap damages;
    UIBonusLists::Show(uiBuffDamages, GameDataHelpers::CombineDamages(buff.increaseDamages, damages, level, 1),
                       DamageType::Simple, true);
    DamageMap damageRates;
    UIBonusLists::Show(uiBuffDamagesRate,
                       GameDataHelpers::CombineDamages(buff.increaseDamagesRate, damageRates, level, 1),
                       DamageType::Rate, true);
    DamageMap damageOverTimes;
    // The only list here marked as not a bonus: these amounts are damage from the buff, not an
    // increase of the character's own damage.
    UIBonusLists::Show(uiDamageOverTimes,
                       GameDataHelpers::CombineDamages(buff.damageOverTimes, damageOverTimes, level, 1), false);

    // The four calls differ in the list they read and in the target, which tells the view whom the
    // effects fall on and whether attacking or being attacked sets them off. List and target must
    // be changed as a pair.
    UIBuffFile::ShowApplyings(uiStatusEffectApplyingsSelfWhenAttacking, buff.selfStatusEffectsWhenAttacking, level,
                              UIStatusEffectApplyingTarget::SelfWhenAttacking);
    UIBuffFile::ShowApplyings(uiStatusEffectApplyingsEnemyWhenAttacking, buff.enemyStatusEffectsWhenAttacking, level,
                              UIStatusEffectApplyingTarget::EnemyWhenAttacking);
    UIBuffFile::ShowApplyings(uiStatusEffectApplyingsSelfWhenAttacked, buff.selfStatusEffectsWhenAttacked, level,
                              UIStatusEffectApplyingTarget::SelfWhenAttacked);
    UIBuffFile::ShowApplyings(uiStatusEffectApplyingsEnemyWhenAttacked, buff.enemyStatusEffectsWhenAttacked, level,
                              UIStatusEffectApplyingTarget::EnemyWhenAttacked);

    if (uiStatusEffectResistances) {
        StatusEffectMap statusResistances;
        // Set before UpdateData, so the flag is already in place when the view takes the new map.
        uiStatusEffectResistances->isBonus = true;
        uiStatusEffectResistances->UpdateData(GameDataHelpers::CombineStatusEffectResistances(
            buff.increaseStatusEffectResistances, statusResistances, level, 1));
    }
    if (uiBuffRemovals) {
        // Emptiness is judged on the buff's own list, before anything is combined for the level.
        if (buff.buffRemovals.empty()) {
            uiBuffRemovals->Hide();
        } else {
            BuffRemovalMap removals;
            // Shown first and filled second, the same order UIBonusLists uses.
            uiBuffRemovals->Show();
            uiBuffRemovals->UpdateData(GameDataHelpers::CombineBuffRemovals(buff.buffRemovals, removals, level, 1));
        }
    }
}

// Takes a pointer so that null can mean "no buff", which switches every flag object off.
void UIBuff::UpdateFlags(const Buff* buff)
{
    for (const UIBuffFile::FlagLine& line : UIBuffFile::flagLines)
        if (const Engine::Ref<Engine::SceneObject>& object = this->*line.object)
            object->SetActive(buff != nullptr && buff->*line.flag);
}

// The counterpart of the three update steps for a view without a buff. Labels are only deactivated
// and keep their old text. A label or child view added to the update steps must be added here too,
// or it would go on showing the previous buff.
void UIBuff::HideAll()
{
    // The list holds the addresses of the fields, so the references themselves are not copied.
    for (const Engine::Ref<TextWrapper>* label :
         {&uiTextDuration, &uiTextMaxStack, &uiTextRecoveryHp, &uiTextRecoveryMp, &uiTextRecoveryStamina,
          &uiTextRecoveryFood, &uiTextRecoveryWater, &uiTextRemoveBuffWhenAttackChance,
          &uiTextRemoveBuffWhenAttackedChance, &uiTextRemoveBuffWhenUseSkillChance, &uiTextRemoveBuffWhenUseItemChance,
          &uiTextRemoveBuffWhenPickupItemChance, &uiTextExtras})
        FormattedLabel::SetActive(*label, false);
    UIBuffFile::Hide(uiBuffStats);
    UIBuffFile::Hide(uiBuffStatsRate);
    UIBuffFile::Hide(uiBuffAttributes);
    UIBuffFile::Hide(uiBuffAttributesRate);
    UIBuffFile::Hide(uiBuffResistances);
    UIBuffFile::Hide(uiBuffArmors);
    UIBuffFile::Hide(uiBuffArmorsRate);
    UIBuffFile::Hide(uiBuffDamages);
    UIBuffFile::Hide(uiBuffDamagesRate);
    UIBuffFile::Hide(uiDamageOverTimes);
    UIBuffFile::Hide(uiStatusEffectApplyingsSelfWhenAttacking);
    UIBuffFile::Hide(uiStatusEffectApplyingsEnemyWhenAttacking);
    UIBuffFile::Hide(uiStatusEffectApplyingsSelfWhenAttacked);
    UIBuffFile::Hide(uiStatusEffectApplyingsEnemyWhenAttacked);
    UIBuffFile::Hide(uiStatusEffectResistances);
    UIBuffFile::Hide(uiBuffRemovals);
    // Null switches off the objects of the whole flag table, so they need no list of their own
    // here.
    UpdateFlags(nullptr);
}

// Runs the base cleanup first and then drops the references to the labels, child views and flag
// objects. It only lets go of them and neither hides nor destroys them itself. A new widget field
// belongs here as well as in HideAll.
void UIBuff::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    // Pointers to non-const references this time, because the loop clears the fields themselves.
    for (Engine::Ref<TextWrapper>* label :
         {&uiTextDuration, &uiTextMaxStack, &uiTextRecoveryHp, &uiTextRecoveryMp, &uiTextRecoveryStamina,
          &uiTextRecoveryFood, &uiTextRecoveryWater, &uiTextRemoveBuffWhenAttackChance,
          &uiTextRemoveBuffWhenAttackedChance, &uiTextRemoveBuffWhenUseSkillChance, &uiTextRemoveBuffWhenUseItemChance,
          &uiTextRemoveBuffWhenPickupItemChance, &uiTextExtras})
        *label = nullptr;
    uiBuffStats = nullptr;
    uiBuffStatsRate = nullptr;
    uiBuffAttributes = nullptr;
    uiBuffAttributesRate = nullptr;
    uiBuffResistances = nullptr;
    uiBuffArmors = nullptr;
    uiBuffArmorsRate = nullptr;
    uiBuffDamages = nullptr;
    uiBuffDamagesRate = nullptr;
    uiDamageOverTimes = nullptr;
    uiStatusEffectApplyingsSelfWhenAttacking = nullptr;
    uiStatusEffectApplyingsEnemyWhenAttacking = nullptr;
    uiStatusEffectApplyingsSelfWhenAttacked = nullptr;
    uiStatusEffectApplyingsEnemyWhenAttacked = nullptr;
    uiStatusEffectResistances = nullptr;
    uiBuffRemovals = nullptr;
    // Clears through the same table that UpdateFlags reads, so a flag object with a row there is
    // covered without a line of its own.
    for (const UIBuffFile::FlagLine& line : UIBuffFile::flagLines)
        this->*line.object = nullptr;
}

}  // namespace Korvane
