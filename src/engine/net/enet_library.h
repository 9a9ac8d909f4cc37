#pragma once

namespace Engine {

/// Sets ENet up once per process; false when the platform's sockets cannot be used.
bool EnsureEnetLibrary();

}  // namespace Engine
