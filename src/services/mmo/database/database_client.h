/*
 * Describes the whole database service in one macro table and generates from it both the path
 * constants and an abstract asynchronous client. A row gives the operation's name, path, request
 * record and response record; expanded with different macros, it becomes a constant in
 * DatabaseApiPath and a method of IDatabaseClient whose name ends in Async. A caller fills the
 * request record, awaits the task and checks the DatabaseApiResult before it uses Response. Since
 * both sides come from the same row, an operation added to the table gets its path and its method
 * together.
 */
#pragma once

#include "services/mmo/database/database_records.h"

#include "engine/base/task.h"

#include <optional>
#include <string>
#include <string_view>

namespace Korvane {

/// How one database operation ended. A failed request (an error status, no answer, or an answer that cannot be read
/// as the operation's record) sets IsError and an error text; the caller decides what to do, nothing is retried.
template <class TResp = void>
struct DatabaseApiResult;

// The outcome alone, for operations that answer no record. This specialization has to stand before
// the general template below, which derives from it and needs it complete at that point. The
// default argument void belongs to the first declaration and may not be repeated, and it is what
// lets DatabaseApiResult<> name this type.
template <>
struct DatabaseApiResult<void> {
    // Starts as false, so a default-built result already reads as a success. Code that makes a
    // result for a failed request has to set this flag itself.
    bool IsError = false;
    std::optional<std::string> Error;  ///< Absent on success.

    // Looks at IsError only. An Error text without the flag still counts as success, so the two
    // have to be set together.
    bool IsSuccess() const noexcept { return !IsError; }
};

// Adds the record to the outcome by inheritance, so code that cares only about success can take
// any result as const DatabaseApiResult<>&. Copying one into a DatabaseApiResult<> by value drops
// Response. A filled Response is no proof of success, because an error body may have been read
// into it, so IsSuccess comes first. TResp must be default-constructible, as Response exists on
// failure too.
template <class TResp>
struct DatabaseApiResult : DatabaseApiResult<void> {
    /// The answer read as the record; after an error status, whatever the error body gives.
    TResp Response{};
};

/// Every operation of the database service, in the interface's order: its name, the path it posts to (relative to
/// the service address), its request record and its response record (void: none). DeleteAllReservedStorage takes no
/// argument and posts an empty object; it is the one row of the second kind.
#define KORVANE_DATABASE_OPERATIONS(X, X_NO_ARGUMENT)                                                                  \
    X(GetUserLevel, "get-user-level", GetUserLevelReq, GetUserLevelResp)                                               \
    X(GetSoftCurrency, "get-soft-currency", GetUserCurrencyReq, SoftCurrencyResp)                                      \
    X(ChangeSoftCurrency, "change-soft-currency", ChangeUserCurrencyReq, SoftCurrencyResp)                             \
    X(GetHardCurrency, "get-hard-currency", GetUserCurrencyReq, HardCurrencyResp)                                      \
    X(ChangeHardCurrency, "change-hard-currency", ChangeUserCurrencyReq, HardCurrencyResp)                             \
    X(CreateCharacter, "create-character", CreateCharacterReq, CharacterResp)                                          \
    X(GetCharacter, "get-character", GetCharacterReq, CharacterResp)                                                   \
    X(GetCharacters, "get-characters", GetCharactersReq, CharactersResp)                                               \
    X(UpdateCharacter, "update-character", UpdateCharacterReq, CharacterResp)                                          \
    X(DeleteCharacter, "delete-character", DeleteCharacterReq, void)                                                   \
    X(FindCharacterName, "find-character-name", FindCharacterNameReq, FindCharacterNameResp)                           \
    X(GetSocialCharacter, "get-social-character", GetSocialCharacterReq, SocialCharacterResp)                          \
    X(FindCharacters, "find-characters", FindCharacterNameReq, SocialCharactersResp)                                   \
    X(CreateFriend, "create-friend", CreateFriendReq, void)                                                            \
    X(DeleteFriend, "delete-friend", DeleteFriendReq, void)                                                            \
    X(GetFriends, "get-friends", GetFriendsReq, SocialCharactersResp)                                                  \
    X(CreateBuilding, "create-building", CreateBuildingReq, BuildingResp)                                              \
    X(UpdateBuilding, "update-building", UpdateBuildingReq, BuildingResp)                                              \
    X(DeleteBuilding, "delete-building", DeleteBuildingReq, void)                                                      \
    X(GetBuildings, "get-buildings", GetBuildingsReq, BuildingsResp)                                                   \
    X(CreateParty, "create-party", CreatePartyReq, PartyResp)                                                          \
    X(UpdateParty, "update-party", UpdatePartyReq, PartyResp)                                                          \
    X(UpdatePartyLeader, "update-party-leader", UpdatePartyLeaderReq, PartyResp)                                       \
    X(DeleteParty, "delete-party", DeletePartyReq, void)                                                               \
    X(UpdateCharacterParty, "update-character-party", UpdateCharacterPartyReq, PartyResp)                              \
    X(ClearCharacterParty, "clear-character-party", ClearCharacterPartyReq, void)                                      \
    X(GetParty, "get-party", GetPartyReq, PartyResp)                                                                   \
    X(CreateGuild, "create-guild", CreateGuildReq, GuildResp)                                                          \
    X(UpdateGuildLeader, "update-guild-leader", UpdateGuildLeaderReq, GuildResp)                                       \
    X(UpdateGuildMessage, "update-guild-message", UpdateGuildMessageReq, GuildResp)                                    \
    X(UpdateGuildMessage2, "update-guild-message-2", UpdateGuildMessageReq, GuildResp)                                 \
    X(UpdateGuildOptions, "update-guild-options", UpdateGuildOptionsReq, GuildResp)                                    \
    X(UpdateGuildAutoAcceptRequests, "update-guild-auto-accept-requests", UpdateGuildAutoAcceptRequestsReq, GuildResp) \
    X(UpdateGuildRole, "update-guild-role", UpdateGuildRoleReq, GuildResp)                                             \
    X(UpdateGuildMemberRole, "update-guild-member-role", UpdateGuildMemberRoleReq, GuildResp)                          \
    X(DeleteGuild, "delete-guild", DeleteGuildReq, void)                                                               \
    X(UpdateCharacterGuild, "update-character-guild", UpdateCharacterGuildReq, GuildResp)                              \
    X(ClearCharacterGuild, "clear-character-guild", ClearCharacterGuildReq, void)                                      \
    X(FindGuildName, "find-guild-name", FindGuildNameReq, FindGuildNameResp)                                           \
    X(FindGuilds, "find-guilds", FindGuildNameReq, GuildsResp)                                                         \
    X(GetGuild, "get-guild", GetGuildReq, GuildResp)                                                                   \
    X(IncreaseGuildExp, "increase-guild-exp", IncreaseGuildExpReq, GuildResp)                                          \
    X(AddGuildSkill, "add-guild-skill", AddGuildSkillReq, GuildResp)                                                   \
    X(GetGuildSoftCurrency, "get-guild-soft-currency", GetGuildCurrencyReq, SoftCurrencyResp)                          \
    X(ChangeGuildSoftCurrency, "change-guild-soft-currency", ChangeGuildCurrencyReq, SoftCurrencyResp)                 \
    X(CreateGuildRequest, "create-guild-request", CreateGuildRequestReq, void)                                         \
    X(DeleteGuildRequest, "delete-guild-request", DeleteGuildRequestReq, void)                                         \
    X(GetGuildRequests, "get-guild-requests", GetGuildRequestsReq, SocialCharactersResp)                               \
    X(GetGuildRequestNotification, "get-guild-request-notification", GetGuildRequestNotificationReq,                   \
      GetGuildRequestNotificationResp)                                                                                 \
    X(GetStorageItems, "get-storage-items", GetStorageItemsReq, GetStorageItemsResp)                                   \
    X(UpdateStorageItems, "update-storage-items", UpdateStorageItemsReq, void)                                         \
    X_NO_ARGUMENT(DeleteAllReservedStorage, "delete-all-reserved-storage")                                             \
    X(GetIdByCharacterName, "get-id-by-character-name", GetIdByCharacterNameReq, GetIdByCharacterNameResp)             \
    X(GetUserIdByCharacterName, "get-user-id-by-character-name", GetUserIdByCharacterNameReq,                          \
      GetUserIdByCharacterNameResp)                                                                                    \
    X(GetUserUnbanTime, "get-user-unban-time", GetUserUnbanTimeReq, GetUserUnbanTimeResp)                              \
    X(SetUserUnbanTimeByCharacterName, "set-user-unban-time-by-character-name", SetUserUnbanTimeByCharacterNameReq,    \
      void)                                                                                                            \
    X(SetCharacterUnmuteTimeByName, "set-character-unmute-time-by-name", SetCharacterUnmuteTimeByNameReq, void)        \
    X(GetSummonBuffs, "get-summon-buffs", GetSummonBuffsReq, GetSummonBuffsResp)                                       \
    X(GetFriendRequestNotification, "get-friend-request-notification", GetFriendRequestNotificationReq,                \
      GetFriendRequestNotificationResp)                                                                                \
    X(FindUserHandleName, "find-user-handle-name", FindUserHandleNameReq, FindUserHandleNameResp)                      \
    X(FindUserHandles, "user-handles", FindUserHandleNameReq, UserHandlesResp)                                         \
    X(GetUserFriends, "user-friends", GetFriendsReq, UserHandlesResp)                                                  \
    X(GetUserHandle, "get-user-handle", GetUserHandleReq, UserHandleResp)                                              \
    X(GetUserUnlockContents, "get-user-unlock-contents", GetUserUnlockContentsReq, UserUnlockContentsResp)             \
    X(GetAllUserUnlockContents, "get-all-user-unlock-contents", GetAllUserUnlockContentsReq, UserUnlockContentsResp)   \
    X(ChangeUserUnlockContentProgression, "change-user-unlock-content-progression",                                    \
      ChangeUserUnlockContentProgressionReq, UserUnlockContentResp)                                                    \
    X(UpdateUserUnlockContent, "update-user-unlock-content", UpdateUserUnlockContentReq, void)                         \
    X(CreateUserHandle, "create-user-handle", CreateUserHandleReq, UserHandleResp)                                     \
    X(UpdateUserHandleLevel, "update-user-handle-level", UpdateUserHandleLevelReq, UserHandleResp)                     \
    X(UpdateUserHandleIcon, "update-user-handle-icon", UpdateUserHandleIconReq, UserHandleResp)                        \
    X(UpdateUserHandleFrame, "update-user-handle-frame", UpdateUserHandleFrameReq, UserHandleResp)                     \
    X(UpdateUserHandleTitle, "update-user-handle-title", UpdateUserHandleTitleReq, UserHandleResp)                     \
    X(UpdatePresetLocations, "update-preset-locations", UpdatePresetLocationsReq, void)                                \
    X(GetPresetLocations, "get-preset-locations", GetPresetLocationsReq, PresetLocationsResp)                          \
    X(GetUserUnlockContent, "get-user-unlock-content", GetUserUnlockContentReq, UserUnlockContentResp)                 \
    X(FindCharacterEntityId, "find-character-entity-id", FindCharacterEntityIdReq, FindCharacterEntityIdResp)          \
    X(CountCharacters, "count-characters", CountCharactersReq, CountResp)                                              \
    X(GetUserCurrencies, "get-user-currencies", GetUserCurrencyReq, UserCurrenciesResp)                                \
    X(ChangeUserCurrencies, "change-user-currencies", ChangeUserCurrenciesReq, UserCurrenciesResp)                     \
    X(GaveRewards, "gave-rewards", GaveRewardsReq, GaveRewardsResp)                                                    \
    X(UpdateCharacterAppearances, "update-character-appearances", UpdateCharacterAppearancesReq, void)                 \
    X(UpdateGuildMemberCount, "update-guild-member-count", UpdateGuildMemberCountReq, void)

/// The path of every operation, named like the operation, and two paths that no operation uses.
namespace DatabaseApiPath {
// Turns the row for GetParty into a string_view constant GetParty with the text "get-party". The
// trailing dots swallow the request and response types, which a path does not need. Being inline,
// the constant is one object across all files that include this header.
#define KORVANE_DATABASE_PATH(Name, Path, ...) inline constexpr std::string_view Name = Path;
// The row without an argument passes a name and a path only, so it goes through a macro of its own
// that gives the same kind of constant.
#define KORVANE_DATABASE_PATH_NO_ARGUMENT(Name, Path) inline constexpr std::string_view Name = Path;
// The constants take the bare operation names, and the namespace keeps them apart from other names
// in Korvane. Two rows with the same name would not compile, but nothing here notices two rows
// with the same path. Use the constant rather than building a path from the name: FindUserHandles
// posts to "user-handles" and GetUserFriends to "user-friends", without the verb.
KORVANE_DATABASE_OPERATIONS(KORVANE_DATABASE_PATH, KORVANE_DATABASE_PATH_NO_ARGUMENT)
#undef KORVANE_DATABASE_PATH
#undef KORVANE_DATABASE_PATH_NO_ARGUMENT
inline constexpr std::string_view UpdateGuildScore = "update-guild-score";
// This constant and the one before it are written by hand because they have no row, and so no
// method either. If a row with one of these names is added to the table, the handwritten constant
// has to go, or the name is defined twice.
inline constexpr std::string_view UpdateGuildRank = "update-guild-rank";
}  // namespace DatabaseApiPath

// For GetParty with the tail "= 0" this declares GetPartyAsync, taking a GetPartyReq and returning
// a task of DatabaseApiResult<PartyResp>. A row whose response is void gives
// DatabaseApiResult<void>, which has no Response member. The request is taken by value, so a
// coroutine that implements the method holds its own record and does not depend on the caller's
// while it is suspended. Path is accepted only so that a row's columns can be passed on in order.
// This macro and the next stay defined after the header, so an implementing class can expand the
// table with another tail.
#define KORVANE_DATABASE_OPERATION_DECLARATION(Name, Path, Request, Response, Tail) \
    virtual Engine::Task<DatabaseApiResult<Response>> Name##Async(Request request) Tail;
// The counterpart for the row without a request record: DeleteAllReservedStorage becomes
// DeleteAllReservedStorageAsync with an empty parameter list. Its result type is the same as for a
// row whose response is void.
#define KORVANE_DATABASE_NO_ARGUMENT_DECLARATION(Name, Path, Tail) \
    virtual Engine::Task<DatabaseApiResult<>> Name##Async() Tail;

/// The server roles' contract with the database service: one operation per persistent read or write. Every operation
/// posts its request record to its own path and completes on the main loop with the answer unchanged; none checks
/// its arguments or looks into the answer. A failed request never throws: the result says so. Only an error while the
/// request body is written fails the routine.
class IDatabaseClient {
public:
    // An owner that holds a concrete client through this interface needs the virtual destructor to
    // destroy it correctly.
    virtual ~IDatabaseClient() = default;

// The table calls its macro with four arguments, while the declaration macro wants a fifth, the
// tail. This adapter supplies "= 0" and is undefined again right after use, which leaves the short
// name free.
#define KORVANE_DATABASE_ABSTRACT(Name, Path, Request, Response) \
    KORVANE_DATABASE_OPERATION_DECLARATION(Name, Path, Request, Response, = 0)
// The same adapter for the row with two arguments. The table takes both macros at once, so each
// expansion of it needs one for either kind of row.
#define KORVANE_DATABASE_ABSTRACT_NO_ARGUMENT(Name, Path) KORVANE_DATABASE_NO_ARGUMENT_DECLARATION(Name, Path, = 0)
    // Declares one pure virtual method per row, in the order of the table. A new row therefore
    // makes each client class abstract until it defines the method or expands the same table
    // itself. The record types that the row names have to be declared before this point, since the
    // signatures use them.
    KORVANE_DATABASE_OPERATIONS(KORVANE_DATABASE_ABSTRACT, KORVANE_DATABASE_ABSTRACT_NO_ARGUMENT)
#undef KORVANE_DATABASE_ABSTRACT
#undef KORVANE_DATABASE_ABSTRACT_NO_ARGUMENT
};

}  // namespace Korvane
