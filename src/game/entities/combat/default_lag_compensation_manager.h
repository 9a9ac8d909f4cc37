#pragma once

#include "game/entities/combat/lag_compensation_manager.h"

#include "engine/net/net_types.h"
#include "engine/net/network_types.h"
#include "engine/scene/component.h"

#include <tsl/ordered_map.h>

#include <vector>

namespace Korvane {

/// The lag compensation manager of the network manager's object. It decides once per frame, after the updates,
/// whether the next frame takes a pose snapshot; the entities take it. Rewinds run on the server only and cover the
/// entities that the connection observes.
class DefaultLagCompensationManager : public Engine::Component, public virtual ILagCompensationManager {
public:
    float snapShotInterval = 0.06f;
    int32_t maxHistorySize = 16;

    float SnapShotInterval() const override { return snapShotInterval; }
    int32_t MaxHistorySize() const override { return maxHistorySize; }
    bool ShouldStoreHitBoxesTransformHistory() const override { return _shouldStoreHitboxesTransformHistory; }
    bool SimulateHitBoxes(Engine::ConnectionId connectionId, int64_t rewindTime,
                          const std::function<void()>& action) override;
    bool BeginSimlateHitBoxes(Engine::ConnectionId connectionId, int64_t rewindTime) override;
    bool SimulateHitBoxesByHalfRtt(Engine::ConnectionId connectionId, const std::function<void()>& action) override;
    bool BeginSimlateHitBoxesByHalfRtt(Engine::ConnectionId connectionId) override;
    void EndSimulateHitBoxes() override;
    void AddDamageableEntity(DamageableEntity& entity) override;
    void RemoveDamageableEntity(DamageableEntity& entity) override;

    /// Decides the snapshot flag for the next frame; run after the frame's updates.
    void UpdateSnapShotFlag(float unscaledTime);

protected:
    void LateUpdate() override;

private:
    bool _shouldStoreHitboxesTransformHistory = false;
    tsl::ordered_map<Engine::ObjectId, Engine::Ref<DamageableEntity>> _damageableEntities;
    std::vector<Engine::Ref<DamageableEntity>> _simulatedDamageableEntities;
    float _lastHistoryStoreTime = 0;
};

}  // namespace Korvane
