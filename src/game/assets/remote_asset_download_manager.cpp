/*
 * Runs the start-up download of remote content and offers the same download steps for single keys.
 * Start launches one sequence: fetch the remote config, prepare the catalog with it, download what
 * the catalog's keys need, then load the settings asset and create its initial objects. The order
 * matters, since the config's properties and catalog addresses must be in place before keys are
 * listed and sizes asked. Failures in the fetch, the catalogs, the download or a single initial
 * object are logged and the sequence goes on, while unreadable settings end it with an exception.
 */
#include "game/assets/remote_asset_download_manager.h"

#include "engine/assets/remote_catalog.h"
#include "engine/base/describe.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/value.h"
#include "engine/base/wait.h"
#include "engine/device/application.h"
#include "engine/device/platform.h"
#include "engine/http/http_request.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"

#include <fmt/core.h>

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <unordered_set>

DESCRIBE_RECORD(Korvane::RemoteAssetConfig, FIELDS(replaceRuntimeProperties, catalogUrls));
DESCRIBE(Korvane::RemoteAssetDownloadManagerSettings, Engine::DataAsset, FIELDS(initialObjects));
DESCRIBE(Korvane::RemoteAssetDownloadManager, Engine::Component,
         FIELDS(remoteConfigUrl, settingsAssetReference, onStart, onEnd, onFileSizeRetrieving, onFileSizeRetrieved,
                onDepsDownloading, onDepsDownloaded, onDepsFileDownloading, onDownloadedAll, _remoteConfig));

namespace Korvane {
namespace remote_asset_download_manager_cpp {

constexpr std::string_view logTag = "RemoteAssetDownloadManager";
/// Milliseconds from 0001-01-01 to 1970-01-01.
constexpr std::int64_t epochOffsetMilliseconds = 62135596800000;

#ifdef DRAVEL_VERSION
constexpr std::string_view engineVersion = DRAVEL_VERSION;
#else
constexpr std::string_view engineVersion = "0";
#endif

/// The application's version, or the build's when the program set none.
std::string ApplicationVersion()
{
    const std::string& version = Engine::GetApplicationIdentity().version;
    return version.empty() ? std::string(engineVersion) : version;
}

std::string PlatformName()
{
    return std::string(Engine::Platform::KindName(Engine::Platform::Kind()));
}

// Calling an empty std::function throws, so callbacks that the caller left unset are skipped here.
void Call(const std::function<void()>& callback)
{
    if (callback)
        callback();
}

// Logs before calling the handler, so a failure leaves a trace even when the caller gave no
// handler.
void ReportError(const RemoteAssetErrorDelegate& onError, const std::exception_ptr& error)
{
    Engine::Log::Exception(error, nullptr, "downloading remote assets");
    if (onError)
        onError(error);
}

// Returns a copy, which lets the caller keep walking its own list across awaits; a missing config
// or list gives an empty one.
std::vector<std::string> CatalogUrls(const std::optional<RemoteAssetConfig>& config)
{
    return config && config->catalogUrls ? *config->catalogUrls : std::vector<std::string>();
}

/// Runs the download steps; an error thrown here reaches the caller's onError.
Engine::Task<> DownloadSteps(std::vector<std::string> keys, RemoteAssetDownloadCallbacks callbacks)
{
    // Without a remote catalog the size counts as 0, which leads into the branch for nothing to
    // download.
    Engine::RemoteCatalog* catalog = Engine::RemoteCatalog::InUse();
    const std::int64_t size = catalog != nullptr ? catalog->GetDownloadSize(keys) : 0;
    Call(callbacks.onFileSizeRetrieving);
    co_await Engine::Wait::NextFrame();
    if (callbacks.onFileSizeRetrieved)
        callbacks.onFileSizeRetrieved(size);
    // With nothing to fetch the callbacks still run in their usual order, with one progress report
    // of 0 of 0 bytes at 1.0, so a progress display ends up full instead of waiting for a report.
    if (size < 1 || catalog == nullptr) {
        Call(callbacks.onDepsDownloading);
        if (callbacks.onDepsFileDownloading)
            callbacks.onDepsFileDownloading(0, 0, 1.0f);
        Call(callbacks.onDepsDownloaded);
        co_return;
    }
    std::shared_ptr<Engine::CatalogDownload> download = catalog->DownloadDependencies(keys);
    co_await Engine::Wait::NextFrame();
    Call(callbacks.onDepsDownloading);
    // The destructor cancels the download on each way out of the coroutine: normal end, a throwing
    // callback, or cancellation during a wait. Without it an abandoned task would leave the
    // transfer running.
    struct CancelOnExit {
        std::shared_ptr<Engine::CatalogDownload> download;
        ~CancelOnExit() { download->Cancel(); }
    } cancelOnExit{download};
    while (!download->IsDone()) {
        // Waiting before reading the progress means that a download which finishes during this
        // frame still gets a last report.
        co_await Engine::Wait::NextFrame();
        const float percent = download->PercentComplete();
        // The byte count is derived from the fraction, not measured: at 0.25 of a 2000 byte
        // download it reports 500.
        if (callbacks.onDepsFileDownloading)
            callbacks.onDepsFileDownloading(static_cast<std::int64_t>(percent * static_cast<float>(size)), size,
                                            percent);
    }
    // Being done does not mean success. The throw skips onDepsDownloaded, and DownloadMany turns
    // it into onError.
    if (!download->Succeeded())
        throw std::runtime_error(fmt::format("The remote assets could not be downloaded: {}", download->Error()));
    co_await Engine::Wait::NextFrame();
    Call(callbacks.onDepsDownloaded);
}

}  // namespace remote_asset_download_manager_cpp

std::string RemoteAssetErrorText(const std::exception_ptr& error)
{
    // Rethrowing a null exception_ptr is undefined, so no error is answered with an empty text
    // first.
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return thrown.what();
    } catch (...) {
        return "unknown error";
    }
}

// Throws when the JSON is no object or a member has the wrong type. For both members an explicit
// null empties the optional, while an absent member leaves the default of a fresh config.
RemoteAssetConfig RemoteAssetConfig::Parse(std::string_view json)
{
    const Engine::Value value = Engine::Json::Parse(json);
    if (!value.IsObject())
        throw std::runtime_error("the remote asset config is no JSON object");
    RemoteAssetConfig config;
    if (const Engine::Value* properties = value.Find("replaceRuntimeProperties")) {
        if (properties->IsNull())
            config.replaceRuntimeProperties.reset();
        else if (properties->IsObject())
            for (const auto& [name, text] : properties->AsObject())
                (*config.replaceRuntimeProperties)[name] =
                    text.IsString() ? *text.TryString() : Engine::Json::Write(text);
        else
            throw std::runtime_error("replaceRuntimeProperties is no object");
    }
    if (const Engine::Value* urls = value.Find("catalogUrls")) {
        if (urls->IsNull())
            config.catalogUrls.reset();
        else if (urls->IsArray())
            for (std::size_t i = 0; i < urls->Size(); ++i) {
                // One entry of another type rejects the whole config, so a partly read list never
                // reaches the caller.
                if (!(*urls)[i].IsString())
                    throw std::runtime_error("catalogUrls holds a value that is no text");
                config.catalogUrls->push_back(*(*urls)[i].TryString());
            }
        else
            throw std::runtime_error("catalogUrls is no list");
    }
    return config;
}

// Counts milliseconds of local wall-clock time from the year 1. The zone offset is in seconds,
// hence the factor 1000: at the 1970 epoch in a zone one hour ahead of UTC this gives 0 + 3600000
// + 62135596800000 = 62135600400000.
std::int64_t RemoteAssetDownloadManager::LocalTimeMilliseconds()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // localtime_r fills the caller's own struct, so other threads converting times do not disturb
    // the result.
    localtime_r(&seconds, &local);
    const std::int64_t sinceEpoch =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    return sinceEpoch + static_cast<std::int64_t>(local.tm_gmtoff) * 1000 +
           remote_asset_download_manager_cpp::epochOffsetMilliseconds;
}

std::string RemoteAssetDownloadManager::ConfigRequestUrl(std::string_view url, std::int64_t milliseconds)
{
    using namespace remote_asset_download_manager_cpp;
    // The separator depends on whether the address already has a query: "cfg.json" continues with
    // "?time=", "cfg.json?a=1" with "&time=". The values are percent-encoded so that a space or
    // "&" in them cannot break the query apart; the address itself is used unchanged.
    return fmt::format("{}{}time={}&platform={}&version={}&engine_version={}", url,
                       url.find('?') != std::string_view::npos ? "&" : "?", milliseconds,
                       Engine::Http::PercentEncode(PlatformName()), Engine::Http::PercentEncode(ApplicationVersion()),
                       Engine::Http::PercentEncode(engineVersion));
}

// The flag is set before the sequence is launched, so a repeated call cannot start a second one.
// Start returns without waiting for the sequence to finish.
void RemoteAssetDownloadManager::Start()
{
    if (_started)
        return;
    _started = true;
    StartSequence().Forget();
}

// Sets the flag before emptying the events. Bindings are cleared through the shared base class,
// listeners on each event by its own type, so a new event has to be added in both places.
void RemoteAssetDownloadManager::OnDestroy()
{
    _eventsDropped = true;
    for (Engine::AuthoredEventBase* event : std::initializer_list<Engine::AuthoredEventBase*>{
             &onStart, &onEnd, &onFileSizeRetrieving, &onFileSizeRetrieved, &onDepsDownloading, &onDepsFileDownloading,
             &onDepsDownloaded, &onDownloadedAll})
        event->ClearBindings();
    onStart.RemoveAllListeners();
    onEnd.RemoveAllListeners();
    onFileSizeRetrieving.RemoveAllListeners();
    onFileSizeRetrieved.RemoveAllListeners();
    onDepsDownloading.RemoveAllListeners();
    onDepsFileDownloading.RemoveAllListeners();
    onDepsDownloaded.RemoveAllListeners();
    onDownloadedAll.RemoveAllListeners();
}

// onEnd is reached only when the settings asset has loaded; either throw below leaves `_ended`
// unset. A failed download does not stop the sequence, because DownloadMany reports it and returns
// normally.
Engine::Task<> RemoteAssetDownloadManager::StartSequence()
{
    using namespace remote_asset_download_manager_cpp;
    co_await Engine::Wait::NextFrame();
    if (EventsLive())
        onStart();
    co_await FetchRemoteConfig();
    co_await PrepareCatalog();

    Engine::RemoteCatalog* catalog = Engine::RemoteCatalog::InUse();
    const std::vector<std::string> keys = catalog != nullptr ? catalog->ResourceKeys() : std::vector<std::string>();
    Engine::Log::Info(logTag, "Start assets downloading...");
    // The whole key list counts as one unit. `_loadedCount` rises only after DownloadMany returns,
    // so the callbacks during the download pass on the count from before it.
    _totalCount = 1;
    RemoteAssetDownloadCallbacks callbacks;
    callbacks.onFileSizeRetrieving = [this] { OnFileSizeRetrieving(); };
    callbacks.onFileSizeRetrieved = [this](std::int64_t size) { OnFileSizeRetrieved(size); };
    callbacks.onDepsDownloading = [this] { OnDepsDownloading(); };
    callbacks.onDepsFileDownloading = [this](std::int64_t downloaded, std::int64_t size, float percent) {
        OnDepsFileDownloading(downloaded, size, percent);
    };
    callbacks.onDepsDownloaded = [this] { OnDepsDownloaded(); };
    callbacks.onError = [this](const std::exception_ptr& error) { OnDepsDownloadError(error); };
    co_await DownloadMany(keys, std::move(callbacks));
    ++_loadedCount;
    co_await Engine::Wait::NextFrame();
    if (EventsLive())
        onDownloadedAll();

    Engine::Log::Info(logTag, "Read remote asset download manager settings.");
    // Checked before loading so that a key the catalog does not hold gives a message of its own,
    // apart from an asset that was found but did not load.
    if (!AssetReferenceUtils::IsDataValid(settingsAssetReference))
        throw std::runtime_error(
            fmt::format("The download manager settings '{}' cannot be read", settingsAssetReference.RuntimeKey()));
    _settings = co_await settingsAssetReference.LoadAssetAsync();
    if (!_settings)
        throw std::runtime_error(
            fmt::format("The download manager settings '{}' did not load", settingsAssetReference.RuntimeKey()));
    co_await InstantiateInitialObjects();
    // Given back only now: the settings are read while the objects are made, and a released asset may unload.
    RemoteAssetsManager::Release(settingsAssetReference);
    _ended = true;
    if (EventsLive())
        onEnd();
}

// Replaces `_remoteConfig` only when the answer arrives and parses; otherwise the current config
// stays in use. An address that is empty or only white space means there is nothing to fetch.
Engine::Task<> RemoteAssetDownloadManager::FetchRemoteConfig()
{
    using namespace remote_asset_download_manager_cpp;
    if (remoteConfigUrl.find_first_not_of(" \t\r\n") == std::string::npos)
        co_return;
    const std::string address = ConfigRequestUrl(remoteConfigUrl, LocalTimeMilliseconds());
    const Engine::ApplicationIdentity& identity = Engine::GetApplicationIdentity();
    Engine::HttpResponse response;
    try {
        Engine::HttpRequest request(address, Engine::HttpMethod::Get);
        request.SetHeader("User-Agent", fmt::format("{}/{} (Engine {}; {})", identity.identifier, ApplicationVersion(),
                                                    engineVersion, PlatformName()));
        request.Send();
        // The loop body comes first, so at least one frame passes before the response is taken,
        // even if the request is done at once.
        do
            co_await Engine::Wait::NextFrame();
        while (!request.IsDone());
        response = request.TakeResponse();
    } catch (const Engine::Cancelled&) {
        throw;
    } catch (const std::exception& error) {
        // An exception is recorded as a failed response, so the check below handles it together
        // with failures that the request itself reports.
        response.outcome = Engine::HttpOutcome::ConnectionFailure;
        response.error = error.what();
    }
    if (response.outcome != Engine::HttpOutcome::Completed) {
        Engine::Log::Error(logTag, "Not found remote asset config. ({}) ({})", address,
                           response.error.empty() ? fmt::format("status {}", response.status) : response.error);
        co_return;
    }
    // An answer that is not the configuration is a failed fetch: the game goes on with the one it has.
    try {
        // Parsed into a local first: if Parse throws, the config in use has not been touched.
        RemoteAssetConfig fetched = RemoteAssetConfig::Parse(response.body);
        Engine::Log::Info(logTag, "Found remote asset config. {}", response.body);
        _remoteConfig = std::move(fetched);
    } catch (const std::exception& error) {
        Engine::Log::Error(logTag, "Not found remote asset config. ({}) ({})", address, error.what());
    }
}

// Applies the runtime properties before the catalog is initialized, then loads the config's extra
// catalogs, then looks for updates. Without a remote catalog these steps are passed over and just
// the log lines remain.
Engine::Task<> RemoteAssetDownloadManager::PrepareCatalog()
{
    using namespace remote_asset_download_manager_cpp;
    Engine::RemoteCatalog* catalog = Engine::RemoteCatalog::InUse();
    if (catalog != nullptr && _remoteConfig && _remoteConfig->replaceRuntimeProperties)
        for (const auto& [name, value] : *_remoteConfig->replaceRuntimeProperties)
            catalog->SetRuntimeProperty(name, value);

    Engine::Log::Info(logTag, "Initializing remote assets.");
    // An already initialized catalog is left as it is, so this step can be reached again without
    // initializing twice.
    if (catalog != nullptr && !catalog->IsInitialized())
        catalog->Initialize(Engine::SceneManager::AssetCatalogInUse());

    if (_remoteConfig && _remoteConfig->catalogUrls) {
        Engine::Log::Info(logTag, "Reading remote config and catalogs.");
        for (const std::string& url : CatalogUrls(_remoteConfig)) {
            // The time makes the address differ between requests, so a cache that goes by the full
            // address does not answer with an older catalog.
            const std::string address = fmt::format("{}{}time={}", url, url.find('?') != std::string::npos ? "&" : "?",
                                                    LocalTimeMilliseconds());
            // A catalog that cannot be had (unreachable, stalled, too long, broken) is left out, and the game
            // starts on what it has rather than never.
            if (catalog != nullptr) {
                try {
                    co_await catalog->LoadContentCatalog(address);
                } catch (const Engine::Cancelled&) {
                    throw;
                } catch (const std::exception& error) {
                    Engine::Log::Error(logTag, "The catalog '{}' is left out: {}", address, error.what());
                }
            }
        }
    }

    Engine::Log::Info(logTag, "Checking for catalog updates.");
    // Stays empty when there is no catalog or the check failed. The later test on it therefore
    // also guarantees that `catalog` is not null.
    std::optional<std::vector<std::string>> updates;
    if (catalog != nullptr) {
        try {
            updates = co_await catalog->CheckForCatalogUpdates();
        } catch (const Engine::Cancelled&) {
            throw;
        } catch (const std::exception& error) {
            Engine::Log::Warning(logTag, "The catalog update check failed: {}", error.what());
        }
    }
    if (updates && !updates->empty())
        catalog->UpdateCatalogs(*updates, true);
}

// Creates the objects one after another in list order. An object that fails is logged and the next
// one is still tried; only cancellation stops the loop.
Engine::Task<> RemoteAssetDownloadManager::InstantiateInitialObjects()
{
    using namespace remote_asset_download_manager_cpp;
    // `_settings` and the list size are tested again on each pass, since both may have changed
    // while the previous object was loading.
    for (std::size_t i = 0; _settings && i < _settings->InitialObjects().size(); ++i) {
        // Taken as a copy because it is used after the await and in the handler, when the list
        // element may no longer be there.
        const AssetReferenceGameObject reference = _settings->InitialObjects()[i];
        try {
            Engine::Log::Info(logTag, "Initializing {}", reference.RuntimeKey());
            Engine::Ref<Engine::SceneObject> original = co_await RemoteAssetsManager::GetOrLoadAssetAsync(reference);
            // Thrown to the handler below, so a missing template is logged in the same way as a
            // failing load.
            if (!original)
                throw std::runtime_error(fmt::format("'{}' is no object template", reference.RuntimeKey()));
            Engine::SceneObject& instance = Engine::Instantiate(*original);
            Engine::Log::Info(logTag, "Initialized {}", instance.Name());
        } catch (const Engine::Cancelled&) {
            throw;
        } catch (...) {
            Engine::Log::Error(logTag, "Unable to initialize {}", reference.RuntimeKey());
            Engine::Log::Exception(std::current_exception(), this, "initializing an initial object");
        }
    }
}

Engine::Task<> RemoteAssetDownloadManager::Download(std::string runtimeKey, RemoteAssetDownloadCallbacks callbacks)
{
    return DownloadMany(std::vector<std::string>{std::move(runtimeKey)}, std::move(callbacks));
}

// Errors other than cancellation are logged, handed to onError and not thrown on. A caller that
// awaits this task learns of a failure only through that callback.
Engine::Task<> RemoteAssetDownloadManager::DownloadMany(std::vector<std::string> runtimeKeys,
                                                        RemoteAssetDownloadCallbacks callbacks)
{
    // Copied out first, because the callbacks are moved into the steps before an error can occur.
    const RemoteAssetErrorDelegate onError = callbacks.onError;
    try {
        co_await remote_asset_download_manager_cpp::DownloadSteps(std::move(runtimeKeys), std::move(callbacks));
    } catch (const Engine::Cancelled&) {
        throw;
    } catch (...) {
        remote_asset_download_manager_cpp::ReportError(onError, std::current_exception());
    }
}

// A failed download does not end this early: the template is still requested, and the result is
// null if it cannot be had.
Engine::Task<Engine::Ref<Engine::SceneObject>> RemoteAssetDownloadManager::DownloadAndInstantiate(
    std::string runtimeKey, RemoteAssetDownloadCallbacks callbacks)
{
    // The key is copied here and not moved, since the load after the download needs it again.
    co_await Download(runtimeKey, std::move(callbacks));
    Engine::Ref<Engine::SceneObject> original =
        co_await RemoteAssetsManager::GetOrLoadAssetAsync(AssetReferenceGameObject(runtimeKey));
    if (!original)
        co_return Engine::Ref<Engine::SceneObject>();
    co_return Engine::RefTo(Engine::Instantiate(*original));
}

// Like the template variant, it goes on to load after a failed download. The scene is taken from
// the operation only once that has finished.
Engine::Task<Engine::Ref<Engine::Scene>> RemoteAssetDownloadManager::DownloadAndLoadScene(
    std::string runtimeKey, Engine::LoadSceneMode mode, RemoteAssetDownloadCallbacks callbacks)
{
    co_await Download(runtimeKey, std::move(callbacks));
    Engine::Ref<Engine::SceneOperation> operation = Engine::SceneManager::LoadSceneAsync(runtimeKey, mode);
    co_await *operation;
    co_return operation->GetScene();
}

// Clears the size of an earlier download, so that it is not taken for the new one while the size
// is still being asked.
void RemoteAssetDownloadManager::OnFileSizeRetrieving()
{
    _fileSize = 0;
    if (EventsLive())
        onFileSizeRetrieving();
}

// Stores the size whether or not the event may still fire.
void RemoteAssetDownloadManager::OnFileSizeRetrieved(std::int64_t fileSize)
{
    _fileSize = fileSize;
    if (EventsLive())
        onFileSizeRetrieved(fileSize);
}

// Passes counts of download units, not bytes; the byte figures go through the file progress event.
void RemoteAssetDownloadManager::OnDepsDownloading()
{
    if (EventsLive())
        onDepsDownloading(_loadedCount, _totalCount);
}

void RemoteAssetDownloadManager::OnDepsFileDownloading(std::int64_t downloadSize, std::int64_t fileSize,
                                                       float percentComplete)
{
    if (EventsLive())
        onDepsFileDownloading(downloadSize, fileSize, percentComplete);
}

void RemoteAssetDownloadManager::OnDepsDownloaded()
{
    if (EventsLive())
        onDepsDownloaded(_loadedCount, _totalCount);
}

// This one is a plain delegate and not an authored event, so it is tested for being set and does
// not depend on EventsLive.
void RemoteAssetDownloadManager::OnDepsDownloadError(const std::exception_ptr& error)
{
    if (onDepsDownloadError)
        onDepsDownloadError(error);
}

}  // namespace Korvane
