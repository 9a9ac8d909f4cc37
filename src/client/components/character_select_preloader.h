#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <vector>

namespace Engine {
class SceneObject;
}

namespace Korvane {

/// Shows the preloader objects until a character with an id is playing, and hides them from then on.
class CharacterSelectPreloader : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> preloaders;

protected:
    void Update() override;
};

}  // namespace Korvane
