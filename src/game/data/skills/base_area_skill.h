#pragma once

#include "game/data/skills/base_skill.h"

#include <cstdint>
#include <optional>

namespace Engine {
class NetworkIdentity;
}

namespace Korvane {

/// A skill aimed at a point on the ground within its cast distance. A client's aim controller keeps the point in
/// range; the server does not trust that and limits the point again before acting on it (LimitAimPoint).
class BaseAreaSkill : public BaseSkill {
public:
    IncrementalFloat castDistance;
    IncrementalFloat areaDuration;   ///< Seconds the spawned area lives.
    IncrementalFloat applyDuration;  ///< Seconds between two applications of its effect.
    bool overrideTargetDetectionLayerMask = false;
    std::int32_t targetDetectionLayerMask = 0;
    bool overrideGroundDetectionLayerMask = false;
    std::int32_t groundDetectionLayerMask = 0;
    AssetReferenceGameObject remoteTargetObjectPrefab;  ///< The marker that the aim controller shows at the point.
    const AssetReferenceGameObject& RemoteTargetObjectPrefab() const { return remoteTargetObjectPrefab; }
    /// The authored masks when overridden, else the game instance's target and area-skill ground masks (0 with
    /// no instance running).
    std::uint32_t TargetDetectionLayerMask() const;
    std::uint32_t GroundDetectionLayerMask() const;
    /// Through the local player's area-skill aim controller, with the level given as the one value of `data`; an
    /// aim of type None when no level (int) is given.
    AimPosition UpdateAimControls(glm::vec2 aimAxes, std::span<const std::any> data) override;
    void FinishAimControls(bool isCancel) override;

    Korvane::SkillType SkillType() const override { return Korvane::SkillType::Active; }
    bool HasCustomAimControls() const override { return true; }
    float GetCastDistance(const ISkillUser& user, std::int32_t level, bool isLeftHand) const override;
    float GetCastFov(const ISkillUser& user, std::int32_t level, bool isLeftHand) const override;
    /// The target's feet (its movement transform), not its aim point.
    glm::vec3 GetDefaultAttackAimPosition(const ISkillUser& user, std::int32_t level, bool isLeftHand,
                                          const Engine::Ref<IDamageableEntity>& target) const override;

    /// The point to act on. On the server, for a player user: none for a missing or non-finite point, and a point
    /// farther than the cast distance + 1 from the user on the ground plane is pulled back to that distance, its
    /// height kept. Everywhere else the point is used as sent.
    std::optional<glm::vec3> LimitAimPoint(const ISkillUser& user, std::int32_t level,
                                           const std::optional<glm::vec3>& aimPosition) const;

protected:
    /// Teleports the user to the point when there is one.
    static void WarpUser(ISkillUser& user, const std::optional<glm::vec3>& point);
    /// Server: an unspawned network copy of the area template at the point, turned as the gameplay rule turns the
    /// user's summons; the template is loaded and registered first when the network does not know it yet. Empty
    /// when that fails (logged).
    static Engine::Ref<Engine::NetworkIdentity> TakeAreaInstance(ISkillUser& user, const AssetReference& area,
                                                                 std::int32_t hashAssetId, const glm::vec3& point);
    /// Spawns the copy with a new object id and no owner; a copy that cannot be spawned is discarded.
    static bool SpawnAreaInstance(ISkillUser& user, Engine::NetworkIdentity& identity);
};

}  // namespace Korvane
