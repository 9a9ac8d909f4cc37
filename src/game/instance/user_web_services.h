#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Korvane {

class UserBenefits;

/// Counters added to a user's combat statistics after a kill; one that is not set is left out.
struct CombatStatIncrease {
    std::string userId;
    std::optional<std::int32_t> playerKills;
    std::optional<std::int32_t> playerHeadshots;
    std::optional<std::int32_t> monsterKills;
    std::optional<std::int32_t> monsterHeadshots;
    std::optional<std::int32_t> playerKilled;
    std::optional<std::int32_t> playerKilledHeadshots;
};

/// How the simulation reaches the account services of an online game: mission progress and combat statistics from
/// a map server, a user's subscription benefits for a client. The online instances install it; with none installed
/// (a LAN or offline game) nothing is sent. Every operation completes, also when the service fails or the role
/// holds no client for it; answers are not the game's concern.
class IUserWebServices {
public:
    virtual ~IUserWebServices() = default;
    /// Adds 1 to the user's tasks of this kind; an empty `targetDataId` names no target.
    virtual Engine::Task<> ReportTaskProgress(std::string userId, std::string taskType, std::string conditionType,
                                              std::string targetDataId) = 0;
    virtual Engine::Task<> IncreaseCombatStats(CombatStatIncrease increase) = 0;
    /// The summed benefits of the user's subscriptions; nothing when this role cannot ask.
    virtual Engine::Task<Engine::Ref<UserBenefits>> GetUserBenefits(std::string userId) = 0;

    static void Install(std::shared_ptr<IUserWebServices> services);
    static const std::shared_ptr<IUserWebServices>& Installed();
};

}  // namespace Korvane
