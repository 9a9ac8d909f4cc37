/*
 * Drives the menu pages, the toggle keys, the pointer-over-UI test and the screen flash. Menu
 * buttons reach the HUD through its singleton and end in GoTo, which hides the other pages, shows
 * the wanted one, delivers an optional message to it and raises onChangePage. The toggle keys
 * bypass GoTo and work on their panels directly, sharing one "closing" state with the NPC stack so
 * that a single press does not both close and open something.
 */
#include "client/control/input/input_manager.h"
#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_drag_handler.h"
#include "client/ui/framework/ui_stack.h"
#include "client/ui/scenes/ui_scene_gameplay.h"
#include "engine/base/type.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_raycast.h"

#include <algorithm>
#include <any>

namespace Korvane {

namespace ui_scene_gameplay_menu_cpp {

/// Every component on the object with an operation of that name and no parameters runs it.
void DeliverMessage(Engine::SceneObject& object, const std::string& methodName)
{
    // The components are walked one by one, so several on the same object may each answer the
    // message.
    for (const Engine::Ref<Engine::Component>& component : object.GetComponents<Engine::Component>()) {
        if (!component)
            continue;
        const Engine::MethodInfo* method = Engine::TypeOf(*component).FindMethod(methodName);
        // The call supplies an object and an empty argument list, so statics and operations with
        // parameters are passed over. A name that no component has does nothing.
        if (method == nullptr || method->IsStatic() || !method->Parameters().empty())
            continue;
        method->Invoke(*component, std::span<std::any>());
    }
}

}  // namespace ui_scene_gameplay_menu_cpp

void UISceneGameplay::GoTo(const Engine::Ref<UIBase>& page, const std::string& msgMethodName)
{
    // A page that is already visible stays as it is: no message is delivered and onChangePage is
    // not raised.
    if (!page || page->IsVisible())
        return;
    // Hiding comes before showing, because the wanted page is itself in the list that HideAllUIs
    // walks and would be closed again.
    HideAllUIs();
    page->Show();
    // Delivered after Show, so the receiving operation acts on a page that was already told to
    // open.
    if (!msgMethodName.empty())
        ui_scene_gameplay_menu_cpp::DeliverMessage(page->Owner(), msgMethodName);
    onChangePage.Invoke();
}

// This and the fourteen operations after it differ only in the page they pass. A new page also has
// to join the list in HideAllUIs, or it would stay open beside the others.
void UISceneGameplay::GoToDisconnect(const std::string& msgMethodName)
{
    GoTo(uiDisconnect, msgMethodName);
}

void UISceneGameplay::GoToSettings(const std::string& msgMethodName)
{
    GoTo(uiSettings, msgMethodName);
}

void UISceneGameplay::GoToPlayerList(const std::string& msgMethodName)
{
    GoTo(uiPlayerList, msgMethodName);
}

void UISceneGameplay::GoToParty(const std::string& msgMethodName)
{
    GoTo(uiParty, msgMethodName);
}

void UISceneGameplay::GoToGuild(const std::string& msgMethodName)
{
    GoTo(uiGuild, msgMethodName);
}

void UISceneGameplay::GoToInventory(const std::string& msgMethodName)
{
    GoTo(uiInventory, msgMethodName);
}

void UISceneGameplay::GoToCharacter(const std::string& msgMethodName)
{
    GoTo(uiCharacter, msgMethodName);
}

void UISceneGameplay::GoToFriend(const std::string& msgMethodName)
{
    GoTo(uiFriend, msgMethodName);
}

void UISceneGameplay::GoToShop(const std::string& msgMethodName)
{
    GoTo(uiShop, msgMethodName);
}

void UISceneGameplay::GoToMail(const std::string& msgMethodName)
{
    GoTo(uiMail, msgMethodName);
}

void UISceneGameplay::GoToMap(const std::string& msgMethodName)
{
    GoTo(uiMap, msgMethodName);
}

void UISceneGameplay::GoToExchangeEquipmentShard(const std::string& msgMethodName)
{
    GoTo(uiExchangeEquipmentShard, msgMethodName);
}

void UISceneGameplay::GoToExchangeSkinShard(const std::string& msgMethodName)
{
    GoTo(uiExchangeSkinShard, msgMethodName);
}

void UISceneGameplay::GoToSafeAreaShop(const std::string& msgMethodName)
{
    GoTo(uiSafeAreaShop, msgMethodName);
}

void UISceneGameplay::GoToChat(const std::string& msgMethodName)
{
    GoTo(uiChat, msgMethodName);
}

void UISceneGameplay::HideAllUIs()
{
    // The list holds pointers to the fields, so the references are not copied. Empty fields and
    // pages not visible are skipped, so Hide runs only on open pages.
    for (const Engine::Ref<UIBase>* page :
         {&uiDisconnect, &uiSettings, &uiPlayerList, &uiParty, &uiGuild, &uiInventory, &uiCharacter, &uiFriend, &uiShop,
          &uiMail, &uiMap, &uiExchangeEquipmentShard, &uiExchangeSkinShard, &uiSafeAreaShop, &uiChat})
        if (*page && (*page)->IsVisible())
            (*page)->Hide();
}

void UISceneGameplay::UpdateToggleKeys()
{
    // While the player types, letters bound to panels must not toggle them. This also leaves the
    // close button's handling below undone for the frame.
    if (Engine::InputFieldBase::IsAnyFieldFocused())
        return;
    // The menu's key is the close button too: a press that closes an open panel (the settings, the bag) does not
    // also open the menu under it. With none of those open, it ends a talk with an NPC as the dialog's Close does.
    bool closing = UIStackManager::ClosesAPanelThisFrame();
    const std::string& closeButton = UIStackManager::CloseButtonName();
    // The stack can still hold panels that were hidden by other means, such as HideStorageDialog,
    // so a non-empty stack is not enough: one must be visible.
    const bool talking = std::any_of(_openedNpcDialogs.begin(), _openedNpcDialogs.end(),
                                     [](const Engine::Ref<UIBase>& ui) { return ui && ui->IsVisible(); });
    // When the stack manager already closes a panel this frame, the talk is left open for a later
    // press.
    if (!closing && talking && !closeButton.empty() && InputManager::GetButtonDown(closeButton)) {
        HideNpcDialog();
        // Marks the press as spent, so that a menu entry bound to the same button does not open in
        // the loop below.
        closing = true;
    }
    for (const UIToggleUI& entry : toggleUis) {
        // An entry with no key and no button name never fires. Key and button pressed in the same
        // frame count once, as both lead to a single Toggle.
        const bool keyDown = entry.keyCode != Engine::KeyCode::None && InputManager::GetKeyDown(entry.keyCode);
        const bool buttonDown = !entry.buttonName.empty() && InputManager::GetButtonDown(entry.buttonName);
        if (!(keyDown || buttonDown) || !entry.ui)
            continue;
        // During a closing press, a visible panel may still be toggled shut, but a hidden one is
        // not opened.
        if (closing && !entry.ui->IsVisible())
            continue;
        entry.ui->Toggle();
    }
}

bool UISceneGameplay::IsPointerOverUIObject()
{
    // Tested first, so a mobile input drag reports false even while a UI object is being dragged.
    if (InputManager::IsDraggingMobileInput())
        return false;
    // A dragged UI object counts as being over the UI wherever the pointer is, without a raycast.
    if (!UIDragHandler::DraggingObjects().empty())
        return true;
    if (!Engine::EventSystem::Current())
        return false;
    const glm::vec3 pointer = InputManager::MousePosition();
    // The member list is reused between calls, so the hits of the previous test are dropped first.
    _pointerOverUIResults.clear();
    Engine::EventSystem::RaycastAll(glm::vec2(pointer.x, pointer.y), _pointerOverUIResults);
    // The first hit that is not passed over decides. With an ignored object and then a button the
    // answer is true; with a tagged object and then a button it is false; with the button first it
    // is true.
    for (const Engine::UIRaycastHit& hit : _pointerOverUIResults) {
        if (!hit.object)
            continue;
        for (const TagField& tag : ignorePointerOverUITags)
            if (hit.object->CompareTag(tag.Tag()))
                return false;
        if (std::find(ignorePointerOverUIObjects.begin(), ignorePointerOverUIObjects.end(), hit.object) !=
            ignorePointerOverUIObjects.end())
            continue;
        return true;
    }
    return false;
}

void UISceneGameplay::AnimateFlash(float duration)
{
    if (!uiFlashBG)
        return;
    // Only the colour channels of defaultFlashColor are used. The alpha starts at 0 and the fade
    // takes it to 1, whatever alpha is configured.
    uiFlashBG->SetColor(glm::vec4(defaultFlashColor.x, defaultFlashColor.y, defaultFlashColor.z, 0.0f));
    // Stops the earlier fade-in, which would otherwise go on writing the same alpha as the new
    // one.
    if (_flashTween)
        Engine::Tweens::Kill(_flashTween);
    // The callbacks capture the image instead of this HUD, and test it on each use because they
    // run after this method has returned.
    const Engine::Ref<Engine::ImageGraphic> image = uiFlashBG;
    const std::function<float()> getAlpha = [image] { return image ? image->Color().w : 0.0f; };
    const std::function<void(const float&)> setAlpha = [image](const float& alpha) {
        if (!image)
            return;
        // The current colour is read back and only its alpha replaced, so the tint set at the
        // start lasts through both fades.
        glm::vec4 colour = image->Color();
        colour.w = alpha;
        image->SetColor(colour);
    };
    Engine::Ref<Engine::ValueTween<float>> fadeIn = Engine::Tweens::To(image, getAlpha, setAlpha, 1.0f, duration);
    // The fade-out starts when the fade-in completes and takes the same duration again: the
    // default 0.12 gives 0.24 for the whole flash.
    fadeIn->OnComplete([image, getAlpha, setAlpha, duration] {
        if (image)
            Engine::Tweens::To(image, getAlpha, setAlpha, 0.0f, duration);
    });
    _flashTween = fadeIn;
}

Engine::Ref<UISceneGameplay> UISceneGameplayEvents::UISceneGameplay()
{
    return BaseUISceneGameplay::Singleton().As<Korvane::UISceneGameplay>();
}

namespace ui_scene_gameplay_menu_cpp {

// Looks the HUD up at every click, so the button holds no reference to it, and does nothing when
// there is none. The empty name makes GoTo skip the message.
void Open(void (UISceneGameplay::*goTo)(const std::string&))
{
    if (const Engine::Ref<UISceneGameplay> gameplay = UISceneGameplayEvents::UISceneGameplay())
        ((*gameplay).*goTo)(std::string());
}

}  // namespace ui_scene_gameplay_menu_cpp

void UISceneGameplayEvents::OnClickDisconnect()
{
    ui_scene_gameplay_menu_cpp::Open(&UISceneGameplay::GoToDisconnect);
}

void UISceneGameplayEvents::OnClickSettings()
{
    ui_scene_gameplay_menu_cpp::Open(&UISceneGameplay::GoToSettings);
}

void UISceneGameplayEvents::OnClickPlayerList()
{
    ui_scene_gameplay_menu_cpp::Open(&UISceneGameplay::GoToPlayerList);
}

void UISceneGameplayEvents::OnClickParty()
{
    ui_scene_gameplay_menu_cpp::Open(&UISceneGameplay::GoToParty);
}

void UISceneGameplayEvents::OnClickGuild()
{
    ui_scene_gameplay_menu_cpp::Open(&UISceneGameplay::GoToGuild);
}

void UISceneGameplayEvents::OnClickInventory()
{
    ui_scene_gameplay_menu_cpp::Open(&UISceneGameplay::GoToInventory);
}

void UISceneGameplayEvents::OnClickCharacter()
{
    ui_scene_gameplay_menu_cpp::Open(&UISceneGameplay::GoToCharacter);
}

void UISceneGameplayEvents::OnClickFriend()
{
    ui_scene_gameplay_menu_cpp::Open(&UISceneGameplay::GoToFriend);
}

void UISceneGameplayEvents::OnClickShop()
{
    ui_scene_gameplay_menu_cpp::Open(&UISceneGameplay::GoToShop);
}

void UISceneGameplayEvents::OnClickMail()
{
    ui_scene_gameplay_menu_cpp::Open(&UISceneGameplay::GoToMail);
}

void UISceneGameplayEvents::OnClickMap()
{
    ui_scene_gameplay_menu_cpp::Open(&UISceneGameplay::GoToMap);
}

void UISceneGameplayEvents::OnClickExchangeEquipmentShard()
{
    ui_scene_gameplay_menu_cpp::Open(&UISceneGameplay::GoToExchangeEquipmentShard);
}

void UISceneGameplayEvents::OnClickExchangeSkinShard()
{
    ui_scene_gameplay_menu_cpp::Open(&UISceneGameplay::GoToExchangeSkinShard);
}

void UISceneGameplayEvents::OnClickSafeAreaShop()
{
    ui_scene_gameplay_menu_cpp::Open(&UISceneGameplay::GoToSafeAreaShop);
}

void UISceneGameplayEvents::OnClickChat()
{
    ui_scene_gameplay_menu_cpp::Open(&UISceneGameplay::GoToChat);
}

}  // namespace Korvane
