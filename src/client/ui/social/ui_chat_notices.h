#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/social/ui_chat_message.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/character/social_messages.h"

#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Toggle;
}  // namespace Engine

namespace Korvane {

class TextWrapper;

/// A chat line that always shows the newest received message, of every channel or of chatChannel.
class UILatestChatMessage : public UIChatMessage {
public:
    ChatChannel chatChannel = ChatChannel::Local;
    bool showAllChannels = true;

    /// Unsubscribes first; takes the newest message of the history, then follows the chat event.
    void SetOnClientReceiveChatMessage();
    void RemoveOnClientReceiveChatMessage();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnReceiveChat(const ChatMessage& message);
};

/// Puts a short-lived bubble over the character that spoke, when this client sees it; System lines get none.
class UIChatBubbleManager : public Engine::Component {
public:
    Engine::Ref<UIChatMessage> uiLocalChatMessagePrefab;
    Engine::Ref<UIChatMessage> uiGlobalChatMessagePrefab;
    Engine::Ref<UIChatMessage> uiWhisperChatMessagePrefab;
    Engine::Ref<UIChatMessage> uiPartyChatMessagePrefab;
    Engine::Ref<UIChatMessage> uiGuildChatMessagePrefab;
    float visibleDuration = 3.0f;

    void SetOnClientReceiveChatMessage();
    void RemoveOnClientReceiveChatMessage();
    /// Nothing for an empty template, sender name or message, or a sender this client does not see.
    void InstantiateChatMessage(const Engine::Ref<UIChatMessage>& prefab, const ChatMessage& message);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnReceiveChat(const ChatMessage& message);
};

/// A badge counting the chat messages received while the chat is closed (none of objectsToStopCounting active,
/// none of togglesToStopCounting on); opening it resets the count. Messages older than five seconds, replayed or
/// late, do not count.
class UIChatNotification : public UIBase {
public:
    ChatChannel chatChannel = ChatChannel::Local;
    bool notifyForAllChannels = true;
    std::vector<Engine::Ref<Engine::SceneObject>> objectsToStopCounting;
    std::vector<Engine::Ref<Engine::Toggle>> togglesToStopCounting;
    std::vector<Engine::Ref<Engine::SceneObject>> notificationObjects;
    std::vector<Engine::Ref<TextWrapper>> notificationCountTexts;

    void SetNotificationCount(int count);
    bool StopCounting() const noexcept { return _stopCounting; }
    void SetStopCounting(bool value) noexcept { _stopCounting = value; }
    int Count() const noexcept { return _count; }
    /// "7", "10+" ... "90+", "99+".
    static std::string CountText(int count);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnReceiveChat(const ChatMessage& message);

    bool _stopCounting = false;
    int _count = 0;
};

}  // namespace Korvane
