#include "game/network/records/guild_request_records.h"

#include "game/network/records/wire_define.h"

namespace Korvane {

WIRE(RequestCreateGuildMessage, (guildName, String));
WIRE(RequestChangeGuildLeaderMessage, (memberId, String));
WIRE(RequestChangeGuildMessageMessage, (message, String));
WIRE(RequestChangeGuildRoleMessage, (guildRole, Byte), (guildRoleData, Record));
WIRE(RequestChangeMemberGuildRoleMessage, (memberId, String), (guildRole, Byte));
WIRE(RequestSendGuildInvitationMessage, (inviteeId, String));
WIRE(RequestAcceptGuildInvitationMessage, (guildId, PackedInt), (inviterId, String));
WIRE(RequestIncreaseGuildSkillLevelMessage, (dataId, PackedInt));
WIRE(RequestSendGuildRequestMessage, (guildId, PackedInt));
WIRE(RequestAcceptGuildRequestMessage, (requesterId, String));
WIRE(RequestGetGuildRequestsMessage, (skip, PackedInt), (limit, PackedInt));
WIRE(RequestFindGuildsMessage, (guildName, String), (skip, PackedInt), (limit, PackedInt), (fieldOptions, PackedInt));
WIRE_GATED(ResponseFindGuildsMessage, (message, Key), (guilds, RecordList));
WIRE(RequestChangeGuildOptionsMessage, (options, String));
WIRE(RequestChangeGuildAutoAcceptRequestsMessage, (autoAcceptRequests, Bool));
WIRE(RequestGetGuildInfoMessage, (guildId, PackedInt));
WIRE_GATED(ResponseGetGuildInfoMessage, (message, Key), (guild, Record));
WIRE_GATED(ResponseGuildRequestNotificationMessage, (message, Key), (notificationCount, PackedInt));

}  // namespace Korvane
