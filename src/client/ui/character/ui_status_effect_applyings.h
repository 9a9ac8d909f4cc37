/*
 * Declares the data, entry view, selection manager and panel for applied status effects, plus the
 * shared lookup from target kind to text format. One UIStatusEffectApplyingData travels from the
 * panel to an entry and, once that entry is selected, to uiDialog, which has the entry's type and
 * so renders the same data. Panel and entry each carry six format settings under the same names,
 * which lets ApplyingFormatOf serve both.
 */
#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager_own_events.h"
#include "client/ui/framework/ui_selection_manager_show_on_select.h"
#include "game/data/amounts.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Transform;
}

namespace Korvane {

class StatusEffect;
class TextWrapper;
class UIBuff;
class UIList;
struct Buff;

// A new value needs a case in ApplyingFormatOf, a format setting in both views that use it, and a
// place in the DESCRIBE_ENUM list; without the case no format is found and no text is built.
enum class UIStatusEffectApplyingTarget : std::uint8_t {
    Self = 0,
    Enemy = 1,
    SelfWhenAttacking = 2,
    EnemyWhenAttacking = 3,
    SelfWhenAttacked = 4,
    EnemyWhenAttacked = 5,
};

struct UIStatusEffectApplyingData {
    StatusEffectApplying statusEffectApplying;
    // Goes into the text as it is, and into BuffLevel() as the input of buffLevel.
    std::int32_t targetLevel = 0;
    UIStatusEffectApplyingTarget applyingTarget = UIStatusEffectApplyingTarget::Self;

    UIStatusEffectApplyingData() = default;
    UIStatusEffectApplyingData(StatusEffectApplying statusEffectApplying, std::int32_t targetLevel,
                               UIStatusEffectApplyingTarget applyingTarget);
};

/// The applying text of a target ({0} status effect title, {1} level) among a view's six keys; none for a value
/// outside the six.
template <class View>
const UILocaleKeySetting* ApplyingFormatOf(const View& view, UIStatusEffectApplyingTarget target)
{
    // There is no default case, so compilers that check enum switches can warn when a value is
    // missing. A number cast from outside the range, such as 6, matches no case and reaches the
    // nullptr below.
    switch (target) {
        case UIStatusEffectApplyingTarget::Self:
            // The address of the view's own member: the result is valid only while that view
            // lives.
            return &view.formatApplyingTargetSelf;
        case UIStatusEffectApplyingTarget::Enemy:
            return &view.formatApplyingTargetEnemy;
        case UIStatusEffectApplyingTarget::SelfWhenAttacking:
            return &view.formatApplyingTargetSelfWhenAttacking;
        case UIStatusEffectApplyingTarget::EnemyWhenAttacking:
            return &view.formatApplyingTargetEnemyWhenAttacking;
        case UIStatusEffectApplyingTarget::SelfWhenAttacked:
            return &view.formatApplyingTargetSelfWhenAttacked;
        case UIStatusEffectApplyingTarget::EnemyWhenAttacked:
            return &view.formatApplyingTargetEnemyWhenAttacked;
    }
    return nullptr;
}

/// One status effect that something applies, with the buff it brings shown in uiBuff.
class UIStatusEffectApplying : public UISelectionEntry<UIStatusEffectApplyingData> {
public:
    // These six format this entry's own text; the panel's settings of the same names format its
    // combined text, so changing one side leaves the other as it was.
    UILocaleKeySetting formatApplyingTargetSelf{UIFormatKeys::UI_FORMAT_STATUS_EFFECT_APPLYING_TARGET_SELF};
    UILocaleKeySetting formatApplyingTargetEnemy{UIFormatKeys::UI_FORMAT_STATUS_EFFECT_APPLYING_TARGET_ENEMY};
    UILocaleKeySetting formatApplyingTargetSelfWhenAttacking{
        UIFormatKeys::UI_FORMAT_STATUS_EFFECT_APPLYING_TARGET_SELF_WHEN_ATTACKING};
    UILocaleKeySetting formatApplyingTargetEnemyWhenAttacking{
        UIFormatKeys::UI_FORMAT_STATUS_EFFECT_APPLYING_TARGET_ENEMY_WHEN_ATTACKING};
    UILocaleKeySetting formatApplyingTargetSelfWhenAttacked{
        UIFormatKeys::UI_FORMAT_STATUS_EFFECT_APPLYING_TARGET_SELF_WHEN_ATTACKED};
    UILocaleKeySetting formatApplyingTargetEnemyWhenAttacked{
        UIFormatKeys::UI_FORMAT_STATUS_EFFECT_APPLYING_TARGET_ENEMY_WHEN_ATTACKED};
    Engine::Ref<TextWrapper> textApplyingTarget;
    Engine::Ref<UIBuff> uiBuff;

    // The accessor has the name of its type, so inside this class the type has to be written with
    // Korvane:: in front; the same holds for StatusEffect() and Buff().
    const Korvane::StatusEffectApplying& StatusEffectApplying() const { return Data().statusEffectApplying; }
    // May be empty; Buff() and UpdateData() test it before use.
    const Engine::Ref<Korvane::StatusEffect>& StatusEffect() const { return Data().statusEffectApplying.statusEffect; }
    std::int32_t Level() const { return Data().targetLevel; }
    UIStatusEffectApplyingTarget ApplyingTarget() const { return Data().applyingTarget; }
    /// The status effect's buff; none without status effect.
    const Korvane::Buff* Buff() const;
    std::int32_t BuffLevel() const;

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

// Gives the template instance a class name of its own, under which the panel finds or adds it as a
// component.
class UIStatusEffectApplyingSelectionManager
    : public UISelectionManager<UIStatusEffectApplyingData, UIStatusEffectApplying> {};

/// The status effects that an item, skill or buff applies for one target: one entry each (the first selected and
/// shown in uiDialog) and one combined line each. Owners show the panel when they have applyings for it.
class UIStatusEffectApplyings : public UIBase {
public:
    UILocaleKeySetting formatApplyingTargetSelf{UIFormatKeys::UI_FORMAT_STATUS_EFFECT_APPLYING_TARGET_SELF};
    UILocaleKeySetting formatApplyingTargetEnemy{UIFormatKeys::UI_FORMAT_STATUS_EFFECT_APPLYING_TARGET_ENEMY};
    UILocaleKeySetting formatApplyingTargetSelfWhenAttacking{
        UIFormatKeys::UI_FORMAT_STATUS_EFFECT_APPLYING_TARGET_SELF_WHEN_ATTACKING};
    UILocaleKeySetting formatApplyingTargetEnemyWhenAttacking{
        UIFormatKeys::UI_FORMAT_STATUS_EFFECT_APPLYING_TARGET_ENEMY_WHEN_ATTACKING};
    UILocaleKeySetting formatApplyingTargetSelfWhenAttacked{
        UIFormatKeys::UI_FORMAT_STATUS_EFFECT_APPLYING_TARGET_SELF_WHEN_ATTACKED};
    UILocaleKeySetting formatApplyingTargetEnemyWhenAttacked{
        UIFormatKeys::UI_FORMAT_STATUS_EFFECT_APPLYING_TARGET_ENEMY_WHEN_ATTACKED};
    Engine::Ref<UIStatusEffectApplying> uiDialog;
    Engine::Ref<UIStatusEffectApplying> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    Engine::Ref<TextWrapper> uiTextAllEntries;

    void UpdateData(const std::vector<Korvane::StatusEffectApplying>& applyings, std::int32_t level,
                    UIStatusEffectApplyingTarget target);
    /// Found on or added to this object; single selection.
    Engine::Ref<UIStatusEffectApplyingSelectionManager> CacheSelectionManager();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Ref<UIList> CacheList();

    // Stays empty until UpdateData first runs with uiPrefab and uiContainer set.
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIStatusEffectApplyingSelectionManager> _cacheSelectionManager;
    // Enabled in OnEnable and disabled in OnDisable, linking the selection manager to uiDialog in
    // between.
    UISelectionManagerShowOnSelectEventManager<UIStatusEffectApplyingData, UIStatusEffectApplying>
        _listEventSetupManager;
};

}  // namespace Korvane
