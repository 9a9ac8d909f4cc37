#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <vector>

namespace Engine {
class SceneObject;
}

namespace Korvane::MMO {

/// Keeps its objects (the lobby's account, reward, shop and gacha buttons) active only while the game signed in to
/// the user web services; an offline or LAN lobby has none to ask. Checked when enabled and every second.
class UIShowWithUserServices : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> objects;

    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Korvane::MMO
