#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "game/instance/language.h"

#include <cstdint>
#include <string>

namespace Engine {
class ImageGraphic;
class NetworkManager;
class SceneObject;
enum class DisconnectReason : std::uint8_t;
class Slider;
}  // namespace Engine

namespace Korvane {

class TextWrapper;

/// Covers the screen while the networking layer changes scenes for a client entering a map: the download of the
/// scene's files, the main scene, then its sub-scenes. It loads nothing itself. One survives scene loads (the
/// Singleton); a later copy destroys its own object.
class UINetworkSceneLoading : public Engine::Component {
public:
    static Engine::Ref<UINetworkSceneLoading>& Singleton();

    Engine::Ref<Engine::SceneObject> rootObject;
    Engine::Ref<TextWrapper> uiTextStatus;
    Engine::Ref<TextWrapper> uiTextProgress;
    Engine::Ref<TextWrapper> uiTextAdditiveScenesCount;
    Engine::Ref<Engine::ImageGraphic> imageGage;
    Engine::Ref<Engine::Slider> sliderGage;
    float finishedDelay = 0.25f;
    LanguageTextSetting msgGetFileSize{"Downloading..."};
    LanguageTextSetting msgFileLoading{"Downloading..."};
    LanguageTextSetting msgFileLoaded{"Downloaded"};
    LanguageTextSetting msgSceneLoading{"Scene Loading..."};
    LanguageTextSetting msgSceneLoaded{"Scene Loaded"};
    LanguageTextSetting formatFileLoadingProgress{"{0} {1}%"};
    LanguageTextSetting formatAdditiveSceneLoadingProgress{"Loading {0}/{1} Scenes"};

    virtual void OnLoadSceneStart(const std::string& sceneName, bool isAdditive, bool isOnline, float progress);
    virtual void OnLoadSceneProgress(const std::string& sceneName, bool isAdditive, bool isOnline, float progress);
    virtual void OnLoadSceneFinish(const std::string& sceneName, bool isAdditive, bool isOnline, float progress);
    virtual void OnSceneFileSizeRetrieving();
    virtual void OnSceneDepsFileDownloading(std::int64_t downloadedBytes, std::int64_t fileSize, float percentComplete);
    virtual void OnSceneDepsDownloaded();
    virtual void OnLoadAdditiveSceneStart(int loadedCount, int totalCount);
    virtual void OnLoadAdditiveSceneProgress(int loadedCount, int totalCount);
    virtual void OnLoadAdditiveSceneFinish(int loadedCount, int totalCount);

    bool IsShowing() const;
    /// Takes the screen away at once, as when the connection ends while it is up.
    void Hide();

protected:
    void Awake() override;
    void OnDestroy() override;
    virtual Engine::Task<void> OnLoadSceneFinishRoutine();

private:
    void SetBars(float progress);
    void SetStatus(const LanguageTextSetting& text);
    void SetProgressText(const std::string& text);
    void SetAdditiveCount(int loadedCount, int totalCount);
};

/// Binds the network scene-loading screen to a network manager's scene events when its object starts (the manager
/// on its own object when `assets` is empty); nothing without either. Unbinds when destroyed.
///
/// A client keeps the screen up after the main scene has loaded until its playing character is there: a game that
/// also serves the map first places the map's portals, NPCs and monsters, and the bar goes on with that spawning
/// (the scene fills its first half, the spawning the second). When the connection ends, the screen goes at once, so
/// that the dialog saying so is not shown over it.
class UINetworkSceneLoadingEventsSetup : public Engine::Component {
public:
    Engine::Ref<Engine::NetworkManager> assets;

    /// True while the loaded scene waits for the playing character.
    bool IsHolding() const { return _holding; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnStarted(const std::string& sceneName, bool isAdditive, bool isOnline, float progress);
    void OnProgress(const std::string& sceneName, bool isAdditive, bool isOnline, float progress);
    void OnFinished(const std::string& sceneName, bool isAdditive, bool isOnline, float progress);
    void OnSpawnProgress(const std::string& sceneName, bool isAdditive, bool isOnline, float progress);
    void OnDisconnected(Engine::DisconnectReason reason, int socketError);
    bool IsSpawningHere() const;
    Engine::Task<void> HoldUntilPlaying(std::string sceneName, std::uint64_t load);

    Engine::Ref<UINetworkSceneLoading> _bound;
    std::uint64_t _loads = 0;
    bool _holding = false;
};

}  // namespace Korvane
