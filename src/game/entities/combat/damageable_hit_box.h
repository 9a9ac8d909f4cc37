#pragma once

#include "game/data/game_data_helpers.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/combat/damageable_entity.h"

#include "engine/base/bounds.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Collider;
class Collider2D;
class Rigidbody;
class Rigidbody2D;
}  // namespace Engine

namespace Korvane {

/// One collider of a damageable entity that attacks strike. Damage reaches the entity only through ReceiveDamage,
/// scaled by the box's damageRate; everything else a box is asked (targeting, activation, hide) it answers for its
/// entity, with neutral answers once the entity is gone. On the server the entity records a short pose history per
/// box, which lets hit checks look at a past pose (GetTransformHistory) or move the box there (Rewind, Restore).
class DamageableHitBox : public Engine::Component,
                         public virtual IDamageableEntity,
                         public virtual IActivatableEntity,
                         public virtual IHoldActivatableEntity {
public:
    struct TransformHistory {
        int64_t Time = 0;  ///< Server timestamp, ms.
        Engine::Vec3 Position{0.0f};
        Engine::Quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Engine::Bounds Bounds;
    };

    /// The history's limit without a lag compensation manager.
    static constexpr int32_t DEFAULT_MAX_HISTORY_SIZE = 16;

    // Authored.
    HitBoxPosition position = HitBoxPosition::None;
    float damageRate = 1;

    /// The owning entity while it exists.
    Engine::Ref<Korvane::DamageableEntity> DamageableEntity() const;
    bool IsSetDamageableEntity() const { return _isSetDamageableEntity; }
    Engine::Ref<Engine::Transform> CacheTransform() const { return _cacheTransform; }
    Engine::Ref<Engine::Collider> CacheCollider() const { return _cacheCollider; }
    Engine::Ref<Engine::Rigidbody> CacheRigidbody() const { return _cacheRigidbody; }
    Engine::Ref<Engine::Collider2D> CacheCollider2D() const { return _cacheCollider2D; }
    Engine::Ref<Engine::Rigidbody2D> CacheRigidbody2D() const { return _cacheRigidbody2D; }
    /// The box's place in its entity's HitBoxes; sent in hit reports.
    uint8_t Index() const { return _index; }
    bool IsSetup() const { return _isSetup; }
    /// The collider's centre and unscaled size in the box's local space.
    Engine::Vec3 BoundsOffset() const { return _boundsOffset; }
    Engine::Vec3 BoundsSize() const { return _boundsSize; }
    /// The collider's box in world space now.
    Engine::Bounds Bounds() const;
    std::size_t HistoryCount() const { return _histories.size(); }
    /// Oldest first; `index` below HistoryCount().
    const TransformHistory& HistoryAt(std::size_t index) const
    {
        return _histories[(_historyStart + index) % _histories.size()];
    }

    /// Gives its ring, emptied, to the next box that records a pose.
    ~DamageableHitBox() override;

    virtual void Setup(uint8_t index);
    /// Server only: skipped for a dead entity or an instigator that may not damage it.
    virtual void ReceiveDamage(Engine::Vec3 fromPosition, const EntityInfo& instigator, const DamageMap& damageAmounts,
                               const CharacterItem& weapon, Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                               int32_t randomSeed);
    /// Scales a copy of the amounts by damageRate (the caller's map is kept for its later hits) and applies them.
    virtual void ReceiveDamageWithoutConditionCheck(Engine::Vec3 fromPosition, const EntityInfo& instigator,
                                                    const DamageMap& damageAmounts, const CharacterItem& weapon,
                                                    Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                                                    int32_t randomSeed);

    /// Keeps at most the lag compensation manager's MaxHistorySize entries (16 without one).
    void AddTransformHistory(int64_t time);
    /// The same with the limit given (at least 1), for a caller that has already looked it up.
    void AddTransformHistory(int64_t time, int32_t maxSize);
    /// Starts loading the box's own fields that the next AddTransformHistory and PrefetchHistory read, for a walk
    /// that fetches a stage ahead; needs only the box's address. Changes nothing.
    void PrefetchFields() const noexcept;
    /// Starts loading what the next AddTransformHistory reads (the transform's world pose, the pose last recorded and
    /// the slot the entry takes), so that a caller recording several boxes waits for their memory once. Changes
    /// nothing.
    void PrefetchHistory() const;
    /// The pose at `rewindTime`, interpolated between the stored entries and the current pose; a time older than the
    /// history gives the oldest entry.
    TransformHistory GetTransformHistory(int64_t currentTime, int64_t rewindTime) const;
    void Rewind(int64_t currentTime, int64_t rewindTime);
    void Restore();

    // IDamageableEntity.
    bool IsImmune() const override;
    int32_t CurrentHp() const override;
    void SetCurrentHp(int32_t value) override;
    Engine::Ref<Engine::Transform> OpponentAimTransform() const override;
    Engine::Ref<Korvane::SafeArea> SafeArea() const override;
    void SetSafeArea(Engine::Ref<Korvane::SafeArea> value) override;
    bool IsInSafeArea() const override;
    bool CanReceiveDamageFrom(const EntityInfo& instigator) const override;

    // IGameEntity.
    Engine::Ref<BaseGameEntity> Entity() override;
    Engine::Ref<Engine::NetworkIdentity> Identity() const override;
    void PrepareRelatesData() override;
    EntityInfo GetInfo() const override;
    bool IsHide() const override;
    bool IsRevealsHide() const override;
    bool IsBlind() const override;

    // Targeting and activation; without an entity the box answers for itself.
    Engine::Transform& EntityTransform() const override;
    Engine::SceneObject& EntityGameObject() const override;
    bool SetAsTargetInOneClick() const override;
    bool NotBeingSelectedOnClick() const override;
    float GetActivatableDistance() const override;
    bool ShouldClearTargetAfterActivated() const override;
    bool ShouldBeAttackTarget() const override;
    bool ShouldNotActivateAfterFollowed() const override;
    bool CanActivate() const override;
    void OnActivate() override;
    bool CanHoldActivate() const override;
    void OnHoldActivate() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    TransformHistory CurrentPose(int64_t time) const;

    mutable bool _isSetDamageableEntity = false;
    mutable Engine::Ref<Korvane::DamageableEntity> _damageableEntity;
    Engine::Ref<Engine::Transform> _cacheTransform;
    Engine::Ref<Engine::Collider> _cacheCollider;
    Engine::Ref<Engine::Rigidbody> _cacheRigidbody;
    Engine::Ref<Engine::Collider2D> _cacheCollider2D;
    Engine::Ref<Engine::Rigidbody2D> _cacheRigidbody2D;
    uint8_t _index = 0;
    bool _isSetup = false;
    Engine::Vec3 _defaultLocalPosition{0.0f};
    Engine::Quat _defaultLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// A ring once full: the oldest entry is at _historyStart, and a new one takes its place. Its memory comes from a
    /// destroyed box where there is one (boxes come and go with every killed and respawned monster), sized to the
    /// limit at the first entry.
    std::vector<TransformHistory> _histories;
    std::size_t _historyStart = 0;
    /// The pose last recorded and the transform's pose version it was read at: while the version stands, nothing
    /// above or at the box has moved, so the next entry is the same pose at a new time.
    TransformHistory _lastPose;
    uint32_t _lastPoseVersion = 0;
    bool _hasLastPose = false;
    Engine::Vec3 _boundsOffset{0.0f};
    Engine::Vec3 _boundsSize{0.0f};
};

/// The hit box kind of characters.
class CharacterHitBox : public DamageableHitBox {};

}  // namespace Korvane
