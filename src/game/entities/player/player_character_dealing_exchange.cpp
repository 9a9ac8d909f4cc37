/*
 * Holds the offer and settlement steps of a trade. While the state is Dealing a side may change
 * its items and currency; locking freezes them, and the second confirmation runs the exchange.
 * CmdConfirmDealing finishes its checks on both sides before anything moves, then has each side
 * hand its own offer to the other. Offers are copies of inventory entries, so the inventories stay
 * untouched until that exchange.
 */
#include "game/character/character_data_queries.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data_extensions.h"
#include "game/data/amounts.h"
#include "game/data/items/base_item.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_dealing_component.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/instance/user_web_services.h"
#include "game/network/server_log_handlers.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/character_item_stacking.h"
#include "game/rules/gameplay_rule_types.h"

#include <algorithm>
#include <vector>

namespace Korvane {

// The tax is worked out from the offered items alone and comes on top of the offered currency: 500
// offered with a tax of 25 needs 525. Without a gameplay rule there is no tax.
int64_t PlayerCharacterDealingComponent::GetRequiredSoftCurrency()
{
    int64_t tax = 0;
    if (Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule())
        tax = rule->GetDealingTax(_dealingItems);
    return _dealingSoftCurrency + tax;
}

bool PlayerCharacterDealingComponent::HaveEnoughSoftCurrency()
{
    Engine::Ref<BasePlayerCharacterEntity> entity = Entity();
    return entity && PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*entity) >= GetRequiredSoftCurrency();
}

bool PlayerCharacterDealingComponent::ExchangingDealingItemsWillOverwhelming()
{
    Engine::Ref<BasePlayerCharacterEntity> partner = DealingCharacter();
    if (!partner)
        return true;
    std::vector<ItemAmount> amounts;
    for (const CharacterItem& offered : _dealingItems) {
        if (CharacterRelatesDataExtensions::IsEmptySlot(offered))
            continue;
        amounts.push_back(ItemAmount{offered.GetItem(), 0, offered.amount});
    }
    // The offer is measured against the partner's inventory as it stands, without deducting what
    // the partner is about to hand over.
    return CharacterDataExtensions::IncreasingItemsWillOverwhelming(*partner, std::span<const ItemAmount>(amounts));
}

bool PlayerCharacterDealingComponent::DealingItemsCoveredByInventory()
{
    Engine::Ref<BasePlayerCharacterEntity> entity = Entity();
    if (!entity)
        return false;
    // Entries are found by id, so one that moved to another index still counts. An offer of 5
    // fails when its entry is gone or holds only 3. Comparing one by one is enough because
    // CmdSetDealingItem keeps a single offer per id.
    for (const CharacterItem& offered : _dealingItems) {
        const int32_t index = CharacterDataExtensions::IndexOfNonEquipItem(*entity, offered.id);
        if (index < 0 || entity->NonEquipItems().Get(index).amount < offered.amount)
            return false;
    }
    return true;
}

void PlayerCharacterDealingComponent::CmdSetDealingItem(std::string id, int32_t amount)
{
    Engine::Ref<BasePlayerCharacterEntity> entity = Entity();
    if (!entity)
        return;
    if (_dealingState != DealingState::Dealing) {
        SendGameMessage(UITextKeys::UI_ERROR_INVALID_DEALING_STATE);
        return;
    }
    const int32_t index = CharacterDataExtensions::IndexOfNonEquipItem(*entity, id);
    if (index < 0)
        return;
    const CharacterItem entry = entity->NonEquipItems().Get(index);
    if (CharacterRelatesDataExtensions::IsEmptySlot(entry) || amount < 1)
        return;
    if (Engine::Ref<BaseItem> item = entry.GetItem(); item && item->RestrictDealing()) {
        SendGameMessage(UITextKeys::UI_ERROR_ITEM_DEALING_RESTRICTED);
        return;
    }
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const int32_t limit = instance ? instance->dealingItemsLimit : 16;
    // With a limit of 16, the sixteenth entry passes (15 + 1) and a seventeenth is refused; a
    // limit of 0 or less turns the check off.
    if (limit > 0 && static_cast<int64_t>(_dealingItems.size()) + 1 > limit) {
        SendGameMessage(UITextKeys::UI_ERROR_REACHED_DEALING_ITEMS_LIMIT);
        return;
    }
    // Offering an id again replaces the earlier offer: 3, then 5, leaves one entry of 5 at the
    // end. A reverse iterator's base lies one element further on, so std::next(it).base() is the
    // very element that matched. The loop stops there, as erasing may invalidate its iterators.
    for (auto it = _dealingItems.rbegin(); it != _dealingItems.rend(); ++it) {
        if (it->id == id) {
            _dealingItems.erase(std::next(it).base());
            break;
        }
    }
    CharacterItem offered = entry.Clone(false);
    offered.amount = amount;
    _dealingItems.push_back(std::move(offered));
    SetDealingItems(_dealingItems);
}

void PlayerCharacterDealingComponent::CmdSetDealingSoftCurrency(int64_t amount)
{
    Engine::Ref<BasePlayerCharacterEntity> entity = Entity();
    if (!entity)
        return;
    if (_dealingState != DealingState::Dealing) {
        SendGameMessage(UITextKeys::UI_ERROR_INVALID_DEALING_STATE);
        return;
    }
    const int64_t owned = PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*entity);
    // Clamped, not refused: with 600 owned, 900 becomes 600 and -5 becomes 0. The tax is not
    // counted here but when locking.
    SetDealingSoftCurrency(std::max<int64_t>(0, std::min(amount, owned)));
}

void PlayerCharacterDealingComponent::CmdLockDealing()
{
    if (_dealingState != DealingState::Dealing) {
        SendGameMessage(UITextKeys::UI_ERROR_INVALID_DEALING_STATE);
        return;
    }
    if (!HaveEnoughSoftCurrency()) {
        SendGameMessage(UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY);
        return;
    }
    // From here on both offer commands above refuse changes, as they need state Dealing, and only
    // a newly accepted request leads back to that state.
    SetDealingState(DealingState::LockDealing);
}

void PlayerCharacterDealingComponent::CmdConfirmDealing()
{
    Engine::Ref<PlayerCharacterDealingComponent> partner = LinkedPartnerDealing();
    // The first side to confirm finds the partner in LockDealing and only stores its own state;
    // the second finds ConfirmDealing and goes on. A partner still in Dealing blocks the step,
    // since its offer could change.
    if (_dealingState != DealingState::LockDealing || !partner ||
        (partner->_dealingState != DealingState::LockDealing &&
         partner->_dealingState != DealingState::ConfirmDealing)) {
        SendGameMessage(UITextKeys::UI_ERROR_INVALID_DEALING_STATE);
        return;
    }
    if (!HaveEnoughSoftCurrency()) {
        SendGameMessage(UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY);
        return;
    }
    SetDealingState(DealingState::ConfirmDealing);
    if (partner->_dealingState != DealingState::ConfirmDealing)
        return;
    // The partner passed this test when it confirmed but may have spent currency since. From here
    // on a failed check ends the deal for both sides.
    if (!HaveEnoughSoftCurrency() || !partner->HaveEnoughSoftCurrency()) {
        SendGameMessage(UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY);
        partner->SendGameMessage(UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY);
        StopDealing();
        return;
    }
    // An offer that the inventory no longer covers (used or dropped since) ends the deal with nothing moved, so
    // that neither side pays for what the other cannot give.
    if (!DealingItemsCoveredByInventory() || !partner->DealingItemsCoveredByInventory()) {
        SendGameMessage(UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS);
        partner->SendGameMessage(UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS);
        StopDealing();
        return;
    }
    if (ExchangingDealingItemsWillOverwhelming()) {
        SendGameMessage(UITextKeys::UI_ERROR_ANOTHER_CHARACTER_WILL_OVERWHELMING);
        partner->SendGameMessage(UITextKeys::UI_ERROR_WILL_OVERWHELMING);
        StopDealing();
        return;
    }
    if (partner->ExchangingDealingItemsWillOverwhelming()) {
        SendGameMessage(UITextKeys::UI_ERROR_WILL_OVERWHELMING);
        partner->SendGameMessage(UITextKeys::UI_ERROR_ANOTHER_CHARACTER_WILL_OVERWHELMING);
        StopDealing();
        return;
    }
    // Each call moves one direction. The task report still needs the partner link, so StopDealing
    // has to come last.
    ExchangeDealingItemsAndSoftCurrency();
    partner->ExchangeDealingItemsAndSoftCurrency();
    UpdateQuestTaskDealing();
    StopDealing();
}

void PlayerCharacterDealingComponent::ExchangeDealingItemsAndSoftCurrency()
{
    Engine::Ref<BasePlayerCharacterEntity> giver = Entity();
    Engine::Ref<BasePlayerCharacterEntity> receiver = DealingCharacter();
    if (!giver || !receiver)
        return;
    // Matched entries leave this copy, while _dealingItems stays whole for the tax and the log
    // below.
    std::vector<CharacterItem> working(_dealingItems.begin(), _dealingItems.end());
    IRecordList<CharacterItem>& inventory = giver->NonEquipItems();
    const auto onIncrease = [&receiver](const CharacterItem& item) {
        receiver->OnRewardItem(RewardGivenType::Dealing, item);
    };
    // Walked from the end, so that removing entry i does not shift the entries still to be
    // visited.
    for (int32_t i = inventory.Count() - 1; i >= 0; --i) {
        CharacterItem entry = inventory.Get(i);
        for (int32_t j = static_cast<int32_t>(working.size()) - 1; j >= 0; --j) {
            const CharacterItem& offered = working[static_cast<std::size_t>(j)];
            if (offered.id != entry.id || entry.amount < offered.amount)
                continue;
            // The receiver gets the item before the giver's entry shrinks, so a failed increase
            // takes nothing away. Giving 4 of 10 leaves an entry of 6; giving all 10 removes or
            // empties it.
            if (!CharacterDataExtensions::IncreaseItems(*receiver, offered, onIncrease))
                continue;
            entry.amount -= offered.amount;
            if (entry.amount == 0)
                CharacterDataExtensions::RemoveOrPlaceEmptySlot(inventory, i);
            else
                inventory.Set(i, entry);
            working.erase(working.begin() + j);
            break;
        }
    }
    CharacterDataExtensions::FillEmptySlots(*giver, false);
    CharacterDataExtensions::FillEmptySlots(*receiver, false);
    // With 500 offered and a tax of 25, the giver loses 525 and the receiver gains 500; the tax
    // goes to neither side.
    PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(*giver, -GetRequiredSoftCurrency());
    PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(*receiver, _dealingSoftCurrency);
    receiver->OnRewardSoftCurrency(RewardGivenType::Dealing, _dealingSoftCurrency);
    if (const Engine::Ref<IServerLogHandlers>& logs = GameInstance::ServerLogHandlers())
        logs->LogExchangeDealingItemsAndSoftCurrency(*giver, *receiver, static_cast<int32_t>(_dealingSoftCurrency),
                                                     _dealingItems);
}

void PlayerCharacterDealingComponent::UpdateQuestTaskDealing()
{
    // Reports for both traders in one call, so it must run once per deal, not once per side. The
    // reports are not waited for, and a trader without a user id is skipped.
    const std::shared_ptr<IUserWebServices> services = IUserWebServices::Installed();
    const Engine::Ref<BasePlayerCharacterEntity> entity = Entity();
    if (!services || !entity)
        return;
    for (const Engine::Ref<BasePlayerCharacterEntity>& trader : {entity, DealingCharacter()})
        if (trader && !trader->UserId().empty())
            services->ReportTaskProgress(trader->UserId(), "Trade", "None", {}).Forget();
}

}  // namespace Korvane
