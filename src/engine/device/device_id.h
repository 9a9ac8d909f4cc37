#pragma once

#include <string>

// A stable id of this device: made once at random (32 lower-case hexadecimal digits) and kept in an owner-only file
// of the data folder, so that a guest sign-in finds its account again. Not a secret, but not shown either.
namespace Engine::DeviceId {
/// The kept id, made and stored on first use. When the file cannot be written the id lasts for this process only.
std::string Get();
}  // namespace Engine::DeviceId
