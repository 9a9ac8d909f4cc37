/*
 * Keeps the machine kind in one process-wide atomic that starts as desktop, with checks that
 * compare against it and a lookup of its name.
 */
#include "engine/device/platform.h"

#include "engine/base/describe.h"

#include <atomic>

DESCRIBE_ENUM(Engine::PlatformKind, Desktop, Phone, Server);

namespace Engine::Platform {

namespace platform {

std::atomic<PlatformKind>& Current()
{
    static std::atomic<PlatformKind> kind{PlatformKind::Desktop};
    return kind;
}

}  // namespace platform

PlatformKind Kind()
{
    // Relaxed order covers this value alone: seeing a new kind does not mean seeing other writes
    // made before SetKind.
    return platform::Current().load(std::memory_order_relaxed);
}

void SetKind(PlatformKind kind)
{
    platform::Current().store(kind, std::memory_order_relaxed);
}

bool IsDesktop()
{
    return Kind() == PlatformKind::Desktop;
}

bool IsPhone()
{
    return Kind() == PlatformKind::Phone;
}

bool IsServer()
{
    return Kind() == PlatformKind::Server;
}

std::string_view KindName(PlatformKind kind)
{
    switch (kind) {
        case PlatformKind::Desktop:
            return "desktop";
        case PlatformKind::Phone:
            return "phone";
        case PlatformKind::Server:
            return "server";
    }
    // Reached only by a value outside the enumerators, such as one cast from 3.
    return "desktop";
}

}  // namespace Engine::Platform
