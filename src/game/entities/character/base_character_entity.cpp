/*
 * Drives a character through its life: finding or adding its components, refreshing the cached
 * stats, the per-frame update and the final clean-up. Pending list changes wait in recaching
 * states until MakeCaches, the first step of EntityUpdate, refreshes CachedData and then raises
 * the postponed list events, so listeners meet the new stats. InitialRequiredComponents fills the
 * component references that the update works with, and Clean drops them. The rest of the update
 * settles falls, the dead height and whether the character may move, before it touches the models.
 */
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/character_action_component_manager.h"
#include "game/entities/combat/default_character_attack_component.h"
#include "game/entities/combat/default_character_charge_component.h"
#include "game/entities/combat/default_character_reload_component.h"
#include "game/entities/combat/default_character_use_skill_component.h"
#include "game/entities/combat/lag_compensation_manager.h"
#include "game/entities/entity_chat_bubbles.h"
#include "game/entities/entity_nameplates.h"
#include "game/models/base_character_model.h"
#include "game/models/character_model_manager.h"

#include "game/core/physic_functions.h"
#include "game/data/world/map_info.h"
#include "game/entities/character/character_ladder_component.h"
#include "game/entities/character/character_recovery_component.h"
#include "game/entities/character/character_skill_and_buff_component.h"
#include "game/entities/game_entity_extensions.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"

#include "engine/base/time.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <fmt/core.h>

#include <utility>

namespace Korvane {

namespace base_character_entity_core {

// A missing game instance counts as not 2D.
bool IsDimension2D()
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance && instance->DimensionType() == DimensionType::Dimension2D;
}

// Raises at most one event per list and pass, however many changes came before it, as the state
// holds a single operation and index.
void RaiseRecachedList(SyncListRecachingState& state, Engine::Event<Engine::ListOperation, int32_t>& event)
{
    if (!state.isRecaching)
        return;
    // The state is copied out and cleared before the listeners run. A listener that changes the
    // same list can then mark it again for the next pass; clearing afterwards would wipe out that
    // new mark.
    const Engine::ListOperation operation = state.operation;
    const int32_t index = state.index;
    state = SyncListRecachingState::Empty;
    event.Invoke(operation, index);
}

}  // namespace base_character_entity_core

// The idle value that a list's state goes back to just before its event is raised.
const SyncListRecachingState SyncListRecachingState::Empty{};

BaseCharacterEntity::BaseCharacterEntity() = default;
BaseCharacterEntity::~BaseCharacterEntity() = default;

// While CachedData is null, as it is after Clean, the maximums here read 0 and the flags below
// read false, so callers need no check of their own.
int32_t BaseCharacterEntity::MaxHp() const
{
    return CachedData ? CachedData->MaxHp() : 0;
}
int32_t BaseCharacterEntity::MaxMp() const
{
    return CachedData ? CachedData->MaxMp() : 0;
}
int32_t BaseCharacterEntity::MaxStamina() const
{
    return CachedData ? CachedData->MaxStamina() : 0;
}
int32_t BaseCharacterEntity::MaxFood() const
{
    return CachedData ? CachedData->MaxFood() : 0;
}
int32_t BaseCharacterEntity::MaxWater() const
{
    return CachedData ? CachedData->MaxWater() : 0;
}
bool BaseCharacterEntity::IsHide() const
{
    return CachedData && CachedData->IsHide();
}
bool BaseCharacterEntity::IsRevealsHide() const
{
    return CachedData && CachedData->IsRevealsHide();
}
bool BaseCharacterEntity::IsBlind() const
{
    return CachedData && CachedData->IsBlind();
}
bool BaseCharacterEntity::MuteFootstepSound() const
{
    return CachedData && CachedData->MuteFootstepSound();
}

namespace base_character_entity_models {
/// The third-person model, then the first-person one on the owner client, when they are character models.
std::vector<Engine::Ref<BaseCharacterModel>> Models(const BaseCharacterEntity& entity)
{
    // A model of another class casts to null and is left out, so the list may be empty; the loops
    // over it then do nothing.
    std::vector<Engine::Ref<BaseCharacterModel>> models;
    if (Engine::Ref<BaseCharacterModel> model = entity.CharacterModel().As<BaseCharacterModel>())
        models.push_back(model);
    if (entity.IsOwnerClient())
        if (Engine::Ref<BaseCharacterModel> model = entity.FpsModel().As<BaseCharacterModel>())
            models.push_back(model);
    return models;
}
}  // namespace base_character_entity_models

// Prefers the manager's active third-person model and falls back to the base entity's model when
// there is no manager or it has none active.
Engine::Ref<GameEntityModel> BaseCharacterEntity::Model() const
{
    if (ModelManager)
        if (Engine::Ref<BaseCharacterModel> model = ModelManager->ActiveTpsModel())
            return model;
    return BaseGameEntity::Model();
}
Engine::Ref<GameEntityModel> BaseCharacterEntity::CharacterModel() const
{
    return Model();
}
// Unlike Model, this has no fallback: null means that no first-person model is active, and callers
// have to test for it.
Engine::Ref<GameEntityModel> BaseCharacterEntity::FpsModel() const
{
    if (ModelManager)
        if (Engine::Ref<BaseCharacterModel> model = ModelManager->ActiveFpsModel())
            return model;
    return {};
}

// The ratio of the current move speed to the base one: with a base of 4 and a current speed of 6
// the animation plays at 1.5. Without a cache, or with a base of 0 or less, it is 1, which also
// keeps the division away from zero.
float BaseCharacterEntity::MoveAnimationSpeedMultiplier() const
{
    if (!CachedData || CachedData->BaseMoveSpeed() <= 0)
        return 1;
    // The underwater bit is masked out and the other bits stay, so the speed asked for is that of
    // the same movement out of the water. No extra movement state is passed either.
    const auto state = static_cast<Korvane::MovementState>(static_cast<uint32_t>(MovementState()) &
                                                           ~static_cast<uint32_t>(MovementState::IsUnderWater));
    return GetMoveSpeed(state, ExtraMovementState::None) / CachedData->BaseMoveSpeed();
}

// The flag gets past the early return in MakeCaches and rules out its short path for weapon sets,
// so the full rebuild runs even when no list has changed.
void BaseCharacterEntity::ForceMakeCaches()
{
    _isRecaching = true;
    MakeCaches();
}

// True when a full rebuild was asked for or at least one list has a pending change. A list added
// here also belongs in onlyWeaponSets and in CallRecachingEvents: left out of the latter, its flag
// would stay set and the cache would be rebuilt every frame.
bool BaseCharacterEntity::IsRecaching() const
{
    return _isRecaching || _selectableWeaponSetsRecachingState.isRecaching || _attributesRecachingState.isRecaching ||
           _skillsRecachingState.isRecaching || _buffsRecachingState.isRecaching ||
           _equipItemsRecachingState.isRecaching || _nonEquipItemsRecachingState.isRecaching ||
           _summonsRecachingState.isRecaching;
}

void BaseCharacterEntity::MakeCaches()
{
    if (!IsRecaching())
        return;
    // A shot, a reload into the magazine or a weapon's wear changes the weapon sets alone, and mostly just the rounds
    // and the wear: then the cache only takes the new hands into its copies, as nothing else in it changes.
    const bool onlyWeaponSets = !_isRecaching && _selectableWeaponSetsRecachingState.isRecaching &&
                                !_attributesRecachingState.isRecaching && !_skillsRecachingState.isRecaching &&
                                !_buffsRecachingState.isRecaching && !_equipItemsRecachingState.isRecaching &&
                                !_nonEquipItemsRecachingState.isRecaching && !_summonsRecachingState.isRecaching;
    if (onlyWeaponSets) {
        Engine::Ref<CharacterDataCache> cache = CharacterDataCacheManager::GetCaches(*this);
        // When there is no cache, or it answers false, control falls through to the full rebuild
        // below. The weapon set state is still pending then, so its event is raised there instead.
        if (cache && cache->TakeRoundsAndWear(*this)) {
            CachedData = std::move(cache);
            CallRecachingEvents();
            onRecached.Invoke();
            return;
        }
    }
    // Cleared before the listeners run, so that a rebuild asked for by one of them is not lost.
    _isRecaching = false;
    // The mark has to come before the fetch: fetched first, CachedData could still be the cache
    // from before the change.
    CharacterDataCacheManager::MarkToMakeCaches(*this);
    CachedData = CharacterDataCacheManager::GetCaches(*this);
    // CachedData is already replaced at this point, so the listeners of the list events, and after
    // them those of onRecached, read the new stats.
    CallRecachingEvents();
    onRecached.Invoke();
}

// A listener that calls MakeCaches finds the lists further down still pending. They are raised
// within that inner call, and this outer pass then meets their cleared states and skips them, so
// no event is raised twice for one change.
void BaseCharacterEntity::CallRecachingEvents()
{
    using base_character_entity_core::RaiseRecachedList;
    RaiseRecachedList(_selectableWeaponSetsRecachingState, onSelectableWeaponSetsOperation);
    RaiseRecachedList(_attributesRecachingState, onAttributesOperation);
    RaiseRecachedList(_skillsRecachingState, onSkillsOperation);
    RaiseRecachedList(_buffsRecachingState, onBuffsOperation);
    RaiseRecachedList(_equipItemsRecachingState, onEquipItemsOperation);
    RaiseRecachedList(_nonEquipItemsRecachingState, onNonEquipItemsOperation);
    RaiseRecachedList(_summonsRecachingState, onSummonsOperation);
}

// Hands the equipment to each model that Models gives. The lists are copied into vectors once and
// shared by both views, so the third-person and the first-person model are dressed from the same
// state.
void BaseCharacterEntity::SetEquipItemsModels(bool keepAppearanceIfOnlyRounds)
{
    namespace detail = base_character_entity_models;
    std::vector<CharacterItem> items;
    for (int i = 0; i < EquipItems().Count(); ++i)
        items.push_back(EquipItems().Get(i));
    std::vector<Korvane::EquipWeapons> sets;
    for (int i = 0; i < SelectableWeaponSets().Count(); ++i)
        sets.push_back(SelectableWeaponSets().Get(i));
    for (const auto& model : detail::Models(*this)) {
        // The first call lets a model keep its appearance when only rounds differ. The other
        // dresses it anew, and Forget means that nothing here waits for it to finish, so the new
        // look may not be in place on return.
        if (keepAppearanceIfOnlyRounds)
            model->SetEquipItemsKeepingAppearance(items, sets, EquipWeaponSet(), IsWeaponsSheathed());
        else
            model->SetEquipItems(items, sets, EquipWeaponSet(), IsWeaponsSheathed()).Forget();
    }
}

// This and the three methods below go through Models, so on the owner client the first-person
// model gets the same call as the third-person one.
void BaseCharacterEntity::PlayJumpAnimation()
{
    for (const auto& model : base_character_entity_models::Models(*this))
        model->PlayJumpAnimation();
}

void BaseCharacterEntity::PlayPickupAnimation()
{
    for (const auto& model : base_character_entity_models::Models(*this))
        model->PlayPickupAnimation();
}

void BaseCharacterEntity::PlayHitAnimation()
{
    for (const auto& model : base_character_entity_models::Models(*this))
        model->PlayHitAnimation();
}

void BaseCharacterEntity::SetModelIsDead(bool isDead)
{
    for (const auto& model : base_character_entity_models::Models(*this))
        model->SetIsDead(isDead);
}

// The making of the nameplate is left to the installed IEntityNameplates. With none installed, or
// without a template, the character simply gets no nameplate.
void BaseCharacterEntity::InstantiateUI(const Engine::Ref<Engine::SceneObject>& uiTemplate)
{
    if (!uiTemplate)
        return;
    if (const std::shared_ptr<IEntityNameplates>& nameplates = IEntityNameplates::Installed())
        nameplates->MakeCharacterNameplate(*this, uiTemplate);
}

void BaseCharacterEntity::AddClientDecorations(const std::vector<Engine::Ref<Engine::SceneObject>>& objects,
                                               const std::vector<Engine::Ref<Engine::SceneObject>>& miniMapObjects,
                                               const Engine::Ref<Engine::SceneObject>& uiTemplate)
{
    // Null entries in either list are skipped, so lists with unset slots can be passed as they
    // are.
    Engine::Transform& self = GetTransform();
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            Engine::Instantiate(*object, self.Position(), self.Rotation(), self);
    // The entity's own transform stands in until InitialRequiredComponents has filled the minimap
    // one, and again after Clean.
    Engine::Transform& miniMap = miniMapUiTransform ? *miniMapUiTransform : self;
    for (const Engine::Ref<Engine::SceneObject>& object : miniMapObjects)
        if (object)
            Engine::Instantiate(*object, miniMap.Position(), miniMap.Rotation(), miniMap);
    InstantiateUI(uiTemplate);
}

// Needs both a template and an installed bubble service; if either is missing, the message gets no
// bubble and the caller is not told.
void BaseCharacterEntity::InstantiateChatBubble(Engine::Ref<UIChatMessage> uiTemplate, const ChatMessage& chatMessage,
                                                float destroyDelay)
{
    if (!uiTemplate)
        return;
    if (const std::shared_ptr<IEntityChatBubbles>& bubbles = IEntityChatBubbles::Installed())
        bubbles->MakeChatBubble(*this, uiTemplate, chatMessage, destroyDelay);
}

// The target is synced as an object id, with 0 for no target. GetTargetEntity turns the id back
// into an entity, so every peer looks the target up among its own spawned objects.
void BaseCharacterEntity::SetTargetEntity(const Engine::Ref<BaseGameEntity>& entity)
{
    if (!entity) {
        targetEntityId = 0;
        return;
    }
    targetEntityId = entity->GetObjectId();
    targetEntityId.SendNow();
}

// Null does not only mean that no target is set: the network manager may be missing, the id may
// not be spawned on this peer, or the object found may have no BaseGameEntity.
Engine::Ref<BaseGameEntity> BaseCharacterEntity::GetTargetEntity() const
{
    const Engine::ObjectId objectId = targetEntityId.Value();
    if (objectId == 0)
        return {};
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    if (!manager)
        return {};
    // Asked several times a frame of every chasing monster: the search of the spawned objects and of the found
    // object's components is made again only once the id, the manager or the target's spawning has changed.
    TargetLookup& kept = _targetLookup;
    if (kept.objectId == objectId && kept.manager == manager && kept.entity) {
        // The id alone is not enough. An object that was despawned and spawned again under the
        // same id would pass that test, and the spawn serial tells the two apart.
        if (const Engine::NetworkIdentity* identity = kept.identity.Get();
            identity != nullptr && identity->IsSpawned() && identity->GetObjectId() == objectId &&
            identity->SpawnSerial() == kept.spawnSerial)
            return kept.entity;
    }
    Engine::Ref<Engine::NetworkIdentity> identity = manager->FindSpawned(objectId);
    if (!identity)
        return {};
    Engine::Ref<BaseGameEntity> entity = identity->Owner().GetComponent<BaseGameEntity>();
    // A found object without a BaseGameEntity is stored as a null entity. The test above then
    // fails on kept.entity, so the search is repeated on the next call.
    kept.objectId = objectId;
    kept.spawnSerial = identity->SpawnSerial();
    kept.manager = std::move(manager);
    kept.identity = std::move(identity);
    kept.entity = entity;
    return entity;
}

// The slot index is printed as a number, not as a character: "Ring" with slot 1 gives "Ring:1".
std::string BaseCharacterEntity::GetEquipPosition(const std::string& equipPositionId, uint8_t equipSlotIndex)
{
    return fmt::format("{}:{}", equipPositionId, equipSlotIndex);
}

void BaseCharacterEntity::SendClientState(int64_t writeTimestamp)
{
    // Sent for every character each tick: the kept movement is passed as it is, not through a copy of its handle.
    BaseGameEntity::SendClientState(writeTimestamp);
}

void BaseCharacterEntity::SendServerState(int64_t writeTimestamp)
{
    // Sent for every character each tick: the kept movement is passed as it is, not through a copy of its handle.
    BaseGameEntity::SendServerState(writeTimestamp);
}

// The movement component takes its own bytes from the reader. Without one, the reader is left
// where it stood; the same holds for the client side below.
void BaseCharacterEntity::ReadClientStateAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader)
{
    if (Engine::Ref<IEntityMovementComponent> movement = Movement())
        movement->ReadClientStateAtServer(peerTimestamp, reader);
}

void BaseCharacterEntity::ReadServerStateAtClient(int64_t peerTimestamp, Engine::BinaryReader& reader)
{
    if (Engine::Ref<IEntityMovementComponent> movement = Movement())
        movement->ReadServerStateAtClient(peerTimestamp, reader);
}

// Attach points that are already set are kept, and components are looked for before any is added.
// A second call therefore finds what the first one put in place instead of adding it twice.
void BaseCharacterEntity::InitialRequiredComponents()
{
    DamageableEntity::InitialRequiredComponents();
    Engine::Ref<Engine::Transform> self(GetTransform());
    if (!meleeDamageTransform)
        meleeDamageTransform = self;
    // Has to follow the melee default: with only the melee point set, missiles share it, and with
    // neither set both end up at the entity's own transform.
    if (!missileDamageTransform)
        missileDamageTransform = meleeDamageTransform;
    if (!characterUiTransform)
        characterUiTransform = self;
    if (!miniMapUiTransform)
        miniMapUiTransform = self;
    if (!chatBubbleTransform)
        chatBubbleTransform = self;
    ModelManager = Owner().GetComponent<CharacterModelManager>();
    if (!ModelManager)
        ModelManager = Owner().AddComponent<CharacterModelManager>();
    // Only its presence on the object is ensured; unlike the other components, it gets no
    // reference kept here.
    if (!Owner().GetComponent<CharacterActionComponentManager>())
        Owner().AddComponent<CharacterActionComponentManager>();
    // The search is for the interface, so an implementation already on the object wins and the
    // default is added only when there is none. Reload, skill use and charge below follow the same
    // pattern.
    AttackComponent = Owner().GetComponent<ICharacterAttackComponent>();
    if (!AttackComponent)
        AttackComponent =
            Engine::Ref<ICharacterAttackComponent>(Owner().AddComponent<DefaultCharacterAttackComponent>());
    ReloadComponent = Owner().GetComponent<ICharacterReloadComponent>();
    if (!ReloadComponent)
        ReloadComponent =
            Engine::Ref<ICharacterReloadComponent>(Owner().AddComponent<DefaultCharacterReloadComponent>());
    UseSkillComponent = Owner().GetComponent<ICharacterUseSkillComponent>();
    if (!UseSkillComponent)
        UseSkillComponent =
            Engine::Ref<ICharacterUseSkillComponent>(Owner().AddComponent<DefaultCharacterUseSkillComponent>());
    ChargeComponent = Owner().GetComponent<ICharacterChargeComponent>();
    if (!ChargeComponent)
        ChargeComponent =
            Engine::Ref<ICharacterChargeComponent>(Owner().AddComponent<DefaultCharacterChargeComponent>());
    RecoveryComponent = Owner().GetComponent<CharacterRecoveryComponent>();
    if (!RecoveryComponent)
        RecoveryComponent = Engine::Ref<CharacterRecoveryComponent>(Owner().AddComponent<CharacterRecoveryComponent>());
    SkillAndBuffComponent = Owner().GetComponent<CharacterSkillAndBuffComponent>();
    if (!SkillAndBuffComponent)
        SkillAndBuffComponent =
            Engine::Ref<CharacterSkillAndBuffComponent>(Owner().AddComponent<CharacterSkillAndBuffComponent>());
    LadderComponent = Owner().GetComponent<CharacterLadderComponent>();
    if (!LadderComponent)
        LadderComponent = Engine::Ref<CharacterLadderComponent>(Owner().AddComponent<CharacterLadderComponent>());
}

void BaseCharacterEntity::EntityAwake()
{
    BaseGameEntity::EntityAwake();
    // Forced, because no list need have a pending change yet, and without a rebuild the stats
    // would read 0.
    ForceMakeCaches();
    // Starting off the ground makes the first grounded frame on the server count as a landing.
    // That fall is measured from the position stored on the next line.
    _lastGrounded = false;
    _lastGroundedPosition = GetTransform().Position();
    // The helpers are picked once by dimension and kept until Clean, so a later change of the
    // instance's dimension type does not reach a character that is already awake.
    if (base_character_entity_core::IsDimension2D()) {
        AttackPhysicFunctions = std::make_unique<PhysicFunctions2D>(64);
        FindPhysicFunctions = std::make_unique<PhysicFunctions2D>(128);
    } else {
        AttackPhysicFunctions = std::make_unique<PhysicFunctions>(64);
        FindPhysicFunctions = std::make_unique<PhysicFunctions>(128);
    }
}

void BaseCharacterEntity::EntityOnDestroy()
{
    DamageableEntity::EntityOnDestroy();
}

void BaseCharacterEntity::PrefetchForUpdate() const
{
    // The movement's gates and speed ask each action component whether it is under way and read the stats cache;
    // the update reads the model manager. Each is an object of its own, cold after a frame through every entity.
    AttackComponent.Prefetch();
    UseSkillComponent.Prefetch();
    ReloadComponent.Prefetch();
    ChargeComponent.Prefetch();
    CachedData.Prefetch();
    ModelManager.Prefetch();
}

void BaseCharacterEntity::PrefetchTargetLookup() const noexcept
{
    // These are only hints to the processor and change no result. The lookup is hinted at its
    // first and its last byte because it may straddle a cache line boundary, where a single hint
    // would bring in just the first part.
    __builtin_prefetch(&targetEntityId);
    __builtin_prefetch(&_targetLookup);
    __builtin_prefetch(reinterpret_cast<const char*>(&_targetLookup) + sizeof(TargetLookup) - 1);
    __builtin_prefetch(&currentHp);
}

// The order matters. The caches come first because later steps read stats from them, and the lobby
// and dead-height checks come before the movement switch because they can clear allowMove. The
// models follow, so that they show the state this frame ended up with.
void BaseCharacterEntity::EntityUpdate()
{
    MakeCaches();
    const float deltaTime = Engine::Time::UnscaledDeltaTime();
    const bool is2D = base_character_entity_core::IsDimension2D();
    Engine::Transform& transform = GetTransform();

    // Refreshed on each frame spent inside, so once the character has left, it holds the last
    // moment it was in a safe area.
    if (IsInSafeArea())
        LastInSafeAreaTime = static_cast<float>(Engine::Time::UnscaledSeconds());

    if (IsServer()) {
        // Hit boxes are stored under the server's timestamp, so that they can later be compared
        // with where they stood at an earlier server time. The compensation manager decides
        // whether to store at all and how long the history may grow.
        if (Engine::Ref<ILagCompensationManager> lagCompensation = LagCompensationManager();
            lagCompensation && lagCompensation->ShouldStoreHitBoxesTransformHistory())
            AddHitBoxesTransformHistory(Manager()->ServerTimestamp(), lagCompensation->MaxHistorySize());
        if (!is2D) {
            const Korvane::MovementState state = MovementState();
            // Climbing counts as ground: catching hold during a fall ends that fall, and letting
            // go starts a new one from the height of the climb.
            const bool isGrounded = MovementStateExtensions::Has(state, MovementState::IsGrounded) ||
                                    MovementStateExtensions::Has(state, MovementState::IsClimbing);
            // A landing is the step from off the ground to on it. The stored position stood still
            // during the fall: having left the ground at height 10 and landed at 3, the character
            // stands at 3 while the rule is given the position at 10.
            if (isGrounded && !_lastGrounded)
                if (Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule())
                    rule->ApplyFallDamage(*this, _lastGroundedPosition);
            // Both fields are updated after the landing test. Done earlier, the test could never
            // succeed, and the start of the fall would be overwritten with the place of landing.
            _lastGrounded = isGrounded;
            if (isGrounded)
                _lastGroundedPosition = transform.Position();
        }
    }

    // Starts out false for a passenger. The steps below can only take movement away, so one reason
    // to stand still is enough.
    bool allowMove = !PassengingVehicleEntity();
    // In the lobby the character is put back at its parent's origin on every frame, and its
    // movement is switched off so that the two do not pull against each other.
    if (Engine::Ref<BaseGameNetworkManager> manager = CurrentGameManager(); manager && manager->IsLobby()) {
        transform.SetLocalPosition(Engine::Vec3(0.0f));
        transform.SetLocalRotation(Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        allowMove = false;
    }

    // The dead-height test waits while this countdown runs, and the frame that uses it up still
    // skips the test: with 0.05 left and a frame of 0.1 it drops to -0.05, and the test is made
    // from the next frame on.
    if (RespawnGroundedCheckCountDown > 0) {
        RespawnGroundedCheckCountDown -= deltaTime;
    } else if (!is2D) {
        // Without map info there is no dead height. Below it, movement stops on clients and server
        // alike, but only the server takes the life.
        if (Engine::Ref<BaseMapInfo> mapInfo = CurrentMapInfo();
            mapInfo && transform.Position().y <= mapInfo->DeadY()) {
            allowMove = false;
            // A dead character is not killed again while it lies there.
            if (IsServer() && CurrentHp() > 0) {
                // Health goes to 0 before Killed runs, so the code it calls already sees a dead
                // character. The character's own info is passed as the source, since no other
                // entity struck the blow.
                SetCurrentHp(0);
                Killed(GetInfo());
            }
        }
    }

    if (RespawnInvincibleCountDown > 0)
        RespawnInvincibleCountDown -= deltaTime;

    // Asked on every frame at zero health rather than only at the moment of death, so a character
    // that is dead for any reason does not stay in its seat.
    if (CurrentHp() < 1)
        ExitVehicleAndForget();

    // Through the entity component's own switch, which also takes a character controller out of the world: a rider
    // whose capsule stayed would shove the vehicle it sits in.
    if (Engine::Ref<IEntityMovementComponent> movement = Movement(); movement && movement->IsEnabled() != allowMove) {
        // Reached only when the switch changes. The movement is stopped while it is still enabled,
        // so that it has no old motion to resume once it is switched back on.
        if (!allowMove)
            movement->StopMove();
        movement->SetIsEnabled(allowMove);
    }

    if (ModelManager) {
        // Both calls mostly change nothing, frame after frame. While the manager has changed nothing since last
        // frame's calls, made on foot, changed nothing, the vehicle call would change nothing again and the hide call
        // only for another answer: neither is made, and the manager's record is left unread.
        CharacterModelManager& manager = *ModelManager;
        const bool riding = static_cast<bool>(PassengingVehicleEntity());
        // Read before the two calls and compared after them: an equal serial shows that they
        // changed nothing, and only then may the next frame leave them out.
        const std::uint64_t serial = manager.StateSerial();
        const bool settled = !riding && _settledModelManager == ModelManager && serial == _settledModelSerial;
        if (!settled)
            manager.UpdatePassengingVehicle(riding ? PassengingVehicleType() : nullptr, PassengingVehicleSeatIndex());
        Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
        // Whether to hide depends on the playing character as well as on this one, so the
        // manager's serial cannot vouch for it. It is worked out on each frame and passed on when
        // it differs, even in the settled state.
        const bool hide = playing && GameEntityExtensions::IsHideFrom(*this, *playing);
        if (!settled || hide != _settledModelHide)
            manager.SetIsHide(CharacterModelManager::HIDE_SETTER_ENTITY, hide);
        if (riding || manager.StateSerial() != serial) {
            // Forgetting the manager makes the next frame repeat both calls. That holds for every
            // frame spent riding, and for the frame after any change, until one pass on foot
            // leaves the serial alone.
            _settledModelManager.Reset();
        } else {
            if (!(_settledModelManager == ModelManager))
                _settledModelManager = ModelManager;
            _settledModelSerial = serial;
            _settledModelHide = hide;
        }
    }
    const Engine::Ref<GameInstance>& instance = GameInstance::Singleton();
    // Without a client, nothing is animated unless the game instance asks for animation on the
    // server.
    if (IsClient() || (instance && instance->updateAnimationAtServer)) {
        // Shared by both models, so that the two views are given the same state. The setters come
        // before UpdateAnimation, which then advances by this frame's values rather than by the
        // last ones.
        const auto animate = [this, deltaTime](BaseCharacterModel& model) {
            model.SetIsDead(IsDead());
            model.SetMoveAnimationSpeedMultiplier(MoveAnimationSpeedMultiplier());
            model.SetMovementState(MovementState(), ExtraMovementState(), Direction2D().ToVector2(),
                                   CachedData && CachedData->FreezeAnimation());
            model.UpdateAnimation(deltaTime);
        };
        // The same model as CharacterModel() gives, compared where it is kept rather than through copies.
        const Engine::Ref<BaseCharacterModel>* active = ModelManager ? &ModelManager->ActiveTpsModel() : nullptr;
        // The cast is made again only when the model has changed. The uncast model is remembered
        // beside the result, so a model that is not a BaseCharacterModel is kept with a null cast
        // and is not tried again on each frame.
        if (!(active != nullptr && *active ? *active == _castModel : model == _castModel)) {
            Engine::Ref<GameEntityModel> current = CharacterModel();
            _castCharacterModel = current.As<BaseCharacterModel>();
            _castModel = std::move(current);
        }
        if (Engine::Ref<BaseCharacterModel> tps = _castCharacterModel)
            animate(*tps);
        // An inactive first-person model is skipped, and nobody but the owner client animates one.
        if (IsOwnerClient())
            if (Engine::Ref<BaseCharacterModel> fps = FpsModel().As<BaseCharacterModel>();
                fps && fps->Owner().ActiveInHierarchy())
                animate(*fps);
    }

    // Counts frames until the models are dressed again, with 0 for nothing pending. From 3, two
    // frames pass and the third refreshes. Setting the counter again in the meantime puts the
    // refresh off, so a burst of changes ends in one refresh.
    if (_countDownToUpdateAppearances >= 1) {
        const bool refreshNow = _countDownToUpdateAppearances == 1;
        // Lowered before the refresh, so that a count set while the refresh runs is not reduced or
        // lost.
        --_countDownToUpdateAppearances;
        if (refreshNow)
            SetEquipItemsModels(!std::exchange(_appearanceChangedBeyondLists, false));
    }
}

// Lets go of what the character holds, in an order where each step still has what it needs:
// interface objects before their handles, then components and caches, and the listeners at the
// end.
void BaseCharacterEntity::Clean()
{
    DamageableEntity::Clean();
    meleeDamageTransform.Reset();
    missileDamageTransform.Reset();
    characterUiTransform.Reset();
    miniMapUiTransform.Reset();
    chatBubbleTransform.Reset();
    race.Reset();
    // The handle tells whether there is a nameplate to destroy, so it is reset only after that.
    // The chat bubble below is handled in the same order.
    if (UICharacterEntity)
        if (const std::shared_ptr<IEntityNameplates>& nameplates = IEntityNameplates::Installed())
            nameplates->DestroyCharacterNameplate(*this);
    UICharacterEntity.Reset();
    if (UIChatBubble)
        if (const std::shared_ptr<IEntityChatBubbles>& bubbles = IEntityChatBubbles::Installed())
            bubbles->DestroyChatBubble(*this);
    UIChatBubble.Reset();
    // Only the references are dropped here. The components are not removed from the object, so a
    // later InitialRequiredComponents can find them again.
    AttackComponent.Reset();
    UseSkillComponent.Reset();
    ReloadComponent.Reset();
    ChargeComponent.Reset();
    RecoveryComponent.Reset();
    SkillAndBuffComponent.Reset();
    LadderComponent.Reset();
    ModelManager.Reset();
    // Reset along with the manager: if the same one were found again later, a leftover handle
    // could make the update take its models as settled and skip the calls.
    _settledModelManager.Reset();
    AttackPhysicFunctions.reset();
    FindPhysicFunctions.reset();
    // The cache is held in two places. Dropping CachedData alone would leave the manager's entry
    // for this character behind.
    CharacterDataCacheManager::RemoveCaches(*this);
    CachedData.Reset();
    _restrictBuffTags.clear();
    // Listeners are removed last, so anything raised by the steps above still reaches them. A new
    // event on this class needs its own line here, or its listeners would stay attached after the
    // clean-up.
    onRecached.RemoveAllListeners();
    onAttackRoutine.RemoveAllListeners();
    onUseSkillRoutine.RemoveAllListeners();
    onLaunchDamageEntity.RemoveAllListeners();
    onApplyBuff.RemoveAllListeners();
    onRemoveBuff.RemoveAllListeners();
    onBuffHpRecovery.RemoveAllListeners();
    onBuffHpDecrease.RemoveAllListeners();
    onBuffMpRecovery.RemoveAllListeners();
    onBuffMpDecrease.RemoveAllListeners();
    onBuffStaminaRecovery.RemoveAllListeners();
    onBuffStaminaDecrease.RemoveAllListeners();
    onBuffFoodRecovery.RemoveAllListeners();
    onBuffFoodDecrease.RemoveAllListeners();
    onBuffWaterRecovery.RemoveAllListeners();
    onBuffWaterDecrease.RemoveAllListeners();
    onNotifyEnemySpotted.RemoveAllListeners();
    onNotifyEnemySpottedByAlly.RemoveAllListeners();
    onIdChange.RemoveAllListeners();
    onCharacterNameChange.RemoveAllListeners();
    onLevelChange.RemoveAllListeners();
    onExpChange.RemoveAllListeners();
    onIsImmuneChange.RemoveAllListeners();
    onCurrentMpChange.RemoveAllListeners();
    onCurrentFoodChange.RemoveAllListeners();
    onCurrentWaterChange.RemoveAllListeners();
    onEquipWeaponSetChange.RemoveAllListeners();
    onIsWeaponsSheathedChange.RemoveAllListeners();
    onPitchChange.RemoveAllListeners();
    onLookPositionChange.RemoveAllListeners();
    onAimPositionChange.RemoveAllListeners();
    onTargetEntityIdChange.RemoveAllListeners();
    onSelectableWeaponSetsOperation.RemoveAllListeners();
    onAttributesOperation.RemoveAllListeners();
    onSkillsOperation.RemoveAllListeners();
    onSkillUsagesOperation.RemoveAllListeners();
    onBuffsOperation.RemoveAllListeners();
    onEquipItemsOperation.RemoveAllListeners();
    onNonEquipItemsOperation.RemoveAllListeners();
    onSummonsOperation.RemoveAllListeners();
}

}  // namespace Korvane
