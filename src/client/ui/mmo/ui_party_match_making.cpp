/*
 * Shows the lobby of a match-making room and passes the player's choices on to the room manager.
 * The page is rebuilt from the room's current state on enable and again when the manager raises an
 * event; the handlers ignore the event arguments and read the state afresh. Changes go the other
 * way: they are stored in CurrentSetting and sent, and the page redraws when a settings event
 * arrives. Beside the page, one component opens a popup for invitations, one polls the room for
 * member signs, and one holds its party signs in a fixed state.
 */
#include "client/ui/mmo/ui_party_match_making.h"

#include "client/ui/framework/text_wrapper.h"
#include "client/ui/scenes/ui_channels.h"
#include "client/ui/social/ui_party.h"
#include "client/ui/social/ui_party_create.h"
#include "client/ui/social/ui_social_character.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/wait.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/toggle.h"
#include "game/character/character_model_setup.h"
#include "game/character/player_character_data.h"
#include "game/character/social_messages.h"
#include "game/instance/game_instance.h"
#include "game/models/base_character_model.h"
#include "game/network/records/lobby_records.h"
#include "game/rules/social_character_data.h"
#include "game/rules/social_system_setting.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/mmo/map/map_network_manager.h"
#include "services/mmo/rooms/party_match_making_room_manager.h"
#include "services/rest/gate_rest_client.h"

#include <exception>
#include <stdexcept>

DESCRIBE_UI_SOCIAL_GROUP(Korvane::MMO::UIPartyMatchMakingManager, Korvane::UISocialCharacter,
                         FIELDS(toggleShareExp, toggleShareItem, uiTextRoomId, uiChannel, uiPartySetting, memberInfoUIs,
                                memberContainers, onLeaveEvent),
                         METHODS(SetShareExp, SetShareItem, SetChannelId, OnClickChangeSetting, OnClickStart,
                                 OnClickLeave, UpdatePlayers, UpdateSettingUIs, UpdateRoomUIs));
DESCRIBE(Korvane::MMO::UIPartyMatchMakingInvitee, Engine::Component, FIELDS(uiPartyInvitation));
DESCRIBE(Korvane::MMO::UISocialCharacterMatchMakingStatus, Engine::Component,
         FIELDS(memberIsInGroupObjects, memberIsNotInGroupObjects, memberIsLeaderObjects, memberIsNotLeaderObjects,
                owningCharacterCanKickObjects, owningCharacterCannotKickObjects));
DESCRIBE(Korvane::MMO::UIPartyMatchMakingStatus, Engine::Component, FIELDS(isInPartySigns, notInPartySigns));

namespace Korvane::MMO {

namespace ui_party_match_making_cpp {

constexpr std::string_view LogTag = "UIPartyMatchMakingManager";

void SetAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

/// The joined room's state; an empty one without a room, or once it was left.
PartyMatchMaking::RoomState StateOf(const Engine::Ref<PartyMatchMakingRoomManager>& manager)
{
    // Returned by value, so callers can iterate it while the manager's state moves on. The default
    // state lets them loop over players or read settings without checking for a room first.
    return manager && manager->IsConnected() ? manager->State() : PartyMatchMaking::RoomState{};
}

template <class Owner, class... Args>
void Listen(Engine::Event<Args...>& event, Owner& owner, void (Owner::*handler)(Args...))
{
    // The removal comes first so that a second enable with no disable between does not register
    // the handler twice and run each rebuild twice.
    event.RemoveListener(owner, handler);
    event.AddListener(owner, handler);
}

}  // namespace ui_party_match_making_cpp

Engine::Ref<PartyMatchMakingRoomManager> UIPartyMatchMakingManager::RoomManager()
{
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    return client ? client->PartyMatchMakingRoomManager() : nullptr;
}

int UIPartyMatchMakingManager::GetMaxMemberAmount()
{
    // One branch builds a temporary, so the whole conditional yields one; binding it to the const
    // reference keeps it alive to the end of the function.
    const Engine::Ref<SocialSystemSetting>& setting = GameInstance::Singleton()
                                                          ? GameInstance::Singleton()->SocialSystemSetting()
                                                          : Engine::Ref<SocialSystemSetting>();
    return setting ? setting->maxPartyMember : 0;
}

// Nobody leads while the room is not connected. CanKick returns this same answer, so a change here
// also changes who may kick.
bool UIPartyMatchMakingManager::IsLeader(const std::string& characterId)
{
    const Engine::Ref<PartyMatchMakingRoomManager> manager = RoomManager();
    return manager && manager->IsConnected() && manager->State().leaderId == characterId;
}

bool UIPartyMatchMakingManager::OwningCharacterIsLeader()
{
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    return character && IsLeader(character->Id());
}

bool UIPartyMatchMakingManager::OwningCharacterCanKick()
{
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    return character && CanKick(character->Id());
}

// Draws first, then subscribes. The events only report later changes, so these updates are what
// show a room joined before the page was enabled.
void UIPartyMatchMakingManager::OnEnable()
{
    UISocialGroup<UISocialCharacter>::OnEnable();
    UpdatePlayers();
    UpdateSettingUIs();
    UpdateRoomUIs();
    using Manager = PartyMatchMakingRoomManager;
    using Self = UIPartyMatchMakingManager;
    using ui_party_match_making_cpp::Listen;
    // The events belong to the manager's class, not to an instance, so subscribing works even
    // while RoomManager() is null. Each line needs its matching removal in OnDisable.
    Listen(Manager::OnLeaderIdChange, *this, &Self::OnLeaderIdChange);
    Listen(Manager::OnSettingsChange, *this, &Self::OnSettingsChange);
    Listen(Manager::OnPlayersChange, *this, &Self::OnPlayersChange);
    Listen(Manager::OnPlayerAdd, *this, &Self::OnPlayerAdd);
    Listen(Manager::OnPlayerChange, *this, &Self::OnPlayerChange);
    Listen(Manager::OnPlayerRemove, *this, &Self::OnPlayerRemove);
    Listen(Manager::OnLeave, *this, &Self::OnLeave);
}

// The static events outlast this page, so a handler left registered would go on rebuilding a
// disabled page.
void UIPartyMatchMakingManager::OnDisable()
{
    UISocialGroup<UISocialCharacter>::OnDisable();
    using Manager = PartyMatchMakingRoomManager;
    using Self = UIPartyMatchMakingManager;
    Manager::OnLeaderIdChange.RemoveListener(*this, &Self::OnLeaderIdChange);
    Manager::OnSettingsChange.RemoveListener(*this, &Self::OnSettingsChange);
    Manager::OnPlayersChange.RemoveListener(*this, &Self::OnPlayersChange);
    Manager::OnPlayerAdd.RemoveListener(*this, &Self::OnPlayerAdd);
    Manager::OnPlayerChange.RemoveListener(*this, &Self::OnPlayerChange);
    Manager::OnPlayerRemove.RemoveListener(*this, &Self::OnPlayerRemove);
    Manager::OnLeave.RemoveListener(*this, &Self::OnLeave);
}

// The value is stored before the send because SendChangeSetting takes no arguments. The other
// settings keep their values, and without a manager the call does nothing.
void UIPartyMatchMakingManager::SetShareExp(bool isShareExp)
{
    if (const Engine::Ref<PartyMatchMakingRoomManager> manager = RoomManager()) {
        manager->CurrentSetting.shareExp = isShareExp;
        manager->SendChangeSetting();
    }
}

void UIPartyMatchMakingManager::SetShareItem(bool isShareItem)
{
    if (const Engine::Ref<PartyMatchMakingRoomManager> manager = RoomManager()) {
        manager->CurrentSetting.shareItem = isShareItem;
        manager->SendChangeSetting();
    }
}

void UIPartyMatchMakingManager::SetChannelId(const std::string& channelId)
{
    if (const Engine::Ref<PartyMatchMakingRoomManager> manager = RoomManager()) {
        manager->CurrentSetting.channelId = channelId;
        manager->SendChangeSetting();
    }
}

void UIPartyMatchMakingManager::OnClickChangeSetting()
{
    const Engine::Ref<PartyMatchMakingRoomManager> manager = RoomManager();
    if (uiPartySetting && manager)
        uiPartySetting->Show(manager->CurrentSetting.shareExp, manager->CurrentSetting.shareItem);
}

void UIPartyMatchMakingManager::OnClickStart()
{
    if (const Engine::Ref<PartyMatchMakingRoomManager> manager = RoomManager())
        manager->SendStart();
}

// Runs the coroutine detached. The page learns that the room was left through OnLeave, not through
// the end of this task.
void UIPartyMatchMakingManager::OnClickLeave()
{
    Leave().Forget();
}

Engine::Task<> UIPartyMatchMakingManager::Leave()
{
    if (const Engine::Ref<PartyMatchMakingRoomManager> manager = RoomManager())
        co_await manager->Leave(true);
}

void UIPartyMatchMakingManager::UpdatePlayers()
{
    // Hides all entries first; ShowMember shows the used ones again. When a party shrinks from
    // three members to two, slot 2 stays hidden.
    for (const Engine::Ref<UISocialCharacter>& entry : memberInfoUIs)
        if (entry)
            entry->Hide();
    for (const Engine::Ref<Engine::Transform>& container : memberContainers)
        if (container)
            for (std::size_t i = 0; i < container->ChildCount(); ++i)
                Engine::Destroy(container->GetChild(i).Owner());
    // Slots follow iteration order and are not bound to a player's key, so a member may change
    // slot between rebuilds. The temporary state lives until the loop ends, since the range refers
    // to its member.
    std::size_t slot = 0;
    for (const auto& [key, player] : ui_party_match_making_cpp::StateOf(RoomManager()).players)
        ShowMember(slot++, player);
}

// The model stand and the social entry are independent, and a slot beyond either list skips that
// half. With two containers and four entries, slot 3 gets an entry but no model.
void UIPartyMatchMakingManager::ShowMember(std::size_t slot, const PartyMatchMaking::Player& player)
{
    // Errors are caught per member, so one player's unreadable data does not keep UpdatePlayers
    // from showing the rest.
    try {
        const std::shared_ptr<PlayerCharacterData> character = PartyMatchMaking::PlayerDataSerializer::To(player.data);
        if (slot < memberContainers.size() && memberContainers[slot]) {
            BaseCharacterModel* model =
                PlayerCharacterDataExtensions::InstantiateModel(*character, *memberContainers[slot]);
            // Throwing skips the entry below as well, so a member whose model cannot be made also
            // stays hidden in the list.
            if (!model)
                throw std::runtime_error("no character template for entity " + std::to_string(character->EntityId()));
            PlayerCharacterDataExtensions::SetupModelBodyParts(model, *character);
            model->SetEquipItemsImmediately(character->EquipItems().ToVector(),
                                            character->SelectableWeaponSets().ToVector(), character->EquipWeaponSet(),
                                            true);
            PlayerCharacterDataExtensions::SetupModelAppearances(model, *character);
        }
        if (slot < memberInfoUIs.size() && memberInfoUIs[slot]) {
            memberInfoUIs[slot]->SetData(SocialCharacterData::Create(*character));
            memberInfoUIs[slot]->Show();
        }
    } catch (const std::exception& error) {
        Engine::Log::Error(ui_party_match_making_cpp::LogTag, "Unable to instantiate character model. {}",
                           error.what());
    }
}

void UIPartyMatchMakingManager::UpdateSettingUIs()
{
    LoadSettings().Forget();
}

// Picks the setting in falling order: the room's text if it parses, else the manager's
// CurrentSetting, else a default one. The toggles are set at once, so they are filled even when
// the channel lookup is skipped or fails.
Engine::Task<> UIPartyMatchMakingManager::LoadSettings()
{
    // The page may be destroyed during this wait, so no member may be touched before the IsAlive
    // check.
    co_await Engine::Wait::NextFrame();
    if (!IsAlive())
        co_return;
    const Engine::Ref<PartyMatchMakingRoomManager> manager = RoomManager();
    PartyMatchMaking::Setting setting = manager ? manager->CurrentSetting : PartyMatchMaking::Setting{};
    const std::string text = ui_party_match_making_cpp::StateOf(manager).settings;
    // The assignment happens only once FromJson has returned, so a failed parse leaves the
    // fallback setting whole.
    if (!IsBlank(text)) {
        try {
            setting = PartyMatchMaking::Setting::FromJson(text);
        } catch (const std::invalid_argument&) {
            // Another member's text that does not read: the manager's own setting stands.
        }
    }
    SocialToggles::Set(toggleShareExp, setting.shareExp);
    SocialToggles::Set(toggleShareItem, setting.shareItem);
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (IsBlank(setting.channelId) || !client || !client->GateRestClient())
        co_return;
    // This second wait needs its own IsAlive check, which must come before uiChannel is read.
    const auto result = co_await client->GateRestClient()->GetGame(setting.channelId);
    // A success whose body is not a channel record is a failure too: the entry keeps what it showed.
    if (!IsAlive() || RestRecords::IsError(result) || !result.HasContent() || !uiChannel)
        co_return;
    const GateRestClient::ChannelDto& channel = result.Content();
    MapChannelEntry entry;
    entry.id = setting.channelId;
    entry.title = channel.title;
    entry.description = channel.description;
    entry.tag = channel.tag;
    entry.mapId = channel.mapId;
    entry.connections = channel.players;
    entry.maxConnections = channel.maxPlayers;
    // Only the presence of a password is passed on; a missing one and a blank one both count as
    // none.
    entry.hasPassword = !IsBlank(channel.password.value_or(std::string()));
    uiChannel->SetData(entry);
}

void UIPartyMatchMakingManager::UpdateRoomUIs()
{
    const Engine::Ref<PartyMatchMakingRoomManager> manager = RoomManager();
    if (uiTextRoomId)
        uiTextRoomId->SetText(manager && manager->IsConnected() ? manager->Room()->Id() : std::string());
}

void UIPartyMatchMakingManager::OnLeaderIdChange(PartyMatchMakingRoomManager&, const std::string&, const std::string&)
{
    UpdateUIs();
    UpdatePlayers();
}

void UIPartyMatchMakingManager::OnSettingsChange(PartyMatchMakingRoomManager&, const std::string&, const std::string&)
{
    UpdateSettingUIs();
}

void UIPartyMatchMakingManager::OnPlayersChange(PartyMatchMakingRoomManager&,
                                                const tsl::ordered_map<std::string, PartyMatchMaking::Player>&,
                                                const tsl::ordered_map<std::string, PartyMatchMaking::Player>&)
{
    UpdatePlayers();
}

void UIPartyMatchMakingManager::OnPlayerAdd(PartyMatchMakingRoomManager&, const std::string&,
                                            const PartyMatchMaking::Player&)
{
    UpdatePlayers();
}

void UIPartyMatchMakingManager::OnPlayerChange(PartyMatchMakingRoomManager&, const std::string&,
                                               const PartyMatchMaking::Player&)
{
    UpdatePlayers();
}

void UIPartyMatchMakingManager::OnPlayerRemove(PartyMatchMakingRoomManager&, const std::string&,
                                               const PartyMatchMaking::Player&)
{
    UpdatePlayers();
}

void UIPartyMatchMakingManager::OnLeave(PartyMatchMakingRoomManager&)
{
    onLeaveEvent.Invoke();
}

void UIPartyMatchMakingInvitee::OnEnable()
{
    auto& received = MapNetworkManager::OnPartyMatchMakingInvitationReceived();
    received.RemoveListener(*this, &UIPartyMatchMakingInvitee::OnInvitationReceived);
    received.AddListener(*this, &UIPartyMatchMakingInvitee::OnInvitationReceived);
}

void UIPartyMatchMakingInvitee::OnDisable()
{
    MapNetworkManager::OnPartyMatchMakingInvitationReceived().RemoveListener(
        *this, &UIPartyMatchMakingInvitee::OnInvitationReceived);
}

// An invitation that arrives while a room is connected, or with no popup assigned, is dropped and
// not kept for later.
void UIPartyMatchMakingInvitee::OnInvitationReceived(const PartyMatchMakingInvitationMessage& message)
{
    const Engine::Ref<PartyMatchMakingRoomManager> manager = UIPartyMatchMakingManager::RoomManager();
    if ((manager && manager->IsConnected()) || !uiPartyInvitation)
        return;
    // The popup gets the original message as well, because the general data filled below describes
    // only the inviter: its party id is 0 and both share flags are off.
    uiPartyInvitation->SetPartyMatchMakingInvitationMessage(message);
    PartyInvitationData invitation;
    invitation.InviterId = message.inviterId;
    invitation.InviterName = message.inviterName;
    invitation.InviterLevel = message.inviterLevel;
    invitation.PartyId = 0;
    invitation.ShareExp = false;
    invitation.ShareItem = false;
    uiPartyInvitation->SetData(invitation);
    uiPartyInvitation->Show();
}

void UISocialCharacterMatchMakingStatus::Awake()
{
    _uiSocialCharacter = Owner().GetComponent<UISocialCharacter>();
}

// Polls the room instead of following events, so an entry given another character is corrected at
// the next update. Without a connected room all three flags stay false and the negative signs
// show.
void UISocialCharacterMatchMakingStatus::Update()
{
    const Engine::Ref<PartyMatchMakingRoomManager> manager = UIPartyMatchMakingManager::RoomManager();
    bool isInGroup = false;
    bool isLeader = false;
    bool owningIsLeader = false;
    if (manager && manager->IsConnected()) {
        const PartyMatchMaking::RoomState state = manager->State();
        const std::string id = _uiSocialCharacter ? _uiSocialCharacter->Data().id : std::string();
        for (const auto& [key, player] : state.players) {
            // An entry may carry the user id or the character id. With userId u3, id c7 and
            // leaderId u3, an entry holding c7 matches here, and the next test still finds it to
            // be the leader through u3.
            if (id != player.userId && id != player.id)
                continue;
            isLeader = state.leaderId == player.userId || state.leaderId == player.id;
            isInGroup = true;
            break;
        }
        if (const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter())
            owningIsLeader = state.leaderId == character->Id() || state.leaderId == character->UserId();
    }
    using ui_party_match_making_cpp::SetAll;
    // Each flag drives two lists with opposite values, so both must be set together or the signs
    // would contradict each other.
    SetAll(memberIsInGroupObjects, isInGroup);
    SetAll(memberIsNotInGroupObjects, !isInGroup);
    SetAll(memberIsLeaderObjects, isLeader);
    SetAll(memberIsNotLeaderObjects, !isLeader);
    SetAll(owningCharacterCanKickObjects, owningIsLeader);
    SetAll(owningCharacterCannotKickObjects, !owningIsLeader);
}

void UIPartyMatchMakingStatus::Start()
{
    _uiSocialCharacter = Owner().GetComponent<UISocialCharacter>();
}

// Repeats the fixed state on each update, so a change made elsewhere lasts only until the next
// one. The ActiveSelf tests limit SetActive to signs in the wrong state.
void UIPartyMatchMakingStatus::Update()
{
    for (const Engine::Ref<Engine::SceneObject>& sign : isInPartySigns)
        if (sign && sign->ActiveSelf())
            sign->SetActive(false);
    for (const Engine::Ref<Engine::SceneObject>& sign : notInPartySigns)
        if (sign && !sign->ActiveSelf())
            sign->SetActive(true);
}

}  // namespace Korvane::MMO
