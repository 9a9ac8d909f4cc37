#pragma once

#include <string>
#include <vector>

/// The sound device. Without one (none opened, or none could be) the game runs silent: sources, clips and the
/// listener all exist and keep time, and nothing is heard. Main thread only; the process reset closes the device.
namespace Engine::Audio {

/// Opens the system's default output; false (logged, not an error) when there is none, and the game stays silent.
bool Open();
/// Opens OpenAL Soft's loopback device, which plays into RenderLoopback instead of a speaker: stereo float samples at
/// `frequency`, with plain panning (no head-related filtering). False when the library lacks it.
bool OpenLoopback(int frequency = 44100);
/// Closes the device; playing sounds go on silently.
void Close();
bool HasDevice();
bool IsLoopback();
/// Renders `frames` stereo frames from the loopback device: left, right, left, right... Empty without one.
std::vector<float> RenderLoopback(int frames);
std::string DeviceName();

/// How many sounds are heard at once (64 by default, at least 1). Beyond it a sound takes the voice of a less
/// important one (a larger priority number), which goes on silently; with none less important it is not heard.
int MaxVoices();
void SetMaxVoices(int voices);

}  // namespace Engine::Audio
