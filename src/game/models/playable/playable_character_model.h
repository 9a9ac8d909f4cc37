#pragma once

#include "game/models/base_character_model.h"
#include "game/models/model_interfaces.h"
#include "game/models/playable/animation_playable_behaviour.h"
#include "game/models/playable/playable_animation_data.h"
#include "game/models/playable/playable_graph_lod_updater.h"

#include "engine/animation/animation_graph.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class Animator;
class SkinnedMeshRenderer;
}  // namespace Engine

namespace Korvane {

/// A character model animated by a graph of its own: the graph's root behaviour picks the base and left-hand
/// states from the movement, and this model plays attacks, casts, reloads, hits, sheathing and custom animations on
/// its action layers and times them. It evaluates its graph itself in UpdateAnimation, less often far from the
/// local player. Models of one `Id` share one state cache. Only one action routine runs at a time; starting one
/// stops the previous, and a stopped equip routine still applies its weapon set.
/// Pitfall: the behaviour lives in the graph; it is none before the graph is made and after it is destroyed.
class PlayableCharacterModel : public BaseCharacterModel,
                               public ICustomAnimationModel,
                               public IModelWithAnimator,
                               public IModelWithSkinnedMeshRenderer,
                               public IVehicleEnterExitModel,
                               public ILadderEnterExitModel {
public:
    static constexpr int OFFSET_FOR_CUSTOM_ANIMATION_ACTION_ID = 1000;

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::SkinnedMeshRenderer> skinnedMeshRenderer;
    PlayableGraphLODUpdater animationLodUpdater;
    std::optional<Engine::BodyMask> actionAvatarMask;
    float transitionDuration = 0.1f;
    Korvane::DefaultAnimations defaultAnimations;
    std::vector<WeaponAnimations> weaponAnimations;
    std::vector<WieldWeaponAnimations> leftHandWeaponAnimations;
    WieldWeaponAnimations leftHandShieldAnimations;
    std::vector<SkillAnimations> skillAnimations;
    std::vector<ActionState> customAnimations;

    Engine::Ref<Engine::AnimationGraph> Graph;
    /// Unscaled seconds when the model woke or was last switched to.
    double SwitchedTime = 0;

    PlayableCharacterModel();
    ~PlayableCharacterModel() override;

    /// The behaviour inside the graph; null without a graph.
    AnimationPlayableBehaviour* Behaviour() const;
    /// The behaviour the graph was made from; it holds the cache reference.
    const AnimationPlayableBehaviour* Template() const { return _template.get(); }
    bool IsDoingAction() const { return _isDoingAction; }
    Engine::Ref<WeaponType> EquippedWeaponType() const { return _equippedWeaponType; }

    void PlayMoveAnimation() override;
    void PlayActionAnimation(AnimActionType animActionType, int32_t dataId, int32_t index, bool& skipMovementValidation,
                             bool& shouldUseRootMove, float playSpeedMultiplier = 1) override;
    void PlaySkillCastClip(int32_t dataId, float duration, bool& skipMovementValidation,
                           bool& shouldUseRootMove) override;
    void PlayWeaponChargeClip(int32_t dataId, bool isLeftHand, bool& skipMovementValidation,
                              bool& shouldUseRootMove) override;
    void StopActionAnimation() override;
    void StopSkillCastAnimation() override;
    void StopWeaponChargeAnimation() override;
    int32_t GetRightHandAttackRandomMax(int32_t dataId) override;
    int32_t GetLeftHandAttackRandomMax(int32_t dataId) override;
    bool GetRandomRightHandAttackAnimation(int32_t dataId, int32_t randomSeed, int32_t& animationIndex,
                                           float& animSpeedRate, std::vector<float>& triggerDurations,
                                           float& totalDuration) override;
    bool GetRandomLeftHandAttackAnimation(int32_t dataId, int32_t randomSeed, int32_t& animationIndex,
                                          float& animSpeedRate, std::vector<float>& triggerDurations,
                                          float& totalDuration) override;
    bool GetRightHandAttackAnimation(int32_t dataId, int32_t animationIndex, float& animSpeedRate,
                                     std::vector<float>& triggerDurations, float& totalDuration) override;
    bool GetLeftHandAttackAnimation(int32_t dataId, int32_t animationIndex, float& animSpeedRate,
                                    std::vector<float>& triggerDurations, float& totalDuration) override;
    bool GetSkillActivateAnimation(int32_t dataId, float& animSpeedRate, std::vector<float>& triggerDurations,
                                   float& totalDuration) override;
    bool GetRightHandReloadAnimation(int32_t dataId, float& animSpeedRate, std::vector<float>& triggerDurations,
                                     float& totalDuration) override;
    bool GetLeftHandReloadAnimation(int32_t dataId, float& animSpeedRate, std::vector<float>& triggerDurations,
                                    float& totalDuration) override;
    SkillActivateAnimationType GetSkillActivateAnimationType(int32_t dataId) override;
    using BaseCharacterModel::GetLeftHandReloadAnimation;
    using BaseCharacterModel::GetRandomLeftHandAttackAnimation;
    using BaseCharacterModel::GetRandomRightHandAttackAnimation;
    using BaseCharacterModel::GetRightHandReloadAnimation;
    using BaseCharacterModel::GetSkillActivateAnimation;

    void PlayHitAnimation() override;
    void PlayJumpAnimation() override;
    void PlayPickupAnimation() override;
    Engine::Task<> SetEquipItems(std::vector<CharacterItem> equipItems, std::vector<EquipWeapons> selectableWeaponSets,
                                 uint8_t equipWeaponSet, bool isWeaponsSheathed) override;

    void PlayCustomAnimation(int id, bool loop) override;
    void StopCustomAnimation() override;
    Engine::Ref<Engine::AnimationClip> GetCustomAnimationClip(int id) override;

    Engine::Ref<Engine::Animator> Animator() const override { return animator; }
    Engine::Ref<Engine::SkinnedMeshRenderer> SkinnedMeshRenderer() const override { return skinnedMeshRenderer; }

    float GetEnterVehicleAnimationDuration(Engine::Ref<IVehicleEntity> vehicle) override;
    void PlayEnterVehicleAnimation(Engine::Ref<IVehicleEntity> vehicle) override;
    float GetExitVehicleAnimationDuration(Engine::Ref<IVehicleEntity> vehicle) override;
    void PlayExitVehicleAnimation(Engine::Ref<IVehicleEntity> vehicle) override;
    float GetEnterLadderAnimationDuration(LadderEntranceType entranceType) override;
    void PlayEnterLadderAnimation(LadderEntranceType entranceType) override;
    float GetExitLadderAnimationDuration(LadderEntranceType entranceType) override;
    void PlayExitLadderAnimation(LadderEntranceType entranceType) override;

    void UpdateAnimation(float deltaTime) override;
    void OnSwitchingToAnotherModel() override;
    void OnSwitchingToThisModel() override;
    void OnSwitchedToThisModel() override;

    /// The weapon type's animations: this model's own, else the weapon type's settings when they apply; null.
    WeaponAnimations* TryGetWeaponAnimations(int32_t dataId);
    SkillAnimations* TryGetSkillAnimations(int32_t dataId);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct HolsterChoice;

    const std::vector<ActionAnimation>& GetRightHandAttackAnimations(int32_t dataId);
    const std::vector<ActionAnimation>& GetLeftHandAttackAnimations(int32_t dataId);
    const ActionAnimation& FindRightHandReloadAnimation(int32_t dataId);
    const ActionAnimation& FindLeftHandReloadAnimation(int32_t dataId);
    const ActionAnimation& FindSkillActivateAnimation(int32_t dataId);
    const ActionAnimation* GetActionAnimation(AnimActionType animActionType, int32_t dataId, int32_t index);
    const ActionState& GetSkillCastState(int32_t dataId);
    const ActionState* ChooseHandState(bool pickup);
    float StateDuration(const ActionState* state) const;
    void PlayStateOnce(const ActionState* state);
    const EnterExitStates* LadderStates(LadderEntranceType entranceType) const;

    void SetNewEquipWeapons(const EquipWeapons& newSet, std::vector<CharacterItem> equipItems,
                            std::vector<EquipWeapons> selectableWeaponSets, uint8_t equipWeaponSet,
                            bool isWeaponsSheathed);
    /// Stops the running routine first, then starts the one `start` makes with the serial it is given.
    void StartActionRoutine(const std::function<Engine::Task<>(uint64_t)>& start, std::function<void()> onStopAction);
    void StopActionRoutine();
    void CreateGraph();
    void DestroyGraph();
    void OnIsUpdateEntityComponentsChanged(bool isUpdate);

    static Engine::Task<> PlayActionAnimationRoutine(Engine::Ref<PlayableCharacterModel> self,
                                                     ActionAnimation animation, float playSpeedMultiplier,
                                                     uint64_t routineId);
    static Engine::Task<> PlaySkillCastRoutine(Engine::Ref<PlayableCharacterModel> self, ActionState state,
                                               float duration, uint64_t routineId);
    static Engine::Task<> PlayEquipWeaponsAnimationRoutine(
        Engine::Ref<PlayableCharacterModel> self, std::shared_ptr<const EquipWeapons> newSet, bool rightIsDiffer,
        bool leftIsDiffer, std::vector<CharacterItem> equipItems, std::vector<EquipWeapons> selectableWeaponSets,
        uint8_t equipWeaponSet, bool isWeaponsSheathed, uint64_t routineId);
    HolsterChoice RightHandSheath(const EquipWeapons& oldSet);
    HolsterChoice LeftHandSheath(const EquipWeapons& oldSet);
    HolsterChoice RightHandUnsheath(const EquipWeapons& newSet);
    HolsterChoice LeftHandUnsheath(const EquipWeapons& newSet);

    std::unique_ptr<AnimationPlayableBehaviour> _template;
    Engine::GraphNode _scriptNode;
    /// Behaviour() is asked every frame: the script node's cast answer is kept while the graph it was found in has
    /// ended no node since (its removal count; the node holds the graph, so the address stays that graph's). Cleared
    /// whenever `_scriptNode` is set.
    mutable AnimationPlayableBehaviour* _behaviour = nullptr;
    mutable const Engine::AnimationGraph* _behaviourGraph = nullptr;
    mutable uint64_t _behaviourRemovals = 0;
    /// The freeze flag last handed to the behaviour of `_scriptNode` (-1: none yet). Only this model sets the flag,
    /// so an unchanged one need not be handed over again, and the graph is not touched for it every frame. Cleared
    /// whenever `_scriptNode` is set.
    int8_t _freezeGiven = -1;
    Engine::Ref<WeaponType> _equippedWeaponType;
    Engine::Task<> _actionRoutine;
    /// Counts routine starts, so that a routine stopped by a newer one never touches the model again.
    uint64_t _routineSerial = 0;
    bool _isDoingAction = false;
    std::unique_ptr<EquipWeapons> _oldEquipWeapons;
    std::function<void()> _onStopAction;
    int _latestCustomAnimationActionId = 0;
    bool _subscribed = false;
};

/// Adds a playable model to an authored object that has an animator below it.
class PlayableCharacterModelFactory : public ICharacterModelFactory {
public:
    std::string Name() const override { return "Playable Character Model"; }
    Korvane::DimensionType DimensionType() const override;
    bool ValidateSourceObject(Engine::SceneObject& object) override;
    Engine::Ref<BaseCharacterModel> Setup(Engine::SceneObject& object) override;
};

/// Empties the shared state caches once when the game starts.
class PlayableCharacterModelInitializer : public Engine::Component {
public:
    static void Initialize();
};

}  // namespace Korvane
