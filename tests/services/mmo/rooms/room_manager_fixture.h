/*
 * Steps room managers through a scene's frames by hand against a room service started for each
 * test. SetUp starts that service and hooks a log listener, which stores lines in a list guarded
 * by a mutex. Test bodies then wait for tasks with Finish or for a condition with StepUntil, and
 * count log lines with LinesWith. A lobby sender beside the fixture takes enter-game requests into
 * a list and turns the others down.
 */
#pragma once

#include "engine/base/log.h"
#include "game/network/client_handlers.h"
#include "game/network/game_request_list.h"
#include "game/network/records/lobby_records.h"
#include "support/scene_test.h"
#include "support/services/room_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Korvane::MMO::Testing {

/// Lobby request senders that keep the enter-game requests and send nothing else.
class RecordingLobby : public Engine::Object, public IClientLobbyHandlers {
public:
// The request list expands to one override per operation, and overload resolution on the record
// type picks the Take that decides the result. The callback is not called, so even a true result
// brings no response.
#define PARTY_TEST_LOBBY_OPERATION(id, Name, Operation, RequestRecord, ResponseRecord, Act)                  \
    bool Request##Name(const RequestRecord& data, Engine::ResponseHandler<ResponseRecord> callback) override \
    {                                                                                                        \
        return Take(data);                                                                                   \
    }
    DRAVEL_LOBBY_REQUESTS(PARTY_TEST_LOBBY_OPERATION)
#undef PARTY_TEST_LOBBY_OPERATION
    bool RequestMoveToSafeArea(Engine::ResponseHandler<ResponseMoveToSafeAreaMessage>) override { return false; }

    std::vector<RequestEnterGameMessage> enterGames;

private:
    bool Take(const RequestEnterGameMessage& data)
    {
        enterGames.push_back(data);
        return true;
    }
    // Enter-game records match the plain overload exactly, which C++ prefers to this template; the
    // other records land here and count as not sent.
    template <class T>
    bool Take(const T&)
    {
        return false;
    }
};

/// Real managers on the scene's frame loop against the room service stand-in on loopback.
class RoomManagerTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        service.Start();
        _listener = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view, std::string_view text) {
            std::lock_guard lock(_linesMutex);
            _lines.emplace_back(text);
        });
    }
    void TearDown() override
    {
        // The listener captures this, so it must be gone before the fixture is destroyed.
        Engine::Log::RemoveListener(_listener);
        SceneTest::TearDown();
    }

    /// Steps frames of 20 ms of game time until `done`, for at most ten seconds of wall time.
    bool StepUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            StepFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition met by the last frame before the deadline still counts.
        return done();
    }

    template <class T>
    T Finish(Engine::Task<T>& task)
    {
        EXPECT_TRUE(StepUntil([&] { return task.IsDone(); }));
        return task.GetResult();
    }
    template <class T>
    T Finish(Engine::Task<T>&& task)
    {
        // The named parameter is an lvalue, so this picks the overload above instead of calling
        // itself.
        return Finish(task);
    }

    /// Log lines so far that contain `text`.
    int LinesWith(std::string_view text)
    {
        std::lock_guard lock(_linesMutex);
        int count = 0;
        for (const std::string& line : _lines)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    Engine::Testing::RoomService service;

private:
    Engine::Log::ListenerId _listener = 0;
    std::mutex _linesMutex;
    std::vector<std::string> _lines;
};

}  // namespace Korvane::MMO::Testing
