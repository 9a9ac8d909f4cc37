#pragma once

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/net/network_types.h"
#include "engine/scene/component.h"
#include "game/data/items/aim_position.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseSkill;
class BaseGameEntity;
class BasePlayerCharacterEntity;
class BaseUISceneGameplay;
class BuildingEntity;
class GameInstance;
class ItemsContainerEntity;
class ITargetableEntity;
class IActivatableEntity;
class IHoldActivatableEntity;
class IPickupActivatableEntity;
class IGameplayCameraController;
class IMinimapCameraController;
class IBuildAimController;
class IAreaSkillAimController;
class PetEmoteController;
enum class HotkeyType : uint8_t;

/// A skill use that waits until the controller can carry it out (in range, not busy). Cleared: no aim, no skill,
/// level 0, item index -1 (-1 means the skill is the character's own, else the index of the non-equipped item).
struct UsingSkillData {
    AimPosition aimPosition;
    Engine::Ref<BaseSkill> skill;
    int32_t level = 0;
    int32_t itemIndex = -1;

    UsingSkillData() = default;
    UsingSkillData(AimPosition aimPosition, Engine::Ref<BaseSkill> skill, int32_t level);
    UsingSkillData(AimPosition aimPosition, Engine::Ref<BaseSkill> skill, int32_t level, int32_t itemIndex);
};

/// Turns the local player's input into operations of the playing character entity, on the client that owns it.
/// The controller that woke last is `Singleton()`; it is never reassigned at destruction, so a destroyed controller
/// reads as empty there. The controller keeps no copy of the playing entity: it always reads the game instance.
/// It owns the gameplay screen it made (destroyed by Desetup) and the building preview; the selected and target
/// entities, the aim controllers and the playing entity are references it does not own.
/// Pitfall: a derived class that overrides Awake, Setup, Desetup or OnDestroy must run the base operation too.
class BasePlayerCharacterController : public Engine::Component {
public:
    static Engine::Ref<BasePlayerCharacterController> Singleton();
    /// The template the current controller was made from; set by the playing entity when it makes one.
    static Engine::Ref<BasePlayerCharacterController> LastPrefab();
    static void SetLastPrefab(Engine::Ref<BasePlayerCharacterController> value);

    Engine::Event<Engine::Ref<BasePlayerCharacterController>> onSetup;
    Engine::Event<Engine::Ref<BasePlayerCharacterController>> onDesetup;

    static Engine::Ref<GameInstance> CurrentGameInstance();
    /// The game instance's playing character entity.
    static Engine::Ref<BasePlayerCharacterEntity> PlayingCharacterEntity();
    /// Binds the controller: ignored for an entity this client does not own; else Desetup with the old playing
    /// entity, the game instance takes the new one (its opened storages cleared), then Setup with it.
    void SetPlayingCharacterEntity(const Engine::Ref<BasePlayerCharacterEntity>& value);
    /// The playing entity's transforms and stopping distance; empty or 0 without one.
    static Engine::Ref<Engine::Transform> CameraTargetTransform();
    static Engine::Ref<Engine::Transform> EntityTransform();
    static Engine::Ref<Engine::Transform> MovementTransform();
    static float StoppingDistance();

    const Engine::Ref<BaseUISceneGameplay>& UISceneGameplay() const { return _uiSceneGameplay; }
    void SetUISceneGameplay(Engine::Ref<BaseUISceneGameplay> value) { _uiSceneGameplay = std::move(value); }
    const Engine::Ref<ITargetableEntity>& SelectedEntity() const { return _selectedEntity; }
    void SetSelectedEntity(Engine::Ref<ITargetableEntity> value) { _selectedEntity = std::move(value); }
    const Engine::Ref<ITargetableEntity>& TargetEntity() const { return _targetEntity; }
    void SetTargetEntity(Engine::Ref<ITargetableEntity> value) { _targetEntity = std::move(value); }
    /// The building preview while build mode is on, else empty.
    const Engine::Ref<BuildingEntity>& ConstructingBuildingEntity() const { return _constructingBuildingEntity; }
    /// Set by the concrete controller when it wakes; item and skill data drive them through Singleton().
    const Engine::Ref<IBuildAimController>& BuildAimController() const { return _buildAimController; }
    void SetBuildAimController(Engine::Ref<IBuildAimController> value) { _buildAimController = std::move(value); }
    const Engine::Ref<IAreaSkillAimController>& AreaSkillAimController() const { return _areaSkillAimController; }
    void SetAreaSkillAimController(Engine::Ref<IAreaSkillAimController> value)
    {
        _areaSkillAimController = std::move(value);
    }
    /// Index in the non-equipped items of the building item that build mode places; -1 for none.
    int32_t BuildingItemIndex() const { return _buildingItemIndex; }
    void SetBuildingItemIndex(int32_t value) { _buildingItemIndex = value; }
    const UsingSkillData& QueueUsingSkill() const { return _queueUsingSkill; }

    /// The selected entity's game entity when it is one that is not empty; its network object id, or 0.
    Engine::Ref<BaseGameEntity> SelectedGameEntity() const;
    Engine::ObjectId SelectedGameEntityObjectId() const;
    Engine::Ref<BaseGameEntity> TargetGameEntity() const;
    Engine::ObjectId TargetGameEntityObjectId() const;
    Engine::Ref<BuildingEntity> TargetBuildingEntity() const;

    virtual void Setup(const Engine::Ref<BasePlayerCharacterEntity>& characterEntity);
    virtual void Desetup(const Engine::Ref<BasePlayerCharacterEntity>& characterEntity);

    virtual void ConfirmBuild();
    virtual void CancelBuild();
    /// Makes the preview from `prefab` in build mode for the playing character, detached from any parent.
    virtual Engine::Ref<BuildingEntity> InstantiateConstructingBuilding(const Engine::Ref<BuildingEntity>& prefab);
    virtual void DestroyConstructingBuilding();
    virtual void DeselectBuilding();
    virtual void RepairBuilding(const Engine::Ref<BuildingEntity>& targetBuildingEntity);
    virtual void DestroyBuilding(const Engine::Ref<BuildingEntity>& targetBuildingEntity);
    virtual void SetBuildingPassword(const Engine::Ref<BuildingEntity>& targetBuildingEntity);
    virtual void LockBuilding(const Engine::Ref<BuildingEntity>& targetBuildingEntity);
    virtual void UnlockBuilding(const Engine::Ref<BuildingEntity>& targetBuildingEntity);
    virtual void ActivateBuilding(const Engine::Ref<BuildingEntity>& targetBuildingEntity);
    virtual void UseHotkey(HotkeyType type, const std::string& relateId, const AimPosition& aimPosition) = 0;
    virtual bool ShouldShowEmoteButtons(const Engine::Ref<PetEmoteController>& emoteController);
    virtual bool ShouldShowActivateButtons();
    virtual bool ShouldShowHoldActivateButtons();
    virtual bool ShouldShowPickUpButtons();

    void ShowConstructBuildingDialog();
    void HideConstructBuildingDialog();
    void ShowCurrentBuildingDialog();
    void HideCurrentBuildingDialog();
    void ShowItemsContainerDialog(const Engine::Ref<ItemsContainerEntity>& itemsContainerEntity);
    void HideItemsContainerDialog();
    void HideNpcDialog();
    void SetQueueUsingSkill(AimPosition aimPosition, Engine::Ref<BaseSkill> skill, int32_t level);
    void SetQueueUsingSkill(AimPosition aimPosition, Engine::Ref<BaseSkill> skill, int32_t level, int32_t itemIndex);
    void ClearQueueUsingSkill();

    /// False for an empty entity, without a playing character, or beyond the entity's activatable distance (exactly
    /// at it passes); else the entity's own answer.
    bool CanActivate(const Engine::Ref<IActivatableEntity>& entity) const;
    bool CanHoldActivate(const Engine::Ref<IHoldActivatableEntity>& entity) const;
    bool CanPickupActivate(const Engine::Ref<IPickupActivatableEntity>& entity) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<BaseUISceneGameplay> _uiSceneGameplay;
    Engine::Ref<ITargetableEntity> _selectedEntity;
    Engine::Ref<ITargetableEntity> _targetEntity;
    Engine::Ref<BuildingEntity> _constructingBuildingEntity;
    Engine::Ref<IBuildAimController> _buildAimController;
    Engine::Ref<IAreaSkillAimController> _areaSkillAimController;
    int32_t _buildingItemIndex = -1;
    UsingSkillData _queueUsingSkill;
};

}  // namespace Korvane
