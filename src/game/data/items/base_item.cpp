/*
 * Implements the rules common to items: coloured titles, checks on loaded data, registration of
 * related data, and the refine and repair decisions. Those decisions all start from the itemRefine
 * table, and without it refining and repairing fail with a message. The CanRefine and CanRepair
 * methods first test the kind of item, then look up the matching table entry, and leave the last
 * word to that entry. Failures come back as false plus a text key, and the overloads without a key
 * call the full ones and drop it.
 */
#include "game/data/items/base_item.h"

#include "engine/base/color.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/object_io.h"
#include "engine/render/render_assets.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/data/currency.h"
#include "game/data/items/cash_shop.h"
#include "game/data/items/item_refine.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"

#include <algorithm>
#include <cmath>

namespace Korvane {

namespace BaseItemDetail {

// Writes red, green and blue as two hex digits each and leaves alpha out: bytes 255, 128, 0 give
// "<color=#FF8000>".
std::string ColorTag(Engine::Color color)
{
    const Engine::Color32 bytes = color.ToColor32();
    return fmt::format("<color=#{:02X}{:02X}{:02X}>", bytes.r, bytes.g, bytes.b);
}

std::string Colored(Engine::Color color, const std::string& text)
{
    return ColorTag(color) + text + "</color>";
}

// The gate for both CanRefine and CanRepair, so a new kind of equipment has to be added here
// before it can be refined or repaired.
bool IsEquipmentType(ItemType type)
{
    return type == ItemType::Armor || type == ItemType::Shield || type == ItemType::Weapon;
}

}  // namespace BaseItemDetail

std::string BaseItem::Title() const
{
    const std::string title = BaseGameData::Title();
    if (itemRefine && itemRefine->titleColor.a != 0)
        return BaseItemDetail::Colored(itemRefine->titleColor, title);
    return title;
}

std::string BaseItem::RarityTitle() const
{
    if (!itemRefine)
        return "Normal";
    // The colour is applied whatever its alpha, unlike in Title.
    return BaseItemDetail::Colored(itemRefine->titleColor, itemRefine->Title());
}

std::string BaseItem::GetTitle(std::int32_t level) const
{
    // Starts from the base class's title because this class's Title may already carry colour tags,
    // which would then be nested.
    const std::string title = BaseGameData::Title();
    if (itemRefine) {
        const Engine::Color color = itemRefine->GetTitleColor(level);
        if (color.a != 0)
            return BaseItemDetail::Colored(color, title);
    }
    return title;
}

std::int32_t BaseItem::MaxLevel() const
{
    if (!itemRefine || itemRefine->levels.empty())
        return 1;
    return static_cast<std::int32_t>(itemRefine->levels.size());
}

std::int32_t BaseItem::SellPriceByMaxStack() const
{
    const std::int32_t stack = std::max(maxStack, 1);
    // A price of 100 with a stack of 30 gives 3.33, so 3. A price below the stack size gives 0.
    // Double holds each 32-bit integer exactly, so the division starts from exact values.
    return static_cast<std::int32_t>(std::floor(static_cast<double>(sellPrice) / static_cast<double>(stack)));
}

void BaseItem::CheckRanges(const Engine::FieldRanges& ranges) const
{
    BaseGameData::CheckRanges(ranges);
    ranges.AtLeast("maxStack", maxStack, 1);
}

// Returns true once it has corrected maxStack; the next call finds 1 there and goes on to the base
// class's check. The drop model check only logs and changes neither the data nor the result.
bool BaseItem::Validate()
{
    // A drop model that names no file would leave the item invisible on the ground with nobody told. Told once, for
    // the file: variants made from it (a bound copy) name the same model.
    if (!Key().empty() && remoteDropModel.RuntimeKeyIsValid() && Engine::SceneManager::AssetCatalogInUse() != nullptr &&
        !AssetReferenceUtils::IsDataValid(&remoteDropModel))
        Engine::Log::Error(ClassName(), "{}: field `remoteDropModel`: no such file '{}'", Key(),
                           remoteDropModel.RuntimeKey());
    const Korvane::ItemType type = ItemType();
    const bool neverStacks = type == ItemType::Armor || type == ItemType::Weapon || type == ItemType::Shield ||
                             type == ItemType::Pet || type == ItemType::Mount;
    // Testing for anything other than 1 also corrects 0 and negative values, and keeps the warning
    // from repeating once the value is set.
    if (neverStacks && maxStack != 1) {
        Engine::Log::Warning(ClassName(), "{}: maxStack {} set to 1, this kind of item never stacks", Id(), maxStack);
        maxStack = 1;
        return true;
    }
    return BaseGameData::Validate();
}

void BaseItem::PrepareRelatesData()
{
    BaseGameData::PrepareRelatesData();
    // The refine table refers to data of its own, so it registers that itself; items without a
    // table skip this.
    if (itemRefine)
        itemRefine->PrepareRelatesData();
    GameInstance::AddItems(dismantleReturnItems);
    GameInstance::AddCurrencies(dismantleReturnCurrencies);
}

void BaseItem::GenerateCashShopItems()
{
    for (std::size_t i = 0; i < cashShopItemGeneratingList.size(); ++i) {
        // The index keeps the names of one item's entries apart: entry 0 of an item named Sword
        // becomes "<CASHSHOPITEM_Sword_0>". Reordering the list therefore changes which entry gets
        // which name.
        Engine::Ref<CashShopItem> cashShopItem =
            Engine::DataAsset::Create<CashShopItem>("<CASHSHOPITEM_" + Name() + "_" + std::to_string(i) + ">");
        cashShopItem->GenerateByItem(*this, cashShopItemGeneratingList[i]);
        // Assigning over an existing id lets the generation run again without piling up entries.
        GameInstance::CashShopItems().insert_or_assign(cashShopItem->DataId(), cashShopItem);
    }
}

// On success refineLevel points into the table's own levels, so it is valid only while that vector
// is left unchanged. On failure it is null and gameMessage tells why.
bool BaseItem::TryGetItemRefineLevel(std::int32_t level, const ItemRefineLevel*& refineLevel,
                                     UITextKeys& gameMessage) const
{
    refineLevel = nullptr;
    gameMessage = UITextKeys::NONE;
    if (!itemRefine) {
        gameMessage = UITextKeys::UI_ERROR_INVALID_DATA;
        return false;
    }
    // Widened before subtracting so that the lowest 32-bit level cannot overflow. With three
    // entries, levels 1 to 3 give indexes 0 to 2, and level 4 gives 3, which is out of range.
    const std::int64_t index = static_cast<std::int64_t>(level) - 1;
    if (index >= 0 && index < static_cast<std::int64_t>(itemRefine->levels.size())) {
        refineLevel = &itemRefine->levels[static_cast<std::size_t>(index)];
        return true;
    }
    // Levels below 1 end here too, with the same message as levels past the last entry.
    gameMessage = UITextKeys::UI_ERROR_REFINE_ITEM_REACHED_MAX_LEVEL;
    return false;
}

bool BaseItem::TryGetItemRefineLevel(std::int32_t level, const ItemRefineLevel*& refineLevel) const
{
    UITextKeys gameMessage;
    return TryGetItemRefineLevel(level, refineLevel, gameMessage);
}

// Checks run in order and the first failure sets the message: kind of item, number of enhancers,
// refine level, then the level's own conditions.
bool BaseItem::CanRefine(const IPlayerCharacterData& character, std::int32_t level,
                         const std::vector<std::int32_t>& enhancerDataIds, UITextKeys& gameMessage) const
{
    gameMessage = UITextKeys::NONE;
    if (!BaseItemDetail::IsEquipmentType(ItemType())) {
        gameMessage = UITextKeys::UI_ERROR_ITEM_NOT_EQUIPMENT;
        return false;
    }
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // A limit of 0 or less, or no GameInstance, means that the number of enhancers is not limited
    // here. With a limit of 2, two ids pass and three fail.
    const std::int32_t limit = instance ? instance->refineEnhancerItemsLimit : 0;
    if (limit > 0 && enhancerDataIds.size() > static_cast<std::size_t>(limit)) {
        gameMessage = UITextKeys::UI_ERROR_REACHED_REFINE_ENHANCER_ITEMS_LIMIT;
        return false;
    }
    const ItemRefineLevel* refineLevel = nullptr;
    if (!TryGetItemRefineLevel(level, refineLevel, gameMessage))
        return false;
    return refineLevel->CanRefine(character, enhancerDataIds, gameMessage);
}

bool BaseItem::CanRefine(const IPlayerCharacterData& character, std::int32_t level,
                         const std::vector<std::int32_t>& enhancerDataIds) const
{
    UITextKeys gameMessage;
    return CanRefine(character, level, enhancerDataIds, gameMessage);
}

// The out values are reset first, so an early failure leaves 0 and null. When the unit is merely
// not worn, maxDurability is already filled in although the call returns false.
bool BaseItem::TryGetRepairPrice(float durability, float& maxDurability, const ItemRepairPrice*& repairPrice,
                                 UITextKeys& gameMessage) const
{
    maxDurability = 0;
    repairPrice = nullptr;
    gameMessage = UITextKeys::NONE;
    if (!itemRefine || itemRefine->repairPrices.empty()) {
        gameMessage = UITextKeys::UI_ERROR_INVALID_DATA;
        return false;
    }
    // Only equipment wears; anything else has no durability to restore.
    if (const auto* equipment = dynamic_cast<const IEquipmentItem*>(this))
        maxDurability = equipment->MaxDurability();
    // Must come before the division below, which needs a maximum above 0.
    if (maxDurability <= 0) {
        gameMessage = UITextKeys::UI_ERROR_CANNOT_REPAIR_ITEM_UNBREAKABLE;
        return false;
    }
    // The share of durability left: 30 of 100 gives 0.3 and goes on to the band lookup, while 100
    // of 100 gives 1 and needs no repair.
    const float ratio = durability / maxDurability;
    if (ratio >= 1) {
        gameMessage = UITextKeys::UI_ERROR_CANNOT_REPAIR_ITEM_NOT_BROKEN;
        return false;
    }
    // The list was found not to be empty above, so there is at least one band to choose from.
    repairPrice = itemRefine->FindRepairPrice(ratio);
    return true;
}

bool BaseItem::TryGetRepairPrice(float durability, float& maxDurability, const ItemRepairPrice*& repairPrice) const
{
    UITextKeys gameMessage;
    return TryGetRepairPrice(durability, maxDurability, repairPrice, gameMessage);
}

bool BaseItem::CanRepair(const IPlayerCharacterData& character, float durability, float& maxDurability,
                         const ItemRepairPrice*& repairPrice, UITextKeys& gameMessage) const
{
    maxDurability = 0;
    repairPrice = nullptr;
    // Tested before the table lookup, so other kinds of items get the general refusal and not a
    // message about missing data or durability.
    if (!BaseItemDetail::IsEquipmentType(ItemType())) {
        gameMessage = UITextKeys::UI_ERROR_CANNOT_REPAIR;
        return false;
    }
    if (!TryGetRepairPrice(durability, maxDurability, repairPrice, gameMessage))
        return false;
    // Reads the band that the lookup has just stored, so this must stay behind the successful
    // TryGetRepairPrice.
    return repairPrice->CanRepair(character, gameMessage);
}

bool BaseItem::CanRepair(const IPlayerCharacterData& character, float durability, float& maxDurability,
                         const ItemRepairPrice*& repairPrice) const
{
    UITextKeys gameMessage;
    return CanRepair(character, durability, maxDurability, repairPrice, gameMessage);
}

// Gives back a task, so the caller has to wait for the model and does not receive it directly.
Engine::Task<Engine::Ref<Engine::SceneObject>> BaseItem::GetDropModel() const
{
    return RemoteAssetsManager::GetOrLoadAssetAsync(remoteDropModel);
}

DESCRIBE_ENUM(ItemType, Junk, Armor, Weapon, Shield, Potion, Ammo, Building, Pet, SocketEnhancer, Mount, Skill);
DESCRIBE_ENUM(RarityType, Common, Uncommon, Rare, Epic, Legendary, Type6, Type7, Type8, Type9, Type10, Type11, Type12,
              Type13, Type14, Type15, Type16, Type17, Type18, Type19, Type20, Type21, Type22, Type23, Type24, Type25,
              Type26, Type27, Type28, Type29, Type30, Type31, Type32);
DESCRIBE_ENUM(ExchangeCategoryType, Type1, Type2, Type3, Type4, Type5, Type6, Type7, Type8, Type9, Type10, Type11,
              Type12, Type13, Type14, Type15, Type16, Type17, Type18, Type19, Type20, Type21, Type22, Type23, Type24,
              Type25, Type26, Type27, Type28, Type29, Type30, Type31, Type32);
DESCRIBE_ENUM(SocketEnhancerType, Type1, Type2, Type3, Type4, Type5, Type6, Type7, Type8, Type9, Type10, Type11, Type12,
              Type13, Type14, Type15, Type16, Type17, Type18, Type19, Type20, Type21, Type22, Type23, Type24, Type25,
              Type26, Type27, Type28, Type29, Type30, Type31, Type32);
DESCRIBE_ENUM(ETimeUnits, Seconds, Minutes, Hours, Days);
DESCRIBE_RECORD(CashShopItemGeneratingData, FIELDS(amount, sellPriceHardCurrency, sellPriceSoftCurrency));
// The fields are listed by their member names, so renaming a member means changing it here as
// well.
DESCRIBE(BaseItem, BaseGameData,
         FIELDS(exchangeCategory, rarity, sellPrice, weight, noSlotUsage, maxStack, overrideAmmoCapacity, itemRefine,
                lockDuration, expireDurationUnit, expireDuration, remoteDropModel, dismantleReturnSoftCurrency,
                dismantleReturnItems, dismantleReturnCurrencies, restrictDealing, restrictDropping, restrictSelling,
                deadDropProtected, itemBound, cashShopItemGeneratingList, poolingUsingEffects, audioGenderUsingSFX));

}  // namespace Korvane
