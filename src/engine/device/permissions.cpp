/*
 * Holds one replaceable shared pointer to the permission checker and lends out its object, or a
 * default that grants everything while the pointer is null; the process reset empties it.
 */
#include "engine/device/permissions.h"

#include "engine/base/process_reset.h"

namespace Engine {

namespace permissions_cpp {

class Desktop final : public IPermissions {
public:
    bool HasUserAuthorizedPermission(std::string_view) const override { return true; }
};

std::shared_ptr<IPermissions>& Current()
{
    static std::shared_ptr<IPermissions> current;
    return current;
}

const ProcessReset::Registration reset{"permissions", [] { Current().reset(); }};

}  // namespace permissions_cpp

IPermissions& Permissions::Installed()
{
    static permissions_cpp::Desktop desktop;
    // A reference taken earlier may dangle once another object is installed.
    if (const auto& current = permissions_cpp::Current())
        return *current;
    return desktop;
}

void Permissions::Install(std::shared_ptr<IPermissions> permissions)
{
    permissions_cpp::Current() = std::move(permissions);
}

}  // namespace Engine
