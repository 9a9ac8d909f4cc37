#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {
class Camera;
class ImageGraphic;
class Scrollbar;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {
class TextWrapper;
class UICharacterAppearanceManager;
enum class AppearancePart : std::int32_t;
}  // namespace Korvane

namespace Dravel {

/// One entry of the daily carousel; its id is its place in the carousel.
class DailyQuestDetailController : public Engine::Component {
public:
    int DailyID = 0;
    Engine::Ref<Korvane::TextWrapper> nameQuestTxt;
    Engine::Ref<Korvane::TextWrapper> valueQuestTxt;
    Engine::Ref<Engine::ImageGraphic> valueSliderImg;
};

/// A swipe carousel that picks the daily map or quest: the scrollbar settles on the nearest entry, the chosen one
/// grows and takes `colors[1]`, and the choice is kept in the "DailyQuestSelected" preference. It needs at least two
/// entries; with fewer it does nothing.
class MapSwipeController : public Engine::Component {
public:
    /// 0: unselected entries, 1: the selected one.
    std::vector<glm::vec4> colors{glm::vec4(1.0f), glm::vec4(1.0f)};
    Engine::Ref<Engine::Transform> imageContent;
    Engine::Ref<Engine::Scrollbar> scrollbar;
    std::vector<Engine::Ref<DailyQuestDetailController>> DailyTransform;
    float scroll_pos = 0.0f;
    int btnNumber = 0;
    Engine::Ref<Engine::Transform> takeTheBtn;

    static constexpr const char* kSelectedKey = "DailyQuestSelected";

    int questDailySelected() const;
    void UpdateSelection(float distance);
    void WhichBtnClicked(const Engine::Ref<Engine::Transform>& button);
    void SelectOtherMap(int mapID);
    const std::vector<float>& Positions() const noexcept { return _pos; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    std::vector<Engine::Ref<Engine::ImageGraphic>> Images() const;

    std::vector<float> _pos;
    float _distance = 0.0f;
};

/// Zoom and side distances of a lobby camera view, authored for the scenes.
struct PresetCamera {
    float _zoomCamera = 0.0f;
    float _leftCamera = 0.0f;
    float _rightCamera = 0.0f;
};

/// Moves the lobby's main camera to the focus point of a view over half a second.
class Lobby3DController : public Engine::Component {
public:
    enum class currentCameraUIView : int {
        Standard = 0,
        Party = 1,
        CharacterCustom = 2,
        CharacterHead = 3,
        CharacterTop = 4,
        CharcterBottom = 5
    };

    Engine::Ref<Engine::Transform> cameraStandardFocusPoint, cameraPartyFocusPoint, cameraCustomCharacterFocusPoint,
        cameraHeadFocusPoint, cameraTopFocusPoint, cameraBottomFocusPoint;
    Engine::Ref<Engine::Transform> spawnCharacterPoint;
    /// One per view, in the order of the views; read by the scenes' own bindings, not by this component.
    PresetCamera standardPresetCamera, partyPresetCamera, characterCustomPresetCamera, characterHeadPresetCamera,
        characterTopPresetCamera, characterBottomPresetCamera;
    currentCameraUIView currentCameraView = currentCameraUIView::Standard;

    /// Nothing for a value outside the six views.
    void ChangeCameraView(int view);

protected:
    void Start() override;

private:
    Engine::Ref<Engine::Camera> _mainCamera;
};

/// The camera of the appearance editor: whenever the editor picks another part, it glides (cubic ease-out, over
/// `_speed` seconds) to `_distance` from the part's bone at the bone's height, pitched `_offsetX` more.
class UICharacterApperanceCamera : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> CameraSkin;
    float _distance = 1.0f;
    float _speed = 0.5f;
    float _offsetX = 0.0f;

    void SwitchCameraPart();

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Korvane::UICharacterAppearanceManager> _editor;
    std::optional<Korvane::AppearancePart> _lastPart;
};

}  // namespace Dravel
