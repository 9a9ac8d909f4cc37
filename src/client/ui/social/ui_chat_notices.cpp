/*
 * Three listeners on the client-wide chat event, each with its own view of a message: a line
 * showing the latest one, bubbles over the speaking characters, and a badge counting unread
 * messages. The first also reads the history when it subscribes, while the other two react only to
 * messages that arrive afterwards. Each removes its listeners before adding one, so subscribing
 * again does not handle a message twice, and removes them when destroyed.
 */
#include "client/ui/social/ui_chat_notices.h"

#include "client/ui/framework/text_wrapper.h"
#include "client/ui/social/ui_chat_history.h"
#include "engine/base/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/toggle.h"
#include "game/character/player_character_data.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/network/client/default_client_request_handlers.h"
#include "game/network/client_generic_actions.h"

#include <string>

DESCRIBE(Korvane::UILatestChatMessage, Korvane::UIChatMessage, FIELDS(chatChannel, showAllChannels),
         METHODS(SetOnClientReceiveChatMessage, RemoveOnClientReceiveChatMessage));
DESCRIBE(Korvane::UIChatBubbleManager, Engine::Component,
         FIELDS(uiLocalChatMessagePrefab, uiGlobalChatMessagePrefab, uiWhisperChatMessagePrefab,
                uiPartyChatMessagePrefab, uiGuildChatMessagePrefab, visibleDuration),
         METHODS(SetOnClientReceiveChatMessage, RemoveOnClientReceiveChatMessage));
DESCRIBE(Korvane::UIChatNotification, Korvane::UIBase,
         FIELDS(chatChannel, notifyForAllChannels, objectsToStopCounting, togglesToStopCounting, notificationObjects,
                notificationCountTexts),
         METHODS(SetNotificationCount));

namespace Korvane {

namespace ui_chat_notices_cpp {

// Compares the number with the range from Local to System, both included. A channel added outside
// that range would fail here and be ignored by the single-channel modes.
bool IsKnownChannel(ChatChannel channel)
{
    return static_cast<std::int32_t>(channel) >= static_cast<std::int32_t>(ChatChannel::Local) &&
           static_cast<std::int32_t>(channel) <= static_cast<std::int32_t>(ChatChannel::System);
}

}  // namespace ui_chat_notices_cpp

void UILatestChatMessage::Awake()
{
    UIChatMessage::Awake();
    SetOnClientReceiveChatMessage();
}

void UILatestChatMessage::OnDestroy()
{
    UIChatMessage::OnDestroy();
    RemoveOnClientReceiveChatMessage();
}

void UILatestChatMessage::SetOnClientReceiveChatMessage()
{
    RemoveOnClientReceiveChatMessage();
    const std::vector<ChatMessage>& history = UIChatHistory::ChatMessages();
    // The history's newest message goes through OnReceiveChat, so the channel filter applies to it
    // as well.
    if (!history.empty())
        OnReceiveChat(history.back());
    ClientGenericActions::onClientReceiveChatMessage().AddListener(*this, &UILatestChatMessage::OnReceiveChat);
}

void UILatestChatMessage::RemoveOnClientReceiveChatMessage()
{
    ClientGenericActions::onClientReceiveChatMessage().RemoveListeners(*this);
}

void UILatestChatMessage::OnReceiveChat(const ChatMessage& message)
{
    // In all-channels mode the channel value is not checked at all.
    if (showAllChannels || (ui_chat_notices_cpp::IsKnownChannel(message.channel) && message.channel == chatChannel))
        SetData(message);
}

void UIChatBubbleManager::Awake()
{
    SetOnClientReceiveChatMessage();
}

void UIChatBubbleManager::OnDestroy()
{
    RemoveOnClientReceiveChatMessage();
}

// The history is not replayed, so old messages raise no bubbles.
void UIChatBubbleManager::SetOnClientReceiveChatMessage()
{
    RemoveOnClientReceiveChatMessage();
    ClientGenericActions::onClientReceiveChatMessage().AddListener(*this, &UIChatBubbleManager::OnReceiveChat);
}

void UIChatBubbleManager::RemoveOnClientReceiveChatMessage()
{
    ClientGenericActions::onClientReceiveChatMessage().RemoveListeners(*this);
}

void UIChatBubbleManager::OnReceiveChat(const ChatMessage& message)
{
    switch (message.channel) {
        case ChatChannel::Local:
            InstantiateChatMessage(uiLocalChatMessagePrefab, message);
            break;
        case ChatChannel::Global:
            InstantiateChatMessage(uiGlobalChatMessagePrefab, message);
            break;
        case ChatChannel::Whisper:
            InstantiateChatMessage(uiWhisperChatMessagePrefab, message);
            break;
        case ChatChannel::Party:
            InstantiateChatMessage(uiPartyChatMessagePrefab, message);
            break;
        case ChatChannel::Guild:
            InstantiateChatMessage(uiGuildChatMessagePrefab, message);
            break;
        // System messages and unknown channel values end here without a bubble.
        default:
            break;
    }
}

void UIChatBubbleManager::InstantiateChatMessage(const Engine::Ref<UIChatMessage>& prefab, const ChatMessage& message)
{
    if (!prefab || message.senderName.empty() || message.message.empty())
        return;
    Engine::Ref<IPlayerCharacterData> sender;
    // The speaker is looked up by character name, the only link from a message to a character used
    // here.
    if (!DefaultClientCharacterHandlers::TryGetSubscribedPlayerCharacterByName(message.senderName, sender))
        return;
    // What is found is character data, which need not be an entity in the scene; only a
    // BasePlayerCharacterEntity can carry the bubble.
    if (const Engine::Ref<BasePlayerCharacterEntity> entity = sender.As<BasePlayerCharacterEntity>())
        entity->InstantiateChatBubble(prefab, message, visibleDuration);
}

void UIChatNotification::Awake()
{
    UIBase::Awake();
    ClientGenericActions::onClientReceiveChatMessage().RemoveListeners(*this);
    ClientGenericActions::onClientReceiveChatMessage().AddListener(*this, &UIChatNotification::OnReceiveChat);
    // Hides the badge until the first counted message.
    SetNotificationCount(0);
}

void UIChatNotification::OnDestroy()
{
    UIBase::OnDestroy();
    ClientGenericActions::onClientReceiveChatMessage().RemoveListeners(*this);
    objectsToStopCounting.clear();
    togglesToStopCounting.clear();
    notificationObjects.clear();
    notificationCountTexts.clear();
}

// The chat counts as open if at least one listed object is active in the hierarchy or one toggle
// is on. Empty references are passed over, and with both lists empty the count never pauses here.
void UIChatNotification::Update()
{
    bool pause = false;
    for (const Engine::Ref<Engine::SceneObject>& object : objectsToStopCounting)
        pause = pause || (object && object->ActiveInHierarchy());
    for (const Engine::Ref<Engine::Toggle>& toggle : togglesToStopCounting)
        pause = pause || (toggle && toggle->IsOn());
    // Acts only on the change from closed to open, so the labels are not rewritten in each frame
    // while the chat stays open.
    if (pause && !_stopCounting) {
        // The stored count must be zeroed as well, since SetNotificationCount only updates the
        // display. Otherwise the next message after closing would carry on from the old number.
        _count = 0;
        SetNotificationCount(0);
    }
    _stopCounting = pause;
}

void UIChatNotification::OnReceiveChat(const ChatMessage& message)
{
    if (_stopCounting)
        return;
    // The timestamp is compared as Unix milliseconds: an age of exactly 5000 still counts, 5001
    // does not. A timestamp ahead of this clock gives a negative age and counts.
    if (Engine::CurrentClock().UnixMilliseconds() - message.timestamp > 5000)
        return;
    if (notifyForAllChannels ||
        (ui_chat_notices_cpp::IsKnownChannel(message.channel) && message.channel == chatChannel))
        ++_count;
    SetNotificationCount(_count);
}

// From 10 to 98 the number is rounded down to its ten by integer division: 47 / 10 * 10 is 40,
// shown as "40+". 98 gives "90+", and from 99 on the text stays "99+".
std::string UIChatNotification::CountText(int count)
{
    if (count >= 99)
        return "99+";
    if (count >= 10)
        return std::to_string(count / 10 * 10) + "+";
    return std::to_string(count);
}

// Shows the given number without storing it, so Count() is unchanged. At zero or below, the
// objects and the labels' owners are switched off.
void UIChatNotification::SetNotificationCount(int count)
{
    for (const Engine::Ref<Engine::SceneObject>& object : notificationObjects)
        if (object)
            object->SetActive(count > 0);
    const std::string text = CountText(count);
    for (const Engine::Ref<TextWrapper>& label : notificationCountTexts)
        if (label) {
            label->SetText(text);
            label->Owner().SetActive(count > 0);
        }
}

}  // namespace Korvane
