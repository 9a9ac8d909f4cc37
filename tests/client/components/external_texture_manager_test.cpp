/*
 * Loads pictures over HTTP from a server inside the test process and checks how the texture
 * manager shares, keeps and forgets them by URL. A test starts one or more loads, passes the tasks
 * to Finish, which steps frames until they are done, and then reads the results. The manager is
 * static, so a texture stays held between loads until it is cleaned. Failed loads are not kept,
 * and the server's request log shows whether a load really went out.
 */
#include "client/components/external_texture_manager.h"

#include "engine/render/image.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture.h"

#include "support/engine_test.h"
#include "support/http/loopback_server.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Korvane {
namespace {

using namespace std::chrono_literals;
using Engine::Testing::LoopbackReply;
using Engine::Testing::ReceivedRequest;
using TexturePtr = Engine::Ref<Engine::TextureAsset>;

class ExternalTextureManagerTest : public Engine::Testing::EngineTest {
protected:
    // Takes pointers because the caller keeps the tasks and reads their results afterwards. It
    // returns void because ASSERT_TRUE can only be used in such a function.
    void Finish(std::vector<Engine::Task<TexturePtr>*> tasks)
    {
        // The limit is in real time, so a load that never ends fails the test instead of hanging
        // it.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        const auto done = [&tasks] {
            return std::ranges::all_of(tasks, [](Engine::Task<TexturePtr>* task) { return task->IsDone(); });
        };
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            StepFrame();
            // The server answers in real time, not game time; the short sleep gives it a chance to
            // run between frames.
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(done());
    }

    /// A 4 by 2 opaque blue PNG.
    static std::string PngBytes()
    {
        Engine::Image image(4, 2, glm::vec4(0, 0, 1, 1));
        return image.EncodePng();
    }

    // Counts exact path matches in the server's log, which is how the tests tell a download from a
    // texture that was already held.
    std::size_t RequestsTo(const Engine::Testing::LoopbackServer& server, const std::string& path)
    {
        const std::vector<ReceivedRequest> requests = server.Requests();
        return static_cast<std::size_t>(
            std::ranges::count_if(requests, [&path](const ReceivedRequest& r) { return r.path == path; }));
    }
};

// The second load begins before any frame is stepped, while the first is still under way. Both
// must end with the same texture after a single request.
TEST_F(ExternalTextureManagerTest, TwoLoadsOfOneUrlDownloadOnceAndShareTheTextureUntilCleaned)
{
    Engine::Testing::LoopbackServer server;
    const std::string png = PngBytes();
    server.Route("/icon.png", [&png](const ReceivedRequest&) {
        return LoopbackReply{.body = png, .contentType = "image/png", .delay = 30ms};
    });
    server.Start();
    const std::string url = server.Url("/icon.png");

    // Declared before the tasks and therefore destroyed after them, since the callbacks write to
    // these vectors by reference.
    std::vector<float> progress;
    std::vector<float> secondProgress;
    Engine::Task<TexturePtr> first =
        ExternalTextureManager::Load(url, [&progress](float value) { progress.push_back(value); });
    Engine::Task<TexturePtr> second =
        ExternalTextureManager::Load(url, [&secondProgress](float value) { secondProgress.push_back(value); });
    EXPECT_TRUE(ExternalTextureManager::IsLoading(url));
    Finish({&first, &second});

    const TexturePtr texture = first.GetResult();
    ASSERT_TRUE(texture);
    EXPECT_EQ(second.GetResult(), texture);
    EXPECT_EQ(RequestsTo(server, "/icon.png"), 1u);
    // The size is that of the picture, even though the texture is stored compressed.
    EXPECT_EQ(texture->Texture()->Width(), 4);
    EXPECT_EQ(texture->Texture()->Height(), 2);
    EXPECT_FALSE(texture->Texture()->HasMipmaps());
    EXPECT_TRUE(texture->Texture()->IsCompressed());
    // Progress starts at 0, never falls and ends at 1, so at least two reports are needed.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(std::ranges::is_sorted(progress));
    EXPECT_TRUE(secondProgress.empty()) << "a texture already held reports no progress";
    EXPECT_FALSE(ExternalTextureManager::IsLoading(url));

    // Held: the next load completes at once without a request.
    Engine::Task<TexturePtr> third = ExternalTextureManager::Load(url);
    // Checked without a call to Finish: a held texture must be available before another frame is
    // stepped.
    ASSERT_TRUE(third.IsDone());
    EXPECT_EQ(third.GetResult(), texture);

    // Cleaning a URL that was never loaded does nothing and leaves the other textures held.
    ExternalTextureManager::Clean("http://127.0.0.1:1/never-loaded.png");
    EXPECT_EQ(ExternalTextureManager::Loaded(url), texture);
    ExternalTextureManager::CleanAll();
    EXPECT_FALSE(ExternalTextureManager::Loaded(url));
    // With nothing held any more, the same URL is downloaded a second time and gives a new texture
    // object.
    Engine::Task<TexturePtr> again = ExternalTextureManager::Load(url);
    Finish({&again});
    ASSERT_TRUE(again.GetResult());
    EXPECT_NE(again.GetResult(), texture);
    EXPECT_EQ(RequestsTo(server, "/icon.png"), 2u);
}

// Four ways to fail: a port nobody listens on, a 404 answer, a successful answer whose body is no
// picture, and a URL that is not HTTP. Each ends with an empty result and a log line, not with an
// exception.
TEST_F(ExternalTextureManagerTest, AFailedLoadIsLoggedGivesNothingAndIsTriedAgain)
{
    Engine::Testing::LoopbackServer server;
    server.Route("/missing.png", [](const ReceivedRequest&) { return LoopbackReply{.status = 404, .body = "no"}; });
    server.Route("/text.png", [](const ReceivedRequest&) { return LoopbackReply{.body = "not a picture"}; });
    server.Start();
    const std::string closed = "http://127.0.0.1:" + std::to_string(Engine::Testing::ClosedLoopbackPort()) + "/a.png";
    for (const std::string& url :
         {closed, server.Url("/missing.png"), server.Url("/text.png"), std::string("file:///etc/passwd")}) {
        SCOPED_TRACE(url);
        std::vector<float> progress;
        Engine::Task<TexturePtr> task =
            ExternalTextureManager::Load(url, [&progress](float value) { progress.push_back(value); });
        Finish({&task});
        EXPECT_FALSE(task.GetResult());
        if (!url.ends_with("/text.png"))  // that one downloads whole and fails only as a picture
            EXPECT_TRUE(std::ranges::find(progress, 1.0f) == progress.end()) << "1 is reported only on success";
        // The URL must not stay marked as loading after a failure.
        EXPECT_FALSE(ExternalTextureManager::IsLoading(url));
        Engine::Testing::ExpectLoggedError("Error occuring when load texture from " + url);
    }
    Engine::Task<TexturePtr> retry = ExternalTextureManager::Load(server.Url("/missing.png"));
    Finish({&retry});
    // One request came from the loop and one from the retry, so the failure was not remembered.
    EXPECT_EQ(RequestsTo(server, "/missing.png"), 2u);
    Engine::Testing::ExpectLoggedError("Error occuring when load texture from");
}

TEST_F(ExternalTextureManagerTest, AProgressCallbackThatThrowsEndsTheLoadAndFreesTheUrl)
{
    Engine::Testing::LoopbackServer server;
    const std::string png = PngBytes();
    server.Route("/icon.png",
                 [&png](const ReceivedRequest&) { return LoopbackReply{.body = png, .contentType = "image/png"}; });
    server.Start();
    const std::string url = server.Url("/icon.png");
    // The callback throws at its first report. Load itself must still return a task; the exception
    // is kept there and comes out of GetResult.
    Engine::Task<TexturePtr> failing =
        ExternalTextureManager::Load(url, [](float) { throw std::runtime_error("listener broke"); });
    Finish({&failing});
    EXPECT_THROW(failing.GetResult(), std::runtime_error);
    EXPECT_FALSE(ExternalTextureManager::IsLoading(url));

    // The same URL without a throwing callback now loads normally, so the broken load left nothing
    // behind that blocks it.
    Engine::Task<TexturePtr> next = ExternalTextureManager::Load(url);
    Finish({&next});
    EXPECT_TRUE(next.GetResult());
}

}  // namespace
}  // namespace Korvane
