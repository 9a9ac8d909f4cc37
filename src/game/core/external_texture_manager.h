#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <functional>
#include <string>

namespace Engine {
class TextureAsset;
}

/// Pictures fetched from web addresses, each address downloaded once and its texture shared by every screen that
/// shows it. The manager holds a texture until Clean or CleanAll; callers never destroy one. A second load of an
/// address already downloading waits for the first (looking again every 0.1 s of frame time) and takes its texture.
/// Main thread only. Pitfall: Clean only lets go of the manager's hold; a view still showing the texture keeps it
/// until it shows another.
namespace Korvane::ExternalTextureManager {

/// The texture of the picture at `url` (32-bit colour, no mip maps, compressed), or null when the download failed
/// (logged). `onProgressUpdate` (may be empty) hears 0, the download's progress each frame and 1; nothing for a
/// texture already held. Fails (leaving the address free for the next load) for an address that is not http or
/// https, or when the progress callback throws.
Engine::Task<Engine::Ref<Engine::TextureAsset>> Load(std::string url, std::function<void(float)> onProgressUpdate = {});
/// Forgets `url` and lets go of its texture; nothing for an address never loaded.
void Clean(const std::string& url);
void CleanAll();

/// True while `url` is downloading.
bool IsLoading(const std::string& url);

}  // namespace Korvane::ExternalTextureManager
