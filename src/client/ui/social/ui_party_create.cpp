/*
 * Holds the dialog that starts a party and the popup that shows a received invitation. Both copy
 * what they need into a request, send it through SocialRequest, and hide when the answer reports
 * success. The popup also notes the time at which it was enabled and on each update turns the time
 * since then into a gauge value and a choice between two sets of signs.
 */
#include "client/ui/social/ui_party_create.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/social/social_request.h"
#include "client/ui/social/ui_party.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/toggle.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/party_request_records.h"
#include "game/rules/social_system_setting.h"

DESCRIBE(Korvane::UIPartyCreate, Korvane::UIBase, FIELDS(toggleShareExp, toggleShareItem, onMatchMakingCreatedEvent),
         METHODS(OnClickCreate, OnClickCreateForMatchMaking));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIPartyInvitation,
                            FIELDS(formatKeyName, formatKeyLevel, uiTextName, uiTextLevel, uiTimeoutGage, timeoutSigns,
                                   notTimeoutSigns, onMatchMakingJoinedEvent),
                            METHODS(OnClickAccept, OnClickDecline, OnClickAcceptPartyMatchMakingInvitation,
                                    OnClickDeclinePartyMatchMakingInvitation));

namespace Korvane {

// With a timeout of 10, an elapsed time of 4 gives the gauge 6 of 10 and shows the not-timed-out
// signs. At exactly 10 the gauge gets 0 and those signs still show. At 12 the gauge is given -2
// and the timeout signs take over. The two comparisons are exact opposites, so one set is active
// at a time.
void InvitationCountdown::Show(UIGageValue& gauge, const std::vector<Engine::Ref<Engine::SceneObject>>& timeoutSigns,
                               const std::vector<Engine::Ref<Engine::SceneObject>>& notTimeoutSigns, float timeout,
                               float elapsed)
{
    gauge.Update(timeout - elapsed, timeout);
    for (const Engine::Ref<Engine::SceneObject>& sign : timeoutSigns)
        if (sign)
            sign->SetActive(elapsed > timeout);
    for (const Engine::Ref<Engine::SceneObject>& sign : notTimeoutSigns)
        if (sign)
            sign->SetActive(elapsed <= timeout);
}

void UIPartyCreate::Show(bool shareExp, bool shareItem)
{
    UIBase::Show();
    SocialToggles::Set(toggleShareExp, shareExp);
    SocialToggles::Set(toggleShareItem, shareItem);
}

void UIPartyCreate::OnClickCreate()
{
    // The toggles are read at the moment of the click, so changes made while the request is under
    // way do not affect it.
    RequestCreatePartyMessage request;
    request.shareExp = SocialToggles::IsOn(toggleShareExp);
    request.shareItem = SocialToggles::IsOn(toggleShareItem);
    const Engine::Ref<UIPartyCreate> self = Engine::RefTo(*this);
    SocialRequest::Send(GameInstance::ClientPartyHandlers(), &IClientPartyHandlers::RequestCreateParty, request,
                        &ClientPartyActions::ResponseCreateParty, [self](bool succeeded) {
                            // A failure leaves the dialog open with its toggles untouched, so the
                            // player can try again. The Ref test covers a dialog destroyed before
                            // the answer.
                            if (succeeded && self)
                                self->Hide();
                        });
}

void UIPartyCreate::OnDestroy()
{
    UIBase::OnDestroy();
    toggleShareExp = nullptr;
    toggleShareItem = nullptr;
    onMatchMakingCreatedEvent.RemoveAllListeners();
}

void UIPartyInvitation::UpdateData()
{
    FormattedLabel::Set(uiTextName, formatKeyName, Data().InviterName);
    FormattedLabel::Set(uiTextLevel, formatKeyLevel, FormattedLabel::N0(Data().InviterLevel));
}

void UIPartyInvitation::OnEnable()
{
    SelectionEntryBase::OnEnable();
    // Unscaled time keeps the countdown running at real speed when the game's time scale is
    // changed or set to zero.
    _showedTime = Engine::Time::UnscaledSeconds();
}

void UIPartyInvitation::Update()
{
    SelectionEntryBase::Update();
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // The limit is read again on every update, with 10 seconds standing in while the game instance
    // or its social settings are missing.
    const float timeout =
        instance && instance->SocialSystemSetting() ? instance->SocialSystemSetting()->PartyInvitationTimeout() : 10.0f;
    // The subtraction is done in double and only the small difference becomes a float. Converting
    // the two clock values first would lose fractions of a second after a long run.
    InvitationCountdown::Show(uiTimeoutGage, timeoutSigns, notTimeoutSigns, timeout,
                              static_cast<float>(Engine::Time::UnscaledSeconds() - _showedTime));
}

void UIPartyInvitation::OnClickAccept()
{
    // The party and inviter ids are copied into the request, so it no longer depends on the
    // entry's data once sent.
    RequestAcceptPartyInvitationMessage request;
    request.partyId = Data().PartyId;
    request.inviterId = Data().InviterId;
    const Engine::Ref<UIPartyInvitation> self = Engine::RefTo(*this);
    SocialRequest::Send(GameInstance::ClientPartyHandlers(), &IClientPartyHandlers::RequestAcceptPartyInvitation,
                        request, &ClientPartyActions::ResponseAcceptPartyInvitation, [self](bool succeeded) {
                            if (succeeded && self)
                                self->Hide();
                        });
}

void UIPartyInvitation::OnClickDecline()
{
    RequestDeclinePartyInvitationMessage request;
    request.partyId = Data().PartyId;
    request.inviterId = Data().InviterId;
    const Engine::Ref<UIPartyInvitation> self = Engine::RefTo(*this);
    SocialRequest::Send(GameInstance::ClientPartyHandlers(), &IClientPartyHandlers::RequestDeclinePartyInvitation,
                        request, &ClientPartyActions::ResponseDeclinePartyInvitation, [self](bool succeeded) {
                            if (succeeded && self)
                                self->Hide();
                        });
    // Does not wait for the answer. The request was filled from Data() beforehand, so hiding
    // cannot affect what is sent.
    Hide();
}

void UIPartyInvitation::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    uiTextName = nullptr;
    uiTextLevel = nullptr;
    uiTimeoutGage = UIGageValue{};
    timeoutSigns.clear();
    notTimeoutSigns.clear();
    onMatchMakingJoinedEvent.RemoveAllListeners();
}

}  // namespace Korvane
