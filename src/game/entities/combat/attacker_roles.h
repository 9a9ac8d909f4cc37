#pragma once

#include <cstdint>
#include <string>

namespace Engine {
class SceneObject;
}

namespace Korvane {

class BaseGameEntity;

/// What an attacker's peer may do with the hits it finds. Remote-owned: owned by the client of a remote player,
/// whose owner reports the hits instead of the server searching for them.
struct AttackerRoles {
    bool isClient = false;
    bool isServer = false;
    bool isOwnerClient = false;
    bool isOwnedByServer = false;
    bool isRemoteOwned = false;

    static AttackerRoles Of(const BaseGameEntity& attacker);
    /// Hits are searched on a peer that shows the game, or for the server's own attackers.
    bool SearchesHits() const { return isClient || isOwnedByServer; }
    bool AppliesDamage() const { return isServer && !isRemoteOwned; }
    bool ReportsHits() const { return isOwnerClient && isRemoteOwned; }
};

namespace AttackerRolesUtils {

/// The layers that attacks hit and those that stop them, from the running game instance (every layer without one).
uint32_t DamageEntityHitLayerMask();
uint32_t AttackObstacleLayerMask();
bool IsDamageableLayer(int32_t layer);
/// Whether the target is this attacker's peer's own copy (both spawned by one network manager). A process that runs
/// several peers over one scene holds a copy of the target per peer at one place; only its own may be struck. A
/// target that no manager spawned belongs to every peer.
bool IsOnSamePeer(const BaseGameEntity& attacker, const BaseGameEntity& target);
/// The name of the collider's shared physics material, else the object's tag.
std::string ImpactTag(const Engine::SceneObject& object);

}  // namespace AttackerRolesUtils

}  // namespace Korvane
