#pragma once

#include "game/network/game_request_list.h"

#include <cstdint>

/// The game's messages: X(id, Name). One space for both directions; requests have a space of their own, so a
/// message and a request may share a number (message 102 is chat, request 102 a cash package query).
#define DRAVEL_GAME_MESSAGES(X)       \
    X(100, GameMessage)               \
    X(101, Warp)                      \
    X(102, Chat)                      \
    X(103, UpdatePartyMember)         \
    X(104, UpdateParty)               \
    X(105, UpdateGuildMember)         \
    X(106, UpdateGuild)               \
    X(107, UpdateMapInfo)             \
    X(108, NotifyOnlineCharacter)     \
    X(109, NotifyRewardExp)           \
    X(110, NotifyRewardSoftCurrency)  \
    X(111, NotifyRewardItem)          \
    X(112, UpdateTimeOfDay)           \
    X(113, NotifyStorageOpened)       \
    X(114, NotifyStorageClosed)       \
    X(115, NotifyStorageItemsUpdated) \
    X(116, NotifyPartyInvitation)     \
    X(117, NotifyGuildInvitation)     \
    X(118, NotifyRewardCurrency)      \
    X(119, EntityState)               \
    X(121, FormattedGameMessage)      \
    X(122, UpdateServerInfo)          \
    X(123, SetUserHandle)             \
    X(124, NotifyOnlineUser)          \
    X(300, PartyMatchMakingInvitation)

/// Request ids that no handler group of the request lists owns: X(id, Name). Safe disconnect is the manager's own;
/// the others are bound by other managers or by nothing.
#define DRAVEL_OTHER_REQUESTS(X)   \
    X(177, GetOnlineCharacterData) \
    X(202, SafeDisconnect)         \
    X(205, MoveToSafeArea)         \
    X(302, ExchangeCurrency)       \
    X(303, ExchangeItem)           \
    X(304, ExchangeItemV2)         \
    X(305, ExchangeUnlockable)     \
    X(308, GachaBuy)               \
    X(309, VoiceChannelId)         \
    X(310, VoiceToken)

namespace Korvane {

namespace GameNetworkingConsts {

#define DRAVEL_MESSAGE_ID(id, Name) inline constexpr std::uint16_t Name = id;
#define DRAVEL_REQUEST_ID(id, Name, ...) inline constexpr std::uint16_t Name = id;
#define DRAVEL_GROUP_IDS(Property, Interface, Sender, Rows) Rows(DRAVEL_REQUEST_ID)
DRAVEL_GAME_MESSAGES(DRAVEL_MESSAGE_ID)
DRAVEL_SERVER_REQUEST_GROUPS(DRAVEL_GROUP_IDS)
DRAVEL_OTHER_REQUESTS(DRAVEL_MESSAGE_ID)
#undef DRAVEL_GROUP_IDS
#undef DRAVEL_REQUEST_ID
#undef DRAVEL_MESSAGE_ID

}  // namespace GameNetworkingConsts

}  // namespace Korvane
