/*
 * Loads pictures from web addresses and shares each texture by its address. An address sits in the
 * loading set while its download runs and in the loaded map afterwards; Load waits on the first
 * and answers from the second. Both live in one state that a process reset replaces whole.
 */
#include "game/core/external_texture_manager.h"

#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/wait.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture.h"
#include "engine/render/texture_download.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Korvane::ExternalTextureManager {
namespace external_texture_manager_cpp {

constexpr std::string_view logTag = "ExternalTextureManager";
constexpr double waitSeconds = 0.1;

struct State {
    std::unordered_set<std::string> loading;
    std::unordered_map<std::string, Engine::Ref<Engine::TextureAsset>> loaded;
};

State& TheState()
{
    static State state;
    return state;
}

const Engine::ProcessReset::Registration registration{"external textures", [] { TheState() = State(); }};

/// Takes the address off the loading list however the load ends, so later loads of it never wait forever.
struct LoadingMark {
    std::string url;
    // Erasing an address that has already gone from the set does nothing, so a Clean or a reset
    // during the download does no harm here.
    ~LoadingMark() { TheState().loading.erase(url); }
};

}  // namespace external_texture_manager_cpp

Engine::Task<Engine::Ref<Engine::TextureAsset>> Load(std::string url, std::function<void(float)> onProgressUpdate)
{
    using namespace external_texture_manager_cpp;
    // Checked again after each wait: if the first download failed, one waiting load starts its own
    // and the others go on waiting for that. Nothing suspends between this check and the insert
    // below, so two loads cannot both pass.
    while (TheState().loading.contains(url))
        co_await Engine::Wait::Seconds(waitSeconds);
    if (const auto held = TheState().loaded.find(url); held != TheState().loaded.end() && held->second)
        co_return held->second;

    TheState().loading.insert(url);
    const LoadingMark mark{url};
    Engine::TextureDownload download = co_await Engine::DownloadTexture(url, onProgressUpdate, false);
    // Nothing is stored on failure, so the next load of the address tries again.
    if (!download.texture) {
        Engine::Log::Error(logTag, "Error occuring when load texture from {}", url);
        co_return Engine::Ref<Engine::TextureAsset>();
    }
    // The picture is kept as 32-bit colour without mip maps, then compressed to halve what the device holds.
    const std::shared_ptr<Engine::Texture> texture = std::move(download.texture);
    texture->Compress();
    texture->SetName(url);
    Engine::Ref<Engine::TextureAsset> asset = Engine::TextureAsset::Make(texture);
    // Stored before the mark is destroyed at the end of the coroutine, so a load that stops
    // waiting finds the texture.
    TheState().loaded[url] = asset;
    co_return asset;
}

void Clean(const std::string& url)
{
    using namespace external_texture_manager_cpp;
    TheState().loading.erase(url);
    TheState().loaded.erase(url);
}

void CleanAll()
{
    using namespace external_texture_manager_cpp;
    // Clean erases from the map, which would break a walk over it, so the addresses are copied
    // first. An address still on its first download is not in the map and keeps its mark.
    std::vector<std::string> urls;
    urls.reserve(TheState().loaded.size());
    for (const auto& [url, texture] : TheState().loaded)
        urls.push_back(url);
    for (const std::string& url : urls)
        Clean(url);
}

bool IsLoading(const std::string& url)
{
    return external_texture_manager_cpp::TheState().loading.contains(url);
}

}  // namespace Korvane::ExternalTextureManager
