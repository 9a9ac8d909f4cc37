/*
 * Keeps the pick-up state and loot lock of one drop, and holds the server-side steps that put
 * drops into the world. Start resets the life, IsAbleToLoot tells whether a character may take the
 * drop, and MarkPickedUp ends it. A new drop is made by Instantiate and then shown by Spawn or
 * thrown away by Discard, while a scene drop returns through RespawnSceneDrop. These steps look up
 * the server's network manager at each call and do nothing without one.
 */
#include "game/world/drop_life.h"

#include "game/core/physic_utils.h"
#include "game/entities/character/base_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/world/world_network.h"

#include "engine/base/random.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Korvane {

void DropLife::Start()
{
    _isPickedUp = false;
    _dropTime = Now();
}

float DropLife::Age() const
{
    return Now() - _dropTime;
}

bool DropLife::IsAbleToLoot(const std::vector<std::string>& looters, const BaseCharacterEntity& character) const
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const float lockDuration = instance ? instance->itemLootLockDuration : 5.0f;
    // The lock applies only to a non-empty looter list, and its last moment still counts: with the
    // 5 second fallback a stranger is refused at age 5.0 and let in just after. A listed looter
    // skips the age test but not the picked-up test.
    if (!looters.empty() && std::find(looters.begin(), looters.end(), character.Id()) == looters.end() &&
        Age() <= lockDuration)
        return false;
    return !_isPickedUp;
}

bool DropLife::MarkPickedUp()
{
    if (_isPickedUp)
        return false;
    _isPickedUp = true;
    return true;
}

float DropLife::Now()
{
    return static_cast<float>(Engine::Time::UnscaledSeconds());
}

bool DropLife::Is2D(const GameInstance* instance)
{
    return instance && instance->DimensionType() == DimensionType::Dimension2D;
}

Engine::Quat DropLife::RandomYaw()
{
    return Engine::Rotation::AngleAxis(static_cast<float>(Engine::Random::Range(0, 360)), Engine::Vec3(0, 1, 0));
}

void DropLife::SetLooters(std::vector<std::string>& into, const std::vector<std::string>& looters)
{
    // `into` must not be the same vector as `looters`, since this would empty the source before it
    // is read.
    into.clear();
    for (const std::string& looter : looters) {
        if (std::find(into.begin(), into.end(), looter) == into.end())
            into.push_back(looter);
    }
}

Engine::Vec3 DropLife::GroundedPosition(Engine::Vec3 position)
{
    // One buffer serves all calls, so calls must not overlap on different threads.
    static std::array<Engine::RaycastHit, 4> hits;
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (Is2D(instance.Get()))
        return position;
    const uint32_t mask = instance ? instance->GetItemDropGroundDetectionLayerMask() : 0xffffffffu;
    return PhysicUtils::FindGroundedPosition(position, hits, 100.0f, mask);
}

Engine::Ref<Engine::NetworkIdentity> DropLife::Instantiate(Engine::SceneObject& prefab, Engine::Vec3 position,
                                                           Engine::Quat rotation)
{
    Engine::Ref<Engine::NetworkManager> manager = FindServerNetworkManager();
    Engine::Ref<Engine::NetworkIdentity> prefabIdentity = prefab.GetComponent<Engine::NetworkIdentity>();
    if (!manager || !prefabIdentity)
        return {};
    Engine::Ref<Engine::NetworkIdentity> identity =
        manager->InstantiateSpawnable(prefabIdentity->hashAssetId, position, rotation);
    // The template is registered only after a failed attempt, then tried once more; a second
    // failure reaches the caller as an empty reference.
    if (!identity) {
        manager->RegisterSpawnable(prefab);
        identity = manager->InstantiateSpawnable(prefabIdentity->hashAssetId, position, rotation);
    }
    return identity;
}

void DropLife::Discard(Engine::NetworkIdentity& identity)
{
    if (Engine::Ref<Engine::NetworkManager> manager = FindServerNetworkManager())
        manager->Discard(identity);
}

bool DropLife::Spawn(Engine::NetworkIdentity& identity, float appearDuration)
{
    Engine::Ref<Engine::NetworkManager> manager = FindServerNetworkManager();
    if (!manager || !manager->Spawn(identity))
        return false;
    // Zero counts as a duration too; only a negative value skips the timed removal.
    if (appearDuration >= 0)
        manager->NetworkDestroy(identity, appearDuration);
    return true;
}

Engine::Task<> DropLife::RespawnSceneDrop(BaseGameEntity& drop, float delay, std::function<void()> restart)
{
    // Taken before the wait, because `drop` may be destroyed meanwhile and must not be touched
    // directly afterwards.
    Engine::Ref<BaseGameEntity> self(drop);
    // Rounded up to whole milliseconds, so a delay of 0.0625 seconds waits 63 and never ends early
    // by rounding.
    co_await Engine::Wait::Milliseconds(std::ceil(static_cast<double>(delay) * 1000.0));
    if (!self)
        co_return;
    Engine::Ref<Engine::NetworkManager> manager = FindServerNetworkManager();
    Engine::Ref<Engine::NetworkIdentity> identity = self->Owner().GetComponent<Engine::NetworkIdentity>();
    if (!manager || !identity)
        co_return;
    // The new life and the rotation are set before Spawn, so the drop appears with both in place.
    restart();
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    self->GetTransform().SetRotation(Is2D(instance.Get()) ? Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f) : RandomYaw());
    manager->Spawn(*identity, identity->sceneObjectId);
}

}  // namespace Korvane
