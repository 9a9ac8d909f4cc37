/*
 * Logs the missing-object error, so the header's templates need no logging include.
 */
#include "game/core/test_ext.h"

#include "engine/base/log.h"

namespace Korvane::TestExt::Detail {

void LogNullRef(const std::string& name)
{
    Engine::Log::Error("Korvane.TestExt", "ERROR: Null ref from obj {}!", name);
}

}  // namespace Korvane::TestExt::Detail
