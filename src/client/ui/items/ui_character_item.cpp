/*
 * Holds the lifecycle, the typed item lookups and the sell price arithmetic of the item entry
 * view, and describes its fields and click handlers to the engine. The lookups read the current
 * record on each call, so they follow it when the view is given another entry. GetSellPrice builds
 * on GetSellPriceRate, which joins the gameplay rule's rate with the playing character's bonus.
 * Awake connects the sell dialog's input field to the live price, and OnDestroy undoes that before
 * it lets go of the dialog. The random bonus is the one derived value kept between calls.
 */
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_dismantle_item.h"
#include "client/ui/items/ui_equipment_bonus_views.h"
#include "client/ui/items/ui_item_random_bonus.h"
#include "client/ui/items/ui_item_requirement.h"
#include "client/ui/items/ui_refine_item.h"
#include "client/ui/items/ui_repair_item.h"

#include "client/ui/character/ui_amount_entries.h"
#include "client/ui/character/ui_armor_amounts.h"
#include "client/ui/character/ui_attribute_amounts.h"
#include "client/ui/character/ui_buff.h"
#include "client/ui/character/ui_character_attribute.h"
#include "client/ui/character/ui_character_skill.h"
#include "client/ui/character/ui_character_stats.h"
#include "client/ui/character/ui_damage_element_amounts.h"
#include "client/ui/character/ui_resistance_amounts.h"
#include "client/ui/character/ui_skill_levels.h"
#include "client/ui/character/ui_status_effect_applyings.h"
#include "client/ui/character/ui_status_effect_resistances.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_input_dialog.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "game/character/player_character_data.h"
#include "game/character/storage_ids.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/caches/calculated_item_random_bonus.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"

#include <cmath>
#include <limits>

// Lists the members known by name outside the class; the private state, such as timers and dialog
// flags, is left out. A member renamed in the header has to be renamed here too. The two storage
// clicks stand apart because they are overloaded: a plain member pointer would be ambiguous, and
// the cast picks the version without parameters.
DESCRIBE_UI_SELECTION_ENTRY(
    Korvane::UICharacterItem,
    FIELDS(formatKeyTitle, formatKeyDescription, formatKeyRarityTitle, formatKeyLevel, formatKeyRefineLevel,
           formatKeyTitleWithRefineLevel, formatKeySellPrice, formatKeyStack, formatKeyTotalItemAmount,
           formatKeyDurability, formatKeyWeight, formatKeyExp, formatKeyLockRemainsDuration, formatKeyBuilding,
           formatKeyPet, formatKeyMount, formatKeySkill, formatKeyAttribute, formatKeyCoolDownDuration,
           formatKeyCoolDownRemainsDuration, formatKeyItemType, formatKeyExpireDuration, formatKeyExpireTime),
    FIELDS(uiTextTitle, uiTextDescription, uiTextRarity, uiTextLevel, uiTextItemType, uiTextSellPrice,
           uiTextSellPriceRate, uiTextCalculatedSellPrice, uiTextStack, uiTextTotalItemAmount, uiTextDurability,
           uiTextWeight, uiTextExp, uiTextExpireDuration, uiTextExpireTime, uiTextLockRemainsDuration,
           uiTextCurrentAmmo, uiTextReserveAmmo, uiTextSumAmmo, uiTextBuilding, uiTextMonster, uiTextVehicle,
           uiTextSkill, uiTextAttribute, uiTextCoolDownDuration, uiTextCoolDownRemainsDuration),
    FIELDS(imageIcon, imageRarity, imageCoolDownGage, uiGageDurability, uiGageExp, gageAmmo, uiTagItemBound,
           uiSellAmountInputDialog, lockObjects, notLockObjects, emptyObjects, notEmptyObjects, countDownObjects,
           noCountDownObjects, requireAmmoSymbols, noRequireAmmoSymbols, uiRefineItem, uiRepairItem, uiDismantleItem,
           uiNextLevelItem, uiComparingEquipments, uiDragging),
    FIELDS(uiIncreaseStats, uiIncreaseStatsRate, uiIncreaseAttributes, uiIncreaseAttributesRate, uiIncreaseResistances,
           uiIncreaseArmors, uiIncreaseArmorsRate, uiIncreaseDamages, uiIncreaseDamagesRate, uiStatusEffectResistances,
           uiIncreaseSkillLevels, uiEquipmentSet, uiEquipmentSockets),
    FIELDS(uiArmorAmount, uiDamageAmount, uiBuff, uiSkill, uiAttribute, uiStatusEffectApplyingsSelfWhenAttacking,
           uiStatusEffectApplyingsEnemyWhenAttacking, uiStatusEffectApplyingsSelfWhenAttacked,
           uiStatusEffectApplyingsEnemyWhenAttacked, uiRequirement, uiItemRandomBonus),
    FIELDS(onSetLevelZeroData, onSetNonLevelZeroData, onSetEquippedData, onSetUnEquippedData, onSetEquipmentWithAmmo,
           onSetEquipmentWithoutAmmo, onSetUnEquippableData, onSetUsableData, onSetStorageItemData,
           onSetItemsContainerItemData, onSetUnknowSourceData, onNpcSellItemDialogAppear, onNpcSellItemDialogDisappear,
           onRefineItemDialogAppear, onRefineItemDialogDisappear, onDismantleItemDialogAppear,
           onDismantleItemDialogDisappear, onRepairItemDialogAppear, onRepairItemDialogDisappear,
           onEnhanceSocketItemDialogAppear, onEnhanceSocketItemDialogDisappear, onStorageDialogAppear,
           onStorageDialogDisappear, onEnterDealingState, onExitDealingState, onStartVendingDialogAppear,
           onStartVendingDialogDisappear),
    FIELDS(showAmountWhenMaxIsOne, showLevelAsDefault, dontAppendRefineLevelToTitle, dontShowComparingEquipments,
           dontCalculateRandomBonus, changeObjectNameByData),
    METHODS(OnClickEquip, OnClickUnEquip, OnClickRemoveAmmo, OnClickUse, OnClickDrop, OnClickSell, OnSellAmountChanged,
            OnClickSetDealingItem, OnClickPickUpFromContainer, OnClickSetRefineItem, OnClickRefineItem,
            OnClickSetDismantleItem, OnClickDismantleItem, OnClickSetRepairItem, OnClickRepairItem,
            OnClickSetEnhanceSocketItem, OnClickAddVendingItem, OnClickRemoveVendingItem, OnClickBuyVendingItem),
    describer.template Method<static_cast<void (Korvane::UICharacterItem::*)()>(
        &Korvane::UICharacterItem::OnClickMoveToStorage)>("OnClickMoveToStorage");
    describer.template Method<static_cast<void (Korvane::UICharacterItem::*)()>(
        &Korvane::UICharacterItem::OnClickMoveFromStorage)>("OnClickMoveFromStorage"););

namespace Korvane {

// Gives each text a default format key. The storage type is set here because the header declares
// that enum without its values, so None cannot be named there.
UICharacterItem::UICharacterItem()
    : formatKeyTitle(UIFormatKeys::UI_FORMAT_SIMPLE),
      formatKeyDescription(UIFormatKeys::UI_FORMAT_SIMPLE),
      formatKeyRarityTitle(UIFormatKeys::UI_FORMAT_ITEM_RARITY),
      formatKeyLevel(UIFormatKeys::UI_FORMAT_LEVEL),
      formatKeyRefineLevel(UIFormatKeys::UI_FORMAT_ITEM_REFINE_LEVEL),
      formatKeyTitleWithRefineLevel(UIFormatKeys::UI_FORMAT_ITEM_TITLE_WITH_REFINE_LEVEL),
      formatKeySellPrice(UIFormatKeys::UI_FORMAT_SELL_PRICE),
      formatKeyStack(UIFormatKeys::UI_FORMAT_ITEM_STACK),
      formatKeyTotalItemAmount(UIFormatKeys::UI_FORMAT_SIMPLE),
      formatKeyDurability(UIFormatKeys::UI_FORMAT_ITEM_DURABILITY),
      formatKeyWeight(UIFormatKeys::UI_FORMAT_WEIGHT),
      formatKeyExp(UIFormatKeys::UI_FORMAT_CURRENT_EXP),
      formatKeyLockRemainsDuration(UIFormatKeys::UI_FORMAT_SIMPLE),
      formatKeyBuilding(UIFormatKeys::UI_FORMAT_ITEM_BUILDING),
      formatKeyPet(UIFormatKeys::UI_FORMAT_ITEM_PET),
      formatKeyMount(UIFormatKeys::UI_FORMAT_ITEM_MOUNT),
      formatKeySkill(UIFormatKeys::UI_FORMAT_ITEM_SKILL),
      formatKeyAttribute(UIFormatKeys::UI_FORMAT_ITEM_ATTRIBUTE),
      formatKeyCoolDownDuration(UIFormatKeys::UI_FORMAT_SKILL_COOLDOWN_DURATION),
      formatKeyCoolDownRemainsDuration(UIFormatKeys::UI_FORMAT_SIMPLE),
      formatKeyItemType(UIFormatKeys::UI_FORMAT_ITEM_TYPE),
      formatKeyExpireDuration(UIFormatKeys::UI_FORMAT_ITEM_EXPIRE_DURATION),
      formatKeyExpireTime(UIFormatKeys::UI_FORMAT_ITEM_EXPIRE_TIME),
      _storageType(StorageType::None)
{
    // Until the first data arrives the view reports a non-equipped entry. The name before :: is
    // looked up as a type, so the member function InventoryType() does not get in the way.
    _data.inventoryType = InventoryType::NonEquipItems;
}

// Defined here and not in the header because the unique_ptr member needs the full type of
// CalculatedItemRandomBonus to delete it, and the header only declares that class.
UICharacterItem::~UICharacterItem() = default;

// Marks the view as a fixed equipment slot and stores its place. Nothing here clears the mark
// again, so a view set up this way stays an equipment slot; a second call only changes the place.
void UICharacterItem::SetupAsEquipSlot(std::string equipPosition, uint8_t equipSlotIndex)
{
    _isSetupAsEquipSlot = true;
    _equipPosition = std::move(equipPosition);
    _equipSlotIndex = equipSlotIndex;
}

Engine::Ref<BaseItem> UICharacterItem::Item() const
{
    // CharacterItem() is the accessor of this class, which hides the type of the same name; it
    // returns the current record and creates nothing.
    return CharacterItem().GetItem();
}
Engine::Ref<IUsableItem> UICharacterItem::UsableItem() const
{
    // This lookup and those down to SocketEnhancerItem() leave the role check to the record's own
    // getters. The ItemWith... lookups further down use ItemAs instead.
    return CharacterItem().GetUsableItem();
}
Engine::Ref<IPotionItem> UICharacterItem::PotionItem() const
{
    return CharacterItem().GetPotionItem();
}
Engine::Ref<IBuildingItem> UICharacterItem::BuildingItem() const
{
    return CharacterItem().GetBuildingItem();
}
Engine::Ref<IEquipmentItem> UICharacterItem::EquipmentItem() const
{
    return CharacterItem().GetEquipmentItem();
}
Engine::Ref<IArmorItem> UICharacterItem::ArmorItem() const
{
    return CharacterItem().GetArmorItem();
}
Engine::Ref<IShieldItem> UICharacterItem::ShieldItem() const
{
    return CharacterItem().GetShieldItem();
}
Engine::Ref<IDefendEquipmentItem> UICharacterItem::DefendItem() const
{
    return CharacterItem().GetDefendItem();
}
Engine::Ref<IWeaponItem> UICharacterItem::WeaponItem() const
{
    return CharacterItem().GetWeaponItem();
}
Engine::Ref<IAmmoItem> UICharacterItem::AmmoItem() const
{
    return CharacterItem().GetAmmoItem();
}
Engine::Ref<ISocketEnhancerItem> UICharacterItem::SocketEnhancerItem() const
{
    return CharacterItem().GetSocketEnhancerItem();
}

namespace ui_character_item_cpp {
/// The record's item in the role of the interface, or none.
template <class I>
Engine::Ref<I> ItemAs(const Korvane::CharacterItem& record)
{
    // An empty slot has no item and ends here, before the cast.
    Engine::Ref<BaseItem> item = record.GetItem();
    if (!item)
        return nullptr;
    // The role interfaces need not derive from BaseItem, so only a dynamic_cast on the real object
    // can tell whether it has the role; it gives null when it does not. The reference is built
    // from both the interface and the item that carries it.
    if (I* role = dynamic_cast<I*>(item.Get()))
        return Engine::Ref<I>(*role, *item.Get());
    return nullptr;
}
}  // namespace ui_character_item_cpp

Engine::Ref<IItemWithBuffData> UICharacterItem::ItemWithBuffData() const
{
    // Nothing is cached, so each call repeats the cast. Code that needs the role several times
    // does better to keep the result in a local, as GetRandomBonus does with its equipment.
    return ui_character_item_cpp::ItemAs<IItemWithBuffData>(CharacterItem());
}
Engine::Ref<IItemWithBuildingEntity> UICharacterItem::ItemWithBuildingEntity() const
{
    return ui_character_item_cpp::ItemAs<IItemWithBuildingEntity>(CharacterItem());
}
Engine::Ref<IItemWithMonsterCharacterEntity> UICharacterItem::ItemWithMonsterEntity() const
{
    return ui_character_item_cpp::ItemAs<IItemWithMonsterCharacterEntity>(CharacterItem());
}
Engine::Ref<IItemWithVehicleEntity> UICharacterItem::ItemWithVehicleEntity() const
{
    return ui_character_item_cpp::ItemAs<IItemWithVehicleEntity>(CharacterItem());
}
Engine::Ref<IItemWithSkillData> UICharacterItem::ItemWithSkillData() const
{
    return ui_character_item_cpp::ItemAs<IItemWithSkillData>(CharacterItem());
}
Engine::Ref<IItemWithAttributeData> UICharacterItem::ItemWithAttributeData() const
{
    return ui_character_item_cpp::ItemAs<IItemWithAttributeData>(CharacterItem());
}
Engine::Ref<IItemWithStatusEffectApplyings> UICharacterItem::ItemWithStatusEffectApplyings() const
{
    return ui_character_item_cpp::ItemAs<IItemWithStatusEffectApplyings>(CharacterItem());
}

float UICharacterItem::GetSellPriceRate() const
{
    // Without a game instance or a gameplay rule the rate is 0, which also makes any price worked
    // out from it 0.
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!instance || !instance->GameplayRule())
        return 0.0f;
    float rate = instance->GameplayRule()->GetSellPriceRate();
    // The bonus is added, not multiplied: a rule rate of 0.5 and a character bonus of 0.25 give
    // 0.75. The caches belong to the playing character, not to the character this view shows.
    if (const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter())
        rate += CharacterDataCacheManager::GetCaches(*playing)->SellItemPriceRate();
    return rate;
}

int32_t UICharacterItem::GetSellPrice(int32_t amount) const
{
    const Engine::Ref<BaseItem> item = Item();
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // The rule is tested here as well as in GetSellPriceRate, because the item's base price is
    // read from it directly below.
    if (!item || !instance || !instance->GameplayRule())
        return 0;
    // The product is formed in float, where a large amount grows instead of overflowing as an
    // int32 multiplication would. The whole amount is priced before rounding: rate 0.5, price 15
    // and amount 3 give 22.5 and then 22, while rounding each piece first would give 21.
    const float price = GetSellPriceRate() * static_cast<float>(instance->GameplayRule()->GetItemSellPrice(*item)) *
                        static_cast<float>(amount);
    // The sell dialog has no maximum: a large amount must not wrap into a negative price.
    if (std::isnan(price))
        return 0;
    // The limit is 2 to the power 31, which a float holds exactly; 2147483647 is not a float value
    // and would round up to it. A rate of 0.5, a price of 5000 and an amount of 2000000 make
    // 5000000000, which returns 2147483647. NaN has to be caught earlier, as it fails both range
    // tests and would reach the cast.
    if (price >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    // The lower bound is itself a valid int32, so a price of exactly that value gives the same
    // result here as the cast would.
    if (price <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    // Only values inside the range arrive here, which matters because casting a float outside it
    // is undefined. Floor rounds towards minus infinity, so -2.5 becomes -3, where a bare cast
    // would give -2.
    return static_cast<int32_t>(std::floor(price));
}

// The view owns the result. The pointer is valid only until the cached bonus is dropped, so
// callers should ask again and not store it.
const CalculatedItemRandomBonus* UICharacterItem::GetRandomBonus()
{
    const Engine::Ref<IEquipmentItem> equipment = EquipmentItem();
    // Built on the first request and only for equipment, so entries that never show a bonus do not
    // pay for the calculation. With dontCalculateRandomBonus set, nothing new is built.
    if (equipment && !dontCalculateRandomBonus && !_randomBonus) {
        // The type needs its namespace here, since inside the class the plain name means the
        // accessor. Level, seed and version all come from this one record, so the bonus belongs to
        // exactly the entry shown.
        const Korvane::CharacterItem& record = CharacterItem();
        _randomBonus =
            std::make_unique<CalculatedItemRandomBonus>(equipment, record.level, record.randomSeed, record.version);
    }
    // Null when nothing has been built, so the caller must test it.
    return _randomBonus.get();
}

void UICharacterItem::Awake()
{
    UIDataForCharacter::Awake();
    // The dialog, its input field and the field's event are each optional; a view without them
    // just has no price that follows the typing. The listener stays from Awake to OnDestroy, so
    // hiding the view does not remove it.
    if (uiSellAmountInputDialog && uiSellAmountInputDialog->uiInputField) {
        if (Engine::AuthoredEvent<std::string>* changed = uiSellAmountInputDialog->uiInputField->OnValueChanged())
            changed->AddListener(*this, &UICharacterItem::OnSellAmountChanged);
    }
}

void UICharacterItem::OnDisable()
{
    UIDataForCharacter::OnDisable();
    // Ends the lock countdown of a hidden view, so an old remainder is not carried over to the
    // next time it is shown. The cooldown value is left alone here.
    _lockRemainsDuration = 0.0f;
    // The comparison panels are views of their own, so they are hidden explicitly along with the
    // entry they are compared to. Unset places in the list are skipped.
    for (const Engine::Ref<UICharacterItem>& comparing : uiComparingEquipments) {
        if (comparing)
            comparing->Hide();
    }
}

void UICharacterItem::Update()
{
    UIDataForCharacter::Update();
    // Read once, so both timers advance by the same step in a frame.
    const float deltaTime = Engine::Time::DeltaTime();
    UpdateLockTimer(deltaTime);
    UpdateCoolDown(deltaTime);
}

void UICharacterItem::OnDestroy()
{
    UIDataForCharacter::OnDestroy();
    uiSkill = nullptr;
    uiAttribute = nullptr;
    // The input field belongs to the dialog and may outlive this view, so the listener must go or
    // the field would call into a destroyed object. Target and method have to match those given in
    // Awake, and this has to run before uiSellAmountInputDialog is cleared below, as the field is
    // reached through it.
    if (uiSellAmountInputDialog && uiSellAmountInputDialog->uiInputField) {
        if (Engine::AuthoredEvent<std::string>* changed = uiSellAmountInputDialog->uiInputField->OnValueChanged())
            changed->RemoveListener(*this, &UICharacterItem::OnSellAmountChanged);
    }
    // Covers each event the class declares, through pointers because the events are members and
    // must not be copied. A new event has to be added to this list as well as to the header and
    // the description at the top.
    for (Engine::AuthoredEvent<>* event : {&onSetLevelZeroData,
                                           &onSetNonLevelZeroData,
                                           &onSetEquippedData,
                                           &onSetUnEquippedData,
                                           &onSetEquipmentWithAmmo,
                                           &onSetEquipmentWithoutAmmo,
                                           &onSetUnEquippableData,
                                           &onSetUsableData,
                                           &onSetStorageItemData,
                                           &onSetItemsContainerItemData,
                                           &onSetUnknowSourceData,
                                           &onNpcSellItemDialogAppear,
                                           &onNpcSellItemDialogDisappear,
                                           &onRefineItemDialogAppear,
                                           &onRefineItemDialogDisappear,
                                           &onDismantleItemDialogAppear,
                                           &onDismantleItemDialogDisappear,
                                           &onRepairItemDialogAppear,
                                           &onRepairItemDialogDisappear,
                                           &onEnhanceSocketItemDialogAppear,
                                           &onEnhanceSocketItemDialogDisappear,
                                           &onStorageDialogAppear,
                                           &onStorageDialogDisappear,
                                           &onEnterDealingState,
                                           &onExitDealingState,
                                           &onStartVendingDialogAppear,
                                           &onStartVendingDialogDisappear})
        event->RemoveAllListeners();
    // Frees the cached bonus, so a pointer obtained from GetRandomBonus must not be used after
    // this.
    _randomBonus.reset();
    // Clearing these lists only lets go of the references; no call is made on the scene objects or
    // on the comparison views.
    lockObjects.clear();
    notLockObjects.clear();
    emptyObjects.clear();
    notEmptyObjects.clear();
    countDownObjects.clear();
    noCountDownObjects.clear();
    requireAmmoSymbols.clear();
    noRequireAmmoSymbols.clear();
    uiComparingEquipments.clear();
    uiNextLevelItem = nullptr;
    uiRefineItem = nullptr;
    uiRepairItem = nullptr;
    uiDismantleItem = nullptr;
    // Let go last, after its listener has been removed above.
    uiSellAmountInputDialog = nullptr;
}

}  // namespace Korvane
