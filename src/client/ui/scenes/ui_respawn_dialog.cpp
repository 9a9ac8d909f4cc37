/*
 * Turns the playing character's time of death into two countdowns, paints them on labels and
 * object groups, and sends the respawn request. UpdateState picks the visibility from the
 * character's HP and then calls RefreshCounts, which works both counts out afresh from the clock,
 * so no error builds up between frames. A click is judged by the allow count that the latest
 * refresh stored. The reply to the request comes back through ResponseRespawn, which raises the
 * success event.
 */
#include "client/ui/scenes/ui_respawn_dialog.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/number_format.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/records/character_request_records.h"

#include <algorithm>

DESCRIBE(Korvane::UIRespawnDialog, Korvane::UIBase,
         FIELDS(formatKeyCountDown, formatKeyPrice, formatKeyAllowCountDown, buttonRespawn, uiTextCountDown,
                uiTextPrice, uiTextAllowCountDown, countingDownObjects, notCountingDownObjects, allowToSpawnObjects,
                notAllowToSpawnObjects, onRespawnRequest, onRespawnSuccess),
         METHODS(OnClickRespawn));

namespace Korvane {

namespace ui_respawn_dialog_cpp {

void SetActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool isActive)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(isActive);
}

void SetLabel(const Engine::Ref<TextWrapper>& label, const UILocaleKeySetting& format, std::int64_t value)
{
    if (label)
        label->SetText(Engine::Strings::Format(format.ToFormat(), Engine::Strings::FormatNumber(value, "N0")));
}

}  // namespace ui_respawn_dialog_cpp

void UIRespawnDialog::OnEnable()
{
    UIBase::OnEnable();
    if (buttonRespawn) {
        // Removing before adding keeps one registration however often the dialog is enabled; a
        // second one would send two requests for one click.
        buttonRespawn->onClick.RemoveListener(*this, &UIRespawnDialog::OnClickRespawn);
        buttonRespawn->onClick.AddListener(*this, &UIRespawnDialog::OnClickRespawn);
    }
    // Shown by the manager: the labels are right from the first frame, not one frame later.
    RefreshCounts();
}

void UIRespawnDialog::OnDestroy()
{
    if (buttonRespawn)
        buttonRespawn->onClick.RemoveListeners(*this);
    UIBase::OnDestroy();
}

void UIRespawnDialog::Update()
{
    UpdateState();
}

void UIRespawnDialog::UpdateState()
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    // Death here means HP below 1. A missing character hides the dialog as well.
    if (!playing || playing->CurrentHp() >= 1) {
        Hide();
        return;
    }
    Show();
    RefreshCounts();
}

void UIRespawnDialog::RefreshCounts()
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    if (!playing)
        return;
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const std::int64_t now = Engine::Time::UnixSeconds();
    const std::int64_t dead = playing->LastDeadTime();
    const std::int64_t duration = instance ? instance->RespawnDuration() : 0;
    const std::int64_t allowDelay = instance ? instance->RespawnAllowDelay() : 0;
    // With a duration of 30, a death at 1000 and a clock at 1012, this gives 18; from 1030 on it
    // stays 0. Clamping the 64-bit result first keeps the cast from wrapping.
    _countDown = static_cast<std::int32_t>(std::clamp<std::int64_t>(duration + dead - now, 0, INT32_MAX));
    _allowCountDown = static_cast<std::int32_t>(std::clamp<std::int64_t>(allowDelay + dead - now, 0, INT32_MAX));
    ui_respawn_dialog_cpp::SetLabel(uiTextCountDown, formatKeyCountDown, _countDown);
    ui_respawn_dialog_cpp::SetLabel(uiTextPrice, formatKeyPrice, instance ? instance->RespawnPrice() : 0);
    ui_respawn_dialog_cpp::SetLabel(uiTextAllowCountDown, formatKeyAllowCountDown, _allowCountDown);
    // Counts are whole and never negative, so "> 0" and "< 1" are exact opposites and one list of
    // each pair is active.
    ui_respawn_dialog_cpp::SetActive(countingDownObjects, _countDown > 0);
    ui_respawn_dialog_cpp::SetActive(notCountingDownObjects, _countDown < 1);
    ui_respawn_dialog_cpp::SetActive(allowToSpawnObjects, _allowCountDown < 1);
    ui_respawn_dialog_cpp::SetActive(notAllowToSpawnObjects, _allowCountDown > 0);
}

void UIRespawnDialog::OnClickRespawn()
{
    if (!IsVisible() || _allowCountDown >= 1)
        return;
    // Raised before the handlers are looked up, so listeners hear of the click even when no
    // request can be sent.
    onRespawnRequest.Invoke();
    const Engine::Ref<IClientCharacterHandlers>& senders = GameInstance::ClientCharacterHandlers();
    if (!senders)
        return;
    RequestRespawnMessage request;
    request.option = 0;
    senders->RequestRespawn(request, [self = Engine::Ref<UIRespawnDialog>(*this)](
                                         Engine::ResponseHandlerData& handler, Engine::ResponseCode code,
                                         const ResponseRespawnMessage& response) {
        // The handle is tested when the reply arrives, so a reply for a dialog that can no longer
        // be reached is dropped.
        if (self)
            self->ResponseRespawn(handler, code, response);
    });
}

void UIRespawnDialog::ResponseRespawn(Engine::ResponseHandlerData&, Engine::ResponseCode responseCode,
                                      const ResponseRespawnMessage& response)
{
    // A true result means the helper has dealt with the response, so the success event is not
    // raised.
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(responseCode, response.message))
        return;
    onRespawnSuccess.Invoke();
}

}  // namespace Korvane
