/*
 * Lets the player pick how many battle pass levels to buy, previews the rewards of those levels
 * with the price, and sends the purchase. ShowDialog stores the pass data and resets the choice to
 * one level. The plus and minus buttons move the choice within its limits, and each change goes
 * through UpdateUI so that texts, rewards, price and buy button agree. Buy sends the number of
 * levels, then raises EventBuyLevelComplete and hides the dialog.
 */
#include "client/ui/character/ui_rewarding.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/mmo/mmo_ui_results.h"
#include "client/ui/rewards/reward_blocks.h"
#include "client/ui/rewards/reward_texts.h"
#include "client/ui/rewards/ui_battle_pass.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/ui/button.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_operations.h"
#include "game/character/player_value_records.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/game_networking_reponse_utils.h"
#include "services/mmo/auth/account_rules.h"
#include "services/mmo/instances/mmo_client_instance.h"

#include <utility>

DESCRIBE(Korvane::MMO::UIDialogBuyLevelBattlePass, Korvane::UIBase,
         FIELDS(textDiscription, textPrice, textLevelTarget, buttonBuy, uiRewarding),
         METHODS(UpdateUI, ShowReward, ShowPrice, OnClickPlus, OnClickMinus, OnClickBuyLevel));

namespace Korvane::MMO {

void UIDialogBuyLevelBattlePass::ShowDialog(std::vector<BattlePassRestClient::BattlePassRewardDto> rewardDtos,
                                            const BattlePassRestClient::BattlePassDto& battlePassDto,
                                            std::int32_t userLevel, std::int32_t maxLevel)
{
    _userLevel = userLevel;
    // The most levels that can still be bought: with maxLevel 50 and userLevel 47 the choice stops
    // at 3.
    _LimitLevel = maxLevel - userLevel;
    _curLevelSelect = 1;
    // The list was passed by value, so it is moved in without a second copy, and the dialog keeps
    // its own rewards for later previews.
    _rewardDtos = std::move(rewardDtos);
    _pricePerLevel = battlePassDto.currencyAmountPreLevel;
    _currencyType = static_cast<std::uint8_t>(battlePassDto.currencyType);
    // Filled before Show, so the dialog does not appear with the texts of its previous use.
    UpdateUI();
    Show();
}

void UIDialogBuyLevelBattlePass::UpdateUI()
{
    if (textDiscription)
        textDiscription->SetText(Engine::Strings::Format(
            Korvane::LanguageManager::GetText(
                "UI_FORMAT_BATTLE_PASS_BUY_LEVELS",
                "Purchase to increase Lv. <color=#ff0000>{0}</color> and receive the following rewards"),
            _curLevelSelect));
    if (textLevelTarget)
        textLevelTarget->SetText(Engine::Strings::Format("{0}", _curLevelSelect));
    ShowReward();
    ShowPrice();
}

// Builds the total anew from _rewardDtos on each call instead of adding or subtracting a level, so
// repeated plus and minus clicks cannot make it drift.
void UIDialogBuyLevelBattlePass::ShowReward()
{
    if (!uiRewarding)
        return;
    UIRewardingData total;
    for (const BattlePassRestClient::BattlePassRewardDto& reward : _rewardDtos) {
        // Keeps the levels above the user's own, up to and including the target. With _userLevel 5
        // and _curLevelSelect 2, rewards of levels 6 and 7 count; 5 and 8 do not. Several rewards
        // of one level are all added.
        if (reward.battlePassLevel <= _userLevel || reward.battlePassLevel > _userLevel + _curLevelSelect)
            continue;
        const UIRewardingData one = RewardBlocks::Of(reward);
        // Amounts are added with saturation, so a large sum stops at the limit of its type instead
        // of overflowing into a wrong value.
        total.rewardSoftCurrency =
            PlayerCharacterDataExtensions::SaturatingAdd(total.rewardSoftCurrency, one.rewardSoftCurrency);
        total.rewardHardCurrency =
            PlayerCharacterDataExtensions::SaturatingAdd(total.rewardHardCurrency, one.rewardHardCurrency);
        total.rewardFriendCurrency =
            PlayerCharacterDataExtensions::SaturatingAdd(total.rewardFriendCurrency, one.rewardFriendCurrency);
        total.rewardGuildCurrency =
            PlayerCharacterDataExtensions::SaturatingAdd(total.rewardGuildCurrency, one.rewardGuildCurrency);
        total.rewardEquipmentShard =
            PlayerCharacterDataExtensions::SaturatingAdd(total.rewardEquipmentShard, one.rewardEquipmentShard);
        total.rewardCharacterShard =
            PlayerCharacterDataExtensions::SaturatingAdd(total.rewardCharacterShard, one.rewardCharacterShard);
        total.rewardPetShard = PlayerCharacterDataExtensions::SaturatingAdd(total.rewardPetShard, one.rewardPetShard);
        total.rewardSkinShard =
            PlayerCharacterDataExtensions::SaturatingAdd(total.rewardSkinShard, one.rewardSkinShard);
        // Items and unlockables are appended, not merged: the same item granted at two levels
        // appears as two entries.
        total.rewardItems.insert(total.rewardItems.end(), one.rewardItems.begin(), one.rewardItems.end());
        total.rewardUnlockables.insert(total.rewardUnlockables.end(), one.rewardUnlockables.begin(),
                                       one.rewardUnlockables.end());
    }
    uiRewarding->SetData(std::move(total));
}

std::int32_t UIDialogBuyLevelBattlePass::Price() const
{
    // 32-bit as the service computes it, wrapping rather than undefined.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(_curLevelSelect) *
                                     static_cast<std::uint32_t>(_pricePerLevel));
}

// Shared by ShowPrice and Buy, so the button state and the final check apply the same rule to the
// same price.
bool UIDialogBuyLevelBattlePass::HasEnoughCurrency() const
{
    return MmoUI::CanPay(static_cast<CurrencyType>(_currencyType), Price());
}

void UIDialogBuyLevelBattlePass::ShowPrice()
{
    // The currency is kept as an 8-bit number and cast back to CurrencyType where it is needed,
    // here for the icon text. Three levels at 100 each show a price of 300.
    if (textPrice)
        textPrice->SetText(Engine::Strings::Format(
            Korvane::LanguageManager::GetText("UI_FORMAT_BATTLE_PASS_REQUIRED", "Required {0} {1}"),
            TextSprite::CurrencyToTextSprice(static_cast<CurrencyType>(_currencyType)),
            Engine::FormatArg(Price()).ToText("")));
    // The button follows the balance as it was at this refresh; nothing here updates it when the
    // currency changes while the dialog is open.
    if (buttonBuy)
        buttonBuy->SetInteractable(HasEnoughCurrency());
}

void UIDialogBuyLevelBattlePass::OnClickPlus()
{
    // At the limit the click is ignored, so the price and rewards stay those of the last level
    // that can be bought.
    if (_curLevelSelect >= _LimitLevel)
        return;
    ++_curLevelSelect;
    UpdateUI();
}

void UIDialogBuyLevelBattlePass::OnClickMinus()
{
    // One level is the smallest purchase, so the choice does not fall to zero.
    if (_curLevelSelect <= 1)
        return;
    --_curLevelSelect;
    UpdateUI();
}

Engine::Task<> UIDialogBuyLevelBattlePass::Buy()
{
    // Checked again at the click, because the balance may have changed since ShowPrice last set
    // the button.
    if (!HasEnoughCurrency()) {
        RewardTexts::ShowMessage(MmoUI::Text(UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS));
        co_return;
    }
    const Engine::Ref<MMOClientInstance>& instance = MMOClientInstance::Singleton();
    if (!instance || !instance->BattlePassRestClient())
        co_return;
    // Sends the count of levels to add, not the level to reach: a user at 5 aiming for 7 sends 2.
    const auto result = co_await instance->BattlePassRestClient()->BuyBattlePassLevel(
        BattlePassRestClient::BuyBattlePassLevelDto{_curLevelSelect});
    // The levels are bought once the service says so; its answer is not read here, so a body that cannot be read
    // must not leave the dialog open and offer the same purchase again.
    if (!IsAlive() || RestRecords::IsError(result))
        co_return;
    // Listeners are told while the dialog is still showing, then it hides. A failed purchase
    // returns earlier, so it raises no event and the dialog stays open for another try.
    EventBuyLevelComplete.Invoke();
    Hide();
}

void UIDialogBuyLevelBattlePass::OnDestroy()
{
    UIBase::OnDestroy();
    // Listeners are dropped with the dialog, so the event keeps no subscription to them beyond its
    // life.
    EventBuyLevelComplete.RemoveAllListeners();
}

}  // namespace Korvane::MMO
