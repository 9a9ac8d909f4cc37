#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <memory>

namespace Korvane {

class BasePlayerCharacterController;
class BasePlayerCharacterEntity;

/// How the local player's character makes and ends its controller, which lives with the client. The player control
/// module installs its hooks when the program starts; with none installed (a server, the simulation's own tests) no
/// controller is made.
class IPlayerCharacterControllerHooks {
public:
    virtual ~IPlayerCharacterControllerHooks() = default;
    /// A controller made from the game instance's controller template and bound to `entity`; finishes after the
    /// template has loaded. Empty when none could be made or the entity was destroyed meanwhile.
    virtual Engine::Task<Engine::Ref<BasePlayerCharacterController>> CreateController(
        Engine::Ref<BasePlayerCharacterEntity> entity) = 0;
    /// Destroys the controller's object; an empty or destroyed controller is skipped.
    virtual void DestroyController(const Engine::Ref<BasePlayerCharacterController>& controller) = 0;

    static void Install(std::shared_ptr<IPlayerCharacterControllerHooks> hooks);
    static const std::shared_ptr<IPlayerCharacterControllerHooks>& Installed();
};

}  // namespace Korvane
