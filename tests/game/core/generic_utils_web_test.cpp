/*
 * Checks that a request counts as failed only once it has finished, using a local server that
 * gives one good reply, one 404 and one refused connection. Each request is tested before sending
 * and again after completion.
 */
#include "engine/http/http_request.h"
#include "game/core/generic_utils.h"

#include "support/engine_test.h"
#include "support/http/loopback_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Korvane {
namespace {

using namespace std::chrono_literals;

class GenericUtilsWebTest : public Engine::Testing::EngineTest {};

TEST_F(GenericUtilsWebTest, IsErrorOnlyForAFinishedFailure)
{
    Engine::Testing::LoopbackServer server;
    // The delay keeps the reply from arriving before the check that follows Send.
    server.Route("/missing", [](const Engine::Testing::ReceivedRequest&) {
        return Engine::Testing::LoopbackReply{.status = 404, .body = "gone", .delay = 50ms};
    });
    server.Start();
    // Nothing listens on this port, so the failure comes from the connection and carries no HTTP
    // status.
    const std::string closed = "http://127.0.0.1:" + std::to_string(Engine::Testing::ClosedLoopbackPort()) + "/";
    struct Case {
        std::string url;
        bool error;
    };
    for (const Case& c : {Case{server.Url("/echo"), false}, Case{server.Url("/missing"), true}, Case{closed, true}}) {
        SCOPED_TRACE(c.url);
        Engine::HttpRequest request(c.url, Engine::HttpMethod::Get);
        EXPECT_FALSE(GenericUtils::IsError(request));
        request.Send();
        if (c.url == server.Url("/missing"))
            EXPECT_FALSE(GenericUtils::IsError(request));  // still in flight
        // Frames are stepped while waiting for the request to finish; the deadline stops a stuck
        // request from hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
            StepFrame();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(GenericUtils::IsError(request), c.error);
    }
}

}  // namespace
}  // namespace Korvane
