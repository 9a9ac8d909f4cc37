#pragma once

#include "engine/base/task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Engine {

class Texture;

enum class TextureDownloadError : std::uint8_t {
    None,
    Connection,  ///< No whole answer: unreachable, refused certificate, cut short.
    Protocol,    ///< The server answered with a status of 400 or above.
    Decoding,    ///< The answer is not a picture that can be read.
};

struct TextureDownload {
    std::shared_ptr<Texture> texture;  ///< Null unless the download succeeded.
    TextureDownloadError error = TextureDownloadError::None;
    std::string errorText;
    std::int64_t status = 0;
};

/// GETs a picture (PNG, JPEG, BMP, GIF, TGA) over http or https into a new texture held by the result; the texture
/// is named after the URL. `onProgress` (may be empty) hears 0 first, then the download's progress once per frame,
/// and 1 at the end, also after a failure. Fails with std::invalid_argument for a URL that is not http or https.
/// Cancelling the routine aborts the download.
Task<TextureDownload> DownloadTexture(std::string url, std::function<void(float)> onProgress = {}, bool mipmaps = true);

}  // namespace Engine
