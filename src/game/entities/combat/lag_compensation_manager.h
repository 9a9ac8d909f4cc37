#pragma once

#include "engine/base/ref.h"
#include "engine/net/net_types.h"

#include <cstdint>
#include <functional>

namespace Korvane {

class DamageableEntity;

/// Keeps the server's recent hit-box poses usable for hits that a lagging client saw. A single component on the
/// network manager's object; entities find it there. Rewound boxes stay rewound until EndSimulateHitBoxes.
class ILagCompensationManager {
public:
    virtual ~ILagCompensationManager() = default;

    virtual float SnapShotInterval() const = 0;
    virtual int32_t MaxHistorySize() const = 0;
    /// True for the one frame after each snapshot interval has passed.
    virtual bool ShouldStoreHitBoxesTransformHistory() const = 0;
    virtual bool SimulateHitBoxes(Engine::ConnectionId connectionId, int64_t rewindTime,
                                  const std::function<void()>& action) = 0;
    virtual bool BeginSimlateHitBoxes(Engine::ConnectionId connectionId, int64_t rewindTime) = 0;
    virtual bool SimulateHitBoxesByHalfRtt(Engine::ConnectionId connectionId, const std::function<void()>& action) = 0;
    virtual bool BeginSimlateHitBoxesByHalfRtt(Engine::ConnectionId connectionId) = 0;
    virtual void EndSimulateHitBoxes() = 0;
    virtual void AddDamageableEntity(DamageableEntity& entity) = 0;
    virtual void RemoveDamageableEntity(DamageableEntity& entity) = 0;
};

}  // namespace Korvane
