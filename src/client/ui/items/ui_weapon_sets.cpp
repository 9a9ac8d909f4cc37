/*
 * Shows which weapon set the playing character uses and sends requests to change it. Clicks and
 * toggles do not switch the set here: they end in one request helper, and the display changes once
 * the character's own value has. UIEquipWeaponsManager notices this by comparing the set number at
 * every LateUpdate. UIWeaponSets redraws on the entity's onRecached event instead, giving each
 * UIWeaponSet its number, its weapons and a reference back through which clicks return.
 */
#include "client/ui/items/ui_weapon_sets.h"

#include "client/ui/items/ui_character_hotkeys.h"
#include "client/ui/items/ui_character_item.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/toggle.h"
#include "game/character/player_character_data.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/inventory_request_records.h"

DESCRIBE_RECORD(Korvane::UIEquipWeaponsManager::ActivatingGameObjects, FIELDS(equipWeaponSet, toggle, gameObjects));
DESCRIBE(Korvane::UIEquipWeaponsManager, Engine::Component, FIELDS(activatingGameObjects),
         METHODS(UpdateActivatingGameObjects, OnClickSwitchEquipWeaponSet));
DESCRIBE(Korvane::UIWeaponSet, Korvane::UIBase, FIELDS(uiRightHandItem, uiLeftHandItem, setSigns),
         METHODS(OnClickChangeWeaponSet));
DESCRIBE(Korvane::UIWeaponSets, Korvane::UIBase, FIELDS(currentWeaponSet, otherWeaponSets),
         METHODS(UpdateOwningCharacterData, ChangeWeaponSet));

namespace Korvane {

namespace ui_weapon_sets_cpp {

// Changes nothing locally; the answer goes to ResponseSwitchEquipWeaponSet. Without inventory
// handlers the request is dropped silently.
void SendSwitchEquipWeaponSet(uint8_t equipWeaponSet)
{
    const Engine::Ref<IClientInventoryHandlers>& handlers = GameInstance::ClientInventoryHandlers();
    if (!handlers)
        return;
    RequestSwitchEquipWeaponSetMessage request;
    request.equipWeaponSet = equipWeaponSet;
    handlers->RequestSwitchEquipWeaponSet(request, ClientInventoryActions::ResponseSwitchEquipWeaponSet);
}

}  // namespace ui_weapon_sets_cpp

void UIEquipWeaponsManager::Awake()
{
    for (const ActivatingGameObjects& record : activatingGameObjects)
        if (record.toggle) {
            // Copied by value, so the listener does not depend on where the record lies in the
            // vector.
            const uint8_t set = record.equipWeaponSet;
            record.toggle->onValueChanged.AddListener(*this, [this, set](bool isOn) {
                // Going from set 0 to set 1 raises two changes: toggle 0 going off is ignored, and
                // toggle 1 going on sends the request. The flag shuts out the changes that
                // UpdateActivatingGameObjects makes itself.
                if (isOn && !_updatingActivatingGameObjects)
                    OnClickSwitchEquipWeaponSet(set);
            });
        }
}

void UIEquipWeaponsManager::Start()
{
    _updatingActivatingGameObjects = false;
    // Remembered so that the first LateUpdate does not repeat the refresh done just below.
    if (const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter())
        _dirtyEquipWeaponSet = playing->EquipWeaponSet();
    UpdateActivatingGameObjects();
}

void UIEquipWeaponsManager::LateUpdate()
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    // Compares one number per frame and goes on to the toggles and objects only when the set has
    // really changed.
    if (!playing || playing->EquipWeaponSet() == _dirtyEquipWeaponSet)
        return;
    _dirtyEquipWeaponSet = playing->EquipWeaponSet();
    UpdateActivatingGameObjects();
}

void UIEquipWeaponsManager::UpdateActivatingGameObjects()
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    if (!playing)
        return;
    // Raised around the loop because SetIsOn may fire onValueChanged, which would otherwise be
    // taken for a click. The early return lies above it, so the flag cannot stay raised.
    _updatingActivatingGameObjects = true;
    const uint8_t current = playing->EquipWeaponSet();
    for (const ActivatingGameObjects& record : activatingGameObjects) {
        const bool active = record.equipWeaponSet == current;
        if (record.toggle)
            record.toggle->SetIsOn(active);
        for (const Engine::Ref<Engine::SceneObject>& object : record.gameObjects)
            if (object)
                object->SetActive(active);
    }
    _updatingActivatingGameObjects = false;
}

void UIEquipWeaponsManager::OnClickSwitchEquipWeaponSet(uint8_t equipWeaponSet)
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    // Choosing the set already in use sends nothing.
    if (playing && playing->EquipWeaponSet() != equipWeaponSet)
        ui_weapon_sets_cpp::SendSwitchEquipWeaponSet(equipWeaponSet);
}

void UIEquipWeaponsManager::OnDestroy()
{
    // The listeners are lambdas, so they are removed by their owner and not by method.
    for (const ActivatingGameObjects& record : activatingGameObjects)
        if (record.toggle)
            record.toggle->onValueChanged.RemoveListeners(*this);
}

// Called again at each refresh; it also stores the owner and set number that a later click needs.
void UIWeaponSet::SetData(const Engine::Ref<UIWeaponSets>& uiWeaponSets, uint8_t set,
                          const Korvane::EquipWeapons& equipWeapons)
{
    _weaponSets = uiWeaponSets;
    _set = set;
    _equipWeapons = equipWeapons;
    if (uiRightHandItem)
        uiRightHandItem->SetData(
            UICharacterItemData(equipWeapons.rightHand, equipWeapons.rightHand.level, InventoryType::EquipWeaponRight));
    if (uiLeftHandItem)
        uiLeftHandItem->SetData(
            UICharacterItemData(equipWeapons.leftHand, equipWeapons.leftHand.level, InventoryType::EquipWeaponLeft));
    // A sign's position is its set number: with three signs and set 1 only the middle one is on,
    // and a set number past the last sign turns them all off.
    for (std::size_t i = 0; i < setSigns.size(); ++i)
        if (setSigns[i])
            setSigns[i]->SetActive(i == set);
}

void UIWeaponSet::OnClickChangeWeaponSet()
{
    // Null until the first SetData, so an earlier click sends no request.
    if (_weaponSets)
        _weaponSets->ChangeWeaponSet(_set);
    UICharacterHotkeys::SetUsingHotkey({});  // a weapon change cancels any aim
}

void UIWeaponSet::OnDestroy()
{
    UIBase::OnDestroy();
    _weaponSets = nullptr;
    uiRightHandItem = nullptr;
    uiLeftHandItem = nullptr;
    setSigns.clear();
}

void UIWeaponSets::UpdateData(const IPlayerCharacterData& playerCharacter)
{
    const Engine::Ref<UIWeaponSets> self = Engine::RefTo(*this);
    const uint8_t current = playerCharacter.EquipWeaponSet();
    const IRecordList<Korvane::EquipWeapons>& sets = playerCharacter.SelectableWeaponSets();
    // A set past the end of the list is drawn as empty: with one stored set and a maximum of
    // three, sets 1 and 2 get default EquipWeapons.
    const auto setAt = [&sets](int index) { return index < sets.Count() ? sets.Get(index) : Korvane::EquipWeapons(); };
    if (currentWeaponSet)
        currentWeaponSet->SetData(self, current, setAt(current));
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // Without a game instance the maximum is 0, so the other views keep what they show.
    const int maxSets = instance ? instance->maxEquipWeaponSet : 0;
    // j counts sets and k counts views, and k stands still at the current set. With four sets and
    // set 1 in use, sets 0, 2 and 3 go to views 0, 1 and 2; with only two views, set 3 is not
    // shown.
    std::size_t k = 0;
    for (int j = 0; j < maxSets; ++j) {
        if (j == current)
            continue;
        if (k >= otherWeaponSets.size())
            break;
        if (otherWeaponSets[k])
            otherWeaponSets[k]->SetData(self, static_cast<uint8_t>(j), setAt(j));
        // Advances for a null view too, so an unassigned slot uses up its set and the later views
        // keep theirs.
        ++k;
    }
}

void UIWeaponSets::UpdateOwningCharacterData()
{
    if (const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter())
        UpdateData(*playing);
}

// Sends without comparing with the set in use, unlike OnClickSwitchEquipWeaponSet.
void UIWeaponSets::ChangeWeaponSet(uint8_t index)
{
    ui_weapon_sets_cpp::SendSwitchEquipWeaponSet(index);
}

void UIWeaponSets::OnEnable()
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    if (!playing)
        return;
    // Draws the present state once, as the event only covers later changes.
    UpdateData(*playing);
    if (const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity()) {
        entity->onRecached.RemoveListener(*this, &UIWeaponSets::UpdateOwningCharacterData);
        entity->onRecached.AddListener(*this, &UIWeaponSets::UpdateOwningCharacterData);
        // Kept because the playing character may be a different entity by the time of OnDisable,
        // and the listener has to come off this one.
        _registeredEntity = entity;
    }
}

void UIWeaponSets::OnDisable()
{
    if (_registeredEntity)
        _registeredEntity->onRecached.RemoveListener(*this, &UIWeaponSets::UpdateOwningCharacterData);
    _registeredEntity = nullptr;
}

void UIWeaponSets::OnDestroy()
{
    UIBase::OnDestroy();
    // Takes the listener off if it is still on; after an earlier OnDisable the stored entity is
    // null and this does nothing.
    OnDisable();
    currentWeaponSet = nullptr;
    for (Engine::Ref<UIWeaponSet>& set : otherWeaponSets)
        set = nullptr;
}

}  // namespace Korvane
