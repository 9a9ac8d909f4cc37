#pragma once

#include "game/entities/game_entity_component.h"

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/net/sync_field.h"

#include <cstdint>

namespace Korvane {

class BasePlayerCharacterEntity;
enum class UITextKeys : std::uint16_t;

enum class DuelingState : std::uint8_t {
    None = 0,
    Starting = 1,
    Started = 2,
    Timeout = 3,
};

/// A fight that two players agreed to: after a count-down they are enemies for a fixed time. The server keeps the
/// link between the duelists and the duel's clock and publishes the phase to every observer in one synchronised
/// byte; each duelist's owner is told when the duel starts and ends (naming the loser, none on a time-out).
/// Pitfall: the link is two one-way links; steps that touch the opponent check that its link points back.
class PlayerCharacterDuelingComponent : public BaseNetworkedGameEntityComponent<BasePlayerCharacterEntity> {
public:
    PlayerCharacterDuelingComponent();
    ~PlayerCharacterDuelingComponent() override;

    Engine::Event<const Engine::Ref<BasePlayerCharacterEntity>&> onRequestDueling;
    /// (opponent, count-down seconds, duel seconds).
    Engine::Event<const Engine::Ref<BasePlayerCharacterEntity>&, float, float> onStartDueling;
    /// The loser; none when the time ran out.
    Engine::Event<const Engine::Ref<BasePlayerCharacterEntity>&> onEndDueling;
    Engine::ObjectId DuelingCharacterObjectId = 0;
    /// Unscaled seconds at which the link was last set or cleared.
    float DuelingRequestTime = 0;

    Korvane::DuelingState State() const { return static_cast<Korvane::DuelingState>(duelingState.Value()); }
    bool DuelingStarting() const { return State() == Korvane::DuelingState::Starting; }
    bool DuelingStarted() const { return State() == Korvane::DuelingState::Started; }
    bool DuelingTimeout() const { return State() == Korvane::DuelingState::Timeout; }
    bool DuelingStartingOrStarted() const { return DuelingStarting() || DuelingStarted(); }
    float DuelingStartTime() const { return _duelingStartTime; }
    /// On the server a value of 0 or less also sets the phase to None.
    void SetDuelingStartTime(float value);
    float CountDownDuration() const { return _countDownDuration; }
    float DuelDuration() const { return _duelDuration; }
    /// The opponent; a link without a running duel lapses after the game's request duration.
    Engine::Ref<BasePlayerCharacterEntity> DuelingCharacter();
    void SetDuelingCharacter(Engine::Ref<BasePlayerCharacterEntity> value);
    /// Dead, or dueling is switched off by the game or the current map.
    bool DisableDueling();

    bool CallCmdSendDuelingRequest(Engine::ObjectId objectId);
    bool CallCmdAcceptDuelingRequest();
    bool CallCmdDeclineDuelingRequest();
    void CallOwnerReceiveDuelingRequest(Engine::ObjectId objectId);
    void CallOwnerAcceptedDuelingRequest(Engine::ObjectId objectId, float countDownDuration, float duelDuration);
    void CallOwnerEndDueling(Engine::ObjectId loserObjectId);

    void StartDueling(float countDownDuration, float duelDuration);
    void ClearDuelingData();
    void StopDueling();
    /// Server, once a second while a duel runs: a time-out ends it with no loser, a safe area with this duelist.
    void UpdateDueling();
    void EndDueling(const Engine::Ref<BasePlayerCharacterEntity>& loser);

    void EntityUpdate() override;
    void EntityOnDestroy() override;

protected:
    virtual void CmdSendDuelingRequest(Engine::ObjectId objectId);
    virtual void CmdAcceptDuelingRequest();
    virtual void CmdDeclineDuelingRequest();
    void TargetReceiveDuelingRequest(Engine::ObjectId objectId);
    void TargetAcceptedDuelingRequest(Engine::ObjectId objectId, float countDownDuration, float duelDuration);
    void TargetEndDueling(Engine::ObjectId loserObjectId);

    Engine::SyncField<uint8_t> duelingState{*this};

private:
    /// The opponent's dueling component when the opponent's link points back at this side.
    Engine::Ref<PlayerCharacterDuelingComponent> LinkedOpponentDueling();
    void SendGameMessage(UITextKeys key);

    float _duelingStartTime = -1;
    Engine::Ref<BasePlayerCharacterEntity> _duelingCharacter;
    float _countDownDuration = 0;
    float _duelDuration = 0;
    /// Set on the side that was asked: only that side may accept.
    bool _isRequested = false;
};

}  // namespace Korvane
