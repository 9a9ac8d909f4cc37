#include "engine/audio/audio_clip.h"

#include "engine/audio/audio_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Engine {
namespace audio_clip {

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // Assembled low byte first, so the result depends on neither the host's byte order nor
    // alignment: 44 AC 00 00 gives 44100. Widening before the shift keeps a high top byte out of
    // the sign bit of an int. The caller must make sure that four bytes follow `at`.
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t Read16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

constexpr std::uint16_t IntegerFormat = 1;
constexpr std::uint16_t FloatFormat = 3;

/// One sample of 1 to 4 bytes (8-bit ones unsigned, the others signed) or a float of 4 or 8, as 16 bits: wider
/// integers keep their top 16 bits, floats are clipped to [-1, 1] (a value that is no number is silence).
std::int16_t Sample(std::span<const std::uint8_t> at, bool isFloat)
{
    if (isFloat) {
        double value = 0;
        if (at.size() == 4) {
            float single;
            const std::uint32_t raw = Read32(at, 0);
            std::memcpy(&single, &raw, sizeof single);
            value = single;
        } else {
            const std::uint64_t raw = Read32(at, 0) | static_cast<std::uint64_t>(Read32(at, 4)) << 32;
            std::memcpy(&value, &raw, sizeof value);
        }
        // Only NaN differs from itself. It has to leave here, because clamp would pass it on and
        // lround has no defined result for it.
        if (!(value == value))
            return 0;
        // Scaling by 32767 keeps 1.0 within 16 bits; -1.0 becomes -32767 and 0.5 becomes 16384.
        return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
    }
    switch (at.size()) {
        case 1:
            // Unsigned 8-bit sound has its silence at 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            return static_cast<std::int16_t>((static_cast<int>(at[0]) - 128) * 256);
        case 2:
            return static_cast<std::int16_t>(Read16(at, 0));
        default:
            // The lower bytes are cut off, not rounded: the 24-bit 0x123456 becomes 0x1234.
            return static_cast<std::int16_t>(Read16(at, at.size() - 2));  // the top two bytes
    }
}

[[noreturn]] void Fail(const std::string& name, const std::string& why)
{
    throw AudioError(name + ": " + why);
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        Fail(file.string(), "cannot be opened");
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace audio_clip

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples)
    : _name(std::move(name)), _channels(channels), _frequency(frequency), _samples(std::move(samples))
{
    // Checked before the resize below, which would otherwise divide by zero for 0 channels.
    if (_channels != 1 && _channels != 2)
        throw std::invalid_argument("an audio clip has one or two channels");
    if (_frequency <= 0)
        throw std::invalid_argument("an audio clip needs a sample rate above 0");
    // Drops a last frame that lacks a channel: 5 stereo samples become 4.
    _samples.resize(_samples.size() - _samples.size() % static_cast<std::size_t>(_channels));
}

AudioClip::~AudioClip()
{
    // Runs while the clip's members still exist, since they are destroyed only after this body.
    Audio::Detail::ForgetClip(*this);
}

Ref<AudioClip> AudioClip::Create(std::string name, int channels, int frequency, std::vector<std::int16_t> samples)
{
    return MakeShared<AudioClip>(std::move(name), channels, frequency, std::move(samples));
}

Ref<AudioClip> AudioClip::FromWav(const std::filesystem::path& file)
{
    const std::vector<std::uint8_t> bytes = audio_clip::ReadFile(file);
    Wav::Sound sound = Wav::Parse(bytes, file.string());
    return Create(file.stem().string(), sound.channels, sound.frequency, std::move(sound.samples));
}

Wav::Sound Wav::Parse(std::span<const std::uint8_t> bytes, const std::string& name)
{
    using audio_clip::Fail;
    // The length test comes first so that both reads stay in range. The tags look reversed because
    // they are read as little-endian numbers.
    if (bytes.size() < 12 || audio_clip::Read32(bytes, 0) != 0x46464952u /* RIFF */ ||
        audio_clip::Read32(bytes, 8) != 0x45564157u /* WAVE */)
        Fail(name, "not a WAV file");
    Sound sound;
    int bits = 0;
    bool isFloat = false;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t id = audio_clip::Read32(bytes, at);
        const std::uint32_t size = audio_clip::Read32(bytes, at + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees that `body` is not past the end, so the subtraction cannot
        // wrap.
        if (size > bytes.size() - body)
            Fail(name, "a chunk runs past the end of the file");
        if (id == 0x20746d66u /* "fmt " */) {
            if (size < 16)
                Fail(name, "the format chunk is too short");
            std::uint16_t format = audio_clip::Read16(bytes, body);
            if (format == 0xFFFE && size >= 26)
                format = audio_clip::Read16(bytes, body + 24);  // the extensible form names its sub-format here
            sound.channels = audio_clip::Read16(bytes, body + 2);
            sound.frequency = static_cast<int>(audio_clip::Read32(bytes, body + 4));
            bits = audio_clip::Read16(bytes, body + 14);
            if (format != audio_clip::IntegerFormat && format != audio_clip::FloatFormat)
                Fail(name, "only PCM sound is read (format " + std::to_string(format) + ")");
            isFloat = format == audio_clip::FloatFormat;
            if (sound.channels != 1 && sound.channels != 2)
                Fail(name, std::to_string(sound.channels) + " channels; only mono and stereo are read");
            // Besides refusing other formats, this leaves only the sample widths that Sample
            // handles and keeps bytesPerSample above zero.
            if (isFloat ? bits != 32 && bits != 64 : bits != 8 && bits != 16 && bits != 24 && bits != 32)
                Fail(name, std::to_string(bits) + (isFloat ? "-bit floating-point samples; 32 and 64 bits are read"
                                                           : "-bit samples; 8, 16, 24 and 32 bits are read"));
            // A stored rate too large for int has turned negative in the cast and is refused here
            // too.
            if (sound.frequency <= 0 || sound.frequency > 384000)
                Fail(name, "a sample rate of " + std::to_string(sound.frequency));
            haveFormat = true;
        } else if (id == 0x61746164u /* data */) {
            if (!haveFormat)
                Fail(name, "the sound data comes before its format");
            const std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
            // A trailing partial sample is dropped here, and a partial frame after the loop: 7
            // bytes of 16-bit stereo give 3 samples, then 2.
            const std::size_t count = size / bytesPerSample;
            sound.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i)
                sound.samples[i] =
                    audio_clip::Sample(bytes.subspan(body + i * bytesPerSample, bytesPerSample), isFloat);
            sound.samples.resize(count - count % static_cast<std::size_t>(sound.channels));
            // The first data chunk ends the parse; whatever follows it is not looked at.
            return sound;
        }
        // A body at 20 with 5 bytes puts the next chunk at 26.
        at = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    Fail(name, haveFormat ? "no sound data" : "no format chunk");
}

OwnedObject WavLoader::Load(const std::filesystem::path& file, std::string_view key)
{
    const std::vector<std::uint8_t> bytes = audio_clip::ReadFile(file);
    Wav::Sound sound = Wav::Parse(bytes, file.string());
    auto* clip = new AudioClip(file.stem().string(), sound.channels, sound.frequency, std::move(sound.samples));
    return OwnedObject(clip);
}

OwnedObject WavLoader::StandIn(std::string_view key)
{
    // A tenth of a second of silence: it plays, loops and ends as any clip does, and is never heard.
    constexpr int frequency = 8000;
    auto* clip = new AudioClip(std::filesystem::path(std::string(key)).stem().string(), 1, frequency,
                               std::vector<std::int16_t>(frequency / 10, 0));
    return OwnedObject(clip);
}

}  // namespace Engine
