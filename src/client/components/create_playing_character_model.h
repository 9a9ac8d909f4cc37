#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <memory>

namespace Engine {
class Transform;
}

namespace Korvane {

class IPlayerCharacterData;

/// Shows the playing character's model under `container` (weapons sheathed) while enabled, rebuilding it whenever
/// a new playing character is set; with no character playing the container is left as it is. Disabling empties
/// the container.
class CreatePlayingCharacterModel : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> container;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSetPlayingCharacter(const std::shared_ptr<IPlayerCharacterData>& data);
};

}  // namespace Korvane
