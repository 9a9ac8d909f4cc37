#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <vector>

namespace Engine {
class SceneObject;
}

namespace Korvane {

class UIStorageItems;

/// The lobby's storage page: shows the player storage (and the protected one, when laid out) that the server opens
/// for the signed-in user, also when it was opened before the page was enabled, and switches the signs that tell
/// whether any storage is open. Records for a view the page lacks are dropped.
class LobbyPlayerStorageManager : public Engine::Component {
public:
    Engine::Ref<UIStorageItems> protectedStorageItems;  ///< Optional.
    Engine::Ref<UIStorageItems> playerStorageItems;
    std::vector<Engine::Ref<Engine::SceneObject>> isInVaultSigns;
    std::vector<Engine::Ref<Engine::SceneObject>> notInVaultSigns;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace Korvane
