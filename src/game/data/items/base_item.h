#pragma once

#include "game/data/base_game_data.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/sound_picking.h"
#include "game/models/effects/game_effect_pool_container.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

class IPlayerCharacterData;
struct ItemRefineLevel;
struct ItemRepairPrice;
enum class UITextKeys : std::uint16_t;

/// What every item kind shares: type, rarity, price, weight and stacking, the refine and repair table, lock and
/// expiry, dismantle returns, trading restrictions and generated cash-shop entries. Per-unit state (level, amount,
/// durability, sockets, expiry time) lives in the character's item record, which refers to the item by data id.
/// Read-only after registration, except for memos and the in-place sort of the repair bands.
class BaseItem : public BaseGameData, public virtual IItem {
public:
    ExchangeCategoryType exchangeCategory = ExchangeCategoryType::Type1;
    RarityType rarity = RarityType::Common;
    std::int32_t sellPrice = 0;
    float weight = 0;
    bool noSlotUsage = false;
    std::int32_t maxStack = 1;
    std::int32_t overrideAmmoCapacity = 0;  ///< Ammo: the magazine size it gives a weapon; below 1: the weapon's own.
    Engine::Ref<Korvane::ItemRefine> itemRefine;
    float lockDuration = 0;  ///< Equipment: seconds a new unit stays locked.
    ETimeUnits expireDurationUnit = ETimeUnits::Hours;
    std::int32_t expireDuration = 0;           ///< 0 or less: never expires.
    AssetReferenceGameObject remoteDropModel;  ///< The model shown when the item lies on the ground.
    std::int64_t dismantleReturnSoftCurrency = 0;
    std::vector<ItemAmount> dismantleReturnItems;
    std::vector<CurrencyAmount> dismantleReturnCurrencies;
    bool restrictDealing = false;
    bool restrictDropping = false;
    bool restrictSelling = false;
    bool deadDropProtected = false;
    bool itemBound = false;
    std::vector<CashShopItemGeneratingData> cashShopItemGeneratingList;
    std::vector<GameEffectPoolContainer> poolingUsingEffects;  ///< Played at the user's effect sockets on use.
    AudioGenderSFX audioGenderUsingSFX;                        ///< The use sounds, chosen by the user's gender.

    std::int32_t DataId() const override { return BaseGameData::DataId(); }
    /// The base title, coloured by the refine table's title colour when its alpha is not 0.
    std::string Title() const override;
    /// "Normal" without refine data; else the refine table's title in its colour.
    virtual std::string RarityTitle() const;
    /// The base title in the colour of the refine level, when that has an alpha.
    std::string GetTitle(std::int32_t level) const;
    virtual std::string TypeTitle() const = 0;
    Korvane::ItemType ItemType() const override = 0;

    ExchangeCategoryType ExchangeCategory() const { return exchangeCategory; }
    RarityType Rarity() const { return rarity; }
    std::int32_t SellPrice() const override { return sellPrice; }
    float Weight() const override { return weight; }
    bool NoSlotUsage() const override { return noSlotUsage; }
    std::int32_t MaxStack() const override { return maxStack; }
    std::int32_t OverrideAmmoCapacity() const { return overrideAmmoCapacity; }
    const Engine::Ref<Korvane::ItemRefine>& ItemRefine() const override { return itemRefine; }
    /// The number of refine levels, or 1 without any.
    std::int32_t MaxLevel() const override;
    float LockDuration() const override { return lockDuration; }
    ETimeUnits ExpireDurationUnit() const override { return expireDurationUnit; }
    std::int32_t ExpireDuration() const override { return expireDuration; }
    std::int64_t DismantleReturnSoftCurrency() const override { return dismantleReturnSoftCurrency; }
    const AssetReferenceGameObject& RemoteDropModel() const { return remoteDropModel; }
    Engine::Task<Engine::Ref<Engine::SceneObject>> GetDropModel() const override;
    const std::vector<ItemAmount>& DismantleReturnItems() const override { return dismantleReturnItems; }
    const std::vector<CurrencyAmount>& DismantleReturnCurrencies() const override { return dismantleReturnCurrencies; }
    virtual bool RestrictDealing() const { return restrictDealing; }
    virtual void SetRestrictDealing(bool value) { restrictDealing = value; }
    virtual bool RestrictDropping() const { return restrictDropping; }
    virtual void SetRestrictDropping(bool value) { restrictDropping = value; }
    virtual bool RestrictSelling() const { return restrictSelling; }
    virtual void SetRestrictSelling(bool value) { restrictSelling = value; }
    virtual bool DeadDropProtected() const { return deadDropProtected; }
    virtual void SetDeadDropProtected(bool value) { deadDropProtected = value; }
    virtual bool ItemBound() const { return itemBound; }
    virtual void SetItemBound(bool value) { itemBound = value; }

    /// The price of one unit of a full stack, rounded down; a maxStack below 1 counts as 1.
    std::int32_t SellPriceByMaxStack() const;

    /// Equipment, pets and mounts never stack: their maxStack is set to 1.
    bool Validate() override;
    /// Registers the refine table's needs and the dismantle returns.
    void PrepareRelatesData() override;
    /// Makes one cash-shop item per generating entry and stores it in the registry, replacing one of the same id.
    void GenerateCashShopItems();

    /// The refine step of an item at `level` (entry level - 1). Item levels start at 1.
    bool TryGetItemRefineLevel(std::int32_t level, const ItemRefineLevel*& refineLevel, UITextKeys& gameMessage) const;
    bool TryGetItemRefineLevel(std::int32_t level, const ItemRefineLevel*& refineLevel) const;
    /// Whether the character can pay for refining this item at `level` with the listed enhancers.
    bool CanRefine(const IPlayerCharacterData& character, std::int32_t level,
                   const std::vector<std::int32_t>& enhancerDataIds, UITextKeys& gameMessage) const;
    bool CanRefine(const IPlayerCharacterData& character, std::int32_t level,
                   const std::vector<std::int32_t>& enhancerDataIds) const;
    /// The repair band for a unit at `durability`: the highest band whose rate is above the wear ratio, else the
    /// lowest. Sorts the refine table's bands in place.
    bool TryGetRepairPrice(float durability, float& maxDurability, const ItemRepairPrice*& repairPrice,
                           UITextKeys& gameMessage) const;
    bool TryGetRepairPrice(float durability, float& maxDurability, const ItemRepairPrice*& repairPrice) const;
    bool CanRepair(const IPlayerCharacterData& character, float durability, float& maxDurability,
                   const ItemRepairPrice*& repairPrice, UITextKeys& gameMessage) const;
    bool CanRepair(const IPlayerCharacterData& character, float durability, float& maxDurability,
                   const ItemRepairPrice*& repairPrice) const;

protected:
    /// A stack holds at least one.
    void CheckRanges(const Engine::FieldRanges& ranges) const override;
};

}  // namespace Korvane
