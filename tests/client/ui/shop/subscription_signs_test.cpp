/*
 * Tests the shop signs that show or hide objects and lock or unlock controls by the player's
 * subscription. Two kinds of sign are built by hand on inactive objects, filled with their
 * references and only then switched on; the monthly rewards panel comes from its template in a
 * scene. Each test signs a player in, adds subscription rows to the fixture's service and makes
 * the screen read them by switching it on, refreshing it or opening it again. The answers come
 * some frames later, so the expectations on them follow a Settle.
 */
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/rewards/ui_claimable_monthly_rewards.h"
#include "client/ui/shop/ui_subscription_signs.h"
#include "engine/ui/button.h"
#include "engine/ui/text_graphic.h"
#include "shop_fixture.h"

namespace ShopScreensTest {

using Korvane::MMO::UIBenefitSign;
using Korvane::MMO::UIUserSubscription;

// The builders put a single entry into each list of a sign, which is why State and Subscribed look
// at index 0 only.
class SubscriptionSignsTest : public ShopFixture {
protected:
    /// A sign of kind T on an object of its own, with one object and one control on each side.
    template <class T>
    T& Sign(const std::string& name)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        // Kept inactive while the lists are filled, so that the sign does not start without them.
        // The object is returned inactive and the test switches it on.
        object.SetActive(false);
        T& sign = object.template AddComponent<T>();
        sign.enabledSigns = {Engine::RefTo(Engine::CreateObject("on", object.GetTransform()))};
        sign.notEnabledSigns = {Engine::RefTo(Engine::CreateObject("off", object.GetTransform()))};
        sign.enabledSelectables = {
            Engine::RefTo(Engine::CreateObject("claim premium", object.GetTransform()).AddComponent<Engine::Button>())};
        sign.notEnabledSelectables = {
            Engine::RefTo(Engine::CreateObject("buy premium", object.GetTransform()).AddComponent<Engine::Button>())};
        return sign;
    }
    // Four words: the "on" object, the claim button, the buy button and the "off" object. The last
    // word is reversed, "off" while that object is active, so a sign whose parts agree reads "on
    // claim - on" or "off - buy off".
    static std::string State(const UIBenefitSign& sign)
    {
        return std::string(sign.enabledSigns[0]->ActiveSelf() ? "on" : "off") + " " +
               (sign.enabledSelectables[0]->Interactable() ? "claim" : "-") + " " +
               (sign.notEnabledSelectables[0]->Interactable() ? "buy" : "-") + " " +
               (sign.notEnabledSigns[0]->ActiveSelf() ? "off" : "on");
    }
    // Unlike Sign, this returns a sign that is already switched on, so rows it should find are
    // added to the service before the call.
    UIUserSubscription& Subscription(const std::string& id)
    {
        Engine::SceneObject& object = Engine::CreateObject("Subscription " + id);
        object.SetActive(false);
        auto& sign = object.AddComponent<UIUserSubscription>();
        sign.subscriptionContentId = id;
        Engine::SceneObject& ending = Engine::CreateObject("ending", object.GetTransform());
        ending.AddComponent<Engine::Text>();
        sign.uiTextEnding = Engine::RefTo(ending.AddComponent<Korvane::TextWrapper>());
        sign.signSubscribedObjects = {Engine::RefTo(Engine::CreateObject("yes", object.GetTransform()))};
        sign.signUnsubscribedObjects = {Engine::RefTo(Engine::CreateObject("no", object.GetTransform()))};
        object.SetActive(true);
        return sign;
    }
    // Needs both objects to agree. False therefore covers the unsubscribed state and also a sign
    // that shows both objects or neither.
    static bool Subscribed(const UIUserSubscription& sign)
    {
        return sign.signSubscribedObjects[0]->ActiveSelf() && !sign.signUnsubscribedObjects[0]->ActiveSelf();
    }
};

TEST_F(SubscriptionSignsTest, EachBenefitSignFollowsItsOwnFlag)
{
    ASSERT_NO_FATAL_FAILURE(SignedInPlayer(0));
    auto& daily = Sign<Korvane::MMO::UIPremiumDailyRewardsSign>("daily");
    auto& monthly = Sign<Korvane::MMO::UIPremiumMonthlyRewardsSign>("monthly");
    auto& safe = Sign<Korvane::MMO::UISafeAreaGameEnteringSign>("safe");
    // The casts give the braced list a single element type; three different pointer types could
    // not be deduced for the loop.
    for (UIBenefitSign* sign : {static_cast<UIBenefitSign*>(&daily), static_cast<UIBenefitSign*>(&monthly),
                                static_cast<UIBenefitSign*>(&safe)})
        sign->Owner().SetActive(true);
    StepFrames(2);
    EXPECT_EQ(State(daily), "off - buy off") << "until the benefits arrive";
    Settle();
    for (const UIBenefitSign* sign : {static_cast<UIBenefitSign*>(&daily), static_cast<UIBenefitSign*>(&monthly),
                                      static_cast<UIBenefitSign*>(&safe)})
        EXPECT_EQ(State(*sign), "off - buy off") << "no subscription";

    // Sets two of the three flags and leaves the monthly one out, so a missing flag has to read as
    // no benefit.
    service.AddRow("subscription", R"({"userId": ")" + userId + R"(", "subId": "vip", "remainingTime": 90000,
        "subContent": {"id": "vip", "data": {"enablePremiumDailyRewards": true, "enableSafeAreaGameEntering": true}}})");
    for (UIBenefitSign* sign : {static_cast<UIBenefitSign*>(&daily), static_cast<UIBenefitSign*>(&monthly),
                                static_cast<UIBenefitSign*>(&safe)}) {
        // Switching the sign off and on makes it read the benefits again; the new row alone does
        // not reach a sign that is already showing.
        sign->Owner().SetActive(false);
        sign->Owner().SetActive(true);
    }
    Settle();
    EXPECT_EQ(State(daily), "on claim - on");
    EXPECT_EQ(State(monthly), "off - buy off");
    EXPECT_EQ(State(safe), "on claim - on");

    // The service cannot be reached: no benefit.
    client->SubscriptionRestClient()->apiUrl = "http://127.0.0.1:1";
    // This sign was enabled a moment ago, so the failed read has to take that state away, not
    // merely leave a fresh sign disabled.
    daily.Owner().SetActive(false);
    daily.Owner().SetActive(true);
    Settle();
    EXPECT_EQ(State(daily), "off - buy off");
}

TEST_F(SubscriptionSignsTest, TheSubscriptionSignCountsDownTheTimeLeft)
{
    ASSERT_NO_FATAL_FAILURE(SignedInPlayer(0));
    // Built while the service has no row for the player. The same id reads as subscribed further
    // down, once its row exists.
    UIUserSubscription& none = Subscription("vip");
    Settle();
    EXPECT_FALSE(Subscribed(none));

    service.AddRow("subscription", R"({"userId": ")" + userId + R"(", "subId": "vip", "remainingTime": 90000,
        "subContent": {"id": "vip"}})");
    service.AddRow("subscription", R"({"userId": ")" + userId + R"(", "subId": "free-week", "remainingTime": 0,
        "subContent": {"id": "free-week"}})");
    UIUserSubscription& vip = Subscription("vip");
    UIUserSubscription& otherCase = Subscription("VIP");
    UIUserSubscription& ended = Subscription("free-week");
    Settle();
    ASSERT_TRUE(Subscribed(vip));
    // 90000 seconds are 86400 + 3600: one day, one hour and no minutes.
    EXPECT_EQ(vip.uiTextEnding->Text(), "1D 01H 00M");
    // 35 frames of 1/30 second make about 1.17 seconds, enough to take one second off: 89999
    // seconds are 1 day, 0 hours, 59 minutes and 59 seconds, and the seconds are not shown.
    for (int frame = 0; frame < 35; ++frame)
        StepFrame(1.0 / 30);
    EXPECT_EQ(vip.uiTextEnding->Text(), "1D 00H 59M");
    EXPECT_FALSE(Subscribed(otherCase)) << "the id is compared with its letter case";
    // The row itself decides, not its time left: with remainingTime 0 the sign still counts as
    // subscribed.
    EXPECT_TRUE(Subscribed(ended));
    EXPECT_EQ(ended.uiTextEnding->Text(), "") << "no countdown for no time left";

    // A failed read shows unsubscribed and leaves the ending text as it was.
    client->SubscriptionRestClient()->apiUrl = "http://127.0.0.1:1";
    vip.Refresh();
    Settle();
    EXPECT_FALSE(Subscribed(vip));
    EXPECT_FALSE(vip.uiTextEnding->Text().empty());
    // 89939 seconds are 86400 + 3539, and 3539 seconds are 58 full minutes and 59 seconds.
    EXPECT_EQ(UIUserSubscription::EndingText(90000 - 61), "1D 00H 58M");
}

TEST_F(SubscriptionSignsTest, TheMonthlyPanelOffersPremiumOnlyToThoseWithoutIt)
{
    ASSERT_NO_FATAL_FAILURE(SignedInPlayer(0));
    WriteScene("monthly_sign", R"([{"name": "Screen", "components": [{"$type": "Engine.RectTransform"},
        {"$type": "Engine.Canvas"}], "children": [{"template": "ui/lobby/monthly_rewards.json"}]}])");
    Engine::SceneManager::LoadScene("monthly_sign");
    // The scene is not taken as loaded when LoadScene returns; frames are stepped until it is the
    // active one, as the lookups below need its objects.
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "monthly_sign"; }));
    // Looks the button up by its path on each call and gives an empty reference when the path
    // leads nowhere, which the ASSERT in the loop catches.
    const auto getPremium = [] {
        const Engine::Ref<Engine::SceneObject> button =
            Engine::Testing::UIDriver::FindByPath("Screen/MonthlyRewards/Root/Panel/Body/Detail/Actions/Premium");
        return button ? button->GetComponent<Engine::Button>() : Engine::Ref<Engine::Button>();
    };
    const Engine::Ref<Engine::SceneObject> root = Engine::Testing::UIDriver::FindByPath("Screen/MonthlyRewards");
    ASSERT_TRUE(root);
    const auto panel = root->GetComponent<Korvane::MMO::UIClaimableMonthlyRewards>();
    ASSERT_TRUE(panel);
    // The order matters: the row added in the second pass stays in the service, so the pass
    // without a subscription has to come first.
    for (const bool subscribed : {false, true}) {
        SCOPED_TRACE(subscribed);
        if (subscribed)
            service.AddRow("subscription", R"({"userId": ")" + userId + R"(", "subId": "monthly-pass",
                "remainingTime": 600, "subContent": {"id": "monthly-pass", "data": {"enablePremiumMonthlyRewards": true}}})");
        panel->Show();
        Settle();
        ASSERT_TRUE(getPremium());
        EXPECT_EQ(getPremium()->Interactable(), !subscribed);
        // Closed after each pass so that the next Show opens the panel anew and its button follows
        // the changed subscription.
        panel->Hide();
        Settle();
    }
}

}  // namespace ShopScreensTest
