#include "engine/audio/audio_clip.h"

#include "engine/audio/audio_state.h"

#include <fstream>
#include <iterator>

namespace Engine {
namespace audio_clip {

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t Read16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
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
    if (_channels != 1 && _channels != 2)
        throw std::invalid_argument("an audio clip has one or two channels");
    if (_frequency <= 0)
        throw std::invalid_argument("an audio clip needs a sample rate above 0");
    _samples.resize(_samples.size() - _samples.size() % static_cast<std::size_t>(_channels));
}

AudioClip::~AudioClip()
{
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
    if (bytes.size() < 12 || audio_clip::Read32(bytes, 0) != 0x46464952u /* RIFF */ ||
        audio_clip::Read32(bytes, 8) != 0x45564157u /* WAVE */)
        Fail(name, "not a WAV file");
    Sound sound;
    int bits = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t id = audio_clip::Read32(bytes, at);
        const std::uint32_t size = audio_clip::Read32(bytes, at + 4);
        const std::size_t body = at + 8;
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
            if (format != 1)
                Fail(name, "only PCM sound is read (format " + std::to_string(format) + ")");
            if (sound.channels != 1 && sound.channels != 2)
                Fail(name, std::to_string(sound.channels) + " channels; only mono and stereo are read");
            if (bits != 8 && bits != 16)
                Fail(name, std::to_string(bits) + "-bit samples; only 8 and 16 bits are read");
            if (sound.frequency <= 0 || sound.frequency > 384000)
                Fail(name, "a sample rate of " + std::to_string(sound.frequency));
            haveFormat = true;
        } else if (id == 0x61746164u /* data */) {
            if (!haveFormat)
                Fail(name, "the sound data comes before its format");
            const std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
            const std::size_t count = size / bytesPerSample;
            sound.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                if (bits == 8)
                    sound.samples[i] = static_cast<std::int16_t>((static_cast<int>(bytes[body + i]) - 128) * 256);
                else
                    sound.samples[i] = static_cast<std::int16_t>(audio_clip::Read16(bytes, body + 2 * i));
            }
            sound.samples.resize(count - count % static_cast<std::size_t>(sound.channels));
            return sound;
        }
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

}  // namespace Engine
