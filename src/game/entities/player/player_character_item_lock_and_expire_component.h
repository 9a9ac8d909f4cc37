#pragma once

#include "game/entities/game_entity_component.h"

#include <cstdint>

namespace Korvane {

class BasePlayerCharacterEntity;

/// On the server, once a second: counts down the lock time of inventory items and removes expired items from the
/// inventory, the equipped items and the weapon sets. Passes skipped while the stats are rebuilt or the character is
/// dead keep their time, and the next pass subtracts all of it. Equipped and held items are never counted down.
class PlayerCharacterItemLockAndExpireComponent : public BaseGameEntityComponent<BasePlayerCharacterEntity> {
public:
    static constexpr float ITEM_UPDATE_DURATION = 1.0f;

    void EntityUpdate() override;
    /// One pass at `now` (Unix seconds), subtracting the accumulated time from the lock durations.
    void UpdateItems(int64_t now);

private:
    float _updatingTime = 0;
    float _deltaTime = 0;
};

}  // namespace Korvane
