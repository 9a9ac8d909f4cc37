#pragma once

#include <memory>
#include <string_view>

namespace Engine {

/// The user's grants of what a platform guards behind a permission ("android.permission.RECORD_AUDIO" for the
/// microphone). The default installed one is a desktop's, which guards nothing: every permission counts as granted.
class IPermissions {
public:
    virtual ~IPermissions() = default;
    virtual bool HasUserAuthorizedPermission(std::string_view permission) const = 0;
};

namespace Permissions {
IPermissions& Installed();
/// Installs a platform's permissions; null goes back to the desktop default that grants all.
void Install(std::shared_ptr<IPermissions> permissions);
/// The permission that the microphone needs.
inline constexpr std::string_view Microphone = "android.permission.RECORD_AUDIO";
}  // namespace Permissions

}  // namespace Engine
