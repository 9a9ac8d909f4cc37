#pragma once

#include "game/character/character_data.h"
#include "game/character/sync_record_lists.h"
#include "game/data/buff_type.h"
#include "game/data/items/aim_position.h"
#include "game/data/skills/skill_user.h"
#include "game/entities/character/aim_position_wire.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/entity_info.h"

#include "engine/base/authored_event.h"
#include "engine/net/sync_field.h"
#include "engine/physics/physics_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvane {

class BaseItem;
class BaseSkill;
class BaseCharacterModel;
class CharacterDataCache;
class CharacterLadderComponent;
class CharacterModelManager;
class CharacterRace;
class CharacterRecoveryComponent;
class CharacterSkillAndBuffComponent;
struct ChatMessage;
class Currency;
class DamageInfo;
class ICharacterAttackComponent;
class ICharacterChargeComponent;
class ICharacterReloadComponent;
class ICharacterUseSkillComponent;
class IWeaponItem;
class IPhysicFunctions;
class UICharacterEntity;
class UIChatMessage;
struct CrosshairSetting;
struct CurrencyAmount;

enum class AnimActionType : uint8_t {
    None = 0,
    Generic = 1,
    AttackRightHand = 2,
    AttackLeftHand = 3,
    SkillRightHand = 4,
    SkillLeftHand = 5,
    ReloadRightHand = 6,
    ReloadLeftHand = 7,
};

enum class BuffRemoveReasons : int32_t {
    Timeout = 0,
    CharacterDead = 1,
    FullStack = 2,
    RemoveByOtherBuffs = 3,
    RemoveByAttackRemoveChance = 4,
    RemoveByAttackedRemoveChance = 5,
    RemoveByUseSkillRemoveChance = 6,
    RemoveByUseItemRemoveChance = 7,
    RemoveByPickupChance = 8,
};

/// The latest operation of one stat-feeding list since the last cache rebuild.
struct SyncListRecachingState {
    bool isRecaching = false;
    Engine::ListOperation operation = Engine::ListOperation::Add;
    int32_t index = 0;

    static const SyncListRecachingState Empty;
};

using DamageAmountsList = std::vector<DamageMap>;
/// An AimPosition field in its wire form (aim_position_wire.h).
using SyncFieldAimPosition = Engine::SyncField<AimPosition>;
struct MovementRestriction;

/// The networked character that players and monsters share. It keeps a whole character record in synchronised
/// fields and lists and implements ICharacterData over them, so the character rules run on the entity itself.
/// Damage, buffs, death, respawn and rewards are decided on the server; clients see the results through the
/// synchronised record and remote calls. The bodies are split by topic over base_character_entity_*.cpp.
/// It is also the skill user the skill rules call back into: its stat cache, inventory and the world around it.
/// Pitfall: `Killed` may respawn the character at once, inside a buff tick or a hit; callers re-check after it.
class BaseCharacterEntity : public DamageableEntity, public virtual ICharacterData, public ISkillUser {
public:
    static constexpr float ACTION_DELAY = 0.1f;
    static constexpr float RESPAWN_GROUNDED_CHECK_DURATION = 1.0f;
    static constexpr float RESPAWN_INVINCIBLE_DURATION = 5.0f;
    static constexpr float FIND_ENTITY_DISTANCE_BUFFER = 1.0f;
    static constexpr int32_t FRAMES_BEFORE_UPDATE_APPEARANCES = 1;

    BaseCharacterEntity();
    ~BaseCharacterEntity() override;

    // Authored anchors; a missing one is defaulted at wake.
    Engine::Ref<Engine::Transform> meleeDamageTransform;
    Engine::Ref<Engine::Transform> missileDamageTransform;
    Engine::Ref<Engine::Transform> characterUiTransform;
    Engine::Ref<Engine::Transform> miniMapUiTransform;
    Engine::Ref<Engine::Transform> chatBubbleTransform;
    Engine::Ref<CharacterRace> race;

    // --- Core and frame update (base_character_entity.cpp) ---
    Engine::Ref<Korvane::UICharacterEntity> UICharacterEntity;
    Engine::Ref<UIChatMessage> UIChatBubble;
    Engine::Ref<ICharacterAttackComponent> AttackComponent;
    Engine::Ref<ICharacterUseSkillComponent> UseSkillComponent;
    Engine::Ref<ICharacterReloadComponent> ReloadComponent;
    Engine::Ref<ICharacterChargeComponent> ChargeComponent;
    Engine::Ref<CharacterRecoveryComponent> RecoveryComponent;
    Engine::Ref<CharacterSkillAndBuffComponent> SkillAndBuffComponent;
    Engine::Ref<CharacterLadderComponent> LadderComponent;
    Engine::Ref<Korvane::CharacterModelManager> ModelManager;
    float RespawnGroundedCheckCountDown = 0;
    float RespawnInvincibleCountDown = 0;
    float LastUseItemTime = 0;
    /// Query objects with 64 and 128 preallocated results.
    std::unique_ptr<IPhysicFunctions> AttackPhysicFunctions;
    std::unique_ptr<IPhysicFunctions> FindPhysicFunctions;
    Engine::Ref<CharacterDataCache> CachedData;

    Engine::Event<> onRecached;

    int32_t MaxHp() const override;
    int32_t MaxMp() const override;
    int32_t MaxStamina() const override;
    int32_t MaxFood() const override;
    int32_t MaxWater() const override;
    bool IsHide() const override;
    bool IsRevealsHide() const override;
    bool IsBlind() const override;
    bool MuteFootstepSound() const override;
    Engine::Ref<GameEntityModel> Model() const override;
    Engine::Ref<GameEntityModel> CharacterModel() const;
    Engine::Ref<GameEntityModel> FpsModel() const;
    float MoveAnimationSpeedMultiplier() const override;

    void ForceMakeCaches();
    bool IsRecaching() const;
    virtual void MakeCaches();
    virtual void CallRecachingEvents();
    /// For a change of what the models are made from beyond the entity's own lists (a body part's choice): the next
    /// refresh rebuilds the equipment objects whatever the lists say.
    void MarkToUpdateAppearances()
    {
        _appearanceChangedBeyondLists = true;
        _countDownToUpdateAppearances = FRAMES_BEFORE_UPDATE_APPEARANCES;
    }
    /// Hands the equipment lists to the models. `keepAppearanceIfOnlyRounds`: a model whose lists differ only in the
    /// rounds loaded keeps its equipment objects.
    void SetEquipItemsModels(bool keepAppearanceIfOnlyRounds = false);
    /// Replaces the nameplate by a copy of `uiTemplate` (a dormant object with the character view) through the
    /// installed nameplate maker; nothing without a template or a maker.
    virtual void InstantiateUI(const Engine::Ref<Engine::SceneObject>& uiTemplate);
    /// On a client: copies of `objects` as children at the entity's pose, of `miniMapObjects` under the minimap
    /// anchor at its pose (empty entries are skipped), and the nameplate from `uiTemplate`.
    void AddClientDecorations(const std::vector<Engine::Ref<Engine::SceneObject>>& objects,
                              const std::vector<Engine::Ref<Engine::SceneObject>>& miniMapObjects,
                              const Engine::Ref<Engine::SceneObject>& uiTemplate);
    virtual void InstantiateChatBubble(Engine::Ref<UIChatMessage> uiTemplate, const ChatMessage& chatMessage,
                                       float destroyDelay);
    void SetTargetEntity(const Engine::Ref<BaseGameEntity>& entity);
    Engine::Ref<BaseGameEntity> GetTargetEntity() const;
    static std::string GetEquipPosition(const std::string& equipPositionId, uint8_t equipSlotIndex);
    void SendClientState(int64_t writeTimestamp) override;
    void SendServerState(int64_t writeTimestamp) override;
    void ReadClientStateAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader) override;
    void ReadServerStateAtClient(int64_t peerTimestamp, Engine::BinaryReader& reader) override;
    void PlayJumpAnimation() override;
    void PlayPickupAnimation() override;
    void PlayHitAnimation() override;
    void SetModelIsDead(bool isDead) override;

    // --- Record (ICharacterData over the synchronised state; base_character_entity_sync.cpp) ---
    const std::string& Id() const override { return id.Value(); }
    void SetId(std::string value) override { id = std::move(value); }
    int32_t DataId() const override = 0;
    void SetDataId(int32_t value) override = 0;
    int32_t EntityId() const override { return BaseGameEntity::EntityId(); }
    void SetEntityId(int32_t value) override { BaseGameEntity::SetEntityId(value); }
    const std::string& CharacterName() const override { return syncTitle.Value(); }
    void SetCharacterName(std::string value) override { syncTitle = std::move(value); }
    const std::string& Title() const override { return BaseGameEntity::Title(); }
    void SetTitle(std::string value) override { BaseGameEntity::SetTitle(std::move(value)); }
    int32_t Level() const override { return level.Value(); }
    void SetLevel(int32_t value) override { level = value; }
    int32_t Exp() const override { return exp.Value(); }
    void SetExp(int32_t value) override { exp = value; }
    int32_t CurrentHp() const override { return DamageableEntity::CurrentHp(); }
    void SetCurrentHp(int32_t value) override { DamageableEntity::SetCurrentHp(value); }
    int32_t CurrentMp() const override { return currentMp.Value(); }
    void SetCurrentMp(int32_t value) override { currentMp = value; }
    int32_t CurrentStamina() const override { return currentStamina.Value(); }
    void SetCurrentStamina(int32_t value) override { currentStamina = value; }
    int32_t CurrentFood() const override { return currentFood.Value(); }
    void SetCurrentFood(int32_t value) override { currentFood = value; }
    int32_t CurrentWater() const override { return currentWater.Value(); }
    void SetCurrentWater(int32_t value) override { currentWater = value; }
    int32_t IconDataId() const override { return _iconDataId; }
    void SetIconDataId(int32_t value) override { _iconDataId = value; }
    int32_t FrameDataId() const override { return _frameDataId; }
    void SetFrameDataId(int32_t value) override { _frameDataId = value; }
    int32_t TitleDataId() const override { return _titleDataId; }
    void SetTitleDataId(int32_t value) override { _titleDataId = value; }
    int32_t FactionId() const override { return _factionId; }
    void SetFactionId(int32_t value) override { _factionId = value; }
    uint8_t EquipWeaponSet() const override { return equipWeaponSet.Value(); }
    void SetEquipWeaponSet(uint8_t value) override { equipWeaponSet = value; }
    IRecordList<Korvane::EquipWeapons>& SelectableWeaponSets() override { return selectableWeaponSets; }
    const IRecordList<Korvane::EquipWeapons>& SelectableWeaponSets() const override { return selectableWeaponSets; }
    void SetSelectableWeaponSets(std::vector<Korvane::EquipWeapons> values) override;
    Korvane::EquipWeapons EquipWeapons() const override;
    /// The same set without a copy; good until the weapon sets or the set in use change.
    const Korvane::EquipWeapons& EquipWeaponsInUse() const;
    void SetEquipWeapons(const Korvane::EquipWeapons& value) override;
    IRecordList<CharacterAttribute>& Attributes() override { return attributes; }
    const IRecordList<CharacterAttribute>& Attributes() const override { return attributes; }
    void SetAttributes(std::vector<CharacterAttribute> values) override;
    IRecordList<CharacterSkill>& Skills() override { return skills; }
    const IRecordList<CharacterSkill>& Skills() const override { return skills; }
    void SetSkills(std::vector<CharacterSkill> values) override;
    IRecordList<CharacterSkillUsage>& SkillUsages() override { return skillUsages; }
    const IRecordList<CharacterSkillUsage>& SkillUsages() const override { return skillUsages; }
    void SetSkillUsages(std::vector<CharacterSkillUsage> values) override;
    IRecordList<CharacterBuff>& Buffs() override { return buffs; }
    const IRecordList<CharacterBuff>& Buffs() const override { return buffs; }
    void SetBuffs(std::vector<CharacterBuff> values) override;
    IRecordList<CharacterItem>& EquipItems() override { return equipItems; }
    const IRecordList<CharacterItem>& EquipItems() const override { return equipItems; }
    /// Drops empty slots, non-armour and duplicate equip positions (later entries win) before copying.
    void SetEquipItems(std::vector<CharacterItem> values) override;
    IRecordList<CharacterItem>& NonEquipItems() override { return nonEquipItems; }
    const IRecordList<CharacterItem>& NonEquipItems() const override { return nonEquipItems; }
    void SetNonEquipItems(std::vector<CharacterItem> values) override;
    IRecordList<CharacterSummon>& Summons() override { return summons; }
    const IRecordList<CharacterSummon>& Summons() const override { return summons; }
    void SetSummons(std::vector<CharacterSummon> values) override;
    virtual Engine::Ref<CharacterRace> Race() const { return race; }
    virtual void SetRace(Engine::Ref<CharacterRace> value) { race = std::move(value); }
    bool IsWeaponsSheathed() const { return isWeaponsSheathed.Value(); }
    void SetIsWeaponsSheathed(bool value) { isWeaponsSheathed = value; }
    /// Degrees; travels as ten-thousandths of a turn in 16 bits.
    float Pitch() const;
    void SetPitch(float value);
    Engine::Vec3 LookPosition() const { return lookPosition.Value(); }
    void SetLookPosition(Engine::Vec3 value) { lookPosition = value; }
    Korvane::AimPosition AimPosition() const { return aimPosition.Value(); }
    void SetAimPosition(const Korvane::AimPosition& value) { aimPosition = value; }

    Engine::Event<const std::string&> onIdChange;
    Engine::Event<const std::string&> onCharacterNameChange;
    Engine::Event<int32_t> onLevelChange;
    Engine::Event<int32_t> onExpChange;
    Engine::Event<bool> onIsImmuneChange;
    Engine::Event<int32_t> onCurrentMpChange;
    Engine::Event<int32_t> onCurrentFoodChange;
    Engine::Event<int32_t> onCurrentWaterChange;
    Engine::Event<uint8_t> onEquipWeaponSetChange;
    Engine::Event<bool> onIsWeaponsSheathedChange;
    Engine::Event<uint16_t> onPitchChange;
    Engine::Event<Engine::Vec3> onLookPositionChange;
    Engine::Event<const Korvane::AimPosition&> onAimPositionChange;
    Engine::Event<Engine::ObjectId> onTargetEntityIdChange;
    Engine::Event<Engine::ListOperation, int32_t> onSelectableWeaponSetsOperation;
    Engine::Event<Engine::ListOperation, int32_t> onAttributesOperation;
    Engine::Event<Engine::ListOperation, int32_t> onSkillsOperation;
    Engine::Event<Engine::ListOperation, int32_t> onSkillUsagesOperation;
    Engine::Event<Engine::ListOperation, int32_t> onBuffsOperation;
    Engine::Event<Engine::ListOperation, int32_t> onEquipItemsOperation;
    Engine::Event<Engine::ListOperation, int32_t> onNonEquipItemsOperation;
    Engine::Event<Engine::ListOperation, int32_t> onSummonsOperation;
    /// (isLeftHand, weapon, simulateSeed, triggerIndex, damageInfo, damageAmounts, aimPosition).
    Engine::Event<bool, const CharacterItem&, int32_t, uint8_t, Engine::Ref<DamageInfo>, const DamageAmountsList&,
                  const Korvane::AimPosition&>
        onAttackRoutine;
    /// (skill, level, isLeftHand, weapon, simulateSeed, triggerIndex, damageAmounts, targetObjectId, aimPosition).
    Engine::Event<Engine::Ref<BaseSkill>, int32_t, bool, const CharacterItem&, int32_t, uint8_t,
                  const DamageAmountsList&, Engine::ObjectId, const Korvane::AimPosition&>
        onUseSkillRoutine;
    /// (isLeftHand, weapon, simulateSeed, triggerIndex, spreadIndex, damageAmounts, skill, skillLevel, aimPosition).
    Engine::Event<bool, const CharacterItem&, int32_t, uint8_t, uint8_t, const DamageAmountsList&,
                  Engine::Ref<BaseSkill>, int32_t, const Korvane::AimPosition&>
        onLaunchDamageEntity;
    Engine::AuthoredEvent<> onDead;
    Engine::AuthoredEvent<> onRespawn;
    Engine::AuthoredEvent<> onLevelUp;

    virtual void OnAttackRoutine(bool isLeftHand, const CharacterItem& weapon, int32_t simulateSeed,
                                 uint8_t triggerIndex, Engine::Ref<DamageInfo> damageInfo,
                                 const DamageAmountsList& damageAmounts, const Korvane::AimPosition& aimPosition);
    virtual void OnUseSkillRoutine(Engine::Ref<BaseSkill> skill, int32_t level, bool isLeftHand,
                                   const CharacterItem& weapon, int32_t simulateSeed, uint8_t triggerIndex,
                                   const DamageAmountsList& damageAmounts, Engine::ObjectId targetObjectId,
                                   const Korvane::AimPosition& aimPosition);
    virtual void OnLaunchDamageEntity(bool isLeftHand, const CharacterItem& weapon, int32_t simulateSeed,
                                      uint8_t triggerIndex, uint8_t spreadIndex, const DamageAmountsList& damageAmounts,
                                      Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                                      const Korvane::AimPosition& aimPosition);
    virtual void OnRewardItem(RewardGivenType givenType, const Engine::Ref<BaseItem>& item, int32_t amount);
    virtual void OnRewardItem(RewardGivenType givenType, const CharacterItem& item);
    virtual void OnRewardSoftCurrency(RewardGivenType givenType, int64_t amount);
    virtual void OnRewardExp(RewardGivenType givenType, int64_t exp, bool isLevelUp);
    virtual void OnRewardCurrency(RewardGivenType givenType, const Engine::Ref<Currency>& currency, int32_t amount);
    virtual void OnRewardCurrency(RewardGivenType givenType, const CharacterCurrency& currency);
    bool CallRpcOnDead();
    bool CallRpcOnRespawn() override;
    bool CallRpcOnLevelUp();
    virtual void PlayLevelUpEffects();
    void CallTargetPlayItemUseEffect(int32_t itemDataId);

    // --- Action validation and start (base_character_entity_actions.cpp) ---
    // Action state, each read from its component (none: false, zero or no restriction).
    bool IsAttacking() const;
    float LastAttackEndTime() const;
    bool IsUseAnimatedMotionWhileAttacking() const;
    bool IsSkipMovementValidationWhileAttacking() const;
    float MoveSpeedRateWhileAttacking() const;
    MovementRestriction MovementRestrictionWhileAttacking() const;
    float AttackTotalDuration() const;
    void SetAttackTotalDuration(float value);
    std::vector<float> AttackTriggerDurations() const;
    void SetAttackTriggerDurations(std::vector<float> value);
    bool IsUsingSkill() const;
    float LastUseSkillEndTime() const;
    bool IsUseAnimatedMotionWhileUsingSkill() const;
    bool IsSkipMovementValidationWhileUsingSkill() const;
    float MoveSpeedRateWhileUsingSkill() const;
    MovementRestriction MovementRestrictionWhileUsingSkill() const;
    float UseSkillTotalDuration() const;
    void SetUseSkillTotalDuration(float value);
    std::vector<float> UseSkillTriggerDurations() const;
    void SetUseSkillTriggerDurations(std::vector<float> value);
    Engine::Ref<BaseSkill> UsingSkill() const;
    int32_t UsingSkillLevel() const;
    bool IsCastingSkillCanBeInterrupted() const;
    bool IsCastingSkillInterrupted() const;
    float CastingSkillDuration() const;
    float CastingSkillCountDown() const;
    int32_t ReloadingAmmoAmount() const;
    bool IsReloading() const;
    float LastReloadEndTime() const;
    bool IsUseAnimatedMotionWhileReloading() const;
    bool IsSkipMovementValidationWhileReloading() const;
    float MoveSpeedRateWhileReloading() const;
    MovementRestriction MovementRestrictionWhileReloading() const;
    float ReloadTotalDuration() const;
    void SetReloadTotalDuration(float value);
    std::vector<float> ReloadTriggerDurations() const;
    void SetReloadTriggerDurations(std::vector<float> value);
    bool IsCharging() const;
    bool IsUseAnimatedMotionWhileCharging() const;
    bool IsSkipMovementValidationWhileCharging() const;
    bool WillDoActionWhenStopCharging() const;
    float MoveSpeedRateWhileCharging() const;
    MovementRestriction MovementRestrictionWhileCharging() const;
    /// Monsters answer true; their skills skip the action delay and the learned-skill checks.
    virtual bool IsMonsterCharacter() const { return false; }
    virtual bool CanDoActions() const;
    virtual bool CanEquipItem() const;
    virtual bool CanUnEquipItem() const;
    virtual bool CanPickup() const;
    virtual bool CanDropItem() const;
    virtual bool CanRepairItem() const;
    virtual bool CanRefineItem() const;
    virtual bool CanEnhanceSocketItem() const;
    virtual bool CanRemoveEnhancerFromItem() const;
    virtual bool CanDismentleItem() const;
    virtual bool CanSellItem() const;
    virtual bool CanMoveItem() const;
    virtual bool CanAttack() const;
    virtual bool CanUseSkill() const;
    virtual bool CanUseSkillItem() const;
    virtual bool CanUseItem() const;
    virtual bool CanChangeAmmoItem() const;
    virtual bool CanRemoveAmmoFromItem() const;
    bool CanDoNextAction() const;
    bool UpdateLastActionTime();
    bool ValidateAttack(bool& isLeftHand, CharacterItem& weapon);
    bool ValidateUseSkill(int32_t dataId, bool isLeftHand, Engine::ObjectId targetObjectId);
    bool ValidateUseSkillItem(int32_t itemIndex, bool isLeftHand, Engine::ObjectId targetObjectId);
    bool ValidateReload(bool isLeftHand);
    bool Attack(bool& isLeftHand);
    bool StartCharge(bool& isLeftHand);
    bool StopCharge();
    bool UseSkill(int32_t dataId, bool isLeftHand, Engine::ObjectId targetObjectId,
                  const Korvane::AimPosition& aimPosition);
    bool UseSkillItem(int32_t itemIndex, bool isLeftHand, Engine::ObjectId targetObjectId,
                      const Korvane::AimPosition& aimPosition);
    bool Reload(bool isLeftHand);
    void InterruptCastingSkill();
    void ClearActionStates();
    virtual void GetAttackingData(bool& isLeftHand, AnimActionType& animActionType, int32_t& animationDataId,
                                  CharacterItem& weapon, Engine::Ref<DamageInfo>& damageInfo);
    virtual void GetReloadingData(bool& isLeftHand, AnimActionType& animActionType, int32_t& animationDataId,
                                  CharacterItem& weapon);
    virtual void GetUsingSkillData(const Engine::Ref<BaseSkill>& skill, bool& isLeftHand,
                                   AnimActionType& animActionType, int32_t& animationDataId, CharacterItem& weapon,
                                   Engine::Ref<DamageInfo>& damageInfo);
    void GetRandomAnimationData(AnimActionType animActionType, int32_t skillOrWeaponTypeDataId, int32_t randomSeed,
                                int32_t& animationIndex, float& animSpeedRate, std::vector<float>& triggerDurations,
                                float& totalDuration);
    void GetAnimationData(AnimActionType animActionType, int32_t skillOrWeaponTypeDataId, int32_t animationIndex,
                          float& animSpeedRate, std::vector<float>& triggerDurations, float& totalDuration);
    float GetAnimSpeedRate(AnimActionType animActionType) const;
    float GetAttackSpeed() const;
    virtual bool IsPlayingAttackOrUseSkillAnimation() const;
    virtual bool IsPlayingReloadAnimation() const;
    virtual bool IsPlayingActionAnimation() const;

    // --- Aim and attack geometry (base_character_entity_aim.cpp) ---
    Korvane::AimPosition GetAttackAimPosition(bool& isLeftHand);
    Korvane::AimPosition GetAttackAimPosition(const Engine::Ref<DamageInfo>& damageInfo, bool isLeftHand,
                                              bool aimToTargetIfExisted);
    Korvane::AimPosition GetAttackAimPosition(bool& isLeftHand, Engine::Vec3 targetPosition);
    Korvane::AimPosition GetAttackAimPosition(const Engine::Ref<DamageInfo>& damageInfo, bool isLeftHand,
                                              Engine::Vec3 targetPosition);
    Korvane::AimPosition GetAttackAimPositionByDirection(bool& isLeftHand, Engine::Vec3 direction,
                                                         bool aimToTargetIfExisted);
    Korvane::AimPosition GetAttackAimPositionByDirection(const Engine::Ref<DamageInfo>& damageInfo, bool isLeftHand,
                                                         Engine::Vec3 direction, bool aimToTargetIfExisted);
    Korvane::AimPosition GetAttackAimPosition(Engine::Vec3 position, Engine::Vec3 targetPosition) const;
    virtual CrosshairSetting GetCrosshairSetting() const;
    virtual float GetAttackDistance(bool isLeftHand) const;
    virtual float GetAttackFov(bool isLeftHand) const;
    bool IsPositionInFov(float fov, Engine::Vec3 position) const;
    bool IsPositionInFov(Engine::Vec3 origin, float fov, Engine::Vec3 position) const;

    // --- Buffs (base_character_entity_buffs.cpp) ---
    Engine::Event<const CharacterBuff&> onApplyBuff;
    Engine::Event<const CharacterBuff&, BuffRemoveReasons> onRemoveBuff;
    Engine::Event<const EntityInfo&, int32_t> onBuffHpRecovery;
    Engine::Event<const EntityInfo&, int32_t> onBuffHpDecrease;
    Engine::Event<const EntityInfo&, int32_t> onBuffMpRecovery;
    Engine::Event<const EntityInfo&, int32_t> onBuffMpDecrease;
    Engine::Event<const EntityInfo&, int32_t> onBuffStaminaRecovery;
    Engine::Event<const EntityInfo&, int32_t> onBuffStaminaDecrease;
    Engine::Event<const EntityInfo&, int32_t> onBuffFoodRecovery;
    Engine::Event<const EntityInfo&, int32_t> onBuffFoodDecrease;
    Engine::Event<const EntityInfo&, int32_t> onBuffWaterRecovery;
    Engine::Event<const EntityInfo&, int32_t> onBuffWaterDecrease;
    virtual void ApplyBuff(int32_t dataId, BuffType type, int32_t level, const EntityInfo& buffApplier,
                           const CharacterItem& buffApplierWeapon);
    virtual void OnApplyBuff(const CharacterBuff& characterBuff);
    virtual void OnRemoveBuff(const CharacterBuff& characterBuff, BuffRemoveReasons reason);
    virtual void OnBuffHpRecovery(const EntityInfo& causer, int32_t amount);
    virtual void OnBuffHpDecrease(const EntityInfo& causer, int32_t amount);
    virtual void OnBuffMpRecovery(const EntityInfo& causer, int32_t amount);
    virtual void OnBuffMpDecrease(const EntityInfo& causer, int32_t amount);
    virtual void OnBuffStaminaRecovery(const EntityInfo& causer, int32_t amount);
    virtual void OnBuffStaminaDecrease(const EntityInfo& causer, int32_t amount);
    virtual void OnBuffFoodRecovery(const EntityInfo& causer, int32_t amount);
    virtual void OnBuffFoodDecrease(const EntityInfo& causer, int32_t amount);
    virtual void OnBuffWaterRecovery(const EntityInfo& causer, int32_t amount);
    virtual void OnBuffWaterDecrease(const EntityInfo& causer, int32_t amount);

    // --- The character as a skill user (base_character_entity_skill_user.cpp) ---
    ICharacterData& Character() override { return *this; }
    const ICharacterData& Character() const override { return *this; }
    bool IsPlayerCharacter() const override;
    bool IsMonster() const override { return IsMonsterCharacter(); }
    bool IsDead() const override { return CurrentHp() <= 0; }
    bool IsServer() const override { return BaseGameEntity::IsServer(); }
    /// The party of the entity info; players answer their own.
    int32_t PartyId() const override;
    int32_t CachedSkillLevel(const BaseSkill& skill) const override;
    const AttributeMap& CachedAttributes() const override;
    std::optional<GameDataPair<DamageElement, MinMaxFloat>> RightHandWeaponDamage() const override;
    std::optional<GameDataPair<DamageElement, MinMaxFloat>> LeftHandWeaponDamage() const override;
    const DamageMap& IncreaseDamages() const override;
    const DamageMap& IncreaseDamagesRate() const override;
    Engine::Ref<VehicleType> DrivenVehicleType() const override;
    /// Characters other than players have no skill points and no soft currency.
    float SkillPoint() const override { return 0; }
    int64_t SoftCurrency() const override;
    bool HasEnoughAttributeAmounts(const AttributeMap& required, UITextKeys& gameMessage) const override;
    bool HasEnoughSkillLevels(const SkillLevelMap& required, UITextKeys& gameMessage) const override;
    bool HasEnoughCurrencyAmounts(const CurrencyMap& required, UITextKeys& gameMessage) const override;
    bool HasEnoughNonEquipItemAmounts(const ItemAmountMap& required, UITextKeys& gameMessage) const override;
    int32_t CountNonEquipItems(int32_t dataId) const override;
    bool DecreaseItems(int32_t dataId, int32_t amount) override;
    void FillEmptySlots() override;
    int32_t CountAllAmmos(const Engine::Ref<AmmoType>& ammoType) const override;
    bool DecreaseAmmos(const Engine::Ref<AmmoType>& ammoType, int32_t amount, DamageMap& increaseDamages) override;
    bool ValidateWeaponAmmo(bool isLeftHand, int32_t amount) const override;
    bool DecreaseWeaponAmmos(bool isLeftHand, int32_t amount, DamageMap& increaseDamages) override;
    std::vector<DamageMap> PrepareWeaponDamageAmounts(bool isLeftHand, const DamageMap& baseDamageAmounts,
                                                      int32_t triggerCount, int32_t ammoAmountEachTrigger) override;
    ISkillUser* FindCharacter(uint32_t objectId) override;
    std::vector<ISkillUser*> FindAliveCharacters(float distance, bool findForAlly, bool findForEnemy,
                                                 bool findForNeutral) override;
    using DamageableEntity::IsAlly;
    bool IsAlly(const ISkillUser& other) const override;
    bool IsInDistance(const ISkillUser& target, float distance) const override;
    glm::vec3 Position() const override;
    void ApplyBuff(int32_t dataId, BuffType type, int32_t level, ISkillUser& applier,
                   const CharacterItem& weapon) override;
    void ApplyStatusEffects(const std::vector<StatusEffectApplying>& statusEffects, int32_t level, ISkillUser& applier,
                            const CharacterItem& weapon) override;
    void RemoveBuffAt(int index) override;
    using BaseGameEntity::Teleport;
    void Teleport(const glm::vec3& position) override;
    void StopMove() override { BaseGameEntity::StopMove(); }

    // --- Damage, death and rewards (base_character_entity_damage.cpp) ---
    Engine::Event<Engine::Ref<BaseCharacterEntity>> onNotifyEnemySpotted;
    Engine::Event<Engine::Ref<BaseCharacterEntity>, Engine::Ref<BaseCharacterEntity>> onNotifyEnemySpottedByAlly;
    /// Also true while the respawn immunity runs.
    bool IsImmune() const override;
    void SetIsImmune(bool value) override;
    void ApplyReceiveDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                            DamageMap& damageAmounts, const CharacterItem& weapon, Engine::Ref<BaseSkill> skill,
                            int32_t skillLevel, int32_t randomSeed, CombatAmountType& combatAmountType,
                            int32_t& totalDamage) override;
    void ReceivedDamage(HitBoxPosition position, Engine::Vec3 fromPosition, const EntityInfo& instigator,
                        const DamageMap& damageAmounts, CombatAmountType combatAmountType, int32_t totalDamage,
                        const CharacterItem& weapon, Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                        const CharacterBuff& buff, bool isDamageOverTime) override;
    virtual void NotifyEnemySpotted(const Engine::Ref<BaseCharacterEntity>& enemy);
    virtual void NotifyEnemySpottedByAlly(const Engine::Ref<BaseCharacterEntity>& ally,
                                          const Engine::Ref<BaseCharacterEntity>& enemy);
    void ValidateRecovery(const EntityInfo& instigator);
    virtual void Killed(const EntityInfo& lastAttacker);
    virtual void OnRespawn();
    void RewardExp(int32_t exp, float multiplier, RewardGivenType rewardGivenType, int32_t giverLevel,
                   int32_t sourceLevel);
    void RewardSoftCurrency(int32_t softCurrency, float multiplier, RewardGivenType rewardGivenType, int32_t giverLevel,
                            int32_t sourceLevel);
    void RewardCurrencies(const std::vector<CurrencyAmount>& currencies, float multiplier,
                          RewardGivenType rewardGivenType, int32_t giverLevel, int32_t sourceLevel);

    // --- Search around the character (base_character_entity_search.cpp; templates in a -inl header) ---
    /// Tells that this character's searches will likely ask its FindPhysicFunctions, in the next walk of the game
    /// entities, for the unsorted overlap of a sphere of `radius` about its own position. The walk's start answers
    /// all such spheres together on the worker pool (AnswerExpectedSearches), from the world as it stands then; a
    /// search of the same arguments in that walk takes the answer (as though this character's update came before
    /// every other in the walk), any other asks the world as usual.
    void ExpectSphereSearch(float radius, uint32_t layerMask, Engine::QueryTriggerInteraction triggers);
    /// On the main thread before the walk: the spheres expected since the last call, each answered into its own
    /// character's query object.
    static void AnswerExpectedSearches();
    bool IsEntityWhichLookingFor(DamageableEntity& entity, bool findForAlive, bool findForAlly, bool findForEnemy,
                                 bool findForNeutral, bool findInFov, float fov) const;
    template <class T>
    std::vector<Engine::Ref<T>> FindEntities(float distance, bool findForAlive, bool findForAlly, bool findForEnemy,
                                             bool findForNeutral, int32_t overlapMask, bool findInFov, float fov);
    template <class T>
    std::vector<Engine::Ref<T>> FindEntities(Engine::Vec3 origin, float distance, bool findForAlive, bool findForAlly,
                                             bool findForEnemy, bool findForNeutral, int32_t overlapMask,
                                             bool findInFov, float fov);
    template <class T>
    std::vector<Engine::Ref<T>> FindAliveEntities(float distance, bool findForAlly, bool findForEnemy,
                                                  bool findForNeutral, int32_t overlapMask, bool findInFov, float fov);
    template <class T>
    Engine::Ref<T> FindNearestEntity(Engine::Vec3 origin, float distance, bool findForAliveOnly, bool findForAlly,
                                     bool findForEnemy, bool findForNeutral, int32_t overlapMask, bool findInFov,
                                     float fov);
    template <class T>
    Engine::Ref<T> FindNearestAliveEntity(float distance, bool findForAlly, bool findForEnemy, bool findForNeutral,
                                          int32_t overlapMask, bool findInFov, float fov);
    template <class T>
    std::vector<Engine::Ref<T>> FindGameEntitiesInDistance(float distance, int32_t overlayMask);
    template <class T>
    bool IsGameEntityInDistance(const Engine::Ref<T>& targetEntity, bool includeUnHittable);
    template <class T>
    bool IsGameEntityInDistance(const Engine::Ref<T>& targetEntity, float distance, bool includeUnHittable);
    template <class T>
    bool TryGetTargetEntity(Engine::Ref<T>& entity) const;

    // --- Pickups, drops and summons (base_character_entity_pickups.cpp) ---
    bool CallCmdPickup(Engine::ObjectId objectId);
    bool CallCmdPickupItemFromContainer(Engine::ObjectId objectId, int32_t itemsContainerIndex, int32_t amount);
    bool CallCmdPickupAllItemsFromContainer(Engine::ObjectId objectId);
    bool CallCmdPickupNearbyItems();
    bool CallCmdDropItem(int32_t nonEquipIndex, int32_t amount);
    bool CallCmdUnSummon(Engine::ObjectId objectId);

    // --- Movement gates and speed (base_character_entity_gates.cpp) ---
    bool ShouldUseAnimatedMotion() const override;
    bool SkipMovementValidation() const override;
    float GetMoveSpeed(Korvane::MovementState movementState,
                       Korvane::ExtraMovementState extraMovementState) const override;
    float GetJumpHeight(Korvane::MovementState movementState,
                        Korvane::ExtraMovementState extraMovementState) const override;
    float GetGravityRate(Korvane::MovementState movementState,
                         Korvane::ExtraMovementState extraMovementState) const override;
    void SetPassengingVehicle(uint8_t seatIndex, Engine::Ref<IVehicleEntity> vehicle) override;
    bool CanEnterVehicle(const Engine::Ref<IVehicleEntity>& vehicle, uint8_t seatIndex,
                         UITextKeys& gameMessage) override;

    void OnSetup() override;

protected:
    void InitialRequiredComponents() override;
    void EntityAwake() override;
    void EntityOnDestroy() override;
    void EntityUpdate() override;
    void PrefetchForUpdate() const override;
    /// Starts loading the target's id, what it last resolved to and the hit points, which a behaviour reads first.
    void PrefetchTargetLookup() const noexcept;
    void SetupNetElements() override;
    void Clean() override;
    bool CanMove_Implementation() const override;
    bool CanSprint_Implementation() const override;
    bool CanWalk_Implementation() const override;
    bool CanCrouch_Implementation() const override;
    bool CanCrawl_Implementation() const override;
    bool CanJump_Implementation() const override;
    bool CanDash_Implementation() const override;
    bool CanTurn_Implementation() const override;
    void OnTeleport(Engine::Vec3 position, Engine::Quat rotation) override;

    virtual void OnEquipWeaponSetChange(bool isInitial, uint8_t value);
    virtual void OnIsWeaponsSheathedChange(bool isInitial, bool value);
    virtual void CmdPickup(Engine::ObjectId objectId);
    virtual void CmdPickupItemFromContainer(Engine::ObjectId objectId, int32_t itemsContainerIndex, int32_t amount);
    virtual void CmdPickupAllItemsFromContainer(Engine::ObjectId objectId);
    virtual void CmdPickupNearbyItems();
    /// The server checks CanDropItem as well, and refuses silently.
    virtual void CmdDropItem(int32_t nonEquipIndex, int32_t amount);
    virtual void CmdUnSummon(Engine::ObjectId objectId);
    virtual void RpcOnDead();
    virtual void RpcOnRespawn();
    virtual void RpcOnLevelUp();
    virtual void TargetPlayItemUseEffect(int32_t itemDataId);
    /// The skill-usage list's operation handler (raises onSkillUsagesOperation at once).
    void OnSkillUsagesOperation(Engine::ListOperation operation, int32_t index);
    /// The buff list's operation handler.
    void OnBuffsOperation(Engine::ListOperation operation, int32_t index);

    Engine::SyncField<std::string> id{*this};
    Engine::SyncField<int32_t> level{*this};
    Engine::SyncField<int32_t> exp{*this};
    Engine::SyncField<int32_t> currentMp{*this};
    Engine::SyncField<int32_t> currentStamina{*this};
    Engine::SyncField<int32_t> currentFood{*this};
    Engine::SyncField<int32_t> currentWater{*this};
    Engine::SyncField<uint8_t> equipWeaponSet{*this};
    Engine::SyncField<bool> isWeaponsSheathed{*this};
    Engine::SyncField<uint16_t> pitch{*this};
    Engine::SyncField<Engine::Vec3> lookPosition{*this};
    SyncFieldAimPosition aimPosition{*this};
    Engine::SyncField<Engine::ObjectId> targetEntityId{*this};
    SyncRecordList<Korvane::EquipWeapons, SyncListEquipWeapons> selectableWeaponSets{*this};
    SyncRecordList<CharacterAttribute, SyncListCharacterAttribute> attributes{*this};
    SyncRecordList<CharacterSkill, SyncListCharacterSkill> skills{*this};
    SyncRecordList<CharacterSkillUsage, SyncListCharacterSkillUsage> skillUsages{*this};
    SyncRecordList<CharacterBuff, SyncListCharacterBuff> buffs{*this};
    SyncRecordList<CharacterItem, SyncListCharacterItem> equipItems{*this};
    SyncRecordList<CharacterItem, SyncListCharacterItem> nonEquipItems{*this};
    SyncRecordList<CharacterSummon, SyncListCharacterSummon> summons{*this};

    float _lastActionTime = 0;
    std::vector<std::string> _restrictBuffTags;
    // What the update reads every frame follows, together, up to the models and their manager's settled calls below.
    bool _isRecaching = false;
    SyncListRecachingState _selectableWeaponSetsRecachingState;
    SyncListRecachingState _attributesRecachingState;
    SyncListRecachingState _skillsRecachingState;
    SyncListRecachingState _buffsRecachingState;
    SyncListRecachingState _equipItemsRecachingState;
    SyncListRecachingState _nonEquipItemsRecachingState;
    SyncListRecachingState _summonsRecachingState;
    int32_t _countDownToUpdateAppearances = 0;
    bool _appearanceChangedBeyondLists = false;
    bool _lastGrounded = false;
    Engine::Vec3 _lastGroundedPosition{0.0f};

private:
    /// For a change of the entity's own equipment lists, weapon set or sheathing: the models compare the lists.
    void MarkToUpdateEquipmentModels() { _countDownToUpdateAppearances = FRAMES_BEFORE_UPDATE_APPEARANCES; }

    /// The third-person model the update last saw, and the same model as a character model (none when it is not).
    Engine::Ref<GameEntityModel> _castModel;
    Engine::Ref<BaseCharacterModel> _castCharacterModel;
    /// The model manager whose vehicle and hide calls of the last update, made on foot, changed nothing (its serial
    /// stood across them), that serial and the hide answer given: while the same manager's serial stands, the same
    /// calls would change nothing again. Empty while riding and after a frame whose calls changed something.
    Engine::Ref<CharacterModelManager> _settledModelManager;
    std::uint64_t _settledModelSerial = 0;
    bool _settledModelHide = false;
    int32_t _iconDataId = 0;
    int32_t _frameDataId = 0;
    int32_t _titleDataId = 0;
    int32_t _factionId = 0;
    bool _isCharacterCallsRegistered = false;
    /// The right hand's weapon of the set in use, as the move speed reads it; null when there is none.
    const IWeaponItem* RightHandWeaponForSpeed() const;
    /// The registered item the right hand's weapon was last read from for the move speed, and its weapon view (null
    /// when it is no weapon): the view is worked out again only when the registry names another item for the hand.
    mutable Engine::Ref<BaseItem> _speedWeaponItem;
    mutable IWeaponItem* _speedWeaponView = nullptr;
    /// What the target's id last resolved to: the manager searched, the identity spawned under that id (and which of
    /// its spawnings) and the entity on its object. It stands while the id, the manager and that spawning do.
    struct TargetLookup {
        Engine::ObjectId objectId = 0;
        std::uint64_t spawnSerial = 0;
        Engine::Ref<Engine::NetworkManager> manager;
        Engine::Ref<Engine::NetworkIdentity> identity;
        Engine::Ref<BaseGameEntity> entity;
    };
    mutable TargetLookup _targetLookup;
};

}  // namespace Korvane
