#pragma once

#include "game/entities/game_entity_component.h"
#include "game/entities/game_entity_interfaces.h"
#include "game/entities/movement/entity_movement.h"
#include "game/instance/language.h"
#include "game/instance/ui_text_keys.h"

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/base/vector.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/sync_field.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class BinaryReader;
class BinaryWriter;
class NetworkManager;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseGameNetworkManager;
class BaseGameplayRule;
class BaseMapInfo;
class GameEntityModel;
class GameInstance;
class IVehicleEntity;
class VehicleType;
class AssetReferenceVehicleEntity;
struct EntityInfo;
struct HitRegisterData;
struct VehicleSeat;

/// The root of every networked world object. The network manager, not the engine, updates it: it registers at start
/// and the manager calls DoUpdate, DoLateUpdate and the state senders for it while it is enabled. The entity runs the
/// entity components it collected at wake (in the engine's order), keeps its movement enabled while it rides no
/// vehicle, and forwards every movement operation to its active movement (its own, or the vehicle's while riding).
/// Pitfall: routines (vehicle enter and exit, mount) outlive the entity; they check their handles after each wait.
class BaseGameEntity : public Engine::NetworkBehaviour,
                       public virtual IGameEntity,
                       public virtual ITargetableEntity,
                       public IEntityMovement {
public:
    static constexpr uint8_t STATE_DATA_CHANNEL = 3;
    static constexpr float GROUND_DETECTION_DISTANCE = 100;

    BaseGameEntity();
    ~BaseGameEntity() override;

    // Authored on the template.
    std::string entityTitle;
    std::vector<LanguageData> entityTitles;
    /// Shown only on the owning client, and only on a game server type.
    std::vector<Engine::Ref<Engine::SceneObject>> ownerObjects;
    /// Shown only on the other clients, and only on a game server type.
    std::vector<Engine::Ref<Engine::SceneObject>> nonOwnerObjects;
    /// Found on the object at wake when empty.
    Engine::Ref<GameEntityModel> model;
    Engine::Ref<Engine::Transform> cameraTargetTransform;
    Engine::Ref<Engine::Transform> fpsCameraTargetTransform;
    bool canSideSprint = false;
    bool canBackwardSprint = false;

    /// Hides the entity from every watcher.
    bool ForceHide = false;

    Engine::Event<> onStart;
    Engine::Event<> onEnable;
    Engine::Event<> onDisable;
    Engine::Event<> onUpdate;
    Engine::Event<> onLateUpdate;
    Engine::Event<> onSetup;
    Engine::Event<> onSetupNetElements;
    Engine::Event<> onSetOwnerClient;
    Engine::Event<bool> onIsUpdateEntityComponentsChanged;
    /// 0: requested to destroy, 1: removed from subscribing.
    Engine::Event<uint8_t> onNetworkDestroy;
    mutable Engine::Event<bool&> onCanMoveValidated;
    mutable Engine::Event<bool&> onCanSprintValidated;
    mutable Engine::Event<bool&> onCanWalkValidated;
    mutable Engine::Event<bool&> onCanCrouchValidated;
    mutable Engine::Event<bool&> onCanCrawlValidated;
    mutable Engine::Event<bool&> onCanJumpValidated;
    mutable Engine::Event<bool&> onCanDashValidated;
    mutable Engine::Event<bool&> onCanTurnValidated;
    Engine::Event<float> onJumpForceApplied;

    // Identity and titles.
    int32_t HashAssetId() const;
    virtual int32_t EntityId() const;
    /// Does nothing: the id is the template's.
    virtual void SetEntityId(int32_t value);
    virtual int32_t HashedDataId() const;
    virtual std::string UnHashedDataId() const;
    /// The synchronised title when set, else EntityTitle.
    virtual const std::string& Title() const;
    virtual void SetTitle(std::string value);
    /// The authored title in the current language, falling back to entityTitle.
    virtual std::string EntityTitle() const;
    virtual Engine::Ref<GameEntityModel> Model() const;
    virtual float MoveAnimationSpeedMultiplier() const;
    virtual bool MuteFootstepSound() const;
    Engine::Ref<Engine::Transform> CameraTargetTransform() const;
    void SetCameraTargetTransform(Engine::Ref<Engine::Transform> value) { cameraTargetTransform = std::move(value); }
    Engine::Ref<Engine::Transform> FpsCameraTargetTransform() const { return fpsCameraTargetTransform; }
    void SetFpsCameraTargetTransform(Engine::Ref<Engine::Transform> value)
    {
        fpsCameraTargetTransform = std::move(value);
    }
    const Engine::Ref<GameInstance>& CurrentGameInstance() const;
    Engine::Ref<BaseGameplayRule> CurrentGameplayRule() const;
    /// The game network manager the entity runs under: the one that spawned it, else the running one; empty when
    /// there is none.
    Engine::Ref<BaseGameNetworkManager> CurrentGameManager() const;
    Engine::Ref<BaseMapInfo> CurrentMapInfo() const;
    /// The components collected at wake; destroyed ones are emptied entries.
    const std::vector<Engine::Ref<IGameEntityComponent>>& EntityComponents() const { return _entityComponents; }
    /// The movement component found at wake, or none.
    Engine::Ref<IEntityMovementComponent> Movement() const { return _movement; }

    // IGameEntity and ITargetableEntity.
    Engine::Ref<BaseGameEntity> Entity() override;
    Engine::Ref<Engine::NetworkIdentity> Identity() const override;
    void PrepareRelatesData() override;
    EntityInfo GetInfo() const override;
    bool IsHide() const override;
    bool IsRevealsHide() const override;
    bool IsBlind() const override;
    Engine::Transform& EntityTransform() const override;
    Engine::SceneObject& EntityGameObject() const override;
    bool SetAsTargetInOneClick() const override;
    bool NotBeingSelectedOnClick() const override;

    // Driven by the network manager.
    void DoUpdate();
    void DoLateUpdate();
    /// Starts loading what the frame's update will read of the entity's parts, before the components run; changes
    /// nothing.
    virtual void PrefetchForUpdate() const {}
    /// Open on the server for an entity owned by no client only while someone observes it; open everywhere else.
    virtual bool IsUpdateEntityComponents() const;
    virtual void SendServerState(int64_t writeTimestamp);
    /// Starts loading what SendServerState will read, for a walk that sends every entity's state: `stage` -1 the
    /// entity's own handles, 0 the records behind them and its object's pose, 1 the identity's own members, 2 its
    /// subscriber list. A walk calls the stages on entities ahead of the one it sends, the higher stage nearer;
    /// changes nothing.
    void PrefetchForStateSend(int stage) const noexcept;
    /// Starts loading the list of components that DoUpdate (or, with `late`, DoLateUpdate) walks, for a walk over
    /// every entity: `stage` 0 the entity's own record of the list, 1 the list's entries. A walk calls the stages on
    /// entities ahead of the one it updates, the higher stage nearer; changes nothing.
    void PrefetchComponentWalk(bool late, int stage) const noexcept;
    /// Starts loading what the update's record of the hit boxes' poses will read, for a walk that updates every
    /// entity on a frame that records them: `stage` 0 the entity's own fields, 1 its list of boxes, 2 the boxes'
    /// records and first lines, 3 the boxes' fields, 4 their transforms and the slots the entries take. Each stage
    /// reads only what the one before fetched, so a walk calls them on entities ahead of the one it updates, the
    /// higher stage nearer. Changes nothing; nothing to do for an entity without hit boxes.
    virtual void PrefetchHitBoxHistory(int stage) const noexcept {}
    /// Starts loading what the entity's behaviour will read in the update, for a walk that updates every entity:
    /// `stage` 0 the entity's handle of its behaviour, 1 the behaviour's record and first line and the entity's
    /// fields it reads first, 2 the rest of the behaviour's fields. Each stage reads only what the one before
    /// fetched, so a walk calls them on entities ahead of the one it updates, the higher stage nearer. Changes
    /// nothing; nothing to do for an entity without such a behaviour.
    virtual void PrefetchBehaviour(int stage) const noexcept {}
    virtual void SendClientState(int64_t writeTimestamp);
    virtual void ReadServerStateAtClient(int64_t peerTimestamp, Engine::BinaryReader& reader);
    virtual void ReadClientStateAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader);

    // Remote calls.
    void CallRpcPlayJumpAnimation();
    void CallRpcPlayPickupAnimation();
    void CallRpcPlayCustomAnimation(int32_t id, bool loop);
    void CallRpcStopCustomAnimation();
    void CallCmdPerformHitRegValidation(const HitRegisterData& hitData);
    virtual void PlayJumpAnimation();
    virtual void PlayPickupAnimation();
    virtual void PlayCustomAnimation(int32_t id, bool loop);
    virtual void StopCustomAnimation();

    // Movement forwarding (IEntityMovement).
    Engine::Ref<IEntityMovementComponent> ActiveMovement() const;
    Engine::Transform& MovementTransform() const;
    float StoppingDistance() const override;
    Korvane::MovementState MovementState() const override;
    Korvane::ExtraMovementState ExtraMovementState() const override;
    DirectionVector2 Direction2D() const override;
    void SetDirection2D(DirectionVector2 value) override;
    float CurrentMoveSpeed() const override;
    void StopMove() override;
    void KeyMovement(Engine::Vec3 moveDirection, Korvane::MovementState movementState) override;
    void PointClickMovement(Engine::Vec3 position) override;
    void SetExtraMovementState(Korvane::ExtraMovementState extraMovementState) override;
    void SetLookRotation(Engine::Quat rotation, bool immediately) override;
    Engine::Quat GetLookRotation() const override;
    void SetSmoothTurnSpeed(float speed) override;
    float GetSmoothTurnSpeed() const override;
    /// Grounds the position first; only the server moves the entity, every side runs OnTeleport. Without a movement
    /// the request waits for the first late update that finds one.
    void Teleport(Engine::Vec3 position, Engine::Quat rotation, bool stillMoveAfterTeleport) override;
    bool FindGroundedPosition(Engine::Vec3 fromPosition, float findDistance, Engine::Vec3& result) override;
    void ApplyForce(Engine::Vec3 direction, ApplyMovementForceMode mode, float force, float deceleration,
                    float duration) override;
    void ClearAllForces() override;

    // Speeds and gates read by the movements.
    virtual bool ShouldUseAnimatedMotion() const;
    virtual bool SkipMovementValidation() const;
    virtual float GetMoveSpeed(Korvane::MovementState movementState,
                               Korvane::ExtraMovementState extraMovementState) const;
    virtual float GetJumpHeight(Korvane::MovementState movementState,
                                Korvane::ExtraMovementState extraMovementState) const;
    virtual float GetGravityRate(Korvane::MovementState movementState,
                                 Korvane::ExtraMovementState extraMovementState) const;
    float GetMoveSpeed() const { return GetMoveSpeed(MovementState(), ExtraMovementState()); }
    float GetJumpHeight() const { return GetJumpHeight(MovementState(), ExtraMovementState()); }
    float GetGravityRate() const { return GetGravityRate(MovementState(), ExtraMovementState()); }
    bool CanSideSprint() const { return canSideSprint; }
    bool CanBackwardSprint() const { return canBackwardSprint; }
    /// Each asks its implementation, then lets the gate's listeners change the answer.
    bool CanMove() const;
    bool CanSprint() const;
    bool CanWalk() const;
    bool CanCrouch() const;
    bool CanCrawl() const;
    bool CanJump() const;
    bool CanDash() const;
    bool CanTurn() const;
    /// Called by the movement when it applies a jump force.
    void OnJumpForceApplied(float verticalVelocity);

    // Vehicles. The vehicle sets the passenger state on every instance through SetPassengingVehicle.
    uint8_t PassengingVehicleSeatIndex() const { return _passengingVehicleSeatIndex; }
    Engine::Ref<IVehicleEntity> PassengingVehicleEntity() const;
    Engine::Ref<VehicleType> PassengingVehicleType() const;
    /// The seat being ridden, or none.
    const VehicleSeat* PassengingVehicleSeat() const;
    Engine::Ref<GameEntityModel> PassengingVehicleModel() const;
    virtual void SetPassengingVehicle(uint8_t seatIndex, Engine::Ref<IVehicleEntity> vehicle);
    virtual void ClearPassengingVehicle();
    virtual bool CanEnterVehicle(const Engine::Ref<IVehicleEntity>& vehicle, uint8_t seatIndex,
                                 UITextKeys& gameMessage);
    /// Server only; the seat is taken before the enter animation's wait.
    virtual Engine::Task<bool> EnterVehicle(Engine::Ref<IVehicleEntity> vehicle, uint8_t seatIndex);
    virtual void EnterVehicleAndForget(Engine::Ref<IVehicleEntity> vehicle, uint8_t seatIndex);
    /// Server only; one exit at a time. The passenger rides until the exit animation's wait ends.
    virtual Engine::Task<bool> ExitVehicle();
    virtual void ExitVehicleAndForget();
    /// Server only: spawns the referenced vehicle where the entity (or its current vehicle) is and drives it.
    Engine::Task<> Mount(AssetReferenceVehicleEntity vehicleReference);
    /// Mount's steps after the reference is checked: the delay, leaving the current vehicle, spawning the vehicle
    /// template under `hashAssetId` and taking its driver's seat.
    Engine::Task<> MountTemplate(int32_t hashAssetId);
    /// Called by the vehicle when it puts this passenger out.
    void ExitedVehicle(Engine::Vec3 exitPosition, Engine::Quat exitRotation);
    void CallCmdEnterVehicle(Engine::ObjectId objectId, uint8_t seatIndex);
    void CallCmdExitVehicle();
    void CallRpcOnExitVehicle();
    void CallRpcPlayEnterVehicleAnimation();
    void CallRpcPlayExitVehicleAnimation();
    virtual void PlayEnterVehicleAnimation();
    virtual void PlayExitVehicleAnimation();

    // Network callbacks.
    void OnSetup() override;
    void OnSetOwnerClient(bool isOwnerClient) override;
    void OnNetworkDestroy(Engine::DestroyReason reason) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual void InitialRequiredComponents();
    virtual void EntityAwake();
    virtual void EntityStart();
    virtual void EntityOnDestroy();
    virtual void EntityOnEnable();
    virtual void EntityOnDisable();
    virtual void EntityOnSetOwnerClient();
    virtual void EntityUpdate();
    virtual void EntityLateUpdate();
    /// Configures the synchronised elements; subclasses add theirs after the base.
    virtual void SetupNetElements();
    virtual void Clean();
    virtual bool CanMove_Implementation() const;
    virtual bool CanSprint_Implementation() const;
    virtual bool CanWalk_Implementation() const;
    virtual bool CanCrouch_Implementation() const;
    virtual bool CanCrawl_Implementation() const;
    virtual bool CanJump_Implementation() const;
    virtual bool CanDash_Implementation() const;
    virtual bool CanTurn_Implementation() const;
    virtual void OnTeleport(Engine::Vec3 position, Engine::Quat rotation);

    /// The shared writer of the movement payload; reset before each use, so a message is built and sent before the
    /// next entity starts its own.
    static Engine::BinaryWriter& StatePayloadWriter();
    /// Frames and sends the entity state message; `toServer` picks the writer call and the destination.
    void SendState(int64_t writeTimestamp, bool toServer, const Engine::Ref<IEntityMovementComponent>& movement);
    /// How long the model's enter or exit animation for the ridden vehicle lasts; 0 without one.
    virtual float GetVehicleAnimationDuration(bool entering) const;

    Engine::SyncField<std::string> syncTitle{*this};

    /// Takes a hit report from the owner client; protected so that a tool can find its call number.
    void CmdPerformHitRegValidation(HitRegisterData hitData);

private:
    void RpcPlayJumpAnimation();
    void RpcPlayPickupAnimation();
    void RpcPlayCustomAnimation(int32_t id, bool loop);
    void RpcStopCustomAnimation();
    void CmdEnterVehicle(Engine::ObjectId objectId, uint8_t seatIndex);
    void CmdExitVehicle();
    void RpcOnExitVehicle();
    void RpcPlayEnterVehicleAnimation();
    void RpcPlayExitVehicleAnimation();
    void UpdatePassengerAndTeleport();
    /// The active movement for a read made at once, with no handle copied (the getters of the movement's state are
    /// asked many times a frame); null when there is none.
    IEntityMovementComponent* ActiveMovementForRead() const;
    bool PutOutOfVehicle(const Engine::Ref<IVehicleEntity>& vehicle, uint8_t seatIndex);

    /// The components called for one of the frame's updates, walked in place. While a walk runs its entries neither
    /// move nor go: the drops it makes and an emptying wait for the end of the walk.
    struct ComponentWalkList {
        std::vector<Engine::Ref<IGameEntityComponent>> entries;
        std::vector<std::size_t> drops;
        int walks = 0;
        bool emptyAfterWalks = false;
        void Empty();
        /// Starts loading every entry's record and component, which the walk will read.
        void Prefetch() const noexcept;
    };
    template <typename Call>
    static void UpdateComponents(ComponentWalkList& list, bool isUpdate, bool& defaultReached, const Call& call);

    std::vector<Engine::Ref<IGameEntityComponent>> _entityComponents;
    /// Those of the components still called for update and for late update: one whose class leaves the call empty
    /// is dropped after its first such call.
    ComponentWalkList _updatingComponents;
    ComponentWalkList _lateUpdatingComponents;
    Engine::Ref<IEntityMovementComponent> _movement;
    /// The manager that updates the entity since it started; it is told again when the entity is destroyed.
    Engine::Ref<BaseGameNetworkManager> _gameManager;
    /// The network manager that CurrentGameManager last cast, and what the cast gave.
    mutable Engine::Ref<Engine::NetworkManager> _castManager;
    mutable Engine::Ref<BaseGameNetworkManager> _castGameManager;
    bool _isTeleporting = false;
    bool _stillMoveAfterTeleport = false;
    Engine::Vec3 _teleportingPosition{0.0f};
    Engine::Quat _teleportingRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::optional<bool> _wasUpdateEntityComponents;
    uint8_t _passengingVehicleSeatIndex = 0;
    mutable Engine::Ref<IVehicleEntity> _passengingVehicleEntity;
    float _lastMountTime = -std::numeric_limits<float>::infinity();  // never mounted
    bool _isExitingVehicle = false;
    bool _isDestroying = false;
    mutable std::string _titleText;
};

}  // namespace Korvane
