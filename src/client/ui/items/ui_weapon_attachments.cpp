/*
 * Opens a panel for fitting attachments to a weapon in the playing character's hands, and shows a
 * button on an item view while that is possible. OpenFor finds the held model by item id, hands
 * record and model to the modify panel, shows the buttons of the slots the weapon has, then shows
 * the panel and sets its first filter. The slot buttons afterwards change only that filter. The
 * button component asks CanOpen at every LateUpdate, so it follows changes of item and equipment
 * without listening to events.
 */
#include "client/ui/items/ui_weapon_attachments.h"

#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_modify_item_manager.h"
#include "engine/base/describe.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/data/items/item_interfaces.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/equipment/base_equipment_entity.h"
#include "game/models/weapon/weapon_socket_appearances.h"

#include <algorithm>
#include <vector>

DESCRIBE(Korvane::UIWeaponAttachments, Engine::Component,
         FIELDS(uiModifyItem, uiWeapon, buttonMuzzle, buttonGrip, buttonSight, buttonFlashLight, buttonMagazine),
         METHODS(OnClickMuzzle, OnClickGrip, OnClickSight, OnClickFlashLight, OnClickMagazine));
DESCRIBE(Korvane::UIWeaponAttachmentsButton, Engine::Component, FIELDS(button, uiAttachments), METHODS(OnClickOpen));

namespace Korvane {

namespace ui_weapon_attachments_cpp {

using Kind = WeaponSocketAppearances::VaskSocketEnhancerType;

/// The weapon's socket kinds that name an attachment slot, in the order of the slots.
std::vector<Kind> SlotKinds(const UICharacterItem& source)
{
    std::vector<Kind> kinds;
    const Engine::Ref<IEquipmentItem> equipment = source.EquipmentItem();
    if (!equipment)
        return kinds;
    for (const SocketEnhancerType type : equipment->AvailableSocketEnhancerTypes()) {
        // The two enums are matched by number, so their values up to FlashLight have to stay in
        // step.
        const auto value = static_cast<uint8_t>(type);
        // Values above FlashLight are sockets without a slot button and are left out, and a
        // repeated kind is kept once. Sockets numbered 2, 0, 2, if within the limit, give 2, 0
        // here and 0, 2 after the sort.
        if (value <= static_cast<uint8_t>(Kind::FlashLight) &&
            std::find(kinds.begin(), kinds.end(), static_cast<Kind>(value)) == kinds.end())
            kinds.push_back(static_cast<Kind>(value));
    }
    // OpenFor opens on the front element, so sorting makes the first slot independent of the order
    // in which the item lists its sockets.
    std::stable_sort(kinds.begin(), kinds.end());
    return kinds;
}

bool HasMagazine(const WeaponSocketAppearances& model)
{
    // The magazine is no socket kind: it depends on the model and not on the item data, so a
    // weapon without sockets may still have this slot.
    return static_cast<bool>(model.MagazineSettings.attachmentPoint);
}

void ShowButton(const Engine::Ref<Engine::Button>& button, bool shown)
{
    if (button)
        button->Owner().SetActive(shown);
}

}  // namespace ui_weapon_attachments_cpp

Engine::Ref<WeaponSocketAppearances> UIWeaponAttachments::FindHeldModel(const std::string& itemId)
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    // An empty id is refused, since it would match any model whose own record has an empty id.
    if (!entity || itemId.empty())
        return nullptr;
    for (const Engine::Ref<WeaponSocketAppearances>& model :
         entity->Owner().GetComponentsInChildren<WeaponSocketAppearances>()) {
        if (model && model->EquipmentEntity && model->EquipmentEntity->Item().id == itemId)
            return model;
    }
    return nullptr;
}

bool UIWeaponAttachments::CanOpen(const UICharacterItem& source)
{
    namespace self = ui_weapon_attachments_cpp;
    // These tests come before the search through the character's children, which matters because
    // the button component calls this every frame.
    if (!source.IsOwningCharacter() || !source.WeaponItem())
        return false;
    const Engine::Ref<WeaponSocketAppearances> model = FindHeldModel(source.CharacterItem().id);
    return model && (!self::SlotKinds(source).empty() || self::HasMagazine(*model));
}

bool UIWeaponAttachments::OpenFor(const UICharacterItem& source)
{
    namespace self = ui_weapon_attachments_cpp;
    // CanOpen is true only if a held model was found, which is what allows *model to be used below
    // without another test.
    if (!uiModifyItem || !uiWeapon || !CanOpen(source))
        return false;
    const Engine::Ref<WeaponSocketAppearances> model = FindHeldModel(source.CharacterItem().id);
    // The weapon view and the model are replaced before Show, so that the panel does not appear
    // with the previous weapon.
    uiWeapon->Setup(source.Data(), CharacterDataHandle(source.Character()), source.IndexOfData());
    uiModifyItem->FromCharacterItem = uiWeapon;
    uiModifyItem->WeaponSocket = model;
    const std::vector<self::Kind> kinds = self::SlotKinds(source);
    const auto has = [&](self::Kind kind) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); };
    // All five buttons are set each time, hidden ones included, because the panel is reused and
    // may still show the last weapon's slots.
    self::ShowButton(buttonMuzzle, has(self::Kind::Muzzle));
    self::ShowButton(buttonGrip, has(self::Kind::Grip));
    self::ShowButton(buttonSight, has(self::Kind::Sight));
    self::ShowButton(buttonFlashLight, has(self::Kind::FlashLight));
    self::ShowButton(buttonMagazine, self::HasMagazine(*model));
    uiModifyItem->Show();
    // With no socket kinds, CanOpen can only have passed because of the magazine, so that filter
    // has something to work on. When a weapon has both, the sockets come first.
    if (!kinds.empty())
        uiModifyItem->FilterSocketItem(kinds.front());
    else
        uiModifyItem->FilterMagazine();
    return true;
}

// The slot handlers do not ask again whether the weapon has the slot; they rely on OpenFor having
// hidden the buttons that do not apply.
void UIWeaponAttachments::OnClickMuzzle()
{
    if (uiModifyItem)
        uiModifyItem->FilterSocketItem(ui_weapon_attachments_cpp::Kind::Muzzle);
}

void UIWeaponAttachments::OnClickGrip()
{
    if (uiModifyItem)
        uiModifyItem->FilterSocketItem(ui_weapon_attachments_cpp::Kind::Grip);
}

void UIWeaponAttachments::OnClickSight()
{
    if (uiModifyItem)
        uiModifyItem->FilterSocketItem(ui_weapon_attachments_cpp::Kind::Sight);
}

void UIWeaponAttachments::OnClickFlashLight()
{
    if (uiModifyItem)
        uiModifyItem->FilterSocketItem(ui_weapon_attachments_cpp::Kind::FlashLight);
}

void UIWeaponAttachments::OnClickMagazine()
{
    if (uiModifyItem)
        uiModifyItem->FilterMagazine();
}

Engine::Ref<UIWeaponAttachments> UIWeaponAttachmentsButton::Panel()
{
    // A panel that is found is kept, but while there is none the search is repeated at each call,
    // including those from LateUpdate.
    if (!uiAttachments)
        uiAttachments = Engine::FindObjectOfType<UIWeaponAttachments>(true);
    return uiAttachments;
}

void UIWeaponAttachmentsButton::LateUpdate()
{
    if (!button)
        return;
    const Engine::Ref<UICharacterItem> view = GetComponent<UICharacterItem>();
    // The order matters: the panel is looked up only when there is a view, and CanOpen, the
    // costliest test, runs last.
    const bool shown = view && Panel() && UIWeaponAttachments::CanOpen(*view);
    if (button->Owner().ActiveSelf() != shown)
        button->Owner().SetActive(shown);
}

void UIWeaponAttachmentsButton::OnClickOpen()
{
    const Engine::Ref<UICharacterItem> view = GetComponent<UICharacterItem>();
    // OpenFor checks the weapon itself, so a click that arrives after the weapon was put away
    // opens nothing.
    if (const Engine::Ref<UIWeaponAttachments> panel = Panel(); view && panel)
        panel->OpenFor(*view);
}

}  // namespace Korvane
