#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas_scaler.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

/// One screen shape (width:height). Its key is width / height x 100, rounded half to even (16:9 is 178, 4:3 is 133).
class SetupByAspectRatioSetting {
public:
    std::int32_t width = 16;
    std::int32_t height = 9;

    virtual ~SetupByAspectRatioSetting() = default;

    std::int32_t GetAspectAsInt() const { return AspectAsInt(width, height); }
    /// Compares the keys.
    int CompareTo(const SetupByAspectRatioSetting& other) const;

    /// A height of 0 gives the key of a zero-height shape as float division does (no crash).
    static std::int32_t AspectAsInt(std::int32_t width, std::int32_t height);
};

class SetupByAspectRatioCanvasScalerSetting : public SetupByAspectRatioSetting {
public:
    float matchWidthOrHeight = 0.0f;
    Engine::ScreenMatchMode screenMatchMode = Engine::ScreenMatchMode::MatchWidthOrHeight;
};

class SetupByAspectRatioActivatingSetting : public SetupByAspectRatioSetting {
public:
    Engine::Ref<Engine::SceneObject> gameObject;
    bool isActivate = false;
};

class SetupByAspectRatioTransformSetting : public SetupByAspectRatioSetting {
public:
    bool setParent = false;
    Engine::Ref<Engine::Transform> parent;
    bool setAsFirstSibling = false;
    bool setAsLastSibling = false;
    bool setSiblingIndex = false;
    std::int32_t siblingIndex = 0;
    bool setAnchoredPosition = false;
    glm::vec2 anchoredPosition{0.0f};
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
};

/// Watches the screen's shape and, on the first frame and whenever the shape's key changes, applies the setting
/// whose key is nearest (the smaller key on a tie). Apply sorts `settings` by key in place.
template <class T>
class BaseSetupByAspectRatio : public Engine::Component {
public:
    std::vector<T> settings;
    std::int32_t currentWidth = 16;
    std::int32_t currentHeight = 9;

    std::int32_t GetCurrentAspectAsInt() const
    {
        return SetupByAspectRatioSetting::AspectAsInt(currentWidth, currentHeight);
    }
    /// Index of the nearest setting after sorting by key; -1 when there is none.
    int IndexOfAspect(std::int32_t aspectAsInt);
    /// Applies the setting nearest to the screen now; nothing when `settings` is empty.
    void Apply();

protected:
    void Update() override;
    virtual void ApplySetting(const T& setting) = 0;

private:
    void ReadScreen();

    std::int32_t _prevAspect = -1;
};

/// Sets the match of every listed canvas scaler that scales with the screen size.
class CanvasScalerSetupByAspectRatio : public BaseSetupByAspectRatio<SetupByAspectRatioCanvasScalerSetting> {
public:
    std::vector<Engine::Ref<Engine::CanvasScaler>> scalers;

protected:
    void ApplySetting(const SetupByAspectRatioCanvasScalerSetting& setting) override;
};

/// Shows or hides the chosen setting's object; the objects of the other settings are not touched.
class ActivatingSetupByAspectRatio : public BaseSetupByAspectRatio<SetupByAspectRatioActivatingSetting> {
protected:
    void ApplySetting(const SetupByAspectRatioActivatingSetting& setting) override;
};

/// Places this object: parent, sibling place, local pose, and (for a UI rectangle) anchored position.
class TransformSetupByAspectRatio : public BaseSetupByAspectRatio<SetupByAspectRatioTransformSetting> {
protected:
    void ApplySetting(const SetupByAspectRatioTransformSetting& setting) override;
};

/// Gives every canvas scaler on this object and below it (inactive ones too) one match mode, on Apply.
class ChangeScreenScalersMatchMode : public Engine::Component {
public:
    Engine::ScreenMatchMode matchMode = Engine::ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 1.0f;
    bool apply = false;

    void Apply();
};

extern template class BaseSetupByAspectRatio<SetupByAspectRatioCanvasScalerSetting>;
extern template class BaseSetupByAspectRatio<SetupByAspectRatioActivatingSetting>;
extern template class BaseSetupByAspectRatio<SetupByAspectRatioTransformSetting>;

}  // namespace Korvane
