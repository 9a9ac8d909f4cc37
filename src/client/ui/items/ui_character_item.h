#pragma once

#include "client/ui/character/ui_data_for_character.h"
#include "client/ui/character/ui_gage_value.h"
#include "client/ui/items/ui_character_item_data.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class ImageGraphic;
class SceneObject;
}  // namespace Engine

namespace Korvane {

class TextWrapper;
class UIInputDialog;
class CalculatedItemRandomBonus;
class BaseItem;
class IUsableItem;
class IPotionItem;
class IBuildingItem;
class IEquipmentItem;
class IArmorItem;
class IShieldItem;
class IDefendEquipmentItem;
class IWeaponItem;
class IAmmoItem;
class ISocketEnhancerItem;
class IItemWithBuffData;
class IItemWithBuildingEntity;
class IItemWithMonsterCharacterEntity;
class IItemWithVehicleEntity;
class IItemWithSkillData;
class IItemWithAttributeData;
class IItemWithStatusEffectApplyings;
class UIArmorAmount;
class UIArmorAmounts;
class UIAttributeAmounts;
class UICharacterStats;
class UIDamageElementAmounts;
class UIEquipmentSet;
class UIEquipmentSockets;
class UIResistanceAmounts;
class UISkillLevels;
class UIStatusEffectResistances;
class UIBuff;
class UICharacterAttribute;
class UICharacterSkill;
class UIDamageElementAmount;
class UIStatusEffectApplyings;
class UIItemRandomBonus;
class UIItemRequirement;
class UIRefineItem;
class UIRepairItem;
class UIDismantleItem;
enum class StorageType : uint8_t;

/// The view of one inventory entry: a slot of a list, an equipment or storage slot, a vending entry, or a full
/// detail panel with its action buttons. It fills every optional widget from the record it is given, counts the
/// lock, cooldown and expiry down every frame, and turns clicks into requests for the playing character. Hooks,
/// comparisons and actions run only for the playing character's own entries (IsOwningCharacter).
/// Pitfall: the fill may wait for a remote entity template; a later fill may finish first, and the last one to
/// finish decides what is shown, each step reading the data of its moment.
class UICharacterItem : public UIDataForCharacter<UICharacterItemData> {
public:
    UILocaleKeySetting formatKeyTitle;
    UILocaleKeySetting formatKeyDescription;
    UILocaleKeySetting formatKeyRarityTitle;
    UILocaleKeySetting formatKeyLevel;
    UILocaleKeySetting formatKeyRefineLevel;
    UILocaleKeySetting formatKeyTitleWithRefineLevel;
    UILocaleKeySetting formatKeySellPrice;
    UILocaleKeySetting formatKeyStack;
    UILocaleKeySetting formatKeyTotalItemAmount;
    UILocaleKeySetting formatKeyDurability;
    UILocaleKeySetting formatKeyWeight;
    UILocaleKeySetting formatKeyExp;
    UILocaleKeySetting formatKeyLockRemainsDuration;
    UILocaleKeySetting formatKeyBuilding;
    UILocaleKeySetting formatKeyPet;
    UILocaleKeySetting formatKeyMount;
    UILocaleKeySetting formatKeySkill;
    UILocaleKeySetting formatKeyAttribute;
    UILocaleKeySetting formatKeyCoolDownDuration;
    UILocaleKeySetting formatKeyCoolDownRemainsDuration;
    UILocaleKeySetting formatKeyItemType;
    UILocaleKeySetting formatKeyExpireDuration;
    UILocaleKeySetting formatKeyExpireTime;

    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextDescription;
    Engine::Ref<TextWrapper> uiTextRarity;
    Engine::Ref<TextWrapper> uiTextLevel;
    Engine::Ref<TextWrapper> uiTextItemType;
    Engine::Ref<TextWrapper> uiTextSellPrice;
    Engine::Ref<TextWrapper> uiTextSellPriceRate;
    Engine::Ref<TextWrapper> uiTextCalculatedSellPrice;
    Engine::Ref<TextWrapper> uiTextStack;
    Engine::Ref<TextWrapper> uiTextTotalItemAmount;
    Engine::Ref<TextWrapper> uiTextDurability;
    Engine::Ref<TextWrapper> uiTextWeight;
    Engine::Ref<TextWrapper> uiTextExp;
    Engine::Ref<TextWrapper> uiTextExpireDuration;
    Engine::Ref<TextWrapper> uiTextExpireTime;
    Engine::Ref<TextWrapper> uiTextLockRemainsDuration;
    Engine::Ref<TextWrapper> uiTextCurrentAmmo;
    Engine::Ref<TextWrapper> uiTextReserveAmmo;
    Engine::Ref<TextWrapper> uiTextSumAmmo;
    Engine::Ref<TextWrapper> uiTextBuilding;
    Engine::Ref<TextWrapper> uiTextMonster;
    Engine::Ref<TextWrapper> uiTextVehicle;
    Engine::Ref<TextWrapper> uiTextSkill;
    Engine::Ref<TextWrapper> uiTextAttribute;
    Engine::Ref<TextWrapper> uiTextCoolDownDuration;
    Engine::Ref<TextWrapper> uiTextCoolDownRemainsDuration;

    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::ImageGraphic> imageRarity;
    /// A filled image.
    Engine::Ref<Engine::ImageGraphic> imageCoolDownGage;
    UIGageValue uiGageDurability;
    UIGageValue uiGageExp;
    UIGageValue gageAmmo;
    Engine::Ref<Engine::SceneObject> uiTagItemBound;
    /// The sell action's own amount dialog; its input field drives uiTextCalculatedSellPrice.
    Engine::Ref<UIInputDialog> uiSellAmountInputDialog;

    std::vector<Engine::Ref<Engine::SceneObject>> lockObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> notLockObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> emptyObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> notEmptyObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> countDownObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> noCountDownObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> requireAmmoSymbols;
    std::vector<Engine::Ref<Engine::SceneObject>> noRequireAmmoSymbols;

    Engine::Ref<UICharacterStats> uiIncreaseStats;
    Engine::Ref<UICharacterStats> uiIncreaseStatsRate;
    Engine::Ref<UIAttributeAmounts> uiIncreaseAttributes;
    Engine::Ref<UIAttributeAmounts> uiIncreaseAttributesRate;
    Engine::Ref<UIResistanceAmounts> uiIncreaseResistances;
    Engine::Ref<UIArmorAmounts> uiIncreaseArmors;
    Engine::Ref<UIArmorAmounts> uiIncreaseArmorsRate;
    Engine::Ref<UIDamageElementAmounts> uiIncreaseDamages;
    Engine::Ref<UIDamageElementAmounts> uiIncreaseDamagesRate;
    Engine::Ref<UIStatusEffectResistances> uiStatusEffectResistances;
    Engine::Ref<UISkillLevels> uiIncreaseSkillLevels;
    Engine::Ref<UIEquipmentSet> uiEquipmentSet;
    Engine::Ref<UIEquipmentSockets> uiEquipmentSockets;
    Engine::Ref<UIArmorAmount> uiArmorAmount;
    Engine::Ref<UIDamageElementAmount> uiDamageAmount;
    Engine::Ref<UIBuff> uiBuff;
    Engine::Ref<UICharacterSkill> uiSkill;
    Engine::Ref<UICharacterAttribute> uiAttribute;
    Engine::Ref<UIStatusEffectApplyings> uiStatusEffectApplyingsSelfWhenAttacking;
    Engine::Ref<UIStatusEffectApplyings> uiStatusEffectApplyingsEnemyWhenAttacking;
    Engine::Ref<UIStatusEffectApplyings> uiStatusEffectApplyingsSelfWhenAttacked;
    Engine::Ref<UIStatusEffectApplyings> uiStatusEffectApplyingsEnemyWhenAttacked;
    Engine::Ref<UIItemRequirement> uiRequirement;
    Engine::Ref<UIItemRandomBonus> uiItemRandomBonus;

    /// Embedded workshop panels on this entry: given the entry's place, then shown (equipment only).
    Engine::Ref<UIRefineItem> uiRefineItem;
    Engine::Ref<UIRepairItem> uiRepairItem;
    /// Shown when the game's dismantle filter accepts the entry.
    Engine::Ref<UIDismantleItem> uiDismantleItem;

    /// The same entry one level up.
    Engine::Ref<UICharacterItem> uiNextLevelItem;
    /// Filled with the playing character's worn items of the same kind.
    std::vector<Engine::Ref<UICharacterItem>> uiComparingEquipments;
    /// The drag handler on this entry; the view itself does not read it.
    Engine::Ref<Engine::Component> uiDragging;

    Engine::AuthoredEvent<> onSetLevelZeroData;
    Engine::AuthoredEvent<> onSetNonLevelZeroData;
    Engine::AuthoredEvent<> onSetEquippedData;
    Engine::AuthoredEvent<> onSetUnEquippedData;
    Engine::AuthoredEvent<> onSetEquipmentWithAmmo;
    Engine::AuthoredEvent<> onSetEquipmentWithoutAmmo;
    Engine::AuthoredEvent<> onSetUnEquippableData;
    Engine::AuthoredEvent<> onSetUsableData;
    Engine::AuthoredEvent<> onSetStorageItemData;
    Engine::AuthoredEvent<> onSetItemsContainerItemData;
    Engine::AuthoredEvent<> onSetUnknowSourceData;
    Engine::AuthoredEvent<> onNpcSellItemDialogAppear;
    Engine::AuthoredEvent<> onNpcSellItemDialogDisappear;
    Engine::AuthoredEvent<> onRefineItemDialogAppear;
    Engine::AuthoredEvent<> onRefineItemDialogDisappear;
    Engine::AuthoredEvent<> onDismantleItemDialogAppear;
    Engine::AuthoredEvent<> onDismantleItemDialogDisappear;
    Engine::AuthoredEvent<> onRepairItemDialogAppear;
    Engine::AuthoredEvent<> onRepairItemDialogDisappear;
    Engine::AuthoredEvent<> onEnhanceSocketItemDialogAppear;
    Engine::AuthoredEvent<> onEnhanceSocketItemDialogDisappear;
    Engine::AuthoredEvent<> onStorageDialogAppear;
    Engine::AuthoredEvent<> onStorageDialogDisappear;
    Engine::AuthoredEvent<> onEnterDealingState;
    Engine::AuthoredEvent<> onExitDealingState;
    Engine::AuthoredEvent<> onStartVendingDialogAppear;
    Engine::AuthoredEvent<> onStartVendingDialogDisappear;

    bool showAmountWhenMaxIsOne = false;
    bool showLevelAsDefault = false;
    bool dontAppendRefineLevelToTitle = false;
    bool dontShowComparingEquipments = false;
    bool dontCalculateRandomBonus = false;
    bool changeObjectNameByData = true;

    UICharacterItem();
    ~UICharacterItem() override;

    const Korvane::CharacterItem& CharacterItem() const { return Data().characterItem; }
    int32_t Level() const { return Data().targetLevel; }
    Korvane::InventoryType InventoryType() const { return Data().inventoryType; }
    Korvane::StorageType StorageType() const { return _storageType; }
    void SetStorageType(Korvane::StorageType value) { _storageType = value; }
    const std::string& StorageOwnerId() const { return _storageOwnerId; }
    void SetStorageOwnerId(std::string value) { _storageOwnerId = std::move(value); }
    bool IsSetupAsEquipSlot() const { return _isSetupAsEquipSlot; }
    const std::string& EquipPosition() const { return _equipPosition; }
    uint8_t EquipSlotIndex() const { return _equipSlotIndex; }
    void SetupAsEquipSlot(std::string equipPosition, uint8_t equipSlotIndex);

    /// Each none for an empty slot, or when the item does not have that role.
    Engine::Ref<BaseItem> Item() const;
    Engine::Ref<IUsableItem> UsableItem() const;
    Engine::Ref<IPotionItem> PotionItem() const;
    Engine::Ref<IBuildingItem> BuildingItem() const;
    Engine::Ref<IEquipmentItem> EquipmentItem() const;
    Engine::Ref<IArmorItem> ArmorItem() const;
    Engine::Ref<IShieldItem> ShieldItem() const;
    Engine::Ref<IDefendEquipmentItem> DefendItem() const;
    Engine::Ref<IWeaponItem> WeaponItem() const;
    Engine::Ref<IAmmoItem> AmmoItem() const;
    Engine::Ref<ISocketEnhancerItem> SocketEnhancerItem() const;
    Engine::Ref<IItemWithBuffData> ItemWithBuffData() const;
    Engine::Ref<IItemWithBuildingEntity> ItemWithBuildingEntity() const;
    Engine::Ref<IItemWithMonsterCharacterEntity> ItemWithMonsterEntity() const;
    Engine::Ref<IItemWithVehicleEntity> ItemWithVehicleEntity() const;
    Engine::Ref<IItemWithSkillData> ItemWithSkillData() const;
    Engine::Ref<IItemWithAttributeData> ItemWithAttributeData() const;
    Engine::Ref<IItemWithStatusEffectApplyings> ItemWithStatusEffectApplyings() const;

    /// The rule's sell price rate plus the playing character's bonus rate; the rule's alone without a playing
    /// character.
    float GetSellPriceRate() const;
    /// rate × the rule's sell price of the item × amount, floored and held inside the int32 range; 0 for an empty slot.
    int32_t GetSellPrice(int32_t amount) const;
    /// The rolled random bonus of the equipment at the record's level, cached until the next fill; none when the
    /// entry is no equipment or dontCalculateRandomBonus is set.
    const CalculatedItemRandomBonus* GetRandomBonus();
    void SetupAndShowUIComparingEquipment(int index, const Korvane::CharacterItem& characterItem,
                                          Korvane::InventoryType inventoryType, int32_t indexOfData);

    void UpdateShopUIVisibility(bool isInit);
    void UpdateRefineItemUIVisibility(bool isInit);
    void UpdateDismantleItemUIVisibility(bool isInit);
    void UpdateRepairItemUIVisibility(bool isInit);
    void UpdateEnhanceSocketUIVisibility(bool isInit);
    void UpdateStorageUIVisibility(bool isInit);
    void UpdateDealingState(bool isInit);
    void UpdateStartVendingUIVisibility(bool isInit);

    // Actions. Each guarded one does nothing on a view of another character. The amount and confirmation dialogs
    // remember the record's id when they open; a confirmation after the view has come to show another record sends
    // nothing.
    void OnClickEquip();
    void OnClickUnEquip();
    void OnClickRemoveAmmo();
    void OnClickUse();
    void OnClickDrop();
    void OnDropAmountConfirmed(int32_t amount);
    void OnClickSell();
    void OnSellAmountConfirmed(int32_t amount);
    void OnSellAmountChanged(const std::string& text);
    void OnClickSetDealingItem();
    void OnSetDealingItemAmountConfirmed(int32_t amount);
    void OnClickMoveToStorage();
    void OnClickMoveToStorage(Korvane::StorageType storageType, const std::string& storageOwnerId,
                              int32_t storageItemIndex);
    void OnClickMoveToStorageConfirmed(Korvane::StorageType storageType, const std::string& storageOwnerId,
                                       int32_t storageItemIndex, int32_t amount);
    void OnClickMoveFromStorage();
    void OnClickMoveFromStorage(Korvane::InventoryType inventoryType, uint8_t equipSlotIndex,
                                int32_t inventoryItemIndex);
    void OnClickMoveFromStorageConfirmed(Korvane::InventoryType inventoryType, uint8_t equipSlotIndex,
                                         int32_t inventoryItemIndex, int32_t amount);
    void OnClickPickUpFromContainer();
    void OnClickPickUpFromContainerConfirmed(int32_t amount);
    void OnClickSetRefineItem();
    void OnClickRefineItem();
    void OnClickSetDismantleItem();
    void OnClickDismantleItem();
    void OnDismantleItemAmountConfirmed(int32_t amount);
    void OnClickSetRepairItem();
    void OnClickRepairItem();
    void OnClickSetEnhanceSocketItem();
    void OnClickAddVendingItem();
    void OnPutVendingItemAmountConfirmed(int32_t amount);
    void OnClickRemoveVendingItem();
    void OnClickBuyVendingItem();

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void UpdateUI() override;
    void UpdateData() override;

private:
    Engine::Task<> FillRoutine();
    void FillTexts();
    void FillStackAndAmounts();
    void FillAmmo();
    /// Pet, building and mount titles; may wait for their remote entity templates.
    Engine::Task<> FillEntityTitles();
    void FillGrantedData();
    void FillBonusLists();
    void FillEquipmentSetAndSockets();
    void FillRequirementAndRandomBonus();
    void FillArmorAndDamageAmounts();
    void FillBuffAndApplyings();
    void FillNextLevelAndComparisons();
    /// The embedded workshop panels get the entry's place first and are shown after, so they refresh on it.
    void FillWorkshopPanels();
    bool IsDismantlable() const;
    void RunVisibilityHooks(bool isInit);
    void UpdateExpireTime();
    void UpdateCoolDownRemainsDuration(float tolerance);
    void UpdateLockTimer(float deltaTime);
    void UpdateCoolDown(float deltaTime);
    /// The selection manager closes its selected entry (in a list, the detail view).
    void DeselectSelected();
    /// The standard amount step: `confirm` at once for a single item, else the global amount dialog. The dialog's
    /// answer runs `confirm` only while the view still shows the record it opened for.
    void AskAmount(std::string_view titleKey, std::string_view descriptionKey,
                   void (UICharacterItem::*confirm)(int32_t));
    /// True when the view still shows the record `itemId` (the one a dialog opened for).
    bool StillShows(const std::string& itemId) const;

    Korvane::StorageType _storageType{};
    std::string _storageOwnerId;
    bool _isSetupAsEquipSlot = false;
    std::string _equipPosition;
    uint8_t _equipSlotIndex = 0;

    float _lockRemainsDuration = 0.0f;
    bool _dirtyIsLock = false;
    float _coolDownRemainsDuration = 0.0f;
    bool _dirtyIsCountDown = false;
    bool _forceUpdateUi = true;

    bool _isSellItemDialogAppeared = false;
    bool _isRefineItemDialogAppeared = false;
    bool _isDismantleItemDialogAppeared = false;
    bool _isRepairItemDialogAppeared = false;
    bool _isEnhanceSocketItemDialogAppeared = false;
    bool _isStorageDialogAppeared = false;
    bool _isDealingStateEntered = false;
    bool _isStartVendingDialogAppeared = false;

    std::unique_ptr<CalculatedItemRandomBonus> _randomBonus;
};

}  // namespace Korvane
