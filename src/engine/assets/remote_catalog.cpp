/*
 * Keeps a local cache of content files in step with manifests fetched over HTTP. The main manifest
 * is stored beside the cached files, so Initialize can check and use the cache before anything is
 * fetched; CheckForCatalogUpdates then fetches a newer one and UpdateCatalogs puts it in use.
 * DownloadDependencies picks the keys that are not cached and starts a coroutine that fetches them
 * one after another, reporting through a state it shares with the returned CatalogDownload. A file
 * reaches the cache folder, which is also a content root of the asset catalog, after its size and
 * digest match. Digests proven once are remembered in a map shared by the catalog and its
 * downloads.
 */
#include "engine/assets/remote_catalog.h"

#include "engine/assets/asset_catalog.h"
#include "engine/base/describe.h"
#include "engine/base/file_io.h"
#include "engine/base/log.h"
#include "engine/base/object_io.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/http/http_request.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <unordered_set>

namespace Engine {

// Shared by the running coroutine and the CatalogDownload handle, so either may go first. Items
// are filled before the coroutine starts and not changed afterwards, which lets FetchOne hold
// references into them.
struct CatalogDownload::State {
    struct Item {
        CatalogFile file;
        std::string url;
    };
    std::vector<Item> items;
    std::filesystem::path filesFolder;
    std::filesystem::path incoming;  ///< Where a file is written while it comes, outside the content root.
    RemoteCatalogLimits limits;
    // The same map as the catalog's own, held by shared pointer so that a download still running
    // after the catalog is gone writes into a live map.
    std::shared_ptr<std::unordered_map<std::string, std::string>> verified;
    std::int64_t total = 0;
    std::int64_t finishedBytes = 0;
    // Bytes of the file now in transfer. Goes back to 0 when that file is finished or fails, so
    // that it is not counted twice with finishedBytes.
    std::int64_t currentBytes = 0;
    std::size_t written = 0;
    bool done = false;
    bool cancelled = false;
    std::string error;
};

namespace remote_catalog_cpp {

constexpr std::string_view logTag = "catalog";
constexpr std::string_view mainId = "main";

RemoteCatalog*& InUseSlot()
{
    static RemoteCatalog* inUse = nullptr;
    return inUse;
}

void ResetInUse()
{
    InUseSlot() = nullptr;
}

const ProcessReset::Registration reset{"Engine.RemoteCatalog", &ResetInUse};

/// A sum of file sizes, which a manifest may state up to the largest 64-bit number each: held at that largest number
/// instead of running over into a negative total.
std::int64_t AddSize(std::int64_t total, std::int64_t size) noexcept
{
    // Compares by subtraction because total + size could itself overflow. This needs a total that
    // is not negative, which holds because Parse refuses negative sizes.
    return size > std::numeric_limits<std::int64_t>::max() - total ? std::numeric_limits<std::int64_t>::max()
                                                                   : total + size;
}

/// The folder address that a manifest's files are beside: up to the last "/" of the path, query dropped.
std::string FolderOf(std::string_view manifestUrl)
{
    std::string_view url = manifestUrl.substr(0, manifestUrl.find_first_of("?#"));
    const std::size_t scheme = url.find("://");
    const std::size_t slash = url.rfind('/');
    // With nothing but a host, the last "/" belongs to "://" and lies before scheme + 3. Cutting
    // there would lose the host, so a "/" is appended instead.
    if (slash == std::string_view::npos || (scheme != std::string_view::npos && slash < scheme + 3))
        return std::string(url) + "/";
    return std::string(url.substr(0, slash + 1));
}

std::string FileUrl(std::string_view manifestUrl, std::string_view key)
{
    std::string url = FolderOf(manifestUrl);
    std::size_t start = 0;
    while (start <= key.size()) {
        std::size_t end = key.find('/', start);
        if (end == std::string_view::npos)
            end = key.size();
        if (start > 0)
            url += '/';
        // Encodes name by name, so the slashes between names stay separators:
        // "data/items/pistol.json" is encoded in three pieces and joined again.
        url += Http::PercentEncode(key.substr(start, end - start));
        start = end + 1;
    }
    return url;
}

/// Sees whether a transfer still brings bytes: one that brings none for the stall time has stalled.
class StallWatch {
public:
    explicit StallWatch(double seconds) : _seconds(seconds), _since(Time::UnscaledSeconds()) {}
    bool Stalled(std::int64_t received)
    {
        const double now = Time::UnscaledSeconds();
        // The count starts at -1, so the first call sees a change even at 0 bytes and restarts the
        // clock. After that the clock restarts when the count differs from the last one seen; a
        // slow transfer that keeps moving does not stall.
        if (received != _received) {
            _received = received;
            _since = now;
        }
        return now - _since >= _seconds;
    }

private:
    double _seconds;
    double _since;
    std::int64_t _received = -1;
};

std::string StallText(std::string_view what, double seconds)
{
    return fmt::format("'{}' brought nothing for {} s", what, seconds);
}

std::string FailureText(std::string_view what, const HttpResponse& response)
{
    return fmt::format("'{}' could not be fetched ({})", what,
                       response.error.empty() ? fmt::format("status {}", response.status) : response.error);
}

// Takes its arguments by value because the coroutine outlives the call and reads them after each
// wait. A stall or a transfer that did not complete is thrown to whoever awaits it.
Task<std::string> FetchText(std::string url, RemoteCatalogLimits limits)
{
    HttpRequest request(url, HttpMethod::Get);
    request.SetBodyLimit(limits.maxManifestBytes);
    request.Send();
    StallWatch watch(limits.stallSeconds);
    while (!request.IsDone()) {
        co_await Wait::NextFrame();
        // Asks again whether the request is done, since it may have finished during the wait; a
        // finished one must not be reported as stalled.
        if (!request.IsDone() && watch.Stalled(request.BytesReceived()))
            throw std::runtime_error(StallText(url, limits.stallSeconds));
    }
    HttpResponse response = request.TakeResponse();
    if (response.outcome != HttpOutcome::Completed)
        throw std::runtime_error(FailureText(url, response));
    co_return std::move(response.body);
}

// Ends the whole download, not just one file. The error text must not be empty, since Succeeded
// tells failure from success by it.
void Fail(CatalogDownload::State& state, std::string error)
{
    state.error = std::move(error);
    state.done = true;
    state.currentBytes = 0;
    Log::Error(logTag, "Download failed: {}", state.error);
}

/// Fetches one file into the incoming file, never past its declared size, then verifies it and moves it into place.
Task<bool> FetchOne(std::shared_ptr<CatalogDownload::State> state, std::size_t index)
{
    const CatalogDownload::State::Item& item = state->items[index];
    const std::string& key = item.file.key;
    // Checked once more right before the key is used to build a path to write to, whatever the
    // item list was made from.
    if (!IsPlainRelativePath(key)) {
        Fail(*state, fmt::format("'{}' is no plain relative path", key));
        co_return false;
    }
    if (item.file.size > state->limits.maxFileBytes) {
        Fail(*state, fmt::format("'{}' declares {} bytes, more than the {} a file may have", key, item.file.size,
                                 state->limits.maxFileBytes));
        co_return false;
    }
    std::error_code ignored;
    std::filesystem::create_directories(state->incoming, ignored);
    const std::filesystem::path incoming = state->incoming / "file.part";
    // Removes the partial file before recording the failure. Files placed earlier in the same
    // download stay in the cache and are skipped by the next one.
    const auto fail = [&](std::string error) {
        std::filesystem::remove(incoming, ignored);
        Fail(*state, std::move(error));
        return false;
    };
    std::optional<HttpRequest> request;
    try {
        request.emplace(item.url, HttpMethod::Get);
        request->SetBodyLimit(item.file.size);
        request->SetBodyFile(incoming.string());
        request->Send();
    } catch (const std::exception& error) {
        co_return fail(fmt::format("'{}': {}", key, error.what()));
    }
    StallWatch watch(state->limits.stallSeconds);
    while (!request->IsDone()) {
        co_await Wait::NextFrame();
        // Cancel just sets a flag, and it takes effect here, on the frame after. The request is
        // destroyed first, so that it is gone before its body file is removed.
        if (state->cancelled) {
            request.reset();
            co_return fail("cancelled");
        }
        if (request->IsDone())
            break;
        if (watch.Stalled(request->BytesReceived())) {
            request.reset();
            co_return fail(StallText(key, state->limits.stallSeconds));
        }
        // Capped at the declared size so that progress cannot run past this file's share of the
        // total.
        state->currentBytes = std::min(request->BytesReceived(), item.file.size);
    }
    HttpResponse response = request->TakeResponse();
    request.reset();
    if (response.outcome != HttpOutcome::Completed) {
        // Relies on these words being in the request's error text; with other wording the general
        // failure message below is given instead.
        if (response.error.find("longer than") != std::string::npos)
            co_return fail(fmt::format("'{}' is longer than the catalog says ({} bytes)", key, item.file.size));
        co_return fail(FailureText(key, response));
    }
    // The size is compared before the digest because it needs no reading of the file. The error
    // code is set if the file is missing, which also fails the check.
    const std::uintmax_t size = std::filesystem::file_size(incoming, ignored);
    if (ignored || size != static_cast<std::uintmax_t>(item.file.size))
        co_return fail(fmt::format("'{}' has {} bytes, the catalog says {}", key, ignored ? 0 : size, item.file.size));
    // An unreadable file gives an empty optional, which differs from any digest and so fails here
    // too.
    if (Sha256HexOfFile(incoming) != item.file.sha256)
        co_return fail(fmt::format("'{}' does not match its digest", key));
    // Moved after both checks, so the content root does not show a file that is half written or
    // does not match. The map is updated after the move, because IsCached takes an entry there as
    // proof and does not look at the disk.
    const FileIo::FileResult placed = FileIo::MoveIntoPlace(incoming, state->filesFolder / key);
    if (!placed)
        co_return fail(placed.error);
    (*state->verified)[key] = item.file.sha256;
    state->finishedBytes += item.file.size;
    state->currentBytes = 0;
    ++state->written;
    co_return true;
}

Task<> RunDownload(std::shared_ptr<CatalogDownload::State> state)
{
    for (std::size_t i = 0; i < state->items.size(); ++i)
        if (!co_await FetchOne(state, i))
            co_return;
    state->done = true;
}

}  // namespace remote_catalog_cpp

bool CatalogDownload::IsDone() const noexcept
{
    return _state->done;
}

bool CatalogDownload::Succeeded() const noexcept
{
    return _state->done && _state->error.empty();
}

const std::string& CatalogDownload::Error() const noexcept
{
    return _state->error;
}

std::int64_t CatalogDownload::DownloadedBytes() const noexcept
{
    return _state->finishedBytes + _state->currentBytes;
}

std::int64_t CatalogDownload::TotalBytes() const noexcept
{
    return _state->total;
}

// A fraction from 0 to 1, not a percentage: 256 of 512 bytes gives 0.5. A download that succeeded
// gives 1 even when its total is 0, as when everything was cached already.
float CatalogDownload::PercentComplete() const noexcept
{
    if (Succeeded() || _state->total <= 0)
        return Succeeded() ? 1.0f : 0.0f;
    return std::clamp(static_cast<float>(static_cast<double>(DownloadedBytes()) / static_cast<double>(_state->total)),
                      0.0f, 1.0f);
}

std::size_t CatalogDownload::FilesWritten() const noexcept
{
    return _state->written;
}

void CatalogDownload::Cancel() noexcept
{
    // Cancelling a finished download changes nothing, so its result stands.
    if (!_state->done)
        _state->cancelled = true;
}

RemoteCatalog::RemoteCatalog(std::filesystem::path cacheFolder, std::string mainCatalogUrl)
    : _cacheFolder(std::move(cacheFolder)),
      _mainUrl(std::move(mainCatalogUrl)),
      _verified(std::make_shared<std::unordered_map<std::string, std::string>>())
{}

RemoteCatalog::~RemoteCatalog()
{
    // Another catalog may have been put in use since, and that one must stay.
    if (remote_catalog_cpp::InUseSlot() == this)
        remote_catalog_cpp::InUseSlot() = nullptr;
}

RemoteCatalog* RemoteCatalog::InUse() noexcept
{
    return remote_catalog_cpp::InUseSlot();
}

// Stores the bare pointer and takes no ownership; null leaves no catalog in use.
void RemoteCatalog::Use(RemoteCatalog* catalog) noexcept
{
    remote_catalog_cpp::InUseSlot() = catalog;
}

std::filesystem::path RemoteCatalog::FilesFolder() const
{
    return _cacheFolder / "files";
}

void RemoteCatalog::SetRuntimeProperty(std::string name, std::string value)
{
    for (auto& [known, set] : _properties)
        if (known == name) {
            set = std::move(value);
            return;
        }
    _properties.emplace_back(std::move(name), std::move(value));
}

// With "platform" set to "linux", "{platform}/main.json" becomes "linux/main.json". An unknown
// name stays with its braces, and text after an unclosed "{" is copied as it is. Inserted values
// are not expanded again, so a property cannot loop through itself.
std::string RemoteCatalog::ExpandProperties(std::string_view text) const
{
    std::string result;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) {
            result += text.substr(at);
            break;
        }
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const auto found = std::find_if(_properties.begin(), _properties.end(),
                                        [&](const auto& property) { return property.first == name; });
        result += text.substr(at, open - at);
        if (found != _properties.end())
            result += found->second;
        else
            result += text.substr(open, close - open + 1);
        at = close + 1;
    }
    return result;
}

// Works once; later calls return at once. The main address is expanded here and kept with the
// cached catalog, so properties it uses should be set before. Without a main address there is no
// cached catalog to read and no root is added.
void RemoteCatalog::Initialize(AssetCatalog* assets)
{
    if (_initialized)
        return;
    _initialized = true;
    if (_mainUrl.empty())
        return;
    const std::filesystem::path manifestFile = _cacheFolder / "main.json";
    std::string error;
    if (const std::optional<std::string> text = FileIo::ReadWholeFile(manifestFile, &error)) {
        try {
            _catalogs.push_back(Loaded{std::string(remote_catalog_cpp::mainId), ExpandProperties(_mainUrl),
                                       CatalogManifest::Parse(*text)});
        } catch (const CatalogError& broken) {
            // A broken manifest is not fatal, but then no main catalog lists the cached files, and
            // the cleaning below removes those that no other catalog lists.
            Log::Warning(remote_catalog_cpp::logTag, "The cached catalog is ignored: {}", broken.what());
        }
    }
    // Before any of it is read: offline, the cache is all there is, and a damaged or changed file must not be used.
    CleanCache("it does not match the cached catalog");
    if (assets != nullptr) {
        const std::filesystem::path files = FilesFolder();
        const auto roots = assets->Roots();
        // Placed first in the search order, so a downloaded file wins over one of the same key in
        // the other roots.
        if (std::find(roots.begin(), roots.end(), files) == roots.end())
            assets->InsertRoot(0, files);
    }
}

// The catalog is added after the fetch and the parse have both succeeded, so a failure throws and
// leaves the list as it was. The RemoteCatalog must live until the task ends, since its members
// are used after the wait. The unexpanded address serves as the id.
Task<> RemoteCatalog::LoadContentCatalog(std::string url)
{
    std::string address = ExpandProperties(url);
    std::string text = co_await remote_catalog_cpp::FetchText(address, _limits);
    CatalogManifest manifest = CatalogManifest::Parse(text);
    _catalogs.push_back(Loaded{std::move(url), std::move(address), std::move(manifest)});
}

Task<std::vector<std::string>> RemoteCatalog::CheckForCatalogUpdates()
{
    // Cleared before the fetch, so that a failed check leaves no older result for UpdateCatalogs
    // to apply.
    _pendingMain.reset();
    if (_mainUrl.empty())
        co_return std::vector<std::string>{};
    std::string text = co_await remote_catalog_cpp::FetchText(ExpandProperties(_mainUrl), _limits);
    CatalogManifest fetched = CatalogManifest::Parse(text);
    const auto current = std::find_if(_catalogs.begin(), _catalogs.end(),
                                      [](const Loaded& loaded) { return loaded.id == remote_catalog_cpp::mainId; });
    // Both sides are written anew by ToJson, so spacing in the served text makes no difference.
    if (current != _catalogs.end() && current->manifest.ToJson() == fetched.ToJson())
        co_return std::vector<std::string>{};
    _pendingMain = std::move(fetched);
    co_return std::vector<std::string>{std::string(remote_catalog_cpp::mainId)};
}

// Applies what the last check found, provided catalogIds names the main catalog; otherwise just
// the cleaning may run. The pending manifest is used up, so a second call does not apply it again.
void RemoteCatalog::UpdateCatalogs(const std::vector<std::string>& catalogIds, bool cleanCache)
{
    if (_pendingMain &&
        std::find(catalogIds.begin(), catalogIds.end(), remote_catalog_cpp::mainId) != catalogIds.end()) {
        auto current = std::find_if(_catalogs.begin(), _catalogs.end(),
                                    [](const Loaded& loaded) { return loaded.id == remote_catalog_cpp::mainId; });
        if (current == _catalogs.end())
            current = _catalogs.insert(_catalogs.begin(),
                                       Loaded{std::string(remote_catalog_cpp::mainId), ExpandProperties(_mainUrl), {}});
        current->manifest = std::move(*_pendingMain);
        _pendingMain.reset();
        SaveMainManifest(current->manifest);
    }
    // Runs after the new manifest is in place, so files are judged by it and not by the one it
    // replaced.
    if (cleanCache)
        CleanCache();
}

void RemoteCatalog::SaveMainManifest(const CatalogManifest& manifest)
{
    const FileIo::FileResult written = FileIo::ReplaceFile(_cacheFolder / "main.json", manifest.ToJson());
    // A failed write is just logged: the new manifest stays in use in memory, while the file on
    // disk was not replaced by this call.
    if (!written)
        Log::Error(remote_catalog_cpp::logTag, "The catalog could not be kept: {}", written.error);
}

// Removes files that no loaded catalog lists or that differ from their entry. Each removal is
// logged when a reason is given and silent otherwise.
void RemoteCatalog::CleanCache(std::string_view why)
{
    const std::filesystem::path files = FilesFolder();
    std::error_code error;
    if (!std::filesystem::is_directory(files, error))
        return;
    // Collected first and removed afterwards, because deleting entries during a directory walk
    // leaves it unspecified whether the walk still sees them.
    std::vector<std::filesystem::path> outdated;
    for (auto it = std::filesystem::recursive_directory_iterator(files, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        const std::string key = std::filesystem::relative(it->path(), files, error).generic_string();
        if (error || !IsCached(key))
            outdated.push_back(it->path());
    }
    for (const std::filesystem::path& file : outdated) {
        if (!why.empty())
            Log::Warning(remote_catalog_cpp::logTag, "The cached file '{}' is removed: {}",
                         std::filesystem::relative(file, files, error).generic_string(), why);
        std::filesystem::remove(file, error);
        // Without this, IsCached would go on reporting the removed file as present from its
        // remembered digest.
        _verified->erase(std::filesystem::relative(file, files, error).generic_string());
    }
}

std::optional<RemoteCatalog::FileSource> RemoteCatalog::Source(std::string_view key) const
{
    // Newest first: when two catalogs list a key, the one added last gives the size, digest and
    // address.
    for (auto it = _catalogs.rbegin(); it != _catalogs.rend(); ++it)
        if (const CatalogFile* file = it->manifest.Find(key))
            return FileSource{*file, remote_catalog_cpp::FileUrl(it->url, key)};
    return std::nullopt;
}

std::vector<std::string> RemoteCatalog::ResourceKeys() const
{
    std::vector<std::string> keys;
    std::unordered_set<std::string> seen;
    for (const Loaded& loaded : _catalogs)
        for (const CatalogFile& file : loaded.manifest.files)
            if (seen.insert(file.key).second)
                keys.push_back(file.key);
    return keys;
}

// Goes from cheap to costly: the remembered digest, then the size on disk, then a hash of the
// whole file. A match is remembered, so the next call for the same digest reads nothing. When an
// update changes the digest, the old memory no longer matches and the file is checked again.
bool RemoteCatalog::IsCached(const std::string& key)
{
    const std::optional<FileSource> source = Source(key);
    if (!source)
        return false;
    if (const auto found = _verified->find(key); found != _verified->end() && found->second == source->file.sha256)
        return true;
    const std::filesystem::path file = FilesFolder() / key;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size != static_cast<std::uintmax_t>(source->file.size))
        return false;
    if (Sha256HexOfFile(file) != source->file.sha256)
        return false;
    (*_verified)[key] = source->file.sha256;
    return true;
}

// For an uncached key of 512 bytes named twice and a cached one, the answer is 512. Keys that no
// catalog lists add nothing. May hash files, since it asks IsCached.
std::int64_t RemoteCatalog::GetDownloadSize(const std::vector<std::string>& keys)
{
    std::int64_t total = 0;
    std::unordered_set<std::string> counted;
    for (const std::string& key : keys)
        if (counted.insert(key).second && !IsCached(key))
            if (const std::optional<FileSource> source = Source(key))
                total = remote_catalog_cpp::AddSize(total, source->file.size);
    return total;
}

// Chooses files as GetDownloadSize does, skipping repeated, cached and unlisted keys. The limits
// are copied into the state, so later changes to the catalog's limits do not reach a running
// download.
std::shared_ptr<CatalogDownload> RemoteCatalog::DownloadDependencies(const std::vector<std::string>& keys)
{
    auto state = std::make_shared<CatalogDownload::State>();
    state->filesFolder = FilesFolder();
    state->incoming = _cacheFolder / "incoming";
    state->limits = _limits;
    state->verified = _verified;
    std::unordered_set<std::string> taken;
    for (const std::string& key : keys) {
        if (!taken.insert(key).second || IsCached(key))
            continue;
        if (std::optional<FileSource> source = Source(key)) {
            state->total = remote_catalog_cpp::AddSize(state->total, source->file.size);
            state->items.push_back(CatalogDownload::State::Item{std::move(source->file), std::move(source->url)});
        }
    }
    auto download = std::make_shared<CatalogDownload>(state);
    // With nothing to fetch no coroutine starts, so the flag is set here; the handle then reports
    // success at once.
    if (state->items.empty())
        state->done = true;
    else
        remote_catalog_cpp::RunDownload(state).Forget();
    return download;
}

void RemoteCatalogSettings::CheckRanges(const FieldRanges& ranges) const
{
    ranges.AtLeast("maxManifestBytes", static_cast<double>(maxManifestBytes), 1);
    ranges.AtLeast("maxFileBytes", static_cast<double>(maxFileBytes), 1);
    // Must be above 0: the first Stalled call compares an elapsed time of 0 with this limit, so a
    // limit of 0 would end a transfer at its first check.
    ranges.AtLeast("stallSeconds", stallSeconds, 0.1);
}

}  // namespace Engine

DESCRIBE(Engine::RemoteCatalogSettings, Engine::DataAsset, FIELDS(maxManifestBytes, maxFileBytes, stallSeconds));
