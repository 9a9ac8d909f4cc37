#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace Engine::Testing {

/// Writes a silent mono 16-bit WAV of `seconds` at 8000 Hz, making its folder: a clip whose length is all a test
/// needs of it.
inline void WriteSilentWav(const std::filesystem::path& file, float seconds)
{
    const auto frames = static_cast<std::uint32_t>(seconds * 8000.0f);
    std::vector<std::uint8_t> bytes;
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto put16 = [&](std::uint32_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
    put32(36 + frames * 2);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    put32(frames * 2);
    bytes.resize(bytes.size() + frames * 2, 0);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace Engine::Testing
