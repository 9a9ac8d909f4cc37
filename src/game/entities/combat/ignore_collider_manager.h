#pragma once

#include "engine/base/ref.h"

#include <vector>

namespace Engine {
class Collider;
class Collider2D;
}  // namespace Engine

namespace Korvane {

struct EntityInfo;

struct IgnoreColliderInfo {
    bool defaultIgnoreStatus = false;
    Engine::Ref<Engine::Collider> colliderA;
    Engine::Ref<Engine::Collider> colliderB;
};

struct IgnoreColliderInfo2D {
    bool defaultIgnoreStatus = false;
    Engine::Ref<Engine::Collider2D> colliderA;
    Engine::Ref<Engine::Collider2D> colliderB;
};

/// Makes the own colliders of a combat object (a projectile, a thrown thing) ignore the colliders of the entity that
/// caused it, remembering each pair's previous state so that a reset puts it back. 3D and 2D pairs are kept and
/// restored apart. Pairs whose colliders were destroyed meanwhile are skipped on restore.
class IgnoreColliderManager {
public:
    IgnoreColliderManager(std::vector<Engine::Ref<Engine::Collider>> colliders,
                          std::vector<Engine::Ref<Engine::Collider2D>> collider2Ds);

    /// Restores the previous pairs, then makes every collider under the instigator's object ignore the own ones.
    void ResetAndSetIgnoreColliders(const EntityInfo& instigator);
    void ResetAndSetIgnoreCollider2Ds(const EntityInfo& instigator);
    void ResetIgnoreColliders();
    void ResetIgnoreCollider2Ds();
    void SetIgnoreColliders(const std::vector<Engine::Ref<Engine::Collider>>& colliders);
    void SetIgnoreColliders2D(const std::vector<Engine::Ref<Engine::Collider2D>>& colliders);

    std::size_t IgnoredPairCount() const { return _ignoreColliderInfos.size(); }
    std::size_t IgnoredPair2DCount() const { return _ignoreColliderInfo2Ds.size(); }

private:
    std::vector<IgnoreColliderInfo> _ignoreColliderInfos;
    std::vector<IgnoreColliderInfo2D> _ignoreColliderInfo2Ds;
    std::vector<Engine::Ref<Engine::Collider>> _colliders;
    std::vector<Engine::Ref<Engine::Collider2D>> _collider2Ds;
};

}  // namespace Korvane
