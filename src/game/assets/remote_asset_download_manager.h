#pragma once

#include "engine/assets/data_asset.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_manager.h"
#include "game/assets/asset_reference_kinds.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Korvane {

/// The remote configuration that the start-up fetch answers: runtime properties set before the catalog starts, and
/// further catalogs loaded in order. A member missing from the JSON keeps its default (empty); a JSON null leaves it
/// absent.
struct RemoteAssetConfig {
    std::optional<tsl::ordered_map<std::string, std::string>> replaceRuntimeProperties =
        tsl::ordered_map<std::string, std::string>();
    std::optional<std::vector<std::string>> catalogUrls = std::vector<std::string>();

    /// Throws Engine::JsonError for a body that is not JSON, std::runtime_error for one that is no object.
    static RemoteAssetConfig Parse(std::string_view json);
};

/// The asset read after the download: the templates instantiated to start the game, in order.
class RemoteAssetDownloadManagerSettings : public Engine::DataAsset {
public:
    std::vector<AssetReferenceGameObject> initialObjects;

    /// A subclass may give a longer list.
    virtual std::vector<AssetReferenceGameObject> InitialObjects() const { return initialObjects; }
};

using AssetReferenceDownloadManagerSettings = AssetReferenceDataAsset<RemoteAssetDownloadManagerSettings>;

/// The download size in bytes.
using RemoteAssetFileSizeEvent = Engine::AuthoredEvent<std::int64_t>;
/// Finished and total download batches.
using RemoteAssetTotalProgressEvent = Engine::AuthoredEvent<int, int>;
/// Bytes downloaded, bytes in all, and the fraction done (0 to 1).
using RemoteAssetDownloadProgressEvent = Engine::AuthoredEvent<std::int64_t, std::int64_t, float>;

using RemoteAssetFileSizeDelegate = std::function<void(std::int64_t fileSize)>;
using RemoteAssetDownloadProgressDelegate =
    std::function<void(std::int64_t downloadSize, std::int64_t fileSize, float percentComplete)>;
using RemoteAssetErrorDelegate = std::function<void(const std::exception_ptr& error)>;

/// What a static download reports; each may be left empty but `onFileSizeRetrieved`.
struct RemoteAssetDownloadCallbacks {
    std::function<void()> onFileSizeRetrieving;
    RemoteAssetFileSizeDelegate onFileSizeRetrieved;
    std::function<void()> onDepsDownloading;
    RemoteAssetDownloadProgressDelegate onDepsFileDownloading;
    std::function<void()> onDepsDownloaded;
    RemoteAssetErrorDelegate onError;
};

/// The text of an error object (its what(), or a plain word for other throws).
std::string RemoteAssetErrorText(const std::exception_ptr& error);

/// Prepares the remote catalog when the game starts: fetches the remote configuration (when an address is set),
/// sets its runtime properties, initialises the catalog, loads further catalogs, applies catalog updates, downloads
/// whatever the catalogs deliver while reporting size and progress, then reads its settings asset and instantiates
/// the initial objects. Runs once, from Start. Each stage raises an event and a virtual notifier, so a progress
/// panel can derive from it. Without a remote catalog in use (Engine::RemoteCatalog::InUse) every catalog step is
/// empty and the download reports a size of 0. Pitfall: a download that fails goes to onDepsDownloadError, never to
/// onDepsDownloaded; the sequence then goes on to the settings.
class RemoteAssetDownloadManager : public Engine::Component {
public:
    std::string remoteConfigUrl;
    AssetReferenceDownloadManagerSettings settingsAssetReference;
    Engine::AuthoredEvent<> onStart;
    Engine::AuthoredEvent<> onEnd;
    Engine::AuthoredEvent<> onFileSizeRetrieving;
    RemoteAssetFileSizeEvent onFileSizeRetrieved;
    RemoteAssetTotalProgressEvent onDepsDownloading;
    RemoteAssetTotalProgressEvent onDepsDownloaded;
    RemoteAssetDownloadProgressEvent onDepsFileDownloading;
    RemoteAssetErrorDelegate onDepsDownloadError;
    Engine::AuthoredEvent<> onDownloadedAll;
    /// The configuration in force: authored (or absent), replaced by a fetched one.
    std::optional<RemoteAssetConfig> _remoteConfig;

    std::int64_t FileSize() const noexcept { return _fileSize; }
    int LoadedCount() const noexcept { return _loadedCount; }
    int TotalCount() const noexcept { return _totalCount; }
    /// The settings read after the download; empty before.
    Engine::Ref<RemoteAssetDownloadManagerSettings> Settings() const { return _settings; }
    bool IsEnded() const noexcept { return _ended; }

    /// Downloads what the key needs. A failure is logged and passed to `onError`; the task itself ends normally.
    static Engine::Task<> Download(std::string runtimeKey, RemoteAssetDownloadCallbacks callbacks);
    /// The same over the union of the keys' files.
    static Engine::Task<> DownloadMany(std::vector<std::string> runtimeKeys, RemoteAssetDownloadCallbacks callbacks);
    /// Download, then a copy of the key's template in the active scene (null when it could not be made).
    static Engine::Task<Engine::Ref<Engine::SceneObject>> DownloadAndInstantiate(
        std::string runtimeKey, RemoteAssetDownloadCallbacks callbacks);
    /// Download, then the key loaded as a scene in `mode` (null when the load failed).
    static Engine::Task<Engine::Ref<Engine::Scene>> DownloadAndLoadScene(std::string runtimeKey,
                                                                         Engine::LoadSceneMode mode,
                                                                         RemoteAssetDownloadCallbacks callbacks);

    /// The address of the configuration fetch for `url`, with time, platform and versions in its query.
    static std::string ConfigRequestUrl(std::string_view url, std::int64_t milliseconds);
    /// The current local time in milliseconds since 0001-01-01.
    static std::int64_t LocalTimeMilliseconds();

protected:
    void Start() override;
    void OnDestroy() override;

    virtual void OnFileSizeRetrieving();
    virtual void OnFileSizeRetrieved(std::int64_t fileSize);
    virtual void OnDepsDownloading();
    virtual void OnDepsFileDownloading(std::int64_t downloadSize, std::int64_t fileSize, float percentComplete);
    virtual void OnDepsDownloaded();
    virtual void OnDepsDownloadError(const std::exception_ptr& error);

    /// False once the component was destroyed: its events are dropped and raise nothing.
    bool EventsLive() const noexcept { return !_eventsDropped; }

private:
    Engine::Task<> StartSequence();
    Engine::Task<> FetchRemoteConfig();
    Engine::Task<> PrepareCatalog();
    Engine::Task<> InstantiateInitialObjects();

    std::int64_t _fileSize = 0;
    int _loadedCount = 0;
    int _totalCount = 0;
    Engine::Ref<RemoteAssetDownloadManagerSettings> _settings;
    bool _started = false;
    bool _ended = false;
    bool _eventsDropped = false;
};

}  // namespace Korvane
