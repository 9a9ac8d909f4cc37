#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "game/assets/asset_reference_kinds.h"
#include "game/instance/scene_loading_view.h"

#include <string>

namespace Engine {
class ImageGraphic;
class SceneObject;
class SceneOperation;
class Slider;
}  // namespace Engine

namespace Korvane {

class TextWrapper;

/// Covers the screen while it loads a scene in single mode, with the progress as "N2" percent, a filled image and a
/// slider (each optional). A load of the active scene shows nothing. A failed load is logged, the screen hides and
/// the routine ends reporting false. Only the latest routine of a view updates and hides the screen.
class UIInstancedSceneLoading : public Engine::Component, public ISceneLoadingView {
public:
    Engine::Ref<Engine::SceneObject> rootObject;
    Engine::Ref<TextWrapper> uiTextProgress;
    Engine::Ref<Engine::ImageGraphic> imageGage;
    Engine::Ref<Engine::Slider> sliderGage;
    float finishedDelay = 0.25f;

    virtual Engine::RoutineHandle LoadScene(const std::string& sceneName);
    virtual Engine::RoutineHandle LoadScene(const AssetReferenceScene& sceneRef);
    /// Completes when the routine has ended: true when the scene is loaded (or was already active).
    Engine::Task<bool> LoadSceneTask(std::string sceneName);
    Engine::Task<bool> LoadSceneTask(AssetReferenceScene sceneRef);
    /// Shows the progress of a load started elsewhere, then hides.
    void FollowSceneLoad(const Engine::Ref<Engine::SceneOperation>& operation) override;

    bool IsShowing() const;

protected:
    void Awake() override;
    virtual Engine::Task<bool> LoadSceneRoutine(std::string sceneName, std::string loadKey);
    Engine::Task<bool> FollowRoutine(Engine::Ref<Engine::SceneOperation> operation, int generation);
    void SetProgress(float progress);
    void SetRootActive(bool active);

private:
    Engine::Task<void> RunToEnd(Engine::Task<bool> routine);

    int _generation = 0;
};

/// The loading screen that survives every scene load; the first one to wake is the Singleton and the game
/// instance's loading view, a later copy destroys its own object.
class UISceneLoading : public UIInstancedSceneLoading {
public:
    static Engine::Ref<UISceneLoading>& Singleton();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Korvane
