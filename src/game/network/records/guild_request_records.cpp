/*
 * Sets the wire form of the guild records, mostly through field tables, with one pair written by
 * hand for the whole guild, which may be absent. Friend and mail records derive from some of
 * these, so a change to the paging, accept or notification entry changes their form too.
 */
#include "game/network/records/guild_request_records.h"

#include "game/network/records/wire_define.h"
#include "game/rules/guild_data.h"

namespace Korvane {

WIRE(RequestCreateGuildMessage, (guildName, String));
WIRE(RequestChangeGuildLeaderMessage, (memberId, String));
// Here message is text and travels as a string; in the responses the same name is a key.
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

WIRE_GATED(ResponseGetGuildRequestsMessage, (message, Key), (guildRequests, RecordList));

void ResponseGetGuildMessage::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutBool(guild != nullptr);
    if (guild)
        guild->Serialize(writer);
}

void ResponseGetGuildMessage::Deserialize(Engine::BinaryReader& reader)
{
    // Cleared first, so a reused record that reads an absent guild ends up null and does not keep
    // the old one.
    guild.reset();
    if (!reader.GetBool())
        return;
    // Filled through a local pointer, so the field is set only after the whole guild has been
    // read.
    auto read = std::make_shared<GuildData>();
    read->Deserialize(reader);
    guild = std::move(read);
}

}  // namespace Korvane
