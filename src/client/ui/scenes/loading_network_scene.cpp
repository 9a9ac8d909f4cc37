/*
 * Drives a loading screen from a network manager's scene events. The setup component listens to
 * the manager, adjusts progress and timing, and calls the view, which sets texts, gauge and
 * visibility. On a client a finished main scene does not close the view at once: a coroutine holds
 * it until the playing character exists, while spawn progress moves the bar on. A load counter
 * shared by the handlers and that coroutine lets a newer load or a disconnect cancel an older
 * wait. The view's singleton must exist before the setup component starts, or nothing is bound.
 */
#include "client/ui/scenes/loading_network_scene.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/number_format.h"
#include "engine/base/wait.h"
#include "engine/net/network_manager.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/slider.h"
#include "game/core/generic_utils.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"

namespace Korvane {

namespace loading_network_scene_cpp {
// Turns a fraction into a percentage without the sign: 0.5 gives 50.00. Callers add the sign
// themselves or take it from their format text.
std::string Percent(float progress)
{
    return Engine::Strings::FormatNumber(progress * 100.0f, "N2");
}
}  // namespace loading_network_scene_cpp

Engine::Ref<UINetworkSceneLoading>& UINetworkSceneLoading::Singleton()
{
    static Engine::Ref<UINetworkSceneLoading> singleton;
    return singleton;
}

void UINetworkSceneLoading::Awake()
{
    // A second copy destroys its whole object and returns before touching the singleton, so the
    // first view stays registered.
    if (Singleton() && Singleton() != Engine::RefTo(*this)) {
        Engine::Destroy(Owner());
        return;
    }
    Singleton() = Engine::RefTo(*this);
    Engine::SceneManager::KeepAcrossLoads(Owner());
    if (rootObject)
        rootObject->SetActive(false);
    // SetBars passes fractions, so the slider's range must be 0 to 1 to match the image's fill
    // amount.
    if (sliderGage) {
        sliderGage->SetMinValue(0.0f);
        sliderGage->SetMaxValue(1.0f);
    }
}

void UINetworkSceneLoading::OnDestroy()
{
    // A rejected copy also passes through here; the comparison stops it from clearing the
    // surviving view's registration.
    if (Singleton() == Engine::RefTo(*this))
        Singleton() = nullptr;
}

bool UINetworkSceneLoading::IsShowing() const
{
    return rootObject && rootObject->ActiveSelf();
}

void UINetworkSceneLoading::Hide()
{
    if (rootObject)
        rootObject->SetActive(false);
}

void UINetworkSceneLoading::SetBars(float progress)
{
    if (imageGage)
        imageGage->SetFillAmount(progress);
    if (sliderGage)
        sliderGage->SetValue(progress);
}

void UINetworkSceneLoading::SetStatus(const LanguageTextSetting& text)
{
    if (uiTextStatus)
        uiTextStatus->SetText(text.Text());
}

void UINetworkSceneLoading::SetProgressText(const std::string& text)
{
    if (uiTextProgress)
        uiTextProgress->SetText(text);
}

void UINetworkSceneLoading::SetAdditiveCount(int loadedCount, int totalCount)
{
    if (!uiTextAdditiveScenesCount)
        return;
    // A total below 1 blanks the label. With the default format, 2 of 5 reads "Loading 2/5
    // Scenes".
    uiTextAdditiveScenesCount->SetText(
        totalCount < 1 ? std::string()
                       : Engine::Strings::Format(formatAdditiveSceneLoadingProgress.Text(), loadedCount, totalCount));
}

void UINetworkSceneLoading::OnLoadSceneStart(const std::string&, bool isAdditive, bool, float)
{
    // A new main scene clears the count left by earlier sub-scenes; an additive load keeps it, as
    // it may belong to the count in progress.
    if (!isAdditive && uiTextAdditiveScenesCount)
        uiTextAdditiveScenesCount->SetText(std::string());
    if (rootObject)
        rootObject->SetActive(true);
    SetProgressText("0.00%");
    SetBars(0.0f);
}

void UINetworkSceneLoading::OnLoadSceneProgress(const std::string&, bool, bool, float progress)
{
    SetStatus(msgSceneLoading);
    SetProgressText(loading_network_scene_cpp::Percent(progress) + "%");
    SetBars(progress);
}

void UINetworkSceneLoading::OnLoadSceneFinish(const std::string&, bool isAdditive, bool, float)
{
    // An additive scene's end leaves the screen as it is; OnLoadAdditiveSceneFinish does the
    // hiding for sub-scenes.
    if (!isAdditive)
        StartRoutine(OnLoadSceneFinishRoutine());
}

Engine::Task<void> UINetworkSceneLoading::OnLoadSceneFinishRoutine()
{
    SetStatus(msgSceneLoaded);
    SetProgressText("100.00%");
    SetBars(1.0f);
    // Keeps the full bar visible for a moment. Unscaled time lets the wait end even when the
    // game's time scale is zero.
    co_await Engine::Wait::SecondsUnscaled(finishedDelay);
    if (rootObject)
        rootObject->SetActive(false);
}

void UINetworkSceneLoading::OnSceneFileSizeRetrieving()
{
    // The labels' own objects are switched on here, apart from rootObject, which this handler
    // leaves alone.
    if (uiTextStatus)
        uiTextStatus->SetSceneObjectActive(true);
    if (uiTextProgress)
        uiTextProgress->SetSceneObjectActive(true);
    SetStatus(msgGetFileSize);
    SetProgressText(std::string());
    SetBars(0.0f);
}

void UINetworkSceneLoading::OnSceneDepsFileDownloading(std::int64_t, std::int64_t fileSize, float percentComplete)
{
    SetStatus(msgFileLoading);
    // An unknown or empty size shows no figures, though the bar still follows the percentage.
    if (fileSize < 1) {
        SetProgressText(std::string());
    } else {
        // The size shown comes from the percentage; the byte count reported beside it is not used.
        const float downloaded = static_cast<float>(fileSize) * percentComplete;
        // percentComplete is a fraction: for a size of 1000 and 0.25, the size text gets 250 and
        // 1000, and the percentage is 25.00. The default format supplies the percent sign.
        SetProgressText(
            Engine::Strings::Format(formatFileLoadingProgress.Text(),
                                    GenericUtils::MinMaxSizeSuffix(static_cast<std::int64_t>(downloaded), fileSize),
                                    loading_network_scene_cpp::Percent(percentComplete)));
    }
    SetBars(percentComplete);
}

void UINetworkSceneLoading::OnSceneDepsDownloaded()
{
    SetStatus(msgFileLoaded);
    SetProgressText(std::string());
    SetBars(1.0f);
}

void UINetworkSceneLoading::OnLoadAdditiveSceneStart(int loadedCount, int totalCount)
{
    SetAdditiveCount(loadedCount, totalCount);
}

void UINetworkSceneLoading::OnLoadAdditiveSceneProgress(int loadedCount, int totalCount)
{
    SetAdditiveCount(loadedCount, totalCount);
}

void UINetworkSceneLoading::OnLoadAdditiveSceneFinish(int loadedCount, int totalCount)
{
    SetAdditiveCount(loadedCount, totalCount);
    // The last sub-scene closes the screen at once, without finishedDelay: 2 of 3 keeps it up, 3
    // of 3 hides it. A total of 0 hides it too.
    if (loadedCount >= totalCount && rootObject)
        rootObject->SetActive(false);
}

void UINetworkSceneLoadingEventsSetup::Start()
{
    if (!assets)
        assets = GetComponent<Engine::NetworkManager>();
    // Tried once; a view created after this point is not picked up.
    if (!assets || !UINetworkSceneLoading::Singleton())
        return;
    // Keeps the view found now, so the handlers do not depend on later changes to the singleton.
    _bound = UINetworkSceneLoading::Singleton();
    assets->onSceneLoadStarted.AddListener(*this, &UINetworkSceneLoadingEventsSetup::OnStarted);
    assets->onSceneLoadProgress.AddListener(*this, &UINetworkSceneLoadingEventsSetup::OnProgress);
    assets->onSceneLoadFinished.AddListener(*this, &UINetworkSceneLoadingEventsSetup::OnFinished);
    assets->onClientDisconnected.AddListener(*this, &UINetworkSceneLoadingEventsSetup::OnDisconnected);
    // Spawn progress exists on the game's own manager type, so a plain NetworkManager works
    // without the second half of the bar.
    if (const Engine::Ref<BaseGameNetworkManager> game = assets.As<BaseGameNetworkManager>())
        game->onSpawnEntitiesProgress.AddListener(*this, &UINetworkSceneLoadingEventsSetup::OnSpawnProgress);
    // The file-size, dependency-download and sub-scene events have nothing to bind to: the network layer loads a
    // scene from the local content, downloads nothing and loads no sub-scenes, so it raises none of them. Their
    // handlers stay for a view that is driven by hand.
}

void UINetworkSceneLoadingEventsSetup::OnDestroy()
{
    if (!assets)
        return;
    assets->onSceneLoadStarted.RemoveListener(*this, &UINetworkSceneLoadingEventsSetup::OnStarted);
    assets->onSceneLoadProgress.RemoveListener(*this, &UINetworkSceneLoadingEventsSetup::OnProgress);
    assets->onSceneLoadFinished.RemoveListener(*this, &UINetworkSceneLoadingEventsSetup::OnFinished);
    assets->onClientDisconnected.RemoveListener(*this, &UINetworkSceneLoadingEventsSetup::OnDisconnected);
    if (const Engine::Ref<BaseGameNetworkManager> game = assets.As<BaseGameNetworkManager>())
        game->onSpawnEntitiesProgress.RemoveListener(*this, &UINetworkSceneLoadingEventsSetup::OnSpawnProgress);
}

bool UINetworkSceneLoadingEventsSetup::IsSpawningHere() const
{
    // True when this process serves the map, which is when spawning follows the scene load and the
    // bar must leave room for it.
    return assets && assets->IsServer() && assets.As<BaseGameNetworkManager>();
}

void UINetworkSceneLoadingEventsSetup::OnStarted(const std::string& sceneName, bool isAdditive, bool isOnline,
                                                 float progress)
{
    if (!isAdditive) {
        // The number identifies the current main load. Raising it makes a HoldUntilPlaying left
        // from the previous load give up; additive loads leave the wait undisturbed.
        ++_loads;
        _holding = false;
    }
    if (_bound)
        _bound->OnLoadSceneStart(sceneName, isAdditive, isOnline, progress);
}

void UINetworkSceneLoadingEventsSetup::OnProgress(const std::string& sceneName, bool isAdditive, bool isOnline,
                                                  float progress)
{
    // With spawning to follow, scene progress fills the lower half: 0.6 is shown as 0.3. A client
    // of a remote server sees the full 0.6, and additive loads are not scaled.
    if (_bound)
        _bound->OnLoadSceneProgress(sceneName, isAdditive, isOnline,
                                    !isAdditive && IsSpawningHere() ? 0.5f * progress : progress);
}

void UINetworkSceneLoadingEventsSetup::OnFinished(const std::string& sceneName, bool isAdditive, bool isOnline,
                                                  float progress)
{
    if (!_bound)
        return;
    // A server without a client has no playing character to wait for, so the finish passes
    // straight through, as it does for additive scenes.
    if (isAdditive || !assets || !assets->IsClient()) {
        _bound->OnLoadSceneFinish(sceneName, isAdditive, isOnline, progress);
        return;
    }
    _holding = true;
    // The current number is passed by value, so the coroutine can tell later whether its load is
    // still the latest.
    StartRoutine(HoldUntilPlaying(sceneName, _loads));
}

void UINetworkSceneLoadingEventsSetup::OnSpawnProgress(const std::string& sceneName, bool isAdditive, bool isOnline,
                                                       float progress)
{
    // Fills the upper half: spawn progress 0.4 is shown as 0.7. Reports outside a hold are
    // ignored, so spawning cannot move the bar before the scene has finished or after the screen
    // was released.
    if (_holding && _bound)
        _bound->OnLoadSceneProgress(sceneName, isAdditive, isOnline, 0.5f + 0.5f * progress);
}

void UINetworkSceneLoadingEventsSetup::OnDisconnected(Engine::DisconnectReason, int)
{
    // Raising the number cancels a pending hold, which then returns without touching the view
    // hidden here.
    ++_loads;
    _holding = false;
    if (_bound)
        _bound->Hide();
}

Engine::Task<void> UINetworkSceneLoadingEventsSetup::HoldUntilPlaying(std::string sceneName, std::uint64_t load)
{
    // Ends on a newer load or disconnect, loss of the manager, the client stopping, or the
    // character's arrival. The name is taken by value because the coroutine outlives the event
    // call that supplied it.
    co_await Engine::Wait::Until([this, load] {
        return load != _loads || !assets || !assets->IsClient() || GameInstance::PlayingCharacterEntity();
    });
    // Checked before _holding is written, since by now that flag belongs to the newer load and
    // clearing it would cut that load's hold short.
    if (load != _loads)
        co_return;
    _holding = false;
    if (!_bound)
        co_return;
    // Still a client means the character arrived, so the normal finish with its delay plays.
    // Otherwise there is nothing to enter and the view goes at once.
    if (assets && assets->IsClient())
        _bound->OnLoadSceneFinish(sceneName, false, true, 1.0f);
    else
        _bound->Hide();
}

DESCRIBE(UINetworkSceneLoading, Engine::Component,
         FIELDS(rootObject, uiTextStatus, uiTextProgress, uiTextAdditiveScenesCount, imageGage, sliderGage,
                finishedDelay, msgGetFileSize, msgFileLoading, msgFileLoaded, msgSceneLoading, msgSceneLoaded,
                formatFileLoadingProgress, formatAdditiveSceneLoadingProgress));
DESCRIBE(UINetworkSceneLoadingEventsSetup, Engine::Component, FIELDS(assets));

}  // namespace Korvane
