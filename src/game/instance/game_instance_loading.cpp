/*
 * Runs the closing stage of loading: it indexes the registered ammunition by ammo type, registers
 * the items, portals and NPCs that this GameInstance's settings name, and sets up the cash shop
 * when playing. The steps share the registry tables, so their order matters.
 */
#include "game/instance/game_instance.h"

#include "engine/base/log.h"
#include "game/core/dev_ext_utils.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/settings/warp_portal_database.h"
#include "game/data/world/npc_dialog_base.h"
#include "game/instance/game_instance_settings.h"

namespace Korvane {

namespace game_instance_loading_cpp {

/// Ammunition items by the data id of their ammo type, over the items registered now.
void BuildItemsByAmmoType()
{
    auto& byAmmoType = GameInstance::ItemsByAmmoType();
    // A copy: nothing below registers, but the table must not be walked while another one changes.
    const DataRegistry<BaseItem> items = GameInstance::Items();
    for (const auto& [dataId, item] : items) {
        if (!item || item->ItemType() != ItemType::Ammo)
            continue;
        // The reported item type is not enough: an item that does not implement IAmmoItem, or
        // names no ammo type, is left out.
        const auto* ammo = dynamic_cast<const IAmmoItem*>(item.Get());
        if (ammo == nullptr || !ammo->AmmoType())
            continue;
        // The inner table appears on first use: items 11 and 12 of ammo type 3 end up together
        // under key 3.
        byAmmoType[ammo->AmmoType()->DataId()].insert_or_assign(item->DataId(), item);
    }
}

}  // namespace game_instance_loading_cpp

void GameInstance::LoadedGameData()
{
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "LoadedGameData");
    game_instance_loading_cpp::BuildItemsByAmmoType();

    const Engine::Ref<BaseItem> stockWeapons[] = {defaultWeaponItem, _monsterWeaponItem};
    AddItems(stockWeapons);

    if (newCharacterSetting)
        AddItems(std::span<const ItemAmount>(newCharacterSetting->startItems));
    AddItems(std::span<const ItemAmount>(startItems));

    if (warpPortalDatabase)
        AddMapWarpPortals(warpPortalDatabase->maps);
    if (npcDatabase)
        AddMapNpcs(npcDatabase->maps);

    // After the AddItems calls, because it walks the item table.
    if (IsPlaying())
        InitializePurchasing();
    Engine::Log::Info(LogTag,
                      "Game data loaded: {} attributes, {} currencies, {} damage elements, {} items, {} skills, {} "
                      "status effects, {} factions",
                      Attributes().size(), Currencies().size(), DamageElements().size(), Items().size(),
                      Skills().size(), StatusEffects().size(), Factions().size());
    // Last, so whatever it runs finds the steps above done.
    OnGameDataLoaded();
}

}  // namespace Korvane
