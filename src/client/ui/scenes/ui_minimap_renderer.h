#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <tsl/ordered_map.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Engine {
class ImageGraphic;
class RectTransform;
class ScrollRect;
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseCharacterEntity;
class BaseMapInfo;

enum class MinimapMode : std::int32_t { Default = 0, FollowPlayingCharacter = 1 };
enum class MinimapType : std::int32_t { Type1 = 0, Type2 = 1 };
enum class KeyLocation : std::int32_t {
    SafeZone = 0,
    DeathLocation = 1,
    GlobalInventory = 2,
    Shop = 4,
    NormalMob = 8,
    HardMob = 16,
    BossArea = 32,
};

/// The id prefix of a kind of key location ("SAFE_", "DEAD_", ...; any unknown kind reads "DEAD_").
std::string KeyLocationKeyString(KeyLocation keyLocation);

/// What the minimap asks of the marker legend: whether markers of a kind are shown.
class IMinimapMarkerLegend {
public:
    virtual ~IMinimapMarkerLegend() = default;
    virtual bool GetSettingData(KeyLocation keyLocation) = 0;
};

/// The HUD minimap: the current map's picture in an image, with markers for the playing character, the camera's
/// direction, the characters nearby and the key locations. Markers are placed in the frame of the image's parent,
/// so the marker containers must share it. The scale k (UI units per world unit) is known once a map with bounds
/// above 0 is; key-location markers set before that wait in a queue and are placed as soon as k is known.
/// The view owns the markers it instantiates; the templates stay the layout's.
class UIMinimapRenderer : public Engine::Component {
public:
    struct MarkerData {
        Engine::Ref<BaseCharacterEntity> character;
        Engine::Ref<Engine::RectTransform> marker;
        glm::vec3 markerRotateOffsets{0.0f};
    };
    struct KeyLocationMarkerData {
        std::string id;
        glm::vec3 position{0.0f};
        Engine::Ref<Engine::RectTransform> rectObj;
    };

    MinimapMode mode = MinimapMode::Default;
    MinimapType type = MinimapType::Type2;
    Engine::Ref<Engine::RectTransform> playingCharacterMarker;
    glm::vec3 playingCharacterRotateOffsets{0.0f};
    Engine::Ref<Engine::RectTransform> followingCameraMarker;
    glm::vec3 followingCameraRotateOffsets{0.0f};
    Engine::Ref<Engine::RectTransform> allyMemberMarkerPrefab;
    glm::vec3 allyMemberRotateOffsets{0.0f};
    Engine::Ref<Engine::RectTransform> partyMemberMarkerPrefab;
    glm::vec3 partyMemberRotateOffsets{0.0f};
    Engine::Ref<Engine::RectTransform> guildMemberMarkerPrefab;
    glm::vec3 guildMemberRotateOffsets{0.0f};
    Engine::Ref<Engine::RectTransform> enemyMarkerPrefab;
    glm::vec3 enemyRotateOffsets{0.0f};
    Engine::Ref<Engine::RectTransform> neutralMarkerPrefab;
    glm::vec3 neutralRotateOffsets{0.0f};
    Engine::Ref<Engine::RectTransform> deathLocationMarkerPrefab;
    std::vector<Engine::Ref<Engine::RectTransform>> deathLocationMarkerList;
    Engine::Ref<Engine::RectTransform> safeZoneMarkerPrefab;
    Engine::Ref<Engine::RectTransform> bossAreaMarkerPrefab;
    Engine::Ref<Engine::RectTransform> globalInventoryMarkerPrefab;
    Engine::Ref<Engine::RectTransform> shopMarkerPrefab;
    Engine::Ref<Engine::RectTransform> normalMobMarkerPrefab;
    Engine::Ref<Engine::RectTransform> hardMobMarkerPrefab;
    tsl::ordered_map<std::string, Engine::Ref<Engine::RectTransform>> keyLocationList;
    Engine::Ref<Engine::Transform> nonPlayingCharacterMarkerContainer;
    Engine::Ref<Engine::Transform> keyLocationMarkerContainer;
    float allyMarkerDistance = 10000.0f;
    float enemyOrNeutralMarkerDistance = 5.0f;
    float updateMarkerDuration = 1.0f;
    Engine::Ref<Engine::ImageGraphic> imageMinimap;
    Engine::Ref<Engine::ScrollRect> scrollRectMinimap;
    bool isTestMode = false;
    Engine::Ref<BaseMapInfo> testingMapInfo;
    Engine::Ref<Engine::Transform> testingPlayingCharacterTransform;

    void SetModeToDefault() { mode = MinimapMode::Default; }
    void SetModeToFollowPlayingCharacter() { mode = MinimapMode::FollowPlayingCharacter; }
    const Engine::Ref<BaseMapInfo>& GetCurrentMapInfo() const { return _currentMapInfo; }
    /// UI units per world unit: the image's smaller side over the map's larger bound; 0 without a map or bounds.
    float SizeRate() const { return _sizeRate; }
    const std::vector<MarkerData>& Markers() const { return _markers; }
    std::size_t UnsetMarkerCount() const { return _unsetMarkerPositionQueue.size(); }

    /// A second marker for an id that is present is the caller's error: nothing is made.
    void SetKeyLocationMarker(const std::string& id, KeyLocation keyLocation, glm::vec3 position);
    void DeleteKeyLocationMarker(const std::string& id);
    void SetActiveMarker(KeyLocation keyLocation, bool state);
    /// Draws one death-location marker at each place, reusing the pooled ones and hiding those left over.
    void SetDeathLocationMarkers(const std::vector<glm::vec3>& places);
    /// The legend that says which kinds are shown; set by the legend when it wakes. None shows every kind.
    Engine::Ref<IMinimapMarkerLegend> legendMarkerManager;
    void SetMarkerPositionAndRotation(Engine::RectTransform& marker, glm::vec3 position, glm::vec3 eulerAngles,
                                      glm::vec3 rotateOffsets);
    void SetMarkerPositionAndRotation(Engine::RectTransform& marker, const Engine::Transform& source,
                                      glm::vec3 rotateOffsets);
    void GetMarkerPositionAndAngles(glm::vec3 position, glm::vec3 eulerAngles, glm::vec3 rotateOffsets,
                                    glm::vec3& markerPosition, glm::vec3& markerEulerAngles) const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateMinimap(const Engine::Ref<BaseMapInfo>& mapInfo);
    void LoadPicture(const Engine::Ref<BaseMapInfo>& mapInfo);
    void InstantiateEntitiesMarkers();
    void InstantiateEntityMarker(const Engine::Ref<BaseCharacterEntity>& character,
                                 const Engine::Ref<Engine::RectTransform>& prefab, glm::vec3 rotateOffsets);
    void UpdateEntitiesMarkersPosition();
    void PlaceQueuedMarkers();
    /// Puts the key-location and death markers at their places again over the picture, which moves under a
    /// minimap that follows the playing character.
    void FollowPictureWithLocationMarkers();
    Engine::Ref<Engine::Transform> TrackedTransform() const;
    bool Is2D() const;

    float _updateMarkerCountdown = 0.0f;
    float _sizeRate = 0.0f;
    Engine::Ref<BaseMapInfo> _currentMapInfo;
    Engine::Ref<BaseMapInfo> _pictureMapInfo;
    MinimapType _pictureType = MinimapType::Type2;
    std::uint64_t _pictureToken = 0;
    std::vector<MarkerData> _markers;
    std::deque<KeyLocationMarkerData> _unsetMarkerPositionQueue;
    /// Where in the world each key-location marker (by id) and each death marker (in order) stands.
    tsl::ordered_map<std::string, glm::vec3> _keyLocationPlaces;
    std::vector<glm::vec3> _deathLocationPlaces;
};

}  // namespace Korvane
