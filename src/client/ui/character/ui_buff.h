/*
 * Declares the view for one buff at one level, together with the record that feeds it. The record
 * arrives through the selection entry base, whose UpdateData is overridden here, and the private
 * helpers split the redraw into text lines, child views and flag objects. The public fields are
 * format keys and references to be filled in from outside, so apart from the record the view
 * declares no state of its own.
 */
#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvane {

// Declared only, since this header uses these types through pointers and references; a source file
// that reads a Buff or calls a child view must include the full type.
struct Buff;
class TextWrapper;
class UIArmorAmounts;
class UIAttributeAmounts;
class UICharacterStats;
class UIBuffRemovals;
class UIDamageElementAmounts;
class UIResistanceAmounts;
class UIStatusEffectApplyings;
class UIStatusEffectResistances;

/// One buff definition at one level. The definition is a shared copy (none for a source without buff).
struct UIBuffData {
    // Can be empty, so test it before use. Copies of the record share the one definition, and
    // const keeps them from changing it through this pointer.
    std::shared_ptr<const Buff> buff;
    std::int32_t targetLevel = 0;

    UIBuffData() = default;
    // An already shared definition enters here without a copy of the Buff. A literal nullptr picks
    // the raw pointer overload below instead, as that conversion ranks higher.
    UIBuffData(std::shared_ptr<const Buff> buff, std::int32_t targetLevel);
    /// Copies the definition; none for null.
    UIBuffData(const Buff* buff, std::int32_t targetLevel);
};

/// Describes one buff at a level: duration, maximum stack, recoveries, removal chances, behaviour labels and, in
/// child views, what it adds. Each line shows only when its value is not 0. Without a buff definition every line,
/// child view and flag object is hidden. The child views are the owner's; this view only sets and shows them.
class UIBuff : public UISelectionEntry<UIBuffData> {
public:
    // Each key is the default format for the text field with the same ending, so formatKeyDuration
    // goes with uiTextDuration. A new line needs both a key and a field.
    UILocaleKeySetting formatKeyDuration{UIFormatKeys::UI_FORMAT_BUFF_DURATION};
    UILocaleKeySetting formatKeyMaxStack{UIFormatKeys::UI_FORMAT_BUFF_MAX_STACK};
    UILocaleKeySetting formatKeyRecoveryHp{UIFormatKeys::UI_FORMAT_BUFF_RECOVERY_HP};
    UILocaleKeySetting formatKeyRecoveryMp{UIFormatKeys::UI_FORMAT_BUFF_RECOVERY_MP};
    UILocaleKeySetting formatKeyRecoveryStamina{UIFormatKeys::UI_FORMAT_BUFF_RECOVERY_STAMINA};
    UILocaleKeySetting formatKeyRecoveryFood{UIFormatKeys::UI_FORMAT_BUFF_RECOVERY_FOOD};
    UILocaleKeySetting formatKeyRecoveryWater{UIFormatKeys::UI_FORMAT_BUFF_RECOVERY_WATER};
    UILocaleKeySetting formatKeyRemoveBuffWhenAttackChance{UIFormatKeys::UI_FORMAT_BUFF_REMOVE_BUFF_WHEN_ATTACK_CHANCE};
    UILocaleKeySetting formatKeyRemoveBuffWhenAttackedChance{
        UIFormatKeys::UI_FORMAT_BUFF_REMOVE_BUFF_WHEN_ATTACKED_CHANCE};
    UILocaleKeySetting formatKeyRemoveBuffWhenUseSkillChance{UIFormatKeys::UI_FORMAT_BUFF_REMOVE_BUFF_USE_SKILL_CHANCE};
    UILocaleKeySetting formatKeyRemoveBuffWhenUseItemChance{UIFormatKeys::UI_FORMAT_BUFF_REMOVE_BUFF_USE_ITEM_CHANCE};
    UILocaleKeySetting formatKeyRemoveBuffWhenPickupItemChance{
        UIFormatKeys::UI_FORMAT_BUFF_REMOVE_BUFF_PICKUP_ITEM_CHANCE};

    Engine::Ref<TextWrapper> uiTextDuration;
    Engine::Ref<TextWrapper> uiTextMaxStack;
    Engine::Ref<TextWrapper> uiTextRecoveryHp;
    Engine::Ref<TextWrapper> uiTextRecoveryMp;
    Engine::Ref<TextWrapper> uiTextRecoveryStamina;
    Engine::Ref<TextWrapper> uiTextRecoveryFood;
    Engine::Ref<TextWrapper> uiTextRecoveryWater;
    Engine::Ref<TextWrapper> uiTextRemoveBuffWhenAttackChance;
    Engine::Ref<TextWrapper> uiTextRemoveBuffWhenAttackedChance;
    Engine::Ref<TextWrapper> uiTextRemoveBuffWhenUseSkillChance;
    Engine::Ref<TextWrapper> uiTextRemoveBuffWhenUseItemChance;
    Engine::Ref<TextWrapper> uiTextRemoveBuffWhenPickupItemChance;
    // The one text field without a format key: it is for a list of labels joined with
    // extrasSeparator, so labels A and B read "A, B".
    Engine::Ref<TextWrapper> uiTextExtras;
    std::string extrasSeparator = ", ";

    // Fields ending in Rate are separate views beside the plain ones, which keeps rates apart from
    // flat amounts.
    Engine::Ref<UICharacterStats> uiBuffStats;
    Engine::Ref<UICharacterStats> uiBuffStatsRate;
    Engine::Ref<UIAttributeAmounts> uiBuffAttributes;
    Engine::Ref<UIAttributeAmounts> uiBuffAttributesRate;
    Engine::Ref<UIResistanceAmounts> uiBuffResistances;
    Engine::Ref<UIArmorAmounts> uiBuffArmors;
    Engine::Ref<UIArmorAmounts> uiBuffArmorsRate;
    Engine::Ref<UIDamageElementAmounts> uiBuffDamages;
    Engine::Ref<UIDamageElementAmounts> uiBuffDamagesRate;
    Engine::Ref<UIDamageElementAmounts> uiDamageOverTimes;
    Engine::Ref<UIStatusEffectApplyings> uiStatusEffectApplyingsSelfWhenAttacking;
    Engine::Ref<UIStatusEffectApplyings> uiStatusEffectApplyingsEnemyWhenAttacking;
    Engine::Ref<UIStatusEffectApplyings> uiStatusEffectApplyingsSelfWhenAttacked;
    Engine::Ref<UIStatusEffectApplyings> uiStatusEffectApplyingsEnemyWhenAttacked;
    Engine::Ref<UIStatusEffectResistances> uiStatusEffectResistances;
    Engine::Ref<UIBuffRemovals> uiBuffRemovals;

    Engine::Ref<Engine::SceneObject> disallowMoveObject;
    Engine::Ref<Engine::SceneObject> disallowSprintObject;
    Engine::Ref<Engine::SceneObject> disallowWalkObject;
    Engine::Ref<Engine::SceneObject> disallowJumpObject;
    Engine::Ref<Engine::SceneObject> disallowDashObject;
    Engine::Ref<Engine::SceneObject> disallowCrouchObject;
    Engine::Ref<Engine::SceneObject> disallowCrawlObject;
    Engine::Ref<Engine::SceneObject> disallowAttackObject;
    Engine::Ref<Engine::SceneObject> disallowUseSkillObject;
    Engine::Ref<Engine::SceneObject> disallowUseItemObject;
    Engine::Ref<Engine::SceneObject> freezeAnimationObject;
    Engine::Ref<Engine::SceneObject> isHideObject;
    Engine::Ref<Engine::SceneObject> isRevealsHideObject;
    Engine::Ref<Engine::SceneObject> isBlindObject;
    Engine::Ref<Engine::SceneObject> doNotRemoveOnDeadObject;
    Engine::Ref<Engine::SceneObject> muteFootstepSoundObject;
    Engine::Ref<Engine::SceneObject> isExtendDurationObject;

    // Refers into the current record, so copy the shared_ptr to keep the definition beyond the
    // next SetData.
    const std::shared_ptr<const Buff>& GetBuff() const { return Data().buff; }
    std::int32_t Level() const { return Data().targetLevel; }

protected:
    void UpdateData() override;
    void OnDestroy() override;

private:
    void HideAll();
    // Takes a reference, as UpdateChildViews does, so the caller must have ruled out a missing
    // definition first.
    void UpdateLines(const Buff& buff, std::int32_t level);
    void UpdateChildViews(const Buff& buff, std::int32_t level);
    // Takes a pointer because null is valid here: without a buff the flag objects still have to be
    // switched off.
    void UpdateFlags(const Buff* buff);
};

}  // namespace Korvane
