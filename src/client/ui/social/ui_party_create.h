#pragma once

#include "client/ui/character/ui_gage_value.h"
#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "game/character/social_messages.h"
#include "game/instance/ui_locale_key_setting.h"
#include "game/rules/social_group_data.h"

#include <utility>
#include <vector>

namespace Engine {
class SceneObject;
class Toggle;
}  // namespace Engine

namespace Korvane {

class TextWrapper;

/// Starts a party on the map server with the two sharing flags chosen; hidden after a success.
class UIPartyCreate : public UIBase {
public:
    Engine::Ref<Engine::Toggle> toggleShareExp;
    Engine::Ref<Engine::Toggle> toggleShareItem;
    Engine::AuthoredEvent<> onMatchMakingCreatedEvent;

    void Show(bool shareExp, bool shareItem);
    using UIBase::Show;
    void OnClickCreate();
    /// Leaves the map-server party first (on success only goes on), then any match-making room, creates one and
    /// sends the chosen setting; hidden once the room is joined.
    void OnClickCreateForMatchMaking();

protected:
    void OnDestroy() override;

private:
    Engine::Task<> CreateForMatchMaking();
};

/// A received party invitation: the inviter's name and level and a gauge that runs down over the settings' time-out.
/// The time-out only swaps the signs; both buttons keep working and the server judges a late answer. The countdown
/// starts when the popup is enabled, so a newer invitation shown in an open popup keeps the running countdown.
class UIPartyInvitation : public UISelectionEntry<PartyInvitationData> {
public:
    UILocaleKeySetting formatKeyName{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyLevel{UIFormatKeys::UI_FORMAT_LEVEL};
    Engine::Ref<TextWrapper> uiTextName;
    Engine::Ref<TextWrapper> uiTextLevel;
    UIGageValue uiTimeoutGage;
    std::vector<Engine::Ref<Engine::SceneObject>> timeoutSigns;
    std::vector<Engine::Ref<Engine::SceneObject>> notTimeoutSigns;
    Engine::AuthoredEvent<> onMatchMakingJoinedEvent;

    void OnClickAccept();
    /// Hides the popup at once; a failed answer still shows the error dialog.
    void OnClickDecline();
    /// Joins the stored invitation's room (leaving the map-server party first); already in a room, only hides.
    void OnClickAcceptPartyMatchMakingInvitation();
    /// Hides the popup; nothing is sent.
    void OnClickDeclinePartyMatchMakingInvitation();
    /// The match-making invitation being shown, written by the match-making invitee.
    const Korvane::PartyMatchMakingInvitationMessage& PartyMatchMakingInvitationMessage() const noexcept
    {
        return _partyMatchMakingInvitationMessage;
    }
    void SetPartyMatchMakingInvitationMessage(Korvane::PartyMatchMakingInvitationMessage value)
    {
        _partyMatchMakingInvitationMessage = std::move(value);
    }

protected:
    void UpdateData() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> AcceptPartyForMatchMaking();

    double _showedTime = 0;
    Korvane::PartyMatchMakingInvitationMessage _partyMatchMakingInvitationMessage;
};

namespace InvitationCountdown {
/// The gauge runs down from full; the signs swap once `elapsed` passes `timeout`.
void Show(UIGageValue& gauge, const std::vector<Engine::Ref<Engine::SceneObject>>& timeoutSigns,
          const std::vector<Engine::Ref<Engine::SceneObject>>& notTimeoutSigns, float timeout, float elapsed);
}  // namespace InvitationCountdown

}  // namespace Korvane
