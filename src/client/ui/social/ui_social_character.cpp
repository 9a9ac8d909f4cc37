/*
 * Shows one member of a friend, party, guild or similar list and turns its buttons into requests.
 * UpdateData writes what the member's record and the group state, such as name, level, leader
 * signs, cosmetics and class, while UpdateUI adds what changes around it: online state, gauges and
 * buffs. UpdateUI also reports the online state to the owning group and remembers for whom it did
 * so, since an entry can be given another member. Most click handlers pass an action and a
 * matching event to Run; the two match-making ones talk to the joined room and the map connection
 * instead.
 */
#include "client/ui/social/ui_social_character.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_character_buffs.h"
#include "client/ui/character/ui_character_class.h"
#include "client/ui/character/ui_game_data_entries.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "client/ui/social/social_member_actions.h"
#include "client/ui/social/ui_player_activate_menu.h"
#include "client/ui/social/ui_social_group.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/character/social_messages.h"
#include "game/character/unlockable_content.h"
#include "game/core/generic_utils.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client/default_client_request_handlers.h"
#include "game/network/client_handlers.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/mmo/map/map_network_manager.h"
#include "services/mmo/rooms/party_match_making_room_manager.h"

#include <memory>

DESCRIBE(Korvane::SocialCharacterEvent, Engine::AuthoredEvent<Korvane::SocialCharacterData>);
DESCRIBE(Korvane::UISocialCharacterEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::UISocialCharacter>>);
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UISocialCharacterSelectionManager);
// Fields and click handlers are listed here by name, so a member added to the class isn't
// described until it is added to this list too.
DESCRIBE_UI_SELECTION_ENTRY(
    Korvane::UISocialCharacter,
    FIELDS(formatKeyName, formatKeyLevel, formatKeyIndex, uiSocialGroup, uiTextName, uiTextLevel, uiTextIndex, uiGageHp,
           uiGageMp, uiTextOnlineStatus, uiCharacterBuffs, memberIsOnlineObjects, memberIsNotOnlineObjects,
           memberIsLeaderObjects, memberIsNotLeaderObjects, owningCharacterIsLeaderObjects,
           owningCharacterIsNotLeaderObjects, owningCharacterCanKickObjects, owningCharacterCannotKickObjects,
           uiCharacterClass, uiPlayerIcon, uiPlayerFrame, uiPlayerTitle, uiPlayerActivateMenu, index, onFriendAdded,
           onFriendRemoved, onFriendRequested, onFriendRequestAccepted, onFriendRequestDeclined, onGuildRequestAccepted,
           onGuildRequestDeclined, onPartyInvitationSent, onGuildInvitationSent, onPartyMemberKicked,
           onGuildMemberKicked),
    METHODS(OnClickShowPlayerActivateMenu, OnClickAddFriend, OnClickRemoveFriend, OnClickSendFriendRequest,
            OnClickAcceptFriendRequest, OnClickDeclineFriendRequest, OnClickAcceptGuildRequest,
            OnClickDeclineGuildRequest, OnClickSendPartyInvitation, OnClickSendGuildInvitation, OnClickKickFromParty,
            OnClickKickFromGuild, OnClickSendPartyMatchMakingInvitation, OnClickKickFromPartyMatchMaking));

namespace Korvane {

namespace ui_social_character_cpp {

// Callers use it in pairs with opposite flags, so that one list of signs shows while its
// counterpart hides. Empty slots are skipped.
void SetAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

/// Feeds a gauge and shows its value text only when there is a maximum.
void Feed(UIGageValue& gauge, std::int32_t current, std::int32_t max)
{
    // The test is on the maximum, not the current value: 0 of 100 keeps its text, while the 0 of 0
    // passed for an offline member hides it.
    gauge.Update(current, max);
    FormattedLabel::SetActive(gauge.textValue, max > 0);
}

/// Runs the action on this entry's member and raises the entry's event when its request succeeded.
void Run(UISocialCharacter& entry, SocialMemberActions::Action action,
         Engine::AuthoredEvent<> UISocialCharacter::* event)
{
    // The callback can arrive after the entry was destroyed. The reference then reads as none and
    // no event is raised.
    const Engine::Ref<UISocialCharacter> self = Engine::RefTo(entry);
    SocialMemberActions::Run(action, entry.Data(), [self, event] {
        if (self)
            (self.Get()->*event).Invoke();
    });
}

}  // namespace ui_social_character_cpp

void UISocialCharacter::UpdateData()
{
    using namespace ui_social_character_cpp;
    const SocialCharacterData& data = Data();
    FormattedLabel::Set(uiTextName, formatKeyName,
                        data.characterName.empty() ? LanguageManager::GetUnknowTitle() : data.characterName);
    FormattedLabel::Set(uiTextLevel, formatKeyLevel, FormattedLabel::N0(data.level));
    // The index counts from zero, so the entry with index 0 is labelled 1.
    FormattedLabel::Set(uiTextIndex, formatKeyIndex, FormattedLabel::N0(index + 1));

    // Without an id or a group the member counts as no leader, so the "not leader" signs are the
    // default. The two group tests below fall back in the same way.
    const bool memberIsLeader = !data.id.empty() && uiSocialGroup && uiSocialGroup->IsLeader(data.id);
    SetAll(memberIsLeaderObjects, memberIsLeader);
    SetAll(memberIsNotLeaderObjects, !memberIsLeader);
    const bool owningIsLeader = uiSocialGroup && uiSocialGroup->OwningCharacterIsLeader();
    SetAll(owningCharacterIsLeaderObjects, owningIsLeader);
    SetAll(owningCharacterIsNotLeaderObjects, !owningIsLeader);
    const bool owningCanKick = uiSocialGroup && uiSocialGroup->OwningCharacterCanKick();
    SetAll(owningCharacterCanKickObjects, owningCanKick);
    SetAll(owningCharacterCannotKickObjects, !owningCanKick);

    ShowPlayerCosmetics(uiPlayerIcon, uiPlayerFrame, uiPlayerTitle, data.iconDataId, data.frameDataId,
                        data.titleDataId);
    // An unknown dataId sets an empty class rather than skipping the call, so an entry given a new
    // member doesn't keep the class of the previous one. Both branches build the base reference
    // type because the conditional needs a common type.
    if (uiCharacterClass) {
        const auto found = GameInstance::PlayerCharacters().find(data.dataId);
        uiCharacterClass->SetData(found != GameInstance::PlayerCharacters().end()
                                      ? Engine::Ref<BaseCharacter>(found->second)
                                      : Engine::Ref<BaseCharacter>());
    }
}

void UISocialCharacter::OnClickShowPlayerActivateMenu()
{
    const SocialCharacterData& data = Data();
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    // There is no menu for an entry without an id or for the player's own character. Without a
    // playing character the second test is passed over and the menu opens.
    if (!uiPlayerActivateMenu || data.id.empty() || (playing && playing->Id() == data.id))
        return;
    // A record of the menu's own: nothing that a preview writes to, nor an entity that may die.
    auto record = std::make_shared<PlayerCharacterData>();
    // Only the values below are carried over; everything else in the record keeps the defaults of
    // a new PlayerCharacterData. A value the menu should show from a social list has to be copied
    // here.
    record->SetId(data.id);
    record->SetUserId(data.userId);
    record->SetCharacterName(data.characterName);
    record->SetDataId(data.dataId);
    record->SetLevel(data.level);
    record->SetFactionId(data.factionId);
    record->SetPartyId(data.partyId);
    record->SetGuildId(data.guildId);
    record->SetGuildRole(data.guildRole);
    record->SetIconDataId(data.iconDataId);
    record->SetFrameDataId(data.frameDataId);
    record->SetTitleDataId(data.titleDataId);
    // The entity slot stays empty, so the target resolves to the record. The data is set before
    // Show so that the menu doesn't open on its previous target.
    uiPlayerActivateMenu->SetData(PlayerActivateTarget{nullptr, std::move(record)});
    uiPlayerActivateMenu->Show();
}

void UISocialCharacter::UpdateUI()
{
    using namespace ui_social_character_cpp;
    const SocialCharacterData& data = Data();
    // These defaults stand when no online handler is registered: the member is then shown as
    // offline with an offset of 0.
    bool isOnline = false;
    std::int32_t offlineOffsets = 0;
    if (const Engine::Ref<IClientOnlinePlayerHandlers>& online = GameInstance::ClientOnlinePlayerHandlers()) {
        // The flag tells which kind of id data.id holds. A user id must go to the user calls and a
        // character id to the character calls, as the two are tracked separately.
        if (data.isUserHandle) {
            isOnline = online->IsUserOnline(data.id);
            offlineOffsets = online->GetUserOfflineOffsets(data.id);
            // The request follows the two reads, so this pass shows what was known before it; a
            // newer answer is seen the next time UpdateUI runs.
            online->RequestOnlineUser(data.id);
        } else {
            isOnline = online->IsCharacterOnline(data.id);
            offlineOffsets = online->GetCharacterOfflineOffsets(data.id);
            online->RequestOnlineCharacter(data.id);
        }
    }
    // When an entry passes from member A to member B, A is first reported offline and then B with
    // its real state. Without the first step, this entry's last report for A would stand in the
    // group.
    if (uiSocialGroup) {
        // The member dialog only follows the selection; the list's own entry still reports the member it left.
        if (_reportedMemberId != data.id && uiSocialGroup->MemberDialog().Get() != this)
            uiSocialGroup->UpdateOnlineMember(_reportedMemberId, false);
        uiSocialGroup->UpdateOnlineMember(data.id, isOnline);
        // Stored after the comparison above, which needs the id from the previous pass.
        _reportedMemberId = data.id;
    }
    if (uiTextOnlineStatus)
        uiTextOnlineStatus->SetText(GetOnlineStatusText(isOnline, offlineOffsets));
    SetAll(memberIsOnlineObjects, isOnline);
    SetAll(memberIsNotOnlineObjects, !isOnline);
    // Values in the record are ignored while the member is offline: a record with a maximum of 500
    // still gives an empty gauge without text.
    Feed(uiGageHp, isOnline ? data.currentHp : 0, isOnline ? data.maxHp : 0);
    Feed(uiGageMp, isOnline ? data.currentMp : 0, isOnline ? data.maxMp : 0);

    // The lookup is repeated only while there is no entity or the one held belongs to another
    // member. A destroyed entity reads as none, so it is looked up again as well.
    if (!data.id.empty() && (!_characterEntity || _characterEntity->Id() != data.id)) {
        Engine::Ref<IPlayerCharacterData> found;
        DefaultClientCharacterHandlers::TryGetSubscribedPlayerCharacterById(data.id, found);
        // Assigned whatever the lookup returned. As found starts empty, a member that isn't
        // subscribed replaces the previous member's entity with none, and the buffs below are
        // hidden.
        _characterEntity = found;
    }
    if (uiCharacterBuffs) {
        // The shared pointer is built with an empty owner, so releasing it deletes nothing and it
        // doesn't prolong the entity's life. It must not be used as a reason to keep the pointer
        // for longer.
        if (_characterEntity) {
            // The view reads the live character; it never owns it.
            uiCharacterBuffs->UpdateData(
                std::shared_ptr<ICharacterData>(std::shared_ptr<void>(), _characterEntity.Get()));
            uiCharacterBuffs->Show();
        } else {
            uiCharacterBuffs->Hide();
        }
    }
}

// The offset is ignored for an online member. Otherwise it is a number of seconds: 3600 becomes a
// span of one hour, which GetPrettyDate puts into words.
std::string UISocialCharacter::GetOnlineStatusText(bool isOnline, std::int32_t offlineOffsets)
{
    if (isOnline)
        return Korvane::LanguageManager::GetText("UI_LABEL_SOCIAL_ONLINE", "Online");
    return GenericUtils::GetPrettyDate(GenericUtils::TimeSpan::FromSeconds(offlineOffsets));
}

void UISocialCharacter::OnDisable()
{
    SelectionEntryBase::OnDisable();
    // A disabled entry withdraws its report: the member is passed as offline to the group whatever
    // its actual state. The next UpdateUI reports the real state again.
    if (uiSocialGroup)
        uiSocialGroup->UpdateOnlineMember(Data().id, false);
}

void UISocialCharacter::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    // The events share one type, so a single loop over their addresses handles them. An event
    // added to the class has to be added to this list by hand, or its listeners stay attached.
    for (Engine::AuthoredEvent<>* event :
         {&onFriendAdded, &onFriendRemoved, &onFriendRequested, &onFriendRequestAccepted, &onFriendRequestDeclined,
          &onGuildRequestAccepted, &onGuildRequestDeclined, &onPartyInvitationSent, &onGuildInvitationSent,
          &onPartyMemberKicked, &onGuildMemberKicked})
        event->RemoveAllListeners();
    uiSocialGroup = nullptr;
    uiTextName = nullptr;
    uiTextLevel = nullptr;
    uiTextIndex = nullptr;
    // The gauges are held by value, so assigning a fresh one is what drops the references inside.
    uiGageHp = UIGageValue{};
    uiGageMp = UIGageValue{};
    uiTextOnlineStatus = nullptr;
    uiCharacterBuffs = nullptr;
    uiCharacterClass = nullptr;
    uiPlayerIcon = nullptr;
    uiPlayerFrame = nullptr;
    uiPlayerTitle = nullptr;
    for (std::vector<Engine::Ref<Engine::SceneObject>>* signs :
         {&memberIsOnlineObjects, &memberIsNotOnlineObjects, &memberIsLeaderObjects, &memberIsNotLeaderObjects,
          &owningCharacterIsLeaderObjects, &owningCharacterIsNotLeaderObjects, &owningCharacterCanKickObjects,
          &owningCharacterCannotKickObjects})
        signs->clear();
    _characterEntity = nullptr;
}

// The handlers from here to OnClickKickFromGuild differ only in the action and the event they
// pair. All these events have the same type, so the compiler can't catch a wrong pairing.
void UISocialCharacter::OnClickAddFriend()
{
    ui_social_character_cpp::Run(*this, SocialMemberActions::Action::AddFriend, &UISocialCharacter::onFriendAdded);
}

void UISocialCharacter::OnClickRemoveFriend()
{
    ui_social_character_cpp::Run(*this, SocialMemberActions::Action::RemoveFriend, &UISocialCharacter::onFriendRemoved);
}

void UISocialCharacter::OnClickSendFriendRequest()
{
    ui_social_character_cpp::Run(*this, SocialMemberActions::Action::SendFriendRequest,
                                 &UISocialCharacter::onFriendRequested);
}

// Accepting and declining raise separate events, so a listener can tell the outcomes apart without
// looking at the entry.
void UISocialCharacter::OnClickAcceptFriendRequest()
{
    ui_social_character_cpp::Run(*this, SocialMemberActions::Action::AcceptFriendRequest,
                                 &UISocialCharacter::onFriendRequestAccepted);
}

void UISocialCharacter::OnClickDeclineFriendRequest()
{
    ui_social_character_cpp::Run(*this, SocialMemberActions::Action::DeclineFriendRequest,
                                 &UISocialCharacter::onFriendRequestDeclined);
}

void UISocialCharacter::OnClickAcceptGuildRequest()
{
    ui_social_character_cpp::Run(*this, SocialMemberActions::Action::AcceptGuildRequest,
                                 &UISocialCharacter::onGuildRequestAccepted);
}

void UISocialCharacter::OnClickDeclineGuildRequest()
{
    ui_social_character_cpp::Run(*this, SocialMemberActions::Action::DeclineGuildRequest,
                                 &UISocialCharacter::onGuildRequestDeclined);
}

void UISocialCharacter::OnClickSendPartyInvitation()
{
    ui_social_character_cpp::Run(*this, SocialMemberActions::Action::SendPartyInvitation,
                                 &UISocialCharacter::onPartyInvitationSent);
}

void UISocialCharacter::OnClickSendGuildInvitation()
{
    ui_social_character_cpp::Run(*this, SocialMemberActions::Action::SendGuildInvitation,
                                 &UISocialCharacter::onGuildInvitationSent);
}

// The event follows a successful kick only; listeners that refresh a member list on it aren't
// called for a refused one.
void UISocialCharacter::OnClickKickFromParty()
{
    ui_social_character_cpp::Run(*this, SocialMemberActions::Action::KickFromParty,
                                 &UISocialCharacter::onPartyMemberKicked);
}

void UISocialCharacter::OnClickKickFromGuild()
{
    ui_social_character_cpp::Run(*this, SocialMemberActions::Action::KickFromGuild,
                                 &UISocialCharacter::onGuildMemberKicked);
}

namespace ui_social_character_cpp {

/// The client's party match-making room while it is joined.
MMO::PartyMatchMakingRoomManager* JoinedMatchMakingRoom()
{
    // Tests the client instance, then the manager, then the connection, since each one is reached
    // through the one before. The result is a borrowed pointer: fetch it again for later use
    // rather than storing it.
    const Engine::Ref<MMO::MMOClientInstance> instance = MMO::MMOClientInstance::Singleton();
    if (!instance || !instance->PartyMatchMakingRoomManager() ||
        !instance->PartyMatchMakingRoomManager()->IsConnected())
        return nullptr;
    return instance->PartyMatchMakingRoomManager().Get();
}

}  // namespace ui_social_character_cpp

void UISocialCharacter::OnClickSendPartyMatchMakingInvitation()
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    MMO::PartyMatchMakingRoomManager* room = ui_social_character_cpp::JoinedMatchMakingRoom();
    // A player with 0 health can't invite; 1 is enough. The room must be joined because its id
    // goes into the message below.
    if (!playing || playing->CurrentHp() < 1 || room == nullptr)
        return;
    // The inviter is described by the user handle, not by the playing character, which serves only
    // for the test above. The values are filled by position, so their order must match the fields
    // of the message.
    const UserHandleData& handle = GameInstance::UserHandle();
    const PartyMatchMakingInvitationMessage invitation{handle.id, handle.handleName, handle.level, Data().userId,
                                                       room->Room()->Id()};
    MMO::MMOClientInstance::Singleton()->MapNetworkManager()->SendPartyMatchMakingInvitation(invitation);
}

void UISocialCharacter::OnClickKickFromPartyMatchMaking()
{
    // Tested before the dialog opens, so the player isn't asked about a room that is no longer
    // joined.
    if (ui_social_character_cpp::JoinedMatchMakingRoom() == nullptr)
        return;
    const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton();
    if (!dialogs)
        return;
    // The member as it was when asked; the room is looked up again after the Yes.
    const std::string memberId = Data().id;
    // The callback captures the id by value, so the entry may show another member, or be gone, by
    // the time the player answers.
    dialogs->ShowMessageDialog(
        LanguageManager::GetText(KeyName(UITextKeys::UI_PARTY_KICK_MEMBER)),
        Engine::Strings::Format(LanguageManager::GetText(KeyName(UITextKeys::UI_PARTY_KICK_MEMBER_DESCRIPTION)),
                                Data().characterName),
        false, true, true, false, {}, [memberId] {
            // The room may have been left while the dialog was open; the answer then has no
            // effect.
            MMO::PartyMatchMakingRoomManager* room = ui_social_character_cpp::JoinedMatchMakingRoom();
            if (room == nullptr)
                return;
            std::string id;
            // The entry's id may be a user id or the id within the room, so both are compared, and
            // the first match wins. For an entry with "u7" and a player whose id is "p2" and
            // userId "u7", the kick is sent for "p2".
            for (const auto& [key, player] : room->State().players)
                if (player.userId == memberId || player.id == memberId) {
                    id = player.id;
                    break;
                }
            room->SendKick(MMO::PartyMatchMaking::ReqKick{id});
        });
}

}  // namespace Korvane
