/*
 * Gives each model test a content folder of its own, named after the test, and helpers to fill it
 * and to wait for loads. SetUp lends the catalog to the scene manager as a raw pointer, so
 * TearDown takes it back before freeing the catalog.
 */
#include "model_fixture.h"

#include "game/assets/remote_assets_manager.h"
#include "game/core/pool_system.h"

#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Korvane::ModelsTests {

std::string Wav(std::uint32_t samples)
{
    std::string bytes;
    // Appends the low `size` bytes of a value, lowest first, as WAV wants them: 8000 in four bytes
    // is 40 1F 00 00.
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bytes += "RIFF";
    // Counts the bytes after this field: for 100 samples, 36 + 200 = 236.
    put(36 + samples * 2, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(8000, 4);
    put(16000, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(samples * 2, 4);
    // Ten samples high and ten low make a period of 20, which is 400 Hz at 8 kHz.
    for (std::uint32_t i = 0; i < samples; ++i)
        put((i % 20) < 10 ? 9000u : static_cast<std::uint32_t>(-9000) & 0xFFFF, 2);
    return bytes;
}

void ModelTest::SetUp()
{
    SceneTest::SetUp();
    _root = std::filesystem::temp_directory_path() /
            ("dravel-models-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(_root);
    std::filesystem::create_directories(_root);
    catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{_root});
    Engine::SceneManager::UseAssetCatalog(catalog.get());
}

void ModelTest::TearDown()
{
    PoolSystem::Clear();
    RemoteAssetsManager::ReleaseAll();
    Engine::SceneManager::UseAssetCatalog(nullptr);
    catalog.reset();
    std::filesystem::remove_all(_root);
    SceneTest::TearDown();
}

void ModelTest::Write(const std::string& key, const std::string& text)
{
    const std::filesystem::path file = _root / key;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

bool ModelTest::StepUntil(const std::function<bool()>& done, int frames)
{
    // The condition is checked after each step, so at least one frame runs even if it already
    // holds.
    for (int i = 0; i < frames; ++i) {
        StepFrame();
        if (done())
            return true;
    }
    return false;
}

}  // namespace Korvane::ModelsTests
