/*
 * Declares the operations of an in-memory cache of database records as one macro list and expands
 * that list into an abstract interface. The list takes the text that ends each declaration, so the
 * same signatures can be pure here and carry another ending in a class that implements them. Most
 * data follows one pattern of store, look up and remove under a key. Look-ups answer a
 * DatabaseCacheResult, which tells a miss from a stored empty value, wrapped in a CompletedResult
 * that can be awaited without suspending or read at once.
 */
#pragma once

#include "services/mmo/database/database_cache_result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvane {

// Incomplete types are enough for this header, which names them only behind shared_ptr and in
// signatures. Code that reads or changes a record has to include the record's own header.
class PlayerCharacterData;
class BuildingSaveData;
class PartyData;
class GuildData;
// Passed and returned by value, unlike the class records. Declaring such a function works with an
// incomplete type, but a file that calls or defines one of the social character operations needs
// the full definition.
struct SocialCharacterData;
// Used only as the element of a vector behind a shared_ptr. Naming that type is fine here, but
// creating or walking the vector needs the complete element type.
struct CharacterItem;
struct CharacterBuff;
// The underlying type makes this a complete declaration, so StorageType can be passed by value
// without its enumerators. The definition has to name the same underlying type, or the two
// declarations conflict.
enum class StorageType : std::uint8_t;

/// Records that the cache shares with its callers: a stored object is the one that later look-ups return.
using SharedPlayerCharacter = std::shared_ptr<PlayerCharacterData>;
using SharedBuilding = std::shared_ptr<BuildingSaveData>;
using SharedBuildings = std::vector<SharedBuilding>;
using SharedParty = std::shared_ptr<PartyData>;
using SharedGuild = std::shared_ptr<GuildData>;
using SharedItemList = std::shared_ptr<std::vector<CharacterItem>>;
using SharedBuffList = std::shared_ptr<std::vector<CharacterBuff>>;

// The name sets (compared ignoring letter case) and the per-user values (user ids compared exactly) are families of
// three operations each; these lists name every family once, the amounts with the table that holds them.
#define KORVANE_DATABASE_CACHE_NAME_SETS(X) \
    X(Username)                             \
    X(Email)                                \
    X(CharacterName)                        \
    X(GuildName)                            \
    X(UserHandleName)
// Each row passes X two arguments, the suffix of the operations and the member that stores the
// amounts, where a row of the name sets passes one. KORVANE_DATABASE_CACHE_OPERATIONS names the
// families itself and does not expand these two lists, so a new family needs an entry in both
// places.
#define KORVANE_DATABASE_CACHE_USER_AMOUNTS(X)         \
    X(UserSoftCurrency, _cachedUserSoftCurrencies)     \
    X(UserHardCurrency, _cachedUserHardCurrencies)     \
    X(UserFriendCurrency, _cachedUserFriendCurrencies) \
    X(UserGuildCurrency, _cachedUserGuildCurrencies)   \
    X(UserEquipmentShard, _cachedUserEquipmentShards)  \
    X(UserCharacterShard, _cachedUserCharacterShards)  \
    X(UserPetShard, _cachedUserPetShards)              \
    X(UserSkinShard, _cachedUserSkinShards)

// For Username and "= 0" this gives the pure virtual functions AddUsername, ContainsUsername and
// RemoveUsername. Contains answers a plain bool, as absence is itself the answer and there is no
// value to hand back. The last semicolon is part of the macro, so a use needs none.
#define KORVANE_DATABASE_CACHE_NAME_SET_OPERATIONS(Name, Tail)           \
    virtual CompletedResult<bool> Add##Name(std::string name) Tail;      \
    virtual CompletedResult<bool> Contains##Name(std::string name) Tail; \
    virtual CompletedResult<bool> Remove##Name(std::string name) Tail;
// For UserPetShard this gives SetUserPetShard, GetUserPetShard and RemoveUserPetShard. A caller of
// Get has to test HasValue before Value: a stored amount of 0 comes back as true and 0, a miss as
// false and 0. No operation adds a difference to a cached amount, so a change goes in as the new
// total.
#define KORVANE_DATABASE_CACHE_USER_AMOUNT_OPERATIONS(Name, Tail)                                  \
    virtual CompletedResult<bool> Set##Name(std::string userId, std::int64_t amount) Tail;         \
    virtual CompletedResult<DatabaseCacheResult<std::int64_t>> Get##Name(std::string userId) Tail; \
    virtual CompletedResult<bool> Remove##Name(std::string userId) Tail;

// Tail is pasted in front of each semicolon and handed on to the two family macros, for example "=
// 0" or "override"; it must hold no bare comma, which would split the macro argument.
// SetPlayerCharacter, SetSocialCharacter, SetParty and SetGuild take no separate key, so it has to
// come from the record. Buildings are addressed by channel and map name together, with the
// building's id for a single one, and storage items by storage type and owner id together.
#define KORVANE_DATABASE_CACHE_OPERATIONS(Tail)                                                                        \
    KORVANE_DATABASE_CACHE_NAME_SET_OPERATIONS(Username, Tail)                                                         \
    KORVANE_DATABASE_CACHE_NAME_SET_OPERATIONS(Email, Tail)                                                            \
    KORVANE_DATABASE_CACHE_NAME_SET_OPERATIONS(CharacterName, Tail)                                                    \
    KORVANE_DATABASE_CACHE_NAME_SET_OPERATIONS(GuildName, Tail)                                                        \
    KORVANE_DATABASE_CACHE_NAME_SET_OPERATIONS(UserHandleName, Tail)                                                   \
    virtual CompletedResult<bool> SetUserAccessToken(std::string userId, std::string accessToken) Tail;                \
    virtual CompletedResult<DatabaseCacheResult<std::string>> GetUserAccessToken(std::string userId) Tail;             \
    virtual CompletedResult<bool> RemoveUserAccessToken(std::string userId) Tail;                                      \
    KORVANE_DATABASE_CACHE_USER_AMOUNT_OPERATIONS(UserSoftCurrency, Tail)                                              \
    KORVANE_DATABASE_CACHE_USER_AMOUNT_OPERATIONS(UserHardCurrency, Tail)                                              \
    KORVANE_DATABASE_CACHE_USER_AMOUNT_OPERATIONS(UserFriendCurrency, Tail)                                            \
    KORVANE_DATABASE_CACHE_USER_AMOUNT_OPERATIONS(UserGuildCurrency, Tail)                                             \
    KORVANE_DATABASE_CACHE_USER_AMOUNT_OPERATIONS(UserEquipmentShard, Tail)                                            \
    KORVANE_DATABASE_CACHE_USER_AMOUNT_OPERATIONS(UserCharacterShard, Tail)                                            \
    KORVANE_DATABASE_CACHE_USER_AMOUNT_OPERATIONS(UserPetShard, Tail)                                                  \
    KORVANE_DATABASE_CACHE_USER_AMOUNT_OPERATIONS(UserSkinShard, Tail)                                                 \
    virtual CompletedResult<bool> SetPlayerCharacter(SharedPlayerCharacter playerCharacter) Tail;                      \
    virtual CompletedResult<DatabaseCacheResult<SharedPlayerCharacter>> GetPlayerCharacter(std::string characterId)    \
        Tail;                                                                                                          \
    virtual CompletedResult<bool> RemovePlayerCharacter(std::string characterId) Tail;                                 \
    virtual CompletedResult<bool> SetPlayerCharacterPartyId(std::string characterId, std::int32_t partyId) Tail;       \
    virtual CompletedResult<bool> SetPlayerCharacterGuildId(std::string characterId, std::int32_t guildId) Tail;       \
    virtual CompletedResult<bool> SetPlayerCharacterGuildIdAndRole(std::string characterId, std::int32_t guildId,      \
                                                                   std::uint8_t guildRole) Tail;                       \
    virtual CompletedResult<bool> SetSocialCharacter(SocialCharacterData socialCharacter) Tail;                        \
    virtual CompletedResult<DatabaseCacheResult<SocialCharacterData>> GetSocialCharacter(std::string characterId)      \
        Tail;                                                                                                          \
    virtual CompletedResult<bool> RemoveSocialCharacter(std::string characterId) Tail;                                 \
    virtual CompletedResult<bool> SetSocialCharacterPartyId(std::string characterId, std::int32_t partyId) Tail;       \
    virtual CompletedResult<bool> SetSocialCharacterGuildId(std::string characterId, std::int32_t guildId) Tail;       \
    virtual CompletedResult<bool> SetSocialCharacterGuildIdAndRole(std::string characterId, std::int32_t guildId,      \
                                                                   std::uint8_t guildRole) Tail;                       \
    virtual CompletedResult<bool> SetBuilding(std::string channel, std::string mapName, SharedBuilding building) Tail; \
    virtual CompletedResult<DatabaseCacheResult<SharedBuilding>> GetBuilding(std::string channel, std::string mapName, \
                                                                             std::string buildingId) Tail;             \
    virtual CompletedResult<bool> RemoveBuilding(std::string channel, std::string mapName, std::string buildingId)     \
        Tail;                                                                                                          \
    virtual CompletedResult<bool> SetBuildings(std::string channel, std::string mapName, SharedBuildings buildings)    \
        Tail;                                                                                                          \
    virtual CompletedResult<DatabaseCacheResult<SharedBuildings>> GetBuildings(std::string channel,                    \
                                                                               std::string mapName) Tail;              \
    virtual CompletedResult<bool> RemoveBuildings(std::string channel, std::string mapName) Tail;                      \
    virtual CompletedResult<bool> SetParty(SharedParty party) Tail;                                                    \
    virtual CompletedResult<DatabaseCacheResult<SharedParty>> GetParty(std::int32_t id) Tail;                          \
    virtual CompletedResult<bool> RemoveParty(std::int32_t id) Tail;                                                   \
    virtual CompletedResult<bool> SetGuild(SharedGuild guild) Tail;                                                    \
    virtual CompletedResult<DatabaseCacheResult<SharedGuild>> GetGuild(std::int32_t id) Tail;                          \
    virtual CompletedResult<bool> RemoveGuild(std::int32_t id) Tail;                                                   \
    virtual CompletedResult<bool> SetStorageItems(StorageType storageType, std::string storageOwnerId,                 \
                                                  SharedItemList items) Tail;                                          \
    virtual CompletedResult<DatabaseCacheResult<SharedItemList>> GetStorageItems(StorageType storageType,              \
                                                                                 std::string storageOwnerId) Tail;     \
    virtual CompletedResult<bool> RemoveStorageItems(StorageType storageType, std::string storageOwnerId) Tail;        \
    virtual CompletedResult<bool> SetSummonBuffs(std::string characterId, SharedBuffList buffs) Tail;                  \
    virtual CompletedResult<DatabaseCacheResult<SharedBuffList>> GetSummonBuffs(std::string characterId) Tail;         \
    virtual CompletedResult<bool> RemoveSummonBuffs(std::string characterId) Tail;

/// What server roles have learned from the database service, kept in memory to be read again without a request.
/// Every operation is complete when it returns and may be called from any thread. Class records are shared with the
/// caller (changing one after storing it changes the cached entry); social summaries are stored and handed out by copy.
/// A whole-record store of a character keeps the cached party, guild and guild role; only the field setters change
/// them. Nothing expires: an entry leaves only when it is removed or replaced.
class IDatabaseCache {
public:
    // Lets an owner destroy a concrete cache through a pointer to this interface, which would be
    // undefined behaviour without a virtual destructor.
    virtual ~IDatabaseCache() = default;

    // A new operation in the list becomes pure virtual here, so a cache class stays abstract until
    // it defines it. Because a whole-record store keeps the cached membership, storing a character
    // whose party is 7 over an entry with party 5 leaves 5 until the PartyId setter is called;
    // player and social characters have separate setters. GetBuildings hands out a vector of its
    // own whose elements are shared, whereas an item or buff list is itself the shared object, so
    // adding to it changes the cached one.
    KORVANE_DATABASE_CACHE_OPERATIONS(= 0)
};

}  // namespace Korvane
