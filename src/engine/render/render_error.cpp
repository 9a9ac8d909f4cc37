/*
 * Formats the message before path and reason are moved into the members, emptying them.
 */
#include "engine/render/render_error.h"

#include <fmt/core.h>

namespace Engine {

AssetLoadError::AssetLoadError(std::string path, std::string reason)
    : std::runtime_error(fmt::format("cannot load '{}': {}", path, reason)),
      _path(std::move(path)),
      _reason(std::move(reason))
{}

}  // namespace Engine
