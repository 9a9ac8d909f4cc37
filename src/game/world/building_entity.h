#pragma once

#include "game/character/building_save_data.h"
#include "game/data/amounts.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/combat/damageable_entity.h"

#include "engine/base/authored_event.h"
#include "engine/base/ref.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

class BaseItem;
class BaseCharacterEntity;
class BasePlayerCharacterEntity;
class BuildingArea;
class BuildingMaterial;

/// How a text input restricts what is typed; the password dialog of a lockable building uses it.
enum class InputFieldContentType : uint8_t {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
    Custom = 9,
};

/// One repair rule: what a repair costs per HP restored, at most maxRecoveryHp a time. A rule keyed to a weapon
/// repairs when that weapon hits; the menu rule repairs from the building menu.
struct BuildingRepairData {
    bool canRepairFromMenu = false;
    Engine::Ref<BaseItem> weaponItem;  ///< None: the game instance's default weapon item.
    int32_t maxRecoveryHp = 0;
    int32_t requireSoftCurrency = 0;
    std::vector<ItemAmount> requireItems;
    std::vector<CurrencyAmount> requireCurrencies;
};

/// A damageable networked object placed by a player from a building item, or by the map author (a scene building,
/// whose id is its network object id). The server owns HP, the synchronised fields, the lock password (never sent)
/// and the parent links; destruction happens once and the object goes destroyDelay seconds later. The entity is
/// also its own save view, so the registry and the save system read and write it like a record.
/// Pitfall: the placement fields and the preview step serve only a local preview (IsBuildMode), never a spawned one.
class BuildingEntity : public DamageableEntity,
                       public IBuildingSaveData,
                       public virtual IActivatableEntity,
                       public virtual IHoldActivatableEntity {
public:
    static constexpr std::string_view LogTag = "BuildingEntity";
    static constexpr float BUILD_DISTANCE_BUFFER = 0.1f;

    BuildingEntity();
    ~BuildingEntity() override;

    // Authored.
    float activatableDistance = 0;
    bool canBeAttacked = true;
    bool canBuildOnAnySurface = false;
    bool limitSurfaceHitNormalAngle = false;
    float limitSurfaceHitNormalAngleMin = 80;
    float limitSurfaceHitNormalAngleMax = 100;
    std::string buildingType;  ///< Older single type; moved into buildingTypes on wake.
    std::vector<std::string> buildingTypes;
    float buildDistance = 5;
    bool destroyWhenParentDestroyed = false;
    bool notBeingSelectedOnClick = true;
    int32_t maxHp = 100;
    float lifeTime = 0;
    int32_t buildLimit = 0;
    std::vector<ItemAmount> droppingItems;
    std::vector<BuildingRepairData> repairs;
    float destroyDelay = 2;
    InputFieldContentType passwordContentType = InputFieldContentType::Pin;
    int32_t passwordLength = 6;
    Engine::AuthoredEvent<> onBuildingDestroy;
    Engine::AuthoredEvent<> onBuildingConstruct;

    // Placement, written by the player controller while previewing.
    float BuildYRotation = 0;
    Engine::Ref<Korvane::BuildingArea> BuildingArea;
    bool HitSurface = false;
    Engine::Vec3 HitSurfaceNormal{0.0f};
    bool IsBuildMode = false;
    Engine::Ref<BasePlayerCharacterEntity> Builder;

    // Save view.
    const std::string& Id() const override;
    void SetId(std::string value) override;
    const std::string& ParentId() const override { return parentId.Value(); }
    void SetParentId(std::string value) override { parentId = std::move(value); }
    int32_t EntityId() const override { return DamageableEntity::EntityId(); }
    void SetEntityId(int32_t value) override { DamageableEntity::SetEntityId(value); }
    int32_t CurrentHp() const override { return DamageableEntity::CurrentHp(); }
    void SetCurrentHp(int32_t value) override { DamageableEntity::SetCurrentHp(value); }
    float RemainsLifeTime() const override { return remainsLifeTime.Value(); }
    void SetRemainsLifeTime(float value) override { remainsLifeTime = value; }
    bool IsLocked() const override { return isLocked.Value(); }
    void SetIsLocked(bool value) override { isLocked = value; }
    const std::string& LockPassword() const override { return _lockPassword; }
    void SetLockPassword(std::string value) override { _lockPassword = std::move(value); }
    Engine::Vec3 Position() const override;
    void SetPosition(const Engine::Vec3& value) override;
    Engine::Vec3 Rotation() const override;
    void SetRotation(const Engine::Vec3& value) override;
    const std::string& CreatorId() const override { return creatorId.Value(); }
    void SetCreatorId(std::string value) override { creatorId = std::move(value); }
    const std::string& CreatorName() const override { return creatorName.Value(); }
    void SetCreatorName(std::string value) override { creatorName = std::move(value); }
    /// Empty here; a camp fire keeps its state in it.
    const std::string& ExtraData() const override;
    void SetExtraData(std::string value) override;
    bool IsSceneObject() const override;
    void SetIsSceneObject(bool) override {}

    virtual bool Lockable() const { return false; }
    bool IsImmune() const override;
    void SetIsImmune(bool value) override;
    int32_t MaxHp() const override { return maxHp; }
    float LifeTime() const { return lifeTime; }
    int32_t BuildLimit() const { return buildLimit; }
    float BuildDistance() const { return buildDistance; }
    const std::vector<std::string>& BuildingTypes() const { return buildingTypes; }
    bool CanBuildOnAnySurface() const { return canBuildOnAnySurface; }
    bool LimitSurfaceHitNormalAngle() const { return limitSurfaceHitNormalAngle; }
    float LimitSurfaceHitNormalAngleMin() const { return limitSurfaceHitNormalAngleMin; }
    float LimitSurfaceHitNormalAngleMax() const { return limitSurfaceHitNormalAngleMax; }
    InputFieldContentType PasswordContentType() const { return passwordContentType; }
    int32_t PasswordLength() const { return passwordLength; }
    bool IsDestroyed() const { return _isDestroyed; }
    const std::vector<Engine::Ref<BuildingEntity>>& Children() const { return _children; }

    bool IsCreator(const BasePlayerCharacterEntity* player) const;
    bool IsCreator(const std::string& characterId) const { return CreatorId() == characterId; }
    void AddChildren(const Engine::Ref<BuildingEntity>& building);

    // Repairs; costs are multiplied in 64 bits, and every step only lowers the amount.
    bool CanRepairByMenu();
    bool TryGetRepairAmount(const BasePlayerCharacterEntity& player, int32_t& amount, UITextKeys& key);
    bool TryGetRepairAmount(const BasePlayerCharacterEntity& player, const BuildingRepairData& rule, int32_t& amount,
                            UITextKeys& key);
    /// From the building menu; false (key NONE) once destruction has begun.
    bool Repair(BasePlayerCharacterEntity& player, UITextKeys& key);

    /// Server only, once.
    virtual void Destroy();
    /// Full HP for a scene building that has no saved record yet.
    virtual void InitSceneObject();
    void CallRpcOnBuildingDestroy();
    void CallRpcOnBuildingConstruct();

    // Activation.
    virtual float GetActivatableDistance() const override;
    bool ShouldClearTargetAfterActivated() const override { return false; }
    bool ShouldBeAttackTarget() const override { return false; }
    bool ShouldNotActivateAfterFollowed() const override { return false; }
    bool CanActivate() const override { return false; }
    void OnActivate() override {}
    bool CanHoldActivate() const override { return CurrentHp() >= 1; }
    void OnHoldActivate() override;
    bool NotBeingSelectedOnClick() const override { return notBeingSelectedOnClick; }

    // Damage.
    void ApplyReceiveDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                            DamageMap& damageAmounts, const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                            int32_t skillLevel, int32_t randomSeed, CombatAmountType& combatAmountType,
                            int32_t& totalDamage) override;
    void ReceivedDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                        const DamageMap& damageAmounts, CombatAmountType combatAmountType, int32_t totalDamage,
                        const CharacterItem& weapon, Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                        const CharacterBuff& buff, bool isDamageOverTime) override;

    // Placement preview (client only).
    void SetupAsBuildMode(Engine::Ref<BasePlayerCharacterEntity> builder);
    bool CanBuild() const;
    bool IsPositionInBuildDistance(Engine::Vec3 builderPosition, Engine::Vec3 placePosition) const;
    bool AddTriggeredEntity(const Engine::Ref<BaseGameEntity>& entity);
    bool AddTriggeredComponent(const Engine::Ref<Engine::Component>& component);
    bool AddTriggeredObject(Engine::SceneObject* object);
    void RegisterMaterial(const Engine::Ref<BuildingMaterial>& material);
    std::size_t TriggerObjectsCount() const { return _triggerObjects.size(); }

    void OnSetup() override;
    void OnNetworkDestroy(Engine::DestroyReason reason) override;

protected:
    void EntityAwake() override;
    void EntityUpdate() override;
    void EntityLateUpdate() override;
    void EntityOnDestroy() override;
    void Clean() override;
    virtual void RpcOnBuildingDestroy();
    virtual void RpcOnBuildingConstruct();

    Engine::SyncField<std::string> id{*this};
    Engine::SyncField<std::string> parentId{*this};
    Engine::SyncField<float> remainsLifeTime{*this};
    Engine::SyncField<bool> isLocked{*this};
    Engine::SyncField<std::string> creatorId{*this};
    Engine::SyncField<std::string> creatorName{*this};

private:
    const tsl::ordered_map<Engine::Ref<BaseItem>, BuildingRepairData>& CacheRepairs();
    void PayRepair(BasePlayerCharacterEntity& player, const BuildingRepairData& rule, int32_t amount);
    void OnParentIdChange(bool isInitial, const std::string& value);
    void UpdatePreview();

    std::string _lockPassword;
    std::optional<BuildingRepairData> _repairDataForMenu;
    std::optional<tsl::ordered_map<Engine::Ref<BaseItem>, BuildingRepairData>> _cacheRepairs;
    std::vector<Engine::Ref<Engine::SceneObject>> _triggerObjects;
    std::vector<Engine::Ref<BuildingEntity>> _children;
    std::vector<Engine::Ref<BuildingMaterial>> _buildingMaterials;
    int64_t _lastAddedTriggerObjectFrame = 0;
    bool _parentFound = false;
    bool _isDestroyed = false;
    mutable std::string _sceneId;
};

}  // namespace Korvane
