#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <vector>

namespace Engine {
class Graphic;
class ImageGraphic;
class SceneObject;
class Toggle;
class UISprite;
}  // namespace Engine

namespace Korvane {

/// What the three toggle mirrors share: the toggle on the same object (taken when it wakes) and the state last
/// shown. On enabling every setting shows its default state; each frame in which the toggle's state differs from
/// the one shown, every setting shows the matching state. So a toggle that is on at enabling shows the default
/// state for one frame.
class BaseToggleMirror : public Engine::Component {
public:
    Engine::Ref<Engine::Toggle> toggle;
    bool dirtyIsOn = false;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    virtual void Show(bool isOn) = 0;
};

/// Shows `defaultObject` while the toggle is off and `selectedObject` while it is on.
class ToggleActiveObject : public BaseToggleMirror {
public:
    struct Setting {
        Engine::Ref<Engine::SceneObject> defaultObject;
        Engine::Ref<Engine::SceneObject> selectedObject;
    };
    std::vector<Setting> settings;

protected:
    void Show(bool isOn) override;
};

/// Colours each graphic with `selectedColor` while the toggle is on, else with `defaultColor`.
class ToggleGraphicColor : public BaseToggleMirror {
public:
    struct Setting {
        Engine::Ref<Engine::Graphic> graphic;
        glm::vec4 defaultColor{1.0f};
        glm::vec4 selectedColor{1.0f};
    };
    std::vector<Setting> settings;

protected:
    void Show(bool isOn) override;
};

/// Gives each image `selectedSprite` while the toggle is on, else `defaultSprite`.
class ToggleImageSprite : public BaseToggleMirror {
public:
    struct Setting {
        Engine::Ref<Engine::ImageGraphic> image;
        Engine::Ref<Engine::UISprite> defaultSprite;
        Engine::Ref<Engine::UISprite> selectedSprite;
    };
    std::vector<Setting> settings;

protected:
    void Show(bool isOn) override;
};

}  // namespace Korvane
