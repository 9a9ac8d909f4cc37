/*
 * Places a marker where the playing character stands, on death or on the first item of a drop
 * group, and keeps the compass, the key location indicators and the minimap in step with
 * `deathLocations`. Both ways of adding end in AddMarkerAt, and both ways of removing end in
 * Forget. One string ties an entry together: it is the marker's id, the compass key, the indicator
 * key and, for dropped items, the key in `_itemDropDict`. Deaths arrive through `onDead` of the
 * character held in `_previousEntity`, which is swapped when the game instance announces another.
 */
#include "title/gameplay/death_marker_manager.h"

#include "title/gameplay/compass.h"
#include "title/gameplay/key_location_markers.h"

#include "client/ui/scenes/ui_minimap_renderer.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <fmt/chrono.h>
#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace Dravel {
namespace death_marker_manager_cpp {

std::string DeathKey()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // Two deaths in one second still get keys of their own.
    return fmt::format("DEAD_{:%d/%m/%Y %H:%M:%S}{}", local, Engine::Time::Seconds());
}

}  // namespace death_marker_manager_cpp

Engine::Ref<UIKeyLocationManager> UIDeathMarkerManager::KeyLocationManager()
{
    // Searched for only while unset, so a scene without one repeats the search on every call.
    if (!keyLocationManager)
        keyLocationManager = Engine::FindObjectOfType<UIKeyLocationManager>();
    return keyLocationManager;
}

Engine::Ref<Korvane::UIMinimapRenderer> UIDeathMarkerManager::MinimapRenderer()
{
    if (!minimapRenderer)
        minimapRenderer = Engine::FindObjectOfType<Korvane::UIMinimapRenderer>();
    return minimapRenderer;
}

void UIDeathMarkerManager::Awake()
{
    Korvane::GameInstance::OnSetPlayingCharacterEvent().AddListener(*this,
                                                                    &UIDeathMarkerManager::OnSetPlayingCharacter);
    // The event reports later changes only, so the handler is run once by hand for a character
    // that is already playing.
    OnSetPlayingCharacter(Korvane::GameInstance::PlayingCharacter());
}

void UIDeathMarkerManager::OnDestroy()
{
    Korvane::GameInstance::OnSetPlayingCharacterEvent().RemoveListener(*this,
                                                                       &UIDeathMarkerManager::OnSetPlayingCharacter);
    if (_previousEntity)
        _previousEntity->onDead.RemoveListeners(*this);
    _previousEntity.Reset();
}

void UIDeathMarkerManager::OnSetPlayingCharacter(const std::shared_ptr<Korvane::IPlayerCharacterData>& character)
{
    // The old subscription goes before a new one is made; otherwise announcing the same character
    // twice would give two markers per death.
    if (_previousEntity)
        _previousEntity->onDead.RemoveListeners(*this);
    auto* entity = dynamic_cast<Korvane::BasePlayerCharacterEntity*>(character.get());
    if (entity == nullptr)
        return;
    _previousEntity = Engine::Ref<Korvane::BasePlayerCharacterEntity>(*entity);
    _previousEntity->onDead.AddListener(*this, &UIDeathMarkerManager::OnPlayerDead);
}

void UIDeathMarkerManager::OnPlayerDead()
{
    AddMarker();
}

void UIDeathMarkerManager::AddMarker()
{
    AddMarkerAt(death_marker_manager_cpp::DeathKey());
}

void UIDeathMarkerManager::AddMarkerAt(const std::string& key)
{
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> player = Korvane::GameInstance::PlayingCharacterEntity();
    if (!player || !markerPrefab)
        return;
    const glm::vec3 at = player->GetTransform().Position();
    CompassMarker& marker = Engine::Instantiate(*markerPrefab, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    marker.Owner().SetActive(true);
    const Engine::Ref<CompassMarker> markerRef(marker);
    if (compass)
        compass->RegisterCompassElement(at, key, std::string(), std::string(), true, markerRef);
    deathLocations.push_back(DeathMarkerObject{key, markerRef});
    // One removal per addition holds the limit: with a limit of 1, the second death makes the list
    // 2 long and the front entry goes. With a limit of 0 the marker just added is the one removed.
    if (static_cast<int>(deathLocations.size()) > deathLocationLimit)
        DeleteMarker();
    // Sent after the trimming, so the indicators are not given the entry that was just dropped.
    if (const Engine::Ref<UIKeyLocationManager> manager = KeyLocationManager())
        manager->SetDeathLocationIndicator(deathLocations);
    RedrawMinimap();
}

void UIDeathMarkerManager::AddMarker(const std::string& id, Engine::Ref<Engine::SceneObject> itemDrop)
{
    // Later items only join the group, so several items dropped under one id share the marker made
    // for the first. That marker stands at the player's position, not at the item's.
    if (_itemDropDict.contains(id)) {
        _itemDropDict[id].push_back(std::move(itemDrop));
        return;
    }
    _itemDropDict.insert_or_assign(id, std::vector<Engine::Ref<Engine::SceneObject>>{std::move(itemDrop)});
    AddMarkerAt(id);
}

void UIDeathMarkerManager::RemoveDropItemList(const std::string& id, const Engine::Ref<Engine::SceneObject>& itemObject)
{
    if (!_itemDropDict.contains(id))
        return;
    std::vector<Engine::Ref<Engine::SceneObject>>& items = _itemDropDict[id];
    if (const auto item = std::find(items.begin(), items.end(), itemObject); item != items.end())
        items.erase(item);
    if (!items.empty())
        return;
    const auto entry = std::find_if(deathLocations.begin(), deathLocations.end(),
                                    [&](const DeathMarkerObject& marker) { return marker.markerId == id; });
    // A newer marker may already have pushed this group's marker out of the list.
    if (entry == deathLocations.end())
        return;
    // Copied because the erase invalidates `entry`, while Forget still needs the id and the marker
    // object.
    const DeathMarkerObject removed = *entry;
    deathLocations.erase(entry);
    Forget(removed);
    RedrawMinimap();
}

void UIDeathMarkerManager::DeleteMarker()
{
    if (deathLocations.empty())
        return;
    const DeathMarkerObject oldest = deathLocations.front();
    deathLocations.erase(deathLocations.begin());
    Forget(oldest);
    RedrawMinimap();
}

// Clears the entry from the compass and the indicators and destroys its object. The caller takes
// it out of `deathLocations` first and redraws the minimap afterwards, because the minimap is
// rebuilt from that list.
void UIDeathMarkerManager::Forget(const DeathMarkerObject& entry)
{
    if (compass)
        compass->UnregisterCompassElement(entry.markerId);
    if (const Engine::Ref<UIKeyLocationManager> manager = KeyLocationManager())
        manager->ClearIndicator(entry.markerId);
    if (entry.markerObj)
        Engine::Destroy(entry.markerObj->Owner());
}

void UIDeathMarkerManager::RedrawMinimap()
{
    const Engine::Ref<Korvane::UIMinimapRenderer> minimap = MinimapRenderer();
    if (!minimap)
        return;
    // The minimap receives the full set of places each time, even an empty one, so a removal needs
    // no call of its own.
    std::vector<glm::vec3> places;
    for (const DeathMarkerObject& marker : deathLocations)
        if (marker.markerObj)
            places.push_back(marker.markerObj->targetPosition);
    minimap->SetDeathLocationMarkers(places);
}

DESCRIBE_RECORD(DeathMarkerObject, FIELDS(markerId, markerObj));
DESCRIBE(UIDeathMarkerManager, Engine::Component,
         FIELDS(deathLocationLimit, compass, markerPrefab, keyLocationManager, minimapRenderer));

}  // namespace Dravel
