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
class UINetworkSceneLoadingEventsSetup : public Engine::Component {
public:
    Engine::Ref<Engine::NetworkManager> assets;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnStarted(const std::string& sceneName, bool isAdditive, bool isOnline, float progress);
    void OnProgress(const std::string& sceneName, bool isAdditive, bool isOnline, float progress);
    void OnFinished(const std::string& sceneName, bool isAdditive, bool isOnline, float progress);

    Engine::Ref<UINetworkSceneLoading> _bound;
};

}  // namespace Korvane
