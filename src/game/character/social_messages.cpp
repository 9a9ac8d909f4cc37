/*
 * Converts chat, notice, guild, party and member-list messages to and from a binary stream.
 * Messages with optional parts write a selector first, such as a type, a channel or a set of
 * flags, and the reader uses that value to decide which fields follow. Nothing in the stream marks
 * a skipped field, so both sides must test the same conditions in the same order or every later
 * read is misaligned. Apart from UpdateSocialMemberMessage, which clears its character first, a
 * Deserialize leaves fields that were not sent at their previous values, so reusing a message
 * object can carry old data along.
 */
#include "game/character/social_messages.h"

namespace Korvane {

// A party line from a sender with guildId 0 is written as channel byte 3, seven texts, the 0,
// channelId, sendByServer and timestamp. With guildId 15 on the Local channel, guildName follows
// the 15 and channelId is left out.
void ChatMessage::Serialize(Engine::BinaryWriter& writer) const
{
    // ChatChannel is an int32_t enum, but its values 0 to 5 fit the single byte sent here. It goes
    // first because the reader needs it to know whether channelId is present.
    writer.PutByte(static_cast<uint8_t>(channel));
    for (const std::string* text :
         {&message, &senderUserId, &senderId, &senderName, &receiverUserId, &receiverId, &receiverName})
        writer.PutString(*text);
    // Sent even when it is zero or negative, since its sign tells the reader whether a guild name
    // comes next.
    writer.PutPackedInt(guildId);
    if (guildId > 0)
        writer.PutString(guildName);
    if (channel == ChatChannel::Party || channel == ChatChannel::Guild)
        writer.PutPackedInt(channelId);
    writer.PutBool(sendByServer);
    writer.PutPackedLong(timestamp);
}

void ChatMessage::Deserialize(Engine::BinaryReader& reader)
{
    channel = static_cast<ChatChannel>(reader.GetByte());
    // The loop stores through pointers to the members, in the same order as the writer's list.
    // Adding or moving a text means changing both lists together.
    for (std::string* text :
         {&message, &senderUserId, &senderId, &senderName, &receiverUserId, &receiverId, &receiverName})
        *text = reader.GetString();
    guildId = reader.GetPackedInt();
    if (guildId > 0)
        guildName = reader.GetString();
    if (channel == ChatChannel::Party || channel == ChatChannel::Guild)
        channelId = reader.GetPackedInt();
    sendByServer = reader.GetBool();
    timestamp = reader.GetPackedLong();
}

void GameMessage::Serialize(Engine::BinaryWriter& writer) const
{
    // UITextKeys has a uint16_t underlying type, so the cast keeps every value.
    writer.PutPackedUShort(static_cast<uint16_t>(message));
}

void GameMessage::Deserialize(Engine::BinaryReader& reader)
{
    message = static_cast<UITextKeys>(reader.GetPackedUShort());
}

void FormattedGameMessage::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedUShort(static_cast<uint16_t>(format));
    // The arguments keep their order, and the list writer calls the lambda for each one.
    writer.PutList(args, [](Engine::BinaryWriter& out, const std::string& arg) { out.PutString(arg); });
}

void FormattedGameMessage::Deserialize(Engine::BinaryReader& reader)
{
    format = static_cast<UIFormatKeys>(reader.GetPackedUShort());
    // Each argument takes at least its two length bytes, so a forged count fails before anything is read.
    args = reader.GetList<std::string>([](Engine::BinaryReader& in) { return in.GetString(); }, 2);
}

// Also used inside UpdateGuildMessage for SetGuildRole, so a change to this layout changes that
// message too.
void GuildRoleData::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutString(roleName);
    writer.PutBool(canInvite);
    writer.PutBool(canKick);
    writer.PutBool(canUseStorage);
    writer.PutByte(shareExpPercentage);
}

void GuildRoleData::Deserialize(Engine::BinaryReader& reader)
{
    roleName = reader.GetString();
    canInvite = reader.GetBool();
    canKick = reader.GetBool();
    canUseStorage = reader.GetBool();
    shareExpPercentage = reader.GetByte();
}

// The type and id are always sent, then the fields of that one type. Terminate, UpdateStorage and
// Member reach the default branch and consist of the type and id alone. A new type with a payload
// needs a case both here and in Deserialize.
void UpdateGuildMessage::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutByte(static_cast<uint8_t>(type));
    writer.PutPackedInt(id);
    switch (type) {
        case UpdateType::Create:
            writer.PutString(guildName);
            writer.PutString(characterId);
            break;
        case UpdateType::ChangeLeader:
            writer.PutString(characterId);
            break;
        case UpdateType::SetGuildMessage:
        // Both message kinds share one field and one layout, so only `type` tells the receiver
        // which of the two texts to replace.
        case UpdateType::SetGuildMessage2:
            writer.PutString(guildMessage);
            break;
        case UpdateType::SetGuildRole:
            // The role number comes before the role's data here, whereas SetGuildMemberRole puts
            // the character id before the role number.
            writer.PutByte(guildRole);
            guildRoleData.Serialize(writer);
            break;
        case UpdateType::SetGuildMemberRole:
            writer.PutString(characterId);
            writer.PutByte(guildRole);
            break;
        case UpdateType::SetSkillLevel:
            // Here `level` belongs to the skill named by `dataId`. Under LevelExpSkillPoint the
            // same field travels with exp and skillPoint instead, so its meaning depends on
            // `type`.
            writer.PutPackedInt(dataId);
            writer.PutPackedInt(level);
            break;
        case UpdateType::LevelExpSkillPoint:
            writer.PutPackedInt(level);
            writer.PutPackedInt(exp);
            writer.PutPackedInt(skillPoint);
            break;
        case UpdateType::SetSoftCurrency:
            // Uses the long form because `currency` is 64 bits wide, unlike the other numbers in
            // this message.
            writer.PutPackedLong(currency);
            break;
        case UpdateType::SetScore:
            writer.PutPackedInt(score);
            break;
        case UpdateType::SetOptions:
            writer.PutString(options);
            break;
        case UpdateType::SetAutoAcceptRequests:
            writer.PutBool(autoAcceptRequests);
            break;
        case UpdateType::SetRank:
            writer.PutPackedInt(rank);
            break;
        default:
            break;
    }
}

// The type must be read first, as it selects the case. An unlisted type value reads nothing beyond
// the id.
void UpdateGuildMessage::Deserialize(Engine::BinaryReader& reader)
{
    type = static_cast<UpdateType>(reader.GetByte());
    id = reader.GetPackedInt();
    switch (type) {
        case UpdateType::Create:
            guildName = reader.GetString();
            characterId = reader.GetString();
            break;
        case UpdateType::ChangeLeader:
            characterId = reader.GetString();
            break;
        case UpdateType::SetGuildMessage:
        case UpdateType::SetGuildMessage2:
            guildMessage = reader.GetString();
            break;
        case UpdateType::SetGuildRole:
            guildRole = reader.GetByte();
            guildRoleData.Deserialize(reader);
            break;
        case UpdateType::SetGuildMemberRole:
            characterId = reader.GetString();
            guildRole = reader.GetByte();
            break;
        case UpdateType::SetSkillLevel:
            dataId = reader.GetPackedInt();
            level = reader.GetPackedInt();
            break;
        case UpdateType::LevelExpSkillPoint:
            level = reader.GetPackedInt();
            exp = reader.GetPackedInt();
            skillPoint = reader.GetPackedInt();
            break;
        case UpdateType::SetSoftCurrency:
            currency = reader.GetPackedLong();
            break;
        case UpdateType::SetScore:
            score = reader.GetPackedInt();
            break;
        case UpdateType::SetOptions:
            options = reader.GetString();
            break;
        case UpdateType::SetAutoAcceptRequests:
            autoAcceptRequests = reader.GetBool();
            break;
        case UpdateType::SetRank:
            rank = reader.GetPackedInt();
            break;
        default:
            break;
    }
}

void UpdatePartyMessage::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutByte(static_cast<uint8_t>(type));
    // Unlike the guild message, this id is not packed, so the reader has to use GetInt to consume
    // the same bytes.
    writer.PutInt(id);
    switch (type) {
        // Create carries the sharing settings as well as a character id, while Setting sends just
        // the two flags. Terminate and Member add nothing after the id.
        case UpdateType::Create:
            writer.PutBool(shareExp);
            writer.PutBool(shareItem);
            writer.PutString(characterId);
            break;
        case UpdateType::ChangeLeader:
            writer.PutString(characterId);
            break;
        case UpdateType::Setting:
            writer.PutBool(shareExp);
            writer.PutBool(shareItem);
            break;
        default:
            break;
    }
}

void UpdatePartyMessage::Deserialize(Engine::BinaryReader& reader)
{
    type = static_cast<UpdateType>(reader.GetByte());
    id = reader.GetInt();
    switch (type) {
        case UpdateType::Create:
            shareExp = reader.GetBool();
            shareItem = reader.GetBool();
            characterId = reader.GetString();
            break;
        case UpdateType::ChangeLeader:
            characterId = reader.GetString();
            break;
        case UpdateType::Setting:
            shareExp = reader.GetBool();
            shareItem = reader.GetBool();
            break;
        default:
            break;
    }
}

// Comparing with `bits` rather than testing for nonzero makes a combined flag require all its
// parts. With options 5 (GuildMessage and Score), Score gives 5 & 4 = 4 and is present,
// GuildMessage2 gives 0 and is absent, and All gives 5, not 255, and is absent.
bool GuildListFieldOptionsExtensions::Has(GuildListFieldOptions options, GuildListFieldOptions flag)
{
    auto bits = static_cast<int32_t>(flag);
    return (static_cast<int32_t>(options) & bits) == bits;
}

void GuildListEntry::Serialize(Engine::BinaryWriter& writer) const
{
    using GuildListFieldOptionsExtensions::Has;
    using Options_ = GuildListFieldOptions;
    writer.PutPackedInt(Id);
    writer.PutString(GuildName);
    writer.PutPackedInt(Level);
    // Written before any optional field, because the reader needs it to interpret the rest. For
    // 68, which is Score 4 plus CurrentMembers 64, only those two values follow, in that order.
    writer.PutPackedInt(static_cast<int32_t>(FieldOptions));
    if (Has(FieldOptions, Options_::GuildMessage))
        writer.PutString(GuildMessage);
    if (Has(FieldOptions, Options_::GuildMessage2))
        writer.PutString(GuildMessage2);
    if (Has(FieldOptions, Options_::Score))
        writer.PutPackedInt(Score);
    if (Has(FieldOptions, Options_::Options))
        writer.PutString(Options);
    if (Has(FieldOptions, Options_::AutoAcceptRequests))
        writer.PutBool(AutoAcceptRequests);
    if (Has(FieldOptions, Options_::Rank))
        writer.PutPackedInt(Rank);
    if (Has(FieldOptions, Options_::CurrentMembers))
        writer.PutPackedInt(CurrentMembers);
    if (Has(FieldOptions, Options_::MaxMembers))
        writer.PutPackedInt(MaxMembers);
}

void GuildListEntry::Deserialize(Engine::BinaryReader& reader)
{
    using GuildListFieldOptionsExtensions::Has;
    using Options_ = GuildListFieldOptions;
    Id = reader.GetPackedInt();
    GuildName = reader.GetString();
    Level = reader.GetPackedInt();
    // Must be assigned before the tests below, which rely on the received flags and not on those
    // the entry held earlier.
    FieldOptions = static_cast<GuildListFieldOptions>(reader.GetPackedInt());
    if (Has(FieldOptions, Options_::GuildMessage))
        GuildMessage = reader.GetString();
    if (Has(FieldOptions, Options_::GuildMessage2))
        GuildMessage2 = reader.GetString();
    if (Has(FieldOptions, Options_::Score))
        Score = reader.GetPackedInt();
    if (Has(FieldOptions, Options_::Options))
        Options = reader.GetString();
    if (Has(FieldOptions, Options_::AutoAcceptRequests))
        AutoAcceptRequests = reader.GetBool();
    if (Has(FieldOptions, Options_::Rank))
        Rank = reader.GetPackedInt();
    if (Has(FieldOptions, Options_::CurrentMembers))
        CurrentMembers = reader.GetPackedInt();
    if (Has(FieldOptions, Options_::MaxMembers))
        MaxMembers = reader.GetPackedInt();
}

// All five fields always travel, so no selector is needed.
void PartyMatchMakingInvitationMessage::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutString(inviterId);
    writer.PutString(inviterName);
    writer.PutPackedInt(inviterLevel);
    writer.PutString(inviteeId);
    writer.PutString(roomId);
}

void PartyMatchMakingInvitationMessage::Deserialize(Engine::BinaryReader& reader)
{
    inviterId = reader.GetString();
    inviterName = reader.GetString();
    inviterLevel = reader.GetPackedInt();
    inviteeId = reader.GetString();
    roomId = reader.GetString();
}

void UpdateSocialMemberMessage::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutByte(static_cast<uint8_t>(type));
    writer.PutPackedInt(socialId);
    switch (type) {
        case UpdateType::Add:
        case UpdateType::Update:
            character.Serialize(writer);
            break;
        case UpdateType::Remove:
            // The receiver needs only the id to find the member to remove.
            writer.PutString(character.id);
            break;
        default:
            break;
    }
}

void UpdateSocialMemberMessage::Deserialize(Engine::BinaryReader& reader)
{
    type = static_cast<UpdateType>(reader.GetByte());
    socialId = reader.GetPackedInt();
    // Resetting first means a Remove leaves nothing but the id in `character`, and a Clear leaves
    // a default one, even when the message object is reused.
    character = {};
    switch (type) {
        case UpdateType::Add:
        case UpdateType::Update:
            character.Deserialize(reader);
            break;
        case UpdateType::Remove:
            character.id = reader.GetString();
            break;
        default:
            break;
    }
}

void UpdateSocialMembersMessage::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedInt(id);
    // The whole list is sent, and reading assigns a new vector to `members` rather than merging
    // with the old one.
    writer.PutRecords(members);
}

void UpdateSocialMembersMessage::Deserialize(Engine::BinaryReader& reader)
{
    id = reader.GetPackedInt();
    // A member is at least its three texts and ten single-byte values.
    members = reader.GetRecords<SocialCharacterData>(19);
}

}  // namespace Korvane
