/*
 * Shows the party and guild invitation panels when the client response actions report an
 * invitation. BindInvitationNotices subscribes this HUD to both notices or takes it off them, and
 * each handler fills its panel before showing it.
 */
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/scenes/ui_scene_gameplay.h"
#include "game/network/client_response_actions.h"
#include "game/rules/guild_data.h"
#include "game/rules/party_data.h"

namespace Korvane {

void UISceneGameplay::BindInvitationNotices(bool bind)
{
    // Both listeners are removed even when binding, so binding twice leaves one subscription each
    // and an invitation is handled once.
    ClientPartyActions::onNotifyPartyInvitation().RemoveListener(*this, &UISceneGameplay::OnNotifyPartyInvitation);
    ClientGuildActions::onNotifyGuildInvitation().RemoveListener(*this, &UISceneGameplay::OnNotifyGuildInvitation);
    if (!bind)
        return;
    ClientPartyActions::onNotifyPartyInvitation().AddListener(*this, &UISceneGameplay::OnNotifyPartyInvitation);
    ClientGuildActions::onNotifyGuildInvitation().AddListener(*this, &UISceneGameplay::OnNotifyGuildInvitation);
}

void UISceneGameplay::OnNotifyPartyInvitation(const PartyInvitationData& invitation)
{
    if (!uiPartyInvitation)
        return;
    uiPartyInvitation->SetData(invitation);
    uiPartyInvitation->Show();
}

void UISceneGameplay::OnNotifyGuildInvitation(const GuildInvitationData& invitation)
{
    if (!uiGuildInvitation)
        return;
    uiGuildInvitation->SetData(invitation);
    uiGuildInvitation->Show();
}

}  // namespace Korvane
