/*
 * Checks how a raw image takes its picture from an address, using a local HTTP server in place of
 * a remote one. One image goes through a good download, a failed one and a blank address in turn,
 * so each step starts from what the last one left. Downloads finish some frames after the call, so
 * the test steps frames until the expected texture appears.
 */
#include "client/ui/character/ui_component_extensions.h"

#include "engine/render/image.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/raw_image.h"

#include "support/http/loopback_server.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Engine::Testing::LoopbackReply;
using Engine::Testing::ReceivedRequest;

class ExternalPicture : public Engine::Testing::SceneTest {
protected:
    /// Steps frames until `done`, or gives up after a few seconds.
    void StepUntil(const std::function<bool()>& done)
    {
        // Limits real time, not frames, so a download that never completes ends in a failed
        // expectation instead of a hang.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            StepFrame();
            // The short sleep gives the server and the transfer real time to progress between
            // frames.
            std::this_thread::sleep_for(1ms);
        }
    }

    static std::string PngBytes()
    {
        // The height of 3 tells the download apart from the 1 by 1 fallback.
        Engine::Image image(2, 3, glm::vec4(1, 0, 0, 1));
        return image.EncodePng();
    }
};

TEST_F(ExternalPicture, ARawImageShowsTheDownloadTheDefaultOnFailureAndNothingWithoutAnAddress)
{
    Engine::Testing::LoopbackServer server;
    const std::string png = PngBytes();
    server.Route("/banner.png",
                 [&png](const ReceivedRequest&) { return LoopbackReply{.body = png, .contentType = "image/png"}; });
    server.Route("/gone.png", [](const ReceivedRequest&) { return LoopbackReply{.status = 404}; });
    server.Start();
    const Engine::Ref<Engine::RawImage> image(Engine::CreateObject("Banner").AddComponent<Engine::RawImage>());
    const Engine::Ref<Engine::TextureAsset> fallback =
        Engine::TextureAsset::Make(std::make_shared<Engine::Texture>(1, 1));

    Korvane::UIComponentExtensions::SetRawImageExternalTexture(image, server.Url("/banner.png"), fallback);
    StepUntil([&] { return static_cast<bool>(image->Texture()); });
    // Stops the test here if the wait ran out, since the next line dereferences the texture.
    ASSERT_TRUE(image->Texture());
    EXPECT_EQ(image->Texture()->Texture()->Height(), 3);
    EXPECT_TRUE(image->Owner().ActiveSelf());

    // Announced before the request starts, so the error is already expected when the failed
    // download logs it.
    Engine::Testing::ExpectLoggedError("Error occuring when load texture from " + server.Url("/gone.png"));
    Korvane::UIComponentExtensions::SetRawImageExternalTexture(image, server.Url("/gone.png"), fallback);
    // The image still holds the banner, so waiting for just any texture would end at once; the
    // wait compares with the fallback itself.
    StepUntil([&] { return image->Texture() == fallback; });
    EXPECT_TRUE(image->Texture() == fallback) << "a failed download shows the default picture";
    EXPECT_TRUE(image->Owner().ActiveSelf());

    // The order matters: the first pass leaves the object inactive, so the second also shows that
    // a blank address without the flag switches it back on.
    for (const bool deactivateIfNoContent : {true, false}) {
        Korvane::UIComponentExtensions::SetRawImageExternalTexture(image, "  \t", fallback, deactivateIfNoContent);
        StepFrame();
        EXPECT_FALSE(image->Texture()) << "a blank address shows nothing, not the default";
        EXPECT_EQ(image->Owner().ActiveSelf(), !deactivateIfNoContent);
    }
    // A null image has no state to check; the call only has to return without crashing.
    Korvane::UIComponentExtensions::SetRawImageExternalTexture(Engine::Ref<Engine::RawImage>(), "x", fallback);
}

}  // namespace
