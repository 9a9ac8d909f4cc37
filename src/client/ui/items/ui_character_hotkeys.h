#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/items/ui_character_hotkey_selection_manager.h"
#include "engine/base/ref.h"
#include "game/data/items/aim_position.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

namespace Engine {
class RectTransform;
enum class ListOperation : std::uint8_t;
}  // namespace Engine

namespace Korvane {

class BasePlayerCharacterEntity;
class IHotkeyJoystickEventHandler;
class MobileMovementJoystick;
class UICharacterHotkey;
class UICharacterHotkeyAssigner;
class UICharacterItem;
class UICharacterSkill;
enum class HotkeyType : std::uint8_t;
enum class ItemType : std::uint8_t;
enum class SkillType : std::uint8_t;

/// One slot of the bar under the hotkey id it shows; several pairs may name one id.
struct UICharacterHotkeyPair {
    std::string hotkeyId;
    Engine::Ref<UICharacterHotkey> ui;
};

/// The hotkey bar of the gameplay screen: keeps its slots in step with the playing character's hotkey list, holds
/// the filters and view templates the slots use, and routes aiming input each frame to the one slot in use (touch
/// joysticks on a phone, the confirm button on a console, the mouse elsewhere).
/// The aiming state is static and shared by every bar, joystick and skill view: at most one slot in the program is
/// in use. Joysticks register here when made and leave when destroyed, so a map change leaves no dead entry.
class UICharacterHotkeys : public UIBase {
public:
    std::vector<std::string> filterCategories;
    bool doNotIncludeSkills = false;
    std::vector<SkillType> filterSkillTypes;
    bool doNotIncludeItems = false;
    std::vector<ItemType> filterItemTypes;
    bool doNotIncludeGuildSkills = false;
    Engine::Ref<UICharacterHotkeyAssigner> uiCharacterHotkeyAssigner;
    std::vector<UICharacterHotkeyPair> uiCharacterHotkeys;
    Engine::Ref<UICharacterSkill> uiCharacterSkillPrefab;
    Engine::Ref<UICharacterItem> uiCharacterItemPrefab;
    /// The guild skill view made inside a slot: a panel that is an IHotkeyGuildSkillView.
    Engine::Ref<UIBase> uiGuildSkillPrefab;
    Engine::Ref<MobileMovementJoystick> hotkeyAimJoyStickPrefab;
    Engine::Ref<Engine::RectTransform> hotkeyCancelArea;
    std::string consoleConfirmButtonName = "Activate";

    UICharacterHotkeys();

    static const Engine::Ref<UICharacterHotkey>& UsingHotkey();
    static void SetUsingHotkey(const Engine::Ref<UICharacterHotkey>& hotkey);
    static const AimPosition& HotkeyAimPosition();
    static void SetHotkeyAimPosition(const AimPosition& value);
    /// Ends the aim of the slot in use: used unless cancelled (or a channeled ability); then idle.
    static void FinishHotkeyAimControls(bool isCancel);
    static bool IsAnyHotkeyJoyStickDragging();
    static void RegisterHotkeyJoystick(const Engine::Ref<IHotkeyJoystickEventHandler>& hotkeyJoystick);
    /// Drops the joystick from the list, and as the aiming joystick when it was that one.
    static void UnregisterHotkeyJoystick(const Engine::Ref<IHotkeyJoystickEventHandler>& hotkeyJoystick);
    static std::vector<Engine::Ref<IHotkeyJoystickEventHandler>> HotkeyJoysticks();
    /// The aiming joystick: a tagged one, else a copy of the first registered joystick made on first need.
    static Engine::Ref<IHotkeyJoystickEventHandler> HotkeyJoystickForAimming();
    static void SetHotkeyJoystickForAimming(const Engine::Ref<IHotkeyJoystickEventHandler>& value);
    /// The slot that aims for other views: the aiming joystick's on a phone, else a hidden slot made on first need.
    static Engine::Ref<UICharacterHotkey> HotkeyForAimming();
    static void SetupHotkeyForAimming(HotkeyType type, const std::string& relateId);

    void InitCaches();
    const tsl::ordered_map<std::string, std::vector<Engine::Ref<UICharacterHotkey>>>& CacheUICharacterHotkeys();
    Engine::Ref<UICharacterHotkeySelectionManager> CacheSelectionManager();

    virtual void UpdateData();
    void Hide() override;
    void UpdateHotkeyMobileInputs();
    void UpdateHotkeyConsoleInputs();
    void UpdateHotkeyInputs();
    void PlayingCharacterEntity_onHotkeysOperation(Engine::ListOperation operation, std::int32_t index);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// The console and desktop paths, which differ only in the confirming input.
    void UpdateAimWithConfirm(bool confirmed);

    std::optional<tsl::ordered_map<std::string, std::vector<Engine::Ref<UICharacterHotkey>>>> _cacheUICharacterHotkeys;
    Engine::Ref<UICharacterHotkeySelectionManager> _cacheSelectionManager;
    /// The entity the enable step subscribed to; the disable step leaves that one.
    Engine::Ref<BasePlayerCharacterEntity> _subscribedEntity;
};

}  // namespace Korvane
