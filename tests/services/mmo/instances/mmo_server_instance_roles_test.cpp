/*
 * Tests what a server instance sets up beside itself and how purchase receipts are judged. The
 * first test puts two instances in a scene and reads the companions of the one that remains. The
 * second sends receipts to a loopback HTTP service whose status code decides success, while the
 * cash comes from the package in each case. Both pass their tasks to Finish, which steps the scene
 * while it waits.
 */
#include "services/mmo/instances/mmo_server_instance.h"

#include "engine/assets/data_asset.h"
#include "engine/device/environment.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/core/on_screen_log_view.h"
#include "game/data/items/cash_shop.h"
#include "services/mmo/rooms/gate_room_manager.h"

#include "support/http/loopback_server.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Korvane::MMO {
namespace {

using namespace std::chrono_literals;
using Engine::Testing::LoopbackReply;
using Engine::Testing::LoopbackServer;
using Engine::Testing::ReceivedRequest;

/// Stands in for the screens' log view.
class LogView : public Engine::Component, public IOnScreenLogView {
public:
    // A count rather than a flag, so that a second switching off would show too.
    int switchedOff = 0;
    void SwitchOff() override { ++switchedOff; }
};

class MMOServerInstanceRolesTest : public Engine::Testing::SceneTest {
protected:
    // Steps the scene until the task is done or ten seconds have passed, then takes the result.
    // The task is taken by value, so a named one must be moved in and not used afterwards.
    template <class T>
    T Finish(Engine::Task<T> task)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) {
            StepFrame();
            // The pause keeps the wait from spinning and gives a reply over a real socket time to
            // arrive.
            std::this_thread::sleep_for(1ms);
        }
        return task.GetResult();
    }
};

TEST_F(MMOServerInstanceRolesTest, TheFirstInstanceWinsHidesTheLogViewAndPassesChatOnOneStepLater)
{
    Engine::SceneObject& first = Engine::CreateObject("MMO server");
    // Added before the instance, so the view is already on the object when the instance looks for
    // it.
    LogView& view = first.AddComponent<LogView>();
    MMOServerInstance& instance = first.AddComponent<MMOServerInstance>();
    Engine::SceneObject& second = Engine::CreateObject("MMO server again");
    const Engine::Ref<Engine::SceneObject> later = Engine::RefTo(second);
    second.AddComponent<MMOServerInstance>();
    StepFrame();
    EXPECT_EQ(MMOServerInstance::Singleton().Get(), &instance);
    EXPECT_FALSE(later) << "a later instance destroys its own object";
    EXPECT_TRUE(instance.DatabaseClient());
    EXPECT_TRUE(instance.GateRoomManager());
    EXPECT_EQ(instance.GateRoomManager()->GetWsAddress(), "ws://localhost:5780");
    // A server shows no log on screen: the view of its object is switched off once, and remembered.
    EXPECT_EQ(view.switchedOff, 1);
    // LogView has two bases, so the cast picks the address of its interface part, which is what
    // the instance remembers.
    EXPECT_EQ(instance.CacheLogGUI().Get(), static_cast<IOnScreenLogView*>(&view));

    // Without a detector among its children the instance adds one that lets every line through.
    ASSERT_TRUE(instance.ChatProfanityDetector());
    EXPECT_TRUE(first.GetComponent<DisabledChatProfanityDetector>());
    Engine::Task<ProfanityDetectResult> proceeding = instance.ChatProfanityDetector()->Proceed("hello");
    // This must be checked before Finish, whose steps are what let the answer come.
    EXPECT_FALSE(proceeding.IsDone()) << "it answers on the next step of the main loop";
    const ProfanityDetectResult result = Finish(std::move(proceeding));
    EXPECT_EQ(result.message, "hello");
    EXPECT_FALSE(result.shouldMutePlayer);
    EXPECT_FALSE(result.shouldKickPlayer);
    EXPECT_EQ(result.muteMinutes, 0);
}

TEST_F(MMOServerInstanceRolesTest, ReceiptsAreAcceptedByTheServiceStatusAlwaysWithThePackagesCash)
{
    LoopbackServer service;
    // Answers 400 only if the body holds the word refused in quotes, that is, as a whole JSON
    // string. The reply text is not JSON, so a validator that tried to parse it could not accept
    // the first receipt.
    service.Route("/internal/iap-validate", [](const ReceivedRequest& request) {
        return LoopbackReply{.status = request.body.find("\"refused\"") == std::string::npos ? 200 : 400,
                             .body = "not read"};
    });
    service.Start();
    const Engine::Ref<CashPackage> gems = Engine::DataAsset::Create<CashPackage>("gems_100");
    gems->productId = "gems_100";
    gems->cashAmount = 100;
    // Refers into the asset that gems keeps alive, so gems has to outlast every validation below.
    const CashPackage& package = *gems;

    Engine::SceneObject& object = Engine::CreateObject("Validators");
    // The default validator is given no address or key and accepts even the receipt text "any".
    const IAPReceiptValidateResult accepted =
        Finish(object.AddComponent<DefaultIAPReceiptValidator>().ValidateIAPReceipt(package, "u1", "c1", "any"));
    EXPECT_TRUE(accepted.IsSuccess);
    EXPECT_EQ(accepted.ChangeCash, 100);

    RESTIAPReceiptValidator& validator = object.AddComponent<RESTIAPReceiptValidator>();
    validator.apiUrl = service.Url("/");  // a trailing "/" still gives one "/" before the path
    validator.secretKey = "authored-secret";
    const struct {
        std::string receipt;
        bool success;
    } rows[] = {{"good", true}, {"refused", false}};
    for (const auto& row : rows) {
        const IAPReceiptValidateResult result = Finish(validator.ValidateIAPReceipt(package, "u1", "c1", row.receipt));
        EXPECT_EQ(result.IsSuccess, row.success) << row.receipt;
        EXPECT_EQ(result.ChangeCash, 100) << row.receipt;
        // Read after Finish, so it is the request of this row and not of the one before.
        const ReceivedRequest request = service.LastRequest();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/internal/iap-validate");
        EXPECT_EQ(request.Header("Authorization"), "Bearer authored-secret");
        // Compared as exact text, so the order of the fields and the lack of spaces count. The
        // second row must send "receipt":"refused" between the character and the package.
        EXPECT_EQ(request.body,
                  R"({"userId":"u1","characterId":"c1","receipt":")" + row.receipt + R"(","packageId":"gems_100"})");
    }

    // The secret is a setting: the environment beats the authored value.
    Engine::ProcessEnvironment::Set("iapValidatorSecretKey", "environment-secret");
    // The result is ignored, as only the header matters. The validator has already sent the
    // authored key, so this also shows that a later change of the environment still reaches it.
    Finish(validator.ValidateIAPReceipt(package, "u1", "c1", "good"));
    // The variable belongs to the whole process, so it is removed before anything else runs; the
    // service has already recorded the header.
    Engine::ProcessEnvironment::Unset("iapValidatorSecretKey");
    EXPECT_EQ(service.LastRequest().Header("Authorization"), "Bearer environment-secret");

    // No service at all is a failure too, never an error raised.
    validator.apiUrl = "http://127.0.0.1:" + std::to_string(Engine::Testing::ClosedLoopbackPort());
    const IAPReceiptValidateResult unreachable = Finish(validator.ValidateIAPReceipt(package, "u1", "c1", "good"));
    EXPECT_FALSE(unreachable.IsSuccess);
    // The cash is filled in on failure too, so a caller must decide by IsSuccess and never by the
    // amount.
    EXPECT_EQ(unreachable.ChangeCash, 100);
}

}  // namespace
}  // namespace Korvane::MMO
