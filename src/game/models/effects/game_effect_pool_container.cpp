/*
 * Turns a container record into a playing copy: the template is loaded, a copy is taken from the
 * pool at the container's pose, and the copy is told to follow that container. PlayRandomEffect
 * picks one record and starts this without waiting for it.
 */
#include "game/models/effects/game_effect_pool_container.h"

#include "game/assets/remote_assets_manager.h"
#include "game/core/pool_system.h"
#include "game/models/effects/game_effect.h"

#include "engine/base/random.h"
#include "engine/device/platform.h"
#include "engine/scene/transform.h"

namespace Korvane {

namespace game_effect_pool_container_cpp {
// Takes its arguments by value because the load may outlast the record it was started from;
// BaseEquipmentEntity::PlayLaunch, for one, calls GetInstance on an element of a local vector.
Engine::Task<Engine::Ref<GameEffect>> Take(AssetReferenceGameEffect remotePrefab,
                                           Engine::Ref<Engine::Transform> container,
                                           Engine::Ref<Engine::AudioClip> customSound)
{
    Engine::Ref<GameEffect> prefab = co_await RemoteAssetsManager::GetOrLoadAssetAsync<GameEffect>(remotePrefab);
    // The container is tested after the load, since it may have been destroyed in the meantime.
    if (!prefab || !container)
        co_return Engine::Ref<GameEffect>();
    Engine::Ref<GameEffect> instance = PoolSystem::GetInstance(*prefab, container->Position(), container->Rotation());
    if (!instance)
        co_return Engine::Ref<GameEffect>();
    instance->SetFollowingTarget(container);
    // An empty customSound changes nothing here, and the effect keeps its own random sound.
    instance->ForcePlaySpecificAudioClip(customSound);
    co_return instance;
}
}  // namespace game_effect_pool_container_cpp

Engine::Task<Engine::Ref<GameEffect>> GameEffectPoolContainer::GetInstance(
    Engine::Ref<Engine::AudioClip> customSound) const
{
    return game_effect_pool_container_cpp::Take(remotePrefab, container, std::move(customSound));
}

void PoolingGameEffectsPlayer::PlayRandomEffect()
{
    if (Engine::Platform::IsServer() || poolingGameEffects.empty())
        return;
    const auto index = Engine::Random::Range(0, static_cast<int32_t>(poolingGameEffects.size()));
    poolingGameEffects[static_cast<std::size_t>(index)].GetInstance().Forget();
}

}  // namespace Korvane

#include "engine/base/describe.h"

DESCRIBE_RECORD(Korvane::GameEffectPoolContainer, FIELDS(effectSocket, container, remotePrefab));
DESCRIBE(Korvane::PoolingGameEffectsPlayer, Engine::Component, FIELDS(poolingGameEffects), METHODS(PlayRandomEffect));
