/*
 * Carries a duel from request to result through remote calls between the two players' clients and
 * the server. A request links both characters, an accept starts the clock on both components, and
 * the server then derives the phase from elapsed time in EntityUpdate while a repeating
 * UpdateDueling acts on it. Two fields carry the state: a positive _duelingStartTime means a duel
 * is running, and _duelingCharacter is this side's half of the link. Because the opponent is found
 * through that link, code that ends a duel must reach the opponent before clearing its own side.
 */
#include "game/entities/player/player_character_dueling_component.h"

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

namespace player_character_dueling_component {

float Now()
{
    // Request expiry and duel phases are both measured on this clock, so scaling game time does
    // not stretch or shorten them.
    return static_cast<float>(Engine::Time::UnscaledSeconds());
}

}  // namespace player_character_dueling_component

PlayerCharacterDuelingComponent::PlayerCharacterDuelingComponent()
{
    using Engine::CallKind;
    // Commands carry a client's wish to the server; the ToOwner calls below carry the server's
    // answer back to the client that owns this character.
    RegisterCall(CallKind::Command, &PlayerCharacterDuelingComponent::CmdSendDuelingRequest);
    RegisterCall(CallKind::Command, &PlayerCharacterDuelingComponent::CmdAcceptDuelingRequest);
    RegisterCall(CallKind::Command, &PlayerCharacterDuelingComponent::CmdDeclineDuelingRequest);
    RegisterCall(CallKind::ToOwner, &PlayerCharacterDuelingComponent::TargetReceiveDuelingRequest);
    RegisterCall(CallKind::ToOwner, &PlayerCharacterDuelingComponent::TargetAcceptedDuelingRequest);
    RegisterCall(CallKind::ToOwner, &PlayerCharacterDuelingComponent::TargetEndDueling);
}

PlayerCharacterDuelingComponent::~PlayerCharacterDuelingComponent() = default;

void PlayerCharacterDuelingComponent::SetDuelingStartTime(float value)
{
    _duelingStartTime = value;
    // Zero or less means no duel. The phase is synchronised from the server, so a client changes
    // just its local clock here; a positive value leaves the phase as it was.
    if (value <= 0 && IsServer())
        duelingState = static_cast<uint8_t>(Korvane::DuelingState::None);
}

Engine::Ref<BasePlayerCharacterEntity> PlayerCharacterDuelingComponent::DuelingCharacter()
{
    // A running duel keeps its link through the count-down as well as the fight.
    if (_duelingStartTime <= 0 && !DuelingStarted() && _duelingCharacter) {
        Engine::Ref<GameInstance> instance = GameInstance::Singleton();
        const float duration = instance ? instance->duelingRequestDuration : 5.0f;
        // Expiry happens on reading, without a timer: with a 5 second duration, a request stamped
        // at 100 is still returned at 104.9 and dropped at 105. This clears one side; the other
        // side's link lapses when it is read in turn.
        if (player_character_dueling_component::Now() - DuelingRequestTime >= duration) {
            _duelingCharacter = {};
            DuelingCharacterObjectId = 0;
            _isRequested = false;
        }
    }
    return _duelingCharacter;
}

void PlayerCharacterDuelingComponent::SetDuelingCharacter(Engine::Ref<BasePlayerCharacterEntity> value)
{
    _duelingCharacter = std::move(value);
    DuelingCharacterObjectId = _duelingCharacter ? _duelingCharacter->GetObjectId() : 0;
    // Setting a character leaves the flag untouched, so a caller that creates a request must set
    // it on both sides afterwards.
    if (!_duelingCharacter)
        _isRequested = false;
    DuelingRequestTime = player_character_dueling_component::Now();
}

bool PlayerCharacterDuelingComponent::DisableDueling()
{
    Engine::Ref<BasePlayerCharacterEntity> entity = Entity();
    // A missing entity counts as disabled, whereas a missing game instance or map places no
    // restriction.
    if (!entity || entity->CurrentHp() <= 0)
        return true;
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (instance && instance->disableDueling)
        return true;
    const Engine::Ref<BaseMapInfo>& map = BaseGameNetworkManager::CurrentMapInfo();
    return map && map->DisableDueling();
}

Engine::Ref<PlayerCharacterDuelingComponent> PlayerCharacterDuelingComponent::LinkedOpponentDueling()
{
    Engine::Ref<BasePlayerCharacterEntity> opponent = DuelingCharacter();
    Engine::Ref<BasePlayerCharacterEntity> self = Entity();
    if (!opponent || !opponent->Dueling || !self)
        return {};
    // Compares the raw field instead of calling the opponent's DuelingCharacter(), which could
    // expire the opponent's link as a side effect of this check.
    if (opponent->Dueling->_duelingCharacter != self)
        return {};
    return opponent->Dueling;
}

void PlayerCharacterDuelingComponent::SendGameMessage(UITextKeys key)
{
    if (const Engine::Ref<BasePlayerCharacterEntity> entity = Entity())
        SendGameMessageToPlayer(*entity, key);
}

// The local check gives the player an immediate message without a round trip; the server repeats
// it in the command. True means the command was sent, not that the request was accepted.
bool PlayerCharacterDuelingComponent::CallCmdSendDuelingRequest(Engine::ObjectId objectId)
{
    if (DisableDueling()) {
        ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_FEATURE_IS_DISABLED);
        return false;
    }
    Call(&PlayerCharacterDuelingComponent::CmdSendDuelingRequest, objectId);
    return true;
}

bool PlayerCharacterDuelingComponent::CallCmdAcceptDuelingRequest()
{
    Call(&PlayerCharacterDuelingComponent::CmdAcceptDuelingRequest);
    return true;
}

bool PlayerCharacterDuelingComponent::CallCmdDeclineDuelingRequest()
{
    Call(&PlayerCharacterDuelingComponent::CmdDeclineDuelingRequest);
    return true;
}

void PlayerCharacterDuelingComponent::CallOwnerReceiveDuelingRequest(Engine::ObjectId objectId)
{
    Call(&PlayerCharacterDuelingComponent::TargetReceiveDuelingRequest, objectId);
}

void PlayerCharacterDuelingComponent::CallOwnerAcceptedDuelingRequest(Engine::ObjectId objectId,
                                                                      float countDownDuration, float duelDuration)
{
    Call(&PlayerCharacterDuelingComponent::TargetAcceptedDuelingRequest, objectId, countDownDuration, duelDuration);
}

void PlayerCharacterDuelingComponent::CallOwnerEndDueling(Engine::ObjectId loserObjectId)
{
    Call(&PlayerCharacterDuelingComponent::TargetEndDueling, loserObjectId);
}

void PlayerCharacterDuelingComponent::TargetReceiveDuelingRequest(Engine::ObjectId objectId)
{
    Engine::Ref<BasePlayerCharacterEntity> requester;
    // If this client cannot resolve the id to an entity, the request passes without an event.
    if (Engine::Ref<Engine::NetworkManager> manager = Manager())
        if (NetworkBehaviourExtensions::TryGetEntityByObjectId(*manager, objectId, requester))
            onRequestDueling.Invoke(requester);
}

void PlayerCharacterDuelingComponent::TargetAcceptedDuelingRequest(Engine::ObjectId objectId, float countDownDuration,
                                                                   float duelDuration)
{
    Engine::Ref<BasePlayerCharacterEntity> opponent;
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    if (!manager || !NetworkBehaviourExtensions::TryGetEntityByObjectId(*manager, objectId, opponent))
        return;
    // Where this process is also the server, CmdAcceptDuelingRequest has already set up both
    // sides, so just the event below remains. A pure client builds both halves of the link itself
    // and starts the clock at its own time of arrival, not the server's.
    if (!IsServer() && opponent->Dueling) {
        SetDuelingCharacter(opponent);
        opponent->Dueling->SetDuelingCharacter(Entity());
        ClearDuelingData();
        opponent->Dueling->ClearDuelingData();
        StartDueling(countDownDuration, duelDuration);
        opponent->Dueling->StartDueling(countDownDuration, duelDuration);
    }
    onStartDueling.Invoke(opponent, countDownDuration, duelDuration);
}

void PlayerCharacterDuelingComponent::TargetEndDueling(Engine::ObjectId loserObjectId)
{
    Engine::Ref<BasePlayerCharacterEntity> loser;
    // An id of 0 stands for no loser and skips the lookup, so listeners receive an empty
    // reference.
    if (Engine::Ref<Engine::NetworkManager> manager = Manager(); manager && loserObjectId != 0)
        NetworkBehaviourExtensions::TryGetEntityByObjectId(*manager, loserObjectId, loser);
    // State is cleared before the event, so listeners already see this component without an
    // opponent or a running clock.
    StopDueling();
    onEndDueling.Invoke(loser);
}

void PlayerCharacterDuelingComponent::CmdSendDuelingRequest(Engine::ObjectId objectId)
{
    Engine::Ref<BasePlayerCharacterEntity> self = Entity();
    if (!self)
        return;
    if (DisableDueling()) {
        SendGameMessage(UITextKeys::UI_ERROR_FEATURE_IS_DISABLED);
        return;
    }
    Engine::Ref<BasePlayerCharacterEntity> target;
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    if (!manager || !NetworkBehaviourExtensions::TryGetEntityByObjectId(*manager, objectId, target) || target == self ||
        !target->Dueling) {
        SendGameMessage(UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND);
        return;
    }
    // A duelist in its own duel may not ask another: it would stop being its opponent's enemy.
    if (_duelingStartTime > 0 || target->Dueling->DuelingCharacter()) {
        SendGameMessage(UITextKeys::UI_ERROR_CHARACTER_IS_DUELING);
        return;
    }
    if (!self->IsGameEntityInDistance(target, true)) {
        SendGameMessage(UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR);
        return;
    }
    if (target->IsInSafeArea()) {
        SendGameMessage(UITextKeys::UI_ERROR_CHARACTER_IS_IN_SAFE_AREA);
        return;
    }
    SetDuelingCharacter(target);
    // The sender may still carry the flag from a request it received earlier; left set, it would
    // let the sender accept its own request.
    _isRequested = false;
    target->Dueling->SetDuelingCharacter(self);
    target->Dueling->_isRequested = true;
    target->Dueling->CallOwnerReceiveDuelingRequest(self->GetObjectId());
}

void PlayerCharacterDuelingComponent::CmdAcceptDuelingRequest()
{
    Engine::Ref<BasePlayerCharacterEntity> self = Entity();
    if (!self)
        return;
    // Only the asked side, with no duel running; a running duel is left alone.
    if (_duelingStartTime > 0 || (_duelingCharacter && !_isRequested)) {
        SendGameMessage(UITextKeys::UI_ERROR_CANNOT_ACCEPT_DUELING_REQUEST);
        return;
    }
    // Suppose A asks B and then C: A's link now names C, so B's accept finds no linked opponent.
    // StopDueling then clears B alone and leaves the request between A and C intact.
    Engine::Ref<PlayerCharacterDuelingComponent> opponent = LinkedOpponentDueling();
    if (!opponent || opponent->_duelingStartTime > 0) {
        SendGameMessage(UITextKeys::UI_ERROR_CANNOT_ACCEPT_DUELING_REQUEST);
        StopDueling();
        return;
    }
    // The raw field is certain to be set here, because the lookup above succeeded through it.
    Engine::Ref<BasePlayerCharacterEntity> opponentEntity = _duelingCharacter;
    if (!self->IsGameEntityInDistance(opponentEntity, true)) {
        SendGameMessage(UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR);
        StopDueling();
        return;
    }
    if (self->IsInSafeArea()) {
        SendGameMessage(UITextKeys::UI_ERROR_CHARACTER_IS_IN_SAFE_AREA);
        StopDueling();
        return;
    }
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const float countDown = instance ? instance->duelingCountDownDuration : 3.0f;
    const float duration = instance ? instance->duelingDuration : 180.0f;
    // Clearing resets the phase and the timer but keeps the link, which both sides need for the
    // rest of the duel. Both duelists and both owners get the same two durations, read once above.
    opponent->ClearDuelingData();
    opponent->StartDueling(countDown, duration);
    opponent->CallOwnerAcceptedDuelingRequest(self->GetObjectId(), countDown, duration);
    ClearDuelingData();
    StartDueling(countDown, duration);
    CallOwnerAcceptedDuelingRequest(opponentEntity->GetObjectId(), countDown, duration);
}

void PlayerCharacterDuelingComponent::CmdDeclineDuelingRequest()
{
    // A running duel ends only by its own rules, never by a decline.
    if (_duelingStartTime > 0)
        return;
    // Only an opponent whose link points back asked; a stale link names someone who now duels with another.
    if (Engine::Ref<PlayerCharacterDuelingComponent> opponent = LinkedOpponentDueling())
        opponent->SendGameMessage(UITextKeys::UI_ERROR_DUELING_REQUEST_DECLINED);
    SendGameMessage(UITextKeys::UI_ERROR_DUELING_REQUEST_DECLINED);
    StopDueling();
}

void PlayerCharacterDuelingComponent::StartDueling(float countDownDuration, float duelDuration)
{
    _duelingStartTime = player_character_dueling_component::Now();
    // A clock reading of exactly 0 would look like no duel, so it is raised to a tiny positive
    // value.
    if (_duelingStartTime <= 0)
        _duelingStartTime = 1e-6f;
    _countDownDuration = countDownDuration;
    _duelDuration = duelDuration;
    if (IsServer()) {
        duelingState = static_cast<uint8_t>(Korvane::DuelingState::Starting);
        // Cancelling first keeps a second start from leaving two repeating timers on the same
        // component.
        CancelInvoke(&PlayerCharacterDuelingComponent::UpdateDueling);
        InvokeRepeating(&PlayerCharacterDuelingComponent::UpdateDueling, 0.0f, 1.0f);
    }
}

void PlayerCharacterDuelingComponent::ClearDuelingData()
{
    // Going through the setter also returns the server's phase to None. The link and the stored
    // durations stay.
    SetDuelingStartTime(-1);
    CancelInvoke(&PlayerCharacterDuelingComponent::UpdateDueling);
}

void PlayerCharacterDuelingComponent::StopDueling()
{
    // The opponent must be looked up while this side's clock is still set. Clearing first would
    // make a long duel's link look like an old request: 60 seconds after a request with a 5 second
    // limit, DuelingCharacter() would drop it and the opponent would never be cleared.
    if (Engine::Ref<PlayerCharacterDuelingComponent> opponent = LinkedOpponentDueling()) {
        opponent->ClearDuelingData();
        opponent->SetDuelingCharacter({});
    }
    ClearDuelingData();
    SetDuelingCharacter({});
}

void PlayerCharacterDuelingComponent::UpdateDueling()
{
    Engine::Ref<BasePlayerCharacterEntity> self = Entity();
    if (!self)
        return;
    // Time-out is tested first, so a duelist standing in a safe area when time runs out does not
    // lose. The safe-area rule already applies during the count-down. Both duelists run this
    // timer, and the first to end the duel cancels the other's through StopDueling.
    if (DuelingTimeout())
        EndDueling({});
    else if (self->IsInSafeArea())
        EndDueling(self);
}

void PlayerCharacterDuelingComponent::EndDueling(const Engine::Ref<BasePlayerCharacterEntity>& loser)
{
    // Both owners get the same loser id, and the notices go out before StopDueling removes the
    // link used to find the opponent.
    const Engine::ObjectId loserId = loser ? loser->GetObjectId() : 0;
    if (Engine::Ref<PlayerCharacterDuelingComponent> opponent = LinkedOpponentDueling())
        opponent->CallOwnerEndDueling(loserId);
    CallOwnerEndDueling(loserId);
    StopDueling();
}

void PlayerCharacterDuelingComponent::EntityUpdate()
{
    const float now = player_character_dueling_component::Now();
    if (IsServer()) {
        if (_duelingStartTime > 0) {
            const float elapsed = now - _duelingStartTime;
            Korvane::DuelingState phase = Korvane::DuelingState::Starting;
            // With a start at 100, a count-down of 3 and a duel of 180, the phase is Starting up
            // to and including 103, Started up to 283 and Timeout after that. Timeout then stays
            // until the next UpdateDueling ends the duel.
            if (elapsed > _countDownDuration + _duelDuration)
                phase = Korvane::DuelingState::Timeout;
            else if (elapsed > _countDownDuration)
                phase = Korvane::DuelingState::Started;
            duelingState = static_cast<uint8_t>(phase);
        }
        return;
    }
    // Repairs an owner's copy that knows the opponent's id but holds no entity; the lookup is
    // tried again on each update until it succeeds.
    if (!IsOwnerClient() || !DuelingStartingOrStarted() || DuelingCharacterObjectId == 0 || _duelingCharacter)
        return;
    Engine::Ref<BasePlayerCharacterEntity> opponent;
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    if (!manager || !NetworkBehaviourExtensions::TryGetEntityByObjectId(*manager, DuelingCharacterObjectId, opponent) ||
        !opponent->Dueling)
        return;
    _duelingCharacter = opponent;
    opponent->Dueling->SetDuelingCharacter(Entity());
    // The opponent's copy takes over this side's clock, so both show the same remaining time.
    opponent->Dueling->_duelingStartTime = _duelingStartTime;
    opponent->Dueling->_countDownDuration = _countDownDuration;
    opponent->Dueling->_duelDuration = _duelDuration;
}

void PlayerCharacterDuelingComponent::EntityOnDestroy()
{
    // A duelist who leaves a started duel loses it; one who leaves in the count-down only drops the link.
    if (IsServer() && DuelingStarted())
        EndDueling(Entity());
}

}  // namespace Korvane
