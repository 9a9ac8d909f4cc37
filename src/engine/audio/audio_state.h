#pragma once

#include "engine/base/ref.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <unordered_map>
#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
class AudioListener;
}  // namespace Engine

/// Private to the audio module.
namespace Engine::Audio::Detail {

struct State {
    void* device = nullptr;   ///< ALCdevice
    void* context = nullptr;  ///< ALCcontext
    bool loopback = false;
    void* renderSamples = nullptr;                            ///< The loopback render function.
    std::unordered_map<std::int64_t, std::uint32_t> buffers;  ///< Clip instance id to its AL buffer.
    std::vector<Ref<AudioSource>> sources;  ///< Every source made, in that order (dead ones dropped now and then).
    std::size_t sourcesKept = 0;            ///< The count of `sources` after the last drop of the dead ones.
    /// The sources with something to advance each frame: a voice playing, or an end to wait for.
    std::vector<Ref<AudioSource>> advancing;
    std::vector<Ref<AudioListener>> listeners;
    int maxVoices = 64;
    int voices = 0;  ///< AL sources made now.
    float masterVolume = 1.0f;
    bool paused = false;
    bool hooked = false;
    Ref<Object> hookOwner;
};

State& Get();
/// Hooks the per-frame update into the frame loop on first use.
State& Hooked();
/// The AL buffer for a clip, made on first use; 0 without a device.
std::uint32_t BufferOf(const AudioClip& clip);
void ForgetClip(const AudioClip& clip) noexcept;
/// Deletes every AL object before the context goes.
void ReleaseSources();

/// The listener's pose, from the first enabled listener (the origin, facing +z, when none).
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
Pose ListenerPose();

}  // namespace Engine::Audio::Detail
