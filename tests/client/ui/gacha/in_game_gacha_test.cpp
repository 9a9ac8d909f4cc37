/*
 * Runs a guest's gacha panel against a LAN host living in the same test program, so a purchase
 * goes through the host's own handlers and its effect is read back from the host's entity. SetUp
 * installs the guest's handlers and registers the crate in the shared GameInstance. MakePanel then
 * builds the widgets by hand, and the tests step frames until the answer has arrived. The last
 * test leaves the panel out and drives a single box against a loopback HTTP server. What is put
 * into GameInstance outlives a test, so TearDown has to take it out again.
 */
#include "services/lanhost/lan_game_fixture.h"

#include "client/ui/character/ui_rewarding.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/gacha/ui_gachas_in_game.h"
#include "engine/render/image.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/raw_image.h"
#include "game/character/player_character_operations.h"
#include "game/data/items/cash_shop.h"
#include "game/data/items/usable_items.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_generic_actions.h"
#include "support/http/loopback_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

// The LAN fixture's player class is described by each test program that uses it.
DESCRIBE(lan_host_fixture::TestPlayer, Korvane::PlayerCharacterEntity);

namespace in_game_gacha_test {

using namespace lan_host_fixture;

/// The guest's gacha panel, answered by the host's own handlers: one crate of 10 cash for one draw and 90 for a
/// bundle.
class InGameGachaTest : public LanGameTest {
protected:
    // The entity is looked up on the host once both players have entered, so the cash set and read
    // through it is the cash the host charges. The crate goes into the map under its own DataId,
    // the same key the tests later pass to Buy.
    void SetUp() override
    {
        LanGameTest::SetUp();
        EnterBoth();
        guestEntity = Registered(*host, "guest1");
        ASSERT_TRUE(guestEntity);
        Korvane::GameInstance::SetClientGachaHandlers(guest->ClientGachaHandlers);
        crate = Engine::DataAsset::Create<Korvane::Gacha>("crate");
        crate->singleModeOpenPrice = 10;
        crate->multipleModeOpenPrice = 90;
        Korvane::GameInstance::Gachas().insert_or_assign(crate->DataId(), crate);
    }
    void TearDown() override
    {
        // The hand-made panels and reward views go first, while the data they show and the LAN
        // session still exist; the base TearDown comes last.
        for (const auto& panel : Engine::FindObjectsOfType<Korvane::UIGachas>(true))
            Engine::DestroyImmediate(panel->Owner());
        for (const auto& view : Engine::FindObjectsOfType<Korvane::UIRewarding>(true))
            Engine::DestroyImmediate(view->Owner());
        Korvane::GameInstance::Gachas().clear();
        // Only the bundle test fills scrap. In the others it is null and there is nothing to
        // erase.
        if (scrap)
            Korvane::GameInstance::Items().erase(scrap->DataId());
        LanGameTest::TearDown();
    }
    static Engine::Ref<Korvane::TextWrapper> Label(Engine::SceneObject& parent, const std::string& name)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        return Engine::RefTo(object.AddComponent<Korvane::TextWrapper>());
    }
    Engine::Ref<Korvane::UIGachas> MakePanel()
    {
        Engine::SceneObject& root = Engine::CreateObject("Gachas");
        // The root stays inactive while its references are filled in. A test that wants the list
        // calls Show afterwards.
        root.SetActive(false);
        auto& panel = root.AddComponent<Korvane::UIGachas>();
        // The list template and the detail dialog are both UIGacha widgets, so one lambda builds
        // them with the same three labels.
        const auto entry = [&](const std::string& name) {
            Engine::SceneObject& object = Engine::CreateObject(name);
            object.GetTransform().SetParent(&root.GetTransform(), false);
            auto& ui = object.AddComponent<Korvane::UIGacha>();
            ui.uiTextTitle = Label(object, "Title");
            ui.uiTextSingleModeOpenPrice = Label(object, "Single");
            ui.uiTextMultipleModeOpenPrice = Label(object, "Multiple");
            return Engine::RefTo(ui);
        };
        panel.uiPrefab = entry("Template");
        // The template is switched off on its own object, so it stays hidden even when the root
        // becomes active.
        panel.uiPrefab->Owner().SetActive(false);
        panel.uiDialog = entry("Dialog");
        Engine::SceneObject& list = Engine::CreateObject("List");
        list.GetTransform().SetParent(&root.GetTransform(), false);
        panel.uiContainer = Engine::RefTo(list.GetTransform());
        panel.uiTextCash = Label(root, "Cash");
        return Engine::RefTo(panel);
    }

    Engine::Ref<Korvane::BasePlayerCharacterEntity> guestEntity;
    Engine::Ref<Korvane::Gacha> crate;
    Engine::Ref<Korvane::JunkItem> scrap;
};

// Follows one balance down to nothing: 100 - 90 leaves 10 after the bundle, 10 - 10 leaves 0 after
// the single draw, and the third request is refused. The crate has no random items here, so paying
// does not depend on anything being drawn.
TEST_F(InGameGachaTest, ABundleAndASingleDrawPayAndWantOfCashRefuses)
{
    Korvane::PlayerCharacterDataExtensions::SetUserHardCurrency(*guestEntity, 100);
    const Engine::Ref<Korvane::UIGachas> panel = MakePanel();
    // Set before Show, because the selection is made as the list is built. The dialog checks below
    // rely on it.
    panel->selectFirstEntryByDefault = true;
    panel->Show();
    // The list is filled by the host's answer, so it is still empty right after Show.
    ASSERT_TRUE(StepUntil([&] { return !panel->LoadedList().empty(); }));
    EXPECT_EQ(panel->uiTextCash->Text(), "ZC: 100");
    EXPECT_EQ(panel->CacheSelectionManager().selectionMode, Korvane::UISelectionMode::Toggle);
    ASSERT_TRUE(panel->uiDialog->IsVisible()) << "the first entry is selected and shown in the dialog";
    EXPECT_EQ(panel->uiDialog->uiTextSingleModeOpenPrice->Text(), "Sell Price: 10");
    EXPECT_EQ(panel->uiDialog->uiTextMultipleModeOpenPrice->Text(), "Sell Price: 90");

    panel->uiDialog->OnClickOpenMultiple();
    // The host's balance and the guest's label change at different moments, hence one wait for
    // each.
    ASSERT_TRUE(StepUntil([&] { return guestEntity->UserCurrencies().hardCurrency == 10; }));
    ASSERT_TRUE(StepUntil([&] { return panel->uiTextCash->Text() == "ZC: 10"; })) << "refreshed after the draw";
    panel->uiDialog->OnClickOpenSingle();
    ASSERT_TRUE(StepUntil([&] { return guestEntity->UserCurrencies().hardCurrency == 0; }));

    std::vector<Korvane::UITextKeys> shown;
    // Listening starts only after the two paid draws, so the list holds just what the refused
    // request brings. Comparing the whole vector below also proves that the message came exactly
    // once.
    Korvane::ClientGenericActions::onClientReceiveGameMessage().AddListener(
        panel->Owner(), [&](Korvane::UITextKeys key) { shown.push_back(key); });
    panel->Buy(crate->DataId(), Korvane::GachaOpenMode::Single);
    ASSERT_TRUE(StepUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(shown, std::vector<Korvane::UITextKeys>{Korvane::UITextKeys::UI_ERROR_NOT_ENOUGH_HARD_CURRENCY});
    EXPECT_EQ(guestEntity->UserCurrencies().hardCurrency, 0);
}

// The pool has a single entry, so whatever the random choice, each of the four draws gives scrap.
// The view must list 4 items although a stack could hold 10, which shows that the draws are not
// merged into one stack.
TEST_F(InGameGachaTest, ABundleShowsEveryDrawnItemInTheRewardViewAndNoCurrency)
{
    scrap = Engine::DataAsset::Create<Korvane::JunkItem>("scrap");
    scrap->maxStack = 10;
    Korvane::GameInstance::Items().insert_or_assign(scrap->DataId(), scrap);
    Korvane::ItemRandomByWeight entry;
    entry.item = scrap;
    entry.maxAmount = 1;
    entry.randomWeight = 1;
    crate->randomItems.push_back(entry);
    crate->multipleModeOpenCount = 4;
    Korvane::PlayerCharacterDataExtensions::SetUserHardCurrency(*guestEntity, 100);
    const Engine::Ref<Korvane::UIGachas> panel = MakePanel();
    Engine::SceneObject& view = Engine::CreateObject("Rewarding");
    panel->uiRewarding = Engine::RefTo(view.AddComponent<Korvane::UIRewarding>());
    // Hidden first, so that the view becoming visible can only come from the finished draw.
    panel->uiRewarding->Hide();
    panel->Show();
    ASSERT_TRUE(StepUntil([&] { return !panel->LoadedList().empty(); }));
    // Buy takes the crate's id directly, so no entry needs to be selected and the dialog plays no
    // part.
    panel->Buy(crate->DataId(), Korvane::GachaOpenMode::Multiple);
    ASSERT_TRUE(StepUntil([&] { return panel->uiRewarding->IsVisible(); }));
    const Korvane::UIRewardingData& shown = panel->uiRewarding->Data();
    EXPECT_EQ(shown.rewardItems.size(), 4u);
    EXPECT_EQ(shown.rewardSoftCurrency, 0);
    EXPECT_EQ(shown.rewardHardCurrency, 0);
    EXPECT_EQ(shown.rewardExp, 0);
    ASSERT_TRUE(StepUntil([&] { return panel->uiTextCash->Text() == "ZC: 10"; }));
}

TEST_F(InGameGachaTest, AnEntryWithoutDataShowsThePlaceholders)
{
    const Engine::Ref<Korvane::UIGachas> panel = MakePanel();
    // The dialog is filled directly with a null reference; the panel is never shown and no list is
    // requested.
    panel->uiDialog->SetData(Engine::Ref<Korvane::Gacha>());
    EXPECT_EQ(panel->uiDialog->uiTextTitle->Text(), "Unknow");
    EXPECT_EQ(panel->uiDialog->uiTextSingleModeOpenPrice->Text(), "Sell Price: Unknow");
    EXPECT_EQ(panel->uiDialog->uiTextMultipleModeOpenPrice->Text(), "Sell Price: Unknow");
    panel->uiDialog->OnClickOpenSingle();  // no data, no request
    StepFrames(3);
}

// The server's request log is the measure here: setting the same crate twice must lead to two
// requests for the same path.
TEST_F(InGameGachaTest, EveryRefreshOfABoxWithAPictureDownloadsItAgain)
{
    using Engine::Testing::ReceivedRequest;
    Engine::Testing::LoopbackServer server;
    const std::string png = Engine::Image(4, 2, glm::vec4(1, 0.5f, 0, 1)).EncodePng();
    server.Route("/crate.png", [&png](const ReceivedRequest&) {
        return Engine::Testing::LoopbackReply{.body = png, .contentType = "image/png"};
    });
    server.Start();
    const auto downloads = [&server] {
        const std::vector<ReceivedRequest> requests = server.Requests();
        return std::ranges::count_if(requests, [](const ReceivedRequest& r) { return r.path == "/crate.png"; });
    };
    // The download runs over a real socket in real time, so a count of frames is no fair limit.
    // The loop steps a frame, sleeps a millisecond to let the server work, and gives up after ten
    // seconds. The condition is evaluated once more at the end, so a timeout returns false.
    const auto waitFor = [&](auto&& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            StepFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    };

    Engine::SceneObject& box = Engine::CreateObject("Box");
    const Engine::Ref<Korvane::UIGacha> entry = Engine::RefTo(box.AddComponent<Korvane::UIGacha>());
    Engine::SceneObject& picture = Engine::CreateObject("Picture");
    picture.GetTransform().SetParent(&box.GetTransform(), false);
    entry->rawImageExternalIcon = Engine::RefTo(picture.AddComponent<Engine::RawImage>());
    // The address is asked for after Start, when the server is already listening.
    crate->externalIconUrl = server.Url("/crate.png");

    entry->SetData(crate);
    ASSERT_TRUE(waitFor([&] { return static_cast<bool>(entry->rawImageExternalIcon->Texture()); }));
    EXPECT_TRUE(picture.ActiveSelf());
    entry->SetData(crate);
    // The texture from the first download is already set, so waiting for it would prove nothing;
    // the request count is awaited instead.
    EXPECT_TRUE(waitFor([&] { return downloads() == 2; })) << "no picture is kept between refreshes";

    // With the address cleared, the same call has to switch the picture's object off and leave the
    // count at 2.
    crate->externalIconUrl.clear();
    entry->SetData(crate);
    StepFrames(3);
    EXPECT_FALSE(picture.ActiveSelf()) << "no address, no picture";
    EXPECT_EQ(downloads(), 2);
}

}  // namespace in_game_gacha_test
