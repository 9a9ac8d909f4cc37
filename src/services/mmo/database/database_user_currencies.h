#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <memory>
#include <string>

namespace Korvane {
class IDatabaseClient;
class PlayerCharacterData;

/// Gives a character read from the database its user's currencies. The database keeps them per user, not with the
/// character, so a record on its own holds none. A failed read keeps what the record holds and says why in the log.
Engine::Task<void> TakeUserCurrencies(Engine::Ref<IDatabaseClient> database,
                                      std::shared_ptr<PlayerCharacterData> character);

}  // namespace Korvane
