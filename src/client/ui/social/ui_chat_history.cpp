/*
 * Keeps the recent chat messages in one process-wide state that ChatMessages subscribes on first
 * use and Reset returns to its unsubscribed start.
 */
#include "client/ui/social/ui_chat_history.h"

#include "engine/base/process_reset.h"
#include "game/character/social_messages.h"
#include "game/network/client_generic_actions.h"

namespace Korvane::UIChatHistory {

namespace ui_chat_history_cpp {

struct History {
    std::vector<ChatMessage> messages;
    bool subscribed = false;
};

History& State()
{
    // Created on first use, so it does not depend on the order of static initialisation.
    static History history;
    return history;
}

void Receive(const ChatMessage& message)
{
    std::vector<ChatMessage>& messages = State().messages;
    messages.push_back(message);
    // One message is added per call, so dropping one is enough: the 51st pushes out the oldest.
    if (messages.size() > static_cast<std::size_t>(MAX_CHAT_HISTORY))
        messages.erase(messages.begin());
}

void Reset()
{
    ClientGenericActions::onClientReceiveChatMessage().RemoveListener(&Receive);
    State() = History{};
}

// After the chat event's own reset, which empties its listeners.
const Engine::ProcessReset::Registration reset{"Korvane.UIChatHistory", &Reset, 1};

}  // namespace ui_chat_history_cpp

const std::vector<ChatMessage>& ChatMessages()
{
    ui_chat_history_cpp::History& history = ui_chat_history_cpp::State();
    if (!history.subscribed) {
        // The flag keeps Receive from being added twice, which would store each message twice.
        history.subscribed = true;
        ClientGenericActions::onClientReceiveChatMessage().AddListener(&ui_chat_history_cpp::Receive);
    }
    return history.messages;
}

}  // namespace Korvane::UIChatHistory
