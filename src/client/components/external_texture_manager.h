#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <functional>
#include <string>

namespace Engine {
class TextureAsset;
}

// Pictures fetched from URLs (shop, gacha and reward icons) once and shared by every screen that shows them.
// The manager holds each texture until Clean or CleanAll; a widget that still shows one keeps it until it lets go.
namespace Korvane::ExternalTextureManager {

/// Completes with the texture of `url`, or null when the download failed (logged; the next Load tries again).
/// A second Load of a URL still downloading waits for the first instead of starting its own. `onProgressUpdate`
/// (may be empty) hears 0 to 1 while a download runs; a texture already held completes at once with no progress.
/// Main thread only.
Engine::Task<Engine::Ref<Engine::TextureAsset>> Load(std::string url, std::function<void(float)> onProgressUpdate = {});

/// Downloads `url` anew, whether or not a texture is held for it, and keeps nothing; null when it failed (logged).
/// For screens that fetch their pictures again at every refresh.
Engine::Task<Engine::Ref<Engine::TextureAsset>> Download(std::string url,
                                                         std::function<void(float)> onProgressUpdate = {});

/// Forgets `url` and lets go of its texture; a URL never loaded is ignored.
void Clean(const std::string& url);
void CleanAll();

/// Whether a download of `url` is running, and the texture held for it (null when none).
bool IsLoading(const std::string& url);
Engine::Ref<Engine::TextureAsset> Loaded(const std::string& url);

}  // namespace Korvane::ExternalTextureManager
