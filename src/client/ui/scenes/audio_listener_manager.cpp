/*
 * Keeps process-wide bookkeeping of audio listeners and switches a fallback listener on or off to
 * match it. The manager creates the fallback as a child of its own object, then attaches an
 * AudioListenerRegister to the other listeners it finds, at wake-up and again after each scene
 * load. Those registers call the static Register and Unregister, which edit the shared list and
 * then recompute the fallback's state. The list and the fallback live in namespace-level
 * variables, so the static calls work without a manager instance.
 */
#include "client/ui/scenes/audio_listener_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>

DESCRIBE(Korvane::AudioListenerManager, Engine::Component);
DESCRIBE(Korvane::AudioListenerRegister, Engine::Component);

namespace Korvane {

namespace audio_listener_manager_cpp {

// May hold the same listener more than once: Register appends without looking for an existing
// entry and Unregister removes a single one, so calls have to come in pairs.
std::vector<Engine::Ref<Engine::AudioListener>> s_registeredListeners;
Engine::Ref<Engine::AudioListener> _audioListener;

// Returns both variables to their start-up state; the registration below hands this to the process
// reset, since they belong to no object whose destruction would clear them.
void Reset()
{
    s_registeredListeners.clear();
    _audioListener = {};
}

const Engine::ProcessReset::Registration registration{"AudioListenerManager", &Reset};

// False while no default exists, so an empty ref passed in before the manager wakes does not count
// as the default.
bool IsDefault(const Engine::Ref<Engine::AudioListener>& listener)
{
    return _audioListener && listener == _audioListener;
}

// Recomputes the state from the list instead of toggling it, so repeated calls do no harm. With
// one scene listener registered the default is off; once that one unregisters the list is empty
// and the default goes on. Before the manager has woken there is nothing to switch, and Awake
// calls this again to catch up.
void UpdateDefault()
{
    if (_audioListener)
        _audioListener->SetEnabled(s_registeredListeners.empty());
}

}  // namespace audio_listener_manager_cpp

void AudioListenerManager::Register(const Engine::Ref<Engine::AudioListener>& listener)
{
    if (audio_listener_manager_cpp::IsDefault(listener))
        return;
    audio_listener_manager_cpp::s_registeredListeners.push_back(listener);
    audio_listener_manager_cpp::UpdateDefault();
}

void AudioListenerManager::Unregister(const Engine::Ref<Engine::AudioListener>& listener)
{
    if (audio_listener_manager_cpp::IsDefault(listener))
        return;
    auto& listeners = audio_listener_manager_cpp::s_registeredListeners;
    // A listener that was never registered is simply not found, and the list stays as it was.
    if (const auto found = std::find(listeners.begin(), listeners.end(), listener); found != listeners.end())
        listeners.erase(found);
    audio_listener_manager_cpp::UpdateDefault();
}

const std::vector<Engine::Ref<Engine::AudioListener>>& AudioListenerManager::RegisteredListeners()
{
    return audio_listener_manager_cpp::s_registeredListeners;
}

Engine::Ref<Engine::AudioListener> AudioListenerManager::DefaultListener()
{
    return audio_listener_manager_cpp::_audioListener;
}

void AudioListenerManager::Awake()
{
    Engine::SceneObject& holder = Engine::CreateObject("_defaultAudioListener");
    // Has to be set before AttachRegisters runs, because IsDefault compares against it; otherwise
    // the default would get a register of its own and count as a scene listener.
    audio_listener_manager_cpp::_audioListener =
        Engine::Ref<Engine::AudioListener>(holder.AddComponent<Engine::AudioListener>());
    holder.GetTransform().SetParent(&GetTransform(), true);
    audio_listener_manager_cpp::_audioListener->SetEnabled(false);
    Engine::SceneManager::SceneLoaded().AddListener(*this, &AudioListenerManager::OnSceneLoaded);
    AttachRegisters();
    // The first scene may bring no listener of its own; the default one must then be heard.
    audio_listener_manager_cpp::UpdateDefault();
    Engine::SceneManager::KeepAcrossLoads(Owner());
}

void AudioListenerManager::OnDestroy()
{
    // Mirrors the subscription made in Awake, so a later scene load does not call into a destroyed
    // manager.
    Engine::SceneManager::SceneLoaded().RemoveListener(*this, &AudioListenerManager::OnSceneLoaded);
}

void AudioListenerManager::OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode)
{
    AttachRegisters();
}

void AudioListenerManager::AttachRegisters()
{
    for (const Engine::Ref<Engine::AudioListener>& listener : Engine::FindObjectsOfType<Engine::AudioListener>(true)) {
        if (!listener || audio_listener_manager_cpp::IsDefault(listener))
            continue;
        Engine::SceneObject& holder = listener->Owner();
        // The check lets this pass run again after each scene load: an object that survived the
        // load already has its register and does not get a second one, which would register its
        // listener twice.
        if (!holder.GetComponent<AudioListenerRegister>())
            holder.AddComponent<AudioListenerRegister>();
    }
}

void AudioListenerRegister::Awake()
{
    // Kept in a field so that OnDestroy unregisters the very ref that was registered here, without
    // looking the component up on an object being torn down.
    _listener = GetComponent<Engine::AudioListener>();
    AudioListenerManager::Register(_listener);
}

void AudioListenerRegister::OnDestroy()
{
    AudioListenerManager::Unregister(_listener);
}

}  // namespace Korvane
