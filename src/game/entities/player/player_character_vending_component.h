#pragma once

#include "game/entities/game_entity_component.h"
#include "game/entities/player/vending_records.h"

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/net/sync_field.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

class BasePlayerCharacterEntity;
enum class UITextKeys : std::uint16_t;

/// A shop that a player opens where it stands, selling priced entries of its inventory for soft currency. Every
/// observer sees whether it is open and its title; only subscribed customers and the seller receive its list. The
/// server keeps the list, the customers and each customer's shop; nothing leaves the inventory before a sale.
/// Pitfall: a customer buys by index, so only a subscribed customer (who was sent the current list) may buy.
class PlayerCharacterVendingComponent : public BaseNetworkedGameEntityComponent<BasePlayerCharacterEntity> {
public:
    PlayerCharacterVendingComponent();
    ~PlayerCharacterVendingComponent() override;

    Engine::Event<const VendingItems&> onUpdateItems;
    Engine::Event<const VendingData&> onVendingDataChange;

    const VendingData& Data() const { return data.Value(); }
    /// Server: this shop's entries.
    const VendingItems& Items() const { return _items; }
    /// Server: the shop this character is subscribed to; none when not subscribed.
    const Engine::Ref<PlayerCharacterVendingComponent>& Store() const { return _store; }
    /// Server: the customers subscribed to this shop, in the order they came.
    const std::vector<Engine::Ref<PlayerCharacterVendingComponent>>& Customers() const { return _customers; }
    /// Dead, or vending is switched off by the game or the current map.
    bool DisableVending();

    // Owner client senders; false when nothing was sent.
    bool CallCmdStartVending(const std::string& title, const StartVendingItems& items);
    bool CallCmdStopVending();
    bool CallCmdSubscribe(Engine::ObjectId objectId);
    bool CallCmdUnsubscribe();
    bool CallCmdBuyItem(int32_t index);
    /// Server: sends a list to one connection.
    void CallTargetRpcNotifyItems(Engine::ConnectionId connectionId, const VendingItems& items);

    // Server operations.
    void StopVending();
    void AddCustomer(const Engine::Ref<PlayerCharacterVendingComponent>& customer);
    void RemoveCustomer(const Engine::Ref<PlayerCharacterVendingComponent>& customer);
    void NotifyItems();
    void SellItem(const Engine::Ref<PlayerCharacterVendingComponent>& buyer, int32_t index);

    void OnSetup() override;
    void EntityOnDestroy() override;

protected:
    virtual void CmdStartVending(std::string title, StartVendingItems items);
    virtual void CmdStopVending();
    virtual void CmdSubscribe(Engine::ObjectId objectId);
    virtual void CmdUnsubscribe();
    virtual void CmdBuyItem(int32_t index);
    void TargetRpcNotifyItems(VendingItems items);

    Engine::SyncField<VendingData> data{*this};

private:
    void SendGameMessage(UITextKeys key);
    void OnDataChange(bool isInitial, const VendingData& value);
    void OnDead();

    Engine::Ref<PlayerCharacterVendingComponent> _store;
    std::vector<Engine::Ref<PlayerCharacterVendingComponent>> _customers;
    VendingItems _items;
};

}  // namespace Korvane
