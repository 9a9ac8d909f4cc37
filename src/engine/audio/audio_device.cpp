/*
 * Owns the OpenAL device and context, and the one State that sources, clips and listeners share.
 * Open or OpenLoopback fills in the device, BufferOf uploads a clip's samples when they are first
 * asked for, and Update runs in the Draw phase to set the gain and advance the playing sources.
 * Get only makes the State, while Hooked also registers Update. Close gives up what belongs to the
 * device but keeps the volume, the pause flag and the listeners; Reset drops those too.
 */
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_state.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/transform.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Engine::Audio {
namespace audio_device {

class Hook final : public Object {};

std::unique_ptr<Detail::State>& Slot()
{
    static std::unique_ptr<Detail::State> state;
    return state;
}

void Update()
{
    Detail::State& state = Detail::Get();
    // SetPause only stores the flag, so its silence takes effect here, at the next update.
    if (state.context != nullptr)
        alListenerf(AL_GAIN, state.paused ? 0.0f : state.masterVolume);
    const float seconds = state.paused ? 0.0f : Time::UnscaledDeltaTime();
    // Only the sources that play (or wait to end) have anything to advance; a silent one would do nothing.
    const std::vector<Ref<AudioSource>> sources = state.advancing;
    // The loop walks a copy, so a change to `state.advancing` during Advance cannot invalidate its
    // iterators.
    for (const Ref<AudioSource>& source : sources)
        if (source)
            source->Advance(seconds);
    std::erase_if(state.advancing, [](const Ref<AudioSource>& source) { return !source || source->LeaveIfIdle(); });
}

// Takes over `device`: on failure it is closed here, so callers must not close it again.
bool MakeContext(Detail::State& state, ALCdevice* device, const ALCint* attributes)
{
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    state.device = device;
    state.context = context;
    // The OpenAL listener is put at the origin, looking down -z with +y up. Update changes only
    // its gain; where the scene's listener stands is answered by ListenerPose.
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    const ALfloat orientation[] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, state.masterVolume);
    return true;
}

// Close finds the device through the State, so it has to run before the State is dropped. The next
// Get starts with a new one.
void Reset()
{
    Close();
    Slot().reset();
}

const ProcessReset::Registration resetRegistration{"audio", &Reset};

}  // namespace audio_device

Detail::State& Detail::Get()
{
    auto& slot = audio_device::Slot();
    if (!slot)
        slot = std::make_unique<State>();
    return *slot;
}

Detail::State& Detail::Hooked()
{
    State& state = Get();
    // The flag lives in the State, so the handler is added once per State however often this is
    // called.
    if (!state.hooked) {
        state.hooked = true;
        state.hookOwner = MakeShared<audio_device::Hook>();
        FrameLoop::AddPhaseHandler(Phase::Draw, *state.hookOwner, [] { audio_device::Update(); });
    }
    return state;
}

// Finds the clip's buffer by instance id, or uploads it. 0 stands for no buffer: no context, an
// empty clip or a refused upload. A refusal is not remembered, so the next call tries again.
std::uint32_t Detail::BufferOf(const AudioClip& clip)
{
    State& state = Get();
    if (state.context == nullptr || clip.Samples() == 0)
        return 0;
    auto found = state.buffers.find(clip.InstanceId());
    if (found != state.buffers.end())
        return found->second;
    ALuint buffer = 0;
    // OpenAL holds an error until it is read. An older one is cleared here, or the check below
    // would blame it on alGenBuffers.
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    const auto data = clip.Data();
    // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, so 176400 bytes.
    alBufferData(buffer, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                 static_cast<ALsizei>(data.size() * sizeof(std::int16_t)), clip.Frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Warning("audio", "{} could not be given to the sound device", clip.DebugName());
        return 0;
    }
    state.buffers.emplace(clip.InstanceId(), buffer);
    return buffer;
}

void Detail::ForgetClip(const AudioClip& clip) noexcept
{
    // Reads the slot directly, because Get would make a new State for a clip that dies after
    // Reset, and that allocation could throw out of a noexcept function.
    auto& slot = audio_device::Slot();
    if (!slot)
        return;
    auto found = slot->buffers.find(clip.InstanceId());
    if (found == slot->buffers.end())
        return;
    // Sources still playing it were stopped with their clip's last Ref; a buffer in use is refused and leaks quietly.
    alDeleteBuffers(1, &found->second);
    slot->buffers.erase(found);
}

Detail::Pose Detail::ListenerPose()
{
    State& state = Get();
    // The list is in the order of enabling, so the earliest enabled listener that is still active
    // wins. With none, the default Pose is returned.
    std::erase_if(state.listeners, [](const Ref<AudioListener>& listener) { return !listener; });
    for (const Ref<AudioListener>& listener : state.listeners)
        if (listener->IsActiveAndEnabled()) {
            const Transform& transform = listener->GetTransform();
            return {transform.Position(), transform.Rotation()};
        }
    return {};
}

bool Open()
{
    Detail::State& state = Detail::Hooked();
    // An open loopback device counts as well, and is left in place.
    if (state.device != nullptr)
        return true;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr || !audio_device::MakeContext(state, device, nullptr)) {
        Log::Info("audio", "no sound device; the game runs silent");
        return false;
    }
    Log::Info("audio", "sound through {}", DeviceName());
    return true;
}

bool OpenLoopback(int frequency)
{
    Detail::State& state = Detail::Hooked();
    // The current device is closed before anything is tried, so a failure further down leaves no
    // device open.
    Close();
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE)
        return false;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (open == nullptr || render == nullptr)
        return false;
    ALCdevice* device = open(nullptr);
    if (device == nullptr)
        return false;
    // Pairs of name and value, ended by 0.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 frequency,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    if (!audio_device::MakeContext(state, device, attributes))
        return false;
    state.loopback = true;
    state.renderSamples = reinterpret_cast<void*>(render);
    return true;
}

void Close()
{
    auto& slot = audio_device::Slot();
    if (!slot || slot->device == nullptr)
        return;
    // The order matters: OpenAL refuses to delete a buffer that a source still holds, so sources
    // let go first. Buffers are deleted while the context is current, and the context is detached
    // and destroyed before its device is closed.
    Detail::ReleaseSources();
    for (const auto& [id, buffer] : slot->buffers)
        alDeleteBuffers(1, &buffer);
    slot->buffers.clear();
    slot->voices = 0;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(slot->context));
    alcCloseDevice(static_cast<ALCdevice*>(slot->device));
    slot->device = slot->context = slot->renderSamples = nullptr;
    slot->loopback = false;
}

int MaxVoices()
{
    return Detail::Get().maxVoices;
}

void SetMaxVoices(int voices)
{
    // 0 or a negative count becomes 1.
    Detail::Get().maxVoices = std::max(voices, 1);
}

bool HasDevice()
{
    return Detail::Get().context != nullptr;
}

bool IsLoopback()
{
    return Detail::Get().loopback;
}

std::vector<float> RenderLoopback(int frames)
{
    Detail::State& state = Detail::Get();
    if (!state.loopback || frames <= 0)
        return {};
    // OpenLoopback asked for stereo floats, so 480 frames take 960 values, left and right in turn.
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(state.renderSamples)(static_cast<ALCdevice*>(state.device), samples.data(),
                                                                  frames);
    return samples;
}

std::string DeviceName()
{
    Detail::State& state = Detail::Get();
    if (state.device == nullptr)
        return "none";
    const ALCchar* name = alcGetString(static_cast<ALCdevice*>(state.device), ALC_DEVICE_SPECIFIER);
    return name != nullptr ? name : "";
}

}  // namespace Engine::Audio

namespace Engine {

float AudioListener::Volume()
{
    return Audio::Detail::Get().masterVolume;
}

void AudioListener::SetVolume(float volume)
{
    Audio::Detail::State& state = Audio::Detail::Hooked();
    // std::clamp would let a NaN through, so a value that is not finite keeps the old volume; 1.5
    // becomes 1.
    state.masterVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : state.masterVolume;
    if (state.context != nullptr)
        alListenerf(AL_GAIN, state.paused ? 0.0f : state.masterVolume);
}

bool AudioListener::Pause()
{
    return Audio::Detail::Get().paused;
}

void AudioListener::SetPause(bool paused)
{
    Audio::Detail::Hooked().paused = paused;
}

void AudioListener::OnEnable()
{
    // A listener that is disabled and enabled again goes to the back of the list, behind those
    // that stayed enabled.
    Audio::Detail::Hooked().listeners.push_back(RefTo(*this));
}

void AudioListener::OnDisable()
{
    std::erase_if(Audio::Detail::Get().listeners,
                  [this](const Ref<AudioListener>& listener) { return !listener || listener.Get() == this; });
}

}  // namespace Engine

namespace Engine::Audio::Detail {

// Must run while the context is still current, as in Close, so that the sources can hand back what
// they hold in it.
void ReleaseSources()
{
    for (const Ref<AudioSource>& source : Get().sources)
        if (source)
            source->ReleaseVoices();
}

}  // namespace Engine::Audio::Detail
