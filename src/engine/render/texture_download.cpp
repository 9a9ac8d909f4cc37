/*
 * Downloads a picture without blocking, by looking at an HTTP request once per frame, and turns
 * the answer into a texture or an error in the result. Connection, protocol and decoding failures
 * are reported as values, so a caller checks the error field instead of catching them.
 */
#include "engine/render/texture_download.h"

#include "engine/base/wait.h"
#include "engine/http/http_request.h"
#include "engine/render/image.h"
#include "engine/render/render_error.h"
#include "engine/render/texture.h"

#include <span>

namespace Engine {

Task<TextureDownload> DownloadTexture(std::string url, std::function<void(float)> onProgress, bool mipmaps)
{
    HttpRequest request(url, HttpMethod::Get);
    if (onProgress)
        onProgress(0.0f);
    request.Send();
    while (!request.IsDone()) {
        co_await Wait::NextFrame();
        // Asks again whether the request is done, because it may have finished during the wait;
        // the closing 1 is then the next value reported.
        if (onProgress && !request.IsDone())
            onProgress(request.Progress());
    }
    TextureDownload result;
    result.status = request.Status();
    switch (request.Outcome()) {
        case HttpOutcome::ConnectionFailure:
            result.error = TextureDownloadError::Connection;
            result.errorText = request.Error();
            break;
        case HttpOutcome::ProtocolFailure:
            result.error = TextureDownloadError::Protocol;
            result.errorText = "the server answered " + std::to_string(request.Status());
            break;
        default:
            try {
                const std::string& body = request.Body();
                // A view into the request's body, not a copy, so the request has to stay alive
                // until decoding is over.
                const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()),
                                                          body.size());
                result.texture = std::make_shared<Texture>(Image::DecodePng(bytes, url), mipmaps);
                result.texture->SetName(url);
            } catch (const AssetLoadError& error) {
                // Only a picture that cannot be read becomes a result; other exceptions leave the
                // routine.
                result.error = TextureDownloadError::Decoding;
                result.errorText = error.what();
            }
            break;
    }
    if (onProgress)
        onProgress(1.0f);
    co_return result;
}

}  // namespace Engine
