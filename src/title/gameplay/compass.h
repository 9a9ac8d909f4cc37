#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

#include <tsl/ordered_map.h>

namespace Engine {
class CanvasGroup;
class ImageGraphic;
class RectTransform;
class TextGraphic;
class Transform;
class UISprite;
}  // namespace Engine

namespace Korvane {
class IPlayerCharacterData;
}

namespace Dravel {

/// One marker on the compass bar: an icon that slides to its target's bearing, a label above and the distance
/// below. It can hide beyond `activeDistance`, and a death marker with `removeMarkerRange` 0 or more is taken away
/// when the living player comes that near.
class CompassMarker : public Engine::Component {
public:
    Engine::Ref<Engine::ImageGraphic> mainImage;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;  ///< Moves along the bar; its opacity hides the marker.
    glm::vec4 defaultColor{1.0f};
    glm::vec4 altColor{1.0f};
    Engine::Ref<Engine::UISprite> activeSprite;
    Engine::Ref<Engine::UISprite> deactiveSprite;
    bool isDirection = false;  ///< The target is a direction, not a place.
    Engine::Ref<Engine::TextGraphic> upperText;
    Engine::Ref<Engine::TextGraphic> lowerText;
    float activeDistance = 9999;   ///< 9999 or more: never hidden by distance.
    float removeMarkerRange = -1;  ///< Below 0: never removed by coming near.
    glm::vec3 targetPosition{0.0f};

    void Initialize(const std::string& upper, const std::string& lower, bool isCheckDistance);
    void UpdatePosition(glm::vec3 position) { targetPosition = position; }
    void UpdateDistanceText(float distance);
    /// "12.3 m", or "1.5 km" beyond 1000.
    static std::string UpdateDistance(float distance);
    void SetMarkerState(bool state);
    void DetectTarget();
    void LostTarget();

private:
    bool _isCheckDistance = false;
};

/// The compass bar at the top of the HUD: a strip that scrolls with the playing character's heading and the markers
/// registered under their keys, placed at their bearings each physics step. The compass owns the markers it holds.
class Compass : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> compasRect;  ///< Its size sets the scale; the markers are parented to it.
    float visibilityAngle = 180;                    ///< Degrees of bearing across the bar's width.
    Engine::Ref<CompassMarker> markerPrefab;
    float directionDiffer = 0;                     ///< Degrees added to the strip's heading.
    Engine::Ref<Engine::ImageGraphic> compassBar;  ///< The scrolling strip.
    float minCompassPosition = 0;                  ///< The strip's x at the ends of its travel.
    float maxCompassPosition = 0;

    using ElementMap = tsl::ordered_map<std::string, Engine::Ref<CompassMarker>>;

    /// Keeps the first marker of a key: a second registration, and its marker, are left alone. Without a marker a
    /// copy of markerPrefab is made.
    void RegisterCompassElement(glm::vec3 position, const std::string& id, const std::string& upperString,
                                const std::string& lowerString, bool isCheckDistance,
                                Engine::Ref<CompassMarker> marker = {});
    void UpdateElementData(const std::string& id, glm::vec3 position);
    /// Destroys the marker's moving part and forgets the key.
    void UnregisterCompassElement(const std::string& id);
    void SetPlayerCharacterTransform(Engine::Ref<Engine::Transform> transform)
    {
        _playerTransform = std::move(transform);
    }
    const ElementMap& GetElementDict() const { return _elementsDictionnary; }
    void SetElementDict(ElementMap elements) { _elementsDictionnary = std::move(elements); }
    bool HasElement(const std::string& id) const { return _elementsDictionnary.contains(id); }

    /// Degrees from `from` to `to` about world up, negative when their cross product points down.
    static float SignedAngle(glm::vec3 from, glm::vec3 to);
    /// Where the strip stands, 0..1 of its travel, for a forward direction.
    float StripFraction(glm::vec3 forward) const;
    /// The bar's x for a bearing, clamped to the bar.
    float MarkerX(float bearing) const;

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void OnSetPlayingCharacter(const std::shared_ptr<Korvane::IPlayerCharacterData>& character);
    void UpdateCompass();
    void UpdateElements();

    static constexpr float DeltaWidthDiffValue = 0.0563f;
    float _minMarkerPosition = 0;
    float _maxMarkerPosition = 0;
    float _widthMultiplier = 0;
    float _heightOffset = 0;
    Engine::Ref<Engine::Transform> _playerTransform;
    ElementMap _elementsDictionnary;
};

}  // namespace Dravel
