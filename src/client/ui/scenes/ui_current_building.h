#pragma once

#include "client/ui/framework/ui_base.h"

#include <vector>

namespace Engine {
class Button;
class SceneObject;
}  // namespace Engine

namespace Korvane {

class BuildingEntity;
class TextWrapper;

/// The action panel of a placed building that the player selected: lock, unlock, repair, destroy, set password,
/// activate, deselect, each done by the player character controller and followed by hiding the panel. What is
/// offered is worked out when the panel is enabled (every show, as the HUD hides it first); a building that dies
/// or goes closes the panel within a frame.
class UICurrentBuilding : public UIBase {
public:
    Engine::Ref<TextWrapper> textTitle;
    std::vector<Engine::Ref<Engine::SceneObject>> lockedObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> unlockedObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> lockableObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> notLockableObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> repairableObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> notRepairableObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> destroyableObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> notDestroyableObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> passwordDefinableObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> notPasswordDefinableObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> activatableObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> notActivatableObjects;
    Engine::Ref<Engine::Button> buttonLock;
    Engine::Ref<Engine::Button> buttonUnlock;
    Engine::Ref<Engine::Button> buttonRepair;
    Engine::Ref<Engine::Button> buttonDestroy;
    Engine::Ref<Engine::Button> buttonSetPassword;
    Engine::Ref<Engine::Button> buttonActivate;

    const Engine::Ref<BuildingEntity>& BuildingEntity() const { return _buildingEntity; }

    using UIBase::Show;
    /// None: nothing; else remembers the building and shows.
    void Show(const Engine::Ref<Korvane::BuildingEntity>& buildingEntity);
    void OnClickDeselect();
    void OnClickRepair();
    void OnClickDestroy();
    void OnClickSetPassword();
    void OnClickLock();
    void OnClickUnlock();
    void OnClickActivate();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Refresh();

    Engine::Ref<Korvane::BuildingEntity> _buildingEntity;
};

}  // namespace Korvane
