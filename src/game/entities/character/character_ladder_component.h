#pragma once

#include "game/entities/game_entity_component.h"
#include "game/world/ladder_entrance.h"

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/base/vector.h"

#include <cstdint>
#include <optional>

namespace Korvane {

class BaseCharacterEntity;
class Ladder;

enum class EnterExitState : uint8_t {
    None = 0,
    Enter = 1,
    Exit = 2,
    ConfirmAwaiting = 3,
};

/// Lets a character climb ladders. The owning client's movement asks to enter or exit; the server checks and
/// confirms to every peer (itself included); each side then records the ladder and carries the character onto or
/// off it over the model's transition. The movement reads the state below to climb and to interpolate.
/// Pitfall: the enter confirmation names no ladder, so every side takes the entrance nearest to the character in its
/// own world; a client waiting for a confirmation that never comes is released after ConfirmAwaitingTimeout.
class CharacterLadderComponent : public BaseNetworkedGameEntityComponent<BaseCharacterEntity> {
public:
    static constexpr const char* LogTag = "CharacterLadderComponent";
    /// How far from the ladder's segment a character may stand when the server lets it enter.
    static constexpr float MaxEnterDistance = 5.0f;
    static constexpr float ConfirmAwaitingTimeout = 2.0f;

    CharacterLadderComponent();

    /// The entrance touched in the current frame; read in a later frame it gives none and forgets it.
    Engine::Ref<LadderEntrance> TriggeredLadderEntry();
    void SetTriggeredLadderEntry(Engine::Ref<LadderEntrance> entrance);

    Engine::Ref<Korvane::Ladder> ClimbingLadder;
    Korvane::EnterExitState EnterExitState = Korvane::EnterExitState::None;
    Engine::Vec3 EnterOrExitFromPosition{0.0f};
    Engine::Vec3 EnterOrExitToPosition{0.0f};
    float EnterOrExitTime = 0;  ///< Unscaled seconds.
    float EnterOrExitDuration = 0;
    float EnterOrExitEndTime() const { return EnterOrExitTime + EnterOrExitDuration; }

    void CallCmdEnterLadder();
    void CallCmdExitLadder(LadderEntranceType entranceType);
    void CallRpcConfirmEnterLadder(LadderEntranceType entranceType);
    void CallRpcConfirmExitLadder(LadderEntranceType entranceType);

    /// Server only: enters the nearest entrance's ladder, when the character stands near enough to it.
    void EnterLadder();
    /// Server only: leaves the ladder climbed through `entranceType`; an undefined type is ignored.
    void ExitLadder(LadderEntranceType entranceType);

    void EntityUpdate() override;

protected:
    virtual Engine::Task<> ConfirmEnterLadderTask(LadderEntranceType entranceType);
    virtual Engine::Task<> PlayEnterLadderAnimation(LadderEntranceType entranceType);
    virtual Engine::Task<> ConfirmExitLadderTask(LadderEntranceType entranceType);
    virtual Engine::Task<> PlayExitLadderAnimation(LadderEntranceType entranceType);

    void CmdEnterLadder();
    void CmdExitLadder(LadderEntranceType entranceType);
    void RpcConfirmEnterLadder(LadderEntranceType entranceType);
    void RpcConfirmExitLadder(LadderEntranceType entranceType);

private:
    float MovementHalfDepth();

    Engine::Ref<LadderEntrance> _triggeredLadderEntry;
    int64_t _lastTriggeredLadderEntryFrame = -1;
    std::optional<float> _confirmAwaitingSince;
};

}  // namespace Korvane
