/*
 * Downloads pictures over HTTP from a loopback server and checks the texture that arrives, the
 * progress reports and the error given for each kind of failure. DownloadTexture hands back a
 * task, and Finish steps frames until that task is done. A failed download comes back as a result
 * with an error and no texture, while a refused address comes back as an exception from GetResult.
 */
#include "engine/render/texture_download.h"

#include "engine/render/image.h"
#include "engine/render/texture.h"

#include "support/engine_test.h"
#include "support/http/loopback_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Engine {
namespace {

using namespace std::chrono_literals;
using Testing::LoopbackReply;
using Testing::ReceivedRequest;

class TextureDownloadTest : public Testing::EngineTest {
protected:
    TextureDownload Finish(Task<TextureDownload>& task)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // The time limit ends the loop for a download that never completes, as nothing else here
        // would.
        while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) {
            StepFrame();
            std::this_thread::sleep_for(1ms);
        }
        return task.GetResult();
    }

    /// A 3 by 2 PNG whose bottom left pixel is red and the rest blue.
    static std::string PngBytes()
    {
        Image image(3, 2, glm::vec4(0, 0, 1, 1));
        image.Set(0, 0, glm::vec4(1, 0, 0, 1));
        return image.EncodePng();
    }
};

TEST_F(TextureDownloadTest, APictureBecomesATextureWithProgress)
{
    Testing::LoopbackServer server;
    const std::string png = PngBytes();
    server.Route("/picture.png", [&png](const ReceivedRequest&) {
        // The delay spans up to about thirty passes of Finish, which sleeps at least 1 ms in each,
        // so progress can be reported between the first 0 and the final 1.
        return LoopbackReply{.body = png, .contentType = "image/png", .delay = 30ms};
    });
    server.Start();
    std::vector<float> progress;
    Task<TextureDownload> task =
        DownloadTexture(server.Url("/picture.png"), [&progress](float value) { progress.push_back(value); });
    const TextureDownload result = Finish(task);
    ASSERT_NE(result.texture, nullptr);
    EXPECT_EQ(result.error, TextureDownloadError::None);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.texture->Width(), 3);
    EXPECT_EQ(result.texture->Height(), 2);
    EXPECT_EQ(result.texture->Name(), server.Url("/picture.png"));
    ASSERT_GE(progress.size(), 3u);  // 0, at least one frame in flight, 1
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    // Equal neighbours still count as sorted, so a repeated value passes and a drop fails.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(TextureDownloadTest, EachKindOfFailureIsToldApart)
{
    Testing::LoopbackServer server;
    server.Route("/missing.png", [](const ReceivedRequest&) { return LoopbackReply{.status = 404, .body = "no"}; });
    // The expected error for this route is Decoding and not Protocol: the exchange succeeds and
    // the bytes are what fails.
    server.Route("/text.png", [](const ReceivedRequest&) { return LoopbackReply{.body = "not a picture"}; });
    server.Start();
    struct Case {
        std::string url;
        TextureDownloadError error;
    };
    const std::string closed = "http://127.0.0.1:" + std::to_string(Testing::ClosedLoopbackPort()) + "/a.png";
    for (const Case& c : {Case{closed, TextureDownloadError::Connection},
                          Case{server.Url("/missing.png"), TextureDownloadError::Protocol},
                          Case{server.Url("/text.png"), TextureDownloadError::Decoding}}) {
        SCOPED_TRACE(c.url);
        // Starting at -1, outside the range of progress, shows that the callback ran: a failed
        // download must still report 1 at its end.
        float last = -1;
        Task<TextureDownload> task = DownloadTexture(c.url, [&last](float value) { last = value; });
        const TextureDownload result = Finish(task);
        EXPECT_EQ(result.texture, nullptr);
        EXPECT_EQ(result.error, c.error);
        EXPECT_FALSE(result.errorText.empty());
        EXPECT_EQ(last, 1.0f);
    }

    Task<TextureDownload> refused = DownloadTexture("file:///etc/passwd");
    // No frame is stepped before this check, so the refusal has to be decided inside
    // DownloadTexture itself.
    ASSERT_TRUE(refused.IsDone());
    EXPECT_THROW(refused.GetResult(), std::invalid_argument);
}

}  // namespace
}  // namespace Engine
