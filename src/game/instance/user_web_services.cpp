#include "game/instance/user_web_services.h"

#include <utility>

namespace Korvane {
namespace user_web_services_cpp {

// Wiring, not state: the online instance that installs it removes it when it goes.
std::shared_ptr<IUserWebServices>& InstalledServices()
{
    static std::shared_ptr<IUserWebServices> services;
    return services;
}

}  // namespace user_web_services_cpp

void IUserWebServices::Install(std::shared_ptr<IUserWebServices> services)
{
    user_web_services_cpp::InstalledServices() = std::move(services);
}

const std::shared_ptr<IUserWebServices>& IUserWebServices::Installed()
{
    return user_web_services_cpp::InstalledServices();
}

}  // namespace Korvane
