#pragma once

#include "game/models/playable/playable_animation_data.h"

#include "engine/animation/animation_graph.h"
#include "engine/base/ref.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace Engine {
class AnimationClip;
}

namespace Korvane {

class PlayableCharacterModel;
enum class MovementState : uint32_t;
enum class ExtraMovementState : uint8_t;
struct CharacterItem;

/// What the state tables answer for one registered state.
class IStateInfo {
public:
    virtual ~IStateInfo() = default;
    virtual float GetSpeed(float rate) const = 0;
    virtual float GetClipLength(float rate) const = 0;
    virtual Engine::Ref<Engine::AnimationClip> GetClip() const = 0;
    virtual float GetTransitionDuration() const = 0;
    virtual bool IsAdditive() const = 0;
    virtual bool ApplyFootIk() const = 0;
    virtual bool ApplyPlayableIk() const = 0;
    /// None: the layer masks nothing out.
    virtual const Engine::BodyMask* GetAvatarMask() const = 0;
};

/// A copy of one state of the model's records (or of a weapon type's). The tables of an `Id` outlive the model that
/// built them, as every model of that `Id` shares them, so they keep their own copy.
class BaseStateInfo : public IStateInfo {
public:
    explicit BaseStateInfo(const AnimState& state) : _state(state) {}
    float GetSpeed(float rate) const override { return _state.GetSpeed(rate); }
    float GetClipLength(float rate) const override { return _state.GetClipLength(rate); }
    Engine::Ref<Engine::AnimationClip> GetClip() const override { return _state.Clip(); }
    float GetTransitionDuration() const override { return _state.transitionDuration; }
    bool IsAdditive() const override { return _state.isAdditive; }
    bool ApplyFootIk() const override { return _state.applyFootIk; }
    bool ApplyPlayableIk() const override { return _state.applyPlayableIk; }
    const Engine::BodyMask* GetAvatarMask() const override { return nullptr; }

protected:
    AnimState _state;
};

class LeftHandWieldingStateInfo : public BaseStateInfo {
public:
    explicit LeftHandWieldingStateInfo(const AnimWithMaskState& state) : BaseStateInfo(state), _mask(state.avatarMask)
    {}
    const Engine::BodyMask* GetAvatarMask() const override { return _mask ? &*_mask : nullptr; }

private:
    std::optional<Engine::BodyMask> _mask;
};

/// The state tables of one model `Id`, shared by every model of that `Id`.
struct CacheData {
    std::set<std::string> WeaponTypeIds;
    std::set<std::string> LeftHandWeaponTypeIds;
    tsl::ordered_map<std::string, std::shared_ptr<IStateInfo>> BaseStates;
    tsl::ordered_map<std::string, std::shared_ptr<IStateInfo>> LeftHandWieldingStates;
    int RefCount = 0;
    /// Different for every set of tables built in the process, so an id resolved from earlier tables is not reused.
    uint64_t Generation = 0;
};

/// The state id that one kind of pick resolved to in a layer's table: whether the pick found it there (a move's
/// last fallback is taken unchecked), and whether the table holds it.
struct ResolvedStateId {
    std::string id;
    bool found = false;
    bool held = false;
};

enum class PlayingSpecialMoveState : uint8_t {
    None = 0,
    JumpStarting = 1,
    JumpPlaying = 2,
    LandedPlaying = 3,
    DashStartPlaying = 4,
    DashEndPlaying = 5,
};

enum class PlayingActionState : uint8_t { None = 0, Playing = 1, Stopping = 2, Looping = 3 };

/// The playing state of the base or the left-hand layer.
struct StateUpdateData {
    std::string playingStateId;
    int inputPort = 0;
    float transitionDuration = 0;
    float playElapsed = 0;
    float clipSpeed = 1;
    float clipLength = 0;
    bool isMoving = false;
    Engine::Ref<Engine::AnimationClip> previousClip;
    bool ForcePlay = false;
    std::string WeaponTypeId;
    bool IsDead = false;
    Korvane::MovementState MovementState{};
    Korvane::ExtraMovementState ExtraMovementState{};
    Korvane::MovementState PreviousMovementState{};
    Korvane::ExtraMovementState PreviousExtraMovementState{};
    Korvane::PlayingSpecialMoveState PlayingSpecialMoveState = PlayingSpecialMoveState::None;
    /// The ids the picks resolved to, for the tables of `resolvedGeneration` and the weapon type
    /// `resolvedWeaponTypeId`; a change of either resolves them again.
    tsl::ordered_map<uint32_t, ResolvedStateId> resolvedIds;
    uint64_t resolvedGeneration = 0;
    std::string resolvedWeaponTypeId;

    bool IsPlayingSpecialMove() const
    {
        return PlayingSpecialMoveState != PlayingSpecialMoveState::None &&
               PlayingSpecialMoveState != PlayingSpecialMoveState::JumpStarting;
    }
};

/// One action layer: the action played on it and its fade.
struct ActionStatePlayingData {
    PlayingActionState _playingActionState = PlayingActionState::None;
    int _latestActionId = 0;
    int _layer = 2;
    float _actionTransitionDuration = 0;
    float _actionClipLength = 0;
    float _actionPlayElapsed = 0;
    float _actionLayerClipSpeed = 1;
    Engine::GraphNode ActionLayerMixer;
    /// Bumped by each start, so a dead sound fetched for an earlier action does not stop a later one.
    uint64_t _serial = 0;
    bool _fetchingDeadSound = false;
};

/// The script at the root of a playable model's graph: lays out the layers, picks and cross-fades the base and
/// left-hand states from the model's movement every evaluation, and plays actions on layers of their own.
/// The graph plays a copy of the template the model makes; the copy is what the model talks to.
/// Pitfall: the state tables point into the model's records, so a model must not edit them while any model of its
/// `Id` lives.
class AnimationPlayableBehaviour : public Engine::GraphScript {
public:
    static constexpr int BASE_LAYER = 0;
    static constexpr int LEFT_HAND_WIELDING_LAYER = 1;
    static constexpr int ACTION_LAYER = 2;
    static constexpr const char* SHILED_WEAPON_TYPE_ID = "<SHIELD>";
    static constexpr const char* DIR_FORWARD = "Forward";
    static constexpr const char* DIR_BACKWARD = "Backward";
    static constexpr const char* DIR_LEFT = "Left";
    static constexpr const char* DIR_RIGHT = "Right";
    static constexpr const char* DIR_UP = "Up";
    static constexpr const char* DIR_DOWN = "Down";
    static constexpr const char* CLIP_IDLE = "__Idle";
    static constexpr const char* MOVE_TYPE_SPRINT = "__Sprint";
    static constexpr const char* MOVE_TYPE_WALK = "__Walk";
    static constexpr const char* CLIP_CROUCH_IDLE = "__CrouchIdle";
    static constexpr const char* MOVE_TYPE_CROUCH = "__CrouchMove";
    static constexpr const char* CLIP_CRAWL_IDLE = "__CrawlIdle";
    static constexpr const char* MOVE_TYPE_CRAWL = "__CrawlMove";
    static constexpr const char* CLIP_SWIM_IDLE = "__SwimIdle";
    static constexpr const char* MOVE_TYPE_SWIM = "__SwimMove";
    static constexpr const char* CLIP_JUMP = "__Jump";
    static constexpr const char* CLIP_FALL = "__Fall";
    static constexpr const char* CLIP_LANDED = "__Landed";
    static constexpr const char* CLIP_CLIMB_IDLE = "__LadderClimbIdle";
    static constexpr const char* MOVE_TYPE_CLIMB = "__LadderClimbMove";
    static constexpr const char* CLIP_DEAD = "__Dead";
    static constexpr const char* CLIP_DASH_START = "__DashStart";
    static constexpr const char* CLIP_DASH_LOOP = "__DashLoop";
    static constexpr const char* CLIP_DASH_END = "__DashEnd";

    Engine::GraphNode Self;
    Engine::Ref<Engine::AnimationGraph> Graph;
    Engine::GraphNode LayerMixer;
    Engine::GraphNode BaseLayerMixer;
    Engine::GraphNode LeftHandWieldingLayerMixer;
    Engine::Ref<PlayableCharacterModel> CharacterModel;
    bool IsFreeze = false;

    static Engine::Ref<Engine::AnimationClip> EmptyClip();
    static const Engine::BodyMask& EmptyMask();
    static void ClearCaches();
    /// The caches by model `Id`, for tests and tools.
    static const tsl::ordered_map<int32_t, CacheData>& Caches();

    void Setup(PlayableCharacterModel& model);
    void Desetup(PlayableCharacterModel& model);
    /// The cache of the bound model's `Id`; none before Setup.
    CacheData* Cache() const;

    void SetEquipWeapons(const CharacterItem* rightHand, const CharacterItem* leftHand,
                         const CharacterItem* leftHandShield);
    void PlayJump();
    /// Returns the action's play time in seconds, 0 when frozen or dead.
    float PlayAction(int layerId, const ActionState& actionState, float speedRate, float duration = 0,
                     bool loop = false, int actionId = 0);
    float PlayAction(const ActionState& actionState, float speedRate, float duration = 0, bool loop = false,
                     int actionId = 0)
    {
        return PlayAction(0, actionState, speedRate, duration, loop, actionId);
    }
    void StopAction();
    void StopAction(int layerId);
    void StopActionIfActionIdIs(int actionId);
    void StopActionIfActionIdIs(int layerId, int actionId);

    const StateUpdateData& BaseStateData() const { return _baseStateUpdateData; }
    const StateUpdateData& LeftHandStateData() const { return _leftHandWieldingStateUpdateData; }
    /// The action layer's state; none for a layer that never played.
    const ActionStatePlayingData* ActionLayer(int layerId) const;

    void OnNodeCreate(const Engine::GraphNode& self) override;
    void PrepareFrame(const Engine::GraphNode& self, float deltaTime) override;
    void PrefetchFrame() const noexcept override;

private:
    using StateTable = tsl::ordered_map<std::string, std::shared_ptr<IStateInfo>>;

    void PrepareNewState(const Engine::GraphNode& mixer, int layer, const StateTable& states, uint64_t generation,
                         StateUpdateData& data);
    /// The state the layer should play: its id (in `data`, valid until the next decision) and whether `states`
    /// holds it.
    struct DecidedState {
        const std::string* id = nullptr;
        bool held = false;
    };
    DecidedState DecideStateId(const std::string& weaponTypeId, const StateTable& states, uint64_t generation,
                               StateUpdateData& data);
    void UpdateLayer(const Engine::GraphNode& mixer, StateUpdateData& data, float deltaTime, bool isLeftHand);
    float StartAction(ActionStatePlayingData& playing, int layerId, const ActionState& actionState, float speedRate,
                      float duration, bool loop, int actionId);
    void StepAction(int layerId, float deltaTime);
    void StopActionData(ActionStatePlayingData& playing);

public:
    /// The dead sound of the action on `layerId` has played; the action fades out unless it was replaced.
    void OnDeadSoundPlayed(int layerId, uint64_t serial);

private:
    StateUpdateData _baseStateUpdateData;
    StateUpdateData _leftHandWieldingStateUpdateData;
    tsl::ordered_map<int, ActionStatePlayingData> _actionStatePlayings;
    float _moveAnimationSpeedMultiplier = 1;
    bool _readyToPlay = false;
    int32_t _cacheId = 0;
    bool _isSetup = false;
    /// What Cache() last found, for the model id and the caches' version it was found at (0: none yet).
    mutable CacheData* _foundCache = nullptr;
    mutable uint64_t _foundCacheVersion = 0;
    mutable int32_t _foundCacheId = 0;
};

}  // namespace Korvane
