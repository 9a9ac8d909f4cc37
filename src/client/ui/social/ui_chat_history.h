#pragma once

#include <vector>

namespace Korvane {

struct ChatMessage;

/// The client's memory of the last MAX_CHAT_HISTORY received chat messages, from which chat windows fill themselves.
/// The first call subscribes it to the client-wide chat event; from then on it keeps every message received.
namespace UIChatHistory {

inline constexpr int MAX_CHAT_HISTORY = 50;

/// Oldest first.
const std::vector<ChatMessage>& ChatMessages();

}  // namespace UIChatHistory

}  // namespace Korvane
