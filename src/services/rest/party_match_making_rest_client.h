#pragma once

#include "services/rest/base_mmo_rest_client.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

/// The party records that the party match-making room leaves in the user web service, read by server roles with the
/// secret, by the party's room id or by a member's user id. Client roles do not create it.
class PartyMatchMakingRestClient : public BaseMMORestClient {
public:
    struct PartyMatchMakingMemberDto {
        std::int32_t id = 0;
        std::string roomId;
        std::string characterId;
        std::string userId;
    };
    struct PartyMatchMakingDto {
        std::string id;  ///< The party's room id.
        std::string leaderId;
        std::string settings;  ///< The leader's setting record as JSON text.
        std::vector<PartyMatchMakingMemberDto> members;
    };

    Engine::Task<Result<PartyMatchMakingDto>> GetPartyData(std::string roomId);
    /// A user in no party gets whatever error the service answers.
    Engine::Task<Result<PartyMatchMakingDto>> GetPartyDataByUser(std::string userId);
};

}  // namespace Korvane
