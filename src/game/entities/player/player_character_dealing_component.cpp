/*
 * Runs the handshake of a trade between two players: asking, accepting, declining, cancelling and
 * the clean-up on death or removal. Owner clients send commands; on the server these change the
 * state, offer and partner link, and owners hear of it through calls that raise events. A request
 * links both sides while their state stays None, accepting moves both to Dealing, and StopDealing
 * returns them to None with no link. Whatever needs the partner has to fetch it before the links
 * are cleared.
 */
#include "game/entities/player/player_character_dealing_component.h"

#include "game/data/world/map_info.h"
#include "game/entities/character/base_character_entity_search_inl.h"
#include "game/entities/game_entity_extensions.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/client_generic_actions.h"
#include "game/network/server_handlers.h"

#include "engine/base/time.h"
#include "engine/net/network_manager.h"

namespace Korvane {

namespace player_character_dealing_component {

float Now()
{
    return static_cast<float>(Engine::Time::UnscaledSeconds());
}

}  // namespace player_character_dealing_component

// Pairs each networked method with its direction: Command goes from the owner to the server,
// ToOwner comes back. The senders below pass these same method pointers to Call, so a new
// networked method belongs in this list too.
PlayerCharacterDealingComponent::PlayerCharacterDealingComponent()
{
    using Engine::CallKind;
    RegisterCall(CallKind::Command, &PlayerCharacterDealingComponent::CmdSendDealingRequest);
    RegisterCall(CallKind::Command, &PlayerCharacterDealingComponent::CmdAcceptDealingRequest);
    RegisterCall(CallKind::Command, &PlayerCharacterDealingComponent::CmdDeclineDealingRequest);
    RegisterCall(CallKind::Command, &PlayerCharacterDealingComponent::CmdSetDealingItem);
    RegisterCall(CallKind::Command, &PlayerCharacterDealingComponent::CmdSetDealingSoftCurrency);
    RegisterCall(CallKind::Command, &PlayerCharacterDealingComponent::CmdLockDealing);
    RegisterCall(CallKind::Command, &PlayerCharacterDealingComponent::CmdConfirmDealing);
    RegisterCall(CallKind::Command, &PlayerCharacterDealingComponent::CmdCancelDealing);
    RegisterCall(CallKind::ToOwner, &PlayerCharacterDealingComponent::TargetRpcReceiveDealingRequest);
    RegisterCall(CallKind::ToOwner, &PlayerCharacterDealingComponent::TargetRpcAcceptedDealingRequest);
    RegisterCall(CallKind::ToOwner, &PlayerCharacterDealingComponent::TargetRpcUpdateDealingState);
    RegisterCall(CallKind::ToOwner, &PlayerCharacterDealingComponent::TargetRpcUpdateAnotherDealingState);
    RegisterCall(CallKind::ToOwner, &PlayerCharacterDealingComponent::TargetRpcUpdateDealingSoftCurrency);
    RegisterCall(CallKind::ToOwner, &PlayerCharacterDealingComponent::TargetRpcUpdateAnotherDealingSoftCurrency);
    RegisterCall(CallKind::ToOwner, &PlayerCharacterDealingComponent::TargetRpcUpdateDealingItems);
    RegisterCall(CallKind::ToOwner, &PlayerCharacterDealingComponent::TargetRpcUpdateAnotherDealingItems);
}

PlayerCharacterDealingComponent::~PlayerCharacterDealingComponent() = default;

// Expiry is lazy: no timer runs, and the first read after its time drops an unanswered request.
// With a duration of 5 and a link stamped at 100, a read at 104.9 still returns the partner, while
// a read at 105 clears the link and returns none. Any state but None turns expiry off, so a
// running deal keeps its partner. Code that reads _dealingCharacter directly skips this check.
Engine::Ref<BasePlayerCharacterEntity> PlayerCharacterDealingComponent::DealingCharacter()
{
    if (_dealingState == DealingState::None && _dealingCharacter) {
        Engine::Ref<GameInstance> instance = GameInstance::Singleton();
        const float duration = instance ? instance->dealingRequestDuration : 5.0f;
        if (player_character_dealing_component::Now() - DealingRequestTime >= duration)
            SetDealingCharacter({});
    }
    return _dealingCharacter;
}

// Clearing the link also drops the asked mark, so the right to accept does not outlive its
// request. A non-empty value leaves the mark as it was, which is why CmdSendDealingRequest sets it
// on both sides itself. Only this side's link changes; callers handle the other one.
void PlayerCharacterDealingComponent::SetDealingCharacter(Engine::Ref<BasePlayerCharacterEntity> value)
{
    _dealingCharacter = std::move(value);
    if (!_dealingCharacter)
        _isRequested = false;
    DealingRequestTime = player_character_dealing_component::Now();
}

// A side without an entity counts as disabled too. The client asks this before it sends a request,
// and the server asks again when the command arrives.
bool PlayerCharacterDealingComponent::DisableDealing()
{
    Engine::Ref<BasePlayerCharacterEntity> entity = Entity();
    if (!entity || entity->CurrentHp() <= 0)
        return true;
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (instance && instance->disableDealing)
        return true;
    const Engine::Ref<BaseMapInfo>& map = BaseGameNetworkManager::CurrentMapInfo();
    return map && map->DisableDealing();
}

// Goes through DealingCharacter, so a lapsed request yields no partner, but reads the other side's
// link directly, so the check changes nothing there. If A links to B while B links to C, A gets
// nothing and B's deal with C stays untouched.
Engine::Ref<PlayerCharacterDealingComponent> PlayerCharacterDealingComponent::LinkedPartnerDealing()
{
    Engine::Ref<BasePlayerCharacterEntity> partner = DealingCharacter();
    if (!partner || !partner->Dealing)
        return {};
    Engine::Ref<BasePlayerCharacterEntity> back = partner->Dealing->_dealingCharacter;
    Engine::Ref<BasePlayerCharacterEntity> self = Entity();
    if (!back || !self || back != self)
        return {};
    return partner->Dealing;
}

void PlayerCharacterDealingComponent::SendGameMessage(UITextKeys key)
{
    if (const Engine::Ref<BasePlayerCharacterEntity> entity = Entity())
        SendGameMessageToPlayer(*entity, key);
}

// The state is stored before the partner is looked up: DealingCharacter lets an old link lapse
// only in state None, so on entering Dealing the link survives that lookup.
void PlayerCharacterDealingComponent::SetDealingState(Korvane::DealingState value)
{
    _dealingState = value;
    CallOwnerUpdateDealingState(value);
    if (Engine::Ref<BasePlayerCharacterEntity> partner = DealingCharacter(); partner && partner->Dealing)
        partner->Dealing->CallOwnerUpdateAnotherDealingState(value);
}

void PlayerCharacterDealingComponent::SetDealingSoftCurrency(int64_t value)
{
    _dealingSoftCurrency = value;
    CallOwnerUpdateDealingSoftCurrency(value);
    if (Engine::Ref<BasePlayerCharacterEntity> partner = DealingCharacter(); partner && partner->Dealing)
        partner->Dealing->CallOwnerUpdateAnotherDealingSoftCurrency(value);
}

void PlayerCharacterDealingComponent::SetDealingItems(const DealingCharacterItems& value)
{
    // CmdSetDealingItem edits _dealingItems in place and passes that same list here to have it
    // sent. A container must not be assigned from its own iterators, hence the address test.
    if (&value != &_dealingItems)
        _dealingItems.assign(value.begin(), value.end());
    CallOwnerUpdateDealingItems(_dealingItems);
    if (Engine::Ref<BasePlayerCharacterEntity> partner = DealingCharacter(); partner && partner->Dealing)
        partner->Dealing->CallOwnerUpdateAnotherDealingItems(_dealingItems);
}

// Cutting the link is left to the callers that end a deal, because CmdAcceptDealingRequest also
// uses this to start both sides from an empty offer.
void PlayerCharacterDealingComponent::ClearDealingData()
{
    SetDealingState(DealingState::None);
    SetDealingSoftCurrency(0);
    _dealingItems.clear();
}

void PlayerCharacterDealingComponent::EndDealOfGonePartner()
{
    // StopDealing clears link and state together, so a running state beside an empty link means
    // that the partner went away.
    if (_dealingState != DealingState::None && !_dealingCharacter) {
        ClearDealingData();
        SetDealingCharacter({});
    }
}

void PlayerCharacterDealingComponent::StopDealing()
{
    // The partner is fetched before anything is cleared, because the back-link test fails once
    // either link is gone. Without a link that points back, only this side is reset.
    Engine::Ref<PlayerCharacterDealingComponent> partner = LinkedPartnerDealing();
    if (partner) {
        partner->ClearDealingData();
        partner->SetDealingCharacter({});
    }
    ClearDealingData();
    SetDealingCharacter({});
}

// --- Owner client senders ---

bool PlayerCharacterDealingComponent::CallCmdSendDealingRequest(Engine::ObjectId objectId)
{
    // A refusal here is shown locally and nothing is sent. The other command senders below test
    // nothing and return true, leaving any refusal to the server.
    if (DisableDealing()) {
        ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_FEATURE_IS_DISABLED);
        return false;
    }
    Call(&PlayerCharacterDealingComponent::CmdSendDealingRequest, objectId);
    return true;
}

bool PlayerCharacterDealingComponent::CallCmdAcceptDealingRequest()
{
    Call(&PlayerCharacterDealingComponent::CmdAcceptDealingRequest);
    return true;
}

bool PlayerCharacterDealingComponent::CallCmdDeclineDealingRequest()
{
    Call(&PlayerCharacterDealingComponent::CmdDeclineDealingRequest);
    return true;
}

bool PlayerCharacterDealingComponent::CallCmdSetDealingItem(const std::string& id, int32_t amount)
{
    Call(&PlayerCharacterDealingComponent::CmdSetDealingItem, id, amount);
    return true;
}

bool PlayerCharacterDealingComponent::CallCmdSetDealingSoftCurrency(int64_t amount)
{
    Call(&PlayerCharacterDealingComponent::CmdSetDealingSoftCurrency, amount);
    return true;
}

bool PlayerCharacterDealingComponent::CallCmdLockDealing()
{
    Call(&PlayerCharacterDealingComponent::CmdLockDealing);
    return true;
}

bool PlayerCharacterDealingComponent::CallCmdConfirmDealing()
{
    Call(&PlayerCharacterDealingComponent::CmdConfirmDealing);
    return true;
}

bool PlayerCharacterDealingComponent::CallCmdCancelDealing()
{
    Call(&PlayerCharacterDealingComponent::CmdCancelDealing);
    return true;
}

// --- Server senders ---

void PlayerCharacterDealingComponent::CallOwnerReceiveDealingRequest(Engine::ObjectId objectId)
{
    Call(&PlayerCharacterDealingComponent::TargetRpcReceiveDealingRequest, objectId);
}

void PlayerCharacterDealingComponent::CallOwnerAcceptedDealingRequest(Engine::ObjectId objectId)
{
    Call(&PlayerCharacterDealingComponent::TargetRpcAcceptedDealingRequest, objectId);
}

void PlayerCharacterDealingComponent::CallOwnerUpdateDealingState(Korvane::DealingState state)
{
    Call(&PlayerCharacterDealingComponent::TargetRpcUpdateDealingState, state);
}

void PlayerCharacterDealingComponent::CallOwnerUpdateAnotherDealingState(Korvane::DealingState state)
{
    Call(&PlayerCharacterDealingComponent::TargetRpcUpdateAnotherDealingState, state);
}

void PlayerCharacterDealingComponent::CallOwnerUpdateDealingSoftCurrency(int64_t amount)
{
    Call(&PlayerCharacterDealingComponent::TargetRpcUpdateDealingSoftCurrency, amount);
}

void PlayerCharacterDealingComponent::CallOwnerUpdateAnotherDealingSoftCurrency(int64_t amount)
{
    Call(&PlayerCharacterDealingComponent::TargetRpcUpdateAnotherDealingSoftCurrency, amount);
}

void PlayerCharacterDealingComponent::CallOwnerUpdateDealingItems(const DealingCharacterItems& items)
{
    Call(&PlayerCharacterDealingComponent::TargetRpcUpdateDealingItems, items);
}

void PlayerCharacterDealingComponent::CallOwnerUpdateAnotherDealingItems(const DealingCharacterItems& items)
{
    Call(&PlayerCharacterDealingComponent::TargetRpcUpdateAnotherDealingItems, items);
}

// --- Owner calls on the client ---

void PlayerCharacterDealingComponent::TargetRpcReceiveDealingRequest(Engine::ObjectId objectId)
{
    // The request is only announced: the client stores no link yet, and an id that finds no player
    // entity raises no event.
    Engine::Ref<BasePlayerCharacterEntity> requester;
    if (Engine::Ref<Engine::NetworkManager> manager = Manager())
        if (NetworkBehaviourExtensions::TryGetEntityByObjectId(*manager, objectId, requester))
            onRequestDealing.Invoke(requester);
}

void PlayerCharacterDealingComponent::TargetRpcAcceptedDealingRequest(Engine::ObjectId objectId)
{
    Engine::Ref<BasePlayerCharacterEntity> partner;
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    if (!manager || !NetworkBehaviourExtensions::TryGetEntityByObjectId(*manager, objectId, partner))
        return;
    // The server has already linked both sides, so only a plain client sets the links, both ways,
    // on its own copies. The event follows in either case.
    if (!IsServer() && partner->Dealing) {
        SetDealingCharacter(partner);
        partner->Dealing->SetDealingCharacter(Entity());
    }
    onStartDealing.Invoke(partner);
}

void PlayerCharacterDealingComponent::TargetRpcUpdateDealingState(Korvane::DealingState state)
{
    // This and the update handlers below hand the value to listeners and store nothing, so a
    // listener that needs it later has to keep it.
    onUpdateDealingState.Invoke(state);
}

void PlayerCharacterDealingComponent::TargetRpcUpdateAnotherDealingState(Korvane::DealingState state)
{
    onUpdateAnotherDealingState.Invoke(state);
}

void PlayerCharacterDealingComponent::TargetRpcUpdateDealingSoftCurrency(int64_t amount)
{
    onUpdateDealingSoftCurrency.Invoke(amount);
}

void PlayerCharacterDealingComponent::TargetRpcUpdateAnotherDealingSoftCurrency(int64_t amount)
{
    onUpdateAnotherDealingSoftCurrency.Invoke(amount);
}

void PlayerCharacterDealingComponent::TargetRpcUpdateDealingItems(DealingCharacterItems items)
{
    onUpdateDealingItems.Invoke(items);
}

void PlayerCharacterDealingComponent::TargetRpcUpdateAnotherDealingItems(DealingCharacterItems items)
{
    onUpdateAnotherDealingItems.Invoke(items);
}

// --- Request, answer and cancel (server) ---

void PlayerCharacterDealingComponent::CmdSendDealingRequest(Engine::ObjectId objectId)
{
    Engine::Ref<BasePlayerCharacterEntity> self = Entity();
    if (!self)
        return;
    if (DisableDealing()) {
        SendGameMessage(UITextKeys::UI_ERROR_FEATURE_IS_DISABLED);
        return;
    }
    Engine::Ref<BasePlayerCharacterEntity> target;
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    if (!manager || !NetworkBehaviourExtensions::TryGetEntityByObjectId(*manager, objectId, target) || target == self ||
        !target->Dealing) {
        SendGameMessage(UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND);
        return;
    }
    // Leftovers of a vanished partner go first: this side's old state would fail the busy test
    // below, and the target's would make its later accept fail.
    EndDealOfGonePartner();
    target->Dealing->EndDealOfGonePartner();
    // A side in a deal of its own may not ask another: its partner would keep a link to it.
    if (_dealingState != DealingState::None || target->Dealing->DealingCharacter()) {
        // Also reached while the target has an open request that has not lapsed, even one from
        // this same player.
        SendGameMessage(UITextKeys::UI_ERROR_CHARACTER_IS_DEALING);
        return;
    }
    if (!self->IsGameEntityInDistance(target, true)) {
        SendGameMessage(UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR);
        return;
    }
    // A pending request of our own to someone else is replaced; that side's link then no longer points back.
    SetDealingCharacter(target);
    // This side may itself have been asked a moment ago and still hold the mark, which a non-empty
    // link does not reset. Left set, it would let the asker accept its own request.
    _isRequested = false;
    target->Dealing->SetDealingCharacter(self);
    target->Dealing->_isRequested = true;
    target->Dealing->CallOwnerReceiveDealingRequest(self->GetObjectId());
}

void PlayerCharacterDealingComponent::CmdAcceptDealingRequest()
{
    Engine::Ref<BasePlayerCharacterEntity> self = Entity();
    if (!self)
        return;
    // Only the asked side, before a deal runs; a running deal is left alone.
    if (_dealingState != DealingState::None || (_dealingCharacter && !_isRequested)) {
        SendGameMessage(UITextKeys::UI_ERROR_CANNOT_ACCEPT_DEALING_REQUEST);
        return;
    }
    // If A asked B and then C, A's link names C while B's still names A. B's accept then finds no
    // link back and is refused, and StopDealing resets B alone, leaving A's request to C open.
    Engine::Ref<PlayerCharacterDealingComponent> partner = LinkedPartnerDealing();
    if (!partner || partner->_dealingState != DealingState::None) {
        SendGameMessage(UITextKeys::UI_ERROR_CANNOT_ACCEPT_DEALING_REQUEST);
        StopDealing();
        return;
    }
    Engine::Ref<BasePlayerCharacterEntity> partnerEntity = _dealingCharacter;
    if (!self->IsGameEntityInDistance(partnerEntity, true)) {
        SendGameMessage(UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR);
        StopDealing();
        return;
    }
    // Old offers are wiped before the state changes, so both sides start with no items and 0
    // currency. Each owner is then sent the other side's id to look up its partner.
    partner->ClearDealingData();
    partner->SetDealingState(DealingState::Dealing);
    partner->CallOwnerAcceptedDealingRequest(self->GetObjectId());
    ClearDealingData();
    SetDealingState(DealingState::Dealing);
    CallOwnerAcceptedDealingRequest(partnerEntity->GetObjectId());
}

void PlayerCharacterDealingComponent::CmdDeclineDealingRequest()
{
    // Only a partner whose link points back asked; a stale link names someone who now deals with another.
    if (Engine::Ref<PlayerCharacterDealingComponent> partner = LinkedPartnerDealing())
        partner->SendGameMessage(UITextKeys::UI_ERROR_DEALING_REQUEST_DECLINED);
    SendGameMessage(UITextKeys::UI_ERROR_DEALING_REQUEST_DECLINED);
    StopDealing();
}

void PlayerCharacterDealingComponent::CmdCancelDealing()
{
    // Each side is told only if its own state shows a running deal, so withdrawing an unanswered
    // request sends no cancel message. The messages come before StopDealing, which resets those
    // states and the link.
    if (Engine::Ref<PlayerCharacterDealingComponent> partner = LinkedPartnerDealing();
        partner && partner->_dealingState != DealingState::None)
        partner->SendGameMessage(UITextKeys::UI_ERROR_DEALING_CANCELED);
    if (_dealingState != DealingState::None)
        SendGameMessage(UITextKeys::UI_ERROR_DEALING_CANCELED);
    StopDealing();
}

// --- Lifecycle ---

void PlayerCharacterDealingComponent::OnSetup()
{
    if (Engine::Ref<BasePlayerCharacterEntity> entity = Entity())
        entity->onDead.AddListener(*this, &PlayerCharacterDealingComponent::OnDead);
}

void PlayerCharacterDealingComponent::OnDead()
{
    if (IsServer())
        StopDealing();
}

void PlayerCharacterDealingComponent::EntityOnDestroy()
{
    // The listener comes off first; then the server ends the deal, so that the partner is not left
    // linked to an entity that is going away.
    if (Engine::Ref<BasePlayerCharacterEntity> entity = Entity())
        entity->onDead.RemoveListener(*this, &PlayerCharacterDealingComponent::OnDead);
    if (IsServer())
        StopDealing();
}

}  // namespace Korvane
