/*
 * Gives the record system the member list of each request and response struct of the database
 * service, so that these structs can be written to and read from JSON by name. There are no
 * functions here: a caller fills a request struct, the lists below decide which members become
 * keys, and the answer is matched to the members of its response struct the same way. A list must
 * therefore stay in step with its struct in the header. The game headers are included because
 * database_records.h only forward declares the building, character, party and guild records that
 * some members point to.
 */
#include "services/mmo/database/database_records.h"

#include "game/character/building_save_data.h"
#include "game/character/mail.h"
#include "game/character/player_character_data.h"
#include "game/rules/guild_data.h"
#include "game/rules/party_data.h"

#include "engine/base/describe.h"

// The names in FIELDS are at once the C++ members and the JSON keys, so a request for user "u1"
// travels as {"UserId":"u1"}. Renaming a member means renaming it here too, and that changes the
// key the service sees.
DESCRIBE_RECORD(Korvane::GetUserLevelReq, FIELDS(UserId));
// An answer of {"UserLevel":7} sets 7, {"userlevel":7} does the same because case is ignored, and
// {} leaves the default of 0.
DESCRIBE_RECORD(Korvane::GetUserLevelResp, FIELDS(UserLevel));
// Only the user is named, so which currency is meant has to come from the operation called. The
// answer is then read as SoftCurrencyResp, HardCurrencyResp or UserCurrenciesResp to match it.
DESCRIBE_RECORD(Korvane::GetUserCurrencyReq, FIELDS(UserId));
DESCRIBE_RECORD(Korvane::ChangeUserCurrencyReq, FIELDS(UserId, ChangeAmount));
DESCRIBE_RECORD(Korvane::SoftCurrencyResp, FIELDS(SoftCurrency));
DESCRIBE_RECORD(Korvane::HardCurrencyResp, FIELDS(HardCurrency));
// Has the same two keys as ChangeUserCurrencyReq, but ChangeAmount is a nested currencies record
// here and a single number there. The two requests cannot stand in for each other.
DESCRIBE_RECORD(Korvane::ChangeUserCurrenciesReq, FIELDS(UserId, ChangeAmount));
DESCRIBE_RECORD(Korvane::UserCurrenciesResp, FIELDS(Currencies));
// The request keys carry a Change or Update prefix, while the answer below uses the bare names.
// Keep the two sets apart when adding a kind of reward: it needs an entry in both lists.
DESCRIBE_RECORD(Korvane::GaveRewardsReq, FIELDS(UserId, CharacterId, ChangeUserCurrencies, ChangeCharacterCurrencies,
                                                UpdateStorageItems, UpdateCharacterItems, ChangeUnlockableContents));
DESCRIBE_RECORD(Korvane::GaveRewardsResp,
                FIELDS(UserCurrencies, CharacterCurrencies, StorageItems, CharacterItems, UnlockableContents));
// Repeats the five keys of GaveRewardsResp. The two lists are independent, so a member added to
// one does not appear in the other.
DESCRIBE_RECORD(Korvane::PlayerRewardsData,
                FIELDS(UserCurrencies, CharacterCurrencies, StorageItems, CharacterItems, UnlockableContents));
DESCRIBE_RECORD(Korvane::GetUserUnbanTimeReq, FIELDS(UserId));
DESCRIBE_RECORD(Korvane::GetUserUnbanTimeResp, FIELDS(UnbanTime));
DESCRIBE_RECORD(Korvane::SetUserUnbanTimeByCharacterNameReq, FIELDS(CharacterName, UnbanTime));
DESCRIBE_RECORD(Korvane::SetCharacterUnmuteTimeByNameReq, FIELDS(CharacterName, UnmuteTime));

DESCRIBE_RECORD(Korvane::CreateUserLoginReq, FIELDS(Username, Password, Email));
DESCRIBE_RECORD(Korvane::ValidateUserLoginReq, FIELDS(Username, Password));
DESCRIBE_RECORD(Korvane::ValidateUserLoginResp, FIELDS(UserId));
DESCRIBE_RECORD(Korvane::FindUsernameReq, FIELDS(Username));
DESCRIBE_RECORD(Korvane::FindUsernameResp, FIELDS(FoundAmount));
DESCRIBE_RECORD(Korvane::FindEmailReq, FIELDS(Email));
DESCRIBE_RECORD(Korvane::FindEmailResp, FIELDS(FoundAmount));
DESCRIBE_RECORD(Korvane::UpdateAccessTokenReq, FIELDS(UserId, AccessToken));
DESCRIBE_RECORD(Korvane::ValidateAccessTokenReq, FIELDS(UserId, AccessToken));
DESCRIBE_RECORD(Korvane::ValidateAccessTokenResp, FIELDS(IsPass));
DESCRIBE_RECORD(Korvane::ValidateEmailVerificationReq, FIELDS(UserId));
DESCRIBE_RECORD(Korvane::ValidateEmailVerificationResp, FIELDS(IsPass));
DESCRIBE_RECORD(Korvane::UpdateUserCountReq, FIELDS(UserCount));
// All eight members are plain numbers, so a start amount of 0 is written out like the others
// instead of being dropped.
DESCRIBE_RECORD(Korvane::NewUserSetting,
                FIELDS(StartSoftCurrency, StartHardCurrency, StartFriendCurrency, StartGuildCurrency,
                       StartEquipmentShard, StartCharacterShard, StartPetShard, StartSkinShard));

DESCRIBE_RECORD(Korvane::CreateUserHandleReq, FIELDS(UserId, HandleName));
DESCRIBE_RECORD(Korvane::GetUserHandleReq, FIELDS(UserId));
DESCRIBE_RECORD(Korvane::UserHandleResp, FIELDS(UserHandleData));
// Answered in two ways: by FindUserHandleNameResp when counting and by UserHandlesResp when
// listing. The request body is the same for both.
DESCRIBE_RECORD(Korvane::FindUserHandleNameReq, FIELDS(FinderId, HandleName, Skip, Limit));
DESCRIBE_RECORD(Korvane::FindUserHandleNameResp, FIELDS(FoundAmount));
// List is the key in many answers, among them UserUnlockContentsResp, CharactersResp and
// GuildsResp. The key does not tell what the elements are, so the response type must be chosen by
// the operation that was called.
DESCRIBE_RECORD(Korvane::UserHandlesResp, FIELDS(List));
DESCRIBE_RECORD(Korvane::UpdateUserHandleLevelReq, FIELDS(UserId, Level, Exp));
DESCRIBE_RECORD(Korvane::UpdateUserHandleIconReq, FIELDS(UserId, IconDataId));
DESCRIBE_RECORD(Korvane::UpdateUserHandleFrameReq, FIELDS(UserId, FrameDataId));
DESCRIBE_RECORD(Korvane::UpdateUserHandleTitleReq, FIELDS(UserId, TitleDataId));
DESCRIBE_RECORD(Korvane::GetUserUnlockContentsReq, FIELDS(UserId, Type));
DESCRIBE_RECORD(Korvane::GetAllUserUnlockContentsReq, FIELDS(UserId));
DESCRIBE_RECORD(Korvane::UserUnlockContentsResp, FIELDS(List));
DESCRIBE_RECORD(Korvane::GetUserUnlockContentReq, FIELDS(UserId, Type, DataId));
DESCRIBE_RECORD(Korvane::UserUnlockContentResp, FIELDS(UnlockableContent));
DESCRIBE_RECORD(Korvane::ChangeUserUnlockContentProgressionReq, FIELDS(UserId, Type, DataId, Amount, Unlocked));
DESCRIBE_RECORD(Korvane::UpdateUserUnlockContentReq, FIELDS(UserId, UnlockableContent));

// CharacterData is a nested record behind a pointer. When the pointer is null the key is left out,
// and only UserId is sent.
DESCRIBE_RECORD(Korvane::CreateCharacterReq, FIELDS(UserId, CharacterData));
DESCRIBE_RECORD(Korvane::CharacterResp, FIELDS(CharacterData));
DESCRIBE_RECORD(Korvane::GetCharacterReq, FIELDS(UserId, CharacterId));
DESCRIBE_RECORD(Korvane::GetCharactersReq, FIELDS(UserId));
DESCRIBE_RECORD(Korvane::CharactersResp, FIELDS(List));
// There is no UserId key, unlike in CreateCharacterReq and DeleteCharacterReq, because the owner
// is part of CharacterData.
DESCRIBE_RECORD(Korvane::UpdateCharacterReq, FIELDS(CharacterData, SummonBuffs, PlayerStorageItems,
                                                    ProtectedStorageItems, DeleteStorageReservation));
DESCRIBE_RECORD(Korvane::DeleteCharacterReq, FIELDS(UserId, CharacterId));
DESCRIBE_RECORD(Korvane::CountCharactersReq, FIELDS(UserId));
DESCRIBE_RECORD(Korvane::CountResp, FIELDS(Count));
DESCRIBE_RECORD(Korvane::FindCharacterEntityIdReq, FIELDS(UserId, EntityId));
DESCRIBE_RECORD(Korvane::FindCharacterEntityIdResp, FIELDS(FoundAmount));
DESCRIBE_RECORD(Korvane::FindCharacterNameReq, FIELDS(FinderId, CharacterName, Skip, Limit));
DESCRIBE_RECORD(Korvane::FindCharacterNameResp, FIELDS(FoundAmount));
DESCRIBE_RECORD(Korvane::GetIdByCharacterNameReq, FIELDS(CharacterName));
DESCRIBE_RECORD(Korvane::GetIdByCharacterNameResp, FIELDS(Id));
DESCRIBE_RECORD(Korvane::GetUserIdByCharacterNameReq, FIELDS(CharacterName));
DESCRIBE_RECORD(Korvane::GetUserIdByCharacterNameResp, FIELDS(UserId));
DESCRIBE_RECORD(Korvane::UpdateCharacterAppearancesReq, FIELDS(UserId, CharacterId, Appearances));
DESCRIBE_RECORD(Korvane::GetSummonBuffsReq, FIELDS(CharacterId));
DESCRIBE_RECORD(Korvane::GetSummonBuffsResp, FIELDS(SummonBuffs));
DESCRIBE_RECORD(Korvane::UpdatePresetLocationsReq, FIELDS(UserId, PresetLocations));
DESCRIBE_RECORD(Korvane::GetPresetLocationsReq, FIELDS(UserId));
DESCRIBE_RECORD(Korvane::PresetLocationsResp, FIELDS(List));

DESCRIBE_RECORD(Korvane::CreateFriendReq, FIELDS(Type, Id1, Id2, State));
DESCRIBE_RECORD(Korvane::DeleteFriendReq, FIELDS(Type, Id1, Id2));
// Takes one Id and the ReadById2 flag, where the create and delete requests name both ends of a
// link as Id1 and Id2.
DESCRIBE_RECORD(Korvane::GetFriendsReq, FIELDS(Id, ReadById2, State, Skip, Limit));
DESCRIBE_RECORD(Korvane::GetFriendRequestNotificationReq, FIELDS(Type, CharacterId));
DESCRIBE_RECORD(Korvane::GetFriendRequestNotificationResp, FIELDS(NotificationCount));
DESCRIBE_RECORD(Korvane::GetSocialCharacterReq, FIELDS(CharacterId));
DESCRIBE_RECORD(Korvane::SocialCharacterResp, FIELDS(SocialCharacterData));
DESCRIBE_RECORD(Korvane::SocialCharactersResp, FIELDS(List));

DESCRIBE_RECORD(Korvane::CreatePartyReq, FIELDS(ShareExp, ShareItem, LeaderCharacterId));
DESCRIBE_RECORD(Korvane::UpdatePartyReq, FIELDS(PartyId, ShareExp, ShareItem));
DESCRIBE_RECORD(Korvane::UpdatePartyLeaderReq, FIELDS(PartyId, LeaderCharacterId));
DESCRIBE_RECORD(Korvane::DeletePartyReq, FIELDS(PartyId));
// Joining sends the whole social record of the character, while ClearCharacterPartyReq sends just
// its id and the party's.
DESCRIBE_RECORD(Korvane::UpdateCharacterPartyReq, FIELDS(PartyId, SocialCharacterData));
DESCRIBE_RECORD(Korvane::ClearCharacterPartyReq, FIELDS(CharacterId, PartyId));
DESCRIBE_RECORD(Korvane::GetPartyReq, FIELDS(PartyId, ForceClearCache));
DESCRIBE_RECORD(Korvane::PartyResp, FIELDS(PartyData));

DESCRIBE_RECORD(Korvane::CreateGuildReq, FIELDS(GuildName, LeaderCharacterId));
DESCRIBE_RECORD(Korvane::UpdateGuildLeaderReq, FIELDS(GuildId, LeaderCharacterId));
DESCRIBE_RECORD(Korvane::UpdateGuildMessageReq, FIELDS(GuildId, GuildMessage));
DESCRIBE_RECORD(Korvane::UpdateGuildOptionsReq, FIELDS(GuildId, Options));
DESCRIBE_RECORD(Korvane::UpdateGuildAutoAcceptRequestsReq, FIELDS(GuildId, AutoAcceptRequests));
// Holds the role number and the data of that role. UpdateGuildMemberRoleReq uses the same
// GuildRole key to give a role to one member.
DESCRIBE_RECORD(Korvane::UpdateGuildRoleReq, FIELDS(GuildId, GuildRole, GuildRoleData));
DESCRIBE_RECORD(Korvane::UpdateGuildMemberRoleReq, FIELDS(GuildId, GuildRole, MemberCharacterId));
DESCRIBE_RECORD(Korvane::DeleteGuildReq, FIELDS(GuildId));
DESCRIBE_RECORD(Korvane::UpdateCharacterGuildReq, FIELDS(GuildId, GuildRole, SocialCharacterData));
DESCRIBE_RECORD(Korvane::ClearCharacterGuildReq, FIELDS(CharacterId));
DESCRIBE_RECORD(Korvane::FindGuildNameReq, FIELDS(FinderId, GuildName, Skip, Limit));
// ForceClearCache is a flag, so it is present in the request even when false.
DESCRIBE_RECORD(Korvane::GetGuildReq, FIELDS(GuildId, ForceClearCache));
DESCRIBE_RECORD(Korvane::IncreaseGuildExpReq, FIELDS(GuildId, Exp));
DESCRIBE_RECORD(Korvane::AddGuildSkillReq, FIELDS(GuildId, SkillId));
DESCRIBE_RECORD(Korvane::GetGuildCurrencyReq, FIELDS(GuildId));
DESCRIBE_RECORD(Korvane::ChangeGuildCurrencyReq, FIELDS(GuildId, ChangeAmount));
DESCRIBE_RECORD(Korvane::CreateGuildRequestReq, FIELDS(GuildId, RequesterId));
DESCRIBE_RECORD(Korvane::DeleteGuildRequestReq, FIELDS(GuildId, RequesterId));
DESCRIBE_RECORD(Korvane::GetGuildRequestsReq, FIELDS(GuildId, Skip, Limit));
DESCRIBE_RECORD(Korvane::GetGuildRequestNotificationReq, FIELDS(GuildId));
DESCRIBE_RECORD(Korvane::UpdateGuildMemberCountReq, FIELDS(GuildId, MaxGuildMember));
DESCRIBE_RECORD(Korvane::UpdateGuildScoreReq, FIELDS(GuildId, Score));
DESCRIBE_RECORD(Korvane::UpdateGuildRankReq, FIELDS(GuildId, Rank));
DESCRIBE_RECORD(Korvane::GuildResp, FIELDS(GuildData));
DESCRIBE_RECORD(Korvane::GuildsResp, FIELDS(List));
DESCRIBE_RECORD(Korvane::FindGuildNameResp, FIELDS(FoundAmount));
DESCRIBE_RECORD(Korvane::GetGuildRequestNotificationResp, FIELDS(NotificationCount));

DESCRIBE_RECORD(Korvane::CreateBuildingReq, FIELDS(ChannelId, MapName, BuildingData));
// Differs from CreateBuildingReq by the StorageItems list, which is left out of the JSON while it
// is absent.
DESCRIBE_RECORD(Korvane::UpdateBuildingReq, FIELDS(ChannelId, MapName, BuildingData, StorageItems));
DESCRIBE_RECORD(Korvane::DeleteBuildingReq, FIELDS(ChannelId, MapName, BuildingId));
DESCRIBE_RECORD(Korvane::GetBuildingsReq, FIELDS(ChannelId, MapName));
DESCRIBE_RECORD(Korvane::GetStorageItemsReq, FIELDS(StorageType, StorageOwnerId, ReserverId));
// Names the storage by the same StorageType and StorageOwnerId keys as GetStorageItemsReq, but
// carries no ReserverId; it has the DeleteStorageReservation flag instead.
DESCRIBE_RECORD(Korvane::UpdateStorageItemsReq,
                FIELDS(StorageType, StorageOwnerId, StorageItems, DeleteStorageReservation));
DESCRIBE_RECORD(Korvane::BuildingResp, FIELDS(BuildingData));
DESCRIBE_RECORD(Korvane::BuildingsResp, FIELDS(List));
// Error is an enum and travels as its number, so the numeric values of UITextKeys are part of the
// exchange with the service.
DESCRIBE_RECORD(Korvane::GetStorageItemsResp, FIELDS(Error, StorageItems));

DESCRIBE_RECORD(Korvane::GetMailReq, FIELDS(MailId, UserId));
DESCRIBE_RECORD(Korvane::GetMailResp, FIELDS(Mail));
DESCRIBE_RECORD(Korvane::MailListReq, FIELDS(UserId, OnlyNewMails));
DESCRIBE_RECORD(Korvane::MailListResp, FIELDS(List));
DESCRIBE_RECORD(Korvane::SendMailReq, FIELDS(ReceiverId, Mail));
DESCRIBE_RECORD(Korvane::SendMailResp, FIELDS(Error));
DESCRIBE_RECORD(Korvane::UpdateReadMailStateReq, FIELDS(MailId, UserId));
// Pairs a result code with the mail itself. UpdateClaimMailItemsStateResp has the same two keys,
// whereas the answers to sending and deleting have Error alone.
DESCRIBE_RECORD(Korvane::UpdateReadMailStateResp, FIELDS(Error, Mail));
DESCRIBE_RECORD(Korvane::UpdateClaimMailItemsStateReq, FIELDS(MailId, UserId));
DESCRIBE_RECORD(Korvane::UpdateClaimMailItemsStateResp, FIELDS(Error, Mail));
DESCRIBE_RECORD(Korvane::UpdateDeleteMailStateReq, FIELDS(MailId, UserId));
DESCRIBE_RECORD(Korvane::UpdateDeleteMailStateResp, FIELDS(Error));
DESCRIBE_RECORD(Korvane::GetMailNotificationReq, FIELDS(UserId));
DESCRIBE_RECORD(Korvane::GetMailNotificationResp, FIELDS(NotificationCount));
// Neither a request nor an answer, but described like the rest, so it too can be written as an
// object with the keys Index and Amount.
DESCRIBE_RECORD(Korvane::ItemIndexAmountMap, FIELDS(Index, Amount));
