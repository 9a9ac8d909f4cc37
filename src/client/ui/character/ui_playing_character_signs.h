#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <vector>

namespace Engine {
class SceneObject;
}

namespace Korvane {

class UICharacter;

/// Every frame switches two object lists by whether the summary view shows the playing character (same id): the
/// first on exactly when it does, the second exactly when it does not. No view or no data reads as "does not".
class UIPlayingCharacterSigns : public Engine::Component {
public:
    Engine::Ref<UICharacter> uiCharacter;
    std::vector<Engine::Ref<Engine::SceneObject>> isPlayingCharacterObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> isNotPlayingCharacterObjects;

    bool ShowsPlayingCharacter() const;

protected:
    void Update() override;
};

}  // namespace Korvane
