/*
 * Turns game messages, reward notices and level-ups into text lines made from prefabs. The event
 * handlers build the text, putting amounts and titles into translated patterns, and AddMessage
 * creates the line and schedules its end, so no list of open lines is kept here. Subscriptions
 * follow two lifetimes: messages and rewards from OnEnable to OnDisable, the playing character
 * from Awake to OnDestroy.
 */
#include "client/ui/scenes/ui_game_message_handler.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/number_format.h"
#include "engine/base/time.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/data/base_game_data.h"
#include "game/data/currency.h"
#include "game/data/items/base_item.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/network/client_generic_actions.h"

DESCRIBE(Korvane::UIGameMessageHandler, Engine::Component,
         FIELDS(messagePrefab, rewardExpPrefab, rewardSoftCurrencyPrefab, rewardItemPrefab, rewardCurrencyPrefab,
                messageContainer, visibleDuration, errorMessageColor, formatKeyRewardExp, formatKeyRewardSoftCurrency,
                formatKeyRewardItem, formatKeyRewardCurrency, formatKeyLevelUp));

namespace Korvane {

namespace ui_game_message_handler_cpp {

// Takes 64 bits so that the 32-bit experience and item amounts and the 64-bit soft currency share
// one format.
std::string Amount(std::int64_t value)
{
    return Engine::Strings::FormatNumber(value, "N0");
}

}  // namespace ui_game_message_handler_cpp

Engine::Ref<TextWrapper> UIGameMessageHandler::AddMessage(const Engine::Ref<TextWrapper>& prefab)
{
    if (!prefab)
        return {};
    // Without a container the line is created with no parent given.
    TextWrapper* line =
        messageContainer ? &Engine::Instantiate(*prefab, *messageContainer) : &Engine::Instantiate(*prefab);
    // Scale one and the identity rotation (w = 1) are set on the new line, whatever the template
    // or its new parent left there.
    line->GetTransform().SetLocalScale(glm::vec3(1.0f));
    line->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Engine::Destroy(line->Owner(), visibleDuration);
    return Engine::Ref<TextWrapper>(*line);
}

void UIGameMessageHandler::AddLine(const Engine::Ref<TextWrapper>& prefab, const std::string& text)
{
    if (const Engine::Ref<TextWrapper> line = AddMessage(prefab))
        line->SetText(text);
}

void UIGameMessageHandler::OnReceiveGameMessage(UITextKeys message)
{
    if (!messagePrefab)
        return;
    const double now = Engine::Time::UnscaledSeconds();
    // Compares with the last shown key alone, so A, B, A in quick succession gives three lines.
    // With a duration of 3, a key shown at 10.0 is dropped at 12.5 and shown again at 13.0. A
    // dropped repeat does not restart the window, because the time is stored after this test.
    if (message == _lastMessage && now - _lastMessagedTime < visibleDuration)
        return;
    _lastMessage = message;
    _lastMessagedTime = now;
    // The prefab was checked above, so AddMessage returns a line and the calls below need no test.
    const Engine::Ref<TextWrapper> line = AddMessage(messagePrefab);
    if (UITextKeysExtensions::IsError(message))
        line->SetColor(errorMessageColor);
    line->SetText(LanguageManager::GetText(LookupKeyOf(message)));
}

// Formatted messages have no repeat check: the same text sent twice gives two lines.
void UIGameMessageHandler::OnReceiveFormattedGameMessage(UIFormatKeys format, const std::vector<std::string>& args)
{
    if (!messagePrefab)
        return;
    std::vector<Engine::FormatArg> values(args.begin(), args.end());
    AddLine(messagePrefab, Engine::Strings::FormatPattern(LanguageManager::GetText(LookupKeyOf(format)), values));
}

void UIGameMessageHandler::OnNotifyRewardExp(RewardGivenType, std::int32_t exp)
{
    AddLine(rewardExpPrefab,
            Engine::Strings::Format(formatKeyRewardExp.ToFormat(), ui_game_message_handler_cpp::Amount(exp)));
}

void UIGameMessageHandler::OnNotifyRewardSoftCurrency(RewardGivenType, std::int64_t amount)
{
    AddLine(rewardSoftCurrencyPrefab, Engine::Strings::Format(formatKeyRewardSoftCurrency.ToFormat(),
                                                              ui_game_message_handler_cpp::Amount(amount)));
}

void UIGameMessageHandler::OnNotifyRewardItem(RewardGivenType, std::int32_t dataId, std::int32_t amount)
{
    const auto found = GameInstance::Items().find(dataId);
    // An id that is not in the item table, or whose entry is empty, gives no notice.
    if (found == GameInstance::Items().end() || !found->second)
        return;
    // The title is the first argument and the amount the second; a translated pattern has to count
    // on that order.
    AddLine(rewardItemPrefab, Engine::Strings::Format(formatKeyRewardItem.ToFormat(), found->second->Title(),
                                                      ui_game_message_handler_cpp::Amount(amount)));
}

void UIGameMessageHandler::OnNotifyRewardCurrency(RewardGivenType, std::int32_t dataId, std::int32_t amount)
{
    const auto found = GameInstance::Currencies().find(dataId);
    if (found == GameInstance::Currencies().end() || !found->second)
        return;
    AddLine(rewardCurrencyPrefab, Engine::Strings::Format(formatKeyRewardCurrency.ToFormat(), found->second->Title(),
                                                          ui_game_message_handler_cpp::Amount(amount)));
}

void UIGameMessageHandler::OnNotifyLevelUp()
{
    // Without a template (neither the reward-currency one nor the message one) AddLine shows nothing.
    if (!_prevPlayingCharacterEntity)
        return;
    // The level is read from the entity when the event arrives, as the event passes no arguments.
    AddLine(rewardCurrencyPrefab,
            Engine::Strings::Format(formatKeyLevelUp.ToFormat(),
                                    ui_game_message_handler_cpp::Amount(_prevPlayingCharacterEntity->Level())));
}

void UIGameMessageHandler::Awake()
{
    // The fallbacks are filled in once, here; a messagePrefab assigned later does not reach the
    // reward prefabs.
    if (!rewardExpPrefab)
        rewardExpPrefab = messagePrefab;
    if (!rewardSoftCurrencyPrefab)
        rewardSoftCurrencyPrefab = messagePrefab;
    if (!rewardItemPrefab)
        rewardItemPrefab = messagePrefab;
    if (!rewardCurrencyPrefab)
        rewardCurrencyPrefab = messagePrefab;
    GameInstance::OnSetPlayingCharacterEvent().AddListener(*this, &UIGameMessageHandler::OnSetPlayingCharacter);
    // Called by hand as well, since a playing character set before this component woke up would
    // raise no further event.
    OnSetPlayingCharacter(GameInstance::PlayingCharacter());
}

void UIGameMessageHandler::OnSetPlayingCharacter(const std::shared_ptr<IPlayerCharacterData>&)
{
    // The old subscription is dropped first. If the same entity is set again, or none is found and
    // the old one is kept, the handler is then still attached once and a level-up gives one line.
    if (_prevPlayingCharacterEntity)
        _prevPlayingCharacterEntity->onLevelUp.RemoveListener(*this, &UIGameMessageHandler::OnNotifyLevelUp);
    // The entity comes from the game instance; the event's own argument is not used.
    if (Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity())
        _prevPlayingCharacterEntity = std::move(entity);
    if (_prevPlayingCharacterEntity)
        _prevPlayingCharacterEntity->onLevelUp.AddListener(*this, &UIGameMessageHandler::OnNotifyLevelUp);
}

void UIGameMessageHandler::OnEnable()
{
    ClientGenericActions::onClientReceiveGameMessage().AddListener(*this, &UIGameMessageHandler::OnReceiveGameMessage);
    ClientGenericActions::onClientReceiveFormattedGameMessage().AddListener(
        *this, &UIGameMessageHandler::OnReceiveFormattedGameMessage);
    ClientGenericActions::onNotifyRewardExp().AddListener(*this, &UIGameMessageHandler::OnNotifyRewardExp);
    ClientGenericActions::onNotifyRewardSoftCurrency().AddListener(*this,
                                                                   &UIGameMessageHandler::OnNotifyRewardSoftCurrency);
    ClientGenericActions::onNotifyRewardItem().AddListener(*this, &UIGameMessageHandler::OnNotifyRewardItem);
    ClientGenericActions::onNotifyRewardCurrency().AddListener(*this, &UIGameMessageHandler::OnNotifyRewardCurrency);
}

// Undoes each subscription of OnEnable. Without it, turning the component off and on would attach
// the handlers twice and double the lines.
void UIGameMessageHandler::OnDisable()
{
    ClientGenericActions::onClientReceiveGameMessage().RemoveListeners(*this);
    ClientGenericActions::onClientReceiveFormattedGameMessage().RemoveListeners(*this);
    ClientGenericActions::onNotifyRewardExp().RemoveListeners(*this);
    ClientGenericActions::onNotifyRewardSoftCurrency().RemoveListeners(*this);
    ClientGenericActions::onNotifyRewardItem().RemoveListeners(*this);
    ClientGenericActions::onNotifyRewardCurrency().RemoveListeners(*this);
}

void UIGameMessageHandler::OnDestroy()
{
    // The event belongs to the game instance and may outlive this component, so it must not keep a
    // listener to it.
    GameInstance::OnSetPlayingCharacterEvent().RemoveListeners(*this);
    if (_prevPlayingCharacterEntity)
        _prevPlayingCharacterEntity->onLevelUp.RemoveListeners(*this);
}

}  // namespace Korvane
