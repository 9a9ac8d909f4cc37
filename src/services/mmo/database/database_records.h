/*
 * Declares the plain data exchanged with the database service: a caller fills a request struct, it
 * is sent as JSON, and the answer is read into the response struct that belongs to the operation.
 * The structs have no methods and check nothing, so ranges and required ids are up to the code
 * that fills them. Numbers, flags and enums have fixed defaults, and texts and lists start out
 * absent. Larger records such as characters, parties, guilds and buildings are held through shared
 * pointers and may be null, while the smaller nested records are held by value.
 */
#pragma once

#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/mail.h"
#include "game/character/player_value_records.h"
#include "game/character/social_messages.h"
#include "game/character/storage_ids.h"
#include "game/character/unlockable_content.h"
#include "game/instance/ui_text_keys.h"
#include "game/rules/social_character_data.h"
#include "game/rules/social_system_setting.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvane {

// Forward declarations are enough for the shared_ptr members below and keep the large game headers
// out of this one. Code that creates such an object or reads its members must include the full
// definition itself.
class PlayerCharacterData;
class BuildingSaveData;
class PartyData;
class GuildData;

// The request and response records of the database service. Each travels as one JSON object whose keys are the
// member names: an absent text, list or record is left out, numbers and flags are always written, kinds as numbers.
// An answer is read without regard to the keys' case; a key it lacks keeps the member's default.
namespace DatabaseRecords {
using Text = std::optional<std::string>;
// Tells an absent list from an empty one: nullopt leaves the key out, whereas an engaged vector
// with no elements is still a list. Check for a value before dereferencing, since doing so on an
// empty optional is undefined behaviour.
template <class T>
using List = std::optional<std::vector<T>>;
}  // namespace DatabaseRecords

// Accounts, currencies and rewards.

struct GetUserLevelReq {
    DatabaseRecords::Text UserId;
};
struct GetUserLevelResp {
    // One byte, so 0 to 255. The default of 0 cannot be told from a level of 0 sent by the
    // service.
    std::uint8_t UserLevel = 0;
};
/// Reads soft, hard or all eight currencies.
struct GetUserCurrencyReq {
    DatabaseRecords::Text UserId;
};
/// Changes the soft or the hard currency; a negative amount takes away.
struct ChangeUserCurrencyReq {
    DatabaseRecords::Text UserId;
    // A difference, not the new total: a balance of 100 with a ChangeAmount of -30 comes to 70.
    // Left at 0, it is still sent and asks for no change.
    std::int64_t ChangeAmount = 0;
};
/// A user's or a guild's soft currency as the service holds it.
struct SoftCurrencyResp {
    std::int64_t SoftCurrency = 0;
};
struct HardCurrencyResp {
    std::int64_t HardCurrency = 0;
};
struct ChangeUserCurrenciesReq {
    DatabaseRecords::Text UserId;
    // One signed change per currency in a single record, so several currencies can be changed by
    // one request.
    UserCurrencies ChangeAmount;
};
struct UserCurrenciesResp {
    UserCurrencies Currencies;
};
struct GaveRewardsReq {
    DatabaseRecords::Text UserId;
    DatabaseRecords::Text CharacterId;
    // The type name can stay unqualified because the member is called ChangeUserCurrencies. In the
    // answer below, member and type share a name and the type needs its namespace.
    UserCurrencies ChangeUserCurrencies;
    CharacterCurrencies ChangeCharacterCurrencies;
    DatabaseRecords::List<CharacterItem> UpdateStorageItems;
    DatabaseRecords::List<CharacterItem> UpdateCharacterItems;
    DatabaseRecords::List<UnlockableContent> ChangeUnlockableContents;
};
struct GaveRewardsResp {
    // The Korvane:: qualifier is required: a member named like its type would otherwise change the
    // meaning of that name inside the struct, which compilers may reject. The same holds for the
    // other members below that are named after their type.
    Korvane::UserCurrencies UserCurrencies;
    Korvane::CharacterCurrencies CharacterCurrencies;
    DatabaseRecords::List<CharacterItem> StorageItems;
    DatabaseRecords::List<CharacterItem> CharacterItems;
    DatabaseRecords::List<UnlockableContent> UnlockableContents;
};
/// The members of a reward answer; no operation sends or receives it.
struct PlayerRewardsData {
    Korvane::UserCurrencies UserCurrencies;
    Korvane::CharacterCurrencies CharacterCurrencies;
    DatabaseRecords::List<CharacterItem> StorageItems;
    DatabaseRecords::List<CharacterItem> CharacterItems;
    DatabaseRecords::List<UnlockableContent> UnlockableContents;
};
struct GetUserUnbanTimeReq {
    DatabaseRecords::Text UserId;
};
struct GetUserUnbanTimeResp {
    // Stays 0 when the answer has no such key, so a reader cannot tell that case from a stored
    // time of 0.
    std::int64_t UnbanTime = 0;
};
// Takes the name of a character although the ban belongs to a user, so the caller needs no user
// id.
struct SetUserUnbanTimeByCharacterNameReq {
    DatabaseRecords::Text CharacterName;
    std::int64_t UnbanTime = 0;
};
/// Seconds of the server clock; below 1 means not muted.
struct SetCharacterUnmuteTimeByNameReq {
    DatabaseRecords::Text CharacterName;
    // A point in time, not a length: muting for 60 seconds when the server clock reads 1000 means
    // 1060. Both 0 and -5 count as not muted.
    std::int64_t UnmuteTime = 0;
};

// Account records of the service contract that no operation of this client sends.

struct CreateUserLoginReq {
    DatabaseRecords::Text Username;
    DatabaseRecords::Text Password;
    DatabaseRecords::Text Email;
};
struct ValidateUserLoginReq {
    DatabaseRecords::Text Username;
    DatabaseRecords::Text Password;
};
struct ValidateUserLoginResp {
    DatabaseRecords::Text UserId;
};
struct FindUsernameReq {
    DatabaseRecords::Text Username;
};
struct FindUsernameResp {
    std::int64_t FoundAmount = 0;
};
struct FindEmailReq {
    DatabaseRecords::Text Email;
};
struct FindEmailResp {
    std::int64_t FoundAmount = 0;
};
struct UpdateAccessTokenReq {
    DatabaseRecords::Text UserId;
    DatabaseRecords::Text AccessToken;
};
struct ValidateAccessTokenReq {
    DatabaseRecords::Text UserId;
    DatabaseRecords::Text AccessToken;
};
struct ValidateAccessTokenResp {
    // Starts false, so an answer without the key reads as not passed.
    bool IsPass = false;
};
struct ValidateEmailVerificationReq {
    DatabaseRecords::Text UserId;
};
struct ValidateEmailVerificationResp {
    bool IsPass = false;
};
struct UpdateUserCountReq {
    std::int32_t UserCount = 0;
};
/// The start amounts of a new user's currencies.
struct NewUserSetting {
    std::int64_t StartSoftCurrency = 0;
    std::int64_t StartHardCurrency = 0;
    std::int64_t StartFriendCurrency = 0;
    std::int64_t StartGuildCurrency = 0;
    std::int64_t StartEquipmentShard = 0;
    std::int64_t StartCharacterShard = 0;
    std::int64_t StartPetShard = 0;
    std::int64_t StartSkinShard = 0;
};

// User handles and unlockable contents.

struct CreateUserHandleReq {
    DatabaseRecords::Text UserId;
    DatabaseRecords::Text HandleName;
};
struct GetUserHandleReq {
    DatabaseRecords::Text UserId;
};
struct UserHandleResp {
    // Held by value, so there is no null to test. An answer without the record leaves a
    // default-constructed one, unlike CharacterResp, where the pointer stays null.
    Korvane::UserHandleData UserHandleData;
};
/// Counts (FindUserHandleName) or lists (FindUserHandles) handles by name.
struct FindUserHandleNameReq {
    DatabaseRecords::Text FinderId;
    DatabaseRecords::Text HandleName;
    // Both numbers are always sent, also when the request only counts. A caller that lists must
    // set Limit itself, because the default is 0.
    std::int32_t Skip = 0;
    std::int32_t Limit = 0;
};
struct FindUserHandleNameResp {
    // 0 stands for no match and also for an answer that lacks the key.
    std::int64_t FoundAmount = 0;
};
struct UserHandlesResp {
    // The member may be called List because the alias is written with its DatabaseRecords::
    // qualifier; an unqualified List would clash with the member's name.
    DatabaseRecords::List<UserHandleData> List;
};
struct UpdateUserHandleLevelReq {
    DatabaseRecords::Text UserId;
    std::int32_t Level = 0;
    std::int32_t Exp = 0;
};
struct UpdateUserHandleIconReq {
    DatabaseRecords::Text UserId;
    std::int32_t IconDataId = 0;
};
struct UpdateUserHandleFrameReq {
    DatabaseRecords::Text UserId;
    std::int32_t FrameDataId = 0;
};
struct UpdateUserHandleTitleReq {
    DatabaseRecords::Text UserId;
    std::int32_t TitleDataId = 0;
};
struct GetUserUnlockContentsReq {
    DatabaseRecords::Text UserId;
    // The kind is always sent as a number, so a request whose Type was never set asks for icons
    // instead of failing. Set it explicitly.
    UnlockableContentType Type = UnlockableContentType::Icon;
};
struct GetAllUserUnlockContentsReq {
    DatabaseRecords::Text UserId;
};
struct UserUnlockContentsResp {
    DatabaseRecords::List<UnlockableContent> List;
};
struct GetUserUnlockContentReq {
    DatabaseRecords::Text UserId;
    UnlockableContentType Type = UnlockableContentType::Icon;
    std::int32_t DataId = 0;
};
struct UserUnlockContentResp {
    Korvane::UnlockableContent UnlockableContent;
};
// Names one content by Type and DataId and sends a progression amount with the unlocked flag.
// UpdateUserUnlockContentReq sends the whole content record instead.
struct ChangeUserUnlockContentProgressionReq {
    DatabaseRecords::Text UserId;
    UnlockableContentType Type = UnlockableContentType::Icon;
    std::int32_t DataId = 0;
    std::int32_t Amount = 0;
    bool Unlocked = false;
};
struct UpdateUserUnlockContentReq {
    DatabaseRecords::Text UserId;
    Korvane::UnlockableContent UnlockableContent;
};

// Characters.

struct CreateCharacterReq {
    DatabaseRecords::Text UserId;
    // Shares the character instead of copying it, so changes made to the object after this is set
    // and before the request is written are sent as well.
    std::shared_ptr<PlayerCharacterData> CharacterData;
};
/// Null CharacterData when the answer has none.
struct CharacterResp {
    std::shared_ptr<PlayerCharacterData> CharacterData;
};
struct GetCharacterReq {
    DatabaseRecords::Text UserId;
    DatabaseRecords::Text CharacterId;
};
struct GetCharactersReq {
    DatabaseRecords::Text UserId;
};
struct CharactersResp {
    // Three cases to handle: no list at all, an empty list, and elements that are themselves
    // pointers and can be null.
    DatabaseRecords::List<std::shared_ptr<PlayerCharacterData>> List;
};
/// Writes a character with what is saved beside it; the owning user travels in the character record.
struct UpdateCharacterReq {
    std::shared_ptr<PlayerCharacterData> CharacterData;
    // The three lists are separate from the character record and optional one by one; an absent
    // list leaves its key out, which differs from sending an empty one.
    DatabaseRecords::List<CharacterBuff> SummonBuffs;
    DatabaseRecords::List<CharacterItem> PlayerStorageItems;
    DatabaseRecords::List<CharacterItem> ProtectedStorageItems;
    bool DeleteStorageReservation = false;
};
struct DeleteCharacterReq {
    DatabaseRecords::Text UserId;
    DatabaseRecords::Text CharacterId;
};
struct CountCharactersReq {
    DatabaseRecords::Text UserId;
};
struct CountResp {
    std::int32_t Count = 0;
};
struct FindCharacterEntityIdReq {
    DatabaseRecords::Text UserId;
    std::int32_t EntityId = 0;
};
struct FindCharacterEntityIdResp {
    std::int64_t FoundAmount = 0;
};
/// Counts (FindCharacterName) or lists (FindCharacters) characters by name.
struct FindCharacterNameReq {
    DatabaseRecords::Text FinderId;
    DatabaseRecords::Text CharacterName;
    std::int32_t Skip = 0;
    std::int32_t Limit = 0;
};
struct FindCharacterNameResp {
    std::int64_t FoundAmount = 0;
};
struct GetIdByCharacterNameReq {
    DatabaseRecords::Text CharacterName;
};
struct GetIdByCharacterNameResp {
    // The character's own id, under the key Id. GetUserIdByCharacterNameResp takes the same kind
    // of request but gives the id of the user who owns the character.
    DatabaseRecords::Text Id;
};
struct GetUserIdByCharacterNameReq {
    DatabaseRecords::Text CharacterName;
};
struct GetUserIdByCharacterNameResp {
    DatabaseRecords::Text UserId;
};
struct UpdateCharacterAppearancesReq {
    DatabaseRecords::Text UserId;
    DatabaseRecords::Text CharacterId;
    // Held by value and so never absent: a request in which it was not filled still carries a
    // record of default values.
    CharacterAppearances Appearances;
};
struct GetSummonBuffsReq {
    DatabaseRecords::Text CharacterId;
};
struct GetSummonBuffsResp {
    DatabaseRecords::List<CharacterBuff> SummonBuffs;
};
struct UpdatePresetLocationsReq {
    DatabaseRecords::Text UserId;
    DatabaseRecords::List<PresetLocation> PresetLocations;
};
struct GetPresetLocationsReq {
    DatabaseRecords::Text UserId;
};
struct PresetLocationsResp {
    DatabaseRecords::List<PresetLocation> List;
};

// Friends and social characters.

struct CreateFriendReq {
    FriendType Type = FriendType::CharacterFriend;
    // The order of the two ids matters, because GetFriendsReq looks up either the first or the
    // second one.
    DatabaseRecords::Text Id1;
    DatabaseRecords::Text Id2;
    std::uint8_t State = 0;
};
struct DeleteFriendReq {
    FriendType Type = FriendType::CharacterFriend;
    DatabaseRecords::Text Id1;
    DatabaseRecords::Text Id2;
};
/// Lists the links whose first id (or second, with ReadById2) is Id.
struct GetFriendsReq {
    DatabaseRecords::Text Id;
    // For a link with Id1 "a" and Id2 "b", Id "a" finds it with the flag false, while Id "b" finds
    // it only with the flag true.
    bool ReadById2 = false;
    std::uint8_t State = 0;
    std::int32_t Skip = 0;
    std::int32_t Limit = 0;
};
struct GetFriendRequestNotificationReq {
    FriendType Type = FriendType::CharacterFriend;
    DatabaseRecords::Text CharacterId;
};
struct GetFriendRequestNotificationResp {
    std::int32_t NotificationCount = 0;
};
struct GetSocialCharacterReq {
    DatabaseRecords::Text CharacterId;
};
struct SocialCharacterResp {
    Korvane::SocialCharacterData SocialCharacterData;
};
struct SocialCharactersResp {
    DatabaseRecords::List<SocialCharacterData> List;
};

// Parties.

struct CreatePartyReq {
    bool ShareExp = false;
    bool ShareItem = false;
    DatabaseRecords::Text LeaderCharacterId;
};
struct UpdatePartyReq {
    std::int32_t PartyId = 0;
    bool ShareExp = false;
    bool ShareItem = false;
};
struct UpdatePartyLeaderReq {
    std::int32_t PartyId = 0;
    DatabaseRecords::Text LeaderCharacterId;
};
struct DeletePartyReq {
    std::int32_t PartyId = 0;
};
struct UpdateCharacterPartyReq {
    std::int32_t PartyId = 0;
    // By value, so the request is independent of later changes to the record it was filled from.
    Korvane::SocialCharacterData SocialCharacterData;
};
struct ClearCharacterPartyReq {
    DatabaseRecords::Text CharacterId;
    // The party is named next to the character; ClearCharacterGuildReq, by contrast, gives the
    // character alone.
    std::int32_t PartyId = 0;
};
struct GetPartyReq {
    // Party and guild ids are numbers with a default of 0, so an id that was never set is still
    // sent, as 0. A forgotten text id would be left out.
    std::int32_t PartyId = 0;
    bool ForceClearCache = false;
};
/// Null PartyData when the answer has none.
struct PartyResp {
    std::shared_ptr<Korvane::PartyData> PartyData;
};

// Guilds and guild requests.

struct CreateGuildReq {
    DatabaseRecords::Text GuildName;
    DatabaseRecords::Text LeaderCharacterId;
};
struct UpdateGuildLeaderReq {
    std::int32_t GuildId = 0;
    DatabaseRecords::Text LeaderCharacterId;
};
/// The first message (UpdateGuildMessage) or the second (UpdateGuildMessage2).
struct UpdateGuildMessageReq {
    std::int32_t GuildId = 0;
    DatabaseRecords::Text GuildMessage;
};
struct UpdateGuildOptionsReq {
    std::int32_t GuildId = 0;
    DatabaseRecords::Text Options;
};
struct UpdateGuildAutoAcceptRequestsReq {
    std::int32_t GuildId = 0;
    bool AutoAcceptRequests = false;
};
struct UpdateGuildRoleReq {
    std::int32_t GuildId = 0;
    // One byte, which limits role numbers to 0 to 255. A larger int assigned to it wraps, so 256
    // becomes 0.
    std::uint8_t GuildRole = 0;
    Korvane::GuildRoleData GuildRoleData;
};
struct UpdateGuildMemberRoleReq {
    std::int32_t GuildId = 0;
    std::uint8_t GuildRole = 0;
    DatabaseRecords::Text MemberCharacterId;
};
struct DeleteGuildReq {
    std::int32_t GuildId = 0;
};
struct UpdateCharacterGuildReq {
    std::int32_t GuildId = 0;
    std::uint8_t GuildRole = 0;
    Korvane::SocialCharacterData SocialCharacterData;
};
struct ClearCharacterGuildReq {
    DatabaseRecords::Text CharacterId;
};
/// Counts (FindGuildName) or lists (FindGuilds) guilds by name.
struct FindGuildNameReq {
    DatabaseRecords::Text FinderId;
    DatabaseRecords::Text GuildName;
    std::int32_t Skip = 0;
    std::int32_t Limit = 0;
};
struct GetGuildReq {
    std::int32_t GuildId = 0;
    bool ForceClearCache = false;
};
struct IncreaseGuildExpReq {
    std::int32_t GuildId = 0;
    std::int32_t Exp = 0;
};
struct AddGuildSkillReq {
    std::int32_t GuildId = 0;
    std::int32_t SkillId = 0;
};
struct GetGuildCurrencyReq {
    std::int32_t GuildId = 0;
};
struct ChangeGuildCurrencyReq {
    std::int32_t GuildId = 0;
    // 64 bits and signed, like the user's ChangeAmount, while the guild's Exp and Score are 32
    // bits wide.
    std::int64_t ChangeAmount = 0;
};
struct CreateGuildRequestReq {
    std::int32_t GuildId = 0;
    DatabaseRecords::Text RequesterId;
};
struct DeleteGuildRequestReq {
    std::int32_t GuildId = 0;
    DatabaseRecords::Text RequesterId;
};
struct GetGuildRequestsReq {
    std::int32_t GuildId = 0;
    std::int32_t Skip = 0;
    std::int32_t Limit = 0;
};
struct GetGuildRequestNotificationReq {
    std::int32_t GuildId = 0;
};
struct UpdateGuildMemberCountReq {
    std::int32_t GuildId = 0;
    std::int32_t MaxGuildMember = 0;
};
/// No operation sends it; it goes with the path UpdateGuildScore.
struct UpdateGuildScoreReq {
    std::int32_t GuildId = 0;
    std::int32_t Score = 0;
};
/// No operation sends it; it goes with the path UpdateGuildRank.
struct UpdateGuildRankReq {
    std::int32_t GuildId = 0;
    std::int32_t Rank = 0;
};
/// Null GuildData when the answer has none.
struct GuildResp {
    std::shared_ptr<Korvane::GuildData> GuildData;
};
struct GuildsResp {
    // Lists hold GuildListEntry values, not the GuildData that GuildResp points to, so code
    // written for one does not fit the other.
    DatabaseRecords::List<GuildListEntry> List;
};
struct FindGuildNameResp {
    std::int64_t FoundAmount = 0;
};
struct GetGuildRequestNotificationResp {
    std::int32_t NotificationCount = 0;
};

// Buildings and storage.

struct CreateBuildingReq {
    DatabaseRecords::Text ChannelId;
    DatabaseRecords::Text MapName;
    std::shared_ptr<BuildingSaveData> BuildingData;
};
struct UpdateBuildingReq {
    DatabaseRecords::Text ChannelId;
    DatabaseRecords::Text MapName;
    std::shared_ptr<BuildingSaveData> BuildingData;
    // Items sent along with the building. Leave the optional disengaged to omit the key; an
    // engaged empty vector sends a list without items.
    DatabaseRecords::List<CharacterItem> StorageItems;
};
struct DeleteBuildingReq {
    DatabaseRecords::Text ChannelId;
    DatabaseRecords::Text MapName;
    // A text id, unlike the numeric party and guild ids, so it can be absent.
    DatabaseRecords::Text BuildingId;
};
struct GetBuildingsReq {
    DatabaseRecords::Text ChannelId;
    DatabaseRecords::Text MapName;
};
/// Reads a storage for the reserver named.
struct GetStorageItemsReq {
    // The initializer needs the qualifier as much as the type does: inside it, a plain StorageType
    // would name this member and not the enum.
    Korvane::StorageType StorageType = Korvane::StorageType::None;
    DatabaseRecords::Text StorageOwnerId;
    DatabaseRecords::Text ReserverId;
};
struct UpdateStorageItemsReq {
    Korvane::StorageType StorageType = Korvane::StorageType::None;
    DatabaseRecords::Text StorageOwnerId;
    DatabaseRecords::List<CharacterItem> StorageItems;
    // Must be set to true on purpose. Since flags are always written, the default goes out as an
    // explicit false.
    bool DeleteStorageReservation = false;
};
struct BuildingResp {
    std::shared_ptr<BuildingSaveData> BuildingData;
};
struct BuildingsResp {
    DatabaseRecords::List<std::shared_ptr<BuildingSaveData>> List;
};
struct GetStorageItemsResp {
    // Check this before using StorageItems. An answer without the key keeps NONE, so NONE alone
    // does not prove that a list came; test the optional too.
    UITextKeys Error = UITextKeys::NONE;
    DatabaseRecords::List<CharacterItem> StorageItems;
};

// Mail records of the service's record set; no operation of this client sends or reads them.

struct GetMailReq {
    DatabaseRecords::Text MailId;
    DatabaseRecords::Text UserId;
};
struct GetMailResp {
    // Null when the answer has no mail. There is no Error member here, so the pointer is the only
    // sign of a failed read.
    std::shared_ptr<Korvane::Mail> Mail;
};
struct MailListReq {
    DatabaseRecords::Text UserId;
    bool OnlyNewMails = false;
};
struct MailListResp {
    DatabaseRecords::List<MailListEntry> List;
};
struct SendMailReq {
    DatabaseRecords::Text ReceiverId;
    // The mail is shared with the caller and left out of the JSON when null, so a request can be
    // built without any mail in it.
    std::shared_ptr<Korvane::Mail> Mail;
};
struct SendMailResp {
    UITextKeys Error = UITextKeys::NONE;
};
struct UpdateReadMailStateReq {
    DatabaseRecords::Text MailId;
    DatabaseRecords::Text UserId;
};
struct UpdateReadMailStateResp {
    UITextKeys Error = UITextKeys::NONE;
    // Error and Mail are filled independently, so test the pointer even when Error is NONE.
    std::shared_ptr<Korvane::Mail> Mail;
};
struct UpdateClaimMailItemsStateReq {
    DatabaseRecords::Text MailId;
    DatabaseRecords::Text UserId;
};
struct UpdateClaimMailItemsStateResp {
    UITextKeys Error = UITextKeys::NONE;
    std::shared_ptr<Korvane::Mail> Mail;
};
struct UpdateDeleteMailStateReq {
    DatabaseRecords::Text MailId;
    DatabaseRecords::Text UserId;
};
struct UpdateDeleteMailStateResp {
    UITextKeys Error = UITextKeys::NONE;
};
struct GetMailNotificationReq {
    DatabaseRecords::Text UserId;
};
struct GetMailNotificationResp {
    // Defaults to 0, so an answer without the key looks like one that reports no notifications.
    std::int32_t NotificationCount = 0;
};
/// A pair record that no code of this system uses.
struct ItemIndexAmountMap {
    // Signed and starting at 0, which as an index is also a valid first position; an untouched
    // record cannot be recognised by its Index.
    std::int32_t Index = 0;
    std::int32_t Amount = 0;
};

}  // namespace Korvane
