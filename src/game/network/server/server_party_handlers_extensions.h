#pragma once

#include "game/network/records/social_request_results.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvane {

class IPlayerCharacterData;
class IServerPartyHandlers;
class PartyData;

/// The party rules: each runs its checks in a fixed order and the first that fails gives the key. A success names
/// the party that the caller goes on to change (creation names none). "Not joined" is a party id below 1 or one
/// that the store does not have.
namespace ServerPartyHandlersExtensions {

ValidatePartyRequestResult CanCreateParty(const IPlayerCharacterData& playerCharacter);
ValidatePartyRequestResult CanChangePartyLeader(const IServerPartyHandlers& handlers,
                                                const IPlayerCharacterData& playerCharacter,
                                                const std::string& memberId);
ValidatePartyRequestResult CanChangePartySetting(const IServerPartyHandlers& handlers,
                                                 const IPlayerCharacterData& playerCharacter);
ValidatePartyRequestResult CanSendPartyInvitation(const IServerPartyHandlers& handlers,
                                                  const IPlayerCharacterData& inviterCharacter,
                                                  const IPlayerCharacterData& inviteeCharacter);
ValidatePartyRequestResult CanAcceptPartyInvitation(const IServerPartyHandlers& handlers, std::int32_t partyId,
                                                    const IPlayerCharacterData& inviteeCharacter);
ValidatePartyRequestResult CanAcceptPartyInvitation(const IServerPartyHandlers& handlers,
                                                    const std::shared_ptr<PartyData>& party,
                                                    const IPlayerCharacterData& inviteeCharacter);
ValidatePartyRequestResult CanDeclinePartyInvitation(const IServerPartyHandlers& handlers, std::int32_t partyId,
                                                     const IPlayerCharacterData& inviteeCharacter);
ValidatePartyRequestResult CanDeclinePartyInvitation(const IServerPartyHandlers& handlers,
                                                     const std::shared_ptr<PartyData>& party,
                                                     const IPlayerCharacterData& inviteeCharacter);
ValidatePartyRequestResult CanKickMemberFromParty(const IServerPartyHandlers& handlers,
                                                  const IPlayerCharacterData& playerCharacter,
                                                  const std::string& memberId);
ValidatePartyRequestResult CanLeaveParty(const IServerPartyHandlers& handlers,
                                         const IPlayerCharacterData& playerCharacter);

}  // namespace ServerPartyHandlersExtensions

}  // namespace Korvane
