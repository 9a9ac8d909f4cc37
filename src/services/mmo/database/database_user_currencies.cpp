#include "services/mmo/database/database_user_currencies.h"

#include "engine/base/log.h"
#include "game/character/player_character_data.h"
#include "services/mmo/database/database_client.h"

namespace Korvane {

Engine::Task<void> TakeUserCurrencies(Engine::Ref<IDatabaseClient> database,
                                      std::shared_ptr<PlayerCharacterData> character)
{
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

}  // namespace Korvane
