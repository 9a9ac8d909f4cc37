#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/vec4.hpp>
#include <vector>

namespace Engine {
class Graphic;
class ImageGraphic;
class SceneObject;
class UISprite;
}  // namespace Engine

namespace Korvane {

class IUISelectionEntry;

/// Shows the selection state of the data view on the same object. Each decorator finds the view when it is
/// created and switches its settings, in order, only on a frame where the view's state differs from the one shown.
/// Enabling shows the unselected state, whatever the view's state; the next frame catches up. Without a view on
/// the object it stays inert; a setting's missing object is skipped.
class UISelectionEntryDecorator : public Engine::Component {
protected:
    UISelectionEntryDecorator() = default;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    virtual void ShowSelected(bool isSelected) = 0;

private:
    Engine::Ref<IUISelectionEntry> _entry;
    bool _dirtySelected = false;
};

struct UISelectionEntryActiveObjectSetting {
    Engine::Ref<Engine::SceneObject> defaultObject;   ///< Active while not selected.
    Engine::Ref<Engine::SceneObject> selectedObject;  ///< Active while selected.
};

class UISelectionEntryActiveObject : public UISelectionEntryDecorator {
public:
    using Setting = UISelectionEntryActiveObjectSetting;
    std::vector<Setting> settings;

protected:
    void ShowSelected(bool isSelected) override;
};

struct UISelectionEntryGraphicColorsSetting {
    Engine::Ref<Engine::Graphic> graphic;
    glm::vec4 defaultColor{1.0f};
    glm::vec4 selectedColor{1.0f};
};

class UISelectionEntryGraphicColors : public UISelectionEntryDecorator {
public:
    using Setting = UISelectionEntryGraphicColorsSetting;
    std::vector<Setting> settings;

protected:
    void ShowSelected(bool isSelected) override;
};

struct UISelectionEntryImageSpriteSetting {
    Engine::Ref<Engine::ImageGraphic> image;
    Engine::Ref<Engine::UISprite> defaultSprite;
    Engine::Ref<Engine::UISprite> selectedSprite;
};

class UISelectionEntryImageSprite : public UISelectionEntryDecorator {
public:
    using Setting = UISelectionEntryImageSpriteSetting;
    std::vector<Setting> settings;

protected:
    void ShowSelected(bool isSelected) override;
};

}  // namespace Korvane
