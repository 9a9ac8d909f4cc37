/*
 * Shows the respawn panel while the watched character is dead and carries out the respawn request.
 * Every Update fetches the character from uiCharacter again, decides on visibility and rewrites
 * countdown and price, so OnClickRespawn works with the character found by the last update. A
 * click sends the request, and a successful answer in ResponseRespawn fills the watched
 * character's HP. The panel hides on the first update that reads an HP of 1 or more.
 */
#include "client/ui/character/ui_character_respawning.h"

#include "client/ui/character/ui_character.h"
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
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"

#include <algorithm>

DESCRIBE(Korvane::UICharacterRespawning, Korvane::UIBase,
         FIELDS(formatKeyCountDown, formatKeyPrice, uiCharacter, buttonRespawn, uiTextCountDown, uiTextPrice,
                countingDownObjects, notCountingDownObjects, onRespawnRequest, onRespawnSuccess),
         METHODS(OnClickRespawn));

namespace Korvane {

namespace ui_character_respawning_cpp {

void SetActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool isActive)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(isActive);
}

// Takes a 64-bit value so that the countdown and the price can share it; the number is formatted
// first and then placed into the localised text.
void SetLabel(const Engine::Ref<TextWrapper>& label, const UILocaleKeySetting& format, std::int64_t value)
{
    if (label)
        label->SetText(Engine::Strings::Format(format.ToFormat(), Engine::Strings::FormatNumber(value, "N0")));
}

// Compares ids, not pointers, because the view may hold a different object for the same character.
// It is false while nobody is playing.
bool IsPlaying(const IPlayerCharacterData& record)
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    return playing && playing->Id() == record.Id();
}

}  // namespace ui_character_respawning_cpp

void UICharacterRespawning::OnEnable()
{
    UIBase::OnEnable();
    if (buttonRespawn) {
        // Removing first keeps a repeated OnEnable from registering the button twice, which would
        // send two requests for one click.
        buttonRespawn->onClick.RemoveListener(*this, &UICharacterRespawning::OnClickRespawn);
        buttonRespawn->onClick.AddListener(*this, &UICharacterRespawning::OnClickRespawn);
    }
}

void UICharacterRespawning::OnDestroy()
{
    if (buttonRespawn)
        buttonRespawn->onClick.RemoveListeners(*this);
    _playerCharacterData = nullptr;
    UIBase::OnDestroy();
}

void UICharacterRespawning::Update()
{
    UpdateState();
}

void UICharacterRespawning::UpdateState()
{
    // The cast gives null for character data that is not a player's, for example a monster's, and
    // the panel then stays hidden.
    _playerCharacterData =
        uiCharacter ? std::dynamic_pointer_cast<IPlayerCharacterData>(uiCharacter->Data().Get()) : nullptr;
    if (!_playerCharacterData) {
        Hide();
        return;
    }
    // For the playing character HP is read from the live record, since the object in uiCharacter
    // may be another one with the same id and an older value. Dead means HP below 1.
    const bool dead = ui_character_respawning_cpp::IsPlaying(*_playerCharacterData)
                          ? GameInstance::PlayingCharacter()->CurrentHp() < 1
                          : _playerCharacterData->CurrentHp() < 1;
    if (!dead) {
        Hide();
        return;
    }
    Show();
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const std::int64_t duration = instance ? instance->RespawnDuration() : 0;
    // With a duration of 10, a death at 1000 and a clock at 1004, 6 seconds remain; from 1010 on
    // the result is zero or negative and is clamped to 0. The sum is made in 64 bits, and the
    // upper bound keeps the cast to 32 bits in range.
    const std::int64_t remaining = duration + _playerCharacterData->LastDeadTime() - Engine::Time::UnixSeconds();
    _countDown = static_cast<std::int32_t>(std::clamp<std::int64_t>(remaining, 0, INT32_MAX));
    ui_character_respawning_cpp::SetLabel(uiTextCountDown, formatKeyCountDown, _countDown);
    ui_character_respawning_cpp::SetLabel(uiTextPrice, formatKeyPrice, instance ? instance->RespawnPrice() : 0);
    // The two conditions are opposites, so one group is shown exactly when the other is hidden,
    // with the switch at 0.
    ui_character_respawning_cpp::SetActive(countingDownObjects, _countDown > 0);
    ui_character_respawning_cpp::SetActive(notCountingDownObjects, _countDown < 1);
}

// Acts only while the panel is visible and the watched character is the one being played; a click
// for another character does nothing.
void UICharacterRespawning::OnClickRespawn()
{
    if (!IsVisible() || !_playerCharacterData || !ui_character_respawning_cpp::IsPlaying(*_playerCharacterData))
        return;
    // Raised before the handlers are looked up, so listeners hear of the click even when there is
    // no handler and nothing is sent.
    onRespawnRequest.Invoke();
    const Engine::Ref<IClientCharacterHandlers>& senders = GameInstance::ClientCharacterHandlers();
    if (!senders)
        return;
    RequestRespawnMessage request;
    request.option = 0;
    // The answer comes later, when the panel may be gone, so the callback tests its reference
    // before using it.
    senders->RequestRespawn(request, [self = Engine::Ref<UICharacterRespawning>(*this)](
                                         Engine::ResponseHandlerData& handler, Engine::ResponseCode code,
                                         const ResponseRespawnMessage& response) {
        if (self)
            self->ResponseRespawn(handler, code, response);
    });
}

void UICharacterRespawning::ResponseRespawn(Engine::ResponseHandlerData&, Engine::ResponseCode responseCode,
                                            const ResponseRespawnMessage& response)
{
    // A true result means that the response has been dealt with as a failure: no success event is
    // raised and HP stays unchanged.
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(responseCode, response.message))
        return;
    onRespawnSuccess.Invoke();
    // The watched character is read again, because uiCharacter may show another one than when the
    // request was sent. If no caches are found for it, its HP is left alone.
    const std::shared_ptr<ICharacterData> watched = uiCharacter ? uiCharacter->Data().Get() : nullptr;
    if (!watched)
        return;
    if (const Engine::Ref<CharacterDataCache> caches = CharacterDataCacheManager::GetCaches(*watched))
        watched->SetCurrentHp(caches->MaxHp());
}

}  // namespace Korvane
