/*
 * Runs the life cycle and per-frame work of a networked world object and of the components
 * attached to it. Awake collects the components into two walk lists and Start registers the entity
 * with the game manager; after that DoUpdate and DoLateUpdate call the components, then the
 * entity's own virtual hook, then the listeners. A gate holds back the component part for
 * server-owned objects nobody subscribes to, and components whose hook is empty leave the lists.
 * Animation requests are broadcast and end in virtual methods that act on the model. OnDestroy
 * takes everything down in a fixed order and finishes with Clean.
 */
#include "game/entities/base_game_entity.h"

#include "game/core/dev_ext_utils.h"
#include "game/core/generic_utils_scene.h"
#include "game/entities/combat/hit_register_data.h"
#include "game/entities/entity_info.h"
#include "game/entities/player/vehicle_entity_interface.h"
#include "game/instance/game_instance.h"
#include "game/models/game_entity_model.h"
#include "game/models/model_interfaces.h"
#include "game/network/base_game_network_manager.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/net/network_identity.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/transform_fetch.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace Korvane {

BaseGameEntity::BaseGameEntity()
{
    using Engine::CallKind;
    RegisterCall(CallKind::Broadcast, &BaseGameEntity::RpcPlayJumpAnimation);
    RegisterCall(CallKind::Broadcast, &BaseGameEntity::RpcPlayPickupAnimation);
    RegisterCall(CallKind::Broadcast, &BaseGameEntity::RpcPlayCustomAnimation);
    RegisterCall(CallKind::Broadcast, &BaseGameEntity::RpcStopCustomAnimation);
    RegisterCall(CallKind::Command, &BaseGameEntity::CmdEnterVehicle);
    RegisterCall(CallKind::Command, &BaseGameEntity::CmdExitVehicle);
    RegisterCall(CallKind::Broadcast, &BaseGameEntity::RpcOnExitVehicle);
    RegisterCall(CallKind::Broadcast, &BaseGameEntity::RpcPlayEnterVehicleAnimation);
    RegisterCall(CallKind::Broadcast, &BaseGameEntity::RpcPlayExitVehicleAnimation);
    // The hit report is the one call here given a channel of its own choice, the same channel
    // number the class names for state data.
    RegisterCall(CallKind::Command, &BaseGameEntity::CmdPerformHitRegValidation, STATE_DATA_CHANNEL);
}

BaseGameEntity::~BaseGameEntity() = default;

int32_t BaseGameEntity::HashAssetId() const
{
    Engine::Ref<Engine::NetworkIdentity> identity = Identity();
    if (!identity)
        return 0;
    // A template that no manager has registered yet (one being prepared as game data) has only its asset id: the
    // hash is the one that registering it will give.
    if (identity->hashAssetId == 0 && !identity->assetId.empty())
        return Engine::NetworkIdentity::HashOfAssetId(identity->assetId);
    return identity->hashAssetId;
}

// Comes from the template, so instances spawned from one template share it; it does not tell two
// of them apart. HashedDataId goes through this virtual, so overriding it changes both answers.
int32_t BaseGameEntity::EntityId() const
{
    return HashAssetId();
}

void BaseGameEntity::SetEntityId(int32_t value) {}

int32_t BaseGameEntity::HashedDataId() const
{
    return EntityId();
}

std::string BaseGameEntity::UnHashedDataId() const
{
    Engine::Ref<Engine::NetworkIdentity> identity = Identity();
    return identity ? identity->assetId : std::string();
}

// The result is a reference into the entity. The fallback text is rebuilt in _titleText on each
// call, which follows a change of language but also overwrites what an earlier reference points
// to; copy the text to keep it.
const std::string& BaseGameEntity::Title() const
{
    if (!syncTitle.Value().empty())
        return syncTitle.Value();
    _titleText = EntityTitle();
    return _titleText;
}

// Setting an empty string makes Title fall back to the authored title again.
void BaseGameEntity::SetTitle(std::string value)
{
    syncTitle = std::move(value);
}

std::string BaseGameEntity::EntityTitle() const
{
    return Language::GetText(entityTitles, entityTitle);
}

Engine::Ref<GameEntityModel> BaseGameEntity::Model() const
{
    return model;
}

float BaseGameEntity::MoveAnimationSpeedMultiplier() const
{
    return 1;
}

bool BaseGameEntity::MuteFootstepSound() const
{
    return false;
}

const Engine::Ref<GameInstance>& BaseGameEntity::CurrentGameInstance() const
{
    return GameInstance::Singleton();
}

Engine::Ref<BaseGameplayRule> BaseGameEntity::CurrentGameplayRule() const
{
    const Engine::Ref<GameInstance>& instance = GameInstance::Singleton();
    return instance ? instance->GameplayRule() : Engine::Ref<BaseGameplayRule>();
}

Engine::Ref<BaseGameEntity> BaseGameEntity::Entity()
{
    return Engine::Ref<BaseGameEntity>(*this);
}

Engine::Ref<Engine::NetworkIdentity> BaseGameEntity::Identity() const
{
    return NetworkBehaviour::Identity();
}

void BaseGameEntity::PrepareRelatesData() {}

EntityInfo BaseGameEntity::GetInfo() const
{
    return EntityInfo::Empty;
}

// Subclasses supply the real answer. The ForceHide field is separate and is not consulted here.
bool BaseGameEntity::IsHide() const
{
    return false;
}

bool BaseGameEntity::IsRevealsHide() const
{
    return false;
}

bool BaseGameEntity::IsBlind() const
{
    return false;
}

Engine::Transform& BaseGameEntity::EntityTransform() const
{
    return GetTransform();
}

Engine::SceneObject& BaseGameEntity::EntityGameObject() const
{
    return Owner();
}

bool BaseGameEntity::SetAsTargetInOneClick() const
{
    return false;
}

bool BaseGameEntity::NotBeingSelectedOnClick() const
{
    return false;
}

bool BaseGameEntity::IsUpdateEntityComponents() const
{
    // Asked twice a frame of every entity: the kept identity is read in place (a handle's copy would write to its
    // shared record twice each time), and once for all the questions.
    const Engine::NetworkIdentity* identity = IdentityIfAny();
    // An entity that is not spawned yet counts as open too, so its components run before it has
    // any subscribers. Only a spawned, server-owned object on the server reaches the count below.
    if (!identity || !identity->IsSpawned() || !identity->IsServer() || !identity->IsOwnedByServer())
        return true;
    return identity->SubscriberCount() > 0;
}

void BaseGameEntity::ComponentWalkList::Empty()
{
    // A running walk indexes into entries up to the count it started with, so clearing now would
    // leave it reading past the end. The flag hands the job to the outermost walk.
    if (walks > 0) {
        emptyAfterWalks = true;
        return;
    }
    entries.clear();
    drops.clear();
}

/// Calls `call` (an update or a late update) on each component of `list` that runs under the gate, and drops from the
/// list each one whose call reached the empty default body, which sets `defaultReached`: its class does nothing
/// there, so calling it again every frame would change nothing. A call may destroy a component or the entity (which
/// empties the lists); the walk goes on over the entries it started with, each called while it lives, and the list
/// is changed once the walk is over. So the entries are not copied for the walk.
template <typename Call>
void BaseGameEntity::UpdateComponents(ComponentWalkList& list, bool isUpdate, bool& defaultReached, const Call& call)
{
    // A count rather than a flag, because a component's call may start another walk of the same
    // list. Only the walk that brings it back to 0 may change the entries.
    ++list.walks;
    const std::size_t count = list.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        IGameEntityComponent* component = list.entries[i].Get();
        // With the gate closed, components that ask for AlwaysUpdate still run.
        if (component == nullptr || !component->IsEnabled() || (!isUpdate && !component->AlwaysUpdate()))
            continue;
        // The flag is shared by all entities, so it is cleared before the call; otherwise a value
        // left by another call could drop a component that does real work.
        defaultReached = false;
        call(*component);
        // The slot is looked at again because the call may have destroyed the component. Only the
        // pointers are compared, so a dead component is not touched.
        if (std::exchange(defaultReached, false) && list.entries[i].Get() == component)
            list.drops.push_back(i);
    }
    if (--list.walks > 0)
        return;
    // A requested emptying takes precedence over single drops. The walk count is 0 by now, so
    // Empty really clears, and it discards the recorded drops as well.
    if (std::exchange(list.emptyAfterWalks, false)) {
        list.Empty();
        return;
    }
    if (list.drops.empty())
        return;
    // Nested walks can record an index twice or out of order: 3, 1, 3 becomes 1, 3. A repeated
    // index would erase an innocent neighbour.
    std::sort(list.drops.begin(), list.drops.end());
    list.drops.erase(std::unique(list.drops.begin(), list.drops.end()), list.drops.end());
    // Erased from the back so that the smaller indices stay valid. With drops 1 and 3, entry 3
    // goes first; erasing 1 first would move old entry 3 to place 2 and the wrong one would go.
    for (auto drop = list.drops.rbegin(); drop != list.drops.rend(); ++drop)
        list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(*drop));
    list.drops.clear();
}

void BaseGameEntity::ComponentWalkList::Prefetch() const noexcept
{
    for (const Engine::Ref<IGameEntityComponent>& entry : entries)
        entry.Prefetch();
}

void BaseGameEntity::PrefetchComponentWalk(bool late, int stage) const noexcept
{
    const ComponentWalkList& list = late ? _lateUpdatingComponents : _updatingComponents;
    if (stage == 0) {
        __builtin_prefetch(&list.entries);
        return;
    }
    const char* const begin = reinterpret_cast<const char*>(list.entries.data());
    const char* const end = reinterpret_cast<const char*>(list.entries.data() + list.entries.size());
    for (const char* line = begin; line < end; line += 64)
        __builtin_prefetch(line);
    // Steps of 64 bytes from an unaligned start can miss the last cache line. An 80-byte list
    // starting 56 bytes into a line is touched at offsets 56 and 120, yet its last byte is at 135,
    // in a third line.
    if (begin != end)
        __builtin_prefetch(end - 1);
}

void BaseGameEntity::DoUpdate()
{
    // The walk reads each component's record and object, which a frame over every entity has left cold: their loads
    // are started together, and go on while the gate reads the identity.
    _updatingComponents.Prefetch();
    PrefetchForUpdate();
    // Nearly every entity's components read or move its object's place, and a movement that fetches the skeleton below
    // ahead of its turn then finds the transform's children at hand.
    Engine::PrefetchTransform(GetTransform());
    // The gate covers the components only. EntityUpdate and the onUpdate listeners run on every
    // call, so costly work added there is not spared for unobserved entities.
    const bool isUpdate = IsUpdateEntityComponents();
    UpdateComponents(_updatingComponents, isUpdate, GameEntityComponentAccess::defaultUpdateReached,
                     [](IGameEntityComponent& component) { component.EntityUpdate(); });
    EntityUpdate();
    onUpdate.Invoke();
}

void BaseGameEntity::DoLateUpdate()
{
    _lateUpdatingComponents.Prefetch();
    const bool isUpdate = IsUpdateEntityComponents();
    UpdateComponents(_lateUpdatingComponents, isUpdate, GameEntityComponentAccess::defaultLateUpdateReached,
                     [](IGameEntityComponent& component) { component.EntityLateUpdate(); });
    // The stored value starts empty, so the first late update always reports the gate's state;
    // later ones report changes only. Gate values true, true, false give two calls: true in the
    // first frame and false in the third. Listeners hear of a change after that frame's component
    // walk.
    if (!_wasUpdateEntityComponents.has_value() || *_wasUpdateEntityComponents != isUpdate) {
        _wasUpdateEntityComponents = isUpdate;
        onIsUpdateEntityComponentsChanged.Invoke(isUpdate);
    }
    EntityLateUpdate();
    onLateUpdate.Invoke();
}

void BaseGameEntity::CallRpcPlayJumpAnimation()
{
    Call(&BaseGameEntity::RpcPlayJumpAnimation);
}

void BaseGameEntity::CallRpcPlayPickupAnimation()
{
    Call(&BaseGameEntity::RpcPlayPickupAnimation);
}

void BaseGameEntity::CallRpcPlayCustomAnimation(int32_t id, bool loop)
{
    Call(&BaseGameEntity::RpcPlayCustomAnimation, id, loop);
}

void BaseGameEntity::CallRpcStopCustomAnimation()
{
    Call(&BaseGameEntity::RpcStopCustomAnimation);
}

// The receiving side goes through the public virtual, so a subclass override applies to remote
// requests too. Calling PlayJumpAnimation directly plays on this instance alone.
void BaseGameEntity::RpcPlayJumpAnimation()
{
    PlayJumpAnimation();
}

void BaseGameEntity::RpcPlayPickupAnimation()
{
    PlayPickupAnimation();
}

void BaseGameEntity::RpcPlayCustomAnimation(int32_t id, bool loop)
{
    PlayCustomAnimation(id, loop);
}

void BaseGameEntity::RpcStopCustomAnimation()
{
    StopCustomAnimation();
}

// A model that does not implement the interface is passed over silently. Model() is virtual, so a
// subclass can direct the animation to another model.
void BaseGameEntity::PlayJumpAnimation()
{
    if (Engine::Ref<IJumppableModel> jumpable = Model().As<IJumppableModel>())
        jumpable->PlayJumpAnimation();
}

void BaseGameEntity::PlayPickupAnimation()
{
    if (Engine::Ref<IPickupableModel> pickupable = Model().As<IPickupableModel>())
        pickupable->PlayPickupAnimation();
}

void BaseGameEntity::PlayCustomAnimation(int32_t id, bool loop)
{
    if (Engine::Ref<ICustomAnimationModel> custom = Model().As<ICustomAnimationModel>())
        custom->PlayCustomAnimation(id, loop);
}

void BaseGameEntity::StopCustomAnimation()
{
    if (Engine::Ref<ICustomAnimationModel> custom = Model().As<ICustomAnimationModel>())
        custom->StopCustomAnimation();
}

void BaseGameEntity::OnSetup()
{
    NetworkBehaviour::OnSetup();
    onSetup.Invoke();
    SetupNetElements();
}

void BaseGameEntity::SetupNetElements()
{
    // Listeners run before the title's settings are assigned, so a change they make to those two
    // settings is overwritten.
    onSetupNetElements.Invoke();
    syncTitle.settings.deliveryMethod = Engine::DeliveryMethod::ReliableOrdered;
    syncTitle.settings.syncMode = Engine::SyncMode::ServerToClients;
}

void BaseGameEntity::OnSetOwnerClient(bool isOwnerClient)
{
    NetworkBehaviour::OnSetOwnerClient(isOwnerClient);
    // The hook reads IsOwnerClient() instead of the argument, and it runs first so that listeners
    // find the owner objects already switched.
    EntityOnSetOwnerClient();
    onSetOwnerClient.Invoke();
}

void BaseGameEntity::OnNetworkDestroy(Engine::DestroyReason reason)
{
    NetworkBehaviour::OnNetworkDestroy(reason);
    onNetworkDestroy.Invoke(static_cast<uint8_t>(reason));
}

void BaseGameEntity::Awake()
{
    NetworkBehaviour::Awake();
    // Must come before the components wake, so that they can already ask the entity for its model,
    // movement and camera targets.
    InitialRequiredComponents();
    _entityComponents = GetComponents<IGameEntityComponent>();
    // Both lists start with every component; which of them have empty hooks is learned from the
    // first calls. A component added to the object after this point is not picked up.
    _updatingComponents.entries = _entityComponents;
    _lateUpdatingComponents.entries = _entityComponents;
    for (const Engine::Ref<IGameEntityComponent>& component : _entityComponents) {
        component->EntityAwake();
        component->SetIsEnabled(true);
    }
    EntityAwake();
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "Awake");
}

void BaseGameEntity::Start()
{
    // Walks a copy, so the loop does not depend on what a component's start does to the member
    // list.
    std::vector<Engine::Ref<IGameEntityComponent>> components = _entityComponents;
    for (const Engine::Ref<IGameEntityComponent>& component : components) {
        if (component && component->IsEnabled())
            component->EntityStart();
    }
    EntityStart();
    onStart.Invoke();
    // Registration comes last, so the manager gets an entity whose components have started. The
    // manager is remembered because OnDestroy must unregister from this same one, even if the
    // current manager has changed by then.
    _gameManager = CurrentGameManager();
    if (_gameManager)
        _gameManager->RegisterGameEntity(Entity());
}

void BaseGameEntity::OnEnable()
{
    EntityOnEnable();
    onEnable.Invoke();
}

void BaseGameEntity::OnDisable()
{
    EntityOnDisable();
    onDisable.Invoke();
}

void BaseGameEntity::OnDestroy()
{
    _isDestroying = true;
    for (Engine::Ref<IGameEntityComponent>& component : _entityComponents) {
        if (component) {
            component->EntityOnDestroy();
            component->Clean();
        }
        // Slots are emptied but not removed, so the list keeps its size and readers of
        // EntityComponents() must check each handle.
        component = nullptr;
    }
    // If the entity is destroyed from inside a component's update, these calls only mark the lists
    // and the running walk clears them when it ends.
    _updatingComponents.Empty();
    _lateUpdatingComponents.Empty();
    // Has to run before Clean, which drops the vehicle handle: the server's exit from a vehicle
    // begins here. An override that skips the base leaves that exit out.
    EntityOnDestroy();
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "OnDestroy");
    // Empty when Start never ran or found no manager; then there is nothing to unregister.
    if (Engine::Ref<BaseGameNetworkManager> manager = std::exchange(_gameManager, nullptr))
        manager->UnregisterGameEntity(Entity());
    Clean();
}

// Values set beforehand are kept, and only missing ones are filled in: the camera targets fall
// back to the entity's own transform. The movement is looked up regardless.
void BaseGameEntity::InitialRequiredComponents()
{
    if (!model)
        model = GetComponent<GameEntityModel>();
    if (!cameraTargetTransform)
        cameraTargetTransform = Engine::Ref<Engine::Transform>(GetTransform());
    if (!fpsCameraTargetTransform)
        fpsCameraTargetTransform = Engine::Ref<Engine::Transform>(GetTransform());
    _movement = GetComponent<IEntityMovementComponent>();
}

void BaseGameEntity::EntityAwake() {}

void BaseGameEntity::EntityStart() {}

void BaseGameEntity::EntityOnDestroy()
{
    if (IsServer())
        ExitVehicleAndForget();
}

void BaseGameEntity::EntityOnEnable() {}

void BaseGameEntity::EntityOnDisable() {}

void BaseGameEntity::EntityOnSetOwnerClient()
{
    Engine::Ref<BaseGameNetworkManager> manager = CurrentGameManager();
    // Without a manager, or with one that is not running a game, this is false and both lists are
    // switched off. In a game exactly one list is on, by ownership.
    const bool isGame = manager && manager->IsGame();
    const bool isOwner = IsOwnerClient();
    for (const Engine::Ref<Engine::SceneObject>& object : ownerObjects)
        if (object)
            object->SetActive(isGame && isOwner);
    for (const Engine::Ref<Engine::SceneObject>& object : nonOwnerObjects)
        if (object)
            object->SetActive(isGame && !isOwner);
}

void BaseGameEntity::EntityUpdate()
{
    if (Engine::Ref<IEntityMovementComponent> movement = _movement) {
        bool shouldEnable = !PassengingVehicleEntity();
        // In a lobby the entity is put back at its parent's origin every frame and its movement
        // stays off, so nothing can carry it away from its place.
        if (Engine::Ref<BaseGameNetworkManager> manager = CurrentGameManager(); manager && manager->IsLobby()) {
            GetTransform().SetLocalPosition(Engine::Vec3(0.0f));
            GetTransform().SetLocalRotation(Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
            shouldEnable = false;
        }
        // Acts only on a difference, yet checks every frame, so a movement switched on elsewhere
        // during a ride is switched off again at the next update.
        if (movement->IsEnabled() != shouldEnable) {
            if (!shouldEnable)
                movement->StopMove();
            movement->SetIsEnabled(shouldEnable);
        }
    }
    Engine::Ref<GameEntityModel> entityModel = Model();
    if (!entityModel)
        return;
    const Engine::Ref<GameInstance>& instance = GameInstance::Singleton();
    // A server that is not also a client skips animation unless the game instance asks for it. The
    // movement switching above has already run by then, on every side.
    if (!IsClient() && !(instance && instance->updateAnimationAtServer))
        return;
    if (Engine::Ref<IMoveableModel> moveable = entityModel.As<IMoveableModel>()) {
        moveable->SetMoveAnimationSpeedMultiplier(MoveAnimationSpeedMultiplier());
        // These getters forward to the active movement, so while riding the model is given the
        // vehicle's state and direction.
        moveable->SetMovementState(MovementState(), ExtraMovementState(), Direction2D().ToVector2(), false);
    }
    entityModel->UpdateAnimation(Engine::Time::UnscaledDeltaTime());
}

void BaseGameEntity::EntityLateUpdate()
{
    UpdatePassengerAndTeleport();
}

// The last step of destruction: afterwards the model, movement, vehicle and camera handles are
// empty and no listener is left. An event added to the class needs its line here, or its listeners
// stay attached.
void BaseGameEntity::Clean()
{
    GenericUtils::DestroyAndNulling(ownerObjects);
    GenericUtils::DestroyAndNulling(nonOwnerObjects);
    _passengingVehicleEntity = nullptr;
    _movement = nullptr;
    cameraTargetTransform = nullptr;
    fpsCameraTargetTransform = nullptr;
    model = nullptr;
    onStart.RemoveAllListeners();
    onEnable.RemoveAllListeners();
    onDisable.RemoveAllListeners();
    onUpdate.RemoveAllListeners();
    onLateUpdate.RemoveAllListeners();
    onSetup.RemoveAllListeners();
    onSetupNetElements.RemoveAllListeners();
    onSetOwnerClient.RemoveAllListeners();
    onIsUpdateEntityComponentsChanged.RemoveAllListeners();
    onNetworkDestroy.RemoveAllListeners();
    onCanMoveValidated.RemoveAllListeners();
    onCanSprintValidated.RemoveAllListeners();
    onCanWalkValidated.RemoveAllListeners();
    onCanCrouchValidated.RemoveAllListeners();
    onCanCrawlValidated.RemoveAllListeners();
    onCanJumpValidated.RemoveAllListeners();
    onCanDashValidated.RemoveAllListeners();
    onCanTurnValidated.RemoveAllListeners();
    onJumpForceApplied.RemoveAllListeners();
}

}  // namespace Korvane

// Names the fields described for the template. The model is not among them:
// InitialRequiredComponents finds it on the object at wake.
DESCRIBE(Korvane::BaseGameEntity, Engine::NetworkBehaviour,
         FIELDS(entityTitle, entityTitles, ownerObjects, nonOwnerObjects, cameraTargetTransform,
                fpsCameraTargetTransform, canSideSprint, canBackwardSprint));
