/*
 * Keeps each marked place of the map visible in the world, on the minimap and on the compass, tied
 * together by one string key. The manager retries once a second until the minimap and the map info
 * are ready, then passes every listed location to SetIndicator. At run time, signal components
 * register the place they stand on, and a boss area's network object pushes its countdown to the
 * icons through the manager. _allIndicator is the shared registry of world indicators, and removal
 * goes through RemoveEntry so that the three views lose the key together.
 */
#include "title/gameplay/key_location_markers.h"

#include "title/gameplay/compass.h"
#include "title/gameplay/death_marker_manager.h"
#include "title/gameplay/legend_marker_manager.h"

#include "client/ui/framework/ui_follow_world_position.h"
#include "client/ui/scenes/ui_minimap_renderer.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/world/game_spawn_area.h"
#include "game/world/monster_spawn_area.h"
#include "game/world/safe_area.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/ui_sprite.h"

#include <fmt/chrono.h>
#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace Dravel {
namespace key_location_markers_cpp {

Korvane::KeyLocation MinimapKind(KeyLocation location)
{
    // The two enums are matched by number, not by name, so a kind added or reordered in one must
    // have the same number in the other.
    return static_cast<Korvane::KeyLocation>(static_cast<std::int32_t>(location));
}

/// The local date and time, then the game clock: only required to differ between calls.
std::string TimeStamp()
{
    // The date part repeats within one second, so the game clock is appended to it. localtime_r
    // writes into the caller's buffer instead of the shared static one that localtime uses.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{:%d/%m/%Y %H:%M:%S}{}", local, Engine::Time::Seconds());
}

}  // namespace key_location_markers_cpp

namespace KeyLocationExt {

std::string GetKeyString(KeyLocation location)
{
    // A null prefix and an empty one are treated alike. SetAllMarkerActiveState searches keys for
    // this same string, so generated keys must keep it.
    const char* prefix = KeyLocationPrefix(location);
    return prefix != nullptr && *prefix != '\0' ? std::string(prefix) : std::string("DEAD_");
}

}  // namespace KeyLocationExt

void UISubSpriteActiveState::Awake()
{
    _image = GetComponent<Engine::ImageGraphic>();
}

void UISubSpriteActiveState::SetActiveState(bool state)
{
    // Looked up again when not held yet, so a call that comes before Awake still finds the image.
    // Without an image the call does nothing.
    if (!_image)
        _image = GetComponent<Engine::ImageGraphic>();
    if (_image)
        _image->SetSprite(state ? activeSprite : deactiveSprite);
}

void UIKeyLocationIndicator::Awake()
{
    SetupUpdating();
}

void UIKeyLocationIndicator::SetIndicatorState(KeyLocation location)
{
    // The kind must be stored first, because SetVisibleState picks the icon to show by it. The
    // icon then shows at once, whatever the distance, until the next UpdateIndicator tests the
    // range.
    currentIndicatorState = location;
    SetVisibleState(true);
}

void UIKeyLocationIndicator::SetVisibleState(bool state)
{
    _visible = state;
    // Icons of the other kinds are switched off on each call, even when state is true, so a change
    // of kind leaves no old icon behind.
    for (const KeyLocationObject& entry : allIndicatorObject)
        if (entry.uiObject)
            entry.uiObject->Owner().SetActive(state && entry.type == currentIndicatorState);
}

void UIKeyLocationIndicator::SetIndicatorActiveState(bool state)
{
    for (const KeyLocationObject& entry : allIndicatorObject) {
        if (entry.type != currentIndicatorState)
            continue;
        if (entry.uiObject)
            entry.uiObject->SetActiveState(state);
        // Only the first entry of the current kind gets the picture; later entries of the same
        // kind are not reached, even if the first has no icon object.
        return;
    }
}

void UIKeyLocationIndicator::UpdateIndicator()
{
    // Without a playing character the position and visibility stay as they were at the last check.
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> player = Korvane::GameInstance::PlayingCharacterEntity();
    if (!player)
        return;
    const glm::vec3 playerAt = player->GetTransform().Position();
    glm::vec3 at = GetTransform().Position();
    // Taking the player's height first makes the distance below a purely horizontal one. With the
    // player at (3, 10, 4) and the indicator at (0, 0, 0), the indicator moves to (0, 10, 0) and
    // the distance is 5, within the default range of 30. Height differences never hide a place.
    at.y = playerAt.y;
    GetTransform().SetPosition(at);
    SetVisibleState(glm::distance(at, playerAt) < updateWithinRange);
    // Icons that are hidden now get the new target as well, so they are already in the right place
    // when they are shown.
    for (const KeyLocationObject& entry : allIndicatorObject)
        if (entry.uiObject)
            if (const auto follower = entry.uiObject->GetComponent<Korvane::UIFollowWorldPosition>())
                follower->SetTargetPosition(at + glm::vec3(0.0f, iconHeight, 0.0f));
}

void UIKeyLocationIndicator::LateUpdate()
{
    for (const KeyLocationObject& entry : allIndicatorObject) {
        if (!entry.uiObject || entry.type != currentIndicatorState)
            continue;
        const auto follower = entry.uiObject->GetComponent<Korvane::UIFollowWorldPosition>();
        const auto image = entry.uiObject->GetComponent<Engine::ImageGraphic>();
        // The image is toggled rather than the object, which keeps this test apart from the range
        // test: SetVisibleState owns the object's active flag.
        if (follower && image)
            image->SetEnabled(follower->InFrontOfCamera());
    }
}

std::string UISubMarkerTimer::TimeText(const std::string& prefix, float seconds, const std::string& suffix)
{
    // Negative time counts as zero and fractions are cut off, so 3725.9 seconds becomes 3725 and
    // prints as 01:02:05. The hours are taken modulo 24.
    const auto total = static_cast<long long>(std::max(0.0f, seconds));
    const long long hours = (total / 3600) % 24;
    return fmt::format("<color=red>{}<color=white>\n{:02}:{:02}:{:02}</color>{}", prefix, hours, (total / 60) % 60,
                       total % 60, suffix);
}

void UISubMarkerTimer::UpdateTimeText(float seconds)
{
    if (!timerText) {
        Engine::Log::Error("UISubMarkerTimer", "timerText is not set on {}", Owner().Name());
        return;
    }
    timerText->SetText(TimeText(prefix, seconds, suffix));
}

void UISubMarkerTimer::UpdateMarkerActive(bool state)
{
    if (!icon || !timerText) {
        Engine::Log::Error("UISubMarkerTimer", "icon or timerText is not set on {}", Owner().Name());
        return;
    }
    // The icon colour and the text object change together, so the countdown is visible exactly
    // while the icon has the disabled colour.
    icon->SetColor(state ? glm::vec4(1.0f) : disableStateColor);
    timerText->Owner().SetActive(!state);
}

void UIKeyLocationIndicatorSignal::Awake()
{
    SetupUpdating();
}

void UIKeyLocationIndicatorSignal::OnDestroy()
{
    // indicatorId stays empty until a registration has returned a key, so an object destroyed
    // earlier has nothing to clear.
    if (manager && !indicatorId.empty())
        manager->ClearIndicator(indicatorId);
}

void UIKeyLocationIndicatorSignal::UpdateIndicator()
{
    // Looked up again on each period until the HUD's manager exists; nothing below can run without
    // it.
    if (!manager)
        manager = Engine::FindObjectOfType<UIKeyLocationManager>();
    if (!manager)
        return;
    if (location != KeyLocation::BossArea) {
        if (!indicatorId.empty())
            return;
        // The empty custom key makes the manager generate one. The returned key must be kept,
        // since it is the only handle OnDestroy has for removing the place.
        indicatorId = manager->SetIndicator(location, GetTransform().Position(), std::string());
        CancelUpdating();
        return;
    }
    Engine::Ref<KeyLocationNetworkObject> network;
    // While the network object is absent the periodic call is not cancelled, so the lookup repeats
    // on the next period.
    if (!TryGetComponent(network))
        return;
    if (!network) {
        Engine::Log::Error("UIKeyLocationIndicatorSignal", "ERROR, Network Object not setup correctly!");
        return;
    }
    const std::string key = network->SignalKey();
    // A boss area takes two periods. The first registers the place and returns without cancelling;
    // the next finds the key in the registry, which proves that the registration succeeded, and
    // goes on to the hand-over. If it did not succeed, this branch runs again, and the position
    // added once more to the list is dropped as a duplicate.
    if (!manager->GetAllIndicator().contains(key)) {
        indicatorId = manager->SetIndicator(KeyLocation::BossArea, GetTransform().Position(), key);
        manager->UpdateKeyLocationList(KeyLocationInfo{key, GetTransform().Position(), KeyLocation::BossArea});
        return;
    }
    indicatorId = key;
    // The timer sits on the minimap marker that SetIndicator created under this key, so it can
    // only be fetched after registration. It may be empty, which the network object's Update tests
    // for.
    network->markerTimer = manager->GetMapMarkerTimer(key);
    network->type = KeyLocation::BossArea;
    network->KeyManager = manager;
    CancelUpdating();
}

std::string KeyLocationNetworkObject::SignalKey() const
{
    // Built from the object id and not from the time, so repeated calls for one object give the
    // same key. The signal depends on this to recognise its own registration a period later.
    return "BOSSAREA_" + std::to_string(GetObjectId());
}

void KeyLocationNetworkObject::OnSetup()
{
    syncCurrentTime.settings.deliveryMethod = Engine::DeliveryMethod::Sequenced;
    syncCurrentTime.settings.syncMode = Engine::SyncMode::ServerToClients;
    // One value a second is enough, because every side runs the countdown by itself in Update and
    // a received value only corrects the drift.
    syncCurrentTime.settings.sendInterval = 1.0f;
    syncCurrentTime.onChange.AddListener(*this, &KeyLocationNetworkObject::OnSyncCurrentTime);
}

void KeyLocationNetworkObject::Start()
{
    if (type == KeyLocation::BossArea) {
        auto& signal = Owner().AddComponent<UIKeyLocationIndicatorSignal>();
        // Must be set before the signal's first periodic call: its default is SafeZone, which
        // would register the boss area as a safe zone and end the updates.
        signal.location = KeyLocation::BossArea;
        _signal = Engine::Ref<UIKeyLocationIndicatorSignal>(signal);
    }
    if (spawnArea)
        spawnArea->onSpawning.AddListener(*this, &KeyLocationNetworkObject::OnSpawning);
}

void KeyLocationNetworkObject::OnDestroy()
{
    if (spawnArea)
        spawnArea->onSpawning.RemoveListeners(*this);
    syncCurrentTime.onChange.RemoveListeners(*this);
}

void KeyLocationNetworkObject::OnSpawning(const std::string&, std::int32_t, float delay, float)
{
    // A spawn without a delay is ignored, so it does not cut short a countdown that is already
    // running.
    if (delay > 0)
        currentTime = delay;
}

void KeyLocationNetworkObject::OnSyncCurrentTime(bool, float value)
{
    // The server's own countdown is the source of the synced value, so it must not be overwritten
    // by its own change event.
    if (!IsServer())
        currentTime = value;
}

void KeyLocationNetworkObject::Update()
{
    // Unscaled time keeps the countdown at real speed when the game's time scale changes. The
    // clamp stops it at zero: 0.02 seconds left and a frame of 0.05 gives 0, not -0.03.
    currentTime = std::max(0.0f, currentTime - Engine::Time::UnscaledDeltaTime());
    if (IsServer())
        syncCurrentTime = currentTime;
    // A running countdown means an inactive marker, hence the negation in both calls below. They
    // run each frame, so a marker that is linked late takes the right look on the next frame.
    const bool on = currentTime > 0;
    if (markerTimer) {
        if (on)
            markerTimer->UpdateTimeText(currentTime);
        markerTimer->UpdateMarkerActive(!on);
    }
    // KeyManager is filled in by the signal once the place is registered; until then there is no
    // icon to switch.
    if (KeyManager && _signal)
        KeyManager->SetMarkerActive(_signal->indicatorId, !on);
}

Engine::Ref<Korvane::UIMinimapRenderer> UIKeyLocationManager::MinimapRenderer()
{
    // The found renderer is cached, but a failed search is not, so each call searches again until
    // one exists. CompassBar works the same way.
    if (!minimapRenderer)
        minimapRenderer = Engine::FindObjectOfType<Korvane::UIMinimapRenderer>();
    return minimapRenderer;
}

Engine::Ref<Compass> UIKeyLocationManager::CompassBar()
{
    if (!compass)
        compass = Engine::FindObjectOfType<Compass>();
    return compass;
}

void UIKeyLocationManager::Start()
{
    _loading = true;
    // Zero lets the first Update try at once instead of waiting a second.
    _nextLoadTry = 0;
}

void UIKeyLocationManager::Update()
{
    if (!_loading || Engine::Time::Seconds() < _nextLoadTry)
        return;
    // Set before the attempt, so a failed one is followed by a pause: a try at 10.0 seconds allows
    // the next at 11.0.
    _nextLoadTry = Engine::Time::Seconds() + 1;
    if (TryLoadMapLocations())
        _loading = false;
}

void UIKeyLocationManager::OnDestroy()
{
    _loading = false;
}

bool UIKeyLocationManager::TryLoadMapLocations()
{
    const Engine::Ref<Korvane::UIMinimapRenderer> minimap = MinimapRenderer();
    if (!minimap || !minimap->GetCurrentMapInfo())
        return false;
    // The cast also gives null for a map info of another type. That counts as not ready, and the
    // attempts go on.
    const auto* map = dynamic_cast<const SurvivalMapInfo*>(Korvane::BaseGameNetworkManager::CurrentMapInfo().Get());
    if (map == nullptr)
        return false;
    const std::vector<KeyLocationInfo> locations = map->allKeyLocationList;
    for (std::size_t i = 0; i < locations.size(); ++i) {
        const KeyLocationInfo& entry = locations[i];
        // The number is the index in the whole list, not a count per kind, so generated keys of
        // one kind may have gaps: a "DEAD_" entry at index 3 becomes "DEAD_3".
        const std::string key =
            entry.locationId.empty() ? KeyLocationExt::GetKeyString(entry.type) + std::to_string(i) : entry.locationId;
        SetIndicator(entry.type, entry.position, key);
    }
    DistinctPositions();
    return true;
}

void UIKeyLocationManager::Initialize()
{
    // Created on first need and reused afterwards, so callers may call this as often as they like.
    // PlaceIndicator dereferences the container and therefore calls this first.
    if (!_indicatorContainer)
        _indicatorContainer = Engine::Ref<Engine::Transform>(Engine::CreateObject("IndicatorContainer").GetTransform());
}

Engine::Ref<CompassMarker> UIKeyLocationManager::MarkerPrefabOf(KeyLocation type) const
{
    switch (type) {
        case KeyLocation::DeathLocation:
            return deathMarkerPrefab;
        case KeyLocation::GlobalInventory:
            return globalInventoryMarkerPrefab;
        case KeyLocation::Shop:
            return shopMarkerPrefab;
        case KeyLocation::NormalMob:
            return normalMobMarkerPrefab;
        case KeyLocation::HardMob:
            return hardMobMarkerPrefab;
        case KeyLocation::BossArea:
            return bossMarkerPrefab;
        // Any kind without a case of its own gets the safe zone marker.
        default:
            return safeZoneMarkerPrefab;
    }
}

Engine::Ref<UIKeyLocationIndicator> UIKeyLocationManager::PlaceIndicator(KeyLocation type, glm::vec3 position)
{
    Initialize();
    // Without a prefab the result is empty, and callers must test it before use.
    if (!indicatorPrefab)
        return {};
    UIKeyLocationIndicator& indicator =
        Engine::Instantiate(*indicatorPrefab, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), *_indicatorContainer);
    indicator.Owner().SetActive(true);
    indicator.SetIndicatorState(type);
    return Engine::Ref<UIKeyLocationIndicator>(indicator);
}

std::string UIKeyLocationManager::SetIndicator(KeyLocation type, glm::vec3 position, const std::string& customKey)
{
    Initialize();
    std::string key =
        customKey.empty() ? KeyLocationExt::GetKeyString(type) + key_location_markers_cpp::TimeStamp() : customKey;
    // A key already in use has two outcomes. The same place again registers nothing and returns an
    // empty string; another place, or an entry whose indicator is gone, gets a numbered key. The
    // returned key can therefore differ from customKey.
    if (const auto found = _allIndicator.find(key); found != _allIndicator.end()) {
        if (found->second) {
            // The length is compared squared, so the limit of 1e-10 stands for a gap of 0.00001
            // units.
            const glm::vec3 offset = found->second->GetTransform().Position() - position;
            const glm::vec3 flat(offset.x, 0.0f, offset.z);
            // The indicator follows the player's height: the place is where it stands on the ground plan.
            if (glm::dot(flat, flat) < 1e-10f)
                return std::string();
        }
        const Engine::Ref<Compass> bar = CompassBar();
        // The number is appended directly: if "DEAD_3" is taken, "DEAD_31" is tried, then
        // "DEAD_32". Both registries are asked because the compass can hold a key that
        // _allIndicator lacks, for example when no indicator prefab is set.
        for (int n = 1;; ++n) {
            const std::string numbered = key + std::to_string(n);
            if (!(bar && bar->HasElement(numbered)) && !_allIndicator.contains(numbered)) {
                key = numbered;
                break;
            }
        }
    }
    const Engine::Ref<UIKeyLocationIndicator> indicator = PlaceIndicator(type, position);
    if (const Engine::Ref<Korvane::UIMinimapRenderer> minimap = MinimapRenderer())
        minimap->SetKeyLocationMarker(key, key_location_markers_cpp::MinimapKind(type), position);
    const Engine::Ref<Compass> bar = CompassBar();
    if (!bar)
        return std::string();
    const Engine::Ref<CompassMarker> prefab = MarkerPrefabOf(type);
    Engine::Ref<CompassMarker> marker;
    if (prefab) {
        marker = Engine::Ref<CompassMarker>(Engine::Instantiate(*prefab, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
        marker->Owner().SetActive(true);
    }
    if (!marker) {
        Engine::Log::Error("UIKeyLocationManager", "WARNING! Unassign reference prefab from {}!",
                           UILegendMarkerManager::SettingKey(type));
        return std::string();
    }
    if (indicator) {
        _allIndicator.insert_or_assign(key, indicator);
        // The indicator carries its own key so that removal by kind can get from the indicator
        // back to the registry entry.
        indicator->id = key;
    }
    bar->RegisterCompassElement(indicator ? indicator->GetTransform().Position() : position, key, std::string(),
                                std::string(), true, marker);
    // A kind the player switched off in the legend stays off for places registered later, and after a restart.
    if (const Engine::Ref<UILegendMarkerManager> legend = Engine::FindObjectOfType<UILegendMarkerManager>(true);
        legend && !legend->GetSettingData(type)) {
        if (indicator)
            indicator->Owner().SetActive(false);
        // Hidden by alpha and not by deactivating, because SetAllMarkerActiveState shows compass
        // markers again by setting the alpha back to 1.
        if (marker->canvasGroup)
            marker->canvasGroup->SetAlpha(0.0f);
    }
    return key;
}

void UIKeyLocationManager::SetMarkerActive(const std::string& id, bool state)
{
    // This changes the picture, not the visibility. The world indicator and the compass marker are
    // looked up separately, so a key missing from one still updates the other.
    if (const auto found = _allIndicator.find(id); found != _allIndicator.end() && found->second)
        found->second->SetIndicatorActiveState(state);
    if (const Engine::Ref<Compass> bar = CompassBar()) {
        const auto& elements = bar->GetElementDict();
        if (const auto found = elements.find(id); found != elements.end() && found->second)
            found->second->SetMarkerState(state);
    }
}

void UIKeyLocationManager::SetAllMarkerActiveState(KeyLocation type, bool state)
{
    const std::string prefix = KeyLocationExt::GetKeyString(type);
    // The indicator's own object is switched here, while its range check only switches the icon
    // objects. A kind that is turned off is therefore not turned on again when the player comes
    // near.
    for (const auto& [key, indicator] : _allIndicator)
        if (indicator && key.find(prefix) != std::string::npos)
            indicator->Owner().SetActive(state);
    if (const Engine::Ref<Compass> bar = CompassBar())
        for (const auto& [key, marker] : bar->GetElementDict())
            if (marker && marker->canvasGroup && key.find(prefix) != std::string::npos)
                marker->canvasGroup->SetAlpha(state ? 1.0f : 0.0f);
}

void UIKeyLocationManager::RemoveEntry(const std::string& id)
{
    // The compass and minimap are cleared before the registry is searched, so an id without a
    // world indicator is still removed from both.
    if (const Engine::Ref<Compass> bar = CompassBar())
        bar->UnregisterCompassElement(id);
    if (const Engine::Ref<Korvane::UIMinimapRenderer> minimap = MinimapRenderer())
        minimap->DeleteKeyLocationMarker(id);
    const auto found = _allIndicator.find(id);
    if (found == _allIndicator.end())
        return;
    // Copied before the erase, which invalidates the iterator; the reference is still needed to
    // destroy the object.
    const Engine::Ref<UIKeyLocationIndicator> indicator = found->second;
    _allIndicator.erase(id);
    if (indicator)
        Engine::Destroy(indicator->Owner());
}

void UIKeyLocationManager::ClearIndicator(const std::string& id)
{
    if (_allIndicator.empty() || !_allIndicator.contains(id))
        return;
    RemoveEntry(id);
}

void UIKeyLocationManager::ClearIndicator(KeyLocation type)
{
    // The keys are copied out first because RemoveEntry erases from the map, which would
    // invalidate the iterators of a loop still running over it.
    std::vector<std::string> keys;
    for (const auto& [key, indicator] : _allIndicator)
        if (indicator && indicator->currentIndicatorState == type)
            keys.push_back(indicator->id.empty() ? key : indicator->id);
    for (const std::string& key : keys)
        RemoveEntry(key);
}

void UIKeyLocationManager::SetSafeAreaIndicator()
{
    ClearIndicator(KeyLocation::SafeZone);
    // PlaceIndicator creates the world view only: these places get no key, minimap marker or
    // compass marker.
    for (const Engine::Ref<Korvane::SafeArea>& area : Engine::FindObjectsOfType<Korvane::SafeArea>())
        if (area)
            PlaceIndicator(KeyLocation::SafeZone, area->GetTransform().Position());
}

void UIKeyLocationManager::SetBossAreaIndicator()
{
    ClearIndicator(KeyLocation::BossArea);
    for (const Engine::Ref<Korvane::MonsterSpawnArea>& area : Engine::FindObjectsOfType<Korvane::MonsterSpawnArea>())
        if (area && area->Owner().Name().find("Boss") != std::string::npos)
            PlaceIndicator(KeyLocation::BossArea, area->GetTransform().Position());
}

void UIKeyLocationManager::SetDeathLocationIndicator(const std::vector<DeathMarkerObject>& markers)
{
    for (const DeathMarkerObject& marker : markers) {
        // Markers already registered are skipped, so the whole list can be passed again after an
        // addition without doubling the earlier ones. Entries without a marker object have no
        // position to use.
        if (_allIndicator.contains(marker.markerId) || !marker.markerObj)
            continue;
        if (const Engine::Ref<UIKeyLocationIndicator> indicator =
                PlaceIndicator(KeyLocation::DeathLocation, marker.markerObj->targetPosition)) {
            // With the marker's own id as key, ClearIndicator can later remove the indicator along
            // with any compass or minimap entry of that id.
            _allIndicator.insert_or_assign(marker.markerId, indicator);
            indicator->id = marker.markerId;
        }
    }
}

Engine::Ref<UISubMarkerTimer> UIKeyLocationManager::GetMapMarkerTimer(const std::string& id)
{
    const Engine::Ref<Korvane::UIMinimapRenderer> minimap = MinimapRenderer();
    if (!minimap)
        return {};
    // The minimap keeps its markers under the same keys as the registry. A missing marker gives an
    // empty result, just as a missing minimap does.
    const auto found = minimap->keyLocationList.find(id);
    if (found == minimap->keyLocationList.end() || !found->second)
        return {};
    return found->second->GetComponentInChildren<UISubMarkerTimer>(true);
}

void UIKeyLocationManager::UpdateKeyLocationList(const KeyLocationInfo& info)
{
    allPositionInfo.push_back(info);
    DistinctPositions();
}

void UIKeyLocationManager::DistinctPositions()
{
    // The order is kept and the first entry wins, whatever its kind or id. Positions must be
    // exactly equal, height included: (1, 0, 2) and (1, 0.5, 2) both stay.
    std::vector<KeyLocationInfo> kept;
    for (const KeyLocationInfo& info : allPositionInfo)
        if (std::none_of(kept.begin(), kept.end(),
                         [&](const KeyLocationInfo& other) { return other.position == info.position; }))
            kept.push_back(info);
    allPositionInfo = std::move(kept);
}

DESCRIBE(UISubSpriteActiveState, Engine::Component, FIELDS(activeSprite, deactiveSprite));
DESCRIBE_RECORD(KeyLocationObject, FIELDS(type, uiObject));
DESCRIBE(UIKeyLocationIndicator, Korvane::BasePeriodicMethodRepeater,
         FIELDS(allIndicatorObject, updateWithinRange, currentIndicatorState, id, iconHeight));
DESCRIBE(UISubMarkerTimer, Engine::Component, FIELDS(icon, timerText, prefix, suffix, disableStateColor));
// Only location is described; manager and indicatorId are filled in at run time by
// UpdateIndicator.
DESCRIBE(UIKeyLocationIndicatorSignal, Korvane::BasePeriodicMethodRepeater, FIELDS(location));
DESCRIBE(KeyLocationNetworkObject, Engine::NetworkBehaviour, FIELDS(type, markerTimer, spawnArea));
DESCRIBE(UIKeyLocationManager, Engine::Component,
         FIELDS(indicatorPrefab, bossMarkerPrefab, deathMarkerPrefab, safeZoneMarkerPrefab, globalInventoryMarkerPrefab,
                shopMarkerPrefab, normalMobMarkerPrefab, hardMobMarkerPrefab, minimapRenderer, compass));

}  // namespace Dravel
