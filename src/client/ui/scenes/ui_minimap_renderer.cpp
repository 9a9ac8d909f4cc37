/*
 * Turns world positions into places on a map image and keeps the markers there in step with the
 * world. On a client, Update picks the map, starts a picture load when map or type changed, and
 * derives _sizeRate, the UI units per world unit used for placing. Character markers are rebuilt
 * on a countdown and moved in between; key and death locations keep their world positions so that
 * their markers can follow a moving image. GetMarkerPositionAndAngles does the conversion and
 * reads _currentMapInfo, _sizeRate and the image's position, so these must be set before a marker
 * is placed.
 */
#include "client/ui/scenes/ui_minimap_renderer.h"

#include "client/control/base_player_character_controller.h"
#include "client/control/camera/camera_controller_interfaces.h"
#include "engine/base/describe.h"
#include "engine/base/task.h"
#include "engine/base/time.h"
#include "engine/device/platform.h"
#include "engine/render/render_assets.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_sprite.h"
#include "game/data/world/map_info.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/base_character_entity_search_inl.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"

#include <algorithm>
#include <limits>

DESCRIBE_ENUM(Korvane::MinimapMode, Default, FollowPlayingCharacter);
DESCRIBE_ENUM(Korvane::MinimapType, Type1, Type2);
DESCRIBE_ENUM(Korvane::KeyLocation, SafeZone, DeathLocation, GlobalInventory, Shop, NormalMob, HardMob, BossArea);
DESCRIBE(Korvane::UIMinimapRenderer, Engine::Component,
         FIELDS(mode, type, playingCharacterMarker, playingCharacterRotateOffsets, followingCameraMarker,
                followingCameraRotateOffsets, allyMemberMarkerPrefab, allyMemberRotateOffsets, partyMemberMarkerPrefab,
                partyMemberRotateOffsets, guildMemberMarkerPrefab, guildMemberRotateOffsets, enemyMarkerPrefab,
                enemyRotateOffsets, neutralMarkerPrefab, neutralRotateOffsets, deathLocationMarkerPrefab,
                deathLocationMarkerList, safeZoneMarkerPrefab, bossAreaMarkerPrefab, globalInventoryMarkerPrefab),
         FIELDS(shopMarkerPrefab, normalMobMarkerPrefab, hardMobMarkerPrefab, nonPlayingCharacterMarkerContainer,
                keyLocationMarkerContainer, allyMarkerDistance, enemyOrNeutralMarkerDistance, updateMarkerDuration,
                imageMinimap, scrollRectMinimap, isTestMode, testingMapInfo, testingPlayingCharacterTransform),
         METHODS(SetModeToDefault, SetModeToFollowPlayingCharacter));

namespace Korvane {

namespace ui_minimap_renderer_cpp {

Engine::Transform& TransformOf(Engine::RectTransform& rect)
{
    return rect.Owner().GetTransform();
}

// The longer side sets the scale, so that the whole map fits on the image.
float MaxBoundsSize(const BaseMapInfo& mapInfo)
{
    return std::max(mapInfo.MinimapBoundsWidth(), mapInfo.MinimapBoundsLength());
}

// The references are held by value because the caller does not wait for the load. currentToken
// points into the view, so after the wait it may be read only once the view is known to exist; the
// order of the stale test below keeps to that.
Engine::Task<> LoadPicture(Engine::Ref<UIMinimapRenderer> view, Engine::Ref<Engine::ImageGraphic> image,
                           Engine::Ref<BaseMapInfo> mapInfo, MinimapType type, std::uint64_t token,
                           const std::uint64_t* currentToken)
{
    Engine::Ref<Engine::TextureAsset> picture;
    if (type == MinimapType::Type1)
        picture = co_await mapInfo->GetMinimapSprite();
    else if (type == MinimapType::Type2)
        picture = co_await mapInfo->GetMinimapSprite2();
    // A later map (or the view's end) makes this load stale.
    if (!view || !image || *currentToken != token)
        co_return;
    // A map without a picture shows none: an image with no sprite would draw a blank square over the view.
    if (!picture || !picture->Texture()) {
        image->SetSprite(nullptr);
        if (image->Owner().ActiveSelf())
            image->Owner().SetActive(false);
        co_return;
    }
    // The object is switched on again as well, since an earlier map without a picture may have
    // switched it off.
    image->SetSprite(Engine::UISprite::Make(picture->Texture(), picture->DebugName()));
    if (!image->Owner().ActiveSelf())
        image->Owner().SetActive(true);
}

}  // namespace ui_minimap_renderer_cpp

// These strings tie a marker id to its kind: SetActiveMarker looks for them inside the ids, so
// whoever makes an id has to put the matching one in. None of them is contained in another, so one
// string cannot match two kinds.
std::string KeyLocationKeyString(KeyLocation keyLocation)
{
    switch (keyLocation) {
        case KeyLocation::SafeZone:
            return "SAFE_";
        case KeyLocation::GlobalInventory:
            return "INVENTORY_";
        case KeyLocation::Shop:
            return "SHOP_";
        case KeyLocation::NormalMob:
            return "NORMMOB_";
        case KeyLocation::HardMob:
            return "HARDMOB_";
        case KeyLocation::BossArea:
            return "BOSSAREA_";
        case KeyLocation::DeathLocation:
        default:
            return "DEAD_";
    }
}

// Without a game instance the world counts as 3D.
bool UIMinimapRenderer::Is2D() const
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance && instance->DimensionType() == DimensionType::Dimension2D;
}

Engine::Ref<Engine::Transform> UIMinimapRenderer::TrackedTransform() const
{
    // In test mode the test transform is returned even when it is empty; there is no fallback to
    // the playing character.
    if (isTestMode)
        return testingPlayingCharacterTransform;
    if (const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity())
        return Engine::Ref<Engine::Transform>(playing->EntityTransform());
    return {};
}

void UIMinimapRenderer::Update()
{
    // A server's screens are seen by nobody: no marker is made or placed there.
    if (Engine::Platform::IsServer())
        return;
    const Engine::Ref<BaseMapInfo> mapInfo = isTestMode ? testingMapInfo : BaseGameNetworkManager::CurrentMapInfo();
    if (!mapInfo) {
        // A countdown of zero makes the next map rebuild the character markers on its first full
        // update, and a scale of zero sends key markers set meanwhile to the waiting queue.
        _updateMarkerCountdown = 0.0f;
        _currentMapInfo = nullptr;
        _sizeRate = 0.0f;
        if (imageMinimap && imageMinimap->Owner().ActiveSelf())
            imageMinimap->Owner().SetActive(false);
        return;
    }
    // Has to be set before UpdateMinimap, as the conversion reads the map from here and not from
    // an argument.
    _currentMapInfo = mapInfo;
    UpdateMinimap(mapInfo);
}

void UIMinimapRenderer::LoadPicture(const Engine::Ref<BaseMapInfo>& mapInfo)
{
    // Runs on each update, so the map and type last asked for are remembered and a load starts
    // when one of them changes.
    if (_pictureMapInfo == mapInfo && _pictureType == type)
        return;
    _pictureMapInfo = mapInfo;
    _pictureType = type;
    // The new number goes to the load by value and by address. If load 4 is still waiting when
    // another map raises the counter to 5, load 4 finds 5 instead of 4 and drops its picture.
    ++_pictureToken;
    ui_minimap_renderer_cpp::LoadPicture(Engine::Ref<UIMinimapRenderer>(*this), imageMinimap, mapInfo, type,
                                         _pictureToken, &_pictureToken)
        .Forget();
}

void UIMinimapRenderer::UpdateMinimap(const Engine::Ref<BaseMapInfo>& mapInfo)
{
    using ui_minimap_renderer_cpp::TransformOf;
    const float maxBoundsSize = ui_minimap_renderer_cpp::MaxBoundsSize(*mapInfo);
    const Engine::Ref<Engine::Transform> tracked = TrackedTransform();
    if (!tracked || !imageMinimap)
        return;
    LoadPicture(mapInfo);
    const Engine::Ref<Engine::RectTransform> imageRect = imageMinimap->GetComponent<Engine::RectTransform>();
    // The shorter image side is divided by the longer map side: a 200 by 300 image and a map 1000
    // long give 200 / 1000 = 0.2 UI units per world unit.
    const glm::vec2 imageSize = imageRect ? imageRect->Size() : glm::vec2(0.0f);
    // Bounds of 0 or less give no scale rather than a division by zero.
    _sizeRate = maxBoundsSize > 0.0f ? std::min(imageSize.x, imageSize.y) / maxBoundsSize : 0.0f;
    // Comes after the scale is computed, because the queue holds markers that were set while there
    // was none.
    PlaceQueuedMarkers();

    // Searching for characters and making markers is done every updateMarkerDuration seconds;
    // between rebuilds the existing markers are just moved, on each update.
    _updateMarkerCountdown -= Engine::Time::DeltaTime();
    if (_updateMarkerCountdown <= 0.0f) {
        _updateMarkerCountdown = updateMarkerDuration;
        InstantiateEntitiesMarkers();
    }
    UpdateEntitiesMarkersPosition();

    if (followingCameraMarker) {
        // The highest index asks for the last place among the siblings. The playing character's
        // marker asks for the same afterwards, so under a shared parent it comes after the
        // camera's.
        followingCameraMarker->Owner().SetSiblingIndex(std::numeric_limits<int>::max());
        const Engine::Ref<BasePlayerCharacterController> controller = BasePlayerCharacterController::Singleton();
        const Engine::Ref<IGameplayCameraController> camera =
            controller ? controller->GetComponent<IGameplayCameraController>()
                       : Engine::Ref<IGameplayCameraController>();
        const Engine::Ref<Engine::Transform> cameraTransform = camera ? camera->CameraTransform() : nullptr;
        // The camera gives the angles alone; the marker stays at the tracked position, so it shows
        // where the player looks. Without a camera the tracked transform gives both.
        if (cameraTransform)
            SetMarkerPositionAndRotation(*followingCameraMarker, tracked->Position(), cameraTransform->EulerAngles(),
                                         followingCameraRotateOffsets);
        else
            SetMarkerPositionAndRotation(*followingCameraMarker, *tracked, followingCameraRotateOffsets);
    }
    if (playingCharacterMarker) {
        playingCharacterMarker->Owner().SetSiblingIndex(std::numeric_limits<int>::max());
        SetMarkerPositionAndRotation(*playingCharacterMarker, *tracked, playingCharacterRotateOffsets);
    }

    Engine::Transform& imageTransform = imageMinimap->Owner().GetTransform();
    if (mode == MinimapMode::Default) {
        imageTransform.SetLocalPosition(glm::vec3(0.0f));
    } else if (mode == MinimapMode::FollowPlayingCharacter) {
        if (scrollRectMinimap) {
            glm::vec3 markerPosition;
            glm::vec3 markerAngles;
            GetMarkerPositionAndAngles(tracked->Position(), tracked->EulerAngles(), glm::vec3(0.0f), markerPosition,
                                       markerAngles);
            // Shifts from a centred origin to the 0 to 1 range of the scroll view: on an image 200
            // wide, a marker at x = 50 gives (50 + 100) / 200 = 0.75. The size test avoids a
            // division by zero.
            if (imageSize.x > 0.0f && imageSize.y > 0.0f)
                scrollRectMinimap->SetNormalizedPosition({(markerPosition.x + imageSize.x * 0.5f) / imageSize.x,
                                                          (markerPosition.y + imageSize.y * 0.5f) / imageSize.y});
        } else {
            const glm::vec3 p = tracked->Position();
            const glm::vec3 m = mapInfo->MinimapPosition();
            const float northing = Is2D() ? p.y - m.y : p.z - m.z;
            // The picture moves against the character. At 30 units east of the map's centre and a
            // scale of 0.2 it goes to x = -6, and the character's place on it, -6 + 30 * 0.2,
            // comes out at 0.
            imageTransform.SetLocalPosition(glm::vec3(-(p.x - m.x) * _sizeRate, -northing * _sizeRate, 0.0f));
        }
        // Location markers are not children that move with the picture here; they are placed again
        // from their stored world positions after it has moved.
        FollowPictureWithLocationMarkers();
    }
}

void UIMinimapRenderer::FollowPictureWithLocationMarkers()
{
    // With a scale of zero each location would fall on the image's own position.
    if (_sizeRate <= 0.0f)
        return;
    for (const auto& [id, place] : _keyLocationPlaces) {
        const auto found = keyLocationList.find(id);
        if (found != keyLocationList.end() && found->second)
            SetMarkerPositionAndRotation(*found->second, place, glm::vec3(0.0f), glm::vec3(0.0f));
    }
    // The two lists can differ in length: hidden spare markers make the second longer, and a
    // missing template or container can leave it shorter.
    for (std::size_t i = 0; i < _deathLocationPlaces.size() && i < deathLocationMarkerList.size(); ++i)
        if (deathLocationMarkerList[i])
            SetMarkerPositionAndRotation(*deathLocationMarkerList[i], _deathLocationPlaces[i], glm::vec3(0.0f),
                                         glm::vec3(0.0f));
}

void UIMinimapRenderer::GetMarkerPositionAndAngles(glm::vec3 position, glm::vec3 eulerAngles, glm::vec3 rotateOffsets,
                                                   glm::vec3& markerPosition, glm::vec3& markerEulerAngles) const
{
    // The image's local position is added to each result, so markers stay over the picture when it
    // is moved.
    const glm::vec3 c = imageMinimap ? imageMinimap->Owner().GetTransform().LocalPosition() : glm::vec3(0.0f);
    markerPosition = c;
    markerEulerAngles = glm::vec3(0.0f);
    // Without a map the marker gets the image's position and no rotation.
    if (!_currentMapInfo)
        return;
    const glm::vec3 m = _currentMapInfo->MinimapPosition();
    if (Is2D()) {
        // A 2D world uses x and y and leaves the angles at zero, so the rotate offsets have no
        // effect there.
        markerPosition = glm::vec3(c.x + (position.x - m.x) * _sizeRate, c.y + (position.y - m.y) * _sizeRate, c.z);
        return;
    }
    markerPosition = glm::vec3(c.x + (position.x - m.x) * _sizeRate, c.y + (position.z - m.z) * _sizeRate, c.z);
    // The yaw in the world becomes a turn in the image plane with its sign reversed: a yaw of 90
    // with no offset gives -90.
    markerEulerAngles = glm::vec3(rotateOffsets.x, rotateOffsets.y, rotateOffsets.z - eulerAngles.y);
}

void UIMinimapRenderer::SetMarkerPositionAndRotation(Engine::RectTransform& marker, glm::vec3 position,
                                                     glm::vec3 eulerAngles, glm::vec3 rotateOffsets)
{
    glm::vec3 markerPosition;
    glm::vec3 markerAngles;
    GetMarkerPositionAndAngles(position, eulerAngles, rotateOffsets, markerPosition, markerAngles);
    Engine::Transform& transform = ui_minimap_renderer_cpp::TransformOf(marker);
    transform.SetLocalPosition(markerPosition);
    transform.SetLocalEulerAngles(markerAngles);
}

void UIMinimapRenderer::SetMarkerPositionAndRotation(Engine::RectTransform& marker, const Engine::Transform& source,
                                                     glm::vec3 rotateOffsets)
{
    SetMarkerPositionAndRotation(marker, source.Position(), source.EulerAngles(), rotateOffsets);
}

// Rebuilds the character markers from nothing. The old ones go before the playing character is
// looked up, so without one no character marker is left.
void UIMinimapRenderer::InstantiateEntitiesMarkers()
{
    for (MarkerData& data : _markers)
        if (data.marker)
            Engine::Destroy(data.marker->Owner());
    _markers.clear();
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!playing || !instance)
        return;
    const auto mask = static_cast<int32_t>(instance->playerLayer.Mask() | instance->playingLayer.Mask() |
                                           instance->monsterLayer.Mask());
    const auto allies =
        playing->FindAliveEntities<BaseCharacterEntity>(allyMarkerDistance, true, false, false, mask, false, 360.0f);
    for (const Engine::Ref<BaseCharacterEntity>& ally : allies) {
        // The playing character has a marker of its own, so it gets none here should the search
        // return it.
        if (!ally || static_cast<BaseCharacterEntity*>(&*playing) == &*ally)
            continue;
        // Guild ids are read from player characters; other allies get 0, which the test below
        // refuses.
        const auto* allyPlayer = dynamic_cast<const BasePlayerCharacterEntity*>(&*ally);
        const int32_t guildId = allyPlayer ? allyPlayer->GuildId() : 0;
        // The first match wins, so an ally in both the guild and the party gets the guild marker.
        // The tests for ids above zero keep two characters without a guild, 0 and 0, from counting
        // as guild mates. A missing prefab passes the ally on to the next kind.
        if (guildMemberMarkerPrefab && guildId > 0 && guildId == playing->GuildId())
            InstantiateEntityMarker(ally, guildMemberMarkerPrefab, guildMemberRotateOffsets);
        else if (partyMemberMarkerPrefab && ally->PartyId() > 0 && ally->PartyId() == playing->PartyId())
            InstantiateEntityMarker(ally, partyMemberMarkerPrefab, partyMemberRotateOffsets);
        else if (allyMemberMarkerPrefab)
            InstantiateEntityMarker(ally, allyMemberMarkerPrefab, allyMemberRotateOffsets);
    }
    const auto others = playing->FindAliveEntities<BaseCharacterEntity>(enemyOrNeutralMarkerDistance, false, true, true,
                                                                        mask, false, 360.0f);
    for (const Engine::Ref<BaseCharacterEntity>& other : others) {
        if (!other || static_cast<BaseCharacterEntity*>(&*playing) == &*other)
            continue;
        // Whoever is not an enemy takes the neutral marker, and so does an enemy when there is no
        // enemy prefab.
        if (enemyMarkerPrefab && playing->IsEnemy(other->GetInfo()))
            InstantiateEntityMarker(other, enemyMarkerPrefab, enemyRotateOffsets);
        else if (neutralMarkerPrefab)
            InstantiateEntityMarker(other, neutralMarkerPrefab, neutralRotateOffsets);
    }
}

// The prefab is dereferenced without a test; the callers check it first.
void UIMinimapRenderer::InstantiateEntityMarker(const Engine::Ref<BaseCharacterEntity>& character,
                                                const Engine::Ref<Engine::RectTransform>& prefab,
                                                glm::vec3 rotateOffsets)
{
    if (!nonPlayingCharacterMarkerContainer)
        return;
    Engine::RectTransform& marker = Engine::Instantiate(*prefab, *nonPlayingCharacterMarkerContainer);
    // Switched on explicitly, because the template may itself be inactive.
    marker.Owner().SetActive(true);
    Engine::Transform& transform = ui_minimap_renderer_cpp::TransformOf(marker);
    transform.SetLocalScale(glm::vec3(1.0f));
    // Placed at once, so that the new marker does not first appear at the template's position.
    SetMarkerPositionAndRotation(marker, character->EntityTransform(), rotateOffsets);
    _markers.push_back(MarkerData{character, Engine::Ref<Engine::RectTransform>(marker), rotateOffsets});
}

void UIMinimapRenderer::UpdateEntitiesMarkersPosition()
{
    // Runs from the back so that erasing does not disturb what is still to come: removing index 2
    // of 4 shifts old index 3, which has been handled. After the erase, data no longer refers to
    // this entry, hence the continue.
    for (std::size_t i = _markers.size(); i-- > 0;) {
        MarkerData& data = _markers[i];
        if (!data.character) {
            if (data.marker)
                Engine::Destroy(data.marker->Owner());
            _markers.erase(_markers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (data.marker)
            SetMarkerPositionAndRotation(*data.marker, data.character->EntityTransform(), data.markerRotateOffsets);
    }
}

void UIMinimapRenderer::SetKeyLocationMarker(const std::string& id, KeyLocation keyLocation, glm::vec3 position)
{
    Engine::Ref<Engine::RectTransform> prefab;
    switch (keyLocation) {
        case KeyLocation::SafeZone:
            prefab = safeZoneMarkerPrefab;
            break;
        case KeyLocation::DeathLocation:
            prefab = deathLocationMarkerPrefab;
            break;
        case KeyLocation::GlobalInventory:
            prefab = globalInventoryMarkerPrefab;
            break;
        case KeyLocation::Shop:
            prefab = shopMarkerPrefab;
            break;
        case KeyLocation::NormalMob:
            prefab = normalMobMarkerPrefab;
            break;
        case KeyLocation::HardMob:
            prefab = hardMobMarkerPrefab;
            break;
        case KeyLocation::BossArea:
            prefab = bossAreaMarkerPrefab;
            break;
        default:
            return;
    }
    // An id that already has a marker keeps it along with its old position; to move a location,
    // delete the id first and set it again.
    if (!prefab || !keyLocationMarkerContainer || keyLocationList.contains(id))
        return;
    Engine::RectTransform& marker = Engine::Instantiate(*prefab, *keyLocationMarkerContainer);
    marker.Owner().SetActive(true);
    ui_minimap_renderer_cpp::TransformOf(marker).SetLocalScale(glm::vec3(1.0f));
    const Engine::Ref<Engine::RectTransform> markerRef(marker);
    keyLocationList.insert_or_assign(id, markerRef);
    // Kept under the same id as the marker, so both maps have to be changed together.
    _keyLocationPlaces.insert_or_assign(id, position);
    SetMarkerPositionAndRotation(marker, position, glm::vec3(0.0f), glm::vec3(0.0f));
    // Without a scale yet the marker lies on the image's origin: it is placed again once a map gives one. (A UI
    // marker is not moved to the location's world coordinates meanwhile: on the HUD those are no place at all.)
    if (_sizeRate <= 0.0f)
        _unsetMarkerPositionQueue.push_back(KeyLocationMarkerData{id, position, markerRef});
    // Comes last because the marker was switched on above: a kind that is turned off in the legend
    // settings has to end up hidden.
    if (legendMarkerManager)
        marker.Owner().SetActive(legendMarkerManager->GetSettingData(keyLocation));
}

// Reuses the markers from earlier calls and creates more when the places outnumber them. With five
// markers and three places, the first three are moved and shown and the last two hidden for later
// use.
void UIMinimapRenderer::SetDeathLocationMarkers(const std::vector<glm::vec3>& places)
{
    // The whole list is stored, even if markers cannot be made for all of it, so that following
    // mode can place them again.
    _deathLocationPlaces = places;
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (i >= deathLocationMarkerList.size()) {
            // Ends the loop, because without a template or container none of the later places can
            // get a marker either.
            if (!deathLocationMarkerPrefab || !keyLocationMarkerContainer)
                break;
            deathLocationMarkerList.push_back(Engine::Ref<Engine::RectTransform>(
                Engine::Instantiate(*deathLocationMarkerPrefab, *keyLocationMarkerContainer)));
        }
        const Engine::Ref<Engine::RectTransform>& marker = deathLocationMarkerList[i];
        if (!marker)
            continue;
        marker->Owner().SetActive(true);
        ui_minimap_renderer_cpp::TransformOf(*marker).SetLocalScale(glm::vec3(1.0f));
        SetMarkerPositionAndRotation(*marker, places[i], glm::vec3(0.0f), glm::vec3(0.0f));
    }
    for (std::size_t i = places.size(); i < deathLocationMarkerList.size(); ++i)
        if (deathLocationMarkerList[i])
            deathLocationMarkerList[i]->Owner().SetActive(false);
}

void UIMinimapRenderer::PlaceQueuedMarkers()
{
    if (_sizeRate <= 0.0f)
        return;
    while (!_unsetMarkerPositionQueue.empty()) {
        // Copied, not referenced, since pop_front destroys the entry before it is used.
        const KeyLocationMarkerData data = _unsetMarkerPositionQueue.front();
        _unsetMarkerPositionQueue.pop_front();
        // A marker deleted while it waited is skipped.
        if (data.rectObj)
            SetMarkerPositionAndRotation(*data.rectObj, data.position, glm::vec3(0.0f), glm::vec3(0.0f));
    }
}

void UIMinimapRenderer::DeleteKeyLocationMarker(const std::string& id)
{
    const auto found = keyLocationList.find(id);
    if (found == keyLocationList.end())
        return;
    // The reference is copied before the erase, which makes found invalid; the marker is needed
    // after that.
    const Engine::Ref<Engine::RectTransform> marker = found->second;
    keyLocationList.erase(found);
    _keyLocationPlaces.erase(id);
    if (marker)
        Engine::Destroy(marker->Owner());
}

void UIMinimapRenderer::SetActiveMarker(KeyLocation keyLocation, bool state)
{
    const std::string prefix = KeyLocationKeyString(keyLocation);
    // The kind's string may stand anywhere in the id, so "MAP1_SHOP_3" is switched with the shops.
    // Markers made by SetDeathLocationMarkers are kept in another list and are not touched.
    for (const auto& [id, marker] : keyLocationList)
        if (marker && id.find(prefix) != std::string::npos)
            marker->Owner().SetActive(state);
}

void UIMinimapRenderer::OnDestroy()
{
    // Raising the number makes a picture load that is still waiting count as stale.
    ++_pictureToken;
    // The containers are emptied, which drops the references; the marker objects themselves are
    // not destroyed here.
    _unsetMarkerPositionQueue.clear();
    keyLocationList.clear();
    _keyLocationPlaces.clear();
    _markers.clear();
}

}  // namespace Korvane
