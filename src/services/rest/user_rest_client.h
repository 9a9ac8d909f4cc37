#pragma once

#include "game/character/unlockable_content.h"
#include "services/rest/base_mmo_rest_client.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Korvane {

/// The user records of the user web service: the public handle and the combat statistics. A counter that is not
/// set is left out: in an increase it adds nothing, in an answer the service has no value for it.
class UserRestClient : public BaseMMORestClient {
public:
    struct UserCombatStatDto {
        std::string userId;
        std::optional<std::int32_t> playerKills;
        std::optional<std::int32_t> playerHeadshots;
        std::optional<std::int32_t> playerAssists;
        std::optional<std::int32_t> monsterKills;
        std::optional<std::int32_t> monsterHeadshots;
        std::optional<std::int32_t> monsterAssists;
        std::optional<std::int32_t> highestPlayerKills;
        std::optional<std::int32_t> highestPlayerHeadshots;
        std::optional<std::int32_t> highestPlayerAssists;
        std::optional<std::int32_t> highestMonsterKills;
        std::optional<std::int32_t> highestMonsterHeadshots;
        std::optional<std::int32_t> highestMonsterAssists;
        std::optional<std::int32_t> playerKilled;
        std::optional<std::int32_t> playerKilledHeadshots;
    };

    /// The signed-in user's statistics.
    Engine::Task<Result<UserCombatStatDto>> GetUserCombatStat();
    Engine::Task<Result<UserCombatStatDto>> GetUserCombatStat(std::string userId);
    Engine::Task<Result<UserHandleData>> GetUserHandle();
    Engine::Task<Result<UserHandleData>> GetUserHandle(std::string userId);
    /// Server roles, after a kill: the set counters are added.
    Engine::Task<Result<UserCombatStatDto>> IncreaseUserCombatStat(UserCombatStatDto data);
};

}  // namespace Korvane
