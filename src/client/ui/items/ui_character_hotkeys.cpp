/*
 * Keeps a bar of hotkey slots in step with the playing character's hotkey list and feeds aiming
 * input to the slot in use. InitCaches groups the authored slots by hotkey id once, and UpdateData
 * then pushes each list entry to the slots under its id. Enabling the bar refreshes it and
 * subscribes to the entity's events, which lead back to UpdateData. Each frame Update picks one
 * input path, for touch, console or mouse, and that path stores the aim position and may finish
 * the aim.
 */
#include "client/ui/items/ui_character_hotkeys.h"

#include "client/control/input/input_manager.h"
#include "client/control/input/mobile_movement_joystick.h"
#include "client/ui/character/ui_character_skill.h"
#include "client/ui/items/hotkey_joysticks.h"
#include "client/ui/items/ui_character_hotkey.h"
#include "client/ui/items/ui_character_hotkey_assigner.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/scenes/ui_block_controller.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/character/player_character_data.h"
#include "game/core/generic_utils_scene.h"
#include "game/data/items/item_type.h"
#include "game/data/skills/skill_enums.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

DESCRIBE_RECORD(Korvane::UICharacterHotkeyPair, FIELDS(hotkeyId, ui));
DESCRIBE(Korvane::UICharacterHotkeys, Korvane::UIBase,
         FIELDS(filterCategories, doNotIncludeSkills, filterSkillTypes, doNotIncludeItems, filterItemTypes,
                doNotIncludeGuildSkills, uiCharacterHotkeyAssigner, uiCharacterHotkeys, uiCharacterSkillPrefab,
                uiGuildSkillPrefab, uiCharacterItemPrefab, hotkeyAimJoyStickPrefab, hotkeyCancelArea,
                consoleConfirmButtonName),
         METHODS(UpdateData));
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UICharacterHotkeySelectionManager);

namespace Korvane {

// Starting values of the two type filters: active skills, and the item types listed here.
UICharacterHotkeys::UICharacterHotkeys()
    : filterSkillTypes{SkillType::Active},
      filterItemTypes{ItemType::Armor,    ItemType::Shield, ItemType::Weapon, ItemType::Potion,
                      ItemType::Building, ItemType::Pet,    ItemType::Mount,  ItemType::Skill}
{}

void UICharacterHotkeys::InitCaches()
{
    // The optional being set marks the work as done, even when the map in it is empty.
    if (_cacheUICharacterHotkeys)
        return;
    const Engine::Ref<UICharacterHotkeySelectionManager> manager = CacheSelectionManager();
    manager->DeselectSelectedUI();
    manager->Clear();
    // Set before the loop, so a call that comes back here while the slots are being set up returns
    // at once instead of starting over.
    _cacheUICharacterHotkeys.emplace();
    const Engine::Ref<UICharacterHotkeys> self(*this);
    bool first = true;
    for (const UICharacterHotkeyPair& pair : uiCharacterHotkeys) {
        if (pair.hotkeyId.empty() || !pair.ui)
            continue;
        // Each slot starts with a record that carries only its id, and with index -1 for no place
        // in the hotkey list; UpdateData supplies the real ones.
        CharacterHotkey unbound;
        unbound.hotkeyId = pair.hotkeyId;
        pair.ui->Setup(self, uiCharacterHotkeyAssigner, unbound, -1);
        (*_cacheUICharacterHotkeys)[pair.hotkeyId].push_back(pair.ui);
        manager->Add(pair.ui);
        // Counts only pairs that were kept, so the first usable slot is selected even when earlier
        // pairs have no id or no slot.
        if (first) {
            pair.ui->SelectByManager();
            first = false;
        }
    }
}

const tsl::ordered_map<std::string, std::vector<Engine::Ref<UICharacterHotkey>>>&
UICharacterHotkeys::CacheUICharacterHotkeys()
{
    InitCaches();
    return *_cacheUICharacterHotkeys;
}

Engine::Ref<UICharacterHotkeySelectionManager> UICharacterHotkeys::CacheSelectionManager()
{
    if (!_cacheSelectionManager)
        _cacheSelectionManager = GenericUtils::GetOrAddComponent<UICharacterHotkeySelectionManager>(&Owner());
    // Set on each call, so a manager found on the object with another mode is also brought to
    // single selection.
    _cacheSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return _cacheSelectionManager;
}

void UICharacterHotkeys::UpdateData()
{
    // Comes before the entity check, so the slots are set up as unbound even when there is no
    // playing character yet.
    InitCaches();
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    if (!entity)
        return;
    const Engine::Ref<UICharacterHotkeys> self(*this);
    const std::vector<CharacterHotkey> hotkeys = entity->Hotkeys().ToVector();
    for (std::size_t i = 0; i < hotkeys.size(); ++i) {
        const CharacterHotkey& hotkey = hotkeys[i];
        if (hotkey.hotkeyId.empty())
            continue;
        // Hotkeys without a slot on this bar are passed over.
        const auto found = _cacheUICharacterHotkeys->find(hotkey.hotkeyId);
        if (found == _cacheUICharacterHotkeys->end())
            continue;
        // A copy, so the loop stays valid even if setting up or showing a slot changes the cache.
        // If two slots share an id found at list index 3, both get that record and index 3.
        const std::vector<Engine::Ref<UICharacterHotkey>> slots = found->second;
        for (const Engine::Ref<UICharacterHotkey>& slot : slots) {
            if (!slot)
                continue;
            slot->Setup(self, uiCharacterHotkeyAssigner, hotkey, static_cast<std::int32_t>(i));
            slot->Show();
        }
    }
}

void UICharacterHotkeys::Hide()
{
    CacheSelectionManager()->DeselectSelectedUI();
    UIBase::Hide();
}

void UICharacterHotkeys::PlayingCharacterEntity_onHotkeysOperation(Engine::ListOperation, std::int32_t)
{
    // Refreshes from the whole list, whatever the operation and index were.
    UpdateData();
}

void UICharacterHotkeys::Awake()
{
    UIBase::Awake();
    if (hotkeyAimJoyStickPrefab)
        hotkeyAimJoyStickPrefab->Owner().SetActive(false);
    if (hotkeyCancelArea)
        hotkeyCancelArea->Owner().SetActive(false);
}

void UICharacterHotkeys::OnEnable()
{
    // Refreshed before subscribing, because changes made while the bar was disabled raised no call
    // here.
    UpdateData();
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    if (!entity)
        return;
    entity->onRecached.RemoveListener(*this, &UICharacterHotkeys::UpdateData);
    entity->onRecached.AddListener(*this, &UICharacterHotkeys::UpdateData);
    entity->onHotkeysOperation.RemoveListener(*this, &UICharacterHotkeys::PlayingCharacterEntity_onHotkeysOperation);
    entity->onHotkeysOperation.AddListener(*this, &UICharacterHotkeys::PlayingCharacterEntity_onHotkeysOperation);
    _subscribedEntity = entity;
}

void UICharacterHotkeys::OnDisable()
{
    // Makes a second call harmless, which OnDestroy relies on when the bar was already disabled.
    if (!_subscribedEntity)
        return;
    _subscribedEntity->onRecached.RemoveListener(*this, &UICharacterHotkeys::UpdateData);
    _subscribedEntity->onHotkeysOperation.RemoveListener(
        *this, &UICharacterHotkeys::PlayingCharacterEntity_onHotkeysOperation);
    _subscribedEntity = nullptr;
}

void UICharacterHotkeys::Update()
{
    if (GameInstance::UseMobileInput())
        UpdateHotkeyMobileInputs();
    else if (GameInstance::UseConsoleInput())
        UpdateHotkeyConsoleInputs();
    else
        UpdateHotkeyInputs();
}

void UICharacterHotkeys::UpdateHotkeyMobileInputs()
{
    bool anyDragging = false;
    // The list is returned by value, so joysticks may register or leave during their own update
    // without disturbing this loop.
    for (const Engine::Ref<IHotkeyJoystickEventHandler>& joystick : HotkeyJoysticks()) {
        if (!joystick)
            continue;
        // Runs before the aim is read, so the slot in use gets this frame's position; the slot in
        // use is also looked up afresh afterwards, as the update may change it.
        joystick->UpdateEvent();
        if (UsingHotkey() && UsingHotkey() == joystick->UICharacterHotkey())
            SetHotkeyAimPosition(joystick->AimPosition());
        anyDragging = anyDragging || joystick->IsDragging();
    }
    // The cancel area shows while at least one joystick is dragged and disappears when the last is
    // released.
    if (hotkeyCancelArea)
        hotkeyCancelArea->Owner().SetActive(anyDragging);
}

void UICharacterHotkeys::UpdateAimWithConfirm(bool confirmed)
{
    const Engine::Ref<UICharacterHotkey> slot = UsingHotkey();
    if (!slot)
        return;
    // Stored before the confirm test, so an aim finished in this frame ends on the current
    // position. The axes are zero because these paths have no joystick to read.
    SetHotkeyAimPosition(slot->UpdateAimControls({0.0f, 0.0f}));
    // Confirming does not end a channeled ability, which its slot finishes on key release, and it
    // is ignored while either block controller is active.
    if (confirmed && !slot->IsChanneledAbility() && !UIBlockController::IsBlockController() &&
        !UIBlockActionController::IsBlockController())
        FinishHotkeyAimControls(false);
}

void UICharacterHotkeys::UpdateHotkeyConsoleInputs()
{
    if (!UsingHotkey())
        return;
    UpdateAimWithConfirm(InputManager::GetButtonDown(consoleConfirmButtonName));
}

void UICharacterHotkeys::UpdateHotkeyInputs()
{
    if (!UsingHotkey())
        return;
    UpdateAimWithConfirm(InputManager::GetMouseButtonDown(0));
}

void UICharacterHotkeys::OnDestroy()
{
    // Unsubscribes first, while the remembered entity is still held.
    OnDisable();
    filterCategories.clear();
    filterSkillTypes.clear();
    filterItemTypes.clear();
    uiCharacterHotkeyAssigner = nullptr;
    uiCharacterSkillPrefab = nullptr;
    uiGuildSkillPrefab = nullptr;
    uiCharacterItemPrefab = nullptr;
    hotkeyAimJoyStickPrefab = nullptr;
    hotkeyCancelArea = nullptr;
    // Empties the map but leaves the optional set, so a later InitCaches does not fill it again.
    if (_cacheUICharacterHotkeys)
        _cacheUICharacterHotkeys->clear();
    _cacheSelectionManager = nullptr;
    UIBase::OnDestroy();
}

}  // namespace Korvane
