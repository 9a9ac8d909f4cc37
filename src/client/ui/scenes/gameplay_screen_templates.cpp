// The game instance's gameplay screen templates, loaded through the cache of the remote assets as their screen
// component.

#include "client/ui/scenes/base_ui_scene_gameplay.h"
#include "engine/scene/scene_object.h"
#include "game/assets/remote_assets_manager.h"
#include "game/instance/game_instance.h"

namespace Korvane {

namespace gameplay_screen_templates_cpp {

// The reference is taken by value so that the coroutine keeps its own copy across the await; a
// reference parameter could dangle once the caller has returned.
Engine::Task<Engine::Ref<BaseUISceneGameplay>> LoadScreen(AssetReferenceBaseUISceneGameplay reference)
{
    Engine::Ref<Engine::SceneObject> loaded =
        co_await RemoteAssetsManager::GetOrLoadObjectAsync<Engine::SceneObject>(reference);
    // A load that yields nothing ends in an empty Ref and never reaches GetComponent, so callers
    // must test the result.
    co_return loaded ? loaded->GetComponent<BaseUISceneGameplay>() : Engine::Ref<BaseUISceneGameplay>();
}

}  // namespace gameplay_screen_templates_cpp

// Not a coroutine itself: it passes on the task from LoadScreen, which works on a copy of the
// field and does not use this instance after the call.
Engine::Task<Engine::Ref<BaseUISceneGameplay>> GameInstance::GetLoadedUiSceneGameplayPrefab() const
{
    return gameplay_screen_templates_cpp::LoadScreen(remoteUiSceneGameplayPrefab);
}

Engine::Task<Engine::Ref<BaseUISceneGameplay>> GameInstance::GetLoadedUiSceneGameplayMobilePrefab() const
{
    return gameplay_screen_templates_cpp::LoadScreen(remoteUiSceneGameplayMobilePrefab);
}

Engine::Task<Engine::Ref<BaseUISceneGameplay>> GameInstance::GetLoadedUiSceneGameplayConsolePrefab() const
{
    return gameplay_screen_templates_cpp::LoadScreen(remoteUiSceneGameplayConsolePrefab);
}

}  // namespace Korvane
