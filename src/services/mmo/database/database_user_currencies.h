#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvane {
class IDatabaseClient;
class PlayerCharacterData;

/// Gives a character read from the database its user's currencies. The database keeps them per user, not with the
/// character, so a record on its own holds none. A failed read keeps what the record holds and says why in the log.
Engine::Task<void> TakeUserCurrencies(Engine::Ref<IDatabaseClient> database,
                                      std::shared_ptr<PlayerCharacterData> character);

/// The level of a user's account: above 0 it allows game-master commands. A failed read gives 0 and says why in the
/// log, so that no player is granted more than the database says.
Engine::Task<std::uint8_t> ReadUserLevel(Engine::Ref<IDatabaseClient> database, std::string userId);

}  // namespace Korvane
