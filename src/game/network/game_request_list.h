/*
 * Holds the game's requests as macro tables, one per handler group, with
 * DRAVEL_SERVER_REQUEST_GROUPS listing the groups. To expand them, code passes a macro G to the
 * group list; G applies its rows argument to a row macro X, which then receives the fields of each
 * row. The constants in game_networking_consts.h are made this way. Record types are mere names
 * here and need a declaration only where an expansion uses them, for which game_records.h gathers
 * the headers. DRAVEL_IF_Act and DRAVEL_IF_NoAct serve row macros that depend on the last field.
 */
#pragma once

// The game's requests, each written once. Every group is one handler set on the server and, where the client has
// one, one response action class; each row is
//   X(id, Name, Operation, RequestRecord, ResponseRecord, Act | NoAct)
// where Act gives the request a response action `Response<Name>` and its event `onResponse<Name>` in the group's
// client action class. The ids, the bindings, the handler interfaces and the response actions are all derived from
// these lists, so a request added here is added everywhere. Rows keep the order in which the server binds them.

#define DRAVEL_CASH_SHOP_REQUESTS(X)                                                                                \
    X(100, CashShopInfo, HandleRequestCashShopInfo, EmptyMessage, ResponseCashShopInfoMessage, Act)                 \
    X(102, CashPackageInfo, HandleRequestCashPackageInfo, EmptyMessage, ResponseCashPackageInfoMessage, Act)        \
    X(101, CashShopBuy, HandleRequestCashShopBuy, RequestCashShopBuyMessage, ResponseCashShopBuyMessage, Act)       \
    X(103, CashPackageBuyValidation, HandleRequestCashPackageBuyValidation, RequestCashPackageBuyValidationMessage, \
      ResponseCashPackageBuyValidationMessage, Act)

// ClaimMailItems and ClaimAllMailsItems name the same request record but different response
// records, so a change to RequestClaimMailItemsMessage touches both requests. MailNotification and
// DeleteAllMails send EmptyMessage, so their request records name no mail. MailNotification is
// asked for by the client in spite of its name; what the server sends unasked stands in
// DRAVEL_GAME_MESSAGES. Ids 165, 172 and 173 do not follow on from 108 because the numbers between
// belong to other groups: a new row needs an id that is free in all the lists, not just in this
// one.
#define DRAVEL_MAIL_REQUESTS(X)                                                                                      \
    X(104, MailList, HandleRequestMailList, RequestMailListMessage, ResponseMailListMessage, Act)                    \
    X(105, ReadMail, HandleRequestReadMail, RequestReadMailMessage, ResponseReadMailMessage, Act)                    \
    X(106, ClaimMailItems, HandleRequestClaimMailItems, RequestClaimMailItemsMessage, ResponseClaimMailItemsMessage, \
      Act)                                                                                                           \
    X(107, DeleteMail, HandleRequestDeleteMail, RequestDeleteMailMessage, ResponseDeleteMailMessage, Act)            \
    X(108, SendMail, HandleRequestSendMail, RequestSendMailMessage, ResponseSendMailMessage, Act)                    \
    X(165, MailNotification, HandleRequestMailNotification, EmptyMessage, ResponseMailNotificationMessage, Act)      \
    X(172, ClaimAllMailsItems, HandleRequestClaimAllMailsItems, RequestClaimMailItemsMessage,                        \
      ResponseClaimAllMailsItemsMessage, Act)                                                                        \
    X(173, DeleteAllMails, HandleRequestDeleteAllMails, EmptyMessage, ResponseDeleteAllMailsMessage, Act)

// Opening and closing, 144 and 145, come before the item moves, 109 to 111, so the list must not
// be sorted by id: the row order is the binding order. CloseStorage sends EmptyMessage, so the
// request record does not say which storage is meant, while OpenStorage has a record of its own.
// Each line but the last ends in a backslash. To add a row at the end, first give the present last
// line a backslash, or the new row falls outside the macro and is read as ordinary code.
#define DRAVEL_STORAGE_REQUESTS(X)                                                                            \
    X(144, OpenStorage, HandleRequestOpenStorage, RequestOpenStorageMessage, ResponseOpenStorageMessage, Act) \
    X(145, CloseStorage, HandleRequestCloseStorage, EmptyMessage, ResponseCloseStorageMessage, Act)           \
    X(109, MoveItemFromStorage, HandleRequestMoveItemFromStorage, RequestMoveItemFromStorageMessage,          \
      ResponseMoveItemFromStorageMessage, Act)                                                                \
    X(110, MoveItemToStorage, HandleRequestMoveItemToStorage, RequestMoveItemToStorageMessage,                \
      ResponseMoveItemToStorageMessage, Act)                                                                  \
    X(111, SwapOrMergeStorageItem, HandleRequestSwapOrMergeStorageItem, RequestSwapOrMergeStorageItemMessage, \
      ResponseSwapOrMergeStorageItemMessage, Act)

// Rows with and without a response action stand side by side here. IncreaseAttributeAmount,
// IncreaseSkillLevel and Respawn are marked Act, so the last of them, for example, gets
// ResponseRespawn and onResponseRespawn. SetIcon, SetFrame and SetTitle are marked NoAct and get
// neither, yet they still have an id, a handler operation and both records like the rest. Changing
// the last word of a row therefore changes what the client action class offers, but not the
// request's id or its records.
#define DRAVEL_CHARACTER_REQUESTS(X)                                                                             \
    X(147, IncreaseAttributeAmount, HandleRequestIncreaseAttributeAmount, RequestIncreaseAttributeAmountMessage, \
      ResponseIncreaseAttributeAmountMessage, Act)                                                               \
    X(148, IncreaseSkillLevel, HandleRequestIncreaseSkillLevel, RequestIncreaseSkillLevelMessage,                \
      ResponseIncreaseSkillLevelMessage, Act)                                                                    \
    X(164, Respawn, HandleRequestRespawn, RequestRespawnMessage, ResponseRespawnMessage, Act)                    \
    X(183, SetIcon, HandleRequestSetIcon, RequestSetIconMessage, ResponseSetIconMessage, NoAct)                  \
    X(184, SetFrame, HandleRequestSetFrame, RequestSetFrameMessage, ResponseSetFrameMessage, NoAct)              \
    X(185, SetTitle, HandleRequestSetTitle, RequestSetTitleMessage, ResponseSetTitleMessage, NoAct)

// Some names differ by one letter: DismantleItem is 149 and DismantleItems 150, SellItem is 156
// and SellItems 157. Each has its own operation and records, and both spellings are valid
// constants, so a slip between them is not caught as an unknown name. RepairEquipItems sends
// EmptyMessage, whereas RepairItem has a request record. The ids come from several ranges: 112 to
// 116, 146, 149 to 157, 186, 203 and 204. The numbers missing in between are not free, except 180
// to 182, which neither these lists nor DRAVEL_OTHER_REQUESTS use.
#define DRAVEL_INVENTORY_REQUESTS(X)                                                                                  \
    X(112, SwapOrMergeItem, HandleRequestSwapOrMergeItem, RequestSwapOrMergeItemMessage,                              \
      ResponseSwapOrMergeItemMessage, Act)                                                                            \
    X(113, EquipWeapon, HandleRequestEquipWeapon, RequestEquipWeaponMessage, ResponseEquipWeaponMessage, Act)         \
    X(114, EquipArmor, HandleRequestEquipArmor, RequestEquipArmorMessage, ResponseEquipArmorMessage, Act)             \
    X(115, UnEquipWeapon, HandleRequestUnEquipWeapon, RequestUnEquipWeaponMessage, ResponseUnEquipWeaponMessage, Act) \
    X(116, UnEquipArmor, HandleRequestUnEquipArmor, RequestUnEquipArmorMessage, ResponseUnEquipArmorMessage, Act)     \
    X(146, SwitchEquipWeaponSet, HandleRequestSwitchEquipWeaponSet, RequestSwitchEquipWeaponSetMessage,               \
      ResponseSwitchEquipWeaponSetMessage, Act)                                                                       \
    X(149, DismantleItem, HandleRequestDismantleItem, RequestDismantleItemMessage, ResponseDismantleItemMessage, Act) \
    X(150, DismantleItems, HandleRequestDismantleItems, RequestDismantleItemsMessage, ResponseDismantleItemsMessage,  \
      Act)                                                                                                            \
    X(151, EnhanceSocketItem, HandleRequestEnhanceSocketItem, RequestEnhanceSocketItemMessage,                        \
      ResponseEnhanceSocketItemMessage, Act)                                                                          \
    X(152, RefineItem, HandleRequestRefineItem, RequestRefineItemMessage, ResponseRefineItemMessage, Act)             \
    X(153, RemoveEnhancerFromItem, HandleRequestRemoveEnhancerFromItem, RequestRemoveEnhancerFromItemMessage,         \
      ResponseRemoveEnhancerFromItemMessage, Act)                                                                     \
    X(154, RepairItem, HandleRequestRepairItem, RequestRepairItemMessage, ResponseRepairItemMessage, Act)             \
    X(155, RepairEquipItems, HandleRequestRepairEquipItems, EmptyMessage, ResponseRepairEquipItemsMessage, Act)       \
    X(156, SellItem, HandleRequestSellItem, RequestSellItemMessage, ResponseSellItemMessage, Act)                     \
    X(157, SellItems, HandleRequestSellItems, RequestSellItemsMessage, ResponseSellItemsMessage, Act)                 \
    X(186, SortItems, HandleRequestSortItems, RequestSortItemsMessage, ResponseSortItemsMessage, Act)                 \
    X(203, ChangeAmmoItem, HandleRequestChangeAmmoItem, RequestChangeAmmoItemMessage, ResponseChangeAmmoItemMessage,  \
      Act)                                                                                                            \
    X(204, RemoveAmmoFromItem, HandleRequestRemoveAmmoFromItem, RequestRemoveAmmoFromItemMessage,                     \
      ResponseRemoveAmmoFromItemMessage, Act)

// The ids run from 117 to 124 without a gap, and 125 is already CreateGuild, so a further party
// request cannot take the next number. A repeated name would fail to compile in
// GameNetworkingConsts, but a repeated id would not, since two constants may hold the same value;
// check a new id against every list, DRAVEL_OTHER_REQUESTS included. A new name must also differ
// from the message names, because those constants share the namespace. LeaveParty sends
// EmptyMessage, so its request record names neither party nor member.
#define DRAVEL_PARTY_REQUESTS(X)                                                                              \
    X(117, CreateParty, HandleRequestCreateParty, RequestCreatePartyMessage, ResponseCreatePartyMessage, Act) \
    X(118, ChangePartyLeader, HandleRequestChangePartyLeader, RequestChangePartyLeaderMessage,                \
      ResponseChangePartyLeaderMessage, Act)                                                                  \
    X(119, ChangePartySetting, HandleRequestChangePartySetting, RequestChangePartySettingMessage,             \
      ResponseChangePartySettingMessage, Act)                                                                 \
    X(120, SendPartyInvitation, HandleRequestSendPartyInvitation, RequestSendPartyInvitationMessage,          \
      ResponseSendPartyInvitationMessage, Act)                                                                \
    X(121, AcceptPartyInvitation, HandleRequestAcceptPartyInvitation, RequestAcceptPartyInvitationMessage,    \
      ResponseAcceptPartyInvitationMessage, Act)                                                              \
    X(122, DeclinePartyInvitation, HandleRequestDeclinePartyInvitation, RequestDeclinePartyInvitationMessage, \
      ResponseDeclinePartyInvitationMessage, Act)                                                             \
    X(123, KickMemberFromParty, HandleRequestKickMemberFromParty, RequestKickMemberFromPartyMessage,          \
      ResponseKickMemberFromPartyMessage, Act)                                                                \
    X(124, LeaveParty, HandleRequestLeaveParty, EmptyMessage, ResponseLeavePartyMessage, Act)

// ChangeGuildMessage, 127, and ChangeGuildMessage2, 169, use the same request and response records
// and differ only in id, name and operation, so a change to either record affects both. The
// doubled word in RequestChangeGuildMessageMessage is the request's name followed by the usual
// Message ending. Rows 169 to 171 are bound between 127 and 128, next to the related change
// requests. LeaveGuild and GuildRequestNotification send EmptyMessage; GetGuildRequests, though
// also a query, has a request record of its own.
#define DRAVEL_GUILD_REQUESTS(X)                                                                                  \
    X(125, CreateGuild, HandleRequestCreateGuild, RequestCreateGuildMessage, ResponseCreateGuildMessage, Act)     \
    X(126, ChangeGuildLeader, HandleRequestChangeGuildLeader, RequestChangeGuildLeaderMessage,                    \
      ResponseChangeGuildLeaderMessage, Act)                                                                      \
    X(127, ChangeGuildMessage, HandleRequestChangeGuildMessage, RequestChangeGuildMessageMessage,                 \
      ResponseChangeGuildMessageMessage, Act)                                                                     \
    X(169, ChangeGuildMessage2, HandleRequestChangeGuildMessage2, RequestChangeGuildMessageMessage,               \
      ResponseChangeGuildMessageMessage, Act)                                                                     \
    X(170, ChangeGuildOptions, HandleRequestChangeGuildOptions, RequestChangeGuildOptionsMessage,                 \
      ResponseChangeGuildOptionsMessage, Act)                                                                     \
    X(171, ChangeGuildAutoAcceptRequests, HandleRequestChangeGuildAutoAcceptRequests,                             \
      RequestChangeGuildAutoAcceptRequestsMessage, ResponseChangeGuildAutoAcceptRequestsMessage, Act)             \
    X(128, ChangeGuildRole, HandleRequestChangeGuildRole, RequestChangeGuildRoleMessage,                          \
      ResponseChangeGuildRoleMessage, Act)                                                                        \
    X(129, ChangeMemberGuildRole, HandleRequestChangeMemberGuildRole, RequestChangeMemberGuildRoleMessage,        \
      ResponseChangeMemberGuildRoleMessage, Act)                                                                  \
    X(130, SendGuildInvitation, HandleRequestSendGuildInvitation, RequestSendGuildInvitationMessage,              \
      ResponseSendGuildInvitationMessage, Act)                                                                    \
    X(131, AcceptGuildInvitation, HandleRequestAcceptGuildInvitation, RequestAcceptGuildInvitationMessage,        \
      ResponseAcceptGuildInvitationMessage, Act)                                                                  \
    X(132, DeclineGuildInvitation, HandleRequestDeclineGuildInvitation, RequestDeclineGuildInvitationMessage,     \
      ResponseDeclineGuildInvitationMessage, Act)                                                                 \
    X(133, KickMemberFromGuild, HandleRequestKickMemberFromGuild, RequestKickMemberFromGuildMessage,              \
      ResponseKickMemberFromGuildMessage, Act)                                                                    \
    X(134, LeaveGuild, HandleRequestLeaveGuild, EmptyMessage, ResponseLeaveGuildMessage, Act)                     \
    X(135, IncreaseGuildSkillLevel, HandleRequestIncreaseGuildSkillLevel, RequestIncreaseGuildSkillLevelMessage,  \
      ResponseIncreaseGuildSkillLevelMessage, Act)                                                                \
    X(161, SendGuildRequest, HandleRequestSendGuildRequest, RequestSendGuildRequestMessage,                       \
      ResponseSendGuildRequestMessage, Act)                                                                       \
    X(162, AcceptGuildRequest, HandleRequestAcceptGuildRequest, RequestAcceptGuildRequestMessage,                 \
      ResponseAcceptGuildRequestMessage, Act)                                                                     \
    X(163, DeclineGuildRequest, HandleRequestDeclineGuildRequest, RequestDeclineGuildRequestMessage,              \
      ResponseDeclineGuildRequestMessage, Act)                                                                    \
    X(167, GetGuildRequests, HandleRequestGetGuildRequests, RequestGetGuildRequestsMessage,                       \
      ResponseGetGuildRequestsMessage, Act)                                                                       \
    X(168, FindGuilds, HandleRequestFindGuilds, RequestFindGuildsMessage, ResponseFindGuildsMessage, Act)         \
    X(176, GetGuildInfo, HandleRequestGetGuildInfo, RequestGetGuildInfoMessage, ResponseGetGuildInfoMessage, Act) \
    X(179, GuildRequestNotification, HandleRequestGuildRequestNotification, EmptyMessage,                         \
      ResponseGuildRequestNotificationMessage, Act)

// The shortest table with actions shows how an expansion runs. The group entry passes
// DRAVEL_GACHA_REQUESTS as Rows, and Rows(DRAVEL_REQUEST_ID) becomes two definitions: GachaInfo =
// 174 and OpenGacha = 175. That row macro takes the id and the name and swallows the other four
// fields, so the records need not be declared there. Nothing separates the rows, so a row macro
// must bring its own semicolon or comma. GachaBuy, 308, is not part of this group; it stands in
// DRAVEL_OTHER_REQUESTS.
#define DRAVEL_GACHA_REQUESTS(X)                                                           \
    X(174, GachaInfo, HandleRequestGachaInfo, EmptyMessage, ResponseGachaInfoMessage, Act) \
    X(175, OpenGacha, HandleRequestOpenGacha, RequestOpenGachaMessage, ResponseOpenGachaMessage, Act)

// Record names are written out in each row because they cannot always be built from the request's
// name: FindCharacters answers with ResponseSocialCharacterListMessage and FindUserHandles with
// ResponseUserHandleListMessage. The latter is easily confused with ResponseUserHandleMessage,
// which answers the lobby's UserHandle request. FindUserHandles has id 201 but is bound second,
// beside the other search. FriendRequestNotification sends EmptyMessage and is, like its mail and
// guild counterparts, a question from the client rather than a message the server pushes.
#define DRAVEL_FRIEND_REQUESTS(X)                                                                                 \
    X(136, FindCharacters, HandleRequestFindCharacters, RequestFindCharactersMessage,                             \
      ResponseSocialCharacterListMessage, Act)                                                                    \
    X(201, FindUserHandles, HandleRequestFindUserHandles, RequestFindUserHandlesMessage,                          \
      ResponseUserHandleListMessage, Act)                                                                         \
    X(137, GetFriends, HandleRequestGetFriends, RequestGetFriendsMessage, ResponseGetFriendsMessage, Act)         \
    X(138, AddFriend, HandleRequestAddFriend, RequestAddFriendMessage, ResponseAddFriendMessage, Act)             \
    X(139, RemoveFriend, HandleRequestRemoveFriend, RequestRemoveFriendMessage, ResponseRemoveFriendMessage, Act) \
    X(158, SendFriendRequest, HandleRequestSendFriendRequest, RequestSendFriendRequestMessage,                    \
      ResponseSendFriendRequestMessage, Act)                                                                      \
    X(159, AcceptFriendRequest, HandleRequestAcceptFriendRequest, RequestAcceptFriendRequestMessage,              \
      ResponseAcceptFriendRequestMessage, Act)                                                                    \
    X(160, DeclineFriendRequest, HandleRequestDeclineFriendRequest, RequestDeclineFriendRequestMessage,           \
      ResponseDeclineFriendRequestMessage, Act)                                                                   \
    X(166, GetFriendRequests, HandleRequestGetFriendRequests, RequestGetFriendRequestsMessage,                    \
      ResponseGetFriendRequestsMessage, Act)                                                                      \
    X(178, FriendRequestNotification, HandleRequestFriendRequestNotification, EmptyMessage,                       \
      ResponseFriendRequestNotificationMessage, Act)

// The four rows cover deposit and withdrawal, each for a user and for a guild, and none shares a
// record with another. The rows look so alike that a copied one is easily left half changed: the
// id, the name, the operation and both records all have to be altered together. A comment that
// starts with two slashes cannot be put between rows, because the backslash joins the lines before
// comments are removed, and the rest of the table would vanish into it.
#define DRAVEL_BANK_REQUESTS(X)                                                                                        \
    X(140, DepositUserSoftCurrency, HandleRequestDepositUserSoftCurrency, RequestDepositUserSoftCurrencyMessage,       \
      ResponseDepositUserSoftCurrencyMessage, Act)                                                                     \
    X(141, WithdrawUserSoftCurrency, HandleRequestWithdrawUserSoftCurrency, RequestWithdrawUserSoftCurrencyMessage,    \
      ResponseWithdrawUserSoftCurrencyMessage, Act)                                                                    \
    X(142, DepositGuildSoftCurrency, HandleRequestDepositGuildSoftCurrency, RequestDepositGuildSoftCurrencyMessage,    \
      ResponseDepositGuildSoftCurrencyMessage, Act)                                                                    \
    X(143, WithdrawGuildSoftCurrency, HandleRequestWithdrawGuildSoftCurrency, RequestWithdrawGuildSoftCurrencyMessage, \
      ResponseWithdrawGuildSoftCurrencyMessage, Act)

// All rows are NoAct, so no response action or event comes from this table. In two of them the
// operation is not simply HandleRequest plus the name: Channels is handled by
// HandleRequestMapChannels, and SetCharacterPreset by HandleRequestSetCharacterPresets. Code that
// expands the rows must therefore use the Operation field and not build it from Name.
// AllCharactersAndPresets likewise answers with ResponseCharactersFromPresetMessage. Channels,
// 192, is bound before Characters, 187. Ids 195 and 196 are skipped because the user content group
// has them.
#define DRAVEL_LOBBY_REQUESTS(X)                                                                                    \
    X(192, Channels, HandleRequestMapChannels, RequestMapChannelsMessage, ResponseMapChannelsMessage, NoAct)        \
    X(187, Characters, HandleRequestCharacters, EmptyMessage, ResponseCharactersMessage, NoAct)                     \
    X(188, CreateCharacter, HandleRequestCreateCharacter, RequestCreateCharacterMessage,                            \
      ResponseCreateCharacterMessage, NoAct)                                                                        \
    X(189, DeleteCharacter, HandleRequestDeleteCharacter, RequestDeleteCharacterMessage,                            \
      ResponseDeleteCharacterMessage, NoAct)                                                                        \
    X(190, SelectCharacter, HandleRequestSelectCharacter, RequestSelectCharacterMessage,                            \
      ResponseSelectCharacterMessage, NoAct)                                                                        \
    X(191, EnterGame, HandleRequestEnterGame, RequestEnterGameMessage, ResponseEnterGameMessage, NoAct)             \
    X(193, CustomizeCharacter, HandleRequestCustomizeCharacter, RequestCustomizeCharacterMessage,                   \
      ResponseCustomizeCharacterMessage, NoAct)                                                                     \
    X(194, SetPetDataId, HandleRequestSetPetDataId, RequestSetPetDataIdMessage, ResponseSetPetDataIdMessage, NoAct) \
    X(197, UserHandle, HandleRequestUserHandle, EmptyMessage, ResponseUserHandleMessage, NoAct)                     \
    X(198, CreateUserHandle, HandleRequestCreateUserHandle, RequestCreateUserHandleMessage,                         \
      ResponseCreateUserHandleMessage, NoAct)                                                                       \
    X(199, SetCharacterPreset, HandleRequestSetCharacterPresets, RequestSetCharacterPresetsMessage,                 \
      ResponseSetCharacterPresetsMessage, NoAct)                                                                    \
    X(200, AllCharactersAndPresets, HandleRequestAllCharactersAndPresets, EmptyMessage,                             \
      ResponseCharactersFromPresetMessage, NoAct)

// Both rows are NoAct, yet the group still names a client sender interface in
// DRAVEL_SERVER_REQUEST_GROUPS, as the groups with actions do. That entry is what brings a table
// into use: GameNetworkingConsts reaches these rows only through the group list, so a new table
// without an entry there would get no constants from it. This group is the last entry, and
// therefore the last to be bound. A group added after it needs a backslash on what is now the
// final line of the group list.
#define DRAVEL_USER_CONTENT_REQUESTS(X)                                                        \
    X(195, AvailableContents, HandleRequestAvailableContents, RequestAvailableContentsMessage, \
      ResponseAvailableContentsMessage, NoAct)                                                 \
    X(196, UnlockContent, HandleRequestUnlockContent, RequestUnlockContentMessage, ResponseUnlockContentMessage, NoAct)

/// The server's request groups in binding order: G(handler property, interface, client sender interface, rows).
#define DRAVEL_SERVER_REQUEST_GROUPS(G)                                                                             \
    G(ServerCashShopMessageHandlers, IServerCashShopMessageHandlers, IClientCashShopHandlers,                       \
      DRAVEL_CASH_SHOP_REQUESTS)                                                                                    \
    G(ServerMailMessageHandlers, IServerMailMessageHandlers, IClientMailHandlers, DRAVEL_MAIL_REQUESTS)             \
    G(ServerStorageMessageHandlers, IServerStorageMessageHandlers, IClientStorageHandlers, DRAVEL_STORAGE_REQUESTS) \
    G(ServerCharacterMessageHandlers, IServerCharacterMessageHandlers, IClientCharacterHandlers,                    \
      DRAVEL_CHARACTER_REQUESTS)                                                                                    \
    G(ServerInventoryMessageHandlers, IServerInventoryMessageHandlers, IClientInventoryHandlers,                    \
      DRAVEL_INVENTORY_REQUESTS)                                                                                    \
    G(ServerPartyMessageHandlers, IServerPartyMessageHandlers, IClientPartyHandlers, DRAVEL_PARTY_REQUESTS)         \
    G(ServerGuildMessageHandlers, IServerGuildMessageHandlers, IClientGuildHandlers, DRAVEL_GUILD_REQUESTS)         \
    G(ServerGachaMessageHandlers, IServerGachaMessageHandlers, IClientGachaHandlers, DRAVEL_GACHA_REQUESTS)         \
    G(ServerFriendMessageHandlers, IServerFriendMessageHandlers, IClientFriendHandlers, DRAVEL_FRIEND_REQUESTS)     \
    G(ServerBankMessageHandlers, IServerBankMessageHandlers, IClientBankHandlers, DRAVEL_BANK_REQUESTS)             \
    G(ServerLobbyMessageHandlers, IServerLobbyMessageHandlers, IClientLobbyHandlers, DRAVEL_LOBBY_REQUESTS)         \
    G(ServerUserContentMessageHandlers, IServerUserContentMessageHandlers, IClientUserContentHandlers,              \
      DRAVEL_USER_CONTENT_REQUESTS)

/// Picks what a row with Act has and drops it for NoAct.
#define DRAVEL_IF_Act(...) __VA_ARGS__
// Expands to nothing, whatever it is given. A row macro can paste its last field onto DRAVEL_IF_
// and put the optional code in the brackets: for GachaInfo, marked Act, the code stays, and for
// SetIcon, marked NoAct, it disappears. Both forms take variable arguments, so the code may
// contain commas, but its round brackets must balance. Any other word in the last field, or a
// different capital letter, would paste into a macro name that is not defined here, and the code
// would be neither kept nor dropped as intended.
#define DRAVEL_IF_NoAct(...)
