/*
 * Works out how many hit points a player can afford to restore from the menu, takes the payment
 * and heals the building. CacheRepairs sorts the repair rules once into one menu rule and a map by
 * weapon, and the menu methods rely on that having happened. Repair asks TryGetRepairAmount for an
 * amount, which starts at the missing health and shrinks until currency and items cover it, then
 * charges for exactly that amount through PayRepair before raising the health.
 */
#include "game/world/building_entity.h"

#include "game/character/character_data_queries.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/data/currency.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/character_item_stacking.h"

#include <span>

namespace Korvane {

// Built on the first call and kept, so later changes to the repairs list are not picked up by the
// filled cache.
const tsl::ordered_map<Engine::Ref<BaseItem>, BuildingRepairData>& BuildingEntity::CacheRepairs()
{
    if (_cacheRepairs)
        return *_cacheRepairs;
    _cacheRepairs.emplace();
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    for (const BuildingRepairData& rule : repairs) {
        // Only the first menu rule is set aside here; a further one falls through and is treated
        // as a weapon rule.
        if (rule.canRepairFromMenu && !_repairDataForMenu) {
            _repairDataForMenu = rule;
            continue;
        }
        Engine::Ref<BaseItem> weapon = rule.weaponItem;
        if (!weapon && instance)
            weapon = instance->defaultWeaponItem;
        // The first rule for a weapon wins. Rules whose item is not a weapon are left out, as are
        // those with neither a weapon nor a default one.
        if (!weapon || !weapon.As<IWeaponItem>() || _cacheRepairs->contains(weapon))
            continue;
        _cacheRepairs->emplace(weapon, rule);
    }
    return *_cacheRepairs;
}

bool BuildingEntity::CanRepairByMenu()
{
    // CacheRepairs must be called before _repairDataForMenu is read, because it is what fills that
    // field.
    return !CacheRepairs().empty() && _repairDataForMenu.has_value();
}

bool BuildingEntity::TryGetRepairAmount(const BasePlayerCharacterEntity& player, int32_t& amount, UITextKeys& key)
{
    if (!CanRepairByMenu()) {
        amount = 0;
        key = UITextKeys::NONE;
        return false;
    }
    const BuildingRepairData rule = *_repairDataForMenu;
    return TryGetRepairAmount(player, rule, amount, key);
}

bool BuildingEntity::TryGetRepairAmount(const BasePlayerCharacterEntity& player, const BuildingRepairData& rule,
                                        int32_t& amount, UITextKeys& key)
{
    key = UITextKeys::NONE;
    // The cap is the smaller of the missing health and the rule's limit: at 40 of 100 hit points
    // with a limit of 50, the amount starts at 50.
    amount = std::min(MaxHp() - CurrentHp(), rule.maxRecoveryHp);
    if (amount < 1)
        return false;

    int64_t cost = static_cast<int64_t>(rule.requireSoftCurrency) * amount;
    const int64_t softCurrency = PlayerCharacterDataExtensions::GetCharacterSoftCurrency(player);
    // Gives up one hit point at a time until the price fits. At 3 per point, 50 points cost 150; a
    // player holding 100 ends at 33 points for 99.
    while (cost > softCurrency) {
        cost -= rule.requireSoftCurrency;
        --amount;
        if (amount <= 0) {
            key = UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY;
            return false;
        }
    }

    for (const ItemAmount& entry : rule.requireItems) {
        if (!entry.item || entry.amount == 0)
            continue;
        // Starts from the amount left by the soft currency check. With 2 items per point, 33
        // points need 66; holding 50 lowers the amount to 25. Since the amount only goes down,
        // non-negative costs that were checked earlier stay covered.
        int64_t need = static_cast<int64_t>(entry.amount) * amount;
        const int32_t count = CharacterDataExtensions::CountNonEquipItems(&player, entry.item->DataId());
        while (need > count) {
            need -= entry.amount;
            --amount;
            if (amount <= 0) {
                key = UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS;
                return false;
            }
        }
    }

    if (!rule.requireCurrencies.empty()) {
        const CurrencyMap held = PlayerCharacterDataExtensions::GetCurrencies(player);
        for (const CurrencyAmount& entry : rule.requireCurrencies) {
            if (!entry.currency || entry.amount == 0)
                continue;
            auto found = held.find(entry.currency);
            // A required currency that the player has no entry for ends the attempt at once, with
            // the amount set to zero.
            if (found == held.end()) {
                amount = 0;
                key = UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS;
                return false;
            }
            int64_t need = static_cast<int64_t>(entry.amount) * amount;
            while (found->second < need) {
                --amount;
                need -= entry.amount;
                if (amount <= 0) {
                    key = UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS;
                    return false;
                }
            }
        }
    }
    return true;
}

void BuildingEntity::PayRepair(BasePlayerCharacterEntity& player, const BuildingRepairData& rule, int32_t amount)
{
    // The price is widened to 64 bits before the multiplication, so a large price times a large
    // amount does not overflow 32 bits.
    PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(
        player, -static_cast<int64_t>(rule.requireSoftCurrency) * amount);
    CharacterDataExtensions::DecreaseItems(player, std::span<const ItemAmount>(rule.requireItems),
                                           static_cast<float>(amount));
    PlayerCharacterDataExtensions::DecreaseCurrencies(player, std::span<const CurrencyAmount>(rule.requireCurrencies),
                                                      static_cast<float>(amount));
}

bool BuildingEntity::Repair(BasePlayerCharacterEntity& player, UITextKeys& key)
{
    key = UITextKeys::NONE;
    // Between destruction and removal the building is gone for every purpose: it takes no payment.
    if (_isDestroyed)
        return false;
    int32_t amount = 0;
    if (!TryGetRepairAmount(player, amount, key))
        return false;
    // A successful TryGetRepairAmount guarantees that the menu rule is present, so it can be read
    // here without a test.
    const BuildingRepairData rule = *_repairDataForMenu;
    PayRepair(player, rule, amount);
    // The amount never exceeds the missing health, so the sum stays within MaxHp without clamping.
    SetCurrentHp(CurrentHp() + amount);
    return true;
}

}  // namespace Korvane
