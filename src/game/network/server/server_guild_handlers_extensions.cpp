/*
 * Decides whether a guild action is allowed and answers with a result that holds either an error
 * key or the guild concerned. The rules share a few helpers: one finds a guild by id, one finds
 * the character's own guild, and one adds the demand that the character leads it. Length limits
 * come from the social settings, which fall back to defaults when the game instance offers none.
 * The rules assign nothing to the guild record and hold no lock, so an answer describes the moment
 * of the call, and a caller that waits before acting should ask again.
 */
#include "game/network/server/server_guild_handlers_extensions.h"

#include "engine/base/text.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server_handlers.h"
#include "game/rules/guild_data.h"
#include "game/rules/social_system_setting.h"

#include <memory>

namespace Korvane {

namespace server_guild_handlers_extensions_cpp {

// Builds a refusal from the key alone, so a failed result is given no guild id and no record.
ValidateGuildRequestResult GuildFail(UITextKeys key)
{
    return ValidateGuildRequestResult(false, key);
}

// The guild must not be null, because its id is read here. That id comes from the record and not
// from the id the caller asked with.
ValidateGuildRequestResult GuildPass(const std::shared_ptr<GuildData>& guild)
{
    return ValidateGuildRequestResult(true, UITextKeys::NONE, guild->id, guild);
}

// Turns every way of not finding a guild into a null pointer, so callers need a single test.
std::shared_ptr<GuildData> FindGuild(const IServerGuildHandlers& handlers, std::int32_t guildId)
{
    std::shared_ptr<GuildData> guild;
    // The order matters: an id below 1 means no guild and is refused before the handlers are
    // asked, and the last test covers a lookup that reports success but leaves the pointer empty.
    if (guildId < 1 || !handlers.TryGetGuild(guildId, guild) || !guild)
        return nullptr;
    return guild;
}

// A character without a guild has an id below 1, so it gets null here just like one whose guild is
// not found.
std::shared_ptr<GuildData> JoinedGuild(const IServerGuildHandlers& handlers, const IPlayerCharacterData& character)
{
    return FindGuild(handlers, character.GuildId());
}

/// The social settings, or the stock ones without a game instance.
const SocialSystemSetting& Setting()
{
    // Built once, on the first call, and kept until the program ends, so a reference to it can be
    // returned.
    static const SocialSystemSetting defaults;
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // Both the instance and its settings may be absent, and either gap leads to the defaults. The
    // result refers to the live settings and is no copy, so use it at once and do not store it.
    if (instance && instance->SocialSystemSetting())
        return *instance->SocialSystemSetting();
    return defaults;
}

// Counts what the limits are measured in, which differs from bytes and from visible characters: an
// emoji such as U+1F600 counts 2, a precomposed accented letter counts 1. The signed result
// compares with the signed limits without a negative limit turning into a huge number.
std::int64_t Length(const std::string& text)
{
    return static_cast<std::int64_t>(Engine::Strings::Utf16Length(text));
}

// Shared first step of the leader-only rules. The guild is handed back through the last parameter
// so that the caller can go on checking it, but it is filled even when the character is not the
// leader. Test the result, not the pointer, for permission.
ValidateGuildRequestResult LeaderOfJoined(const IServerGuildHandlers& handlers, const IPlayerCharacterData& character,
                                          std::shared_ptr<GuildData>& guild)
{
    guild = JoinedGuild(handlers, character);
    if (!guild)
        return GuildFail(UITextKeys::UI_ERROR_NOT_JOINED_GUILD);
    if (!guild->IsLeader(character.Id()))
        return GuildFail(UITextKeys::UI_ERROR_NOT_GUILD_LEADER);
    return GuildPass(guild);
}

// Serves both guild messages, which differ only in the limit passed in. There is no minimum, so an
// empty text passes and a message can be cleared.
ValidateGuildRequestResult ChangeMessage(const IServerGuildHandlers& handlers, const IPlayerCharacterData& character,
                                         const std::string& message, std::int32_t maxLength)
{
    std::shared_ptr<GuildData> guild;
    ValidateGuildRequestResult leader = LeaderOfJoined(handlers, character, guild);
    if (!leader.IsSuccess())
        return leader;
    // The limit itself is allowed: with a maximum of 140, a length of 140 passes and 141 is
    // refused.
    if (Length(message) > maxLength)
        return GuildFail(UITextKeys::UI_ERROR_GUILD_MESSAGE_TOO_LONG);
    // The leader check already produced a success that names the guild, so it is returned as it
    // is.
    return leader;
}

}  // namespace server_guild_handlers_extensions_cpp

namespace ServerGuildHandlersExtensions {

using server_guild_handlers_extensions_cpp::FindGuild;
using server_guild_handlers_extensions_cpp::GuildFail;
using server_guild_handlers_extensions_cpp::GuildPass;
using server_guild_handlers_extensions_cpp::JoinedGuild;
using server_guild_handlers_extensions_cpp::LeaderOfJoined;
using server_guild_handlers_extensions_cpp::Length;
using server_guild_handlers_extensions_cpp::Setting;

// The only rule here that needs no guild handlers, as there is no guild to look up yet. For the
// same reason its success names no guild.
ValidateGuildRequestResult CanCreateGuild(IPlayerCharacterData& playerCharacter, const std::string& guildName)
{
    const SocialSystemSetting& setting = Setting();
    // The separate test for empty keeps a nameless guild out even when the minimum length is set
    // to 0.
    if (guildName.empty() || Length(guildName) < setting.MinGuildNameLength())
        return GuildFail(UITextKeys::UI_ERROR_GUILD_NAME_TOO_SHORT);
    if (Length(guildName) > setting.MaxGuildNameLength())
        return GuildFail(UITextKeys::UI_ERROR_GUILD_NAME_TOO_LONG);
    if (playerCharacter.GuildId() >= 1)
        return GuildFail(UITextKeys::UI_ERROR_JOINED_ANOTHER_GUILD);
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // The lengths above can be checked against the defaults, but this last check runs only with
    // the settings of a live instance. Without them, creation passes once name and membership are
    // in order. The key is filled by the settings, so their reason for refusing reaches the caller
    // unchanged.
    if (instance && instance->SocialSystemSetting()) {
        UITextKeys key = UITextKeys::NONE;
        if (!instance->SocialSystemSetting()->CanCreateGuild(playerCharacter, key))
            return GuildFail(key);
    }
    return ValidateGuildRequestResult(true, UITextKeys::NONE);
}

ValidateGuildRequestResult CanChangeGuildLeader(const IServerGuildHandlers& handlers,
                                                const IPlayerCharacterData& playerCharacter,
                                                const std::string& memberId)
{
    std::shared_ptr<GuildData> guild;
    ValidateGuildRequestResult leader = LeaderOfJoined(handlers, playerCharacter, guild);
    if (!leader.IsSuccess())
        return leader;
    // Tested before membership, so that naming the present leader gives the more exact reason.
    if (guild->IsLeader(memberId))
        return GuildFail(UITextKeys::UI_ERROR_ALREADY_IS_GUILD_LEADER);
    // Leadership can go only to someone already in the guild; an unknown or empty id that matches
    // no member ends here.
    if (!guild->IsMember(memberId))
        return GuildFail(UITextKeys::UI_ERROR_CHARACTER_NOT_JOINED_GUILD);
    return leader;
}

ValidateGuildRequestResult CanChangeGuildMessage(const IServerGuildHandlers& handlers,
                                                 const IPlayerCharacterData& playerCharacter,
                                                 const std::string& guildMessage)
{
    return server_guild_handlers_extensions_cpp::ChangeMessage(handlers, playerCharacter, guildMessage,
                                                               Setting().MaxGuildMessageLength());
}

ValidateGuildRequestResult CanChangeGuildMessage2(const IServerGuildHandlers& handlers,
                                                  const IPlayerCharacterData& playerCharacter,
                                                  const std::string& guildMessage)
{
    return server_guild_handlers_extensions_cpp::ChangeMessage(handlers, playerCharacter, guildMessage,
                                                               Setting().MaxGuildMessage2Length());
}

// Being leader is the whole condition. The local guild only satisfies the helper's parameter, as
// the result already carries the record.
ValidateGuildRequestResult CanChangeGuildOptions(const IServerGuildHandlers& handlers,
                                                 const IPlayerCharacterData& playerCharacter)
{
    std::shared_ptr<GuildData> guild;
    return LeaderOfJoined(handlers, playerCharacter, guild);
}

ValidateGuildRequestResult CanChangeGuildRole(const IServerGuildHandlers& handlers,
                                              const IPlayerCharacterData& playerCharacter, std::uint8_t guildRole,
                                              const std::string& roleName)
{
    std::shared_ptr<GuildData> guild;
    ValidateGuildRequestResult leader = LeaderOfJoined(handlers, playerCharacter, guild);
    if (!leader.IsSuccess())
        return leader;
    // The role index comes from the caller and is checked against the guild before the name is
    // looked at, so a bad index is reported even if the name is wrong too.
    if (!guild->IsRoleAvailable(guildRole))
        return GuildFail(UITextKeys::UI_ERROR_GUILD_ROLE_NOT_AVAILABLE);
    const SocialSystemSetting& setting = Setting();
    if (roleName.empty() || Length(roleName) < setting.MinGuildRoleNameLength())
        return GuildFail(UITextKeys::UI_ERROR_GUILD_ROLE_NAME_TOO_SHORT);
    if (Length(roleName) > setting.MaxGuildRoleNameLength())
        return GuildFail(UITextKeys::UI_ERROR_GUILD_ROLE_NAME_TOO_LONG);
    return leader;
}

ValidateGuildRequestResult CanChangeGuildMemberRole(const IServerGuildHandlers& handlers,
                                                    const IPlayerCharacterData& playerCharacter,
                                                    const std::string& memberId)
{
    std::shared_ptr<GuildData> guild;
    ValidateGuildRequestResult leader = LeaderOfJoined(handlers, playerCharacter, guild);
    if (!leader.IsSuccess())
        return leader;
    // The leader's role stays fixed while it leads; since only the leader gets this far, this also
    // stops the leader from changing its own role.
    if (guild->IsLeader(memberId))
        return GuildFail(UITextKeys::UI_ERROR_CANNOT_CHANGE_GUILD_LEADER_ROLE);
    if (!guild->IsMember(memberId))
        return GuildFail(UITextKeys::UI_ERROR_CHARACTER_NOT_JOINED_GUILD);
    return leader;
}

// The requester must be without a guild, so the target comes from the id passed in and not from
// the character.
ValidateGuildRequestResult CanSendGuildRequest(const IServerGuildHandlers& handlers,
                                               const IPlayerCharacterData& requesterCharacter, std::int32_t guildId)
{
    if (requesterCharacter.GuildId() >= 1)
        return GuildFail(UITextKeys::UI_ERROR_JOINED_ANOTHER_GUILD);
    std::shared_ptr<GuildData> guild = FindGuild(handlers, guildId);
    if (!guild)
        return GuildFail(UITextKeys::UI_ERROR_GUILD_NOT_FOUND);
    return GuildPass(guild);
}

// The manager's own guild is the one that gains a member. A manager without a guild gets the
// not-found key here, where the invitation and kick rules report not joined.
ValidateGuildRequestResult CanAcceptGuildRequest(const IServerGuildHandlers& handlers,
                                                 const IPlayerCharacterData& managerCharacter)
{
    std::shared_ptr<GuildData> guild = JoinedGuild(handlers, managerCharacter);
    if (!guild)
        return GuildFail(UITextKeys::UI_ERROR_GUILD_NOT_FOUND);
    if (!guild->CanInvite(managerCharacter.Id()))
        return GuildFail(UITextKeys::UI_ERROR_CANNOT_ACCEPT_GUILD_REQUEST);
    // Full means no place left for one more: 29 of 30 passes, 30 of 30 is refused. Using at least,
    // not equal, also covers a guild whose limit fell below its present size.
    if (guild->CountMember() >= guild->MaxMember())
        return GuildFail(UITextKeys::UI_ERROR_GUILD_MEMBER_REACHED_LIMIT);
    return GuildPass(guild);
}

ValidateGuildRequestResult CanDeclineGuildRequest(const IServerGuildHandlers& handlers,
                                                  const IPlayerCharacterData& managerCharacter)
{
    std::shared_ptr<GuildData> guild = JoinedGuild(handlers, managerCharacter);
    if (!guild)
        return GuildFail(UITextKeys::UI_ERROR_GUILD_NOT_FOUND);
    if (!guild->CanInvite(managerCharacter.Id()))
        return GuildFail(UITextKeys::UI_ERROR_CANNOT_DECLINE_GUILD_REQUEST);
    // No member limit here: declining adds nobody, and a full guild is the one that must be able to say no.
    return GuildPass(guild);
}

// The member limit is not tested when inviting; CanAcceptGuildInvitation tests it when the place
// would be taken.
ValidateGuildRequestResult CanSendGuildInvitation(const IServerGuildHandlers& handlers,
                                                  const IPlayerCharacterData& inviterCharacter,
                                                  const IPlayerCharacterData& inviteeCharacter)
{
    std::shared_ptr<GuildData> guild = JoinedGuild(handlers, inviterCharacter);
    if (!guild)
        return GuildFail(UITextKeys::UI_ERROR_NOT_JOINED_GUILD);
    if (!guild->CanInvite(inviterCharacter.Id()))
        return GuildFail(UITextKeys::UI_ERROR_CANNOT_SEND_GUILD_INVITATION);
    if (inviteeCharacter.GuildId() >= 1)
        return GuildFail(UITextKeys::UI_ERROR_CHARACTER_JOINED_ANOTHER_GUILD);
    return GuildPass(guild);
}

ValidateGuildRequestResult CanAcceptGuildInvitation(const IServerGuildHandlers& handlers, std::int32_t guildId,
                                                    const IPlayerCharacterData& inviteeCharacter)
{
    // The invitation is checked for this exact pair of guild and character before anything else,
    // so somebody who was not invited learns nothing about whether the guild exists or is full.
    if (!handlers.HasGuildInvitation(guildId, inviteeCharacter.Id()))
        return GuildFail(UITextKeys::UI_ERROR_GUILD_INVITATION_NOT_FOUND);
    if (inviteeCharacter.GuildId() >= 1)
        return GuildFail(UITextKeys::UI_ERROR_JOINED_ANOTHER_GUILD);
    std::shared_ptr<GuildData> guild = FindGuild(handlers, guildId);
    if (!guild)
        return GuildFail(UITextKeys::UI_ERROR_GUILD_NOT_FOUND);
    // Checked at acceptance because the guild may have filled up since the invitation was sent.
    if (guild->CountMember() >= guild->MaxMember())
        return GuildFail(UITextKeys::UI_ERROR_GUILD_MEMBER_REACHED_LIMIT);
    return GuildPass(guild);
}

// Unlike acceptance, this asks neither whether the character has joined a guild nor whether there
// is room, so an invitation can still be turned down after joining elsewhere.
ValidateGuildRequestResult CanDeclineGuildInvitation(const IServerGuildHandlers& handlers, std::int32_t guildId,
                                                     const IPlayerCharacterData& inviteeCharacter)
{
    if (!handlers.HasGuildInvitation(guildId, inviteeCharacter.Id()))
        return GuildFail(UITextKeys::UI_ERROR_GUILD_INVITATION_NOT_FOUND);
    std::shared_ptr<GuildData> guild = FindGuild(handlers, guildId);
    if (!guild)
        return GuildFail(UITextKeys::UI_ERROR_GUILD_NOT_FOUND);
    return GuildPass(guild);
}

ValidateGuildRequestResult CanKickMemberFromGuild(const IServerGuildHandlers& handlers,
                                                  const IPlayerCharacterData& playerCharacter,
                                                  const std::string& memberId)
{
    std::shared_ptr<GuildData> guild = JoinedGuild(handlers, playerCharacter);
    if (!guild)
        return GuildFail(UITextKeys::UI_ERROR_NOT_JOINED_GUILD);
    // Comes first among the kick checks, so a leader who names itself gets the leader key and not
    // the one for kicking yourself.
    if (guild->IsLeader(memberId))
        return GuildFail(UITextKeys::UI_ERROR_CANNOT_KICK_GUILD_LEADER);
    if (!guild->CanKick(playerCharacter.Id()))
        return GuildFail(UITextKeys::UI_ERROR_CANNOT_KICK_GUILD_MEMBER);
    if (memberId == playerCharacter.Id())
        return GuildFail(UITextKeys::UI_ERROR_CANNOT_KICK_YOURSELF_FROM_GUILD);
    // A smaller role index is a higher rank; members of the kicker's own rank may be kicked.
    std::uint8_t memberRole = 0;
    // With a kicker of role 2, a member of role 1 is refused, while roles 2 and 3 go on. If no
    // role is found for the id, the rank test is skipped and the membership test below decides.
    if (guild->TryGetMemberRole(memberId, memberRole) && memberRole < playerCharacter.GuildRole())
        return GuildFail(UITextKeys::UI_ERROR_CANNOT_KICK_HIGHER_GUILD_MEMBER);
    if (!guild->IsMember(memberId))
        return GuildFail(UITextKeys::UI_ERROR_CHARACTER_NOT_JOINED_GUILD);
    return GuildPass(guild);
}

ValidateGuildRequestResult CanLeaveGuild(const IServerGuildHandlers& handlers,
                                         const IPlayerCharacterData& playerCharacter)
{
    std::shared_ptr<GuildData> guild = JoinedGuild(handlers, playerCharacter);
    if (!guild)
        return GuildFail(UITextKeys::UI_ERROR_NOT_JOINED_GUILD);
    return GuildPass(guild);
}

ValidateGuildRequestResult CanIncreaseGuildSkillLevel(const IServerGuildHandlers& handlers,
                                                      const IPlayerCharacterData& playerCharacter, std::int32_t dataId)
{
    // The skill must exist in the game data before the guild is looked up, so an unknown id gives
    // the same key to members and outsiders alike.
    if (!GameInstance::GuildSkills().contains(dataId))
        return GuildFail(UITextKeys::UI_ERROR_INVALID_GUILD_SKILL_DATA);
    std::shared_ptr<GuildData> guild;
    ValidateGuildRequestResult leader = LeaderOfJoined(handlers, playerCharacter, guild);
    if (!leader.IsSuccess())
        return leader;
    if (guild->IsSkillReachedMaxLevel(dataId))
        return GuildFail(UITextKeys::UI_ERROR_GUILD_SKILL_REACHED_MAX_LEVEL);
    // At least one point must be left. The point is only checked here, not spent.
    if (guild->skillPoint <= 0)
        return GuildFail(UITextKeys::UI_ERROR_NOT_ENOUGH_GUILD_SKILL_POINT);
    return leader;
}

// Membership is enough: neither leadership nor a role is asked for.
ValidateGuildRequestResult CanIncreaseGuildExp(const IServerGuildHandlers& handlers,
                                               const IPlayerCharacterData& playerCharacter, std::int32_t exp)
{
    std::shared_ptr<GuildData> guild = JoinedGuild(handlers, playerCharacter);
    if (!guild)
        return GuildFail(UITextKeys::UI_ERROR_NOT_JOINED_GUILD);
    return GuildPass(guild);
}

}  // namespace ServerGuildHandlersExtensions

}  // namespace Korvane
