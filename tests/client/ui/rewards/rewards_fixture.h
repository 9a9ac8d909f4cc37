/*
 * Connects an online client and a local service over REST for the reward screen tests. SetUp
 * points the four reward clients at the service before it signs a user in, and the widget helpers
 * then create child objects under a parent the test supplies. After an action, a test calls Quiet
 * to let the web calls settle, then uses Count and LastBody to check which requests reached the
 * service and what they carried.
 */
#pragma once

#include "client/ui/character/ui_rewarding.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/mmo/mmo_fixture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "services/rest/battle_pass_rest_client.h"
#include "services/rest/daily_rewarding_rest_client.h"
#include "services/rest/mission_rest_client.h"
#include "services/rest/subscription_rest_client.h"

#include <string>

namespace RewardScreensTest {

/// The online client over the stand-in with the reward services pointed at it, a signed-in user, and helpers
/// that build the widgets a screen is authored with.
class RewardsFixture : public MmoScreensTest::MmoFixture {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, because the lines after it already use client and
        // service.
        MmoFixture::SetUp();
        client->MissionRestClient()->apiUrl = service.Url();
        client->BattlePassRestClient()->apiUrl = service.Url();
        client->DailyRewardingRestClient()->apiUrl = service.Url();
        client->SubscriptionRestClient()->apiUrl = service.Url();
        userId = SignedIn("ada", "pw").userId;
    }
    template <class T>
    Engine::Ref<T> Child(Engine::SceneObject& parent, const std::string& name = "widget")
    {
        return Engine::RefTo(Engine::CreateObject(name, parent.GetTransform()).AddComponent<T>());
    }
    Engine::Ref<Korvane::TextWrapper> Label(Engine::SceneObject& parent) { return Child<Korvane::TextWrapper>(parent); }
    Engine::Ref<Engine::SceneObject> Sign(Engine::SceneObject& parent)
    {
        return Engine::RefTo(Engine::CreateObject("sign", parent.GetTransform()));
    }
    Engine::Ref<Korvane::UIRewarding> Rewarding(Engine::SceneObject& parent)
    {
        const Engine::Ref<Korvane::UIRewarding> view = Child<Korvane::UIRewarding>(parent, "rewarding");
        // The view starts hidden, so a test that finds it visible knows the screen under test
        // showed it.
        view->Hide();
        return view;
    }
    /// Steps until every web call has answered and nothing is in flight.
    void Quiet()
    {
        // An answer handled in the frames after the first wait may start another call, so the
        // count is awaited a second time.
        Until([] { return Korvane::RestClient::LoadCount() == 0; });
        StepFrames(3);
        Until([] { return Korvane::RestClient::LoadCount() == 0; });
        StepFrames(3);
    }
    std::size_t Count(const std::string& target) const
    {
        std::size_t count = 0;
        for (const std::string& sent : Targets())
            count += sent == target ? 1 : 0;
        return count;
    }

    std::string LastBody(const std::string& target) const
    {
        std::string body;
        // Later matches overwrite earlier ones, so the newest body wins; with no match the result
        // is empty. The target is the method, a space and the path.
        for (const Engine::Testing::StandInRequest& request : service.Requests())
            if (request.method + " " + request.target == target)
                body = request.body;
        return body;
    }

    std::string userId;
};

}  // namespace RewardScreensTest
