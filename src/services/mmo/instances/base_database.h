#pragma once

#include "engine/scene/component.h"

#include <exception>
#include <string>

namespace Korvane::MMO {

/// The logging base of a database implementation: each writes to the shared log under the given tag.
class BaseDatabase : public Engine::Component {
public:
    virtual void LogInformation(const std::string& tag, const std::string& message);
    virtual void LogWarning(const std::string& tag, const std::string& message);
    virtual void LogError(const std::string& tag, const std::string& message);
    virtual void LogException(const std::string& tag, const std::exception& exception);
};

}  // namespace Korvane::MMO
