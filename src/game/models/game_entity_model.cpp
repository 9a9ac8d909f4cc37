/*
 * Gives an entity's model its visibility states and spawns pooled effects on its named sockets.
 * InitCacheData builds the socket map and finds or adds the helper components; it runs from Awake,
 * or from SetVisibleState when the hiding updater is not there yet. Spawning looks sockets up in
 * that map, so it yields no effects before the map is filled. The overload that takes asset
 * references loads them first and then hands over to the direct one.
 */
#include "game/models/game_entity_model.h"

#include "game/assets/remote_assets_manager.h"
#include "game/core/pool_system.h"
#include "game/entities/base_game_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/effects/game_effect.h"
#include "game/models/model_hidding_updater.h"
#include "game/models/set_layer_follow_game_object.h"

#include "engine/audio/audio_source.h"
#include "engine/base/describe.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Korvane {

namespace game_entity_model_cpp {
// A layer belongs to a single scene object, so every descendant has to be set as well.
void SetLayerRecursively(Engine::Transform& transform, int layer)
{
    transform.Owner().SetLayer(layer);
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        SetLayerRecursively(transform.GetChild(i), layer);
}
}  // namespace game_entity_model_cpp

const tsl::ordered_map<std::string, EffectContainer>& GameEntityModel::CacheEffectContainers() const
{
    return _cacheEffectContainers;
}

Engine::Ref<GameInstance> GameEntityModel::CurrentGameInstance() const
{
    return GameInstance::Singleton();
}

void GameEntityModel::Awake()
{
    // An entity on the model's own object wins over one found further up.
    _entity = GetComponent<BaseGameEntity>();
    if (!_entity)
        _entity = GetComponentInParent<BaseGameEntity>();
    InitCacheData();
}

void GameEntityModel::InitCacheData()
{
    // The map is built once, so entries added to effectContainers later are not picked up.
    if (_isCacheDataInitialized)
        return;
    _isCacheDataInitialized = true;
    _cacheTransform = GetTransform();
    _modelHiddingUpdater = GetComponent<Korvane::ModelHiddingUpdater>();
    if (!_modelHiddingUpdater)
        _modelHiddingUpdater = Owner().AddComponent<Korvane::ModelHiddingUpdater>();
    if (!genericAudioSource) {
        genericAudioSource = GetComponent<Engine::AudioSource>();
        if (!genericAudioSource) {
            // Only a source added here gets this spatial blend; an existing one keeps its own
            // setting.
            Engine::AudioSource& added = Owner().AddComponent<Engine::AudioSource>();
            added.spatialBlend = 1.0f;
            genericAudioSource = added;
        }
    }
    _cacheEffectContainers.clear();
    // For a repeated socket name the first entry with a transform wins. If the first "hand" entry
    // has no transform and the second has one, the second is stored.
    for (const EffectContainer& container : effectContainers)
        if (container.transform && !_cacheEffectContainers.contains(container.effectSocket))
            _cacheEffectContainers.emplace(container.effectSocket, container);
}

void GameEntityModel::UpdateAnimation(float deltaTime)
{
    (void)deltaTime;
}

// InstantiateEffect calls this for each effect it spawns, after placement and layer are set.
void GameEntityModel::AddingNewEffect(Engine::Ref<GameEffect> newEffect)
{
    (void)newEffect;
}

void GameEntityModel::SetVisibleState(EVisibleState visibleState)
{
    // Asking for the current state again changes nothing and raises no event.
    if (visibleState == _visibleState)
        return;
    _visibleState = visibleState;
    if (!_modelHiddingUpdater)
        InitCacheData();
    // Invisible hides both groups, Fps hides only the first-person group, and Visible shows both.
    // For Fps, hideNormal is false and hideFps is true.
    const bool hideNormal = visibleState == EVisibleState::Invisible;
    const bool hideFps = visibleState != EVisibleState::Visible;
    if (_modelHiddingUpdater) {
        _modelHiddingUpdater->SetHiddingObjectsAndRenderers(hiddingObjects, hiddingRenderers, hideNormal);
        _modelHiddingUpdater->SetHiddingObjectsAndRenderers(fpsHiddingObjects, fpsHiddingRenderers, hideFps);
    }
    switch (visibleState) {
        case EVisibleState::Fps:
            MaterialCollectionExtensions::ApplyMaterials(fpsMaterials);
            break;
        case EVisibleState::Invisible:
            MaterialCollectionExtensions::ApplyMaterials(InvisibleMaterials());
            break;
        case EVisibleState::Visible:
            MaterialCollectionExtensions::ApplyMaterials(visibleMaterials);
            break;
    }
    // Raised last, so listeners find the objects and materials already switched.
    onVisibleStateChange.Invoke(visibleState);
}

std::optional<std::vector<Engine::Ref<GameEffect>>> GameEntityModel::InstantiateEffect(
    const std::vector<Engine::Ref<GameEffect>>& effects)
{
    // An empty request returns no value, while a request in which no effect could be placed
    // returns an empty list.
    if (effects.empty())
        return std::nullopt;
    std::vector<Engine::Ref<GameEffect>> result;
    const auto& sockets = CacheEffectContainers();
    for (const Engine::Ref<GameEffect>& effect : effects) {
        if (!effect || effect->effectSocket.empty())
            continue;
        // Effects whose socket is unknown are skipped, so the result can be shorter than the input
        // and its indexes need not match.
        auto found = sockets.find(effect->effectSocket);
        if (found == sockets.end() || !found->second.transform)
            continue;
        Engine::Transform& place = *found->second.transform;
        Engine::Ref<GameEffect> instance = PoolSystem::GetInstance(*effect, place.Position(), place.Rotation());
        if (!instance)
            continue;
        instance->SetFollowingTarget(found->second.transform);
        // Either a component ties the effect's layer to the entity's object, or the whole effect
        // hierarchy gets the fixed effectLayer.
        if (setEffectLayerFollowEntity) {
            Engine::Ref<SetLayerFollowGameObject> follow = instance->GetComponent<SetLayerFollowGameObject>();
            if (!follow) {
                SetLayerFollowGameObject& added = instance->Owner().AddComponent<SetLayerFollowGameObject>();
                if (_entity)
                    added.source = _entity->Owner();
            }
        } else {
            game_entity_model_cpp::SetLayerRecursively(instance->GetTransform(), effectLayer);
        }
        AddingNewEffect(instance);
        result.push_back(instance);
    }
    return result;
}

Engine::Task<std::optional<std::vector<Engine::Ref<GameEffect>>>> GameEntityModel::InstantiateEffect(
    std::vector<AssetReferenceGameEffect> effects)
{
    // The model can be destroyed while the assets load, so self is checked before the members are
    // used again.
    Engine::Ref<GameEntityModel> self(*this);
    std::vector<Engine::Ref<GameEffect>> loaded =
        co_await RemoteAssetsManager::GetOrLoadAssetsAsync<GameEffect>(effects);
    if (!self || loaded.empty())
        co_return std::nullopt;
    co_return InstantiateEffect(loaded);
}

}  // namespace Korvane

DESCRIBE_RECORD(Korvane::EffectContainer, FIELDS(effectSocket, transform));
DESCRIBE(Korvane::GameEntityModel, Engine::Component,
         FIELDS(visibleMaterials, invisibleMaterials, fpsMaterials, hiddingObjects, hiddingRenderers, fpsHiddingObjects,
                fpsHiddingRenderers, genericAudioSource, footstepAudioSource, effectContainers,
                setEffectLayerFollowEntity, effectLayer));
