#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/input/key_code.h"
#include "game/character/social_messages.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class ScrollRect;
class Transform;
}  // namespace Engine

namespace Korvane {

class InputFieldWrapper;
class UIChatMessage;
class UIList;

enum class EntryClickResponseMode : std::int32_t { SetWhisterAsCommand = 0, SetWhisterReceiverToField = 1, Custom = 2 };

/// A chat window: the latest messages (of every channel, or of chatChannel), the line the player types on, and the
/// command words that pick a channel ("/a", "/p", "/g", "/s") or a whisper's receiver ("/w name ..."). It fills
/// itself from the chat history when it wakes and then follows the client-wide chat event. Several may exist.
class UIChatHandler : public UIBase {
public:
    std::vector<ChatMessage> ChatMessages;
    std::map<ChatChannel, std::vector<ChatMessage>> ChannelBasedChatMessages;
    ChatChannel chatChannel = ChatChannel::Local;
    bool showingMessagesFromAllChannels = true;
    Engine::KeyCode enterChatKey = Engine::KeyCode::Return;
    int chatEntrySize = 30;
    EntryClickResponseMode entryClickResponseMode = EntryClickResponseMode::SetWhisterAsCommand;
    std::string globalCommand = "/a";
    std::string whisperCommand = "/w";
    std::string partyCommand = "/p";
    std::string guildCommand = "/g";
    std::string systemCommand = "/s";
    std::vector<Engine::Ref<Engine::SceneObject>> enterChatActiveObjects;
    Engine::Ref<InputFieldWrapper> uiReceiverField;
    Engine::Ref<InputFieldWrapper> uiMessageField;
    Engine::Ref<UIChatMessage> uiPrefab;
    /// Used only when both are set: for the player's own messages and for everyone else's.
    Engine::Ref<UIChatMessage> uiPrefabOther;
    Engine::Ref<UIChatMessage> uiPrefabMine;
    Engine::Ref<Engine::Transform> uiContainer;
    Engine::Ref<Engine::ScrollRect> scrollRect;
    /// Line clicks in Custom mode.
    Engine::Event<Engine::Ref<UIChatMessage>> onClickChatEntry;

    /// Subscribes once: the lines are rebuilt from the history, then follow the chat event.
    void SetOnClientReceiveChatMessage();
    void RemoveOnClientReceiveChatMessage();
    void ShowEnterChatField();
    void HideEnterChatField();
    void ToggleEnterChatField();
    /// Sends the typed line; a command prefix stays in the field for the next line.
    void SendChatMessage();
    std::string EnterChatMessage() const;
    void SetEnterChatMessage(const std::string& value);
    std::string EnterChatReceiver() const;
    void SetEnterChatReceiver(const std::string& value);
    bool EnterChatFieldVisible() const noexcept { return _enterChatFieldVisible; }
    void SetEnterChatFieldVisible(bool value) noexcept { _enterChatFieldVisible = value; }
    virtual void OnClickEntry(Engine::Ref<UIChatMessage> line);
    /// Two frames: scrolls the list (0 puts the newest line at the bottom).
    Engine::Task<> VerticalScroll(float normalize);
    /// The lines' list, made on first use.
    Engine::Ref<UIList> CacheList();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnReceiveChat(const ChatMessage& message);
    void FillChatMessages();
    void OnMessageFieldChanged(const std::string& text);

    Engine::Ref<UIList> _cacheList;
    bool _enterChatFieldVisible = false;
    bool _subscribed = false;
    bool _moveCaretToEnd = false;
    ChatChannel _dirtyChatChannel = ChatChannel::Local;
};

}  // namespace Korvane
