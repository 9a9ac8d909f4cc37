/*
 * Shows a loading screen over a scene change and keeps its text, filled image and slider in step
 * with the load. A load request runs as a routine that takes a new generation number, shows the
 * root, waits a frame, starts the operation and polls it until it is done; a load begun elsewhere
 * joins at the polling step. A routine whose number is no longer the latest still waits for its
 * own result but leaves the screen alone. The persistent variant registers itself as the shared
 * screen on waking and withdraws when destroyed.
 */
#include "client/ui/scenes/loading_scene.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/base/wait.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/slider.h"
#include "game/assets/remote_assets_manager.h"

namespace Korvane {

namespace loading_scene_cpp {
constexpr std::string_view LogTag = "Korvane.UISceneLoading";

std::string ProgressText(float progress)
{
    // Progress is a fraction: 0.5 is scaled to 50 before it is formatted.
    return Engine::Strings::FormatNumber(progress * 100.0f, "N2") + "%";
}
}  // namespace loading_scene_cpp

void UIInstancedSceneLoading::Awake()
{
    SetRootActive(false);
}

bool UIInstancedSceneLoading::IsShowing() const
{
    return rootObject && rootObject->ActiveSelf();
}

void UIInstancedSceneLoading::SetRootActive(bool active)
{
    if (rootObject)
        rootObject->SetActive(active);
}

void UIInstancedSceneLoading::SetProgress(float progress)
{
    if (uiTextProgress)
        uiTextProgress->SetText(loading_scene_cpp::ProgressText(progress));
    if (imageGage)
        imageGage->SetFillAmount(progress);
    if (sliderGage)
        sliderGage->SetValue(progress);
}

Engine::RoutineHandle UIInstancedSceneLoading::LoadScene(const std::string& sceneName)
{
    return StartRoutine(RunToEnd(LoadSceneTask(sceneName)));
}

Engine::RoutineHandle UIInstancedSceneLoading::LoadScene(const AssetReferenceScene& sceneRef)
{
    return StartRoutine(RunToEnd(LoadSceneTask(sceneRef)));
}

Engine::Task<void> UIInstancedSceneLoading::RunToEnd(Engine::Task<bool> routine)
{
    co_await std::move(routine);
}

Engine::Task<bool> UIInstancedSceneLoading::LoadSceneTask(std::string sceneName)
{
    return LoadSceneRoutine(sceneName, sceneName);
}

Engine::Task<bool> UIInstancedSceneLoading::LoadSceneTask(AssetReferenceScene sceneRef)
{
    // A remote scene is a scene file of the catalog, loaded by its key; it is known by the name it carries.
    const std::string key = sceneRef.RuntimeKey().empty() ? sceneRef.SceneName() : sceneRef.RuntimeKey();
    return LoadSceneRoutine(sceneRef.SceneName(), key);
}

Engine::Task<bool> UIInstancedSceneLoading::LoadSceneRoutine(std::string sceneName, std::string loadKey)
{
    // Returns before a generation is taken, so a request for the active scene does not disturb a
    // load that is still being shown.
    if (Engine::SceneManager::ActiveScene().Name() == sceneName)
        co_return true;
    // From here an earlier routine of this view is out of date: if it holds 1 and this one takes
    // 2, its comparisons with _generation fail.
    const int generation = ++_generation;
    SetRootActive(true);
    SetProgress(0.0f);
    co_await Engine::Wait::NextFrame();
    const Engine::Ref<Engine::SceneOperation> operation = Engine::SceneManager::LoadSceneAsync(loadKey);
    co_return co_await FollowRoutine(operation, generation);
}

void UIInstancedSceneLoading::FollowSceneLoad(const Engine::Ref<Engine::SceneOperation>& operation)
{
    // A null operation is ignored before a generation is taken, so the current routine keeps the
    // screen.
    if (!operation)
        return;
    const int generation = ++_generation;
    SetRootActive(true);
    SetProgress(operation->Progress());
    StartRoutine(RunToEnd(FollowRoutine(operation, generation)));
}

Engine::Task<bool> UIInstancedSceneLoading::FollowRoutine(Engine::Ref<Engine::SceneOperation> operation, int generation)
{
    while (!operation->IsDone()) {
        if (generation == _generation)
            SetProgress(operation->Progress());
        co_await Engine::Wait::NextFrame();
    }
    if (!operation->Error().empty()) {
        // A load overtaken by a newer one ("cancelled") is not a fault; any other end is.
        if (operation->Error() != "cancelled")
            Engine::Log::Error(loading_scene_cpp::LogTag, "The scene did not load: {}", operation->Error());
        // A failed load hides the screen at once, without the finishing delay, and leaves the
        // remote assets unreleased.
        if (generation == _generation)
            SetRootActive(false);
        co_return false;
    }
    if (generation == _generation)
        SetProgress(1.0f);
    // A newer load may start during this wait, so the generation is compared again afterwards;
    // otherwise this routine would hide the newer one's screen.
    co_await Engine::Wait::SecondsUnscaled(finishedDelay);
    if (generation == _generation)
        SetRootActive(false);
    RemoteAssetsManager::ReleaseAll();
    co_return true;
}

Engine::Ref<UISceneLoading>& UISceneLoading::Singleton()
{
    static Engine::Ref<UISceneLoading> singleton;
    return singleton;
}

void UISceneLoading::Awake()
{
    // A later copy leaves before any registration, so the first screen stays both the singleton
    // and the current loading view.
    if (Singleton() && Singleton() != Engine::RefTo(*this)) {
        Engine::Destroy(Owner());
        return;
    }
    Singleton() = Engine::RefTo(*this);
    CurrentSceneLoadingView() = Engine::Ref<ISceneLoadingView>(*this);
    Engine::SceneManager::KeepAcrossLoads(Owner());
    UIInstancedSceneLoading::Awake();
}

void UISceneLoading::OnDestroy()
{
    // A rejected copy is destroyed too; the comparison keeps it from clearing the registrations of
    // the surviving screen.
    if (Singleton() == Engine::RefTo(*this)) {
        Singleton() = nullptr;
        CurrentSceneLoadingView() = nullptr;
    }
}

DESCRIBE(UIInstancedSceneLoading, Engine::Component,
         FIELDS(rootObject, uiTextProgress, imageGage, sliderGage, finishedDelay));
DESCRIBE(UISceneLoading, UIInstancedSceneLoading);

}  // namespace Korvane
