#pragma once

#include "engine/scene/component.h"
#include "game/network/server_handlers.h"

namespace Korvane {

/// The stock party store. Its tables are process-wide: every instance shares them, and they live until ClearParty.
/// An invitation expires `partyInvitationTimeout` seconds of real time after its latest append.
class DefaultServerPartyHandlers : public Engine::Component, public IServerPartyHandlers {
public:
    std::size_t PartiesCount() const override;
    std::vector<std::shared_ptr<PartyData>> GetParties() const override;
    bool TryGetParty(std::int32_t partyId, std::shared_ptr<PartyData>& party) const override;
    bool ContainsParty(std::int32_t partyId) const override;
    void SetParty(std::int32_t partyId, std::shared_ptr<PartyData> party) override;
    void RemoveParty(std::int32_t partyId) override;
    bool HasPartyInvitation(std::int32_t partyId, const std::string& characterId) const override;
    void AppendPartyInvitation(std::int32_t partyId, const std::string& characterId) override;
    void RemovePartyInvitation(std::int32_t partyId, const std::string& characterId) override;
    void ClearParty() override;

    /// The connection-keyed table that deployments use while they rebuild members; the stock store only clears it.
    static std::size_t UpdatingPartyMembersCount();
};

}  // namespace Korvane
