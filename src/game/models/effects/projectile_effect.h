#pragma once

#include "game/core/pool_descriptor.h"

#include "engine/base/ref.h"
#include "engine/base/vector.h"

#include <memory>
#include <vector>

namespace Korvane {

class FxCollection;
class ImpactEffects;
struct ImpactEffectPlayingData;

/// A pooled tracer that flies forward from the muzzle for the shot's distance and shows each hit's impact as it
/// passes it; the impacts not yet passed show when it returns to its pool. Off a connected client, or for a shot it
/// cannot fly (no distance, no speed), it returns at once and shows nothing.
class ProjectileEffect : public PoolDescriptor {
public:
    float speed = 0;
    float lifeTime = 1;

    ProjectileEffect();
    ~ProjectileEffect() override;

    virtual void Setup(float distance, float speed, Engine::Ref<ImpactEffects> impactEffects, Engine::Vec3 launchOrigin,
                       const std::vector<ImpactEffectPlayingData>& impacts);
    /// Every frame with false; on return to the pool with true, which shows every pending impact.
    virtual void UpdateImpactEffects(bool pushingBack);
    virtual void PlayFx();
    virtual void StopFx();
    Korvane::FxCollection& FxCollection();
    /// Impacts not yet shown, nearest first.
    std::size_t PendingImpactCount() const;

    void InitPrefab() override;
    void OnGetInstance() override;

protected:
    void OnEnable() override;
    void Update() override;
    void OnPushBack() override;

private:
    void PlayImpact(const ImpactEffectPlayingData& impact);

    std::unique_ptr<Korvane::FxCollection> _fxCollection;
    bool _playFxOnEnable = false;
    Engine::Ref<ImpactEffects> _impactEffects;
    Engine::Vec3 _launchOrigin{0.0f};
    std::vector<ImpactEffectPlayingData> _impacts;
};

}  // namespace Korvane
