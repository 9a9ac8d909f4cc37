#pragma once

#include "engine/assets/data_asset.h"
#include "game/data/amounts.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Korvane {

/// Where a leaving character's position is stored.
enum class CurrentPositionSaveMode : std::int32_t { UseCurrentPosition = 0, UseRespawnPosition = 1 };
enum class PlayerDropItemMode : std::int32_t { DropOnGround = 0, DestroyItem = 1 };
enum class DeadDropItemMode : std::int32_t { DropOnGround = 0, CorpseLooting = 1 };
enum class RewardingItemMode : std::int32_t { DropOnGround = 0, CorpseLooting = 1, Immediately = 2 };
enum class RewardingMode : std::int32_t { Immediately = 0, DropOnGround = 1 };
/// `UserSoftCurrencyOnly`: a character's gold is its user's gold.
enum class SoftCurrencyStoreMode : std::int32_t { Default = 0, UserSoftCurrencyOnly = 1 };
/// `LimitSlots`: the inventory has a slot limit.
enum class InventorySystem : std::int32_t { Simple = 0, LimitSlots = 1 };

/// The gold and items that new characters start with, when the game instance names one; otherwise the game
/// instance's own start gold and items serve. Loading registers the items of both.
class NewCharacterSetting : public Engine::DataAsset {
public:
    std::int32_t startSoftCurrency = 0;
    std::vector<ItemAmount> startItems;
};

/// The ids and titles of the stock objects that the game instance makes, and the two hand slot keys.
namespace GameDataConst {
inline constexpr std::string_view EQUIP_POSITION_RIGHT_HAND = "<RIGHT_HAND>";
inline constexpr std::string_view EQUIP_POSITION_LEFT_HAND = "<LEFT_HAND>";
inline constexpr std::string_view DEFAULT_DAMAGE_ID = "<DEFAULT_DAMAGE>";
inline constexpr std::string_view DEFAULT_DAMAGE_TITLE = "Physical";
inline constexpr std::string_view DEFAULT_WEAPON_ID = "<DEFAULT_WEAPON>";
inline constexpr std::string_view DEFAULT_WEAPON_TITLE = "Default Weapon";
inline constexpr std::string_view UNKNOW_ARMOR_TYPE_ID = "<UNKNOW_ARMOR>";
inline constexpr std::string_view UNKNOW_ARMOR_TYPE_TITLE = "Unknow Armor";
inline constexpr std::string_view UNKNOW_WEAPON_TYPE_ID = "<UNKNOW_WEAPON>";
inline constexpr std::string_view UNKNOW_WEAPON_TYPE_TITLE = "Unknow Weapon";
}  // namespace GameDataConst

}  // namespace Korvane
