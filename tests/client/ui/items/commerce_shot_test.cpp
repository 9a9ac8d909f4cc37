/*
 * Opens the cash shop, the player's bank and the guild bank in turn, checks the amounts they print
 * and takes pictures of them at two window sizes. SetUp loads the three panels, one test walks
 * through them, and TearDown undoes what was changed in the shared game instance. Some amounts lie
 * beyond the 32-bit range, so the checks also cover totals and balances that need 64 bits. Each
 * panel is shown and given a frame before its text is first read.
 */
#include "client/ui/authored_screen_shots.h"
#include "client/ui/framework/event_system_manager.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/ui_banks.h"
#include "client/ui/items/ui_cash_shop.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_operations.h"
#include "game/data/items/cash_shop.h"
#include "game/instance/game_instance.h"
#include "game/rules/guild_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace commerce_shot_test {

/// The cash shop and the bank as the HUD places them, at both window sizes, for a person to check that nothing is
/// cut off or overlaps.
class CommerceShots : public authored_screen_shots::AuthoredScreenShots {
protected:
    CommerceShots() : AuthoredScreenShots("commerce", "commerce") {}

    void SetUp() override
    {
        AuthoredScreenShots::SetUp();
        // A skip raised in the base set-up returns from that function alone, so this one has to
        // stop by itself before it loads anything.
        if (IsSkipped())
            return;
        Korvane::EventSystemManager::SetUpEventSystem();
        LoadScreen(R"([{"template": "ui/items/cash_shop.json"}, {"template": "ui/items/bank.json"},
                       {"template": "ui/items/guild_bank.json"}])");
    }
    void TearDown() override
    {
        // Offers and guild live in the game instance, not in the fixture, so what is left there
        // would reach the next test.
        Korvane::GameInstance::CashShopItems().clear();
        Korvane::GameInstance::SetJoinedGuild({});
        AuthoredScreenShots::TearDown();
    }

    void ShootBoth(const std::string& name)
    {
        for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(960, 540)}) {
            ResizeScreen(size);
            Shot(name + "_" + std::to_string(size.x) + "x" + std::to_string(size.y));
        }
        // Goes back to the larger size, so the checks after a picture run on the same layout as
        // those before it.
        ResizeScreen({1280, 720});
    }

    static Engine::Ref<Korvane::CashShopItem> Offer(const std::string& title, std::int32_t hard, std::int32_t soft)
    {
        auto offer = Engine::DataAsset::Create<Korvane::CashShopItem>(title);
        offer->defaultTitle = title;
        offer->defaultDescription = "Delivered to your bag at once.";
        offer->sellPriceHardCurrency = hard;
        offer->sellPriceSoftCurrency = soft;
        offer->receiveSoftCurrency = 250;
        return offer;
    }
};

TEST_F(CommerceShots, CashShopAndBank)
{
    const Engine::Ref<Korvane::UICashShop> shop = Engine::FindObjectOfType<Korvane::UICashShop>(true);
    ASSERT_TRUE(shop);
    shop->Show();
    // The second hard price still fits a signed 32-bit integer (at most 2,147,483,647), but twice
    // that price does not.
    shop->LoadedList() = {Offer("Field medic crate", 1500, 0), Offer("Long-range scope bundle", 2'000'000'000, 98000),
                          Offer("Ration pack", 0, 350)};
    shop->GenerateList();
    StepFrame();
    ASSERT_TRUE(shop->uiDialog->IsVisible());
    EXPECT_EQ(shop->uiDialog->uiTextSellPriceHardCurrency->Text(), "ZC: 1,500");
    ShootBoth("cash_shop");
    shop->CacheSelectionManager().Select(1);
    shop->uiDialog->inputAmount->SetText("150");
    // The amount is cut from 150 to 99 as the text is set, with no frame between, and 99 times
    // 2,000,000,000 gives the total checked next.
    EXPECT_EQ(shop->uiDialog->inputAmount->Text(), "99");
    EXPECT_EQ(shop->uiDialog->uiTextSellPriceHardCurrency->Text(), "ZC: 198,000,000,000") << "the total does not wrap";
    ShootBoth("cash_shop_total");
    // Numbers too large for 32 bits must end at the limit on their own side: 99999999999 becomes
    // 99 and -99999999999 becomes 1. The text and BuyAmount have to agree each time.
    for (const auto& [typed, kept] : std::vector<std::pair<std::string, std::string>>{
             {"0", "1"}, {"-5", "1"}, {"99999999999", "99"}, {"-99999999999", "1"}, {"42", "42"}}) {
        shop->uiDialog->inputAmount->SetText(typed);
        EXPECT_EQ(shop->uiDialog->inputAmount->Text(), kept) << typed;
        EXPECT_EQ(shop->uiDialog->BuyAmount(), std::stoi(kept)) << typed;
    }
    shop->Hide();

    Korvane::PlayerCharacterDataExtensions::SetCharacterSoftCurrency(*player, 1'234'567);
    const Engine::Ref<Korvane::UIPlayerBank> bank = Engine::FindObjectOfType<Korvane::UIPlayerBank>(true);
    ASSERT_TRUE(bank);
    bank->Show();
    StepFrame();
    EXPECT_EQ(bank->uiTextAmount->Text(), "Dollars: 1,234,567");
    ShootBoth("bank");
    bank->Hide();

    const Engine::Ref<Korvane::UIGuildBank> guildBank = Engine::FindObjectOfType<Korvane::UIGuildBank>(true);
    ASSERT_TRUE(guildBank);
    guildBank->Show();
    StepFrame();
    EXPECT_EQ(guildBank->uiTextAmount->Text(), "Dollars: 0") << "no guild, nothing in its bank";
    // The guild arrives while the panel is open, and one frame is enough for the label to follow
    // without another Show.
    auto guild = std::make_shared<Korvane::GuildData>();
    guild->softCurrency = 3'000'000'000LL;
    Korvane::GameInstance::SetJoinedGuild(guild);
    StepFrame();
    EXPECT_EQ(guildBank->uiTextAmount->Text(), "Dollars: 3,000,000,000") << "the balance is 64-bit";
    ShootBoth("guild_bank");
}

}  // namespace commerce_shot_test
