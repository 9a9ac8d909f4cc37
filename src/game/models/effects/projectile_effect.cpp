/*
 * Moves a tracer forward every frame and plays the impacts of its shot as it passes them. A use
 * starts with OnGetInstance, which clears the previous shot; Setup must follow it, as it stores
 * the impacts sorted by distance and plans the return. Update then consumes the list from the
 * front, and OnPushBack plays whatever is left.
 */
#include "game/models/effects/projectile_effect.h"

#include "game/entities/combat/raycast_damage_info.h"
#include "game/models/effects/fx_collection.h"
#include "game/models/effects/impact_effects.h"
#include "game/network/base_game_network_manager.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/device/platform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Korvane {

namespace projectile_effect_cpp {
bool IsConnectedClient()
{
    Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    return manager && manager->IsClientConnected();
}

float SquaredDistance(Engine::Vec3 a, Engine::Vec3 b)
{
    const Engine::Vec3 d = a - b;
    return glm::dot(d, d);
}
}  // namespace projectile_effect_cpp

ProjectileEffect::ProjectileEffect() = default;
// Needs the complete FxCollection for the unique_ptr member, so it cannot be defaulted in the
// header.
ProjectileEffect::~ProjectileEffect() = default;

std::size_t ProjectileEffect::PendingImpactCount() const
{
    return _impacts.size();
}

// Within the class this accessor hides the type of the same name, which is why the type is written
// with its namespace.
Korvane::FxCollection& ProjectileEffect::FxCollection()
{
    if (!_fxCollection)
        _fxCollection = std::make_unique<Korvane::FxCollection>(Owner());
    return *_fxCollection;
}

void ProjectileEffect::Setup(float distance, float speed, Engine::Ref<ImpactEffects> impactEffects,
                             Engine::Vec3 launchOrigin, const std::vector<ImpactEffectPlayingData>& impacts)
{
    namespace detail = projectile_effect_cpp;
    this->speed = speed;
    // A tracer without speed would never arrive (and never return): it has no flight at all.
    lifeTime = speed > 0 ? distance / speed : 0;
    // Example: a distance of 100 at speed 50 gives a flight of 2 seconds. Without a flight the
    // impacts are not stored at all, so the immediate return below has nothing to play.
    if (detail::IsConnectedClient() && lifeTime > 0) {
        PushBack(lifeTime);
        _impactEffects = std::move(impactEffects);
        _launchOrigin = launchOrigin;
        _impacts = impacts;
        // UpdateImpactEffects looks at the front alone, so the nearest impact must come first.
        // Squared distances sort the same as real ones and save the square root; equally distant
        // impacts keep the order they were given in.
        std::stable_sort(_impacts.begin(), _impacts.end(),
                         [origin = launchOrigin](const ImpactEffectPlayingData& a, const ImpactEffectPlayingData& b) {
                             return detail::SquaredDistance(a.point, origin) < detail::SquaredDistance(b.point, origin);
                         });
        return;
    }
    PushBack();
}

void ProjectileEffect::PlayImpact(const ImpactEffectPlayingData& impact)
{
    if (_impactEffects)
        _impactEffects->PlayEffect(impact.tag, impact.point,
                                   Engine::Rotation::LookRotation(Engine::Axis::Up, impact.normal));
}

void ProjectileEffect::UpdateImpactEffects(bool pushingBack)
{
    if (_impacts.empty())
        return;
    if (pushingBack) {
        // The list is emptied before the first impact plays, so none of them can be played twice
        // if this is entered again.
        const std::vector<ImpactEffectPlayingData> pending = std::move(_impacts);
        _impacts.clear();
        for (const ImpactEffectPlayingData& impact : pending)
            PlayImpact(impact);
        return;
    }
    const float travelled = projectile_effect_cpp::SquaredDistance(GetTransform().Position(), _launchOrigin);
    // Both sides are squared. Example: with impacts 10 and 30 from the origin and the tracer at
    // 20, 400 > 100 plays the first and 400 > 900 fails, so the second waits. A fast tracer may
    // pass several in one frame, hence the loop.
    while (!_impacts.empty() &&
           travelled > projectile_effect_cpp::SquaredDistance(_impacts.front().point, _launchOrigin)) {
        const ImpactEffectPlayingData impact = _impacts.front();
        _impacts.erase(_impacts.begin());
        PlayImpact(impact);
    }
}

void ProjectileEffect::PlayFx()
{
    if (Engine::Platform::IsServer())
        return;
    if (Owner().ActiveInHierarchy()) {
        FxCollection().Play();
        _playFxOnEnable = false;
    } else {
        // A copy may be asked to play while it is still inactive; the request is kept and OnEnable
        // carries it out.
        _playFxOnEnable = true;
    }
}

void ProjectileEffect::StopFx()
{
    FxCollection().Stop();
}

void ProjectileEffect::InitPrefab()
{
    if (!IsAlive() || !Owner().IsAlive()) {
        Engine::Log::Warning("ProjectileEffect", "The Projectile Effect is null, this should not happens");
        return;
    }
    FxCollection().InitPrefab();
    PoolDescriptor::InitPrefab();
}

void ProjectileEffect::OnGetInstance()
{
    PlayFx();
    _impactEffects = {};
    _impacts.clear();
    PoolDescriptor::OnGetInstance();
}

void ProjectileEffect::OnPushBack()
{
    StopFx();
    // Needs _impactEffects from this use, which stays set until the next OnGetInstance.
    UpdateImpactEffects(true);
    PoolDescriptor::OnPushBack();
}

void ProjectileEffect::OnEnable()
{
    if (_playFxOnEnable)
        PlayFx();
}

void ProjectileEffect::Update()
{
    Engine::Transform& transform = GetTransform();
    // Scaled by frame time: speed 50 and a frame of 0.02 seconds move it by 1. The move comes
    // first, so a hit passed in this frame also shows in this frame.
    transform.SetPosition(transform.Position() + transform.Forward() * (speed * Engine::Time::DeltaTime()));
    UpdateImpactEffects(false);
}

}  // namespace Korvane

DESCRIBE(Korvane::ProjectileEffect, Korvane::PoolDescriptor, FIELDS(speed, lifeTime));
