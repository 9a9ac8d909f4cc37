// How the local player's character makes its controller: the game instance's controller template and the hooks that
// the character entity calls, installed when the program starts.

#include "client/control/base_player_character_controller.h"

#include "engine/base/log.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_controller_hooks.h"
#include "game/instance/game_instance.h"

#include <memory>

namespace Korvane {

namespace player_character_controller_creation {

// Picks the template, then makes the controller. The game instance's remote template comes first;
// without valid data for it, the last used template serves, provided a controller singleton
// exists. An empty result means no controller was made, so callers must test it. The entity is
// taken by value because the coroutine keeps using it after the wait, when a caller's reference
// could be gone.
Engine::Task<Engine::Ref<BasePlayerCharacterController>> CreateControllerFor(
    Engine::Ref<BasePlayerCharacterEntity> entity)
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    Engine::Ref<BasePlayerCharacterController> prefab;
    if (instance && AssetReferenceUtils::IsDataValid(instance->RemoteDefaultControllerPrefab())) {
        prefab = co_await instance->GetLoadedDefaultControllerPrefab();
    } else if (BasePlayerCharacterController::Singleton()) {
        prefab = BasePlayerCharacterController::LastPrefab();
    } else {
        Engine::Log::Warning("Korvane", "`Controller Prefab` is empty so it cannot be instantiated");
        co_return Engine::Ref<BasePlayerCharacterController>();
    }
    // The template may have loaded after the character was gone.
    if (!prefab || !entity)
        co_return Engine::Ref<BasePlayerCharacterController>();
    // Recorded on both paths, since the fallback above reads it back when a later call finds no
    // valid remote template.
    BasePlayerCharacterController::SetLastPrefab(prefab);
    BasePlayerCharacterController& controller = Engine::Instantiate(*prefab);
    controller.SetPlayingCharacterEntity(entity);
    co_return Engine::Ref<BasePlayerCharacterController>(controller);
}

class ControllerHooks final : public IPlayerCharacterControllerHooks {
public:
    Engine::Task<Engine::Ref<BasePlayerCharacterController>> CreateController(
        Engine::Ref<BasePlayerCharacterEntity> entity) override
    {
        return CreateControllerFor(std::move(entity));
    }

    void DestroyController(const Engine::Ref<BasePlayerCharacterController>& controller) override
    {
        // Destroys the whole scene object that carries the controller, not just the component; an
        // empty reference is ignored.
        if (controller)
            Engine::Destroy(controller->Owner());
    }
};

// The initializer of this constant does the work: the lambda runs during static initialization and
// registers the hooks. The value true only gives the constant something to hold.
const bool installed = [] {
    IPlayerCharacterControllerHooks::Install(std::make_shared<ControllerHooks>());
    return true;
}();

}  // namespace player_character_controller_creation

Engine::Task<Engine::Ref<BasePlayerCharacterController>> GameInstance::GetLoadedDefaultControllerPrefab() const
{
    Engine::Ref<Engine::SceneObject> loaded =
        co_await RemoteAssetsManager::GetOrLoadObjectAsync<Engine::SceneObject>(remoteDefaultControllerPrefab);
    // A loaded object without the controller component gives an empty reference, just as a failed
    // load does, and CreateControllerFor treats both alike.
    co_return loaded ? loaded->GetComponent<BasePlayerCharacterController>()
                     : Engine::Ref<BasePlayerCharacterController>();
}

}  // namespace Korvane
