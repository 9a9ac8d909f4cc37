/*
 * Builds the animation graph of a character model, plays or stops it as the model becomes active
 * or inactive, and feeds it once per update. Awake sets up a template behaviour, CreateGraph makes
 * a script node from it, and the rest of the model reaches the live behaviour through Behaviour(),
 * which is null while no graph exists. Start, the model switch callbacks and the entity's update
 * event control playback, while UpdateAnimation passes the graph and two transforms to the LOD
 * updater. The factory checks an object for an animator and attaches a model to it.
 */
#include "game/models/playable/playable_character_model.h"

#include "game/character/character_item.h"
#include "game/character/player_value_records.h"
#include "game/core/gameplay_utils.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"

#include "engine/animation/animator.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/net/network_manager.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Korvane {

namespace playable_character_model_cpp {

void SetTransform(Engine::Ref<Engine::Transform>& handle, Engine::Transform* transform)
{
    // A dead handle and a null target both compare as null, so that pair returns here and leaves
    // the handle untouched.
    if (handle.Get() == transform)
        return;
    handle = transform != nullptr ? Engine::Ref<Engine::Transform>(*transform) : Engine::Ref<Engine::Transform>();
}

}  // namespace playable_character_model_cpp

PlayableCharacterModel::PlayableCharacterModel()
{
    animationLodUpdater.settings = {{25, 30}, {50, 15}, {75, 5}};
}

PlayableCharacterModel::~PlayableCharacterModel() = default;

AnimationPlayableBehaviour* PlayableCharacterModel::Behaviour() const
{
    // A hit needs the same graph and the same removal count. If the answer was stored at count 3
    // and a node has since been removed, the count no longer matches and the cast is made again. A
    // null graph is never a hit.
    const Engine::AnimationGraph* graph = _scriptNode.Graph();
    if (graph != nullptr && graph == _behaviourGraph && graph->RemovalCount() == _behaviourRemovals)
        return _behaviour;
    _behaviour = _scriptNode.ScriptAs<AnimationPlayableBehaviour>();
    _behaviourGraph = graph;
    _behaviourRemovals = graph != nullptr ? graph->RemovalCount() : 0;
    return _behaviour;
}

void PlayableCharacterModel::Awake()
{
    // The base wake-up can already set equipment and ask for the move animation. Both cope with a
    // missing graph, and CreateGraph catches up on them at its end.
    BaseCharacterModel::Awake();
    SwitchedTime = Engine::Time::UnscaledSeconds();
    if (!animator)
        animator = GetComponentInChildren<Engine::Animator>(true);
    // The template has to be set up before CreateGraph, which makes the script node from it.
    _template = std::make_unique<AnimationPlayableBehaviour>();
    _template->Setup(*this);
    CreateGraph();
}

void PlayableCharacterModel::CreateGraph()
{
    Graph = Engine::AnimationGraph::Create(Owner().Name() + ".PlayableCharacterModel");
    _scriptNode = Graph->CreateScript(*_template, 1);
    // Both caches belong to the previous node. A new graph could sit at an old address with an
    // equal removal count, so the pointer must be cleared rather than left to the comparison in
    // Behaviour().
    _behaviourGraph = nullptr;
    _freezeGiven = -1;
    Graph->CreateOutput("Output", animator, _scriptNode);
    // Equipment set before the graph existed (the base wake-up) reaches the new behaviour here.
    if (AnimationPlayableBehaviour* behaviour = Behaviour(); behaviour != nullptr && _oldEquipWeapons) {
        const CharacterItem& right = _oldEquipWeapons->rightHand;
        const CharacterItem& left = _oldEquipWeapons->leftHand;
        // With no weapon in the right hand the left item stands in for it, the same fallback
        // SetEquipItems uses.
        const bool rightEmpty = !right.GetWeaponItem();
        behaviour->SetEquipWeapons(rightEmpty ? &left : &right, &left, &left);
    }
    // The freeze flag was reset to -1 above, so this call hands the current flag to the new
    // behaviour.
    PlayMoveAnimation();
}

void PlayableCharacterModel::DestroyGraph()
{
    if (Graph && Graph->IsValid())
        Graph->Destroy();
    _scriptNode = {};
    _behaviourGraph = nullptr;
    _freezeGiven = -1;
}

void PlayableCharacterModel::Start()
{
    if (IsActiveModel() && Graph && Graph->IsValid()) {
        Graph->Play();
        // One evaluation right away gives the model a pose without waiting for the first
        // UpdateAnimation.
        Graph->Evaluate(Engine::Time::DeltaTime());
    }
    if (Engine::Ref<BaseGameEntity> entity = Entity()) {
        entity->onIsUpdateEntityComponentsChanged.AddListener(
            *this, &PlayableCharacterModel::OnIsUpdateEntityComponentsChanged);
        // Remembered so that OnDestroy removes the listener only if Start really added it; the
        // entity may have been absent.
        _subscribed = true;
    }
}

void PlayableCharacterModel::OnIsUpdateEntityComponentsChanged(bool isUpdate)
{
    if (!Graph || !Graph->IsValid())
        return;
    // Stopping applies to an inactive model too, but restarting is limited to the active one, so
    // that enabling the entity does not start the graph of a model that is switched out.
    if (!isUpdate) {
        if (Graph->IsPlaying())
            Graph->Stop();
    } else if (IsActiveModel() && !Graph->IsPlaying()) {
        Graph->Play();
    }
}

void PlayableCharacterModel::OnDestroy()
{
    if (_subscribed) {
        if (Engine::Ref<BaseGameEntity> entity = Entity())
            entity->onIsUpdateEntityComponentsChanged.RemoveListener(
                *this, &PlayableCharacterModel::OnIsUpdateEntityComponentsChanged);
        _subscribed = false;
    }
    // Cancelled directly and not through StopActionRoutine, so a weapon set still waiting in the
    // stop callback is not applied to a model that is going away. This comes before the graph is
    // destroyed, as the routine plays on its behaviour.
    _actionRoutine.Cancel();
    if (_template)
        _template->Desetup(*this);
    DestroyGraph();
}

void PlayableCharacterModel::OnSwitchingToAnotherModel()
{
    // The graph is stopped but kept, so OnSwitchedToThisModel can resume it without building a new
    // one.
    if (Graph && Graph->IsValid())
        Graph->Stop();
}

void PlayableCharacterModel::OnSwitchingToThisModel()
{
    // Restarts the one-second span in which SetEquipItems swaps weapons without an animation.
    // After a switch at 10.0, a change at 10.4 is applied at once and one at 11.0 may be animated.
    SwitchedTime = Engine::Time::UnscaledSeconds();
}

void PlayableCharacterModel::OnSwitchedToThisModel()
{
    if (Graph && Graph->IsValid())
        Graph->Play();
}

void PlayableCharacterModel::PlayMoveAnimation()
{
    // The base wake-up gets here before the graph and its behaviour exist.
    const bool freeze = IsFreezeAnimation();
    // The stored value is -1, 0 or 1. As -1 equals neither bool, the first call after a graph is
    // made always gets past this test.
    if (_freezeGiven == static_cast<int8_t>(freeze))
        return;
    // Without a behaviour the stored flag stays as it was, so a later call tries again.
    if (AnimationPlayableBehaviour* behaviour = Behaviour()) {
        behaviour->IsFreeze = freeze;
        _freezeGiven = static_cast<int8_t>(freeze);
    }
}

void PlayableCharacterModel::UpdateAnimation(float deltaTime)
{
    // The graph and both transforms are mostly the ones of the last frame: a handle is set only when its target
    // differs (a dead handle reads as none, as the updater takes it).
    if (!(animationLodUpdater.Graph == Graph))
        animationLodUpdater.Graph = Graph;
    const Engine::Ref<BaseGameEntity> entity = Entity();
    using playable_character_model_cpp::SetTransform;
    SetTransform(animationLodUpdater.Transform, entity ? &entity->GetTransform() : nullptr);
    Engine::Transform* watcher = nullptr;
    const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    // In a lobby the playing character is not looked up, and the updater gets no watcher. The same
    // holds when there is no playing character.
    const bool lobbyServer = manager && manager->IsNetworkActive() && manager->IsLobby();
    if (!lobbyServer)
        if (const Engine::Ref<BasePlayerCharacterEntity> character = GameInstance::PlayingCharacterEntity())
            watcher = &character->GetTransform();
    SetTransform(animationLodUpdater.WatcherTransform, watcher);
    animationLodUpdater.Update(deltaTime);
}

Korvane::DimensionType PlayableCharacterModelFactory::DimensionType() const
{
    return Korvane::DimensionType::Dimension3D;
}

bool PlayableCharacterModelFactory::ValidateSourceObject(Engine::SceneObject& object)
{
    if (object.GetComponentInChildren<Engine::Animator>(true))
        return true;
    Engine::Log::Error("PlayableCharacterModelFactory",
                       "Cannot create new entity with `PlayableCharacterModel`, can't find `Animator` component");
    // The object is destroyed on failure, so a caller must not use it after getting false.
    Engine::DestroyImmediate(object);
    return false;
}

Engine::Ref<BaseCharacterModel> PlayableCharacterModelFactory::Setup(Engine::SceneObject& object)
{
    PlayableCharacterModel& model = object.AddComponent<PlayableCharacterModel>();
    // Uses the same search as ValidateSourceObject, so an object that passed there has an animator
    // to find here.
    model.animator = object.GetComponentInChildren<Engine::Animator>(true);
    return Engine::Ref<BaseCharacterModel>(model);
}

void PlayableCharacterModelInitializer::Initialize()
{
    AnimationPlayableBehaviour::ClearCaches();
}

}  // namespace Korvane

// Graph and SwitchedTime are public but not listed: they are runtime state that Awake and the
// model switches set.
DESCRIBE(Korvane::PlayableCharacterModel, Korvane::BaseCharacterModel,
         FIELDS(animator, skinnedMeshRenderer, animationLodUpdater, actionAvatarMask, transitionDuration,
                defaultAnimations, weaponAnimations, leftHandWeaponAnimations, leftHandShieldAnimations,
                skillAnimations, customAnimations));
DESCRIBE(Korvane::PlayableCharacterModelInitializer, Engine::Component);
