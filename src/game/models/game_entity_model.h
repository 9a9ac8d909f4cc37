#pragma once

#include "game/assets/typed_asset_references.h"
#include "game/models/material_collection.h"

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class AudioSource;
class BaseMeshRenderer;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseGameEntity;
class GameEffect;
class GameInstance;
class ModelHiddingUpdater;

/// A named place on a model where effects appear and which they follow.
struct EffectContainer {
    std::string effectSocket;
    Engine::Ref<Engine::Transform> transform;
};

/// The look of any entity: its visible state (each with its materials and hiding lists), its effect sockets, and the
/// effects placed at them from their pools. The entity finds it on its object when it wakes. The socket map is built
/// once (InitCacheData); later changes of `effectContainers` are not seen. Effect copies belong to their pools: a
/// caller ends looping ones with DestroyEffect.
class GameEntityModel : public Engine::Component {
public:
    enum class EVisibleState : uint8_t { Visible = 0, Invisible = 1, Fps = 2 };

    std::vector<MaterialCollection> visibleMaterials;
    std::vector<MaterialCollection> invisibleMaterials;
    std::vector<MaterialCollection> fpsMaterials;
    std::vector<Engine::Ref<Engine::SceneObject>> hiddingObjects;
    std::vector<Engine::Ref<Engine::BaseMeshRenderer>> hiddingRenderers;
    std::vector<Engine::Ref<Engine::SceneObject>> fpsHiddingObjects;
    std::vector<Engine::Ref<Engine::BaseMeshRenderer>> fpsHiddingRenderers;
    /// Made at initialisation when missing.
    Engine::Ref<Engine::AudioSource> genericAudioSource;
    Engine::Ref<Engine::AudioSource> footstepAudioSource;
    std::vector<EffectContainer> effectContainers;
    bool setEffectLayerFollowEntity = true;
    int effectLayer = 0;
    Engine::Event<EVisibleState> onVisibleStateChange;

    EVisibleState VisibleState() const { return _visibleState; }
    const std::vector<MaterialCollection>& VisibleMaterials() const { return visibleMaterials; }
    void SetVisibleMaterials(std::vector<MaterialCollection> value) { visibleMaterials = std::move(value); }
    virtual const std::vector<MaterialCollection>& InvisibleMaterials() const { return invisibleMaterials; }
    virtual void SetInvisibleMaterials(std::vector<MaterialCollection> value) { invisibleMaterials = std::move(value); }
    const std::vector<MaterialCollection>& FpsMaterials() const { return fpsMaterials; }
    void SetFpsMaterials(std::vector<MaterialCollection> value) { fpsMaterials = std::move(value); }
    const std::vector<Engine::Ref<Engine::SceneObject>>& HiddingObjects() const { return hiddingObjects; }
    void SetHiddingObjects(std::vector<Engine::Ref<Engine::SceneObject>> value) { hiddingObjects = std::move(value); }
    const std::vector<Engine::Ref<Engine::BaseMeshRenderer>>& HiddingRenderers() const { return hiddingRenderers; }
    void SetHiddingRenderers(std::vector<Engine::Ref<Engine::BaseMeshRenderer>> value)
    {
        hiddingRenderers = std::move(value);
    }
    const std::vector<Engine::Ref<Engine::SceneObject>>& FpsHiddingObjects() const { return fpsHiddingObjects; }
    void SetFpsHiddingObjects(std::vector<Engine::Ref<Engine::SceneObject>> value)
    {
        fpsHiddingObjects = std::move(value);
    }
    const std::vector<Engine::Ref<Engine::BaseMeshRenderer>>& FpsHiddingRenderers() const
    {
        return fpsHiddingRenderers;
    }
    void SetFpsHiddingRenderers(std::vector<Engine::Ref<Engine::BaseMeshRenderer>> value)
    {
        fpsHiddingRenderers = std::move(value);
    }
    Engine::Ref<Engine::AudioSource> GenericAudioSource() const { return genericAudioSource; }
    Engine::Ref<Engine::AudioSource> FootstepAudioSource() const { return footstepAudioSource; }
    virtual const std::vector<EffectContainer>& EffectContainers() const { return effectContainers; }
    virtual void SetEffectContainers(std::vector<EffectContainer> value) { effectContainers = std::move(value); }
    bool SetEffectLayerFollowEntity() const { return setEffectLayerFollowEntity; }
    void SetSetEffectLayerFollowEntity(bool value) { setEffectLayerFollowEntity = value; }
    int EffectLayer() const { return effectLayer; }
    void SetEffectLayer(int value) { effectLayer = value; }

    virtual Engine::Ref<BaseGameEntity> Entity() const { return _entity; }
    virtual void SetEntity(Engine::Ref<BaseGameEntity> value) { _entity = std::move(value); }
    Engine::Ref<Engine::Transform> CacheTransform() const { return _cacheTransform; }
    Engine::Ref<Korvane::ModelHiddingUpdater> ModelHiddingUpdater() const { return _modelHiddingUpdater; }
    /// Socket name → container; a model that shares another's caches answers that one's.
    virtual const tsl::ordered_map<std::string, EffectContainer>& CacheEffectContainers() const;
    Engine::Ref<GameInstance> CurrentGameInstance() const;

    /// Builds the caches once; later calls do nothing.
    virtual void InitCacheData();
    /// Per-frame animation hook, called by the entity with the unscaled frame time.
    virtual void UpdateAnimation(float deltaTime);
    /// Does nothing when the state is unchanged, so it may be called every frame.
    void SetVisibleState(EVisibleState visibleState);

    /// Playing copies of the templates at their sockets; templates without a socket, or whose socket this model
    /// lacks, are skipped. Nullopt for no templates at all.
    std::optional<std::vector<Engine::Ref<GameEffect>>> InstantiateEffect(
        const std::vector<Engine::Ref<GameEffect>>& effects);
    /// The same after loading the templates; nullopt when none loaded.
    Engine::Task<std::optional<std::vector<Engine::Ref<GameEffect>>>> InstantiateEffect(
        std::vector<AssetReferenceGameEffect> effects);

protected:
    void Awake() override;
    /// Called for every copy placed by InstantiateEffect before it is handed out.
    virtual void AddingNewEffect(Engine::Ref<GameEffect> newEffect);
    bool IsCacheDataInitialized() const { return _isCacheDataInitialized; }

    tsl::ordered_map<std::string, EffectContainer> _cacheEffectContainers;

private:
    EVisibleState _visibleState = EVisibleState::Visible;
    Engine::Ref<BaseGameEntity> _entity;
    Engine::Ref<Engine::Transform> _cacheTransform;
    Engine::Ref<Korvane::ModelHiddingUpdater> _modelHiddingUpdater;
    bool _isCacheDataInitialized = false;
};

}  // namespace Korvane
