/*
 * Registers characters by connection and indexes them by character id, user id and name for
 * lookups. Adding fills the connection table and its indexes under one lock, and removing takes
 * the same entries down under one lock; the matching hook is called after the lock is released.
 * User ids by connection form a separate table with its own add and remove, so a connection can
 * have a user id before or without a character. Currency changes start from the user id lookup and
 * so reach only registered characters.
 */
#include "game/network/server/default_server_user_handlers.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "game/character/player_character_data.h"

#include <tsl/ordered_map.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <stdexcept>

namespace Korvane {

namespace default_server_user_handlers {

using Character = Engine::Ref<IPlayerCharacterData>;

/// The six tables, safe to use from more than one thread: each operation takes the lock once per table it touches.
struct Tables {
    // Not recursive: code that holds it must not call Find, Clear or a public method that locks,
    // or the thread would block on itself.
    std::mutex mutex;
    // The primary table. Its entry decides whether a connection has a character, and both the
    // count and the character list come from it.
    tsl::ordered_map<Engine::ConnectionId, Character> playerCharacters;
    tsl::ordered_map<std::string, Character> byId;
    tsl::ordered_map<std::string, Character> byUserId;
    tsl::ordered_map<std::string, Character> byName;
    // The reverse direction, from character id to connection, for callers that know a character
    // and need to send to its client.
    tsl::ordered_map<std::string, Engine::ConnectionId> connectionIds;
    // Written only by AddUserId, RemoveUserId and Clear; adding or removing a character leaves it
    // alone.
    tsl::ordered_map<Engine::ConnectionId, std::string> userIds;

    // All tables are emptied under a single lock, so no reader can find a character in one index
    // after it has gone from another.
    void Clear()
    {
        std::scoped_lock lock(mutex);
        playerCharacters.clear();
        byId.clear();
        byUserId.clear();
        byName.clear();
        connectionIds.clear();
        userIds.clear();
    }
};

Tables& Shared()
{
    static Tables tables;
    return tables;
}

// The callback reaches the tables through Shared() when it runs, so they need not exist yet when
// this registration is constructed.
const Engine::ProcessReset::Registration reset{"Korvane.DefaultServerUserHandlers", [] { Shared().Clear(); }};

// An empty string counts as blank, since all_of is true for an empty range. The unsigned char
// parameter matters: isspace is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Shared lookup behind the id, user id and name queries. The result is reset first, so a miss
// never leaves a previous character in the caller's variable. The table arrives by reference
// without a lock, but its contents are read only after the lock is taken, so it must belong to
// Shared().
template <class Table>
bool Find(const Table& table, const std::string& key, Character& result)
{
    result = {};
    if (IsBlank(key))
        return false;
    std::scoped_lock lock(Shared().mutex);
    auto it = table.find(key);
    if (it == table.end())
        return false;
    result = it->second;
    return true;
}

/// Erases the entry only when it still holds `character`.
template <class Value>
void EraseIfHeld(tsl::ordered_map<std::string, Value>& table, const std::string& key, const Value& held)
{
    // The caller must already hold the mutex. If characters A and B share a name and A came first,
    // removing B finds A under the key and leaves it in place.
    auto it = table.find(key);
    if (it != table.end() && it->second == held)
        table.erase(it);
}

// The member pointer selects which currency to change, so one routine serves both kinds. The
// amount is a difference, not a new balance: 100 with an amount of -30 is stored as 70. A user
// without a registered character is skipped silently.
void ChangeUserCurrency(const IServerUserHandlers& handlers, const std::string& userId, std::int64_t amount,
                        std::int64_t UserCurrencies::* field)
{
    Character character;
    // The second test is needed because a lookup can succeed and still yield an empty reference
    // once the character has been destroyed.
    if (!handlers.TryGetPlayerCharacterByUserId(userId, character) || !character)
        return;
    // Works on a copy and hands it back through the setter, so the other currency fields are
    // written back as they were read.
    UserCurrencies currencies = character->UserCurrencies();
    currencies.*field += amount;
    character->SetUserCurrencies(currencies);
}

}  // namespace default_server_user_handlers

// Counts table entries, so a connection whose character has been destroyed still counts until it
// is removed.
std::size_t DefaultServerUserHandlers::PlayerCharactersCount() const
{
    std::scoped_lock lock(default_server_user_handlers::Shared().mutex);
    return default_server_user_handlers::Shared().playerCharacters.size();
}

// Returns a snapshot in table order. The caller can loop over it without the lock and may add or
// remove players meanwhile, but some references in it can be empty.
std::vector<Engine::Ref<IPlayerCharacterData>> DefaultServerUserHandlers::GetPlayerCharacters() const
{
    std::scoped_lock lock(default_server_user_handlers::Shared().mutex);
    std::vector<Engine::Ref<IPlayerCharacterData>> characters;
    for (const auto& [connectionId, character] : default_server_user_handlers::Shared().playerCharacters)
        characters.push_back(character);
    return characters;
}

// True means the connection has an entry, not that the character still exists, so callers should
// test the reference as well. On a miss the reference is emptied.
bool DefaultServerUserHandlers::TryGetPlayerCharacter(Engine::ConnectionId connectionId,
                                                      Engine::Ref<IPlayerCharacterData>& playerCharacter) const
{
    std::scoped_lock lock(default_server_user_handlers::Shared().mutex);
    const auto& table = default_server_user_handlers::Shared().playerCharacters;
    auto it = table.find(connectionId);
    playerCharacter = it != table.end() ? it->second : Engine::Ref<IPlayerCharacterData>();
    return it != table.end();
}

// The output is 0 whenever the result is false, so callers must go by the return value and not by
// the number.
bool DefaultServerUserHandlers::TryGetConnectionId(const std::string& characterId,
                                                   Engine::ConnectionId& connectionId) const
{
    connectionId = 0;
    if (default_server_user_handlers::IsBlank(characterId))
        return false;
    std::scoped_lock lock(default_server_user_handlers::Shared().mutex);
    const auto& table = default_server_user_handlers::Shared().connectionIds;
    auto it = table.find(characterId);
    if (it == table.end())
        return false;
    connectionId = it->second;
    return true;
}

bool DefaultServerUserHandlers::TryGetPlayerCharacterById(const std::string& characterId,
                                                          Engine::Ref<IPlayerCharacterData>& playerCharacter) const
{
    return default_server_user_handlers::Find(default_server_user_handlers::Shared().byId, characterId,
                                              playerCharacter);
}

bool DefaultServerUserHandlers::TryGetPlayerCharacterByUserId(const std::string& userId,
                                                              Engine::Ref<IPlayerCharacterData>& playerCharacter) const
{
    return default_server_user_handlers::Find(default_server_user_handlers::Shared().byUserId, userId, playerCharacter);
}

bool DefaultServerUserHandlers::TryGetPlayerCharacterByName(const std::string& characterName,
                                                            Engine::Ref<IPlayerCharacterData>& playerCharacter) const
{
    return default_server_user_handlers::Find(default_server_user_handlers::Shared().byName, characterName,
                                              playerCharacter);
}

// Refuses a null character or one with an empty id, user id or name, because each of these becomes
// a key. A connection that already has a character is refused too, before any index is touched, so
// a failed add changes nothing.
bool DefaultServerUserHandlers::AddPlayerCharacter(Engine::ConnectionId connectionId,
                                                   Engine::Ref<IPlayerCharacterData> playerCharacter)
{
    if (!playerCharacter || playerCharacter->Id().empty() || playerCharacter->UserId().empty() ||
        playerCharacter->CharacterName().empty())
        return false;
    {
        auto& tables = default_server_user_handlers::Shared();
        std::scoped_lock lock(tables.mutex);
        if (!tables.playerCharacters.try_emplace(connectionId, playerCharacter).second)
            return false;
        // try_emplace leaves an existing key alone. If a second character of the same user joins
        // on another connection, byUserId keeps the first one while byId gains an entry for the
        // second.
        tables.byId.try_emplace(playerCharacter->Id(), playerCharacter);
        tables.byUserId.try_emplace(playerCharacter->UserId(), playerCharacter);
        tables.byName.try_emplace(playerCharacter->CharacterName(), playerCharacter);
        tables.connectionIds.try_emplace(playerCharacter->Id(), connectionId);
    }
    // Called outside the locked block, so an override can use the lookups, which take the same
    // mutex, and will already find the new character.
    OnAddPlayerCharacter(connectionId, playerCharacter);
    return true;
}

// Returns the removed character's id and user id through the parameters. Both are cleared first,
// so they are empty when the connection is unknown, and also when the result is true but the
// character was already destroyed.
bool DefaultServerUserHandlers::RemovePlayerCharacter(Engine::ConnectionId connectionId, std::string& characterId,
                                                      std::string& userId)
{
    characterId.clear();
    userId.clear();
    Engine::Ref<IPlayerCharacterData> character;
    {
        auto& tables = default_server_user_handlers::Shared();
        std::scoped_lock lock(tables.mutex);
        auto it = tables.playerCharacters.find(connectionId);
        if (it == tables.playerCharacters.end())
            return false;
        // Copied before the erase, which invalidates the iterator; the reference is needed for the
        // index checks and the hook.
        character = it->second;
        tables.playerCharacters.erase(it);
        if (character) {
            characterId = character->Id();
            userId = character->UserId();
            const std::string name = character->CharacterName();
            default_server_user_handlers::EraseIfHeld(tables.byId, characterId, character);
            default_server_user_handlers::EraseIfHeld(tables.byUserId, userId, character);
            default_server_user_handlers::EraseIfHeld(tables.byName, name, character);
            // Compares the connection, not the character. If an id was registered on connection 5
            // and again on 8, the row holds 5, so removing 8 leaves it and removing 5 erases it.
            default_server_user_handlers::EraseIfHeld(tables.connectionIds, characterId, connectionId);
        } else {
            // A destroyed entity can no longer tell its keys: drop whatever still points at it or this connection.
            for (auto* table : {&tables.byId, &tables.byUserId, &tables.byName})
                for (auto entry = table->begin(); entry != table->end();)
                    entry = entry->second == character ? table->erase(entry) : std::next(entry);
            // This table holds no characters, so it is matched by connection. erase returns the
            // next entry, so the loop advances by itself only past entries it keeps.
            for (auto entry = tables.connectionIds.begin(); entry != tables.connectionIds.end();)
                entry = entry->second == connectionId ? tables.connectionIds.erase(entry) : std::next(entry);
        }
    }
    // The lock is released by now, and the character may be empty here if it was destroyed before
    // its connection was removed.
    OnRemovePlayerCharacter(connectionId, character);
    return true;
}

// Drops the entries without calling OnRemovePlayerCharacter, so an override that tracks players
// must reset its own state separately.
void DefaultServerUserHandlers::ClearUsersAndPlayerCharacters()
{
    default_server_user_handlers::Shared().Clear();
}

std::size_t DefaultServerUserHandlers::UserIdsCount() const
{
    std::scoped_lock lock(default_server_user_handlers::Shared().mutex);
    return default_server_user_handlers::Shared().userIds.size();
}

// There is one element per connection, so a user id added for two connections appears twice.
std::vector<std::string> DefaultServerUserHandlers::GetUserIds() const
{
    std::scoped_lock lock(default_server_user_handlers::Shared().mutex);
    std::vector<std::string> userIds;
    for (const auto& [connectionId, userId] : default_server_user_handlers::Shared().userIds)
        userIds.push_back(userId);
    return userIds;
}

bool DefaultServerUserHandlers::TryGetUserId(Engine::ConnectionId connectionId, std::string& userId) const
{
    std::scoped_lock lock(default_server_user_handlers::Shared().mutex);
    const auto& table = default_server_user_handlers::Shared().userIds;
    auto it = table.find(connectionId);
    userId = it != table.end() ? it->second : std::string();
    return it != table.end();
}

// The first id for a connection stays: a second add returns false and does not replace it. To
// change the id, call RemoveUserId first.
bool DefaultServerUserHandlers::AddUserId(Engine::ConnectionId connectionId, const std::string& userId)
{
    std::scoped_lock lock(default_server_user_handlers::Shared().mutex);
    return default_server_user_handlers::Shared().userIds.try_emplace(connectionId, userId).second;
}

// The id is copied out before the erase destroys the stored string. For an unknown connection the
// output is cleared.
bool DefaultServerUserHandlers::RemoveUserId(Engine::ConnectionId connectionId, std::string& userId)
{
    std::scoped_lock lock(default_server_user_handlers::Shared().mutex);
    auto& table = default_server_user_handlers::Shared().userIds;
    auto it = table.find(connectionId);
    if (it == table.end()) {
        userId.clear();
        return false;
    }
    userId = it->second;
    table.erase(it);
    return true;
}

// Throws instead of returning quietly, so a caller cannot take the request as carried out. The
// same holds for the three methods that follow; a subclass that supports these actions must
// override them.
void DefaultServerUserHandlers::BanUserByCharacterName(const std::string&, std::int32_t)
{
    throw std::logic_error("DefaultServerUserHandlers does not ban users");
}

void DefaultServerUserHandlers::UnbanUserByCharacterName(const std::string&)
{
    throw std::logic_error("DefaultServerUserHandlers does not unban users");
}

void DefaultServerUserHandlers::MuteCharacterByName(const std::string&, std::int32_t)
{
    throw std::logic_error("DefaultServerUserHandlers does not mute characters");
}

void DefaultServerUserHandlers::UnmuteCharacterByName(const std::string&)
{
    throw std::logic_error("DefaultServerUserHandlers does not unmute characters");
}

void DefaultServerUserHandlers::ChangeUserSoftCurrency(const std::string& userId, std::int64_t amount)
{
    default_server_user_handlers::ChangeUserCurrency(*this, userId, amount, &UserCurrencies::softCurrency);
}

void DefaultServerUserHandlers::ChangeUserHardCurrency(const std::string& userId, std::int64_t amount)
{
    default_server_user_handlers::ChangeUserCurrency(*this, userId, amount, &UserCurrencies::hardCurrency);
}

void DefaultServerUserHandlers::ChangeUserExp(const std::string&, std::int32_t)
{
    // The stock registry keeps no user experience; a deployment with user accounts overrides this.
}

// Empty by default, so an override has no base behaviour to preserve.
void DefaultServerUserHandlers::OnAddPlayerCharacter(Engine::ConnectionId, const Engine::Ref<IPlayerCharacterData>&) {}

// By the time this runs the connection's entry is gone, so an override must use its arguments
// instead of looking the character up by connection.
void DefaultServerUserHandlers::OnRemovePlayerCharacter(Engine::ConnectionId, const Engine::Ref<IPlayerCharacterData>&)
{}

}  // namespace Korvane

DESCRIBE(Korvane::DefaultServerUserHandlers, Engine::Component);
