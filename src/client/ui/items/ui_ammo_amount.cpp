/*
 * Shows loaded and reserve ammunition for the right and left hand of the playing character.
 * Enabling refreshes the widgets and subscribes to the character's onRecached event; each event
 * then runs UpdateOwningCharacterData, UpdateData and, once per hand, UpdateUI. UpdateUI works out
 * whether the weapon uses ammunition and lets that flag and the capacity decide what is visible.
 * Disabling ends the subscription on the entity kept in _subscribedEntity.
 */
#include "client/ui/items/ui_ammo_amount.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/number_format.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_item.h"
#include "game/character/player_value_records.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

DESCRIBE(Korvane::UIAmmoAmount, Korvane::UIBase,
         FIELDS(uiRightHandAmmoRoot, uiTextRightHandCurrentAmmo, uiTextRightHandReserveAmmo, uiTextRightHandSumAmmo,
                rightHandRequireAmmoSymbols, rightHandNoRequireAmmoSymbols, gageRightHandAmmo),
         FIELDS(uiLeftHandAmmoRoot, uiTextLeftHandCurrentAmmo, uiTextLeftHandReserveAmmo, uiTextLeftHandSumAmmo,
                leftHandRequireAmmoSymbols, leftHandNoRequireAmmoSymbols, gageLeftHandAmmo),
         METHODS(UpdateOwningCharacterData));

namespace Korvane {

namespace ui_ammo_amount_cpp {

std::string N0(std::int64_t value)
{
    return Engine::Strings::FormatNumber(value, "N0");
}

}  // namespace ui_ammo_amount_cpp

void UIAmmoAmount::OnEnable()
{
    UpdateOwningCharacterData();
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    if (!entity)
        return;
    // Removing first keeps a single subscription if enabling runs again without a disable in
    // between; a second one would refresh everything twice per event.
    entity->onRecached.RemoveListener(*this, &UIAmmoAmount::UpdateOwningCharacterData);
    entity->onRecached.AddListener(*this, &UIAmmoAmount::UpdateOwningCharacterData);
    _subscribedEntity = entity;
}

void UIAmmoAmount::OnDisable()
{
    // Uses the remembered entity, since the playing character may have changed after OnEnable and
    // the old one would go on calling a disabled view.
    if (_subscribedEntity)
        _subscribedEntity->onRecached.RemoveListener(*this, &UIAmmoAmount::UpdateOwningCharacterData);
    _subscribedEntity = nullptr;
}

void UIAmmoAmount::UpdateOwningCharacterData()
{
    // Without a playing character the widgets keep their last state. UpdateData called directly
    // would instead pass default hands to UpdateUI.
    if (GameInstance::PlayingCharacterEntity())
        UpdateData();
}

void UIAmmoAmount::UpdateData()
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    const EquipWeapons hands = entity ? entity->EquipWeapons() : EquipWeapons{};
    UpdateUI(uiRightHandAmmoRoot, uiTextRightHandCurrentAmmo, uiTextRightHandReserveAmmo, uiTextRightHandSumAmmo,
             rightHandRequireAmmoSymbols, rightHandNoRequireAmmoSymbols, gageRightHandAmmo, hands.rightHand);
    UpdateUI(uiLeftHandAmmoRoot, uiTextLeftHandCurrentAmmo, uiTextLeftHandReserveAmmo, uiTextLeftHandSumAmmo,
             leftHandRequireAmmoSymbols, leftHandNoRequireAmmoSymbols, gageLeftHandAmmo, hands.leftHand);
}

void UIAmmoAmount::UpdateUI(const Engine::Ref<Engine::SceneObject>& root,
                            const Engine::Ref<TextWrapper>& textCurrentAmmo,
                            const Engine::Ref<TextWrapper>& textReserveAmmo,
                            const Engine::Ref<TextWrapper>& textSumAmmo,
                            const std::vector<Engine::Ref<Engine::SceneObject>>& requireAmmoSymbols,
                            const std::vector<Engine::Ref<Engine::SceneObject>>& noRequireAmmoSymbols,
                            UIGageValue& gageAmmo, const CharacterItem& characterItem)
{
    const Engine::Ref<IWeaponItem> weapon = characterItem.GetWeaponItem();
    // Either source is enough: an ammo type on the weapon type, or item ids listed on the weapon
    // itself. A true result implies a weapon, so the reserve count below needs no further null
    // test for it.
    const bool usesAmmo =
        weapon && ((weapon->WeaponType() && weapon->WeaponType()->AmmoType()) || !weapon->AmmoItemIds().empty());
    const std::int32_t capacity = weapon ? weapon->AmmoCapacity() : 0;
    if (root)
        root->SetActive(usesAmmo);
    const std::int32_t loaded = characterItem.ammo;
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    const std::int32_t reserve =
        usesAmmo && entity ? CharacterDataExtensions::CountAllAmmos(entity.Get(), weapon.Get()) : 0;
    if (textCurrentAmmo) {
        // Capacity 0 hides the loaded count and the gauge, while reserve and sum remain. With
        // capacity 30, 7 loaded and 120 in reserve, the texts show 7, 120 and 127 and the gauge 7
        // of 30.
        textCurrentAmmo->SetSceneObjectActive(usesAmmo && capacity > 0);
        if (usesAmmo)
            textCurrentAmmo->SetText(ui_ammo_amount_cpp::N0(loaded));
    }
    if (textReserveAmmo) {
        textReserveAmmo->SetSceneObjectActive(usesAmmo);
        if (usesAmmo)
            textReserveAmmo->SetText(ui_ammo_amount_cpp::N0(reserve));
    }
    if (textSumAmmo) {
        textSumAmmo->SetSceneObjectActive(usesAmmo);
        // Widened before adding, because two 32-bit counts can overflow: 2,000,000,000 +
        // 2,000,000,000 exceeds 2,147,483,647.
        textSumAmmo->SetText(ui_ammo_amount_cpp::N0(static_cast<std::int64_t>(reserve) + loaded));
    }
    for (const Engine::Ref<Engine::SceneObject>& symbol : requireAmmoSymbols)
        if (symbol)
            symbol->SetActive(usesAmmo);
    for (const Engine::Ref<Engine::SceneObject>& symbol : noRequireAmmoSymbols)
        if (symbol)
            symbol->SetActive(!usesAmmo);
    if (usesAmmo) {
        gageAmmo.SetVisible(capacity > 0);
        // Keeps a zero maximum out of the gauge.
        if (capacity > 0)
            gageAmmo.Update(loaded, capacity);
    } else {
        gageAmmo.SetVisible(false);
    }
}

}  // namespace Korvane
