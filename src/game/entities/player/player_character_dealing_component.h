#pragma once

#include "game/entities/game_entity_component.h"
#include "game/entities/player/dealing_character_items.h"

#include "engine/base/event.h"
#include "engine/base/ref.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Korvane {

class BasePlayerCharacterEntity;
enum class UITextKeys : std::uint16_t;

enum class DealingState : std::uint8_t {
    None = 0,
    Dealing = 1,
    LockDealing = 2,
    ConfirmDealing = 3,
};

/// Direct trade of inventory items and soft currency between two nearby players. The server alone keeps each
/// side's state, offer and partner link and moves both offers in one exchange once both sides confirmed; owner
/// clients only send commands and raise the events of the calls they receive (they never store the state).
/// Pitfall: the partner link is two one-way links; every step that touches the partner checks that its link points
/// back, so a stale link never ends or changes someone else's deal.
class PlayerCharacterDealingComponent : public BaseNetworkedGameEntityComponent<BasePlayerCharacterEntity> {
public:
    static constexpr std::string_view LogTag = "PlayerCharacterDealingComponent";

    PlayerCharacterDealingComponent();
    ~PlayerCharacterDealingComponent() override;

    Engine::Event<const Engine::Ref<BasePlayerCharacterEntity>&> onRequestDealing;
    Engine::Event<const Engine::Ref<BasePlayerCharacterEntity>&> onStartDealing;
    Engine::Event<Korvane::DealingState> onUpdateDealingState;
    Engine::Event<Korvane::DealingState> onUpdateAnotherDealingState;
    Engine::Event<int64_t> onUpdateDealingSoftCurrency;
    Engine::Event<int64_t> onUpdateAnotherDealingSoftCurrency;
    Engine::Event<const DealingCharacterItems&> onUpdateDealingItems;
    Engine::Event<const DealingCharacterItems&> onUpdateAnotherDealingItems;
    /// Unscaled seconds at which the partner link was last set or cleared.
    float DealingRequestTime = 0;

    Korvane::DealingState DealingState() const { return _dealingState; }
    int64_t DealingSoftCurrency() const { return _dealingSoftCurrency; }
    const DealingCharacterItems& DealingItems() const { return _dealingItems; }
    /// The partner; an unanswered request lapses (and reads as none) after the game's request duration.
    Engine::Ref<BasePlayerCharacterEntity> DealingCharacter();
    /// Stores the link and stamps the request time.
    void SetDealingCharacter(Engine::Ref<BasePlayerCharacterEntity> value);

    /// Dead, or dealing is switched off by the game or the current map.
    bool DisableDealing();
    int64_t GetRequiredSoftCurrency();
    bool HaveEnoughSoftCurrency();
    /// True without a partner, or when the own offer would not fit into the partner's inventory.
    bool ExchangingDealingItemsWillOverwhelming();
    /// True when every offered entry is still held, with at least the offered amount, in the own inventory.
    bool DealingItemsCoveredByInventory();
    /// Moves the own offer and soft currency to the partner (one direction), charging the tax.
    void ExchangeDealingItemsAndSoftCurrency();
    void UpdateQuestTaskDealing();
    void StopDealing();
    void ClearDealingData();
    /// A partner that left in the middle of a deal (cut off, gone from the map) leaves this side's state behind,
    /// which would refuse every later deal: such a deal is over.
    void EndDealOfGonePartner();

    // Owner client senders.
    bool CallCmdSendDealingRequest(Engine::ObjectId objectId);
    bool CallCmdAcceptDealingRequest();
    bool CallCmdDeclineDealingRequest();
    bool CallCmdSetDealingItem(const std::string& id, int32_t amount);
    bool CallCmdSetDealingSoftCurrency(int64_t amount);
    bool CallCmdLockDealing();
    bool CallCmdConfirmDealing();
    bool CallCmdCancelDealing();

    // Server senders to this component's owner.
    void CallOwnerReceiveDealingRequest(Engine::ObjectId objectId);
    void CallOwnerAcceptedDealingRequest(Engine::ObjectId objectId);
    void CallOwnerUpdateDealingState(Korvane::DealingState state);
    void CallOwnerUpdateAnotherDealingState(Korvane::DealingState state);
    void CallOwnerUpdateDealingSoftCurrency(int64_t amount);
    void CallOwnerUpdateAnotherDealingSoftCurrency(int64_t amount);
    void CallOwnerUpdateDealingItems(const DealingCharacterItems& items);
    void CallOwnerUpdateAnotherDealingItems(const DealingCharacterItems& items);

    void OnSetup() override;
    void EntityOnDestroy() override;

protected:
    virtual void CmdSendDealingRequest(Engine::ObjectId objectId);
    virtual void CmdAcceptDealingRequest();
    virtual void CmdDeclineDealingRequest();
    virtual void CmdSetDealingItem(std::string id, int32_t amount);
    virtual void CmdSetDealingSoftCurrency(int64_t amount);
    virtual void CmdLockDealing();
    virtual void CmdConfirmDealing();
    virtual void CmdCancelDealing();

    void TargetRpcReceiveDealingRequest(Engine::ObjectId objectId);
    void TargetRpcAcceptedDealingRequest(Engine::ObjectId objectId);
    void TargetRpcUpdateDealingState(Korvane::DealingState state);
    void TargetRpcUpdateAnotherDealingState(Korvane::DealingState state);
    void TargetRpcUpdateDealingSoftCurrency(int64_t amount);
    void TargetRpcUpdateAnotherDealingSoftCurrency(int64_t amount);
    void TargetRpcUpdateDealingItems(DealingCharacterItems items);
    void TargetRpcUpdateAnotherDealingItems(DealingCharacterItems items);

private:
    void SetDealingState(Korvane::DealingState value);
    void SetDealingSoftCurrency(int64_t value);
    void SetDealingItems(const DealingCharacterItems& value);
    /// The partner's dealing component when the partner's link points back at this side.
    Engine::Ref<PlayerCharacterDealingComponent> LinkedPartnerDealing();
    void SendGameMessage(UITextKeys key);
    void OnDead();

    Korvane::DealingState _dealingState = Korvane::DealingState::None;
    int64_t _dealingSoftCurrency = 0;
    DealingCharacterItems _dealingItems;
    Engine::Ref<BasePlayerCharacterEntity> _dealingCharacter;
    /// Set on the side that was asked: only that side may accept.
    bool _isRequested = false;
};

}  // namespace Korvane
