#pragma once

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_manager.h"

namespace Engine {
class EventSystem;
class Scene;
}  // namespace Engine

namespace Korvane {

/// Kept for the whole process on the game instance's object. After every scene load it finds or makes the event
/// system, leaves it with the standard input module only, switches navigation off (navigable panels turn it on, see
/// UISendNavigationSetup) and announces that the event system is ready.
class EventSystemManager : public Engine::Component {
public:
    /// The event system set up after the last scene load; empty before the first or once it is gone.
    static Engine::Ref<Engine::EventSystem> CurrentEventSystem();
    /// Raised after each scene's event system is set up.
    static Engine::Event<>& onEventSystemReady();

    /// The set-up itself; scene loads run it, and a test or the start-up may run it for the scene already loaded.
    static void SetUpEventSystem();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);
};

}  // namespace Korvane
