/*
 * Gives each newly loaded scene a working event system while a manager is enabled. The scene event
 * leads to SetUpEventSystem, which finds or creates the system, settles its input modules and then
 * announces it. The current system and the ready event are shared by the whole process, not held
 * per manager, and are emptied by the process reset.
 */
#include "client/ui/framework/event_system_manager.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_module.h"

DESCRIBE(Korvane::EventSystemManager, Engine::Component);

namespace Korvane {

namespace event_system_manager {

// Returned by reference so that the setup and the reset can assign to it; the static inside is
// built on first use, whatever the order of static initialisation.
Engine::Ref<Engine::EventSystem>& Current()
{
    static Engine::Ref<Engine::EventSystem> current;
    return current;
}

Engine::Event<>& Ready()
{
    static Engine::Event<> ready;
    return ready;
}

void Reset()
{
    Current() = nullptr;
    // Assigning a fresh event drops the listeners of the previous run.
    Ready() = Engine::Event<>();
}

const Engine::ProcessReset::Registration reset{"Korvane.EventSystemManager", &Reset};

}  // namespace event_system_manager

Engine::Ref<Engine::EventSystem> EventSystemManager::CurrentEventSystem()
{
    return event_system_manager::Current();
}

Engine::Event<>& EventSystemManager::onEventSystemReady()
{
    return event_system_manager::Ready();
}

void EventSystemManager::OnEnable()
{
    // Only loads that happen while enabled are heard; a scene loaded earlier gets no setup from
    // here.
    Engine::SceneManager::SceneLoaded().AddListener(*this, &EventSystemManager::OnSceneLoaded);
}

void EventSystemManager::OnDisable()
{
    Engine::SceneManager::SceneLoaded().RemoveListener(*this, &EventSystemManager::OnSceneLoaded);
}

void EventSystemManager::OnSceneLoaded(Engine::Scene&, Engine::LoadSceneMode)
{
    SetUpEventSystem();
}

void EventSystemManager::SetUpEventSystem()
{
    // Nothing thrown here, including by a listener of the ready event, escapes into the scene
    // loading event. A failure before the announcement is logged and the ready event is not
    // raised.
    try {
        Engine::Ref<Engine::EventSystem>& current = event_system_manager::Current();
        // Searched anew on each load, since the system remembered from an earlier scene may be
        // gone.
        current = Engine::FindObjectOfType<Engine::EventSystem>();
        if (!current) {
            Engine::SceneObject& object = Engine::CreateObject("EventSystem");
            current = Engine::Ref<Engine::EventSystem>(object.AddComponent<Engine::EventSystem>());
            object.AddComponent<Engine::StandardInputModule>();
        }
        Engine::SceneObject& object = current->Owner();
        // The touch-only module is the older kind: it would leave the keyboard and gamepad of a desktop unread.
        for (const Engine::Ref<Engine::TouchInputModule>& legacy : object.GetComponents<Engine::TouchInputModule>())
            Engine::DestroyImmediate(*legacy);
        // A system that was found may have had only the touch module just removed, or none. One
        // created above already has its standard module and is not given a second.
        if (!object.GetComponent<Engine::StandardInputModule>())
            object.AddComponent<Engine::StandardInputModule>();
        current->SetSendNavigationEvents(false);
        // Comes last so that listeners meet a system whose modules and navigation setting are
        // final.
        onEventSystemReady().Invoke();
    } catch (...) {
        Engine::Log::Exception(nullptr, "EventSystemManager::SetUpEventSystem");
    }
}

}  // namespace Korvane
