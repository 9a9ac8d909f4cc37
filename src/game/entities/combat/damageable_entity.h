#pragma once

#include "game/data/game_data_helpers.h"
#include "game/entities/base_game_entity.h"
#include "game/rules/gameplay_rule_types.h"

#include "engine/base/authored_event.h"

#include <cstdint>
#include <vector>

namespace Korvane {

class BaseSkill;
class DamageableHitBox;
class ILagCompensationManager;
class SafeArea;
struct CharacterBuff;
struct CharacterItem;
struct EntityInfo;

enum class HitBoxPosition : int32_t {
    None = 0,
    Head = 1,
    Body = 2,
};

enum class HitEffectsSourceType : uint8_t {
    None = 0,
    DamageElement = 1,
    Skill = 2,
};

/// What hit boxes and rules see of anything that takes damage.
class IDamageableEntity : public virtual IGameEntity {
public:
    virtual bool IsImmune() const = 0;
    virtual int32_t CurrentHp() const = 0;
    virtual void SetCurrentHp(int32_t value) = 0;
    virtual Engine::Ref<Engine::Transform> OpponentAimTransform() const = 0;
    virtual Engine::Ref<Korvane::SafeArea> SafeArea() const = 0;
    virtual void SetSafeArea(Engine::Ref<Korvane::SafeArea> value) = 0;
    virtual bool IsInSafeArea() const = 0;
    virtual bool CanReceiveDamageFrom(const EntityInfo& instigator) const = 0;
};

/// The base of everything that takes damage (characters, buildings, harvestables, vehicles). Damage is applied only
/// on the server and only through a hit box; HP and immunity are synchronised fields written by the server.
/// `attacker` in the damage events is empty when the instigator's entity no longer exists.
class DamageableEntity : public BaseGameEntity, public virtual IDamageableEntity {
public:
    static constexpr float EXIT_SAFE_AREA_INVINCIBLE_DURATION = 3.0f;

    DamageableEntity();
    ~DamageableEntity() override;

    // Authored.
    Engine::Ref<Engine::Transform> combatTextTransform;
    Engine::Ref<Engine::Transform> opponentAimTransform;
    bool isStaticHitBoxes = false;
    Engine::AuthoredEvent<> onNormalDamageHit;
    Engine::AuthoredEvent<> onCriticalDamageHit;
    Engine::AuthoredEvent<> onBlockedDamageHit;
    Engine::AuthoredEvent<> onDamageMissed;

    /// (position, fromPosition, attacker, damageAmounts, weapon, skill, skillLevel), before damage is computed.
    using ReceiveDamageDelegate =
        Engine::Event<HitBoxPosition, Engine::Vec3, Engine::Ref<IGameEntity>, const DamageMap&, const CharacterItem&,
                      Engine::Ref<BaseSkill>, int32_t>;
    /// (position, fromPosition, attacker, combatAmountType, totalDamage, weapon, skill, skillLevel, buff,
    /// isDamageOverTime), after damage was applied.
    using ReceivedDamageDelegate =
        Engine::Event<HitBoxPosition, Engine::Vec3, Engine::Ref<IGameEntity>, CombatAmountType, int32_t,
                      const CharacterItem&, Engine::Ref<BaseSkill>, int32_t, const CharacterBuff&, bool>;

    Engine::Event<int32_t> onCurrentHpChange;
    ReceiveDamageDelegate onReceiveDamage;
    ReceivedDamageDelegate onReceivedDamage;

    /// Unscaled seconds of the last frame inside a safe area.
    float LastInSafeAreaTime = 0;
    /// Indexed by each box's byte index.
    std::vector<Engine::Ref<DamageableHitBox>> HitBoxes;

    Engine::Ref<Engine::Transform> OpponentAimTransform() const override;
    Engine::Ref<Korvane::SafeArea> SafeArea() const override;
    void SetSafeArea(Engine::Ref<Korvane::SafeArea> value) override;
    bool IsInSafeArea() const override;
    /// The synchronised flag, in a safe area, or less than 3 s since leaving one.
    bool IsImmune() const override;
    virtual void SetIsImmune(bool value);
    int32_t CurrentHp() const override;
    void SetCurrentHp(int32_t value) override;
    virtual int32_t MaxHp() const = 0;
    float HpRate() const;

    /// The server's damage pipeline; called only by a hit box.
    void ApplyDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                     const DamageMap& damageAmounts, const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                     int32_t skillLevel, int32_t randomSeed);
    virtual void ReceivingDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                                 const DamageMap& damageAmounts, const CharacterItem& weapon,
                                 Engine::Ref<BaseSkill> skill, int32_t skillLevel);
    /// Computes and applies one hit. `damageAmounts` is the hit's own copy: a change made here (a character's
    /// absorption) is what ReceivedDamage and every later step read.
    virtual void ApplyReceiveDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                                    DamageMap& damageAmounts, const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                                    int32_t skillLevel, int32_t randomSeed, CombatAmountType& combatAmountType,
                                    int32_t& totalDamage) = 0;
    virtual void ReceivedDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                                const DamageMap& damageAmounts, CombatAmountType combatAmountType, int32_t totalDamage,
                                const CharacterItem& weapon, Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                                const CharacterBuff& buff, bool isDamageOverTime);
    bool CanReceiveDamageFrom(const EntityInfo& instigator) const override;
    bool IsAlly(const EntityInfo& entityInfo) const;
    bool IsEnemy(const EntityInfo& entityInfo) const;
    bool IsNeutral(const EntityInfo& entityInfo) const;
    void CallRpcAppendCombatText(CombatAmountType combatAmountType, HitEffectsSourceType hitEffectsSourceType,
                                 int32_t hitEffectsSourceDataId, int32_t amount);
    virtual void PlayHitEffects(CombatAmountType combatAmountType, HitEffectsSourceType hitEffectsSourceType,
                                int32_t hitEffectsSourceDataId);
    virtual void PlayHitAnimation();
    virtual void SetModelIsDead(bool isDead);
    void RewindHitBoxes(int64_t targetTime);
    void RestoreHitBoxes();
    void AddHitBoxesTransformHistory(int64_t time);
    /// The same with the history's limit given, for a caller that holds the lag compensation manager already.
    void AddHitBoxesTransformHistory(int64_t time, int32_t maxSize);
    void PrefetchHitBoxHistory(int stage) const noexcept override;
    /// The lag compensation manager on the object of the entity's network manager, or none. Kept while both live,
    /// so that the snapshot of every frame does not search the manager's components again.
    Engine::Ref<ILagCompensationManager> LagCompensationManager() const;
    /// Builds one trigger box around the entity's own colliders when it has no hit boxes.
    void CreateHitBoxes();

    /// The hit notices of the server's received-damage handler, joined and left through the wake and destroy hooks.
    void OnReceivedDamage_DamageHitNotify(HitBoxPosition position, Engine::Vec3 fromPosition,
                                          Engine::Ref<IGameEntity> attacker, CombatAmountType combatAmountType,
                                          int32_t totalDamage, const CharacterItem& weapon,
                                          Engine::Ref<BaseSkill> skill, int32_t skillLevel, const CharacterBuff& buff,
                                          bool isDamageOverTime);

    Engine::Ref<Engine::NetworkIdentity> Identity() const override { return BaseGameEntity::Identity(); }
    void OnSetup() override;

protected:
    void InitialRequiredComponents() override;
    void EntityStart() override;
    void EntityOnDestroy() override;
    void EntityUpdate() override;
    void Clean() override;

    /// What observers are shown of damage taken; protected so that a peer outside the game can tell its number.
    void RpcAppendCombatText(CombatAmountType combatAmountType, HitEffectsSourceType hitEffectsSourceType,
                             int32_t hitEffectsSourceDataId, int32_t amount);

    Engine::SyncField<bool> isImmune{*this};
    Engine::SyncField<int32_t> currentHp{*this};

private:
    Engine::Ref<Korvane::SafeArea> _safeArea;
    mutable Engine::Ref<Engine::NetworkManager> _lagCompensationOwner;
    mutable Engine::Ref<ILagCompensationManager> _lagCompensation;
};

namespace DamageableEntityExtensions {
/// None, destroyed, or HP below 1.
bool IsDead(const Engine::Ref<IDamageableEntity>& entity);
bool IsDeadOrHideFrom(const Engine::Ref<IDamageableEntity>& entity, IGameEntity& watcher);
}  // namespace DamageableEntityExtensions

}  // namespace Korvane
