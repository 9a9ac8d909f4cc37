/*
 * Copies an attacker's network flags into a plain snapshot, from which the header's predicates
 * decide who searches for, applies or reports hits. The helpers beside it answer questions about
 * targets and layers, asking for the running game instance on each call. The snapshot does not
 * follow later changes of ownership, so it must be taken again after one.
 */
#include "game/entities/combat/attacker_roles.h"

#include "game/entities/base_game_entity.h"
#include "game/instance/game_instance.h"

#include "engine/net/network_manager.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"

namespace Korvane {

AttackerRoles AttackerRoles::Of(const BaseGameEntity& attacker)
{
    AttackerRoles roles;
    roles.isClient = attacker.IsClient();
    roles.isServer = attacker.IsServer();
    roles.isOwnerClient = attacker.IsOwnerClient();
    roles.isOwnedByServer = attacker.IsOwnedByServer();
    // A host's own player has isServer and isOwnerClient both true, so it is not remote-owned and
    // its hits apply directly. On a separate client isServer is false, so the same kind of player
    // is remote-owned and reports.
    roles.isRemoteOwned = !roles.isOwnedByServer && !(roles.isServer && roles.isOwnerClient);
    return roles;
}

namespace AttackerRolesUtils {

uint32_t DamageEntityHitLayerMask()
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance ? instance->GetDamageEntityHitLayerMask() : ~0u;
}

uint32_t AttackObstacleLayerMask()
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance ? instance->GetAttackObstacleLayerMask() : ~0u;
}

bool IsDamageableLayer(int32_t layer)
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // Without an instance no layer is damageable, the opposite default to the masks above.
    return instance && instance->IsDamageableLayer(layer);
}

bool IsOnSamePeer(const BaseGameEntity& attacker, const BaseGameEntity& target)
{
    // A target that no network manager spawned (a scene object not on the network) is every peer's.
    Engine::Ref<Engine::NetworkManager> targetManager = target.Manager();
    return !targetManager || targetManager.Get() == attacker.Manager().Get();
}

std::string ImpactTag(const Engine::SceneObject& object)
{
    if (Engine::Ref<Engine::Collider> collider = object.GetComponent<Engine::Collider>())
        if (!collider->MaterialName().empty())
            return collider->MaterialName();
    return object.Tag();
}

}  // namespace AttackerRolesUtils

}  // namespace Korvane
