/*
 * Plays a character's animations through a graph of mixers, choosing states from tables that
 * characters with the same model id share. Setup builds or joins the table set for the id and
 * Desetup releases it; the last one out erases it. OnNodeCreate wires the mixers, and PrepareFrame
 * then picks new states for the base and left-hand layers, advances both and steps the running
 * actions. SetEquipWeapons and PlayJump only change the update data that the next PrepareFrame
 * reads. A version counter guards remembered cache pointers, and a generation number tells one
 * build of the tables from another.
 */
#include "game/models/playable/animation_playable_behaviour.h"

#include "game/character/character_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/instance/game_instance.h"
#include "game/models/playable/playable_character_model.h"

#include "engine/animation/animation_clip.h"
#include "engine/base/describe.h"
#include "engine/base/maths.h"
#include "engine/base/process_reset.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Korvane {

namespace animation_playable_behaviour_cpp {

using StateTable = tsl::ordered_map<std::string, std::shared_ptr<IStateInfo>>;

// State for the whole process: one empty clip and the table sets keyed by model id, each with its
// own reference count.
struct Shared {
    Engine::Ref<Engine::AnimationClip> emptyClip;
    tsl::ordered_map<int32_t, CacheData> caches;
};

/// Grows with every change of the caches' map (an entry added or removed, the map emptied), which may move its
/// values: a cache found at one count is still where it was while the count stands.
uint64_t& CachesVersion()
{
    static uint64_t version = 1;
    return version;
}

Shared& State()
{
    static Shared shared;
    return shared;
}

void ResetShared()
{
    State() = Shared{};
    // Without this step a behaviour would go on using a pointer into the map that was just
    // replaced.
    ++CachesVersion();
}

// Constructing this constant at program start is what registers the reset; nothing needs to call
// it.
const Engine::ProcessReset::Registration registration{"AnimationPlayableBehaviour", &ResetShared};

/// Not reset with the rest: a behaviour that outlives a reset must not take new tables for the ones it resolved from.
uint64_t NextGeneration()
{
    static uint64_t last = 0;
    // Counts up before answering, so 0 is never handed out.
    return ++last;
}

template <class TInfo, class TState>
void Register(StateTable& table, const std::string& id, const TState& state)
{
    // A state without a clip gets no row, so a lookup misses it instead of finding an empty
    // animation.
    if (!state.HasClip())
        return;
    table.insert_or_assign(id, std::make_shared<TInfo>(state));
}

template <class TInfo, class TMoves>
void RegisterMoves(StateTable& table, const std::string& weaponTypeId, const std::string& moveType, const TMoves& moves)
{
    using B = AnimationPlayableBehaviour;
    // Keys are weapon type id, then direction, then move type. A diagonal names forward or
    // backward before left or right, so forward-left sprinting is w + DIR_FORWARD + DIR_LEFT +
    // MOVE_TYPE_SPRINT; code that looks states up must join the parts in this order.
    const std::string& w = weaponTypeId;
    const std::string f = B::DIR_FORWARD, b = B::DIR_BACKWARD, l = B::DIR_LEFT, r = B::DIR_RIGHT;
    Register<TInfo>(table, w + f + moveType, moves.forwardState);
    Register<TInfo>(table, w + b + moveType, moves.backwardState);
    Register<TInfo>(table, w + l + moveType, moves.leftState);
    Register<TInfo>(table, w + r + moveType, moves.rightState);
    Register<TInfo>(table, w + B::DIR_UP + moveType, moves.upState);
    Register<TInfo>(table, w + B::DIR_DOWN + moveType, moves.downState);
    Register<TInfo>(table, w + f + l + moveType, moves.forwardLeftState);
    Register<TInfo>(table, w + f + r + moveType, moves.forwardRightState);
    Register<TInfo>(table, w + b + l + moveType, moves.backwardLeftState);
    Register<TInfo>(table, w + b + r + moveType, moves.backwardRightState);
}

// The rows shared by the defaults, a weapon type's base records and the left-hand records.
template <class TInfo, class TAnims>
void RegisterCommon(StateTable& table, const std::string& w, TAnims& anims)
{
    using B = AnimationPlayableBehaviour;
    // The empty move type leaves the plain movement key as weapon id plus direction. Idle is left
    // to the callers, because the defaults treat a missing idle clip differently.
    RegisterMoves<TInfo>(table, w, "", anims.moveStates);
    RegisterMoves<TInfo>(table, w, B::MOVE_TYPE_SPRINT, anims.sprintStates);
    RegisterMoves<TInfo>(table, w, B::MOVE_TYPE_WALK, anims.walkStates);
    Register<TInfo>(table, w + B::CLIP_CROUCH_IDLE, anims.crouchIdleState);
    RegisterMoves<TInfo>(table, w, B::MOVE_TYPE_CROUCH, anims.crouchMoveStates);
    Register<TInfo>(table, w + B::CLIP_CRAWL_IDLE, anims.crawlIdleState);
    RegisterMoves<TInfo>(table, w, B::MOVE_TYPE_CRAWL, anims.crawlMoveStates);
    Register<TInfo>(table, w + B::CLIP_SWIM_IDLE, anims.swimIdleState);
    RegisterMoves<TInfo>(table, w, B::MOVE_TYPE_SWIM, anims.swimMoveStates);
    Register<TInfo>(table, w + B::CLIP_JUMP, anims.jumpState);
    Register<TInfo>(table, w + B::CLIP_FALL, anims.fallState);
    Register<TInfo>(table, w + B::CLIP_LANDED, anims.landedState);
    Register<TInfo>(table, w + B::CLIP_DEAD, anims.deadState);
    Register<TInfo>(table, w + B::CLIP_DASH_START, anims.dashStartState);
    Register<TInfo>(table, w + B::CLIP_DASH_LOOP, anims.dashLoopState);
    Register<TInfo>(table, w + B::CLIP_DASH_END, anims.dashEndState);
}

// The first record for a weapon type wins: the id goes into the set before any row is written, and
// a later record with the same id is dropped whole, not merged.
void RegisterBase(CacheData& cache, WeaponAnimations& anims, const std::string& weaponTypeId)
{
    if (!cache.WeaponTypeIds.insert(weaponTypeId).second)
        return;
    Register<BaseStateInfo>(cache.BaseStates, weaponTypeId + AnimationPlayableBehaviour::CLIP_IDLE, anims.idleState);
    RegisterCommon<BaseStateInfo>(cache.BaseStates, weaponTypeId, anims);
}

void RegisterLeftHand(CacheData& cache, WieldWeaponAnimations& anims, const std::string& weaponTypeId)
{
    // Kept apart from the main-hand ids, so one weapon type can have records for both hands.
    if (!cache.LeftHandWeaponTypeIds.insert(weaponTypeId).second)
        return;
    Register<LeftHandWieldingStateInfo>(cache.LeftHandWieldingStates,
                                        weaponTypeId + AnimationPlayableBehaviour::CLIP_IDLE, anims.idleState);
    RegisterCommon<LeftHandWieldingStateInfo>(cache.LeftHandWieldingStates, weaponTypeId, anims);
}

// Fills a new cache from the most specific source to the most general. The model's own weapon
// records come before the settings on the weapon types, and since the first record wins, the
// settings only serve weapon types the model leaves out.
void Build(CacheData& cache, PlayableCharacterModel& model)
{
    using B = AnimationPlayableBehaviour;
    DefaultAnimations& defaults = model.defaultAnimations;
    if (defaults.idleState.HasClip())
        Register<BaseStateInfo>(cache.BaseStates, B::CLIP_IDLE, defaults.idleState);
    else
        defaults.idleState.SetClip(B::EmptyClip());  // seen by caches built later from this record
    // The empty weapon id gives the defaults bare keys such as CLIP_JUMP, the same form a layer
    // has with no weapon type set.
    RegisterCommon<BaseStateInfo>(cache.BaseStates, "", defaults);
    Register<BaseStateInfo>(cache.BaseStates, B::CLIP_CLIMB_IDLE, defaults.climbIdleState);
    RegisterMoves<BaseStateInfo>(cache.BaseStates, "", B::MOVE_TYPE_CLIMB, defaults.climbMoveStates);
    for (WeaponAnimations& anims : model.weaponAnimations)
        if (anims.weaponType)
            RegisterBase(cache, anims, anims.weaponType->Id());
    for (WieldWeaponAnimations& anims : model.leftHandWeaponAnimations)
        if (anims.weaponType)
            RegisterLeftHand(cache, anims, anims.weaponType->Id());
    // A shield has no weapon type here, so its record goes under a fixed id, which SetEquipWeapons
    // looks for.
    RegisterLeftHand(cache, model.leftHandShieldAnimations, B::SHILED_WEAPON_TYPE_ID);
    for (const auto& [dataId, weaponType] : GameInstance::WeaponTypes()) {
        if (!weaponType)
            continue;
        // The record is keyed by its weapon type here; it does not point back at it, which would keep both alive.
        WeaponTypePlayableModelSettings& settings = weaponType->PlayableCharacterModelSettings();
        if (settings.applyWeaponAnimations)
            RegisterBase(cache, settings.weaponAnimations, weaponType->Id());
        if (settings.applyLeftHandWeaponAnimations)
            RegisterLeftHand(cache, settings.leftHandWeaponAnimations, weaponType->Id());
    }
}

// Gives an empty id for no item, for an item that is not a weapon and for a weapon without a type,
// so callers need a single test.
std::string WeaponTypeIdOf(const CharacterItem* item)
{
    if (item == nullptr)
        return {};
    Engine::Ref<IWeaponItem> weapon = item->GetWeaponItem();
    if (!weapon || !weapon->WeaponType())
        return {};
    return weapon->WeaponType()->Id();
}

}  // namespace animation_playable_behaviour_cpp

Engine::Ref<Engine::AnimationClip> AnimationPlayableBehaviour::EmptyClip()
{
    auto& shared = animation_playable_behaviour_cpp::State();
    // Made on first use and shared until the process reset; the next call after that makes a new
    // one.
    if (!shared.emptyClip)
        shared.emptyClip = Engine::AnimationClip::Create("EmptyClip");
    return shared.emptyClip;
}

const Engine::BodyMask& AnimationPlayableBehaviour::EmptyMask()
{
    return Engine::BodyMask::Blank();
}

// Drops the tables whatever their reference counts. Behaviours still set up then get null from
// Cache and choose no new states, and the shared empty clip is kept.
void AnimationPlayableBehaviour::ClearCaches()
{
    animation_playable_behaviour_cpp::State().caches.clear();
    ++animation_playable_behaviour_cpp::CachesVersion();
}

const tsl::ordered_map<int32_t, CacheData>& AnimationPlayableBehaviour::Caches()
{
    return animation_playable_behaviour_cpp::State().caches;
}

// Counts one reference per behaviour however often it is called; a repeated call only renews the
// model. Two characters with the same model id bring the count to 2, and the tables go when both
// have called Desetup.
void AnimationPlayableBehaviour::Setup(PlayableCharacterModel& model)
{
    CharacterModel = model;
    if (_isSetup)
        return;
    _isSetup = true;
    _cacheId = model.Id();
    auto& caches = animation_playable_behaviour_cpp::State().caches;
    auto found = caches.find(_cacheId);
    if (found == caches.end()) {
        CacheData cache;
        animation_playable_behaviour_cpp::Build(cache, model);
        // A fresh number for each build lets PrepareNewState tell ids resolved against older
        // tables from those of this one.
        cache.Generation = animation_playable_behaviour_cpp::NextGeneration();
        found = caches.emplace(_cacheId, std::move(cache)).first;
        ++animation_playable_behaviour_cpp::CachesVersion();
    }
    // An ordered_map iterator gives read-only access to its pair, so the count is changed through
    // value().
    ++found.value().RefCount;
}

void AnimationPlayableBehaviour::Desetup(PlayableCharacterModel& model)
{
    if (!_isSetup)
        return;
    _isSetup = false;
    auto& caches = animation_playable_behaviour_cpp::State().caches;
    auto found = caches.find(model.Id());
    if (found == caches.end())
        return;
    if (--found.value().RefCount <= 0) {
        caches.erase(found);
        ++animation_playable_behaviour_cpp::CachesVersion();
    }
}

// The pointer is good only until the map next changes, so callers ask again after running code
// that might set up or release a model.
CacheData* AnimationPlayableBehaviour::Cache() const
{
    if (!CharacterModel)
        return nullptr;
    // Asked twice every evaluation: the answer for an id stands while the map has not changed.
    const int32_t id = CharacterModel->Id();
    const uint64_t version = animation_playable_behaviour_cpp::CachesVersion();
    if (version == _foundCacheVersion && id == _foundCacheId)
        return _foundCache;
    auto& caches = animation_playable_behaviour_cpp::State().caches;
    auto found = caches.find(id);
    // A miss is remembered too: null stands for this id until the version moves on.
    _foundCache = found == caches.end() ? nullptr : &found.value();
    _foundCacheVersion = version;
    _foundCacheId = id;
    return _foundCache;
}

// Wires this node to a layer mixer, which is fed by one mixer for the base layer and one for the
// left hand. Both of those start without inputs.
void AnimationPlayableBehaviour::OnNodeCreate(const Engine::GraphNode& self)
{
    Self = self;
    Graph = Engine::Ref<Engine::AnimationGraph>(*self.Graph());
    self.SetInputCount(1);
    self.SetInputWeight(0, 1);
    LayerMixer = Graph->CreateLayerMixer(3);
    self.ConnectInput(0, LayerMixer, 1);
    BaseLayerMixer = Graph->CreateMixer(0);
    LayerMixer.ConnectInput(BASE_LAYER, BaseLayerMixer, 1);
    LeftHandWieldingLayerMixer = Graph->CreateMixer(0);
    // Weight 0 keeps the left-hand layer out of the pose until something raises it.
    LayerMixer.ConnectInput(LEFT_HAND_WIELDING_LAYER, LeftHandWieldingLayerMixer, 0);
    // Set last, because PrepareFrame uses the mixers as soon as this is true.
    _readyToPlay = true;
}

void AnimationPlayableBehaviour::SetEquipWeapons(const CharacterItem* rightHand, const CharacterItem* leftHand,
                                                 const CharacterItem* leftHandShield)
{
    CacheData* cache = Cache();
    // Cleared first, so an empty hand or a weapon type without records leaves the empty id and
    // with it the default states.
    _baseStateUpdateData.WeaponTypeId.clear();
    _leftHandWieldingStateUpdateData.WeaponTypeId.clear();
    if (cache == nullptr)
        return;
    const std::string right = animation_playable_behaviour_cpp::WeaponTypeIdOf(rightHand);
    if (!right.empty() && cache->WeaponTypeIds.contains(right))
        _baseStateUpdateData.WeaponTypeId = right;
    const std::string left = animation_playable_behaviour_cpp::WeaponTypeIdOf(leftHand);
    if (!left.empty() && cache->LeftHandWeaponTypeIds.contains(left))
        _leftHandWieldingStateUpdateData.WeaponTypeId = left;
    // Tested after the left-hand weapon, so a shield takes the layer when both are given.
    if (leftHandShield != nullptr && leftHandShield->GetShieldItem() &&
        cache->LeftHandWeaponTypeIds.contains(SHILED_WEAPON_TYPE_ID))
        _leftHandWieldingStateUpdateData.WeaponTypeId = SHILED_WEAPON_TYPE_ID;
}

// Only marks the jump for both layers; no node is touched until PrepareFrame passes the marks on.
void AnimationPlayableBehaviour::PlayJump()
{
    _baseStateUpdateData.PlayingSpecialMoveState = PlayingSpecialMoveState::JumpStarting;
    _leftHandWieldingStateUpdateData.PlayingSpecialMoveState = PlayingSpecialMoveState::JumpStarting;
}

void AnimationPlayableBehaviour::PrepareFrame(const Engine::GraphNode&, float deltaTime)
{
    if (!_readyToPlay || !CharacterModel)
        return;
    const float multiplier = CharacterModel->MoveAnimationSpeedMultiplier();
    // The tolerance grows with the larger multiplier: going from 1 to 1.5 gives about 0.0000015,
    // which the difference of 0.5 far exceeds, so both layers replay. The small lower bound keeps
    // the tolerance above zero when both are 0, where equal values would otherwise count as a
    // change.
    const float magnitude = std::max(std::fabs(multiplier), std::fabs(_moveAnimationSpeedMultiplier));
    const float tolerance = std::max(0.000001f * magnitude, std::numeric_limits<float>::min() * 8);
    // Written as a negated less-than so that a NaN, which fails every comparison, counts as
    // changed.
    if (!(std::fabs(multiplier - _moveAnimationSpeedMultiplier) < tolerance)) {
        _moveAnimationSpeedMultiplier = multiplier;
        _baseStateUpdateData.ForcePlay = true;
        _leftHandWieldingStateUpdateData.ForcePlay = true;
    }
    // Freezing stops only the choice of new states; the layers and actions below still advance by
    // the frame time.
    if (CacheData* cache = Cache(); cache != nullptr && !IsFreeze) {
        PrepareNewState(BaseLayerMixer, BASE_LAYER, cache->BaseStates, cache->Generation, _baseStateUpdateData);
        // The preparation may have run model code; find the cache again.
        if ((cache = Cache()) != nullptr)
            PrepareNewState(LeftHandWieldingLayerMixer, LEFT_HAND_WIELDING_LAYER, cache->LeftHandWieldingStates,
                            cache->Generation, _leftHandWieldingStateUpdateData);
    }
    UpdateLayer(BaseLayerMixer, _baseStateUpdateData, deltaTime, false);
    UpdateLayer(LeftHandWieldingLayerMixer, _leftHandWieldingStateUpdateData, deltaTime, true);
    // A step may start or end actions, so the layers are walked as they were; a character has one or two, which
    // need no heap copy.
    std::array<int, 4> few{};
    std::vector<int> many;
    int* layers = few.data();
    if (_actionStatePlayings.size() > few.size()) {
        many.resize(_actionStatePlayings.size());
        layers = many.data();
    }
    std::size_t count = 0;
    for (const auto& entry : _actionStatePlayings)
        layers[count++] = entry.first;
    // Passes the layer number rather than an entry, since an earlier step may have removed or
    // moved entries in the map.
    for (std::size_t i = 0; i < count; ++i)
        StepAction(layers[i], deltaTime);
}

void AnimationPlayableBehaviour::PrefetchFrame() const noexcept
{
    // The graph has begun loading this object's first lines; the rest, the model and the layers' resolved ids are
    // read next, each through a field that is loaded by now, and cold after a frame through every character.
    const auto* bytes = reinterpret_cast<const char*>(this);
    // Steps by 64 bytes from offset 256: an object of 400 bytes would be asked for at 256, 320 and
    // 384.
    for (std::size_t offset = 256; offset < sizeof(*this); offset += 64)
        __builtin_prefetch(bytes + offset);
    CharacterModel.Prefetch();
    for (const StateUpdateData* data : {&_baseStateUpdateData, &_leftHandWieldingStateUpdateData}) {
        __builtin_prefetch(data->playingStateId.data());
        // The test is needed because the first element of an empty container must not be
        // dereferenced, even just to take its address.
        if (!data->resolvedIds.empty())
            __builtin_prefetch(&*data->resolvedIds.values_container().begin());
    }
}

}  // namespace Korvane

DESCRIBE(Korvane::AnimationPlayableBehaviour, Engine::GraphScript, FIELDS(CharacterModel, IsFreeze));
