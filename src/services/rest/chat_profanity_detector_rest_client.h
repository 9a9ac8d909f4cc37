#pragma once

#include "services/rest/base_mmo_rest_client.h"
#include "services/rest/chat_profanity_detector.h"

#include <string>

namespace Korvane {

/// Asks the user web service to censor a chat line, with no authorisation. A server role's component: it applies the
/// server configuration when it is created. When the service cannot answer, or answers something that is no result,
/// the line goes through unchanged and nobody is punished.
class ChatProfanityDetectorRestClient : public BaseMMORestClient, public IChatProfanityDetector {
public:
    struct ProfanityDetectCensorDto {
        std::string message;
    };

    void Awake() override;

    Engine::Task<Result<ProfanityDetectResult>> Censor(std::string message);
    Engine::Task<ProfanityDetectResult> Proceed(std::string message) override;
};

}  // namespace Korvane
