#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <vector>

namespace Engine {
class Button;
}

namespace Korvane {

class UIBase;
class UIRespawnDialog;

/// Decides when the respawn dialog may show: while the playing character entity is dead and none of the listed
/// panels is open. At the moment of death it closes the listed panels. Its button opens the player storage while
/// dead.
class UIRespawnDialogManager : public Engine::Component {
public:
    std::vector<Engine::Ref<UIBase>> doNotShowIfAnyUIsVisible;
    Engine::Ref<UIRespawnDialog> respawnDialog;
    Engine::Ref<Engine::Button> openStorageButton;

    void OnClickOpenPlayerStorage();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool _prevIsDead = false;
};

}  // namespace Korvane
