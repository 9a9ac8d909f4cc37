#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <vector>

namespace Engine {
class Canvas;
class SceneObject;
}  // namespace Engine

namespace Korvane {

/// Every frame: "any" is whether some object of `anyObjects` is shown (active in the hierarchy), or, for the
/// "IfAnyDeactivated" kinds, whether some object is not shown; an empty list gives false. The targets are then set
/// active (or inactive, for the "Deactivate" kinds) by it, written only when they differ.
class ActivateObjectIfAnyActivated : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> anyObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> activateObjects;

protected:
    void Update() override;
};

class ActivateObjectIfAnyDeactivated : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> anyObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> activateObjects;

protected:
    void Update() override;
};

class DeactivateObjectIfAnyActivated : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> anyObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> deactivateObjects;

protected:
    void Update() override;
};

class DeactivateObjectIfAnyDeactivated : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> anyObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> deactivateObjects;

protected:
    void Update() override;
};

/// Every late update, before the canvases lay out: each of `groups` is set active exactly while one of its own
/// children is set active, so a layout section whose entries are all hidden takes no room, spacing included. It
/// belongs on an object outside the groups, since an inactive group runs nothing of its own.
class ActivateGroupIfAnyChildActivated : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> groups;

protected:
    void LateUpdate() override;
};

/// Switches `canvas` off while any of `objects` is shown. Without a canvas it logs an error at start and stays idle.
class DisableCanvasIfAnyObjectsActivated : public Engine::Component {
public:
    Engine::Ref<Engine::Canvas> canvas;
    std::vector<Engine::Ref<Engine::SceneObject>> objects;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    bool _idle = false;
};

}  // namespace Korvane
