/*
 * Turns messages from the server into local party and guild state and into notifications for the
 * client's listeners. Each handler reads its message from context.reader and passes the result to
 * one of the action classes. The party and guild update handlers first change the object held by
 * GameInstance and notify afterwards, so listeners see the new state. Reading consumes the stream,
 * so the order and types of the reads are part of the wire format.
 */
#include "game/network/client/default_client_game_message_handlers.h"

#include "engine/base/describe.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data.h"
#include "game/character/social_messages.h"
#include "game/character/storage_ids.h"
#include "game/character/unlockable_content.h"
#include "game/entities/character/base_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/client_generic_actions.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/wire_record.h"
#include "game/rules/caches/character_data_cache_manager.h"
#include "game/rules/gameplay_rule_types.h"
#include "game/rules/guild_data.h"
#include "game/rules/party_data.h"
#include "game/rules/social_system_setting.h"

namespace Korvane {

namespace default_client_game_message_handlers {

/// Rebuilds the local player character's caches now; there is none in the lobby and while the map changes.
void RebuildLocalCaches()
{
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    if (!character)
        return;
    // An entity rebuilds its own caches; character data that is not an entity goes through the
    // cache manager below.
    if (auto* entity = dynamic_cast<BaseCharacterEntity*>(character.get())) {
        entity->ForceMakeCaches();
        return;
    }
    // Marking comes first so that the GetCaches call after it builds anew; its result is not
    // needed here.
    CharacterDataCacheManager::MarkToMakeCaches(*character);
    CharacterDataCacheManager::GetCaches(*character);
}

// Prefers the roles configured on the game instance and falls back to the built-in ones when the
// instance or its setting is absent. The list is returned by value, so a guild can alter its roles
// without touching the setting.
std::vector<GuildRoleData> DefaultMemberRoles()
{
    if (const Engine::Ref<GameInstance> instance = GameInstance::Singleton())
        if (const Engine::Ref<SocialSystemSetting>& setting = instance->SocialSystemSetting())
            return setting->GuildMemberRoles();
    return SocialSystemSetting::DefaultGuildMemberRoles();
}

// Create replaces whatever guild is held, without comparing ids. The other types apply only to the
// guild already joined: while guild 7 is held, a message for guild 9 changes nothing.
void ApplyGuildUpdate(const UpdateGuildMessage& message)
{
    using Type = UpdateGuildMessage::UpdateType;
    if (message.type == Type::Create) {
        // The message supplies the id, name and character id, while the member roles come from
        // local settings; later SetGuildRole messages can change them.
        GameInstance::SetJoinedGuild(
            std::make_shared<GuildData>(message.id, message.guildName, message.characterId, DefaultMemberRoles()));
        return;
    }
    // A counted copy of the pointer, so the guild outlives this function even when Terminate
    // clears the joined guild.
    const std::shared_ptr<GuildData> guild = GameInstance::JoinedGuild();
    if (!guild || guild->id != message.id)
        return;
    switch (message.type) {
        case Type::ChangeLeader:
            guild->SetLeader(message.characterId);
            break;
        case Type::SetGuildMessage:
            guild->guildMessage = message.guildMessage;
            break;
        // The second text travels in the same guildMessage field as the first; the type alone
        // decides where it is stored.
        case Type::SetGuildMessage2:
            guild->guildMessage2 = message.guildMessage;
            break;
        // This changes what a role is, whereas SetGuildMemberRole below changes which role one
        // member has.
        case Type::SetGuildRole:
            guild->SetRole(message.guildRole, message.guildRoleData);
            break;
        case Type::SetGuildMemberRole:
            guild->SetMemberRole(message.characterId, message.guildRole);
            break;
        case Type::SetSkillLevel:
            guild->SetSkillLevel(message.dataId, message.level);
            // The caches have to follow a new skill level at once, so the level is set first and
            // the rebuild comes after it.
            RebuildLocalCaches();
            break;
        // These are new totals, not increments, so applying the same message twice does no harm.
        case Type::LevelExpSkillPoint:
            guild->level = message.level;
            guild->exp = message.exp;
            guild->skillPoint = message.skillPoint;
            break;
        case Type::Terminate:
            // The guild is cleared before the rebuild; in the other order the caches would be
            // built while it still counted as joined.
            GameInstance::SetJoinedGuild(nullptr);
            RebuildLocalCaches();
            break;
        case Type::SetSoftCurrency:
            guild->softCurrency = message.currency;
            break;
        case Type::SetScore:
            guild->score = message.score;
            break;
        case Type::SetOptions:
            guild->options = message.options;
            break;
        case Type::SetAutoAcceptRequests:
            guild->autoAcceptRequests = message.autoAcceptRequests;
            break;
        case Type::SetRank:
            guild->rank = message.rank;
            break;
        // Member lands here too and changes nothing, since member changes arrive as a message of
        // their own, handled by HandleUpdateGuildMember.
        default:
            break;
    }
}

// Follows the same rule as the guild: Create replaces the party held, and the rest need a matching
// id. No party change rebuilds the character's caches.
void ApplyPartyUpdate(const UpdatePartyMessage& message)
{
    using Type = UpdatePartyMessage::UpdateType;
    if (message.type == Type::Create) {
        GameInstance::SetJoinedParty(
            std::make_shared<PartyData>(message.id, message.shareExp, message.shareItem, message.characterId));
        return;
    }
    const std::shared_ptr<PartyData> party = GameInstance::JoinedParty();
    if (!party || party->id != message.id)
        return;
    switch (message.type) {
        case Type::Terminate:
            // The local pointer keeps the party alive until this function returns; GameInstance
            // lets go of it here.
            GameInstance::SetJoinedParty(nullptr);
            break;
        case Type::Setting:
            // Both sharing flags are applied together, so a message that is meant to change one
            // must carry the current value of the other.
            party->Setting(message.shareExp, message.shareItem);
            break;
        case Type::ChangeLeader:
            party->SetLeader(message.characterId);
            break;
        default:
            break;
    }
}

}  // namespace default_client_game_message_handlers

void DefaultClientGameMessageHandlers::HandleGameMessage(Engine::MessageContext& context)
{
    GameMessage message;
    message.Deserialize(context.reader);
    ClientGenericActions::ClientReceiveGameMessage(message.message);
}

void DefaultClientGameMessageHandlers::HandleFormattedGameMessage(Engine::MessageContext& context)
{
    FormattedGameMessage message;
    message.Deserialize(context.reader);
    // Format and arguments are passed on separately; the text is not put together here.
    ClientGenericActions::ClientReceiveGameMessage(message.format, message.args);
}

void DefaultClientGameMessageHandlers::HandleNotifyRewardExp(Engine::MessageContext& context)
{
    // Each value is read in a statement of its own. C++ leaves the order of evaluating function
    // arguments open, so reading inside the call below could swap the fields.
    const auto givenType = static_cast<RewardGivenType>(context.reader.GetByte());
    const std::int32_t amount = context.reader.GetPackedInt();
    ClientGenericActions::NotifyRewardExp(givenType, amount);
}

void DefaultClientGameMessageHandlers::HandleNotifyRewardSoftCurrency(Engine::MessageContext& context)
{
    const auto givenType = static_cast<RewardGivenType>(context.reader.GetByte());
    // Read as 64 bits, unlike the other rewards: an amount of 3,000,000,000 would not fit the
    // std::int32_t used for those.
    const std::int64_t amount = Wire::GetPackedLong(context.reader);
    ClientGenericActions::NotifyRewardSoftCurrency(givenType, amount);
}

void DefaultClientGameMessageHandlers::HandleNotifyRewardItem(Engine::MessageContext& context)
{
    const auto givenType = static_cast<RewardGivenType>(context.reader.GetByte());
    // The id comes before the amount. Both have the same type, so the compiler would not notice a
    // swap.
    const std::int32_t dataId = context.reader.GetPackedInt();
    const std::int32_t amount = context.reader.GetPackedInt();
    ClientGenericActions::NotifyRewardItem(givenType, dataId, amount);
}

// Shares its layout with the item reward, a type byte and two packed integers; only the action
// called differs.
void DefaultClientGameMessageHandlers::HandleNotifyRewardCurrency(Engine::MessageContext& context)
{
    const auto givenType = static_cast<RewardGivenType>(context.reader.GetByte());
    const std::int32_t dataId = context.reader.GetPackedInt();
    const std::int32_t amount = context.reader.GetPackedInt();
    ClientGenericActions::NotifyRewardCurrency(givenType, dataId, amount);
}

void DefaultClientGameMessageHandlers::HandleNotifyStorageOpened(Engine::MessageContext& context)
{
    const auto storageType = static_cast<StorageType>(context.reader.GetByte());
    const std::string ownerId = context.reader.GetString();
    // The object id is read as unsigned and the two limits after it as signed; each read has to
    // match the way its field was written.
    const std::uint32_t objectId = context.reader.GetPackedUInt();
    const std::int32_t weightLimit = context.reader.GetPackedInt();
    const std::int32_t slotLimit = context.reader.GetPackedInt();
    ClientStorageActions::NotifyStorageOpened(storageType, ownerId, objectId, weightLimit, slotLimit);
}

// Closing carries just the type and the owner, the same two fields that open the message for an
// opened storage.
void DefaultClientGameMessageHandlers::HandleNotifyStorageClosed(Engine::MessageContext& context)
{
    const auto storageType = static_cast<StorageType>(context.reader.GetByte());
    const std::string ownerId = context.reader.GetString();
    ClientStorageActions::NotifyStorageClosed(storageType, ownerId);
}

void DefaultClientGameMessageHandlers::HandleNotifyStorageItems(Engine::MessageContext& context)
{
    const auto storageType = static_cast<StorageType>(context.reader.GetByte());
    const std::string ownerId = context.reader.GetString();
    // The list lives only until this handler returns, so a listener that receives it by reference
    // must copy what it wants to keep.
    const std::vector<CharacterItem> items = context.reader.GetRecords<CharacterItem>();
    ClientStorageActions::NotifyStorageItemsUpdated(storageType, ownerId, items);
}

// The invitation is only passed on; the joined party stays as it is until an update message
// changes it.
void DefaultClientGameMessageHandlers::HandleNotifyPartyInvitation(Engine::MessageContext& context)
{
    PartyInvitationData invitation;
    invitation.Deserialize(context.reader);
    ClientPartyActions::NotifyPartyInvitation(invitation);
}

void DefaultClientGameMessageHandlers::HandleNotifyGuildInvitation(Engine::MessageContext& context)
{
    GuildInvitationData invitation;
    invitation.Deserialize(context.reader);
    ClientGuildActions::NotifyGuildInvitation(invitation);
}

// Listeners are told twice, first about the one member and then about the party as a whole. Both
// calls are made even when no party is joined, so the second can carry a null party.
void DefaultClientGameMessageHandlers::HandleUpdatePartyMember(Engine::MessageContext& context)
{
    UpdateSocialMemberMessage message;
    message.Deserialize(context.reader);
    if (const std::shared_ptr<PartyData> party = GameInstance::JoinedParty())
        party->UpdateSocialGroupMember(message);
    ClientPartyActions::NotifyPartyMemberUpdated(static_cast<SocialMemberUpdateType>(message.type), message.socialId,
                                                 message.character);
    ClientPartyActions::NotifyPartyUpdated(UpdatePartyMessage::UpdateType::Member, GameInstance::JoinedParty());
}

void DefaultClientGameMessageHandlers::HandleUpdateParty(Engine::MessageContext& context)
{
    UpdatePartyMessage message;
    message.Deserialize(context.reader);
    default_client_game_message_handlers::ApplyPartyUpdate(message);
    // The party is fetched again after the change: listeners get the new one after Create and null
    // after Terminate.
    ClientPartyActions::NotifyPartyUpdated(message.type, GameInstance::JoinedParty());
}

void DefaultClientGameMessageHandlers::HandleUpdateGuildMember(Engine::MessageContext& context)
{
    UpdateSocialMemberMessage message;
    message.Deserialize(context.reader);
    if (const std::shared_ptr<GuildData> guild = GameInstance::JoinedGuild())
        guild->UpdateSocialGroupMember(message);
    // The member has been updated by now, so a listener that looks into the joined guild finds the
    // new data.
    ClientGuildActions::NotifyGuildMemberUpdated(static_cast<SocialMemberUpdateType>(message.type), message.socialId,
                                                 message.character);
    ClientGuildActions::NotifyGuildUpdated(UpdateGuildMessage::UpdateType::Member, GameInstance::JoinedGuild());
}

void DefaultClientGameMessageHandlers::HandleUpdateGuild(Engine::MessageContext& context)
{
    UpdateGuildMessage message;
    message.Deserialize(context.reader);
    default_client_game_message_handlers::ApplyGuildUpdate(message);
    // The notice goes out even when the update did not match the joined guild, so listeners must
    // cope with an unchanged guild and with null.
    ClientGuildActions::NotifyGuildUpdated(message.type, GameInstance::JoinedGuild());
}

// Nothing is kept in this class; the data goes straight on to ClientGenericActions.
void DefaultClientGameMessageHandlers::HandleSetUserHandle(Engine::MessageContext& context)
{
    UserHandleData userHandle;
    userHandle.Deserialize(context.reader);
    ClientGenericActions::SetUserHandle(userHandle);
}

}  // namespace Korvane

DESCRIBE(Korvane::DefaultClientGameMessageHandlers, Engine::Component);
