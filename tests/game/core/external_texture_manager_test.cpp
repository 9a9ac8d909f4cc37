/*
 * Tests loading textures from web addresses against an HTTP server on the local machine. The
 * server offers one valid picture, delayed a little, and one address that answers 404. Loads run
 * as tasks, and Finish steps frames until they end. The number of requests the server received
 * tells whether a load was answered from what the manager holds or was downloaded again. The
 * manager is used through static calls, so the tests clean or reload an address to see what it
 * keeps.
 */
#include "game/core/external_texture_manager.h"

#include "engine/render/image.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture.h"

#include "support/engine_test.h"
#include "support/http/loopback_server.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Korvane {
namespace {

using namespace std::chrono_literals;
using Engine::Testing::LoopbackReply;
using Engine::Testing::LoopbackServer;
using Engine::Testing::ReceivedRequest;

class ExternalTextureManagerTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        server.Route("/a.png", [this](const ReceivedRequest&) {
            // The delay keeps the first download under way while the test starts a second load of
            // the same address.
            return LoopbackReply{.body = png, .contentType = "image/png", .delay = 30ms};
        });
        // Answers with an error status and no picture, so the load has nothing to decode.
        server.Route("/missing.png", [](const ReceivedRequest&) { return LoopbackReply{.status = 404}; });
        server.Start();
    }

    // Stops after 10 seconds of real time so that a stuck load cannot loop here for good. The task
    // is taken by reference and stays with the caller. An exception kept in the task comes out of
    // GetResult.
    template <class T>
    T Finish(Engine::Task<T>& task)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) {
            StepFrame();
            // A short pause between frames leaves the server time to answer.
            std::this_thread::sleep_for(1ms);
        }
        return task.GetResult();
    }

    // Compares the path alone, so requests for other addresses do not disturb the count.
    std::size_t RequestsFor(const std::string& path) const
    {
        std::size_t count = 0;
        for (const ReceivedRequest& request : server.Requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    /// A 3 by 2 PNG, half transparent, so compression keeps an alpha channel.
    static std::string PngBytes()
    {
        const Engine::Image image(3, 2, glm::vec4(0, 0, 1, 0.5f));
        // The image is saved by path, so the bytes make a detour through a temporary file that is
        // removed once read.
        const std::filesystem::path path = std::filesystem::temp_directory_path() / "dravel-external-texture.png";
        image.SavePng(path.string());
        std::ifstream file(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::filesystem::remove(path);
        return bytes;
    }

    // Declared before the server: the route handler reads it, so it must be ready first and
    // outlive the server on destruction.
    std::string png = PngBytes();
    LoopbackServer server;
};

TEST_F(ExternalTextureManagerTest, TwoLoadsOfOneAddressDownloadOnceAndShareTheTextureUntilCleaned)
{
    const std::string url = server.Url("/a.png");
    std::vector<float> progress;
    Engine::Task<Engine::Ref<Engine::TextureAsset>> first =
        ExternalTextureManager::Load(url, [&progress](float value) { progress.push_back(value); });
    std::vector<float> secondProgress;
    // Started before any frame is stepped, so the first load cannot have finished and this one has
    // to join it.
    Engine::Task<Engine::Ref<Engine::TextureAsset>> second =
        ExternalTextureManager::Load(url, [&secondProgress](float value) { secondProgress.push_back(value); });
    EXPECT_TRUE(ExternalTextureManager::IsLoading(url));

    const Engine::Ref<Engine::TextureAsset> texture = Finish(first);
    ASSERT_TRUE(texture);
    const std::shared_ptr<Engine::Texture>& pixels = texture->Texture();
    EXPECT_EQ(pixels->Width(), 3);
    EXPECT_EQ(pixels->Height(), 2);
    EXPECT_FALSE(pixels->HasMipmaps());
    EXPECT_TRUE(pixels->IsCompressed());
    EXPECT_EQ(pixels->Name(), url);
    // Progress must be heard at least twice, with 0 at the start and 1 at the end; the steps
    // between are left open.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);

    EXPECT_EQ(Finish(second), texture);  // waited for the first, heard no progress of its own
    EXPECT_TRUE(secondProgress.empty());
    Engine::Task<Engine::Ref<Engine::TextureAsset>> held = ExternalTextureManager::Load(url);
    ASSERT_TRUE(held.IsDone());  // answered at once from what is held
    EXPECT_EQ(held.GetResult(), texture);
    // Three loads so far, and a single request reached the server.
    EXPECT_EQ(RequestsFor("/a.png"), 1u);

    // Cleaning an address that was never loaded must do no harm.
    ExternalTextureManager::Clean(server.Url("/never.png"));
    ExternalTextureManager::Clean(url);
    Engine::Task<Engine::Ref<Engine::TextureAsset>> again = ExternalTextureManager::Load(url);
    const Engine::Ref<Engine::TextureAsset> fresh = Finish(again);
    ASSERT_TRUE(fresh);
    // The test still holds the old texture, so a new object cannot sit at the same address and the
    // comparison really tells them apart.
    EXPECT_NE(fresh, texture);
    EXPECT_EQ(RequestsFor("/a.png"), 2u);
    ExternalTextureManager::CleanAll();
    Engine::Task<Engine::Ref<Engine::TextureAsset>> afterAll = ExternalTextureManager::Load(url);
    // Not being done at once shows that CleanAll dropped the texture; a held one would be answered
    // immediately.
    EXPECT_FALSE(afterAll.IsDone());
    EXPECT_TRUE(Finish(afterAll));
    EXPECT_EQ(RequestsFor("/a.png"), 3u);
}

TEST_F(ExternalTextureManagerTest, AFailedLoadLogsGivesNoTextureAndTheNextLoadTriesAgain)
{
    Engine::Testing::ExpectLoggedError("Error occuring when load texture from " + server.Url("/missing.png"));
    const std::string missing = server.Url("/missing.png");
    // A failure is not remembered: each attempt sends its own request, so the count matches the
    // attempt number.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        Engine::Task<Engine::Ref<Engine::TextureAsset>> load = ExternalTextureManager::Load(missing);
        // A failed download ends normally with an empty reference; it does not throw.
        EXPECT_FALSE(Finish(load));
        EXPECT_FALSE(ExternalTextureManager::IsLoading(missing));
        EXPECT_EQ(RequestsFor("/missing.png"), static_cast<std::size_t>(attempt));
    }

    // A failure raised inside a load ends it and frees the address for the next one.
    const std::string url = server.Url("/a.png");
    // The progress callback is first called while Load is still starting, so the exception ends
    // the task before any frame is stepped.
    Engine::Task<Engine::Ref<Engine::TextureAsset>> thrown =
        ExternalTextureManager::Load(url, [](float) { throw std::runtime_error("the view went away"); });
    ASSERT_TRUE(thrown.IsDone());
    EXPECT_THROW(thrown.GetResult(), std::runtime_error);
    EXPECT_FALSE(ExternalTextureManager::IsLoading(url));
    // An address with the file scheme is refused. The error is kept in the task and comes out of
    // GetResult, not out of Load itself.
    Engine::Task<Engine::Ref<Engine::TextureAsset>> refused = ExternalTextureManager::Load("file:///etc/passwd");
    ASSERT_TRUE(refused.IsDone());
    EXPECT_THROW(refused.GetResult(), std::invalid_argument);
    EXPECT_FALSE(ExternalTextureManager::IsLoading("file:///etc/passwd"));
}

}  // namespace
}  // namespace Korvane
