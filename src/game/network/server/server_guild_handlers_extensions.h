#pragma once

#include "game/network/records/social_request_results.h"

#include <cstdint>
#include <string>

namespace Korvane {

class IPlayerCharacterData;
class IServerGuildHandlers;

/// The guild rules: each runs its checks in a fixed order and the first that fails gives the key. A success names
/// the guild record the rule looked at (creation names none). Lengths count UTF-16 code units. Only the leader
/// changes the leader, messages, options, roles, member roles and skills; a role that may invite sends invitations
/// and answers join requests; a role that may kick kicks, never the leader, itself or a member of higher rank.
namespace ServerGuildHandlersExtensions {

ValidateGuildRequestResult CanCreateGuild(IPlayerCharacterData& playerCharacter, const std::string& guildName);
ValidateGuildRequestResult CanChangeGuildLeader(const IServerGuildHandlers& handlers,
                                                const IPlayerCharacterData& playerCharacter,
                                                const std::string& memberId);
ValidateGuildRequestResult CanChangeGuildMessage(const IServerGuildHandlers& handlers,
                                                 const IPlayerCharacterData& playerCharacter,
                                                 const std::string& guildMessage);
ValidateGuildRequestResult CanChangeGuildMessage2(const IServerGuildHandlers& handlers,
                                                  const IPlayerCharacterData& playerCharacter,
                                                  const std::string& guildMessage);
ValidateGuildRequestResult CanChangeGuildOptions(const IServerGuildHandlers& handlers,
                                                 const IPlayerCharacterData& playerCharacter);
ValidateGuildRequestResult CanChangeGuildRole(const IServerGuildHandlers& handlers,
                                              const IPlayerCharacterData& playerCharacter, std::uint8_t guildRole,
                                              const std::string& roleName);
ValidateGuildRequestResult CanChangeGuildMemberRole(const IServerGuildHandlers& handlers,
                                                    const IPlayerCharacterData& playerCharacter,
                                                    const std::string& memberId);
ValidateGuildRequestResult CanSendGuildRequest(const IServerGuildHandlers& handlers,
                                               const IPlayerCharacterData& requesterCharacter, std::int32_t guildId);
ValidateGuildRequestResult CanAcceptGuildRequest(const IServerGuildHandlers& handlers,
                                                 const IPlayerCharacterData& managerCharacter);
/// Declining adds nobody, so a full guild may still decline.
ValidateGuildRequestResult CanDeclineGuildRequest(const IServerGuildHandlers& handlers,
                                                  const IPlayerCharacterData& managerCharacter);
ValidateGuildRequestResult CanSendGuildInvitation(const IServerGuildHandlers& handlers,
                                                  const IPlayerCharacterData& inviterCharacter,
                                                  const IPlayerCharacterData& inviteeCharacter);
ValidateGuildRequestResult CanAcceptGuildInvitation(const IServerGuildHandlers& handlers, std::int32_t guildId,
                                                    const IPlayerCharacterData& inviteeCharacter);
ValidateGuildRequestResult CanDeclineGuildInvitation(const IServerGuildHandlers& handlers, std::int32_t guildId,
                                                     const IPlayerCharacterData& inviteeCharacter);
ValidateGuildRequestResult CanKickMemberFromGuild(const IServerGuildHandlers& handlers,
                                                  const IPlayerCharacterData& playerCharacter,
                                                  const std::string& memberId);
ValidateGuildRequestResult CanLeaveGuild(const IServerGuildHandlers& handlers,
                                         const IPlayerCharacterData& playerCharacter);
ValidateGuildRequestResult CanIncreaseGuildSkillLevel(const IServerGuildHandlers& handlers,
                                                      const IPlayerCharacterData& playerCharacter, std::int32_t dataId);
ValidateGuildRequestResult CanIncreaseGuildExp(const IServerGuildHandlers& handlers,
                                               const IPlayerCharacterData& playerCharacter, std::int32_t exp);

}  // namespace ServerGuildHandlersExtensions

}  // namespace Korvane
