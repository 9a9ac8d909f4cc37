/*
 * Keeps one process-wide identity, built from the executable's short name on first use and
 * replaced whole by a set or reset. Readers get a reference to that one object, so references
 * already held show later changes.
 */
#include "engine/device/application.h"

#include <cerrno>
#include <mutex>

namespace Engine {

namespace application {

ApplicationIdentity DefaultIdentity()
{
    ApplicationIdentity identity;
    identity.name = program_invocation_short_name ? program_invocation_short_name : "application";
    identity.identifier = identity.name;
    return identity;
}

ApplicationIdentity& Current()
{
    static ApplicationIdentity identity = DefaultIdentity();
    return identity;
}

}  // namespace application

const ApplicationIdentity& GetApplicationIdentity()
{
    return application::Current();
}

void SetApplicationIdentity(ApplicationIdentity identity)
{
    // Filled in before the move below: name "Game" with an empty identifier is stored as "Game"
    // for both.
    if (identity.identifier.empty())
        identity.identifier = identity.name;
    application::Current() = std::move(identity);
}

void ResetApplicationIdentity()
{
    application::Current() = application::DefaultIdentity();
}

}  // namespace Engine
