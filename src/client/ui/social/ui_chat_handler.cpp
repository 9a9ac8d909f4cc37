/*
 * Runs a chat window. Incoming messages go into one shared list and one list per channel, and the
 * list that the mode selects is drawn again after each message. SetOnClientReceiveChatMessage
 * replays the history through OnReceiveChat before it listens, so old and new lines take the same
 * path. Update watches the chat key and either opens the field or sends, and SendChatMessage turns
 * command words into a channel. A sent line is not added here; it shows only when the chat event
 * delivers it.
 */
#include "client/ui/social/ui_chat_handler.h"

#include "client/control/input/input_manager.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/social/ui_chat_history.h"
#include "client/ui/social/ui_chat_message.h"
#include "engine/base/wait.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "game/network/client_generic_actions.h"
#include "game/network/client_handlers.h"

#include <algorithm>
#include <cctype>

DESCRIBE_ENUM(Korvane::EntryClickResponseMode, SetWhisterAsCommand, SetWhisterReceiverToField, Custom);
DESCRIBE(Korvane::UIChatHandler, Korvane::UIBase,
         FIELDS(chatChannel, showingMessagesFromAllChannels, enterChatKey, chatEntrySize, entryClickResponseMode,
                globalCommand, whisperCommand, partyCommand, guildCommand, systemCommand, enterChatActiveObjects,
                uiReceiverField, uiMessageField, uiPrefab, uiPrefabOther, uiPrefabMine, uiContainer, scrollRect),
         METHODS(SetOnClientReceiveChatMessage, RemoveOnClientReceiveChatMessage, ShowEnterChatField,
                 HideEnterChatField, ToggleEnterChatField, SendChatMessage));

namespace Korvane {

namespace ui_chat_handler_cpp {

// The backward search stops at `begin`, so text of blanks alone gives an empty string instead of
// crossed iterators. SendChatMessage relies on that to recognise a blank line.
std::string Trim(const std::string& text)
{
    // The unsigned char parameter matters: std::isspace is undefined for negative values, which
    // bytes of non-ASCII text can be where char is signed.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto begin = std::find_if_not(text.begin(), text.end(), blank);
    const auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), blank).base();
    return std::string(begin, end);
}

/// Split at every single space: two spaces in a row give an empty word.
std::vector<std::string> Words(const std::string& text)
{
    // The result holds at least one word, as empty text gives one empty word, so a caller may read
    // front() without a test.
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = text.find(' ', start);
        words.push_back(text.substr(start, space == std::string::npos ? std::string::npos : space - start));
        if (space == std::string::npos)
            return words;
        start = space + 1;
    }
}

/// Keeps at most `limit` messages, the newest.
void AppendBounded(std::vector<ChatMessage>& list, const ChatMessage& message, int limit)
{
    list.push_back(message);
    // A negative limit counts as 0, which empties the list. The erase below can drop several
    // messages at once, as when the limit falls from 30 to 10 between two messages.
    const std::size_t keep = static_cast<std::size_t>(std::max(limit, 0));
    if (list.size() > keep)
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - keep));
}

void SetAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

}  // namespace ui_chat_handler_cpp

void UIChatHandler::Awake()
{
    UIBase::Awake();
    SetOnClientReceiveChatMessage();
}

// The listener on the message field lets text that arrives while the field is hidden open it,
// through OnMessageFieldChanged.
void UIChatHandler::Start()
{
    VerticalScroll(0.0f).Forget();
    HideEnterChatField();
    if (uiMessageField)
        if (Engine::AuthoredEvent<std::string>* changed = uiMessageField->OnValueChanged())
            changed->AddListener(*this, &UIChatHandler::OnMessageFieldChanged);
}

void UIChatHandler::OnEnable()
{
    VerticalScroll(0.0f).Forget();
}

void UIChatHandler::OnDestroy()
{
    UIBase::OnDestroy();
    // Unsubscribes before the lists and references are cleared, so no later message refills them.
    RemoveOnClientReceiveChatMessage();
    ChannelBasedChatMessages.clear();
    enterChatActiveObjects.clear();
    uiReceiverField = nullptr;
    uiMessageField = nullptr;
    uiPrefab = nullptr;
    uiPrefabOther = nullptr;
    uiPrefabMine = nullptr;
    uiContainer = nullptr;
    scrollRect = nullptr;
    _cacheList = nullptr;
    onClickChatEntry.RemoveAllListeners();
}

Engine::Ref<UIList> UIChatHandler::CacheList()
{
    // The list component is added once and kept. Lines can come from up to three templates, so
    // reuse is limited to entries of the same template.
    if (!_cacheList) {
        _cacheList = Engine::RefTo(Owner().AddComponent<UIList>());
        _cacheList->uiContainer = uiContainer;
        _cacheList->reuseOnlySameTemplate = true;
    }
    return _cacheList;
}

void UIChatHandler::SetOnClientReceiveChatMessage()
{
    // A second call does nothing while subscribed. To rebuild the lines from the history, call
    // RemoveOnClientReceiveChatMessage first, which clears the flag.
    if (_subscribed)
        return;
    RemoveOnClientReceiveChatMessage();
    CacheList()->HideAll();
    ChatMessages.clear();
    // Emptied too, or a second subscription would repeat every channel's lines.
    ChannelBasedChatMessages.clear();
    // A copy, since UIChatHistory returns a reference to the list it goes on changing.
    const std::vector<ChatMessage> history = UIChatHistory::ChatMessages();
    // Only the newest chatEntrySize messages are replayed: with 50 in the history and a size of
    // 30, the loop runs from index 20 to 49. A negative size replays none.
    const std::size_t count = std::min(history.size(), static_cast<std::size_t>(std::max(chatEntrySize, 0)));
    for (std::size_t i = history.size() - count; i < history.size(); ++i)
        OnReceiveChat(history[i]);
    // Listening starts after the replay, so the lines begin with the older messages.
    ClientGenericActions::onClientReceiveChatMessage().AddListener(*this, &UIChatHandler::OnReceiveChat);
    _subscribed = true;
}

void UIChatHandler::RemoveOnClientReceiveChatMessage()
{
    ClientGenericActions::onClientReceiveChatMessage().RemoveListeners(*this);
    _subscribed = false;
}

void UIChatHandler::OnReceiveChat(const ChatMessage& message)
{
    using ui_chat_handler_cpp::AppendBounded;
    // Both lists are kept up in either mode, so a change of channel has its lines ready. Each has
    // its own limit: with a size of 30, thirty Global messages push a Party line out of the shared
    // list, but the Party list still holds it.
    AppendBounded(ChannelBasedChatMessages[message.channel], message, chatEntrySize);
    AppendBounded(ChatMessages, message, chatEntrySize);
    FillChatMessages();
}

void UIChatHandler::FillChatMessages()
{
    const std::vector<ChatMessage>* shown = &ChatMessages;
    if (!showingMessagesFromAllChannels) {
        const auto found = ChannelBasedChatMessages.find(chatChannel);
        if (found == ChannelBasedChatMessages.end())
            return;
        shown = &found->second;
    }
    // Generate walks a copy, so a change to the stored lists during its callbacks cannot
    // invalidate what it is reading.
    const std::vector<ChatMessage> lines = *shown;
    const std::optional<std::string>& userId = GameInstance::UserId();
    const bool twoTemplates = uiPrefabMine && uiPrefabOther;
    const Engine::Ref<UIList> list = CacheList();
    list->uiContainer = uiContainer;
    list->Generate(
        lines,
        [this](int, const ChatMessage& message, const Engine::Ref<Engine::SceneObject>& entry) {
            if (!entry)
                return;
            const Engine::Ref<UIChatMessage> line = entry->GetComponent<UIChatMessage>();
            if (!line)
                return;
            line->uiChatHandler = Engine::RefTo(*this);
            line->SetData(message);
            line->Show();
        },
        [&](const ChatMessage& message) -> Engine::Ref<Engine::SceneObject> {
            Engine::Ref<UIChatMessage> chosen = uiPrefab;
            // With both templates set, a line uses uiPrefabMine only if its senderUserId equals
            // the known user id. Without a user id, each line uses uiPrefabOther.
            if (twoTemplates)
                chosen = userId && message.senderUserId == *userId ? uiPrefabMine : uiPrefabOther;
            return chosen ? Engine::Ref<Engine::SceneObject>(chosen->Owner()) : Engine::Ref<Engine::SceneObject>();
        });
    // An inactive window does not scroll here; OnEnable does it when the window is shown.
    if (Owner().ActiveInHierarchy())
        VerticalScroll(0.0f).Forget();
}

// Rebuilds the layout so that the content's height includes new lines, waits a frame, then sets
// the position. Callers drop the task with Forget, so the scroll has not yet happened when they go
// on.
Engine::Task<> UIChatHandler::VerticalScroll(float normalize)
{
    if (!scrollRect)
        co_return;
    if (scrollRect->content)
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*scrollRect->content);
    co_await Engine::Wait::NextFrame();
    // Tested again because scrollRect may have been cleared during the wait, as OnDestroy does.
    if (!scrollRect)
        co_return;
    scrollRect->SetVerticalNormalizedPosition(normalize);
    if (scrollRect->content)
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*scrollRect->content);
}

void UIChatHandler::Update()
{
    // chatChannel is a public field that can change without a call, so it is compared with the
    // last value seen. In all-channels mode the new value is only recorded, as the lines shown do
    // not depend on it.
    if (chatChannel != _dirtyChatChannel) {
        _dirtyChatChannel = chatChannel;
        if (!showingMessagesFromAllChannels)
            FillChatMessages();
    }
    // The caret is moved one Update after the field was shown, not inside ShowEnterChatField.
    // OnClickEntry replaces the text after showing the field, and the delay puts the caret at the
    // end of that new text.
    if (_moveCaretToEnd) {
        _moveCaretToEnd = false;
        if (uiMessageField)
            uiMessageField->MoveTextEnd(false);
    }
    // One key does both jobs: it opens a hidden field and sends from a visible one. On a blank
    // line, sending just hides the field.
    if (InputManager::GetKeyUp(enterChatKey)) {
        if (EnterChatFieldVisible())
            SendChatMessage();
        else
            ShowEnterChatField();
    }
}

void UIChatHandler::ShowEnterChatField()
{
    // The objects are activated before the field takes focus, since the field may be among them or
    // below them.
    ui_chat_handler_cpp::SetAll(enterChatActiveObjects, true);
    if (uiMessageField) {
        uiMessageField->ActivateInputField();
        if (const Engine::Ref<Engine::EventSystem> events = Engine::EventSystem::Current())
            events->SetSelectedGameObject(Engine::Ref<Engine::SceneObject>(uiMessageField->Owner()));
        _moveCaretToEnd = true;
    }
    _enterChatFieldVisible = true;
}

// The typed text is left alone, which is how a command prefix survives until the field is shown
// again.
void UIChatHandler::HideEnterChatField()
{
    ui_chat_handler_cpp::SetAll(enterChatActiveObjects, false);
    if (uiMessageField) {
        uiMessageField->DeactivateInputField();
        if (const Engine::Ref<Engine::EventSystem> events = Engine::EventSystem::Current())
            events->SetSelectedGameObject(Engine::Ref<Engine::SceneObject>());
    }
    _enterChatFieldVisible = false;
}

void UIChatHandler::ToggleEnterChatField()
{
    if (_enterChatFieldVisible)
        HideEnterChatField();
    else
        ShowEnterChatField();
}

void UIChatHandler::OnMessageFieldChanged(const std::string& text)
{
    // The visibility test keeps ordinary typing from activating the field again at each change.
    if (!text.empty() && !_enterChatFieldVisible)
        ShowEnterChatField();
}

// Without a message field the text is empty, so SendChatMessage sends nothing.
std::string UIChatHandler::EnterChatMessage() const
{
    return uiMessageField ? uiMessageField->Text() : std::string();
}

void UIChatHandler::SetEnterChatMessage(const std::string& value)
{
    if (uiMessageField)
        uiMessageField->SetText(value);
}

std::string UIChatHandler::EnterChatReceiver() const
{
    return uiReceiverField ? uiReceiverField->Text() : std::string();
}

void UIChatHandler::SetEnterChatReceiver(const std::string& value)
{
    if (uiReceiverField)
        uiReceiverField->SetText(value);
}

void UIChatHandler::SendChatMessage()
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    if (!playing)
        return;
    const std::string text = ui_chat_handler_cpp::Trim(EnterChatMessage());
    if (text.empty()) {
        HideEnterChatField();
        return;
    }
    // Cleared first; the command branches below put their prefix back, while a plain line leaves
    // the field empty.
    SetEnterChatMessage(std::string());
    ChatMessage message;
    message.channel = chatChannel;
    message.message = text;
    message.senderName = playing->CharacterName();
    const std::vector<std::string> words = ui_chat_handler_cpp::Words(text);
    const std::string& first = words.front();
    // A whisper needs three words: the command, the name and some text.
    if (first == whisperCommand && words.size() >= 3) {
        // The 2 stands for the spaces after the command and after the name. "/w Ann hello there"
        // gives 2 + 3 + 2 = 7, so "hello there" is sent and "/w Ann " stays in the field.
        const std::size_t prefix = first.size() + words[1].size() + 2;
        message.receiverName = words[1];
        message.message = text.substr(prefix);
        SetEnterChatMessage(text.substr(0, prefix));
        message.channel = ChatChannel::Whisper;
    }
    if ((first == globalCommand || first == partyCommand || first == guildCommand || first == systemCommand) &&
        words.size() >= 2) {
        // The 1 is the space after the command: "/p hi all" gives 3, so "hi all" goes to Party and
        // "/p " stays. The message keeps its own spaces, as it is cut from the text and not joined
        // from words.
        const std::size_t prefix = first.size() + 1;
        message.message = text.substr(prefix);
        SetEnterChatMessage(text.substr(0, prefix));
        if (first == systemCommand)
            message.channel = ChatChannel::System;
        else if (first == guildCommand)
            message.channel = ChatChannel::Guild;
        else if (first == partyCommand)
            message.channel = ChatChannel::Party;
        else
            message.channel = ChatChannel::Global;
    }
    if (message.channel == ChatChannel::Whisper && uiReceiverField)
        message.receiverName = uiReceiverField->Text();
    if (const Engine::Ref<IClientChatHandlers>& chat = GameInstance::ClientChatHandlers())
        chat->SendChatMessage(message);
    // Hidden after the prefix is put back, because OnMessageFieldChanged opens a hidden field when
    // it is told of non-empty text.
    HideEnterChatField();
}

void UIChatHandler::OnClickEntry(Engine::Ref<UIChatMessage> line)
{
    if (!line)
        return;
    // Both whisper modes show the field before filling it; Custom leaves the field alone and only
    // raises the event.
    switch (entryClickResponseMode) {
        case EntryClickResponseMode::SetWhisterAsCommand:
            ShowEnterChatField();
            SetEnterChatMessage(whisperCommand + " " + line->Data().senderName);
            break;
        case EntryClickResponseMode::SetWhisterReceiverToField:
            ShowEnterChatField();
            SetEnterChatReceiver(line->Data().senderName);
            break;
        case EntryClickResponseMode::Custom:
            onClickChatEntry.Invoke(line);
            break;
    }
}

}  // namespace Korvane
