/*
 * Drives a weapon modification screen that switches between a main view with one button per
 * available slot and a slot view with a filtered item list. A slot index from 0 to 4 is the common
 * key: SlotOf turns it into controls and an availability flag, and indices 0 to 3 double as
 * SocketKind values for SettingsOf. InitialModifyUI fills the flags from the current weapon, and
 * the button and line visibility follows from them. Start wires the slot controls, whose handlers
 * enter the slot view, while the back button is rebound at each change of view so that it leads
 * one step back.
 */
#include "title/ui/ui_modify_controller.h"

#include "client/control/base_player_character_controller.h"
#include "client/control/shooter/shooter_player_character_controller.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_tweens.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/scenes/lobby_page_bindings.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/render/camera.h"
#include "engine/render/render_assets.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/toggle.h"
#include "game/data/base_game_data.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/instance/language_manager.h"
#include "title/ui/gameplay_hud_pieces.h"
#include "title/ui/modify_rotation_object.h"

#include <algorithm>
#include <array>

// FromCharacterItem, WeaponSocket and IsNightVisionActive are left out of the field list: they
// belong to one opening of the screen and are set at run time.
DESCRIBE(Dravel::UIModifyController, Engine::Component,
         FIELDS(HeaderTopLeft, CanvasInventory, RotateObjectManager, itemManager, backBtn, flashNightManager,
                weaponContainer, titleNameTxt, descriptionTxt, statTransform, ammoTransform, prefabStat, prefabAmmo,
                gadgetContainer, catagoryPanel, statPanel, titleCatagotytxt, SightItemBtn, MagazineItemBtn,
                MuzzleItemBtn, FlashlightItemBtn, GripItemBtn, SightItemToggle, MagazineItemToggle, MuzzleItemToggle,
                FlashlightItemToggle, GripItemToggle, IconSight, IconMagazine, IconMuzzle, IconFlashlight, IconGrip,
                PlaceHolderSight, PlaceHolderMagazine, PlaceHolderMuzzle, PlaceHolderFlashlight, PlaceHolderGrip,
                weaponView, renderTextureSize),
         METHODS(InitialModifyUI, UpdateIcons, OnMainModify, OnClickAttachmentButton, OnClickAttechmentMagazine,
                 OnClickBackToInventoryButton, OnModifyClose));

namespace Dravel {

/// One slot's controls and what it stands for: kinds 0 to 3 are socket kinds, 4 the magazine.
struct UIModifyController::Slot {
    // The references are copies, so a Slot can be taken by value and dropped after use.
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<Engine::ImageGraphic> icon;
    Engine::Ref<Engine::SceneObject> placeHolder;
    // Title for the category label. SlotOf fills it with string literals, so the pointer stays
    // valid after the Slot is gone.
    const char* text;
    int kind;
    // Points at the controller's own flag, so writing through a temporary Slot changes the
    // controller. It must not outlive the controller.
    bool* has;
};

namespace ui_modify_controller_cpp {

/// The slots in the order that the toggles are wired: flashlight, sight, grip, muzzle, magazine.
constexpr std::array<int, 5> kWiring{3, 2, 1, 0, 4};
/// The order in which the toggles are set off at start: sight, muzzle, flashlight, grip, magazine.
constexpr std::array<int, 5> kOffOrder{2, 0, 3, 1, 4};

// Input is switched at once while the alpha still fades, so a panel on its way out takes no more
// clicks and one on its way in can be used immediately.
void SetGroup(const Engine::Ref<Engine::CanvasGroup>& group, float alpha, float seconds, bool takesInput)
{
    if (!group)
        return;
    Korvane::UITweens::GroupAlpha(group, alpha, seconds);
    group->SetInteractable(takesInput);
    group->SetBlocksRaycasts(takesInput);
}

void ShowObject(const Engine::Ref<Engine::SceneObject>& object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

// Switches the whole scene object that carries the control, not just the component, so its child
// graphics go with it.
template <class C>
void ShowControl(const Engine::Ref<C>& control, bool shown)
{
    if (control)
        control->Owner().SetActive(shown);
}

void SetText(const Engine::Ref<Korvane::TextWrapper>& label, const std::string& text)
{
    if (label)
        label->SetText(text);
}

}  // namespace ui_modify_controller_cpp

// Indices 0 to 3 must keep the numbering of SocketKind, because callers cast between the two. Any
// other index falls through to the magazine, so a caller with an unchecked number has to filter it
// first, as InitialModifyUI does.
UIModifyController::Slot UIModifyController::SlotOf(int index)
{
    switch (index) {
        case 0:
            return {MuzzleItemBtn, MuzzleItemToggle, IconMuzzle, PlaceHolderMuzzle, "MUZZLE", 0, &_hasMuzzle};
        case 1:
            return {GripItemBtn, GripItemToggle, IconGrip, PlaceHolderGrip, "GRIP", 1, &_hasGrip};
        case 2:
            return {SightItemBtn, SightItemToggle, IconSight, PlaceHolderSight, "SIGHT", 2, &_hasSight};
        case 3:
            return {FlashlightItemBtn, FlashlightItemToggle, IconFlashlight, PlaceHolderFlashlight, "FLASHLIGHT", 3,
                    &_hasflashLight};
        default:
            return {MagazineItemBtn, MagazineItemToggle, IconMagazine, PlaceHolderMagazine, "MAGAZINE", 4,
                    &_hasMagazine};
    }
}

// Returns a pointer into the WeaponSocket model, or null without a model. Use it at once and don't
// store it, since the model can be replaced between openings.
Korvane::WeaponSocketAppearances::WeaponAttachmentSettings* UIModifyController::SettingsOf(SocketKind kind) const
{
    if (!WeaponSocket)
        return nullptr;
    switch (kind) {
        case SocketKind::Muzzle:
            return &WeaponSocket->MuzzleSettings;
        case SocketKind::Grip:
            return &WeaponSocket->GripSettings;
        case SocketKind::Sight:
            return &WeaponSocket->SightSettings;
        case SocketKind::FlashLight:
            return &WeaponSocket->FlashLightSettings;
    }
    // Reached only by a value cast from a number outside the four kinds.
    return nullptr;
}

// Answers from the flags that InitialModifyUI set, so it is false for each kind until that has run
// for a weapon.
bool UIModifyController::HasSlot(SocketKind kind) const
{
    switch (kind) {
        case SocketKind::Muzzle:
            return _hasMuzzle;
        case SocketKind::Grip:
            return _hasGrip;
        case SocketKind::Sight:
            return _hasSight;
        case SocketKind::FlashLight:
            return _hasflashLight;
    }
    return false;
}

void UIModifyController::Start()
{
    namespace self = ui_modify_controller_cpp;
    if (backBtn)
        backBtn->onClick.AddListener(*this, &UIModifyController::OnClickBackToInventoryButton);
    for (const int index : self::kWiring) {
        const Slot slot = SlotOf(index);
        const std::string text = slot.text;
        const bool magazine = slot.kind == 4;
        // The magazine has no SocketKind. Muzzle is only a filler here, which OnToggleItemCatagory
        // ignores when its magazine argument is true.
        const SocketKind type = magazine ? SocketKind::Muzzle : static_cast<SocketKind>(slot.kind);
        const Engine::Ref<Engine::Toggle> toggle = slot.toggle;
        const int kind = slot.kind;
        // Shared by the slot's toggle and button, and captured by value because the loop's locals
        // end with each pass. Pressing the sight button, for example, runs act(true): the title
        // becomes "SIGHT", the list is filtered for kind 2, and then OnClickAttachmentButton(2)
        // aims the model at the sight's attachment point.
        const auto act = [this, toggle, text, type, magazine, kind](bool isOn) {
            OnToggleItemCatagory(isOn, toggle, text, type, magazine);
            if (magazine)
                OnClickAttechmentMagazine();
            else
                OnClickAttachmentButton(kind);
        };
        if (toggle)
            toggle->onValueChanged.AddListener(*this, act);
        // A button click has no on or off state, so it counts as switching on. The toggle's own
        // state is not changed by it.
        if (slot.button)
            slot.button->onClick.AddListener(*this, [act] { act(true); });
    }
    // Comes before OnMainModify, so the screen starts in the main view with no slot picked.
    SetAllTogglesOff();
    OnMainModify();
}

void UIModifyController::OnEnable()
{
    // Looked up on first need and then kept; OnClickBackToInventoryButton does the same, so
    // neither depends on the other having run.
    if (!_canvasGroup)
        _canvasGroup = GetComponent<Engine::CanvasGroup>();
    // Undoes the fade to 0 with which OnClickBackToInventoryButton closes the screen; without it a
    // reopened screen would stay invisible.
    Korvane::UITweens::GroupAlpha(_canvasGroup, 1.0f, 0.2f);
    if (RotateObjectManager)
        RotateObjectManager->Owner().SetActive(true);
    const Engine::Ref<Engine::Camera> camera = RotateObjectManager ? RotateObjectManager->ModifyCamera : nullptr;
    if (!camera)
        return;
    // The texture is made once and stays on the camera through OnDisable, so later openings reuse
    // it. A changed renderTextureSize therefore has no effect while the camera still has a
    // texture.
    if (!camera->targetTexture)
        camera->targetTexture = Engine::TextureAsset::MakeRenderTexture(renderTextureSize.x, renderTextureSize.y);
    if (weaponView)
        weaponView->SetTexture(camera->targetTexture);
    camera->SetEnabled(true);
}

// Stops the camera as well as the rotation object, so the model is not drawn while nobody can see
// it. The target texture is kept for the next OnEnable.
void UIModifyController::OnDisable()
{
    if (!RotateObjectManager)
        return;
    if (RotateObjectManager->ModifyCamera)
        RotateObjectManager->ModifyCamera->SetEnabled(false);
    RotateObjectManager->Owner().SetActive(false);
}

// Sets the toggles without raising onValueChanged. With a notification the handlers from Start
// would run and open a slot view during a mere reset.
void UIModifyController::SetAllTogglesOff()
{
    for (const int index : ui_modify_controller_cpp::kOffOrder)
        if (const Slot slot = SlotOf(index); slot.toggle)
            slot.toggle->SetIsOnWithoutNotify(false);
}

// Clears the old listeners first, so that one press performs one step. This removes listeners
// added by other code too, so nothing else should rely on listening to this button.
void UIModifyController::BindBack(void (UIModifyController::*action)())
{
    if (!backBtn)
        return;
    backBtn->onClick.RemoveAllListeners();
    backBtn->onClick.AddListener(*this, action);
}

// Hiding applies to all five buttons, while showing is limited to slots the weapon has. The
// toggles are not touched; InitialModifyUI sets their visibility.
void UIModifyController::ShowSlotButtons(bool shown)
{
    for (int index = 0; index < 5; ++index) {
        const Slot slot = SlotOf(index);
        ui_modify_controller_cpp::ShowControl(slot.button, shown && *slot.has);
    }
}

void UIModifyController::InitialModifyUI()
{
    namespace self = ui_modify_controller_cpp;
    // A toggle left on from an earlier weapon would otherwise still mark its slot as picked.
    SetAllTogglesOff();
    const Engine::Ref<Korvane::BaseItem> item = FromCharacterItem ? FromCharacterItem->Item() : nullptr;
    self::SetText(titleNameTxt, item ? item->defaultTitle : std::string());
    self::SetText(descriptionTxt, item ? item->Description() : std::string());
    if (HeaderTopLeft)
        HeaderTopLeft->SetTitle(Korvane::LanguageManager::GetText("UI_LABEL_MODIFY_HEADER", "MODIFY"));

    // The flags are cleared before the weapon is read, so slots of the previous weapon don't carry
    // over.
    for (int index = 0; index < 5; ++index)
        *SlotOf(index).has = false;
    std::array<Engine::Ref<Engine::Transform>, 5> points{};
    const Engine::Ref<Korvane::IEquipmentItem> equipment =
        FromCharacterItem ? FromCharacterItem->EquipmentItem() : nullptr;
    if (equipment) {
        for (const Korvane::SocketEnhancerType type : equipment->AvailableSocketEnhancerTypes()) {
            const auto kind = static_cast<int>(type);
            // SlotOf would map a larger number to the magazine and wrongly mark that slot as
            // present.
            if (kind > 3)
                continue;
            *SlotOf(kind).has = true;
            // Without a WeaponSocket the slot still counts as available, but its point stays null.
            if (const auto* settings = SettingsOf(static_cast<SocketKind>(kind)))
                points[static_cast<std::size_t>(kind)] = settings->attachmentPoint;
        }
    }
    // The panel gets the weapon and this controller before UpdateOwningCharacterData runs, so that
    // the update works with the current weapon. Through UIController the panel can call
    // UpdateIcons.
    if (itemManager) {
        itemManager->WeaponSocket = WeaponSocket;
        itemManager->UIController = Engine::Ref<Korvane::IModifyItemController>(*this);
        itemManager->FromCharacterItem = FromCharacterItem;
        itemManager->UpdateOwningCharacterData();
    }
    if (RotateObjectManager && WeaponSocket) {
        using Type = Korvane::WeaponSocketAppearances::AppearanceWeaponType;
        const Type type = WeaponSocket->AppearanceWeapon;
        // Primary and sniper weapons have positions of their own; all other types share the
        // secondary one.
        RotateObjectManager->Owner().GetTransform().SetLocalPosition(
            type == Type::Primary  ? RotateObjectManager->PrimaryWeaponTransform
            : type == Type::Sniper ? RotateObjectManager->SniperWeaponTransform
                                   : RotateObjectManager->SecondaryWeaponTransform);
    }
    // The magazine slot depends on the model having an attachment point, not on the equipment's
    // list of socket types.
    if (WeaponSocket && WeaponSocket->MagazineSettings.attachmentPoint) {
        _hasMagazine = true;
        points[4] = WeaponSocket->MagazineSettings.attachmentPoint;
    }
    for (int index = 0; index < 5; ++index) {
        const Slot slot = SlotOf(index);
        self::ShowControl(slot.button, *slot.has);
        self::ShowControl(slot.toggle, *slot.has);
    }
    if (RotateObjectManager) {
        const std::size_t lines = std::min<std::size_t>(RotateObjectManager->modifyLineControllers.size(), 5);
        for (std::size_t i = 0; i < lines; ++i) {
            const Engine::Ref<ModifyLineController>& line = RotateObjectManager->modifyLineControllers[i];
            if (!line)
                continue;
            const bool has = *SlotOf(static_cast<int>(i)).has;
            line->Owner().SetActive(has);
            line->SetIsOn(has);
            line->UpdateAttachmentWeaponTarget(points[i]);
            line->SetupLine();
        }
    }
    OnMainModify();
}

// Refreshes all four socket icons whether or not the weapon has the slot. A slot without settings
// or data passes a null item together with its placeholder, so the old icon's data is not kept.
void UIModifyController::UpdateIcons()
{
    namespace self = ui_modify_controller_cpp;
    if (!WeaponSocket)
        return;
    for (int index = 0; index < 4; ++index) {
        const Slot slot = SlotOf(index);
        const auto* settings = SettingsOf(static_cast<SocketKind>(index));
        Korvane::UIComponentExtensions::SetImageGameDataIcon(
            slot.icon, Engine::Ref<Korvane::BaseGameData>(settings ? settings->GetData() : nullptr), true,
            {slot.placeHolder});
    }
    const Slot magazine = SlotOf(4);
    Korvane::UIComponentExtensions::SetImageGameDataIcon(
        magazine.icon, Engine::Ref<Korvane::BaseGameData>(WeaponSocket->MagazineSettings.GetData()), true,
        {magazine.placeHolder});
}

// Returns to the main view from any state, so it can be called repeatedly. It is both the last
// step of the setup and the back action of a slot view.
void UIModifyController::OnMainModify()
{
    namespace self = ui_modify_controller_cpp;
    self::SetGroup(catagoryPanel, 0.0f, 0.1f, false);
    if (statPanel)
        Korvane::UITweens::GroupAlpha(statPanel, 1.0f, 0.1f);
    // A null Target ends the focus on one attachment.
    if (RotateObjectManager)
        RotateObjectManager->Target = nullptr;
    ShowSlotButtons(true);
    // From the main view the next press of back leaves the screen.
    BindBack(&UIModifyController::OnClickBackToInventoryButton);
    if (itemManager && itemManager->uiDialog)
        itemManager->uiDialog->Hide();
}

// Opens the slot view without filtering the list; in the handlers from Start, OnToggleItemCatagory
// does that. A kind outside 0 to 3, or one without an attachment point, still opens the view but
// leaves Target as it was.
void UIModifyController::OnClickAttachmentButton(int kind)
{
    namespace self = ui_modify_controller_cpp;
    const auto* settings = kind >= 0 && kind <= 3 ? SettingsOf(static_cast<SocketKind>(kind)) : nullptr;
    if (RotateObjectManager && settings && settings->attachmentPoint)
        RotateObjectManager->Target = settings->attachmentPoint;
    ShowSlotButtons(false);
    BindBack(&UIModifyController::OnMainModify);
    self::SetGroup(catagoryPanel, 1.0f, 0.1f, true);
    if (statPanel)
        Korvane::UITweens::GroupAlpha(statPanel, 0.0f, 0.1f);
}

// Aims the model, filters the list and hides the slot buttons, but neither shows the category
// panel nor rebinds back. It relies on OnToggleItemCatagory having done both.
void UIModifyController::OnClickAttechmentMagazine()
{
    if (RotateObjectManager && WeaponSocket && WeaponSocket->MagazineSettings.attachmentPoint)
        RotateObjectManager->Target = WeaponSocket->MagazineSettings.attachmentPoint;
    if (itemManager)
        itemManager->FilterMagazine();
    ShowSlotButtons(false);
}

// Switching off is ignored, so when another toggle takes over, only the newly chosen one sets the
// title and the list.
void UIModifyController::OnToggleItemCatagory(bool isOn, const Engine::Ref<Engine::Toggle>& toggle,
                                              const std::string& text, SocketKind type, bool magazine)
{
    namespace self = ui_modify_controller_cpp;
    (void)toggle;
    if (!isOn)
        return;
    AnimateTextCatagoryItem(text);
    if (gadgetContainer) {
        const Engine::Ref<UIModifyController> me(*this);
        const Engine::Ref<Engine::CanvasGroup> list = gadgetContainer;
        // The list is refilled at the end of the 0.1 second fade-out, so the change of items is
        // not seen; the fade-in then takes another 0.15 seconds. The callback can run after the
        // screen is gone, hence the test of me, and it reads itemManager at that moment rather
        // than when the toggle was pressed.
        Korvane::UITweens::GroupAlpha(list, 0.0f, 0.1f)->OnComplete([me, list, type, magazine] {
            if (!me)
                return;
            if (me->itemManager) {
                if (magazine)
                    me->itemManager->FilterMagazine();
                else
                    me->itemManager->FilterSocketItem(type);
            }
            Korvane::UITweens::GroupAlpha(list, 1.0f, 0.15f);
        });
    } else if (itemManager) {
        // Without a container to fade there is nothing to hide the change, so the filter is
        // applied at once.
        if (magazine)
            itemManager->FilterMagazine();
        else
            itemManager->FilterSocketItem(type);
    }
    BindBack(&UIModifyController::OnMainModify);
    self::SetGroup(catagoryPanel, 1.0f, 0.1f, true);
    if (statPanel)
        Korvane::UITweens::GroupAlpha(statPanel, 0.0f, 0.1f);
}

void UIModifyController::AnimateTextCatagoryItem(const std::string& text)
{
    if (!titleCatagotytxt)
        return;
    const Engine::Ref<Korvane::TextWrapper> label = titleCatagotytxt;
    // The label has no alpha of its own here: it takes the new text halfway through the fade of its group.
    const Engine::Ref<Engine::CanvasGroup> group = label->GetComponent<Engine::CanvasGroup>();
    if (!group) {
        label->SetText(text);
        return;
    }
    // The text is captured by copy, because the parameter is a reference that may have ended by
    // the time the fade completes.
    Korvane::UITweens::GroupAlpha(group, 0.0f, 0.1f)->OnComplete([label, group, text] {
        if (label)
            label->SetText(text);
        Korvane::UITweens::GroupAlpha(group, 1.0f, 0.15f);
    });
}

// Leaves the screen for the inventory. The night vision and the header change at once, while the
// swap of the two screens waits for the fade.
void UIModifyController::OnClickBackToInventoryButton()
{
    const Engine::Ref<Korvane::BasePlayerCharacterController> controller =
        Korvane::BasePlayerCharacterController::Singleton();
    // Other kinds of controller fail the cast and are left alone.
    if (controller)
        if (auto* shooter = dynamic_cast<Korvane::ShooterPlayerCharacterController*>(&*controller))
            shooter->ChangeWeaponAbility(0);
    OnModifyClose();
    if (!_canvasGroup)
        _canvasGroup = GetComponent<Engine::CanvasGroup>();
    const Engine::Ref<UIModifyController> me(*this);
    // Deactivates this screen before showing the inventory, so the two are not active together.
    // The test of me covers a screen destroyed during the 0.2 second fade.
    const auto close = [me] {
        if (!me)
            return;
        me->Owner().SetActive(false);
        if (me->CanvasInventory)
            me->CanvasInventory->SetActive(true);
    };
    // Deactivating only after the fade keeps the camera running, so the model stays visible while
    // the screen fades. Without a group the swap happens immediately.
    if (_canvasGroup)
        Korvane::UITweens::GroupAlpha(_canvasGroup, 0.0f, 0.2f)->OnComplete(close);
    else
        close();
    if (HeaderTopLeft)
        HeaderTopLeft->SetTitle(Korvane::LanguageManager::GetText("UI_LABEL_INVENTORY_HEADER", "INVENTORY"));
}

// Clearing the flag makes a second call do nothing, so night vision is switched back once per
// opening. The flag is also cleared when there is no flashNightManager.
void UIModifyController::OnModifyClose()
{
    if (!IsNightVisionActive)
        return;
    if (flashNightManager)
        flashNightManager->ChangeNightVisionState(true, false);
    IsNightVisionActive = false;
}

}  // namespace Dravel
