/*
 * Reports a request as failed only once it is done and its outcome is a protocol or connection
 * failure.
 */
#include "engine/http/http_request.h"
#include "game/core/generic_utils.h"

namespace Korvane::GenericUtils {

bool IsError(const Engine::HttpRequest& request) noexcept
{
    return request.IsDone() && (request.Outcome() == Engine::HttpOutcome::ProtocolFailure ||
                                request.Outcome() == Engine::HttpOutcome::ConnectionFailure);
}

}  // namespace Korvane::GenericUtils
