#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace Korvane {

/// Update order of components: each frame the lower value runs first.
namespace DefaultExecutionOrders {
inline constexpr std::int32_t GAME_INSTANCE = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t BASE_GAME_ENTITY = 0;
inline constexpr std::int32_t CHARACTER_MODEL_MANAGER = 100;
inline constexpr std::int32_t GAME_ENTITY_MODEL = 101;
inline constexpr std::int32_t PLAYER_CHARACTER_CONTROLLER = -1;
inline constexpr std::int32_t CHARACTER_ALIGN_ON_GROUND = -105;
inline constexpr std::int32_t PITCH_IK = -104;
inline constexpr std::int32_t UI_CRAFTING_QUEUE_ITEMS = 100;
inline constexpr std::int32_t UI_ITEM_CRAFT_FORMULAS = 101;
inline constexpr std::int32_t UI_CHARACTER_HOTKEYS = 100;
inline constexpr std::int32_t UI_CHARACTER_HOTKEY = 101;
inline constexpr std::int32_t UI_CHARACTER_HOTKEY_JOYSTICK = 102;
inline constexpr std::int32_t MMO_CLIENT_INSTANCE = -898;
inline constexpr std::int32_t MMO_SERVER_INSTANCE = -899;
inline constexpr std::int32_t DATABASE_NETWORK_MANAGER = -898;
inline constexpr std::int32_t CENTRAL_NETWORK_MANAGER = -897;
inline constexpr std::int32_t MAP_SPAWN_NETWORK_MANAGER = -896;
inline constexpr std::int32_t MAP_NETWORK_MANAGER = -895;
}  // namespace DefaultExecutionOrders

namespace ItemConst {
/// The id (and asset name) of an item's bound variant: this pattern with the item's id or asset name.
inline constexpr std::string_view BOUND_ITEM_FORMAT = "{0}_BOUND";
}  // namespace ItemConst

}  // namespace Korvane
