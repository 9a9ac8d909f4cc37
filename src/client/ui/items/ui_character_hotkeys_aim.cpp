/*
 * Keeps the aiming state shared by all hotkey bars in one process-wide record: the slot in use,
 * the aim position, the registered joysticks and the slot or joystick made only for aiming.
 * Joysticks register themselves in a list, and the first live one serves as the model for the
 * aiming joystick, which is made on first demand. SetupHotkeyForAimming shows that joystick, loads
 * an entry into the aiming slot and clicks it. FinishHotkeyAimControls ends the aim, hides the
 * joystick again and returns the record to idle.
 */
#include "client/ui/items/hotkey_joysticks.h"
#include "client/ui/items/ui_character_hotkey.h"
#include "client/ui/items/ui_character_hotkeys.h"
#include "engine/base/process_reset.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/instance/game_instance.h"

#include <algorithm>

namespace Korvane {

namespace ui_character_hotkeys_aim_cpp {

struct AimState {
    // None while idle. It is cleared together with hotkeyAimPosition, so a new aim never starts
    // from the position of the last one.
    Engine::Ref<UICharacterHotkey> usingHotkey;
    AimPosition hotkeyAimPosition;
    // Used without mobile input only; with it, the slot of hotkeyJoystickForAimming takes this
    // role.
    Engine::Ref<UICharacterHotkey> hotkeyForAimming;
    Engine::Ref<IHotkeyJoystickEventHandler> hotkeyJoystickForAimming;
    // In order of registration and without duplicates. Entries may die while listed, so readers
    // either test each one or call DropDeadJoysticks first.
    std::vector<Engine::Ref<IHotkeyJoystickEventHandler>> hotkeyJoysticks;
};

AimState& State()
{
    // A local static is built on first use, so the state exists even if another file's static
    // initialiser asks for it early.
    static AimState state;
    return state;
}

void Reset()
{
    // Assigning a fresh record drops the slots, the joysticks and the position in one step, so a
    // field added to AimState is reset as well.
    State() = AimState{};
}

const Engine::ProcessReset::Registration reset{"Korvane.UICharacterHotkeys", &Reset};

/// Destroyed joysticks leave the list, so that its first entry is always a live one.
void DropDeadJoysticks()
{
    auto& list = State().hotkeyJoysticks;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const Engine::Ref<IHotkeyJoystickEventHandler>& entry) { return !entry; }),
               list.end());
}

}  // namespace ui_character_hotkeys_aim_cpp

const Engine::Ref<UICharacterHotkey>& UICharacterHotkeys::UsingHotkey()
{
    return ui_character_hotkeys_aim_cpp::State().usingHotkey;
}

const AimPosition& UICharacterHotkeys::HotkeyAimPosition()
{
    return ui_character_hotkeys_aim_cpp::State().hotkeyAimPosition;
}

void UICharacterHotkeys::SetHotkeyAimPosition(const AimPosition& value)
{
    ui_character_hotkeys_aim_cpp::State().hotkeyAimPosition = value;
}

void UICharacterHotkeys::SetUsingHotkey(const Engine::Ref<UICharacterHotkey>& hotkey)
{
    auto& state = ui_character_hotkeys_aim_cpp::State();
    // While a joystick is dragged the request is ignored, even one that passes none, so the
    // running aim keeps its slot.
    if (IsAnyHotkeyJoyStickDragging())
        return;
    // The old slot is cancelled, not used, and gets the last aim position before that is cleared.
    if (const Engine::Ref<UICharacterHotkey> previous = state.usingHotkey) {
        previous->FinishAimControls(true, state.hotkeyAimPosition);
        state.usingHotkey = nullptr;
        state.hotkeyAimPosition = AimPosition{};
    }
    state.usingHotkey = hotkey;
}

void UICharacterHotkeys::FinishHotkeyAimControls(bool isCancel)
{
    auto& state = ui_character_hotkeys_aim_cpp::State();
    // A copy of the reference, because the comparison with the joystick's slot below comes after
    // the call into the slot.
    const Engine::Ref<UICharacterHotkey> slot = state.usingHotkey;
    if (!slot) {
        state.usingHotkey = nullptr;  // a destroyed slot in use ends idle
        return;
    }
    slot->FinishAimControls(isCancel, state.hotkeyAimPosition);
    // Reads the field and not HotkeyJoystickForAimming(), which would make a joystick just to hide
    // it. A joystick that belongs to another slot stays as it is.
    if (state.hotkeyJoystickForAimming && state.hotkeyJoystickForAimming->UICharacterHotkey() == slot)
        state.hotkeyJoystickForAimming->HandlerObject().SetActive(false);
    state.usingHotkey = nullptr;
    state.hotkeyAimPosition = AimPosition{};
}

bool UICharacterHotkeys::IsAnyHotkeyJoyStickDragging()
{
    for (const Engine::Ref<IHotkeyJoystickEventHandler>& joystick :
         ui_character_hotkeys_aim_cpp::State().hotkeyJoysticks)
        if (joystick && joystick->IsDragging())
            return true;
    return false;
}

void UICharacterHotkeys::RegisterHotkeyJoystick(const Engine::Ref<IHotkeyJoystickEventHandler>& hotkeyJoystick)
{
    ui_character_hotkeys_aim_cpp::DropDeadJoysticks();
    auto& list = ui_character_hotkeys_aim_cpp::State().hotkeyJoysticks;
    // Registering none or a joystick already listed changes nothing, so a repeated call is
    // harmless.
    if (hotkeyJoystick && std::find(list.begin(), list.end(), hotkeyJoystick) == list.end())
        list.push_back(hotkeyJoystick);
}

void UICharacterHotkeys::UnregisterHotkeyJoystick(const Engine::Ref<IHotkeyJoystickEventHandler>& hotkeyJoystick)
{
    auto& state = ui_character_hotkeys_aim_cpp::State();
    state.hotkeyJoysticks.erase(std::remove(state.hotkeyJoysticks.begin(), state.hotkeyJoysticks.end(), hotkeyJoystick),
                                state.hotkeyJoysticks.end());
    ui_character_hotkeys_aim_cpp::DropDeadJoysticks();
    // Also forgets an aiming joystick that has died, whichever joystick is being unregistered; the
    // next request then makes a new one.
    if (state.hotkeyJoystickForAimming == hotkeyJoystick || !state.hotkeyJoystickForAimming)
        state.hotkeyJoystickForAimming = nullptr;
}

std::vector<Engine::Ref<IHotkeyJoystickEventHandler>> UICharacterHotkeys::HotkeyJoysticks()
{
    // Returns a copy, so a caller can loop over it while joysticks register or leave. Entries may
    // be dead.
    return ui_character_hotkeys_aim_cpp::State().hotkeyJoysticks;
}

void UICharacterHotkeys::SetHotkeyJoystickForAimming(const Engine::Ref<IHotkeyJoystickEventHandler>& value)
{
    ui_character_hotkeys_aim_cpp::State().hotkeyJoystickForAimming = value;
}

Engine::Ref<IHotkeyJoystickEventHandler> UICharacterHotkeys::HotkeyJoystickForAimming()
{
    auto& state = ui_character_hotkeys_aim_cpp::State();
    if (state.hotkeyJoystickForAimming)
        return state.hotkeyJoystickForAimming;
    state.hotkeyJoystickForAimming = nullptr;  // a destroyed aiming joystick is made again
    ui_character_hotkeys_aim_cpp::DropDeadJoysticks();
    // With no model there is nothing to copy. The result is not remembered, so a later call tries
    // again once a joystick has registered.
    if (state.hotkeyJoysticks.empty())
        return {};
    const Engine::Ref<IHotkeyJoystickEventHandler> prefab = state.hotkeyJoysticks.front();
    Engine::SceneObject& prefabObject = prefab->HandlerObject();
    // The copy starts inactive; the joystick it was made from is a slot the player still uses, so it comes back.
    const bool prefabWasActive = prefabObject.ActiveSelf();
    if (prefabWasActive)
        prefabObject.SetActive(false);
    Engine::Transform& prefabTransform = prefabObject.GetTransform();
    // The copy goes under the same parent, which gives the local position, rotation and scale
    // copied below the same meaning as on the model.
    Engine::SceneObject& copy = prefabTransform.Parent() != nullptr
                                    ? Engine::Instantiate(prefabObject, *prefabTransform.Parent())
                                    : Engine::Instantiate(prefabObject);
    if (prefabWasActive)
        prefabObject.SetActive(true);
    const Engine::Ref<IHotkeyJoystickEventHandler> handler = copy.GetComponent<IHotkeyJoystickEventHandler>();
    if (!handler)
        return {};
    copy.SetName("_HotkeyJoystickForAimming");
    copy.GetTransform().SetLocalPosition(prefabTransform.LocalPosition());
    copy.GetTransform().SetLocalRotation(prefabTransform.LocalRotation());
    copy.GetTransform().SetLocalScale(prefabTransform.LocalScale());
    copy.SetActive(true);
    if (const Engine::Ref<UICharacterHotkey> slot = handler->UICharacterHotkey()) {
        const Engine::Ref<UICharacterHotkey> prefabSlot = prefab->UICharacterHotkey();
        // The copied slot joins the model's bar but starts with an empty hotkey and index -1, so
        // it does not stand for the model's entry. SetupHotkeyForAimming gives it data later.
        slot->Setup(prefabSlot ? prefabSlot->Bar() : Engine::Ref<UICharacterHotkeys>(), {}, CharacterHotkey::Empty, -1);
    }
    // Stored only after the setup is complete, so the early returns above leave no half-made
    // joystick behind.
    state.hotkeyJoystickForAimming = handler;
    return handler;
}

Engine::Ref<UICharacterHotkey> UICharacterHotkeys::HotkeyForAimming()
{
    if (GameInstance::UseMobileInput()) {
        const Engine::Ref<IHotkeyJoystickEventHandler> joystick = HotkeyJoystickForAimming();
        return joystick ? joystick->UICharacterHotkey() : Engine::Ref<UICharacterHotkey>();
    }
    auto& state = ui_character_hotkeys_aim_cpp::State();
    // Made once on a scene object of its own and reused; if that object is destroyed, the next
    // call makes another.
    if (!state.hotkeyForAimming) {
        Engine::SceneObject& object = Engine::CreateObject("_HotkeyForDialogControlling");
        state.hotkeyForAimming = Engine::Ref<UICharacterHotkey>(object.AddComponent<UICharacterHotkey>());
    }
    return state.hotkeyForAimming;
}

void UICharacterHotkeys::SetupHotkeyForAimming(HotkeyType type, const std::string& relateId)
{
    // FinishHotkeyAimControls leaves the joystick inactive, so each new aim has to switch it on
    // again before the slot is used.
    if (const Engine::Ref<IHotkeyJoystickEventHandler> joystick = HotkeyJoystickForAimming())
        joystick->HandlerObject().SetActive(true);
    const Engine::Ref<UICharacterHotkey> slot = HotkeyForAimming();
    if (!slot)
        return;
    CharacterHotkey hotkey;
    hotkey.type = type;
    hotkey.relateId = relateId;
    // The data must be in place before OnClickUse, which acts on what the slot holds.
    slot->SetData(hotkey);
    slot->OnClickUse();
}

}  // namespace Korvane
