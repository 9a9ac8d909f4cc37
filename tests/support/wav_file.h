#pragma once

#include "engine/assets/asset_catalog.h"
#include "engine/audio/audio_clip.h"
#include "engine/device/data_folder.h"
#include "engine/device/preferences.h"
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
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

/// A scratch content folder of the running test, named after it, with a catalog over it that reads WAV files and
/// that the scene manager uses, and a data folder of its own (fresh preferences) while it lives.
class SoundFolder {
public:
    explicit SoundFolder(const std::string& kind)
        : root(std::filesystem::temp_directory_path() /
               ("dravel-" + kind + "-" + testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::remove_all(root);
        DataFolder::SetPath(root / "data");
        Preferences::ResetShared();
        catalog = std::make_unique<AssetCatalog>(std::vector<std::filesystem::path>{root});
        catalog->RegisterLoader(".wav", std::make_shared<WavLoader>());
        SceneManager::UseAssetCatalog(catalog.get());
    }
    ~SoundFolder()
    {
        SceneManager::UseAssetCatalog(nullptr);
        catalog.reset();
        Preferences::ResetShared();
        DataFolder::SetPath({});
        std::filesystem::remove_all(root);
    }
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    /// A silent clip "sounds/NAME.wav" of `seconds`.
    void Clip(const std::string& name, float seconds) const
    {
        WriteSilentWav(root / "sounds" / (name + ".wav"), seconds);
    }

    std::filesystem::path root;
    std::unique_ptr<AssetCatalog> catalog;
};

}  // namespace Engine::Testing
