/*
 * Runs a player's shop from the opening request to the completed sale. The CallCmd methods send
 * from the client, and the matching Cmd methods do the work on the server, where one component
 * acts as a shop, as a customer of another shop, or both. Subscribing links the two sides: the
 * customer remembers the shop and the shop lists the customer. Buying passes from the customer's
 * component to the shop's SellItem, which moves items and currency and then sends out the
 * shortened list. The synced data carries only the open state and title, so entries travel
 * separately through NotifyItems.
 */
#include "game/entities/player/player_character_vending_component.h"

#include "game/character/character_data_queries.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data_extensions.h"
#include "game/data/items/base_item.h"
#include "game/data/world/map_info.h"
#include "game/entities/game_entity_extensions.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/client_generic_actions.h"
#include "game/network/server_handlers.h"
#include "game/network/server_log_handlers.h"
#include "game/rules/character_item_stacking.h"
#include "game/rules/gameplay_rule_types.h"

#include "engine/net/network_manager.h"

#include <algorithm>
#include <span>

namespace Korvane {

// Each method sent through Call or CallTo below is registered here with its direction; a new
// remote call needs its own entry.
PlayerCharacterVendingComponent::PlayerCharacterVendingComponent()
{
    using Engine::CallKind;
    RegisterCall(CallKind::Command, &PlayerCharacterVendingComponent::CmdStartVending);
    RegisterCall(CallKind::Command, &PlayerCharacterVendingComponent::CmdStopVending);
    RegisterCall(CallKind::Command, &PlayerCharacterVendingComponent::CmdSubscribe);
    RegisterCall(CallKind::Command, &PlayerCharacterVendingComponent::CmdUnsubscribe);
    RegisterCall(CallKind::Command, &PlayerCharacterVendingComponent::CmdBuyItem);
    RegisterCall(CallKind::ToOwner, &PlayerCharacterVendingComponent::TargetRpcNotifyItems);
}

PlayerCharacterVendingComponent::~PlayerCharacterVendingComponent() = default;

// A missing entity counts as disabled, whereas a missing game instance or map does not. It is
// asked before sending and again on the server, as the character can die in between.
bool PlayerCharacterVendingComponent::DisableVending()
{
    Engine::Ref<BasePlayerCharacterEntity> entity = Entity();
    if (!entity || entity->CurrentHp() <= 0)
        return true;
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (instance && instance->disableVending)
        return true;
    const Engine::Ref<BaseMapInfo>& map = BaseGameNetworkManager::CurrentMapInfo();
    return map && map->DisableVending();
}

// The message goes to the player of the component it is called on, so buyer->SendGameMessage in
// SellItem reaches the customer.
void PlayerCharacterVendingComponent::SendGameMessage(UITextKeys key)
{
    if (const Engine::Ref<BasePlayerCharacterEntity> entity = Entity())
        SendGameMessageToPlayer(*entity, key);
}

// Checking here gives the player an answer without a round trip; CmdStartVending repeats both
// checks, and its result is the one that counts.
bool PlayerCharacterVendingComponent::CallCmdStartVending(const std::string& title, const StartVendingItems& items)
{
    if (DisableVending()) {
        ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_FEATURE_IS_DISABLED);
        return false;
    }
    if (items.empty()) {
        ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_NO_START_VENDING_ITEMS);
        return false;
    }
    return Call(&PlayerCharacterVendingComponent::CmdStartVending, title, items);
}

bool PlayerCharacterVendingComponent::CallCmdStopVending()
{
    return Call(&PlayerCharacterVendingComponent::CmdStopVending);
}

bool PlayerCharacterVendingComponent::CallCmdSubscribe(Engine::ObjectId objectId)
{
    return Call(&PlayerCharacterVendingComponent::CmdSubscribe, objectId);
}

bool PlayerCharacterVendingComponent::CallCmdUnsubscribe()
{
    return Call(&PlayerCharacterVendingComponent::CmdUnsubscribe);
}

bool PlayerCharacterVendingComponent::CallCmdBuyItem(int32_t index)
{
    return Call(&PlayerCharacterVendingComponent::CmdBuyItem, index);
}

void PlayerCharacterVendingComponent::CallTargetRpcNotifyItems(Engine::ConnectionId connectionId,
                                                               const VendingItems& items)
{
    // The connection can be a customer's rather than the shop owner's; the call is still made on
    // the shop's component.
    CallTo(connectionId, &PlayerCharacterVendingComponent::TargetRpcNotifyItems, items);
}

void PlayerCharacterVendingComponent::TargetRpcNotifyItems(VendingItems items)
{
    onUpdateItems.Invoke(items);
}

// Builds a new list from the requested ids, dropping each entry that cannot be sold instead of
// refusing the whole request. Nothing is reserved in the inventory: a stack of 10 may be listed
// twice as 6, and after the first sale the remaining 4 make the second one fail.
void PlayerCharacterVendingComponent::CmdStartVending(std::string title, StartVendingItems items)
{
    Engine::Ref<BasePlayerCharacterEntity> entity = Entity();
    if (!entity)
        return;
    if (DisableVending()) {
        SendGameMessage(UITextKeys::UI_ERROR_FEATURE_IS_DISABLED);
        return;
    }
    if (items.empty()) {
        SendGameMessage(UITextKeys::UI_ERROR_NO_START_VENDING_ITEMS);
        return;
    }
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // A limit below 1 means no limit, as the check at the end of the loop shows; 16 applies only
    // without a game instance.
    const int32_t limit = instance ? instance->vendingItemsLimit : 16;
    _items.clear();
    for (const StartVendingItem& requested : items) {
        // A negative price would pay the buyer and drive the seller below zero.
        if (requested.id.empty() || requested.amount < 1 || requested.price < 0)
            continue;
        const int32_t index = CharacterDataExtensions::IndexOfNonEquipItem(*entity, requested.id);
        if (index < 0)
            continue;
        const CharacterItem entry = entity->NonEquipItems().Get(index);
        if (CharacterRelatesDataExtensions::IsEmptySlot(entry))
            continue;
        if (Engine::Ref<BaseItem> item = entry.GetItem(); item && item->RestrictDealing())
            continue;
        VendingItem onSale;
        // The copy must keep the inventory entry's id, because SellItem finds the seller's stack
        // by it. Its amount is then replaced by the amount offered, such as 5 out of a stack of
        // 20.
        onSale.item = entry.Clone(false);
        onSale.item.amount = requested.amount;
        onSale.price = requested.price;
        _items.push_back(std::move(onSale));
        // Only accepted entries count towards the limit, so rejected ones do not take up places.
        if (limit >= 1 && static_cast<int64_t>(_items.size()) >= limit)
            break;
    }
    if (_items.empty())
        SendGameMessage(UITextKeys::UI_ERROR_NO_START_VENDING_ITEMS);
    else
        data = VendingData{true, std::move(title)};
    // Customers who stayed subscribed buy by index: they must see the list that is now on sale.
    NotifyItems();
}

void PlayerCharacterVendingComponent::CmdStopVending()
{
    StopVending();
}

// No empty list is sent; clients learn of the closing from the synced data. Customers still hold
// this shop as their store, but with the customer list cleared SellItem turns them away until they
// subscribe again.
void PlayerCharacterVendingComponent::StopVending()
{
    data = VendingData{};
    _items.clear();
    _customers.clear();
}

void PlayerCharacterVendingComponent::AddCustomer(const Engine::Ref<PlayerCharacterVendingComponent>& customer)
{
    if (!customer)
        return;
    // A customer already listed gets no second copy of the list. CmdSubscribe removes the customer
    // first, so subscribing again does send it.
    if (std::find(_customers.begin(), _customers.end(), customer) != _customers.end())
        return;
    _customers.push_back(customer);
    CallTargetRpcNotifyItems(customer->ConnectionId(), _items);
}

void PlayerCharacterVendingComponent::RemoveCustomer(const Engine::Ref<PlayerCharacterVendingComponent>& customer)
{
    std::erase(_customers, customer);
}

// Empty references are dropped first, since the loop reads each customer's connection. The seller
// gets the list as well, without being a customer.
void PlayerCharacterVendingComponent::NotifyItems()
{
    std::erase_if(_customers, [](const Engine::Ref<PlayerCharacterVendingComponent>& c) { return !c; });
    for (const Engine::Ref<PlayerCharacterVendingComponent>& customer : _customers)
        CallTargetRpcNotifyItems(customer->ConnectionId(), _items);
    CallTargetRpcNotifyItems(ConnectionId(), _items);
}

void PlayerCharacterVendingComponent::CmdSubscribe(Engine::ObjectId objectId)
{
    Engine::Ref<BasePlayerCharacterEntity> seller;
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    // All checks come before the unsubscribe, so a failed request leaves the customer with the
    // shop it had.
    if (!manager || !NetworkBehaviourExtensions::TryGetEntityByObjectId(*manager, objectId, seller) ||
        !seller->Vending || !seller->Vending->Data().isStarted)
        return;
    // Leaving the old shop first keeps a customer in one shop at a time; otherwise the old one
    // would go on sending its list.
    CmdUnsubscribe();
    _store = seller->Vending;
    _store->AddCustomer(Engine::Ref<PlayerCharacterVendingComponent>(*this));
}

void PlayerCharacterVendingComponent::CmdUnsubscribe()
{
    if (!_store)
        return;
    _store->RemoveCustomer(Engine::Ref<PlayerCharacterVendingComponent>(*this));
    _store = {};
}

void PlayerCharacterVendingComponent::CmdBuyItem(int32_t index)
{
    // Without a subscription the request is dropped with no message.
    if (_store)
        _store->SellItem(Engine::Ref<PlayerCharacterVendingComponent>(*this), index);
}

// Tests everything before it changes anything, and taking the stock is both the last test and the
// first change. A refusal therefore leaves items, currency and the list as they were.
void PlayerCharacterVendingComponent::SellItem(const Engine::Ref<PlayerCharacterVendingComponent>& buyer, int32_t index)
{
    Engine::Ref<BasePlayerCharacterEntity> seller = Entity();
    Engine::Ref<BasePlayerCharacterEntity> buyerEntity =
        buyer ? buyer->Entity() : Engine::Ref<BasePlayerCharacterEntity>();
    if (!seller || !buyerEntity)
        return;
    // Only a subscribed customer was sent the list that the index points into.
    const bool isCustomer = std::find(_customers.begin(), _customers.end(), buyer) != _customers.end();
    if (!isCustomer || index < 0 || index >= static_cast<int32_t>(_items.size())) {
        buyer->SendGameMessage(UITextKeys::UI_ERROR_INVALID_ITEM_INDEX);
        return;
    }
    // A copy, because the entry is erased from the list before the log calls use it.
    const VendingItem onSale = _items[static_cast<std::size_t>(index)];
    // The price is for the whole entry, not for each unit: 5 potions listed at 100 cost 100
    // together.
    if (PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*buyerEntity) < onSale.price) {
        buyer->SendGameMessage(UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY);
        return;
    }
    // The stack is looked up by id at the time of sale because its place in the inventory may have
    // changed since it was listed.
    const int32_t sellerIndex = CharacterDataExtensions::IndexOfNonEquipItem(*seller, onSale.item.id);
    if (sellerIndex < 0) {
        buyer->SendGameMessage(UITextKeys::UI_ERROR_INVALID_ITEM_DATA);
        return;
    }
    // The check takes a span, so the single item is passed as a span of length 1.
    if (CharacterDataExtensions::IncreasingItemsWillOverwhelming(*buyerEntity,
                                                                 std::span<const CharacterItem>(&onSale.item, 1))) {
        buyer->SendGameMessage(UITextKeys::UI_ERROR_WILL_OVERWHELMING);
        return;
    }
    // Without adjusting to what is held: a short stack must refuse the sale, not sell what is not there.
    if (!CharacterDataExtensions::DecreaseItemsByIndex(*seller, sellerIndex, onSale.item.amount, false)) {
        SendGameMessage(UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS);
        return;
    }
    CharacterDataExtensions::IncreaseItems(*buyerEntity, onSale.item, [&buyerEntity](const CharacterItem& item) {
        buyerEntity->OnRewardItem(RewardGivenType::Vending, item);
    });
    // The seller receives exactly what the buyer pays: a price of 250 is -250 here and +250 on the
    // next line.
    PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(*buyerEntity, -static_cast<int64_t>(onSale.price));
    PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(*seller, onSale.price);
    seller->OnRewardSoftCurrency(RewardGivenType::Vending, onSale.price);
    // An entry is sold whole, and those after it move down by one: once index 0 is sold, the
    // former index 1 is 0. That is why a shop that stays open must send its list again.
    _items.erase(_items.begin() + index);
    if (_items.empty())
        StopVending();
    else
        NotifyItems();
    // Written once the sale is complete, one record from each side; the buyer comes first in one
    // and the seller in the other.
    if (const Engine::Ref<IServerLogHandlers>& logs = GameInstance::ServerLogHandlers()) {
        logs->LogBuyVendingItem(*buyerEntity, *seller, onSale.item, onSale.price);
        logs->LogSellVendingItem(*seller, *buyerEntity, onSale.item, onSale.price);
    }
}

// Each listener added here is removed in EntityOnDestroy; keep the two in step.
void PlayerCharacterVendingComponent::OnSetup()
{
    data.onChange.AddListener(*this, &PlayerCharacterVendingComponent::OnDataChange);
    if (Engine::Ref<BasePlayerCharacterEntity> entity = Entity())
        entity->onDead.AddListener(*this, &PlayerCharacterVendingComponent::OnDead);
}

// The initial value is passed on like any later change, so listeners cannot tell them apart.
void PlayerCharacterVendingComponent::OnDataChange(bool isInitial, const VendingData& value)
{
    onVendingDataChange.Invoke(value);
}

void PlayerCharacterVendingComponent::OnDead()
{
    // The shop's state is kept by the server, so a death noticed on a client must not close it
    // there.
    if (IsServer())
        StopVending();
}

void PlayerCharacterVendingComponent::EntityOnDestroy()
{
    BaseNetworkedGameEntityComponent::EntityOnDestroy();
    data.onChange.RemoveListener(*this, &PlayerCharacterVendingComponent::OnDataChange);
    if (Engine::Ref<BasePlayerCharacterEntity> entity = Entity())
        entity->onDead.RemoveListener(*this, &PlayerCharacterVendingComponent::OnDead);
}

}  // namespace Korvane
