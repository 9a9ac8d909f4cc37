/*
 * Fills the cash shop tables from the configured database and then from the registered items, so
 * items have to be registered before InitializePurchasing runs. Purchase only logs a warning; an
 * outcome reported through PurchaseResult goes to the stored purchase callback, which serves for
 * one result. Both callbacks sit in one process-wide struct that a process reset replaces with an
 * empty one.
 */
#include "game/instance/game_instance.h"

#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "game/data/items/base_item.h"
#include "game/data/items/cash_shop.h"

#include <algorithm>

namespace Korvane {

namespace game_instance_cash_shop_cpp {

struct Callbacks {
    GameInstance::PurchaseCallbackType purchase;
    GameInstance::PurchaseCallbackType restore;
};

Callbacks& TheCallbacks()
{
    static Callbacks callbacks;
    return callbacks;
}

void Reset()
{
    TheCallbacks() = Callbacks();
}

const Engine::ProcessReset::Registration reset{"Korvane.GameInstance purchases", &Reset};

}  // namespace game_instance_cash_shop_cpp

void GameInstance::InitializePurchasing()
{
    CashShopItems().clear();
    CashPackages().clear();
    if (cashShopDatabase) {
        // The first entry of a data id wins: two entries with id 7 leave the earlier one in the
        // table.
        for (const Engine::Ref<CashShopItem>& entry : cashShopDatabase->cashShopItems)
            if (entry && !CashShopItems().contains(entry->DataId()))
                CashShopItems().insert_or_assign(entry->DataId(), entry);
        for (const Engine::Ref<CashPackage>& entry : cashShopDatabase->cashPackages)
            if (entry && !CashPackages().contains(entry->DataId()))
                CashPackages().insert_or_assign(entry->DataId(), entry);
    }
    // Walks a copy, so GenerateCashShopItems may change the registry without breaking the loop.
    const DataRegistry<BaseItem> items = Items();
    for (const auto& [dataId, item] : items)
        if (item)
            item->GenerateCashShopItems();
}

void GameInstance::Purchase(const std::string& productId)
{
    Engine::Log::Warning(LogTag, "Cannot purchase product, Engine Purchasing is not enabled.");
}

GameInstance::PurchaseCallbackType& GameInstance::PurchaseCallback()
{
    return game_instance_cash_shop_cpp::TheCallbacks().purchase;
}

GameInstance::PurchaseCallbackType& GameInstance::RestoreCallback()
{
    return game_instance_cash_shop_cpp::TheCallbacks().restore;
}

void GameInstance::PurchaseResult(bool success, const std::string& errorMessage)
{
    // Emptied before the call, so a callback stored from inside the running one is kept for the
    // next result.
    PurchaseCallbackType callback = std::move(PurchaseCallback());
    PurchaseCallback() = nullptr;
    if (callback)
        callback(success, errorMessage);
}

std::vector<std::string> GameInstance::GetGameMapIds() const
{
    std::vector<std::string> ids;
    for (const auto& [mapId, mapInfo] : MapInfos()) {
        if (!mapInfo || mapId.empty() || std::find(ids.begin(), ids.end(), mapId) != ids.end())
            continue;
        ids.push_back(mapId);
    }
    return ids;
}

}  // namespace Korvane
