#pragma once

#include <string>

namespace Dravel {

/// Logs the state of the voice chat, for a scenario to read back: whether the playing character's client has
/// joined its voice room, the members it lists, and the voice frames sent, received and played so far.
void ReportVoice(const std::string& label);

}  // namespace Dravel
