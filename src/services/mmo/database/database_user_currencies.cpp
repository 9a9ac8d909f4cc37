/*
 * Reads a user's currencies or account level through the database client and reduces a failed read
 * to a warning and a harmless default, so that callers need no error handling of their own for it.
 */
#include "services/mmo/database/database_user_currencies.h"

#include "engine/base/log.h"
#include "game/character/player_character_data.h"
#include "services/mmo/database/database_client.h"

namespace Korvane {

Engine::Task<void> TakeUserCurrencies(Engine::Ref<IDatabaseClient> database,
                                      std::shared_ptr<PlayerCharacterData> character)
{
    // Without a client, a character or a user id there is nothing to ask, so this ends with no log
    // line, unlike a failed read.
    if (!database || !character || character->UserId().empty())
        co_return;
    const DatabaseApiResult<UserCurrenciesResp> read = co_await database->GetUserCurrenciesAsync({character->UserId()});
    if (read.IsError) {
        Engine::Log::Warning("Korvane.MMO.Database", "The currencies of user '{}' could not be read: {}",
                             character->UserId(), read.Error.value_or("no answer"));
        co_return;
    }
    character->SetUserCurrencies(read.Response.Currencies);
}

Engine::Task<std::uint8_t> ReadUserLevel(Engine::Ref<IDatabaseClient> database, std::string userId)
{
    // Missing input gives the same 0 as a failed read, but silently.
    if (!database || userId.empty())
        co_return 0;
    const DatabaseApiResult<GetUserLevelResp> read = co_await database->GetUserLevelAsync({userId});
    if (read.IsError) {
        Engine::Log::Warning("Korvane.MMO.Database", "The level of user '{}' could not be read: {}", userId,
                             read.Error.value_or("no answer"));
        co_return 0;
    }
    co_return read.Response.UserLevel;
}

}  // namespace Korvane
