#include "client/ui/character/ui_amount_entries.h"
#include "client/ui/character/ui_buff.h"
#include "client/ui/character/ui_status_effect_applyings.h"
#include "client/ui/items/ui_character_item.h"
#include "game/data/buff.h"
#include "game/data/damage_element.h"
#include "game/data/items/item_interfaces.h"

namespace Korvane {

namespace ui_character_item_granted_views_cpp {

void ShowApplyings(const Engine::Ref<UIStatusEffectApplyings>& view, const std::vector<StatusEffectApplying>* list,
                   std::int32_t level, UIStatusEffectApplyingTarget target)
{
    if (!view)
        return;
    if (list == nullptr || list->empty()) {
        view->Hide();
        return;
    }
    view->UpdateData(*list, level, target);
    view->Show();
}

}  // namespace ui_character_item_granted_views_cpp

void UICharacterItem::FillArmorAndDamageAmounts()
{
    const Korvane::CharacterItem& record = Data().characterItem;
    if (uiArmorAmount) {
        if (DefendItem()) {
            const auto [element, amount] = record.GetArmorAmount();
            uiArmorAmount->Show();
            uiArmorAmount->SetData(UIArmorAmountData(element, amount));
        } else {
            uiArmorAmount->Hide();
        }
    }
    if (uiDamageAmount) {
        if (WeaponItem()) {
            const auto [element, amount] = record.GetDamageAmount();
            uiDamageAmount->Show();
            uiDamageAmount->SetData(UIDamageElementAmountData(element, amount));
        } else {
            uiDamageAmount->Hide();
        }
    }
}

void UICharacterItem::FillBuffAndApplyings()
{
    using ui_character_item_granted_views_cpp::ShowApplyings;
    if (uiBuff) {
        if (const Engine::Ref<IItemWithBuffData> buffItem = ItemWithBuffData()) {
            uiBuff->Show();
            uiBuff->SetData(UIBuffData(&buffItem->BuffData(), Level()));
        } else {
            uiBuff->Hide();
        }
    }
    const Engine::Ref<IItemWithStatusEffectApplyings> applier = ItemWithStatusEffectApplyings();
    ShowApplyings(uiStatusEffectApplyingsSelfWhenAttacking,
                  applier ? &applier->SelfStatusEffectsWhenAttacking() : nullptr, Level(),
                  UIStatusEffectApplyingTarget::SelfWhenAttacking);
    ShowApplyings(uiStatusEffectApplyingsEnemyWhenAttacking,
                  applier ? &applier->EnemyStatusEffectsWhenAttacking() : nullptr, Level(),
                  UIStatusEffectApplyingTarget::EnemyWhenAttacking);
    ShowApplyings(uiStatusEffectApplyingsSelfWhenAttacked,
                  applier ? &applier->SelfStatusEffectsWhenAttacked() : nullptr, Level(),
                  UIStatusEffectApplyingTarget::SelfWhenAttacked);
    ShowApplyings(uiStatusEffectApplyingsEnemyWhenAttacked,
                  applier ? &applier->EnemyStatusEffectsWhenAttacked() : nullptr, Level(),
                  UIStatusEffectApplyingTarget::EnemyWhenAttacked);
}

}  // namespace Korvane
