#pragma once

#include "services/mmo/auth/auth_rest_client.h"

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/instance/game_instance.h"
#include "support/scene_test.h"
#include "support/services/user_service_stand_in.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace Korvane::Testing {

/// A scene with the user web service stand-in, whose guests sign in as the game instance keeps them. The frames are
/// stepped by hand, a thirtieth of a second each, with a breath between them for the stand-in's threads.
class OnlineServicesTest : public Engine::Testing::SceneTest {
protected:
    /// Signs the guest of this device in and returns its user id (empty, with a failure, when the stand-in refused).
    std::string SignIn(const std::string& udid)
    {
        auto& auth = Engine::CreateObject("auth").AddComponent<MMO::AuthRestClient>();
        auth.apiUrl = users.Url();
        auto login = auth.Login(MMO::AuthRestClient::LoginGuestDto{udid});
        StepUntil([&] { return login.IsDone(); });
        const auto tokens = login.GetResult();
        if (!tokens.HasContent()) {
            ADD_FAILURE() << "the guest '" << udid << "' could not sign in";
            return {};
        }
        GameInstance::SetUserId(tokens.Content().userId);
        GameInstance::SetAccessToken(tokens.Content().accessToken);
        return tokens.Content().userId;
    }
    bool StepUntil(const std::function<bool()>& done, int frames = 600)
    {
        for (int i = 0; i < frames; ++i) {
            StepFrame(1.0 / 30);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    Engine::Testing::UserServiceStandIn users;
};

}  // namespace Korvane::Testing
