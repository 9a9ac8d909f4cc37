#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/character/player_value_records.h"

#include <cstdint>
#include <vector>

namespace Engine {
class SceneObject;
class Toggle;
}  // namespace Engine

namespace Korvane {

class BasePlayerCharacterEntity;
class IPlayerCharacterData;
class UICharacterItem;
class UIWeaponSets;

/// Toggles and objects per weapon set, following the playing character's current set; a toggle the player switches
/// on asks the server to switch to its set (nothing when it is the current one).
class UIEquipWeaponsManager : public Engine::Component {
public:
    struct ActivatingGameObjects {
        uint8_t equipWeaponSet = 0;
        Engine::Ref<Engine::Toggle> toggle;
        std::vector<Engine::Ref<Engine::SceneObject>> gameObjects;
    };

    std::vector<ActivatingGameObjects> activatingGameObjects;

    void UpdateActivatingGameObjects();
    void OnClickSwitchEquipWeaponSet(uint8_t equipWeaponSet);

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnToggleChanged(const Engine::Ref<Engine::Toggle>& toggle, bool isOn);

    uint8_t _dirtyEquipWeaponSet = 0;
    bool _updatingActivatingGameObjects = false;
};

/// One weapon set: its two hands and a sign per set index.
class UIWeaponSet : public UIBase {
public:
    Engine::Ref<UICharacterItem> uiRightHandItem;
    Engine::Ref<UICharacterItem> uiLeftHandItem;
    std::vector<Engine::Ref<Engine::SceneObject>> setSigns;

    const Engine::Ref<UIWeaponSets>& WeaponSets() const { return _weaponSets; }
    uint8_t Set() const { return _set; }
    const Korvane::EquipWeapons& EquipWeapons() const { return _equipWeapons; }

    void SetData(const Engine::Ref<UIWeaponSets>& uiWeaponSets, uint8_t set, const Korvane::EquipWeapons& equipWeapons);
    /// Switches to this set (also when it is the current one) and drops the aimed hotkey.
    void OnClickChangeWeaponSet();

protected:
    void OnDestroy() override;

private:
    Engine::Ref<UIWeaponSets> _weaponSets;
    uint8_t _set = 0;
    Korvane::EquipWeapons _equipWeapons;
};

/// The current weapon set and the others, of the playing character; refreshed on its stat-cache rebuilds.
class UIWeaponSets : public UIBase {
public:
    Engine::Ref<UIWeaponSet> currentWeaponSet;
    std::vector<Engine::Ref<UIWeaponSet>> otherWeaponSets;

    void UpdateData(const IPlayerCharacterData& playerCharacter);
    void UpdateOwningCharacterData();
    void ChangeWeaponSet(uint8_t index);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Ref<BasePlayerCharacterEntity> _registeredEntity;
};

}  // namespace Korvane
