/*
 * Runs the life of an entity that can be hit: its health, immunity, hit boxes and reactions to
 * damage. ApplyDamage raises the receiving event, lets the damage rules run unless the entity is
 * immune, then broadcasts the outcome and raises the received event. The broadcast drives authored
 * events, and on clients combat text, effects and animation. Hit boxes are gathered at start and
 * given their list positions; on the server each update may record their transforms for a lag
 * compensation manager, which rewinding relies on. Health changes reach listeners through a relay
 * joined in OnSetup and removed on destruction.
 */
#include "game/entities/combat/damageable_entity.h"
#include "game/models/game_entity_model.h"
#include "game/models/model_interfaces.h"

#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/core/dev_ext_utils.h"
#include "game/data/damage_element.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/combat/lag_compensation_manager.h"
#include "game/entities/entity_info.h"
#include "game/entities/game_entity_extensions.h"
#include "game/entities/gameplay_screen.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Korvane {

namespace DamageableEntityDetail {

/// The instigator's live entity, looked up among the objects spawned on this peer; empty once it is gone.
Engine::Ref<IGameEntity> FindInstigatorEntity(const DamageableEntity& self, const EntityInfo& instigator)
{
    // Object id 0 means no instigator object, so it is never looked up.
    Engine::Ref<Engine::NetworkManager> manager = self.Manager();
    if (!manager || instigator.ObjectId == 0)
        return {};
    Engine::Ref<Engine::NetworkIdentity> identity = manager->FindSpawned(instigator.ObjectId);
    if (!identity)
        return {};
    return identity->GetComponent<BaseGameEntity>().As<IGameEntity>();
}

// Joined and left through the Awake and OnDestroy hooks below, so player notifications hang on the
// same event as other listeners and ReceivedDamage needs no knowledge of them.
void JoinDamageHitNotify(DamageableEntity& entity)
{
    entity.onReceivedDamage.AddListener(entity, &DamageableEntity::OnReceivedDamage_DamageHitNotify);
}

void LeaveDamageHitNotify(DamageableEntity& entity)
{
    entity.onReceivedDamage.RemoveListener(entity, &DamageableEntity::OnReceivedDamage_DamageHitNotify);
}

}  // namespace DamageableEntityDetail

DEV_EXT_INSTANCE_HOOK(DamageableEntity, "Awake", &DamageableEntityDetail::JoinDamageHitNotify);
DEV_EXT_INSTANCE_HOOK(DamageableEntity, "OnDestroy", &DamageableEntityDetail::LeaveDamageHitNotify);

// Sent unreliably: a lost message costs a peer one combat text with its events and effects, but no
// health, which lives in currentHp.
DamageableEntity::DamageableEntity()
{
    RegisterCall(Engine::CallKind::Broadcast, &DamageableEntity::RpcAppendCombatText, 0,
                 Engine::DeliveryMethod::Unreliable);
}

DamageableEntity::~DamageableEntity() = default;

Engine::Ref<Engine::Transform> DamageableEntity::OpponentAimTransform() const
{
    return opponentAimTransform;
}

Engine::Ref<SafeArea> DamageableEntity::SafeArea() const
{
    return _safeArea;
}

void DamageableEntity::SetSafeArea(Engine::Ref<Korvane::SafeArea> value)
{
    _safeArea = std::move(value);
}

bool DamageableEntity::IsInSafeArea() const
{
    return static_cast<bool>(_safeArea);
}

// Immunity has three sources: the flag, standing in a safe area, and a grace period after leaving
// one. EntityUpdate stamps LastInSafeAreaTime while the entity is inside, so the grace period
// counts from the last update spent there. Both places must use the unscaled clock, or the
// difference would be meaningless.
bool DamageableEntity::IsImmune() const
{
    return isImmune.Value() || IsInSafeArea() ||
           static_cast<float>(Engine::Time::UnscaledSeconds()) - LastInSafeAreaTime <
               EXIT_SAFE_AREA_INVINCIBLE_DURATION;
}

void DamageableEntity::SetIsImmune(bool value)
{
    isImmune = value;
}

int32_t DamageableEntity::CurrentHp() const
{
    return currentHp.Value();
}

void DamageableEntity::SetCurrentHp(int32_t value)
{
    currentHp = value;
}

// Both sides are converted before dividing; in integers 30 of 120 would give 0 and not 0.25.
float DamageableEntity::HpRate() const
{
    return static_cast<float>(CurrentHp()) / static_cast<float>(MaxHp());
}

void DamageableEntity::ApplyDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                                   const DamageMap& damageAmounts, const CharacterItem& weapon,
                                   Engine::Ref<BaseSkill> skill, int32_t skillLevel, int32_t randomSeed)
{
    // Copies: a listener or the rules may change the originals while the hit runs. The damage step may reduce the
    // amounts of this hit's own map, and the reactions after it see them reduced; the caller's map stays as it was.
    const EntityInfo instigatorCopy = instigator;
    const CharacterItem weaponCopy = weapon;
    DamageMap amounts = damageAmounts;
    ReceivingDamage(position, fromPosition, instigatorCopy, amounts, weaponCopy, skill, skillLevel);
    // These values stand when the entity is immune: the damage step is skipped, but the reactions
    // still run and report Immune with a total of 0.
    CombatAmountType combatAmountType = CombatAmountType::Immune;
    int32_t totalDamage = 0;
    if (!IsImmune())
        ApplyReceiveDamage(position, fromPosition, instigatorCopy, amounts, weaponCopy, skill, skillLevel, randomSeed,
                           combatAmountType, totalDamage);
    // A direct hit carries no buff and is not damage over time, which lets ReceivedDamage choose a
    // source for the hit effects.
    ReceivedDamage(position, fromPosition, instigatorCopy, amounts, combatAmountType, totalDamage, weaponCopy, skill,
                   skillLevel, CharacterBuff::Empty, false);
}

// Called before the immunity test, so listeners also hear of hits that will do nothing. The
// attacker handed to them is empty when it is no longer spawned on this peer.
void DamageableEntity::ReceivingDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                                       const DamageMap& damageAmounts, const CharacterItem& weapon,
                                       Engine::Ref<BaseSkill> skill, int32_t skillLevel)
{
    onReceiveDamage.Invoke(position, fromPosition, DamageableEntityDetail::FindInstigatorEntity(*this, instigator),
                           damageAmounts, weapon, std::move(skill), skillLevel);
}

// Reports a finished hit twice: by broadcast to the peers and by event to local listeners. The
// broadcast carries only a source type and a data id, from which each client looks up the effects
// itself.
void DamageableEntity::ReceivedDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                                      const DamageMap& damageAmounts, CombatAmountType combatAmountType,
                                      int32_t totalDamage, const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                                      int32_t skillLevel, const CharacterBuff& buff, bool isDamageOverTime)
{
    HitEffectsSourceType sourceType = HitEffectsSourceType::None;
    int32_t sourceDataId = 0;
    // A miss or a damage-over-time tick keeps the source None. For a tick that dealt damage,
    // PlayHitEffects then plays the default effects but no hit animation, so repeated ticks do not
    // keep the model flinching.
    if (combatAmountType != CombatAmountType::Miss && !isDamageOverTime) {
        if (skill) {
            sourceType = HitEffectsSourceType::Skill;
            sourceDataId = skill->DataId();
        } else {
            // A skill wins over elements. Otherwise the first element in map order that is set and
            // is not the default one gives the effects; if there is none the id stays 0.
            sourceType = HitEffectsSourceType::DamageElement;
            const Engine::Ref<DamageElement> defaultElement = GameInstance::DefaultDamageElement();
            for (const auto& [element, amount] : damageAmounts) {
                if (element && element != defaultElement) {
                    sourceDataId = element->DataId();
                    break;
                }
            }
        }
    }
    CallRpcAppendCombatText(combatAmountType, sourceType, sourceDataId, totalDamage);
    // The skill is moved away here, so its data id has to be read before this call.
    onReceivedDamage.Invoke(position, fromPosition, DamageableEntityDetail::FindInstigatorEntity(*this, instigator),
                            combatAmountType, totalDamage, weapon, std::move(skill), skillLevel, buff,
                            isDamageOverTime);
}

// The order matters: an instigator in a safe area is refused even when it has no id, and one
// without an id is accepted before the ally test. Neutral instigators can deal damage, as only
// allies are refused.
bool DamageableEntity::CanReceiveDamageFrom(const EntityInfo& instigator) const
{
    if (instigator.IsInSafeArea)
        return false;
    if (instigator.Id.empty())
        return true;
    return !IsAlly(instigator);
}

bool DamageableEntity::IsNeutral(const EntityInfo& entityInfo) const
{
    return !IsAlly(entityInfo) && !IsEnemy(entityInfo);
}

void DamageableEntity::CallRpcAppendCombatText(CombatAmountType combatAmountType,
                                               HitEffectsSourceType hitEffectsSourceType,
                                               int32_t hitEffectsSourceDataId, int32_t amount)
{
    Call(&DamageableEntity::RpcAppendCombatText, combatAmountType, hitEffectsSourceType, hitEffectsSourceDataId,
         amount);
}

// The authored events fire on whichever peer runs this, a server without a client included; text,
// effects and animation need a client. Amount types not listed, such as Immune, raise no event but
// still reach the combat text.
void DamageableEntity::RpcAppendCombatText(CombatAmountType combatAmountType, HitEffectsSourceType hitEffectsSourceType,
                                           int32_t hitEffectsSourceDataId, int32_t amount)
{
    switch (combatAmountType) {
        case CombatAmountType::Miss:
            onDamageMissed.Invoke();
            break;
        case CombatAmountType::NormalDamage:
            onNormalDamageHit.Invoke();
            break;
        case CombatAmountType::CriticalDamage:
            onCriticalDamageHit.Invoke();
            break;
        case CombatAmountType::BlockedDamage:
            onBlockedDamageHit.Invoke();
            break;
        default:
            break;
    }
    if (!IsClient())
        return;
    // There may be no gameplay screen; the hit effects below play regardless.
    if (const Engine::Ref<IGameplayScreen>& screen = GameplayScreen::Current())
        screen->PrepareCombatText(Engine::Ref<DamageableEntity>(*this), combatAmountType, amount);
    PlayHitEffects(combatAmountType, hitEffectsSourceType, hitEffectsSourceDataId);
}

// Effects are chosen in layers: the instance's defaults first, replaced when the source id is
// found among the registered skills or elements. An unknown id therefore keeps the defaults.
void DamageableEntity::PlayHitEffects(CombatAmountType combatAmountType, HitEffectsSourceType hitEffectsSourceType,
                                      int32_t hitEffectsSourceDataId)
{
    if (combatAmountType != CombatAmountType::NormalDamage && combatAmountType != CombatAmountType::CriticalDamage &&
        combatAmountType != CombatAmountType::BlockedDamage)
        return;
    Engine::Ref<GameEntityModel> model = Model();
    if (!model)
        return;
    std::vector<AssetReferenceGameEffect> effects;
    if (Engine::Ref<GameInstance> instance = GameInstance::Singleton())
        effects = instance->RemoteDefaultDamageHitEffects();
    if (hitEffectsSourceType == HitEffectsSourceType::Skill) {
        auto found = GameInstance::Skills().find(hitEffectsSourceDataId);
        if (found != GameInstance::Skills().end() && found->second) {
            const std::vector<AssetReferenceGameEffect>* own = found->second->RemoteDamageHitEffects();
            // A known skill without a list of its own plays no effects at all; it does not fall
            // back to the defaults.
            effects = own != nullptr ? *own : std::vector<AssetReferenceGameEffect>{};
        }
    } else if (hitEffectsSourceType == HitEffectsSourceType::DamageElement) {
        auto found = GameInstance::DamageElements().find(hitEffectsSourceDataId);
        // The element's list replaces the defaults even when it is empty.
        if (found != GameInstance::DamageElements().end() && found->second)
            effects = found->second->RemoteDamageHitEffects();
    }
    if (hitEffectsSourceType != HitEffectsSourceType::None)
        PlayHitAnimation();
    // The hit animation may have changed the model; a model that went away plays nothing.
    if (model)
        model->InstantiateEffect(std::move(effects)).Forget();
}

// Hit animation is optional: a model that does not implement the interface is passed over, as is a
// missing model.
void DamageableEntity::PlayHitAnimation()
{
    if (Engine::Ref<IHittableModel> model = Model().As<IHittableModel>())
        model->PlayHitAnimation();
}

void DamageableEntity::SetModelIsDead(bool isDead)
{
    if (Engine::Ref<IDeadableModel> model = Model().As<IDeadableModel>())
        model->SetIsDead(isDead);
}

// The current time is read once, so every box is rewound against the same moment and their
// relative positions stay consistent. Without a manager it is 0.
void DamageableEntity::RewindHitBoxes(int64_t targetTime)
{
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    const int64_t currentTime = manager ? manager->ServerTimestamp() : 0;
    for (const Engine::Ref<DamageableHitBox>& hitBox : HitBoxes)
        if (hitBox)
            hitBox->Rewind(currentTime, targetTime);
}

void DamageableEntity::RestoreHitBoxes()
{
    for (const Engine::Ref<DamageableHitBox>& hitBox : HitBoxes)
        if (hitBox)
            hitBox->Restore();
}

// The component look-up is cached per network manager, because updates ask for it repeatedly. It
// is redone when the manager changes or the cached reference is empty, so a component added later
// is still found.
Engine::Ref<ILagCompensationManager> DamageableEntity::LagCompensationManager() const
{
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    if (!manager)
        return {};
    // Components are only ever appended to an object, so the first one found stays the first while it lives.
    if (manager != _lagCompensationOwner || !_lagCompensation) {
        _lagCompensationOwner = manager;
        _lagCompensation = manager->GetComponent<ILagCompensationManager>();
    }
    return _lagCompensation;
}

// For callers that have no history limit at hand; EntityUpdate already holds the manager and
// passes the limit itself. Static boxes do not move, so they are left before the look-up.
void DamageableEntity::AddHitBoxesTransformHistory(int64_t time)
{
    if (isStaticHitBoxes || HitBoxes.empty())
        return;
    // One look-up of the limit for all of the entity's boxes.
    int32_t maxSize = DamageableHitBox::DEFAULT_MAX_HISTORY_SIZE;
    if (Engine::Ref<ILagCompensationManager> lagCompensation = LagCompensationManager())
        maxSize = lagCompensation->MaxHistorySize();
    AddHitBoxesTransformHistory(time, maxSize);
}

void DamageableEntity::AddHitBoxesTransformHistory(int64_t time, int32_t maxSize)
{
    if (isStaticHitBoxes || HitBoxes.empty())
        return;
    // Every box, its transform and its history lie apart in memory and are cold by now: asking for all of them
    // before the first is recorded lets their loads overlap instead of following one another.
    for (const Engine::Ref<DamageableHitBox>& hitBox : HitBoxes)
        if (const DamageableHitBox* box = hitBox.Get())
            box->PrefetchHistory();
    for (const Engine::Ref<DamageableHitBox>& hitBox : HitBoxes)
        if (hitBox)
            hitBox->AddTransformHistory(time, maxSize);
}

// A pure speed hint that changes no state. Call the stages in rising order with other work in
// between: 0 asks for the list header, 1 for its storage, 2 for the boxes, 3 for their fields and
// later ones for the history. Each stage reads memory the one before it requested, so running them
// back to back would wait on the very loads they are meant to hide.
void DamageableEntity::PrefetchHitBoxHistory(int stage) const noexcept
{
    switch (stage) {
        case 0:
            // The fields the record tests and the list's header, on lines that the update may not otherwise touch
            // before it.
            __builtin_prefetch(&isStaticHitBoxes);
            __builtin_prefetch(&HitBoxes);
            // The last byte is requested as well, in case the header straddles two cache lines.
            __builtin_prefetch(reinterpret_cast<const char*>(&HitBoxes + 1) - 1);
            __builtin_prefetch(&_lagCompensationOwner);
            __builtin_prefetch(reinterpret_cast<const char*>(&_lagCompensation + 1) - 1);
            break;
        case 1:
            if (!HitBoxes.empty()) {
                const auto* first = reinterpret_cast<const char*>(HitBoxes.data());
                const auto* last = reinterpret_cast<const char*>(HitBoxes.data() + HitBoxes.size()) - 1;
                // Steps by 64 bytes, a common cache line size. For 160 bytes of references it asks
                // at offsets 0, 64 and 128; if the storage starts 60 bytes into a line, its end
                // lies in a fourth line, which the separate request for the last byte covers.
                for (const char* at = first; at < last; at += 64)
                    __builtin_prefetch(at);
                __builtin_prefetch(last);
            }
            break;
        case 2:
            for (const Engine::Ref<DamageableHitBox>& hitBox : HitBoxes)
                hitBox.Prefetch();
            break;
        case 3:
            for (const Engine::Ref<DamageableHitBox>& hitBox : HitBoxes)
                if (const DamageableHitBox* box = hitBox.Get())
                    box->PrefetchFields();
            break;
        default:
            // A box is asked for its transform only while it is active, when it surely has one, as nothing here may
            // throw; the record itself leaves no box out.
            for (const Engine::Ref<DamageableHitBox>& hitBox : HitBoxes)
                if (const DamageableHitBox* box = hitBox.Get(); box != nullptr && box->IsActiveAndEnabled())
                    box->PrefetchHistory();
            break;
    }
}

// Fallback for an entity without authored boxes: one trigger box that encloses all colliders on
// the entity's own object, in the 2D or 3D physics that the game instance selects. Without a game
// instance it builds the 3D form.
void DamageableEntity::CreateHitBoxes()
{
    Engine::SceneObject& hitBoxesObject = Engine::CreateObject("_HitBoxes", GetTransform());
    const Engine::Vec3 entityPosition = GetTransform().Position();
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    const bool is2D = instance && instance->DimensionType() == DimensionType::Dimension2D;
    if (!is2D) {
        Engine::Bounds bounds = Engine::Bounds::Empty();
        for (const Engine::Ref<Engine::Collider>& collider : Owner().GetComponents<Engine::Collider>())
            bounds.Encapsulate(collider->GetBounds());
        // Without any collider bounds the box shrinks to a point at the entity, so a hit box
        // object still exists and the list is not empty.
        if (bounds.IsEmpty())
            bounds = Engine::Bounds(entityPosition, Engine::Vec3(0.0f));
        auto& box = hitBoxesObject.AddComponent<Engine::BoxCollider>();
        box.SetIsTrigger(true);
        // Collider bounds are in world space while the centre is relative to the box's object: an
        // entity at x = 10 with bounds centred on x = 11 gets a centre of x = 1.
        box.SetCenter(bounds.center - entityPosition);
        box.SetSize(bounds.Size());
    } else {
        Engine::Bounds bounds = Engine::Bounds::Empty();
        for (const Engine::Ref<Engine::Collider2D>& collider : Owner().GetComponents<Engine::Collider2D>())
            bounds.Encapsulate(collider->GetBounds());
        if (bounds.IsEmpty())
            bounds = Engine::Bounds(entityPosition, Engine::Vec3(0.0f));
        auto& box = hitBoxesObject.AddComponent<Engine::BoxCollider2D>();
        box.SetIsTrigger(true);
        const Engine::Vec3 offset = bounds.center - entityPosition;
        box.SetOffset(Engine::Vec2(offset.x, offset.y));
        box.SetSize(Engine::Vec2(bounds.Size().x, bounds.Size().y));
    }
    // The centre above was measured from the entity's position, so the child must sit exactly
    // there.
    hitBoxesObject.GetTransform().SetLocalPosition(Engine::Vec3(0.0f));
    // Shares the entity's layer, so queries filtered by layer treat the box like the entity.
    hitBoxesObject.SetLayer(Owner().Layer());
    HitBoxes = {Engine::Ref<DamageableHitBox>(hitBoxesObject.AddComponent<DamageableHitBox>())};
}

void DamageableEntity::OnSetup()
{
    BaseGameEntity::OnSetup();
    // Removing first keeps a repeated set-up from adding a second relay, which would raise
    // onCurrentHpChange twice for one change.
    currentHp.onChange.RemoveListeners(*this);
    currentHp.onChange.AddListener(*this, [this](bool, const int32_t& hp) { onCurrentHpChange.Invoke(hp); });
}

// The aim transform falls back to the combat text transform, so that one must be settled first;
// with neither authored, both are the entity's own.
void DamageableEntity::InitialRequiredComponents()
{
    BaseGameEntity::InitialRequiredComponents();
    if (!combatTextTransform)
        combatTextTransform = Engine::Ref<Engine::Transform>(GetTransform());
    if (!opponentAimTransform)
        opponentAimTransform = combatTextTransform;
}

void DamageableEntity::EntityStart()
{
    BaseGameEntity::EntityStart();
    HitBoxes = GetComponentsInChildren<DamageableHitBox>(true);
    if (HitBoxes.empty())
        CreateHitBoxes();
    // A box's number is its position in HitBoxes, so reordering the list after this would make the
    // numbers point at other boxes.
    for (std::size_t i = 0; i < HitBoxes.size(); ++i)
        if (HitBoxes[i])
            HitBoxes[i]->Setup(static_cast<uint8_t>(i));
    // Only entities whose boxes move are registered, since static ones never record a history.
    if (!isStaticHitBoxes)
        if (Engine::Ref<ILagCompensationManager> lagCompensation = LagCompensationManager())
            lagCompensation->AddDamageableEntity(*this);
}

void DamageableEntity::EntityOnDestroy()
{
    BaseGameEntity::EntityOnDestroy();
    // The relay captures this entity by raw pointer, so it must not outlive it.
    currentHp.onChange.RemoveListeners(*this);
    if (Engine::Ref<ILagCompensationManager> lagCompensation = LagCompensationManager())
        lagCompensation->RemoveDamageableEntity(*this);
}

void DamageableEntity::EntityUpdate()
{
    // The dead state is pushed to the model on each update, so a model that was swapped in
    // meanwhile picks it up without an event.
    SetModelIsDead(DamageableEntityExtensions::IsDead(Engine::Ref<IDamageableEntity>(*this)));
    // Refreshed for as long as the entity stays inside; the last stamp left behind starts the
    // grace period in IsImmune.
    if (IsInSafeArea())
        LastInSafeAreaTime = static_cast<float>(Engine::Time::UnscaledSeconds());
    if (IsServer()) {
        Engine::Ref<ILagCompensationManager> lagCompensation = LagCompensationManager();
        // Manager() can be used without a test here: a lag compensation manager is only ever
        // returned when the network manager exists.
        if (lagCompensation && lagCompensation->ShouldStoreHitBoxesTransformHistory())
            AddHitBoxesTransformHistory(Manager()->ServerTimestamp(), lagCompensation->MaxHistorySize());
    }
    BaseGameEntity::EntityUpdate();
}

// Drops references and listeners so that a discarded entity keeps nothing else alive.
void DamageableEntity::Clean()
{
    BaseGameEntity::Clean();
    combatTextTransform = nullptr;
    opponentAimTransform = nullptr;
    for (Engine::AuthoredEvent<>* authored :
         {&onNormalDamageHit, &onCriticalDamageHit, &onBlockedDamageHit, &onDamageMissed}) {
        // Listeners added in code and bindings made in authored data are held apart, so both have
        // to be cleared.
        authored->RemoveAllListeners();
        authored->ClearBindings();
    }
    _safeArea = nullptr;
    _lagCompensationOwner = nullptr;
    _lagCompensation = nullptr;
    onCurrentHpChange.RemoveAllListeners();
    onReceiveDamage.RemoveAllListeners();
    onReceivedDamage.RemoveAllListeners();
    // The slots are emptied but the list keeps its length, one reason why loops over HitBoxes test
    // each entry.
    for (Engine::Ref<DamageableHitBox>& hitBox : HitBoxes)
        hitBox = nullptr;
}

// Tells both sides of a hit. If player object 7 hits player object 12, the connection of 7 learns
// that it hit someone, and the connection of 12 learns the origin, attacker id 7 and whether it
// was damage over time. The amount type is not looked at, so misses and immune hits are notified
// too.
void DamageableEntity::OnReceivedDamage_DamageHitNotify(HitBoxPosition position, Engine::Vec3 fromPosition,
                                                        Engine::Ref<IGameEntity> attacker,
                                                        CombatAmountType combatAmountType, int32_t totalDamage,
                                                        const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                                                        int32_t skillLevel, const CharacterBuff& buff,
                                                        bool isDamageOverTime)
{
    Engine::Ref<BaseGameNetworkManager> manager = CurrentGameManager();
    Engine::ObjectId attackerId = 0;
    if (attacker) {
        if (Engine::Ref<Engine::NetworkIdentity> attackerIdentity = attacker->Identity())
            attackerId = attackerIdentity->GetObjectId();
        // Someone who hurts themselves gets only the message about being hit; attackers that are
        // not player characters get none.
        if (attackerId != GetObjectId() && manager)
            if (Engine::Ref<BasePlayerCharacterEntity> player = attacker->Entity().As<BasePlayerCharacterEntity>())
                manager->SendHitToSomeoneNotify(player->ConnectionId());
    }
    // A negative connection id means no player connection owns this entity. An attacker that is
    // gone is sent as id 0.
    if (ConnectionId() >= 0 && manager)
        manager->SendHitFromSomeoneNotify(ConnectionId(), fromPosition, attackerId, isDamageOverTime);
}

namespace DamageableEntityExtensions {

// A missing entity counts as dead, so callers need no separate test for an empty reference.
bool IsDead(const Engine::Ref<IDamageableEntity>& entity)
{
    return !entity || entity->CurrentHp() <= 0;
}

bool IsDeadOrHideFrom(const Engine::Ref<IDamageableEntity>& entity, IGameEntity& watcher)
{
    // The dead test must come first: it catches an empty reference before the second half
    // dereferences it.
    return IsDead(entity) || GameEntityExtensions::IsHideFrom(*entity, watcher);
}

}  // namespace DamageableEntityExtensions

}  // namespace Korvane

DESCRIBE_ENUM(Korvane::HitEffectsSourceType, None, DamageElement, Skill);
DESCRIBE(Korvane::DamageableEntity, Korvane::BaseGameEntity,
         FIELDS(combatTextTransform, opponentAimTransform, isStaticHitBoxes, onNormalDamageHit, onCriticalDamageHit,
                onBlockedDamageHit, onDamageMissed));
