/*
 * Sends a chat line to the censor endpoint and turns every outcome into a verdict: the service's
 * own when it decodes, otherwise the original line with no penalty. Awake must run before the
 * first check for the configured address to be used.
 */
#include "services/rest/chat_profanity_detector_rest_client.h"

#include "engine/base/describe.h"

DESCRIBE(Korvane::ChatProfanityDetectorRestClient, Korvane::BaseMMORestClient);
DESCRIBE_RECORD(Korvane::ProfanityDetectResult, FIELDS(message, shouldMutePlayer, shouldKickPlayer, muteMinutes));
DESCRIBE_RECORD(Korvane::ChatProfanityDetectorRestClient::ProfanityDetectCensorDto, FIELDS(message));

namespace Korvane {

void ChatProfanityDetectorRestClient::Awake()
{
    ReadAndApplyServerConfig();
}

Engine::Task<ChatProfanityDetectorRestClient::Result<ProfanityDetectResult>> ChatProfanityDetectorRestClient::Censor(
    std::string message)
{
    return Post<ProfanityDetectResult>(Url("/chat-profanity-detector/censor"), ProfanityDetectCensorDto{message});
}

Engine::Task<ProfanityDetectResult> ChatProfanityDetectorRestClient::Proceed(std::string message)
{
    // The line is passed as a copy because the fallback below still needs it; moving it here would
    // deliver an empty message.
    const Result<ProfanityDetectResult> result = co_await Censor(message);
    // An answer that does not decode is no verdict either: the player's line is not lost.
    if (RestClientResultExtensions::IsError(result) || !result.HasContent())
        co_return ProfanityDetectResult{std::move(message), false, false, 0};
    co_return result.Content();
}

}  // namespace Korvane
