/*
 * Forwards a database implementation's messages to the engine log, with an exception logged at
 * error level by its what() text alone.
 */
#include "services/mmo/instances/base_database.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"

DESCRIBE(Korvane::MMO::BaseDatabase, Engine::Component);

namespace Korvane::MMO {

void BaseDatabase::LogInformation(const std::string& tag, const std::string& message)
{
    // The message goes in as an argument, not as the format string, so braces in its text are
    // printed as they stand.
    Engine::Log::Info(tag, "{}", message);
}

void BaseDatabase::LogWarning(const std::string& tag, const std::string& message)
{
    Engine::Log::Warning(tag, "{}", message);
}

void BaseDatabase::LogError(const std::string& tag, const std::string& message)
{
    Engine::Log::Error(tag, "{}", message);
}

void BaseDatabase::LogException(const std::string& tag, const std::exception& exception)
{
    Engine::Log::Error(tag, "{}", exception.what());
}

}  // namespace Korvane::MMO
