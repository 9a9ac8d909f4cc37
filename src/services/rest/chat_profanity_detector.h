#pragma once

#include "engine/base/task.h"

#include <cstdint>
#include <string>

namespace Korvane {

/// What a chat line becomes after the profanity check: the text to deliver in its place and the sender's penalty.
struct ProfanityDetectResult {
    std::string message;
    bool shouldMutePlayer = false;
    bool shouldKickPlayer = false;
    std::int32_t muteMinutes = 0;
};

/// A server role's profanity check of one chat line.
class IChatProfanityDetector {
public:
    virtual ~IChatProfanityDetector() = default;
    virtual Engine::Task<ProfanityDetectResult> Proceed(std::string message) = 0;
};

}  // namespace Korvane
