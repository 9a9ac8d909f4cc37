#pragma once

#include "engine/assets/catalog_manifest.h"
#include "engine/assets/data_asset.h"
#include "engine/base/object.h"
#include "engine/base/task.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class AssetCatalog;

/// What a remote catalog may cost, from the settings ("settings/remote_catalog.json"): outside input is bounded before
/// it is kept. A manifest longer than maxManifestBytes, or a file that declares more than maxFileBytes, is refused;
/// a transfer that brings no byte for stallSeconds fails, and the game goes on with what it has.
class RemoteCatalogSettings : public DataAsset {
public:
    std::int64_t maxManifestBytes = 16 * 1024 * 1024;
    std::int64_t maxFileBytes = 512 * 1024 * 1024;
    float stallSeconds = 30;

protected:
    void CheckRanges(const FieldRanges& ranges) const override;
};

struct RemoteCatalogLimits {
    std::int64_t maxManifestBytes = RemoteCatalogSettings().maxManifestBytes;
    std::int64_t maxFileBytes = RemoteCatalogSettings().maxFileBytes;
    double stallSeconds = RemoteCatalogSettings().stallSeconds;
};

/// Files of a remote catalog being fetched into the cache, one after the other. Each file is streamed to a temporary
/// file (never past its declared size), verified (size and SHA-256), synced and renamed into place, so a cut, stalled
/// or refused download leaves nothing of that file behind; files finished before a failure stay cached. Shared by its
/// starter and the routine that runs it; main thread only.
class CatalogDownload {
public:
    struct State;
    explicit CatalogDownload(std::shared_ptr<State> state) : _state(std::move(state)) {}

    bool IsDone() const noexcept;
    /// Done without an error.
    bool Succeeded() const noexcept;
    /// Why it failed; empty while running or after success.
    const std::string& Error() const noexcept;
    std::int64_t DownloadedBytes() const noexcept;
    std::int64_t TotalBytes() const noexcept;
    /// 0 to 1 by bytes; 1 once it succeeded (also for nothing to fetch).
    float PercentComplete() const noexcept;
    /// Files written to the cache so far.
    std::size_t FilesWritten() const noexcept;
    /// Stops after this frame: the file in flight is dropped, and the download ends as failed ("cancelled").
    void Cancel() noexcept;

private:
    std::shared_ptr<State> _state;
};

/// The downloading side of the asset catalog: remote catalogs (a manifest with files beside it on any static web
/// server) whose files are kept in a cache folder under the user data folder. Once initialised, the cache's files
/// folder is the asset catalog's first content root, so a downloaded file is used in place of the local one.
/// The main catalog's manifest is kept in the cache too: the next start reads it, asks the server whether it
/// changed, and downloads only files whose cached copy is missing or differs. With no address nothing is fetched
/// and the game runs from its local content. URLs may hold "{name}" places filled from the runtime properties.
/// Main thread only. Every cached file is checked against the cached manifest when the catalog starts, also when the
/// server cannot be reached: one that does not match, or that no manifest names, is removed before anything reads it.
class RemoteCatalog : public Object {
public:
    /// `cacheFolder` holds "main.json" and "files/".
    RemoteCatalog(std::filesystem::path cacheFolder, std::string mainCatalogUrl);
    ~RemoteCatalog() override;

    /// The catalog the game uses, or null (not owned).
    static RemoteCatalog* InUse() noexcept;
    static void Use(RemoteCatalog* catalog) noexcept;

    const std::string& MainCatalogUrl() const noexcept { return _mainUrl; }
    const RemoteCatalogLimits& Limits() const noexcept { return _limits; }
    void SetLimits(const RemoteCatalogLimits& limits) noexcept { _limits = limits; }
    const std::filesystem::path& CacheFolder() const noexcept { return _cacheFolder; }
    std::filesystem::path FilesFolder() const;

    void SetRuntimeProperty(std::string name, std::string value);
    /// `text` with every "{name}" of a known property replaced by its value.
    std::string ExpandProperties(std::string_view text) const;

    /// Reads the cached main manifest (a broken one is logged and ignored) and puts the cache first among
    /// `assets`' roots. With no main address it does nothing. `assets` may be null. Only the first call counts.
    void Initialize(AssetCatalog* assets);
    bool IsInitialized() const noexcept { return _initialized; }
    /// Fetches another catalog's manifest and adds its files (a key named again takes the later file).
    /// Throws std::runtime_error when the fetch fails or CatalogError for a bad manifest.
    Task<> LoadContentCatalog(std::string url);
    /// Fetches the main manifest and answers the ids of the catalogs that changed ("main" or nothing). Throws
    /// when the fetch fails or the manifest is bad.
    Task<std::vector<std::string>> CheckForCatalogUpdates();
    /// Applies the changes found by the last check for the given ids, keeping the new main manifest in the cache;
    /// `cleanCache` removes cached files that no catalog names in that form any more.
    void UpdateCatalogs(const std::vector<std::string>& catalogIds, bool cleanCache);

    /// Every key of every loaded catalog, first sight first.
    std::vector<std::string> ResourceKeys() const;
    /// Bytes still to fetch for these keys (keys no catalog names need nothing).
    std::int64_t GetDownloadSize(const std::vector<std::string>& keys);
    /// Starts fetching what GetDownloadSize counts.
    std::shared_ptr<CatalogDownload> DownloadDependencies(const std::vector<std::string>& keys);
    /// Whether the cache holds the key's current file (checked by size and digest once per start).
    bool IsCached(const std::string& key);

private:
    struct Loaded {
        std::string id;
        std::string url;  ///< As fetched; the files lie beside it.
        CatalogManifest manifest;
    };
    struct FileSource {
        CatalogFile file;
        std::string url;
    };

    /// The newest entry of the key over all catalogs, with the address it is fetched from.
    std::optional<FileSource> Source(std::string_view key) const;
    void SaveMainManifest(const CatalogManifest& manifest);
    /// Removes every cached file that no manifest names in its current form; `why` starts the warning of each.
    void CleanCache(std::string_view why = {});

    std::filesystem::path _cacheFolder;
    std::string _mainUrl;
    RemoteCatalogLimits _limits;
    std::vector<std::pair<std::string, std::string>> _properties;
    std::vector<Loaded> _catalogs;
    std::optional<CatalogManifest> _pendingMain;
    /// Keys whose cached file was found to match this digest.
    std::shared_ptr<std::unordered_map<std::string, std::string>> _verified;
    bool _initialized = false;
};

}  // namespace Engine
