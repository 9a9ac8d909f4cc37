#pragma once

#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/event_handlers.h"

#include <glm/glm.hpp>
#include <string>

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Korvane {

/// The stored place, size and opacity of one on-screen control, under `saveKey` in the player preferences. Enabling
/// loads them; in edit mode the player drags the control and the sliders of MobileInputConfigManager scale and fade
/// it. A HUD control and its copy in the layout editor share a key, so a save there moves the HUD's control too.
/// Stored values are applied as they are; only SetScale and SetAlpha clamp.
class MobileInputConfig : public Engine::Component,
                          public Engine::IBeginDragHandler,
                          public Engine::IDragHandler,
                          public Engine::IEndDragHandler,
                          public Engine::IPointerDownHandler {
public:
    static constexpr const char* KEY_X = "_X";
    static constexpr const char* KEY_Y = "_Y";
    static constexpr const char* KEY_SCALE = "_SCALE";
    static constexpr const char* KEY_ALPHA = "_ALPHA";

    std::string saveKey = "_ANY_KEY_NAME_";
    glm::vec2 defaultPosition{0.0f};
    float defaultScale = 1.0f;
    float minScale = 0.1f;
    float maxScale = 2.0f;
    float defaultAlpha = 1.0f;
    float minAlpha = 0.1f;
    float maxAlpha = 1.0f;
    bool isEditMode = false;
    bool autoSave = false;
    Engine::AuthoredEvent<glm::vec3> onLoadPosition;
    Engine::AuthoredEvent<float> onLoadScale;
    Engine::AuthoredEvent<float> onLoadAlpha;
    Engine::AuthoredEvent<glm::vec3> onSavePosition;
    Engine::AuthoredEvent<float> onSaveScale;
    Engine::AuthoredEvent<float> onSaveAlpha;

    std::string SaveKeyX() const { return saveKey + KEY_X; }
    std::string SaveKeyY() const { return saveKey + KEY_Y; }
    std::string SaveKeyScale() const { return saveKey + KEY_SCALE; }
    std::string SaveKeyAlpha() const { return saveKey + KEY_ALPHA; }

    /// Reads fall back to the defaults; a write stores and flushes the preferences at once.
    glm::vec2 SavedPosition() const;
    void SetSavedPosition(glm::vec2 position);
    float SavedScale() const;
    void SetSavedScale(float scale);
    float SavedAlpha() const;
    void SetSavedAlpha(float alpha);

    glm::vec2 CurrentPosition() const;
    void SetCurrentPosition(glm::vec2 position);
    float CurrentScale() const;
    void SetCurrentScale(float scale);
    /// Needs the canvas group on the object; without one the alpha reads as 1 and a write is dropped.
    float CurrentAlpha();
    void SetCurrentAlpha(float alpha);

    void LoadPosition();
    void LoadScale();
    void LoadAlpha();
    /// Edit mode only.
    void SavePosition();
    void SaveScale();
    void SaveAlpha();
    void ResetPosition();
    void ResetScale();
    void ResetAlpha();
    /// In and out of edit mode: clamped to the ranges.
    void SetScale(float amount);
    void SetAlpha(float amount);

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void OnPointerDown(Engine::PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    Engine::Ref<Engine::RectTransform> Rect() const;
    Engine::Ref<Engine::CanvasGroup> Group();
    /// Screen pixels to the canvas's units.
    glm::vec2 ToCanvasUnits(glm::vec2 pixels) const;

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    glm::vec2 _lastMousePosition{0.0f};
};

}  // namespace Korvane
