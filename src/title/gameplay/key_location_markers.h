#pragma once

#include "title/gameplay/survival_map_info.h"

#include "game/core/base_periodic_method_repeater.h"

#include "engine/base/ref.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/sync_field.h"
#include "engine/scene/component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

namespace Engine {
class ImageGraphic;
class TextGraphic;
class Transform;
class UISprite;
}  // namespace Engine

namespace Korvane {
class GameSpawnArea;
class UIMinimapRenderer;
}  // namespace Korvane

namespace Dravel {

class Compass;
class CompassMarker;
class UIKeyLocationManager;
struct DeathMarkerObject;

namespace KeyLocationExt {
/// The key prefix of a kind; any other number reads "DEAD_".
std::string GetKeyString(KeyLocation location);
}  // namespace KeyLocationExt

/// An icon that shows one picture while active and another while not; it takes the image of its own object.
class UISubSpriteActiveState : public Engine::Component {
public:
    Engine::Ref<Engine::UISprite> activeSprite;
    Engine::Ref<Engine::UISprite> deactiveSprite;

    void SetActiveState(bool state);

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::ImageGraphic> _image;
};

/// One icon of a world indicator, for one kind.
struct KeyLocationObject {
    KeyLocation type = KeyLocation::SafeZone;
    Engine::Ref<UISubSpriteActiveState> uiObject;
};

/// The world view of a key location: it stands at the location, at the playing character's height, and shows the
/// icon of its kind while the character is within `updateWithinRange`. Checked every `updateRepeatDelay` seconds.
class UIKeyLocationIndicator : public Korvane::BasePeriodicMethodRepeater {
public:
    std::vector<KeyLocationObject> allIndicatorObject;
    float updateWithinRange = 30;
    KeyLocation currentIndicatorState = KeyLocation::SafeZone;
    std::string id;  ///< The key it is registered under; empty when unregistered.

    void SetIndicatorState(KeyLocation location);
    void SetVisibleState(bool state);
    void SetIndicatorActiveState(bool state);
    void UpdateIndicator() override;
    bool IsVisible() const { return _visible; }
    float iconHeight = 2.5f;  ///< Metres above the place where the screen icons hang.

protected:
    void Awake() override;
    /// An icon over a place behind the camera would show mirrored: it is hidden.
    void LateUpdate() override;

private:
    bool _visible = false;
};

/// The countdown on a boss area's minimap marker.
class UISubMarkerTimer : public Engine::Component {
public:
    Engine::Ref<Engine::ImageGraphic> icon;
    Engine::Ref<Engine::TextGraphic> timerText;
    std::string prefix;
    std::string suffix;
    glm::vec4 disableStateColor{0.4f, 0.4f, 0.4f, 1.0f};
    Engine::Ref<UIKeyLocationManager> Manager;
    std::string IndicatorId;

    /// "<color=red>" prefix "<color=white>", a line feed, hh:mm:ss, "</color>" suffix.
    static std::string TimeText(const std::string& prefix, float seconds, const std::string& suffix);
    void UpdateTimeText(float seconds);
    /// True: white icon, no countdown; false: greyed icon and the countdown.
    void UpdateMarkerActive(bool state);
};

/// Registers the key location of its own object with the HUD's manager, trying every period until one is there.
/// A boss area waits for its networked countdown object and hands it the manager and the marker's timer.
class UIKeyLocationIndicatorSignal : public Korvane::BasePeriodicMethodRepeater {
public:
    KeyLocation location = KeyLocation::SafeZone;
    Engine::Ref<UIKeyLocationManager> manager;
    std::string indicatorId;

    void UpdateIndicator() override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

/// A boss area's respawn countdown: the server owns it and keeps every client in step once a second; each side
/// counts down by itself in between. While it runs the area's icons are greyed and its minimap marker shows the
/// time left.
class KeyLocationNetworkObject : public Engine::NetworkBehaviour {
public:
    KeyLocation type = KeyLocation::BossArea;
    Engine::Ref<UISubMarkerTimer> markerTimer;
    Engine::Ref<Korvane::GameSpawnArea> spawnArea;
    Engine::Ref<UIKeyLocationManager> KeyManager;
    float currentTime = 0;

    std::string SignalKey() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnSetup() override;

private:
    void OnSpawning(const std::string& id, std::int32_t dataId, float delay, float unused);
    void OnSyncCurrentTime(bool isInitial, float value);

    Engine::SyncField<float> syncCurrentTime{*this};
    Engine::Ref<UIKeyLocationIndicatorSignal> _signal;
};

/// The client's registry of the marked places: each location is a world indicator, a minimap marker and a compass
/// marker under one key, made and removed together. Filled from the map's list once the map is ready, and at run
/// time by signals and by the death markers. It owns the indicators it makes.
class UIKeyLocationManager : public Engine::Component {
public:
    Engine::Ref<UIKeyLocationIndicator> indicatorPrefab;
    Engine::Ref<CompassMarker> bossMarkerPrefab;
    Engine::Ref<CompassMarker> deathMarkerPrefab;
    Engine::Ref<CompassMarker> safeZoneMarkerPrefab;
    Engine::Ref<CompassMarker> globalInventoryMarkerPrefab;
    Engine::Ref<CompassMarker> shopMarkerPrefab;
    Engine::Ref<CompassMarker> normalMobMarkerPrefab;
    Engine::Ref<CompassMarker> hardMobMarkerPrefab;
    Engine::Ref<Korvane::UIMinimapRenderer> minimapRenderer;  ///< Found in the scene when not set.
    Engine::Ref<Compass> compass;                             ///< Found in the scene when not set.
    std::vector<KeyLocationInfo> allPositionInfo;

    using IndicatorMap = tsl::ordered_map<std::string, Engine::Ref<UIKeyLocationIndicator>>;

    /// Registers one location in the three views; its key, or empty when nothing was registered. An empty
    /// `customKey` makes one from the kind's prefix and the time.
    std::string SetIndicator(KeyLocation type, glm::vec3 position, const std::string& customKey);
    void SetMarkerActive(const std::string& id, bool state);
    /// Shows or hides the world indicators and compass markers whose keys hold the kind's prefix.
    void SetAllMarkerActiveState(KeyLocation type, bool state);
    void ClearIndicator(const std::string& id);
    void ClearIndicator(KeyLocation type);
    void SetSafeAreaIndicator();
    void SetBossAreaIndicator();
    void SetDeathLocationIndicator(const std::vector<DeathMarkerObject>& markers);
    Engine::Ref<UISubMarkerTimer> GetMapMarkerTimer(const std::string& id);
    /// Appends, then keeps the first entry of each position.
    void UpdateKeyLocationList(const KeyLocationInfo& info);
    const IndicatorMap& GetAllIndicator() const { return _allIndicator; }
    void Initialize();
    /// Tries to read the map's locations; true once done.
    bool TryLoadMapLocations();

    Engine::Ref<Korvane::UIMinimapRenderer> MinimapRenderer();
    Engine::Ref<Compass> CompassBar();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Ref<CompassMarker> MarkerPrefabOf(KeyLocation type) const;
    Engine::Ref<UIKeyLocationIndicator> PlaceIndicator(KeyLocation type, glm::vec3 position);
    void RemoveEntry(const std::string& id);
    void DistinctPositions();

    Engine::Ref<Engine::Transform> _indicatorContainer;
    IndicatorMap _allIndicator;
    bool _loading = false;
    double _nextLoadTry = 0;
};

}  // namespace Dravel
