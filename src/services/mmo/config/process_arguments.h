/*
 * Holds the spelling of a map server's start arguments and of the matching configuration keys, so
 * that code on either side can share one constant. The texts of a pair differ only in the leading
 * dash, but neither is derived from the other, so a rename has to touch both.
 * ConfigReader::ReadArgs looks for an argument equal to the whole name, dash included, while
 * ConfigReader::ReadConfigs uses its name for the environment variable and for the dictionary
 * entry alike.
 */
#pragma once

#include <string_view>

namespace Korvane::MMO::ProcessArguments {

// Start arguments of a map server, each beside the configuration key of the same meaning.
inline constexpr std::string_view ARG_PUBLIC_ADDRESS = "-publicAddress";
inline constexpr std::string_view CONFIG_PUBLIC_ADDRESS = "publicAddress";
// With the arguments "-mapPort" "7000", ReadArgs finds the name and gives the next element, 7000.
// If "-mapPort" stands last, it gives the default and false.
inline constexpr std::string_view ARG_MAP_PORT = "-mapPort";
inline constexpr std::string_view CONFIG_MAP_PORT = "mapPort";
inline constexpr std::string_view ARG_MAP_MAX_CONNECTIONS = "-mapMaxConnections";
inline constexpr std::string_view CONFIG_MAP_MAX_CONNECTIONS = "mapMaxConnections";
inline constexpr std::string_view ARG_CHANNEL_ID = "-channelId";
inline constexpr std::string_view CONFIG_CHANNEL_ID = "channelId";
inline constexpr std::string_view ARG_CHANNEL_TITLE = "-channelTitle";
inline constexpr std::string_view CONFIG_CHANNEL_TITLE = "channelTitle";
inline constexpr std::string_view ARG_CHANNEL_DESCRIPTION = "-channelDescription";
inline constexpr std::string_view CONFIG_CHANNEL_DESCRIPTION = "channelDescription";
inline constexpr std::string_view ARG_CHANNEL_TAG = "-channelTag";
inline constexpr std::string_view CONFIG_CHANNEL_TAG = "channelTag";
inline constexpr std::string_view ARG_CHANNEL_PASSWORD = "-channelPassword";
inline constexpr std::string_view CONFIG_CHANNEL_PASSWORD = "channelPassword";
inline constexpr std::string_view ARG_MAP_NAME = "-mapName";
inline constexpr std::string_view CONFIG_MAP_NAME = "mapName";
// ConfigReader::ReadArgs has no bool overload, though ReadConfigs has one, so the two names of a
// pair cannot both be read straight into a bool.
inline constexpr std::string_view ARG_ALLOCATE = "-allocate";
inline constexpr std::string_view CONFIG_ALLOCATE = "allocate";
inline constexpr std::string_view ARG_INSTANCE_ID = "-instanceId";
inline constexpr std::string_view CONFIG_INSTANCE_ID = "instanceId";
// Each axis has a name of its own, so one axis can be absent and fall back to its default while
// the other two are given.
inline constexpr std::string_view ARG_INSTANCE_POSITION_X = "-instancePositionX";
inline constexpr std::string_view CONFIG_INSTANCE_POSITION_X = "instancePositionX";
inline constexpr std::string_view ARG_INSTANCE_POSITION_Y = "-instancePositionY";
inline constexpr std::string_view CONFIG_INSTANCE_POSITION_Y = "instancePositionY";
inline constexpr std::string_view ARG_INSTANCE_POSITION_Z = "-instancePositionZ";
inline constexpr std::string_view CONFIG_INSTANCE_POSITION_Z = "instancePositionZ";
inline constexpr std::string_view ARG_INSTANCE_OVERRIDE_ROTATION = "-instanceOverrideRotation";
inline constexpr std::string_view CONFIG_INSTANCE_OVERRIDE_ROTATION = "instanceOverrideRotation";
inline constexpr std::string_view ARG_INSTANCE_ROTATION_X = "-instanceRotationX";
inline constexpr std::string_view CONFIG_INSTANCE_ROTATION_X = "instanceRotationX";
inline constexpr std::string_view ARG_INSTANCE_ROTATION_Y = "-instanceRotationY";
inline constexpr std::string_view CONFIG_INSTANCE_ROTATION_Y = "instanceRotationY";
inline constexpr std::string_view ARG_INSTANCE_ROTATION_Z = "-instanceRotationZ";
inline constexpr std::string_view CONFIG_INSTANCE_ROTATION_Z = "instanceRotationZ";
inline constexpr std::string_view ARG_MAP_SERVER_TYPE = "-mapServerType";
inline constexpr std::string_view CONFIG_MAP_SERVER_TYPE = "mapServerType";
inline constexpr std::string_view ARG_START_MAP_SERVER = "-startMapServer";
inline constexpr std::string_view CONFIG_START_MAP_SERVER = "startMapServer";

}  // namespace Korvane::MMO::ProcessArguments
