#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <tsl/ordered_map.h>

namespace Engine {
class SceneObject;
}

namespace Korvane {

/// Carried by a panel that blocks the player controllers' input while it is enabled. The set holds the carrying
/// objects, not the markers: two markers on one object count once, and disabling either unblocks.
class UIBlockController : public Engine::Component {
public:
    static tsl::ordered_map<Engine::Ref<Engine::SceneObject>, bool>& EnabledControllerBlockers();
    static bool IsBlockController();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// As UIBlockController, for panels that block only the player's actions (attacks, skills, item use).
class UIBlockActionController : public Engine::Component {
public:
    static tsl::ordered_map<Engine::Ref<Engine::SceneObject>, bool>& EnabledControllerBlockers();
    static bool IsBlockController();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Korvane
