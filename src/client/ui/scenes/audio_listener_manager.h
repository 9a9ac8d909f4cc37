#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <vector>

namespace Engine {
class AudioListener;
class Scene;
enum class LoadSceneMode : std::uint8_t;
}  // namespace Engine

namespace Korvane {

/// Keeps a default listener of its own that is on exactly while no other listener is registered, so there is always
/// something to hear through and never a second listener beside a scene's own. Every other listener of each loaded
/// scene gets an AudioListenerRegister, which registers it for as long as it exists (enabled or not). The manager's
/// object survives scene loads once it has woken.
class AudioListenerManager : public Engine::Component {
public:
    /// The default listener itself is never registered: both calls ignore it.
    static void Register(const Engine::Ref<Engine::AudioListener>& listener);
    static void Unregister(const Engine::Ref<Engine::AudioListener>& listener);

    static const std::vector<Engine::Ref<Engine::AudioListener>>& RegisteredListeners();
    static Engine::Ref<Engine::AudioListener> DefaultListener();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);
    void AttachRegisters();
};

/// Registers the listener on its own object from its wake-up to its destruction.
class AudioListenerRegister : public Engine::Component {
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::AudioListener> _listener;
};

}  // namespace Korvane
