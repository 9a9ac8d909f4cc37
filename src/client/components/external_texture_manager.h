#pragma once

#include "engine/base/task.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Texture;
}

// Pictures fetched from URLs (shop, gacha and reward icons) once and shared by every screen that shows them.
// The manager keeps each texture until Clean or CleanAll; callers share it and never release it themselves.
namespace Korvane::ExternalTextureManager {

/// Completes with the texture of `url`, or null when the download failed (logged; the next Load tries again).
/// A second Load of a URL still downloading waits for the first instead of starting its own. `onProgressUpdate`
/// (may be empty) hears 0 to 1 while a download runs; a texture already held completes at once with no progress.
/// Main thread only.
Engine::Task<std::shared_ptr<Engine::Texture>> Load(std::string url, std::function<void(float)> onProgressUpdate = {});

/// Forgets `url` and releases its texture; a URL never loaded is ignored.
void Clean(const std::string& url);
void CleanAll();

/// Whether a download of `url` is running, and the texture held for it (null when none).
bool IsLoading(const std::string& url);
std::shared_ptr<Engine::Texture> Loaded(const std::string& url);

}  // namespace Korvane::ExternalTextureManager
