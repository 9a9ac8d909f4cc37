#pragma once

#include "engine/assets/asset_loader.h"
#include "engine/base/ref.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

/// A sound file that could not be read; the message starts with the file.
class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Decoded sound: 16-bit samples, interleaved when stereo. Loaded from WAV by the catalog (which owns it) or made with
/// Create (held by its Refs). Its length is known with no sound device; the device's copy is made on first play.
class AudioClip : public Object {
public:
    AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples);
    ~AudioClip() override;

    static Ref<AudioClip> Create(std::string name, int channels, int frequency, std::vector<std::int16_t> samples);
    /// Reads a PCM WAV file (8, 16, 24 or 32-bit integers or 32 or 64-bit floats, mono or stereo). Throws AudioError
    /// naming the file.
    static Ref<AudioClip> FromWav(const std::filesystem::path& file);

    const std::string& Name() const noexcept { return _name; }
    int Channels() const noexcept { return _channels; }
    int Frequency() const noexcept { return _frequency; }
    /// Sample frames (one per channel).
    int Samples() const noexcept { return static_cast<int>(_samples.size() / static_cast<std::size_t>(_channels)); }
    float Length() const noexcept { return static_cast<float>(Samples()) / static_cast<float>(_frequency); }
    std::span<const std::int16_t> Data() const noexcept { return _samples; }
    std::string DebugName() const override { return "audio clip " + _name; }

private:
    std::string _name;
    int _channels;
    int _frequency;
    std::vector<std::int16_t> _samples;
};

namespace Wav {

struct Sound {
    int channels = 0;
    int frequency = 0;
    std::vector<std::int16_t> samples;
};

/// Parses WAV bytes; `name` is put first in every error message. Throws AudioError.
Sound Parse(std::span<const std::uint8_t> bytes, const std::string& name);

}  // namespace Wav

/// The catalog's loader for ".wav".
class WavLoader final : public AssetLoader {
public:
    OwnedObject Load(const std::filesystem::path& file, std::string_view key) override;
    /// A short silent clip.
    OwnedObject StandIn(std::string_view key) override;
};

}  // namespace Engine
