// The party dialogs' buttons that act on the party match-making room instead of the map server's party.

#include "client/ui/social/social_request.h"
#include "client/ui/social/ui_party.h"
#include "client/ui/social/ui_party_create.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/mmo/rooms/party_match_making_room_manager.h"

#include <functional>

namespace Korvane {

namespace party_match_making_actions_cpp {

// Null without a client instance, so callers have one test for both a missing client and a missing
// manager.
Engine::Ref<MMO::PartyMatchMakingRoomManager> RoomManager()
{
    const Engine::Ref<MMO::MMOClientInstance> client = MMO::MMOClientInstance::Singleton();
    return client ? client->PartyMatchMakingRoomManager() : nullptr;
}

/// A playing character that is alive may enter a room; out of a map-server party first, going on only once that
/// leave succeeded.
void AfterLeavingParty(const std::function<void()>& next)
{
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    if (!character || character->CurrentHp() < 1)
        return;
    if (!GameInstance::JoinedParty()) {
        next();
        return;
    }
    // The leave is answered later, so the next step travels in the callback; a refused leave ends
    // the whole action here.
    SocialRequest::Send(GameInstance::ClientPartyHandlers(), &IClientPartyHandlers::RequestLeaveParty, EmptyMessage{},
                        &ClientPartyActions::ResponseLeaveParty, [next](bool succeeded) {
                            if (succeeded)
                                next();
                        });
}

}  // namespace party_match_making_actions_cpp

void UIPartyCreate::OnClickCreateForMatchMaking()
{
    // The dialog may be gone by the time the leave is answered, so the reference is tested before
    // the room is created.
    party_match_making_actions_cpp::AfterLeavingParty([self = Engine::RefTo(*this)] {
        if (self)
            self->CreateForMatchMaking().Forget();
    });
}

// Leaves the current room, creates a new one, then sends it the settings chosen in the dialog. The
// order matters: the settings can go out only once the manager is connected to the new room.
Engine::Task<> UIPartyCreate::CreateForMatchMaking()
{
    const Engine::Ref<MMO::PartyMatchMakingRoomManager> manager = party_match_making_actions_cpp::RoomManager();
    if (!manager)
        co_return;
    if (manager->IsConnected())
        co_await manager->Leave(true);
    co_await manager->Create();
    // Both manager and dialog can disappear during the waits, so they are tested again; a manager
    // that is not connected means there is no room to set up.
    if (!manager || !manager->IsConnected())
        co_return;
    MMO::PartyMatchMaking::Setting setting;
    // The toggles belong to the dialog and are read only while it is alive; otherwise both values
    // are sent as off.
    setting.shareExp = IsAlive() && SocialToggles::IsOn(toggleShareExp);
    setting.shareItem = IsAlive() && SocialToggles::IsOn(toggleShareItem);
    manager->CurrentSetting = setting;
    manager->SendChangeSetting();
    if (!IsAlive())
        co_return;
    // Listeners hear of the new room before the dialog hides, and only after its settings were
    // sent.
    onMatchMakingCreatedEvent.Invoke();
    Hide();
}

void UIPartyInvitation::OnClickAcceptPartyMatchMakingInvitation()
{
    party_match_making_actions_cpp::AfterLeavingParty([self = Engine::RefTo(*this)] {
        if (self)
            self->AcceptPartyForMatchMaking().Forget();
    });
}

Engine::Task<> UIPartyInvitation::AcceptPartyForMatchMaking()
{
    const Engine::Ref<MMO::PartyMatchMakingRoomManager> manager = party_match_making_actions_cpp::RoomManager();
    if (!manager)
        co_return;
    // Unlike creating, accepting does not leave a room the player is already in: the invitation
    // just closes and no event is raised.
    if (manager->IsConnected()) {
        Hide();
        co_return;
    }
    co_await manager->JoinById(_partyMatchMakingInvitationMessage.roomId);
    // A join that did not connect leaves the invitation open, so it can be accepted again.
    if (!IsAlive() || !manager || !manager->IsConnected())
        co_return;
    onMatchMakingJoinedEvent.Invoke();
    Hide();
}

// Declining is local: nothing is sent to the room or to the inviting player.
void UIPartyInvitation::OnClickDeclinePartyMatchMakingInvitation()
{
    Hide();
}

void UIPartySetting::OnClickSettingForMatchMaking()
{
    const Engine::Ref<MMO::PartyMatchMakingRoomManager> manager = party_match_making_actions_cpp::RoomManager();
    if (!manager || !manager->IsConnected())
        return;
    // Edits the current setting in place, where creating a room replaces it as a whole. Without a
    // connected room the dialog stays open and nothing changes.
    manager->CurrentSetting.shareExp = SocialToggles::IsOn(toggleShareExp);
    manager->CurrentSetting.shareItem = SocialToggles::IsOn(toggleShareItem);
    manager->SendChangeSetting();
    Hide();
}

}  // namespace Korvane
