#pragma once

#include "game/assets/typed_asset_references.h"
#include "game/data/game_data_helpers.h"
#include "game/data/items/aim_position.h"

#include "engine/assets/data_asset.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/base/vector.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Transform;
}

namespace Korvane {

class BaseCharacterEntity;
class BaseSkill;
class DamageableHitBox;
class HitValidateData;
class ImpactEffects;
struct CharacterItem;
struct HitRegisterData;

enum class DamageType : uint8_t { Melee = 0, Missile = 1, Raycast = 2, Throwable = 3, Custom = 254 };

/// The damage maps of one action, one per trigger. One record is shared by the action's routine, its hit validation
/// record and every damage entity it launches, so a hit applied later sees what the launches added. Make it with
/// Engine::MakeShared.
class ActionDamageAmounts : public Engine::Object {
public:
    ActionDamageAmounts() = default;
    explicit ActionDamageAmounts(std::vector<DamageMap> maps) : amounts(std::move(maps)) {}

    std::vector<DamageMap> amounts;
    /// Set once the weapon's damage-type increase is in every map; later launches of the action leave them be.
    bool damageTypeIncreaseAdded = false;
};

/// How damage reaches its targets: the one entry point through which attacks and skills launch damage and the
/// server asks whether a reported hit could have happened.
class IDamageInfo {
public:
    virtual ~IDamageInfo() = default;

    /// One trigger's damage for one spread index. Resumes on the main loop; the attacker may be gone afterwards.
    virtual Engine::Task<> LaunchDamageEntity(Engine::Ref<BaseCharacterEntity> attacker, bool isLeftHand,
                                              CharacterItem weapon, int32_t simulateSeed, uint8_t triggerIndex,
                                              uint8_t spreadIndex, Engine::Vec3 fireSpreadRange,
                                              Engine::Ref<ActionDamageAmounts> damageAmounts,
                                              Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                                              AimPosition aimPosition) = 0;
    virtual Engine::Ref<Engine::Transform> GetDamageTransform(BaseCharacterEntity& attacker, bool isLeftHand) = 0;
    virtual float GetDistance() = 0;
    /// Degrees.
    virtual float GetFov() = 0;
    virtual bool IsHitValid(const HitValidateData& hitValidateData, const HitRegisterData& hitData,
                            DamageableHitBox& hitBox) = 0;
    virtual bool IsHeadshotInstantDeath() = 0;
};

/// A damage kind: the built-in melee, missile, raycast and throwable kinds, and kinds authors add.
class BaseCustomDamageInfo : public Engine::DataAsset, public IDamageInfo {
public:
    bool IsHeadshotInstantDeath() override { return false; }
    virtual void PrepareRelatesData() {}
};

/// An authored description of how a weapon or an attack skill launches its damage. Built-in types build their kind
/// object once, on first use, from the fields here (later field changes do not reach it); Custom uses the authored
/// customDamageInfo itself. A type value that is not listed behaves as Melee.
class DamageInfo : public Engine::DataAsset, public IDamageInfo {
public:
    /// Makes the kind object of one built-in type from a damage info's fields.
    using KindFactory = Engine::Ref<BaseCustomDamageInfo> (*)(const DamageInfo& source);

    DamageType damageType = DamageType::Melee;
    bool hitOnlySelectedTarget = false;
    float startAttackDistance = 0;
    float hitDistance = 0;
    float hitFov = 0;
    float missileDistance = 0;
    float missileSpeed = 0;
    AssetReferenceMissileDamageEntity remoteMissileDamageEntity;
    AssetReferenceProjectileEffect remoteProjectEffect;  ///< The tracer a raycast shot shows on clients.
    uint8_t pierceThroughEntities = 0;
    Engine::Ref<Korvane::ImpactEffects> impactEffects;  ///< Where melee and raycast hits land; optional.
    float throwForce = 0;
    float throwableLifeTime = 0;
    AssetReferenceThrowableDamageEntity remoteThrowableDamageEntity;
    Engine::Ref<BaseCustomDamageInfo> customDamageInfo;

    /// The kind sources register their factory once (melee for Melee and every unlisted type).
    static void RegisterKind(DamageType type, KindFactory factory);

    bool TryGetDamageInfo(Engine::Ref<BaseCustomDamageInfo>& damageInfo);
    Engine::Ref<BaseCustomDamageInfo> GetDamageInfo();

    /// Adds the attacker's damage-type increase once per action, launches through the kind and then raises the
    /// attacker's launch event (also without a kind). On the server a missing or dead attacker launches nothing.
    Engine::Task<> LaunchDamageEntity(Engine::Ref<BaseCharacterEntity> attacker, bool isLeftHand, CharacterItem weapon,
                                      int32_t simulateSeed, uint8_t triggerIndex, uint8_t spreadIndex,
                                      Engine::Vec3 fireSpreadRange, Engine::Ref<ActionDamageAmounts> damageAmounts,
                                      Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                                      AimPosition aimPosition) override;
    Engine::Ref<Engine::Transform> GetDamageTransform(BaseCharacterEntity& attacker, bool isLeftHand) override;
    /// startAttackDistance when it is above 0 and below the kind's distance; else the kind's.
    float GetDistance() override;
    float GetFov() override;
    bool IsHitValid(const HitValidateData& hitValidateData, const HitRegisterData& hitData,
                    DamageableHitBox& hitBox) override;
    bool IsHeadshotInstantDeath() override;
    /// Called when the owning game data registers.
    void PrepareRelatesData();

    /// Adds the increase of the weapon's declaring type (min = max = the attacker's cached stat) to every map of
    /// the action, unless the action already has it.
    static void AddDamageTypeIncrease(BaseCharacterEntity& attacker, const CharacterItem& weapon,
                                      ActionDamageAmounts& damageAmounts);

private:
    Engine::Ref<BaseCustomDamageInfo> _builtInDamageInfo;
};

}  // namespace Korvane
