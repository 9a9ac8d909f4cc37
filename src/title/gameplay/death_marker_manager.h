#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

namespace Engine {
class SceneObject;
}

namespace Korvane {
class BasePlayerCharacterEntity;
class IPlayerCharacterData;
class UIMinimapRenderer;
}  // namespace Korvane

namespace Dravel {

class Compass;
class CompassMarker;
class UIKeyLocationManager;

struct DeathMarkerObject {
    std::string markerId;
    Engine::Ref<CompassMarker> markerObj;
};

/// Marks where the playing character died, on the compass, the minimap and in the world, for the most recent
/// `deathLocationLimit` deaths. A marker goes when a newer one pushes it out, when the living player reaches it (a
/// compass marker with a removal range), or when its group of dropped items empties. Purely local.
class UIDeathMarkerManager : public Engine::Component {
public:
    std::vector<DeathMarkerObject> deathLocations;  ///< Oldest first.
    int deathLocationLimit = 1;
    Engine::Ref<Compass> compass;
    Engine::Ref<CompassMarker> markerPrefab;
    Engine::Ref<UIKeyLocationManager> keyLocationManager;
    Engine::Ref<Korvane::UIMinimapRenderer> minimapRenderer;

    /// A marker where the playing character stands.
    void AddMarker();
    /// Adds the item to the group `id`; the group's first item also makes a marker under `id`.
    void AddMarker(const std::string& id, Engine::Ref<Engine::SceneObject> itemDrop);
    /// Takes the item from its group; the emptied group's marker goes.
    void RemoveDropItemList(const std::string& id, const Engine::Ref<Engine::SceneObject>& itemObject);
    /// Removes the oldest marker; nothing when none is held.
    void DeleteMarker();

    Engine::Ref<UIKeyLocationManager> KeyLocationManager();
    Engine::Ref<Korvane::UIMinimapRenderer> MinimapRenderer();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSetPlayingCharacter(const std::shared_ptr<Korvane::IPlayerCharacterData>& character);
    void OnPlayerDead();
    void AddMarkerAt(const std::string& key);
    void RedrawMinimap();
    void Forget(const DeathMarkerObject& entry);

    tsl::ordered_map<std::string, std::vector<Engine::Ref<Engine::SceneObject>>> _itemDropDict;
    Engine::Ref<Korvane::BasePlayerCharacterEntity> _previousEntity;
};

}  // namespace Dravel
