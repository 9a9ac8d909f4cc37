/*
 * Turns the player's heading and the targets' positions into places on a horizontal bar. Awake
 * derives the scale and limits from the bar's size and starts following the playing character;
 * markers are then registered under string keys. In each physics step the strip is scrolled by the
 * heading, then the markers are placed by their signed bearing from the player's forward
 * direction. Markers for places also refresh their distance label, which may hide them or have the
 * death marker manager delete its marker, so the marker map can change during the pass.
 */
#include "title/gameplay/compass.h"

#include "title/gameplay/death_marker_manager.h"

#include "game/core/ui_setting_toggle_utils.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include "engine/base/describe.h"
#include "engine/base/vector_maths.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/ui_sprite.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Dravel {
namespace compass_cpp {

glm::vec3 Flat(glm::vec3 v)
{
    return {v.x, 0.0f, v.z};
}

void SetShown(const Engine::Ref<Engine::TextGraphic>& text, bool shown)
{
    if (text)
        text->Owner().SetActive(shown);
}

}  // namespace compass_cpp

void CompassMarker::Initialize(const std::string& upper, const std::string& lower, bool isCheckDistance)
{
    if (upperText)
        upperText->SetText(upper);
    if (lowerText)
        lowerText->SetText(lower);
    _isCheckDistance = isCheckDistance;
}

std::string CompassMarker::UpdateDistance(float distance)
{
    // Exactly 1000 still prints as "1000.0 m"; 1500 prints as "1.5 km".
    if (distance > 1000)
        return fmt::format("{:.1f} km", distance / 1000);
    return fmt::format("{:.1f} m", distance);
}

void CompassMarker::UpdateDistanceText(float distance)
{
    // With activeDistance 200, a target at 200 is hidden and one at 199 shown. The compass keeps
    // calling this on a hidden marker, so it reappears when the player returns.
    if (activeDistance < 9999)
        Owner().SetActive(distance < activeDistance);
    if (removeMarkerRange >= 0 && distance < removeMarkerRange) {
        const Engine::Ref<Korvane::BasePlayerCharacterEntity> player = Korvane::GameInstance::PlayingCharacterEntity();
        if (player && !player->IsDead())
            if (const Engine::Ref<UIDeathMarkerManager> manager = Engine::FindObjectOfType<UIDeathMarkerManager>())
                manager->DeleteMarker();
    }
    const bool shown =
        Korvane::UISettingToggleUtils::IsEnabled(Korvane::UISettingToggleEnumKey::UI_COMPASS_SHOW_DISTANCE, false);
    compass_cpp::SetShown(lowerText, shown);
    // Without _isCheckDistance the label keeps the text given to Initialize.
    if (shown && _isCheckDistance && lowerText)
        lowerText->SetText(UpdateDistance(distance));
}

void CompassMarker::SetMarkerState(bool state)
{
    if (mainImage && activeSprite && deactiveSprite)
        mainImage->SetSprite(state ? activeSprite : deactiveSprite);
}

void CompassMarker::DetectTarget()
{
    if (mainImage)
        mainImage->SetColor(altColor);
}

void CompassMarker::LostTarget()
{
    if (mainImage)
        mainImage->SetColor(defaultColor);
}

void Compass::Awake()
{
    float width = 0;
    float height = 0;
    if (compasRect) {
        width = compasRect->GetRect().width;
        height = compasRect->GetRect().height;
        // A rect without a usable size falls back to its size delta, as a zero width would put all
        // markers at x 0.
        if (width <= 0 || height <= 0) {
            width = compasRect->SizeDelta().x;
            height = compasRect->SizeDelta().y;
        }
    }
    const float perDegree = visibilityAngle != 0 ? width / visibilityAngle : 0.0f;
    // Bar units per degree, reduced by 5.63 percent: a width of 900 over 180 degrees gives 5, then
    // 4.7185, so a target at 90 degrees lands at about 425, just inside the end at 450.
    _widthMultiplier = perDegree + perDegree * -DeltaWidthDiffValue;
    _minMarkerPosition = -width / 2;
    _maxMarkerPosition = width / 2;
    _heightOffset = -height / 2;
    Korvane::GameInstance::OnSetPlayingCharacterEvent().AddListener(*this, &Compass::OnSetPlayingCharacter);
    // Called once by hand for a character that was set before the listener was added.
    OnSetPlayingCharacter(Korvane::GameInstance::PlayingCharacter());
}

void Compass::OnDestroy()
{
    Korvane::GameInstance::OnSetPlayingCharacterEvent().RemoveListener(*this, &Compass::OnSetPlayingCharacter);
    _elementsDictionnary.clear();
}

void Compass::OnSetPlayingCharacter(const std::shared_ptr<Korvane::IPlayerCharacterData>& character)
{
    // Null or another kind of character leaves the last transform in place.
    if (auto* entity = dynamic_cast<Korvane::BasePlayerCharacterEntity*>(character.get()))
        _playerTransform = Engine::Ref<Engine::Transform>(entity->GetTransform());
}

void Compass::RegisterCompassElement(glm::vec3 position, const std::string& id, const std::string& upperString,
                                     const std::string& lowerString, bool isCheckDistance,
                                     Engine::Ref<CompassMarker> marker)
{
    // Tested before the prefab is copied, so a repeated key creates no stray marker.
    if (_elementsDictionnary.contains(id))
        return;
    if (!marker && markerPrefab)
        marker = Engine::Ref<CompassMarker>(Engine::Instantiate(*markerPrefab));
    if (!marker)
        return;
    marker->Initialize(upperString, lowerString, isCheckDistance);
    marker->targetPosition = position;
    if (compasRect)
        marker->GetTransform().SetParent(&compasRect->GetTransform(), true);
    // Comes after SetParent, so it overrides whatever parenting did to the scale.
    marker->GetTransform().SetLocalScale(glm::vec3(1.0f));
    _elementsDictionnary.insert_or_assign(id, marker);
}

void Compass::UpdateElementData(const std::string& id, glm::vec3 position)
{
    if (const auto found = _elementsDictionnary.find(id); found != _elementsDictionnary.end() && found->second)
        found->second->UpdatePosition(position);
}

void Compass::UnregisterCompassElement(const std::string& id)
{
    const auto found = _elementsDictionnary.find(id);
    if (found == _elementsDictionnary.end())
        return;
    if (found->second && found->second->canvasGroup)
        Engine::Destroy(found->second->canvasGroup->Owner());
    // The key is forgotten even when the marker has no canvas group to destroy.
    _elementsDictionnary.erase(id);
}

float Compass::SignedAngle(glm::vec3 from, glm::vec3 to)
{
    const float angle = Engine::Maths::Angle(from, to);
    // From +z, a target towards +x gives +90 and one towards -x gives -90.
    return glm::cross(from, to).y < 0 ? -angle : angle;
}

float Compass::StripFraction(glm::vec3 forward) const
{
    const float a = SignedAngle(compass_cpp::Flat(forward), glm::vec3(-1.0f, 0.0f, 0.0f));
    // With directionDiffer 0, facing +z gives an angle of -90 and a sum of 360, so fraction 1; +x
    // gives 180 and 90, so 0.25. Halfway between them the sum is 405, which wraps to 45 and gives
    // 0.125.
    float v = directionDiffer + 270 - a;
    if (v > 360)
        v = std::fabs(v - 360);
    return std::clamp(v / 360, 0.0f, 1.0f);
}

float Compass::MarkerX(float bearing) const
{
    // Targets outside the visible angle stay pinned to the nearer end instead of leaving the bar.
    return std::clamp(bearing * _widthMultiplier, _minMarkerPosition, _maxMarkerPosition);
}

void Compass::FixedUpdate()
{
    if (!_playerTransform)
        return;
    UpdateCompass();
    UpdateElements();
}

void Compass::UpdateCompass()
{
    if (!compassBar)
        return;
    const float t = StripFraction(_playerTransform->Forward());
    // Fraction 0 is maxCompassPosition and 1 is minCompassPosition: with 100 and -300, 0.25 gives
    // 0.
    if (const Engine::Ref<Engine::RectTransform> strip = compassBar->GetComponent<Engine::RectTransform>())
        strip->SetAnchoredPosition({maxCompassPosition + (minCompassPosition - maxCompassPosition) * t, 0.0f});
}

void Compass::UpdateElements()
{
    // A marker may take itself away during the pass (a death marker reached): walk a copy, and stop at the count
    // held now.
    std::vector<Engine::Ref<CompassMarker>> markers;
    markers.reserve(_elementsDictionnary.size());
    for (const auto& [id, marker] : _elementsDictionnary)
        markers.push_back(marker);
    const glm::vec3 forward = _playerTransform->Forward();
    for (std::size_t i = 0; i < markers.size() && i < _elementsDictionnary.size(); ++i) {
        const Engine::Ref<CompassMarker>& marker = markers[i];
        if (!marker || !_playerTransform)
            continue;
        float bearing = 0;
        if (marker->isDirection) {
            // targetPosition is used as a vector here, so the player's position has no effect and
            // the distance rules are skipped.
            bearing = SignedAngle(forward, Engine::Maths::Normalize(marker->targetPosition));
        } else {
            const glm::vec3 from = _playerTransform->Position();
            const glm::vec3 direction = compass_cpp::Flat(Engine::Maths::Normalize(marker->targetPosition - from));
            bearing = SignedAngle(compass_cpp::Flat(forward), direction);
            // Measured with height included, unlike the bearing, which is taken on the flat.
            marker->UpdateDistanceText(glm::distance(marker->targetPosition, from));
        }
        // Tested again because UpdateDistanceText may have had this marker deleted.
        if (!marker || !marker->canvasGroup)
            continue;
        const glm::vec2 at{MarkerX(bearing), _heightOffset};
        if (const Engine::Ref<Engine::RectTransform> rect = marker->canvasGroup->GetComponent<Engine::RectTransform>())
            rect->SetAnchoredPosition(at);
        else
            marker->canvasGroup->GetTransform().SetLocalPosition({at.x, at.y, 0.0f});
    }
}

DESCRIBE(CompassMarker, Engine::Component,
         FIELDS(mainImage, canvasGroup, defaultColor, altColor, activeSprite, deactiveSprite, isDirection, upperText,
                lowerText, activeDistance, removeMarkerRange, targetPosition));
DESCRIBE(Compass, Engine::Component,
         FIELDS(compasRect, visibilityAngle, markerPrefab, directionDiffer, compassBar, minCompassPosition,
                maxCompassPosition));

}  // namespace Dravel
