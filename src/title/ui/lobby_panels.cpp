/*
 * Drives a swipe carousel, the lobby camera and the camera of the appearance editor. In the
 * carousel, Awake spreads the entries evenly over the scrollbar's 0 to 1 range, Update settles the
 * bar on an entry, and UpdateSelection turns `scroll_pos` into an index, stores it as a preference
 * and eases scales and colours towards it. Buttons and SelectOtherMap steer it by writing
 * `scroll_pos`, which the next Update picks up. The two cameras work by starting tweens towards a
 * point.
 */
#include "title/ui/lobby_panels.h"

#include "client/ui/framework/text_wrapper.h"
#include "client/ui/scenes/ui_character_appearance_manager.h"
#include "engine/base/describe.h"
#include "engine/base/rotation.h"
#include "engine/device/preferences.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/scrollbar.h"

#include <cmath>

DESCRIBE(Dravel::DailyQuestDetailController, Engine::Component,
         FIELDS(DailyID, nameQuestTxt, valueQuestTxt, valueSliderImg));
DESCRIBE(Dravel::MapSwipeController, Engine::Component,
         FIELDS(colors, imageContent, scrollbar, DailyTransform, scroll_pos, btnNumber, takeTheBtn),
         METHODS(SelectOtherMap));
DESCRIBE_RECORD(Dravel::PresetCamera, FIELDS(_zoomCamera, _leftCamera, _rightCamera));
DESCRIBE(Dravel::Lobby3DController, Engine::Component,
         FIELDS(cameraStandardFocusPoint, cameraPartyFocusPoint, cameraCustomCharacterFocusPoint, cameraHeadFocusPoint,
                cameraTopFocusPoint, cameraBottomFocusPoint, spawnCharacterPoint, standardPresetCamera,
                partyPresetCamera, characterCustomPresetCamera, characterHeadPresetCamera, characterTopPresetCamera,
                characterBottomPresetCamera, currentCameraView),
         METHODS(ChangeCameraView));
DESCRIBE(Dravel::UICharacterApperanceCamera, Engine::Component, FIELDS(CameraSkin, _distance, _speed, _offsetX),
         METHODS(SwitchCameraPart));

namespace Dravel {

namespace lobby_panels_cpp {

// Goes the given part of the way from `from` to `to`. Called once per update with 0.1, it closes
// in by a tenth of what is left: a scale of 0.8 heading for 1.0 becomes 0.82, then 0.838.
glm::vec3 Toward(glm::vec3 from, glm::vec3 to, float part)
{
    return from + (to - from) * part;
}

}  // namespace lobby_panels_cpp

int MapSwipeController::questDailySelected() const
{
    return Engine::Preferences::Shared().GetInt(kSelectedKey, 0);
}

// The result is indexed like the children of `imageContent`: a child without an image still takes
// a place, so callers test each ref before use.
std::vector<Engine::Ref<Engine::ImageGraphic>> MapSwipeController::Images() const
{
    std::vector<Engine::Ref<Engine::ImageGraphic>> images;
    if (imageContent)
        for (std::size_t i = 0; i < imageContent->ChildCount(); ++i)
            images.push_back(imageContent->GetChild(i).Owner().GetComponent<Engine::ImageGraphic>());
    return images;
}

void MapSwipeController::Awake()
{
    const std::size_t n = Owner().GetTransform().ChildCount();
    _pos.clear();
    // Leaves `_pos` empty, which turns off Update and UpdateSelection, and avoids dividing by zero
    // below when there is one child.
    if (n < 2)
        return;
    // The first entry lies at 0 and the last at 1. Five children give a distance of 0.25 and the
    // positions 0, 0.25, 0.5, 0.75 and 1.
    _distance = 1.0f / static_cast<float>(n - 1);
    for (std::size_t i = 0; i < n; ++i)
        _pos.push_back(static_cast<float>(i) * _distance);
    const int selected = questDailySelected();
    const std::vector<Engine::Ref<Engine::ImageGraphic>> images = Images();
    for (std::size_t i = 0; i < DailyTransform.size(); ++i) {
        const bool chosen = static_cast<int>(i) == selected;
        if (const Engine::Ref<DailyQuestDetailController>& entry = DailyTransform[i]) {
            entry->DailyID = static_cast<int>(i);
            entry->GetTransform().SetLocalScale(chosen ? glm::vec3(1.0f) : glm::vec3(0.8f, 0.8f, 0.0f));
        }
        // `DailyTransform` is filled separately from the children counted above and may be longer
        // than `_pos`.
        if (chosen && i < _pos.size()) {
            scroll_pos = _pos[i];
            if (scrollbar)
                scrollbar->SetValue(scroll_pos);
        }
        if (i < images.size() && images[i])
            images[i]->GetTransform().SetLocalScale(chosen ? glm::vec3(1.2f, 1.2f, 0.0f) : glm::vec3(0.9f, 0.9f, 0.0f));
    }
}

void MapSwipeController::Start()
{
    const int selected = questDailySelected();
    // The stored index may not fit the present number of children. In that case the scroll
    // position stays as it is.
    if (selected < 0 || selected >= static_cast<int>(_pos.size()))
        return;
    scroll_pos = _pos[static_cast<std::size_t>(selected)];
    if (scrollbar)
        scrollbar->SetValue(scroll_pos);
}

void MapSwipeController::Update()
{
    if (_pos.size() < 2)
        return;
    // While the button is held, `scroll_pos` follows the bar. After release it stays put and the
    // bar moves instead, so the target entry does not change while the bar settles.
    if (Engine::Input::GetMouseButton(0)) {
        if (scrollbar)
            scroll_pos = scrollbar->Value();
    } else {
        for (const float at : _pos) {
            // An entry owns half a step on either side. With a step of 0.25, a release at 0.3
            // falls between 0.125 and 0.375, so the bar eases to 0.25.
            if (scroll_pos < at + _distance / 2 && scroll_pos > at - _distance / 2) {
                if (scrollbar)
                    scrollbar->SetValue(scrollbar->Value() + (at - scrollbar->Value()) * 0.1f);
                break;
            }
        }
    }
    UpdateSelection(_distance);
}

void MapSwipeController::UpdateSelection(float distance)
{
    if (_pos.size() < 2)
        return;
    int selected = -1;
    // Positions beyond either end by more than half a step, as from an overscrolled bar, count as
    // the first or last entry.
    if (scroll_pos < _pos.front() - distance / 2)
        selected = 0;
    else if (scroll_pos > _pos.back() + distance / 2)
        selected = static_cast<int>(_pos.size()) - 1;
    else
        for (std::size_t i = 0; i < _pos.size(); ++i)
            if (scroll_pos < _pos[i] + distance / 2 && scroll_pos > _pos[i] - distance / 2)
                selected = static_cast<int>(i);
    // Nothing matched, as for a position exactly halfway between two entries: the stored choice
    // and the looks stay as they were.
    if (selected < 0)
        return;
    // The preference is the sole record of the choice, as no field holds it. Update comes through
    // here every frame, so a value written elsewhere lasts only if `scroll_pos` agrees with it.
    Engine::Preferences::Shared().SetInt(kSelectedKey, selected);
    const std::vector<Engine::Ref<Engine::ImageGraphic>> images = Images();
    for (std::size_t i = 0; i < std::max(images.size(), DailyTransform.size()); ++i) {
        const bool chosen = static_cast<int>(i) == selected;
        if (i < DailyTransform.size() && DailyTransform[i]) {
            Engine::Transform& entry = DailyTransform[i]->GetTransform();
            const glm::vec3 to = chosen ? glm::vec3(1.0f, 1.0f, 0.0f) : glm::vec3(0.8f, 0.8f, 0.0f);
            glm::vec3 scale = lobby_panels_cpp::Toward(entry.LocalScale(), to, 0.1f);
            // Awake gives the chosen entry a z of 1. Setting it here brings z to 0 at once and not
            // a tenth at a time.
            scale.z = 0.0f;
            entry.SetLocalScale(scale);
        }
        if (i < images.size() && images[i]) {
            Engine::Transform& image = images[i]->GetTransform();
            const glm::vec3 to = chosen ? glm::vec3(1.2f, 1.2f, 0.0f) : glm::vec3(0.9f, 0.9f, 0.0f);
            glm::vec3 scale = lobby_panels_cpp::Toward(image.LocalScale(), to, 0.1f);
            scale.z = 0.0f;
            image.SetLocalScale(scale);
            // With fewer than two colours there is no selected/unselected pair to pick from, so
            // the images turn white.
            images[i]->SetColor(colors.size() > 1 ? colors[chosen ? 1 : 0] : glm::vec4(1.0f));
        }
    }
}

// The index is the button's place among its siblings, found by address, and 0 if it has no parent.
// With five entries the third button gives index 2 and a `scroll_pos` of 0.5. That value holds
// while the mouse button is up; during a press Update replaces it with the bar's value.
void MapSwipeController::WhichBtnClicked(const Engine::Ref<Engine::Transform>& button)
{
    if (!button)
        return;
    const Engine::Transform* parent = button->Parent();
    int index = 0;
    if (parent)
        for (std::size_t i = 0; i < parent->ChildCount(); ++i)
            if (&parent->GetChild(i) == &*button)
                index = static_cast<int>(i);
    btnNumber = index;
    takeTheBtn = button;
    if (index < static_cast<int>(_pos.size()))
        scroll_pos = _pos[static_cast<std::size_t>(index)];
}

void MapSwipeController::SelectOtherMap(int mapID)
{
    Engine::Preferences::Shared().SetInt(kSelectedKey, mapID);
    // Same formula as in Awake, so UpdateSelection arrives at the same index: with five entries,
    // map 3 gives 0.75. Setting the preference alone would not do, since the next Update would
    // overwrite it from the old position.
    scroll_pos = _distance * static_cast<float>(mapID);
}

void Lobby3DController::Start()
{
    _mainCamera = Engine::Camera::Main();
}

void Lobby3DController::ChangeCameraView(int view)
{
    // Covers a call that comes before Start, or a Start that found no main camera.
    if (!_mainCamera)
        _mainCamera = Engine::Camera::Main();
    // The order must match the values of `currentCameraUIView`, as `view` indexes this table
    // directly: 4 is CharacterTop and picks `cameraTopFocusPoint`.
    const Engine::Ref<Engine::Transform>* points[] = {
        &cameraStandardFocusPoint, &cameraPartyFocusPoint, &cameraCustomCharacterFocusPoint,
        &cameraHeadFocusPoint,     &cameraTopFocusPoint,   &cameraBottomFocusPoint};
    if (view < 0 || view > 5 || !_mainCamera)
        return;
    const Engine::Ref<Engine::Transform>& point = *points[view];
    if (point)
        Engine::Tweens::Move(_mainCamera->GetTransform(), point->Position(), 0.5f);
}

void UICharacterApperanceCamera::Start()
{
    _editor = GetComponent<Korvane::UICharacterAppearanceManager>();
    // Taking the editor's part as already seen keeps the camera still until the selection changes.
    if (_editor)
        _lastPart = _editor->selectedPart;
}

void UICharacterApperanceCamera::Update()
{
    // Returning before `_lastPart` is updated keeps a change pending: if the new part has no bone
    // yet, the move starts in the first frame that has one.
    if (!_editor || !_editor->SelectedModelBone())
        return;
    if (_lastPart && *_lastPart == _editor->selectedPart)
        return;
    SwitchCameraPart();
    _lastPart = _editor->selectedPart;
}

void UICharacterApperanceCamera::SwitchCameraPart()
{
    if (!CameraSkin || !_editor || !_editor->SelectedModelBone())
        return;
    Engine::Transform& camera = CameraSkin->GetTransform();
    const glm::vec3 bone = _editor->SelectedModelBone()->Position();
    const glm::vec3 way = bone - camera.Position();
    const float length = glm::length(way);
    // A camera sitting on the bone has no direction to it, and normalizing would divide by zero.
    // The target is then the bone itself.
    const glm::vec3 direction = length > 1e-5f ? way / length : glm::vec3(0.0f);
    // The distance is measured along the line from camera to bone, before the height is levelled.
    // With the bone at (0, 1.5, 0), the camera at (0, 1.5, 3) and a distance of 1, the target is
    // (0, 1.5, 1).
    glm::vec3 target = bone - direction * _distance;
    target.y = bone.y;
    const glm::vec3 look = Engine::Rotation::EulerAngles(Engine::Rotation::LookRotation(bone - target));
    const glm::quat rotation = Engine::Rotation::Euler(look.x + _offsetX, look.y, look.z);
    const Engine::Ref<Engine::Transform> moved(camera);
    // Move and Rotate run side by side with the same duration and ease. The callback then sets the
    // exact end pose, and tests its ref first because the camera may be gone by that time.
    Engine::Tweens::Move(camera, target, _speed)->SetEase(Engine::Ease::OutCubic).OnComplete([moved, target, rotation] {
        if (!moved)
            return;
        moved->SetPosition(target);
        moved->SetRotation(rotation);
    });
    Engine::Tweens::Rotate(camera, Engine::Rotation::EulerAngles(rotation), _speed)->SetEase(Engine::Ease::OutCubic);
}

}  // namespace Dravel
