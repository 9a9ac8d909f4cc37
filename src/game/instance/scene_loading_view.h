#pragma once

#include "engine/base/ref.h"

namespace Engine {
class SceneOperation;
}  // namespace Engine

namespace Korvane {

/// A screen that covers a scene load which someone else started: it shows the operation's progress and hides
/// itself when the operation is done, whether it loaded or failed. The client's loading screen installs itself;
/// with none installed the load runs unseen.
class ISceneLoadingView {
public:
    virtual ~ISceneLoadingView() = default;
    virtual void FollowSceneLoad(const Engine::Ref<Engine::SceneOperation>& operation) = 0;
};

/// The installed view; a destroyed one reads as none.
inline Engine::Ref<ISceneLoadingView>& CurrentSceneLoadingView()
{
    static Engine::Ref<ISceneLoadingView> view;
    return view;
}

}  // namespace Korvane
