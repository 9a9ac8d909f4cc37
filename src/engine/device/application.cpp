#include "engine/device/application.h"

#include <cerrno>
#include <mutex>

namespace Engine::Application {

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

} // namespace application

const ApplicationIdentity& Identity()
{
    return application::Current();
}

void SetIdentity(ApplicationIdentity identity)
{
    if (identity.identifier.empty())
        identity.identifier = identity.name;
    application::Current() = std::move(identity);
}

void ResetIdentity()
{
    application::Current() = application::DefaultIdentity();
}

} // namespace Engine::Application
