#pragma once

#include "client/ui/character/ui_gage_value.h"
#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "game/instance/ui_locale_key_setting.h"
#include "game/rules/social_group_data.h"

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
    // TODO(services/mmo/rooms): OnClickCreateForMatchMaking (leave the map-server party first, then leave any room,
    // create one and send the chosen setting), once the party match-making room manager exists.

protected:
    void OnDestroy() override;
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
    // TODO(services/mmo/rooms): OnClickAcceptPartyMatchMakingInvitation and its decline, with the stored
    // match-making invitation message, once the party match-making room manager exists.

protected:
    void UpdateData() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    double _showedTime = 0;
};

namespace InvitationCountdown {
/// The gauge runs down from full; the signs swap once `elapsed` passes `timeout`.
void Show(UIGageValue& gauge, const std::vector<Engine::Ref<Engine::SceneObject>>& timeoutSigns,
          const std::vector<Engine::Ref<Engine::SceneObject>>& notTimeoutSigns, float timeout, float elapsed);
}  // namespace InvitationCountdown

}  // namespace Korvane
