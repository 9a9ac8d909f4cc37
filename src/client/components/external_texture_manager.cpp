/*
 * Keeps two tables behind one mutex, the URLs being downloaded and the textures held. Load waits
 * while its URL is marked, then looks for a held texture, and failing that marks the URL and calls
 * Download. Download does the request and the decoding without touching either table. Clean,
 * CleanAll and Reset take entries out again.
 */
#include "client/components/external_texture_manager.h"

#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/wait.h"
#include "engine/http/http_request.h"
#include "engine/render/image.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_error.h"
#include "engine/render/texture.h"

#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Korvane::ExternalTextureManager {
namespace external_texture_manager {

// Guards both tables below. It is not recursive, so a function that locks it must not be called
// while it is held.
std::mutex mutex;
std::unordered_set<std::string> loadingTextures;
std::unordered_map<std::string, Engine::Ref<Engine::TextureAsset>> loadedTextures;

void Reset()
{
    std::lock_guard lock(mutex);
    loadingTextures.clear();
    loadedTextures.clear();
}

// Defined after the mutex and the tables, so they are constructed before it and destroyed after
// it.
const Engine::ProcessReset::Registration registration{"external textures", &Reset};

void StopLoading(const std::string& url)
{
    std::lock_guard lock(mutex);
    loadingTextures.erase(url);
}

/// Keeps the URL in the loading set until the download ends in any way, a failure or a cancel included.
class LoadingMark {
public:
    explicit LoadingMark(std::string url) : _url(std::move(url))
    {
        std::lock_guard lock(mutex);
        loadingTextures.insert(_url);
    }
    ~LoadingMark() { StopLoading(_url); }
    // A copy would erase the mark when it died, while the original's download was still running.
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;

private:
    std::string _url;
};

/// A copy in 32-bit RGBA without mip maps, compressed for the GPU, so the decoded picture can be let go.
Engine::Ref<Engine::TextureAsset> MakeTexture(const std::string& url, const std::string& body)
{
    // The span borrows the body's bytes without copying them, so the body has to stay alive until
    // decoding is done.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
    auto texture = std::make_shared<Engine::Texture>(Engine::Image::DecodePng(bytes, url), false);
    texture->SetName(url);
    texture->Compress();
    return Engine::TextureAsset::Make(std::move(texture));
}

}  // namespace external_texture_manager

bool IsLoading(const std::string& url)
{
    namespace state = external_texture_manager;
    std::lock_guard lock(state::mutex);
    return state::loadingTextures.contains(url);
}

Engine::Ref<Engine::TextureAsset> Loaded(const std::string& url)
{
    namespace state = external_texture_manager;
    std::lock_guard lock(state::mutex);
    const auto found = state::loadedTextures.find(url);
    // The reference is copied while the lock is held, so a later Clean does not take the texture
    // from the caller.
    return found != state::loadedTextures.end() ? found->second : Engine::Ref<Engine::TextureAsset>();
}

Engine::Task<Engine::Ref<Engine::TextureAsset>> Load(std::string url, std::function<void(float)> onProgressUpdate)
{
    namespace state = external_texture_manager;
    // The check is repeated after each wait because the URL can be marked again: when a download
    // fails, the first waiter to wake starts its own and the others go on waiting.
    while (IsLoading(url))
        co_await Engine::Wait::Seconds(0.1);
    if (Engine::Ref<Engine::TextureAsset> loaded = Loaded(url))
        co_return loaded;

    // Nothing suspends between the last IsLoading check and this mark, so on the main thread no
    // second Load can slip in between.
    const state::LoadingMark mark(url);
    Engine::Ref<Engine::TextureAsset> texture = co_await Download(url, std::move(onProgressUpdate));
    if (!texture)
        co_return texture;
    {
        // Stored while the mark still stands, so a Load waiting for this URL finds the texture
        // once the mark is gone.
        std::lock_guard lock(state::mutex);
        state::loadedTextures[url] = texture;
    }
    co_return texture;
}

Engine::Task<Engine::Ref<Engine::TextureAsset>> Download(std::string url, std::function<void(float)> onProgressUpdate)
{
    namespace state = external_texture_manager;
    // Optional because the constructor can throw: the request is made inside the try but used
    // after it, and an empty one goes straight to the error log.
    std::optional<Engine::HttpRequest> request;
    Engine::Ref<Engine::TextureAsset> texture;
    std::string error;
    try {
        request.emplace(url, Engine::HttpMethod::Get);
    } catch (const std::invalid_argument& failure) {
        error = failure.what();
    }
    if (request) {
        request->Send();
        if (onProgressUpdate)
            onProgressUpdate(0.0f);
        while (!request->IsDone()) {
            co_await Engine::Wait::NextFrame();
            // Checked again after the wait, since the request may have finished during that frame.
            if (onProgressUpdate && !request->IsDone())
                onProgressUpdate(request->Progress());
        }
        // A progress of 1 means that the body has arrived; decoding can still fail afterwards and
        // leave the texture null.
        if (request->Outcome() == Engine::HttpOutcome::Completed) {
            if (onProgressUpdate)
                onProgressUpdate(1.0f);
            try {
                texture = state::MakeTexture(url, request->Body());
            } catch (const Engine::AssetLoadError& failure) {
                error = failure.what();
            }
        } else {
            // A protocol failure with status 404 reads "the server answered 404"; other failures
            // use the request's own error text.
            error = request->Outcome() == Engine::HttpOutcome::ProtocolFailure
                        ? "the server answered " + std::to_string(request->Status())
                        : request->Error();
        }
        request.reset();
    }
    if (!texture)
        Engine::Log::Error("ExternalTextureManager", "Error occuring when load texture from {} ({})", url, error);
    co_return texture;
}

void Clean(const std::string& url)
{
    namespace state = external_texture_manager;
    // Declared before the lock and so destroyed after it: if this is the last reference, the
    // texture is freed with the mutex already released.
    Engine::Ref<Engine::TextureAsset> released;
    std::lock_guard lock(state::mutex);
    state::loadingTextures.erase(url);
    const auto found = state::loadedTextures.find(url);
    if (found == state::loadedTextures.end())
        return;
    released = std::move(found->second);
    state::loadedTextures.erase(found);
}

void CleanAll()
{
    namespace state = external_texture_manager;
    // Clean locks the mutex itself and erases from the map, so the URLs are copied first and
    // cleaned outside both the lock and the walk.
    std::vector<std::string> urls;
    {
        std::lock_guard lock(state::mutex);
        for (const auto& [url, texture] : state::loadedTextures)
            urls.push_back(url);
    }
    for (const std::string& url : urls)
        Clean(url);
}

}  // namespace Korvane::ExternalTextureManager
