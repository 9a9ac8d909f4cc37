/*
 * Turns a run-time key into a loaded asset and remembers both the asset and the operation that
 * loaded it. Two process-wide maps carry that state: one from key to object, one from key to
 * operation, filled together by Store and emptied together by Release. A request passes through
 * LoadAsync or Load, which answer from the cache or ask the catalog or template store; Settle then
 * checks the kind and stores the outcome. A load that counts against the catalog is handed back
 * through its operation, so an entry has to leave by Release and not by a bare erase. The public
 * functions at the end fix the type to scene object templates.
 */
#include "game/assets/remote_assets_manager.h"

#include "engine/assets/asset_catalog.h"
#include "engine/base/log.h"
#include "engine/base/object_io.h"
#include "engine/base/process_reset.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_source.h"
#include "game/assets/asset_reference_utils.h"

#include <tsl/ordered_map.h>

#include <exception>

namespace Korvane {

// The friend through which this code writes an operation's private fields. Start comes first,
// since Fail logs the key and Give releases by it; Give has an effect only after a Finish with
// `counted` true.
struct AssetLoadOperationAccess {
    static void Finish(AssetLoadOperation& operation, Engine::Ref<Engine::Object> result, bool counted)
    {
        operation._done = true;
        operation._result = std::move(result);
        operation._counted = counted;
    }
    // A failed load leaves its caller with nothing (a screen, an entity), so the reason is logged here: the error
    // names the file and, for content that does not read, the field.
    static void Fail(AssetLoadOperation& operation, std::string error)
    {
        // Logged before `error` is moved into the operation below. Fail leaves the result and the
        // counted flag as they were.
        Engine::Log::Error("RemoteAssets", "Unable to load {}: {}", operation._key, error);
        operation._done = true;
        operation._error = std::move(error);
    }
    static void Start(AssetLoadOperation& operation, std::string key) { operation._key = std::move(key); }
    static void Give(AssetLoadOperation& operation)
    {
        // The flag makes giving back happen at most once: the first call clears it, a second
        // returns here. It is cleared even when no catalog is in use, and then nothing is
        // released.
        if (!operation._counted)
            return;
        operation._counted = false;
        if (Engine::AssetCatalog* catalog = Engine::SceneManager::AssetCatalogInUse())
            catalog->Release(operation._key);
    }
};

// Not counted and not entered in the cache, so giving it back never reaches the catalog.
std::shared_ptr<AssetLoadOperation> AssetLoadOperation::Completed(std::string key, Engine::Ref<Engine::Object> result)
{
    auto operation = std::make_shared<AssetLoadOperation>();
    AssetLoadOperationAccess::Start(*operation, std::move(key));
    AssetLoadOperationAccess::Finish(*operation, std::move(result), false);
    return operation;
}

namespace remote_assets_manager {

using Operation = std::shared_ptr<AssetLoadOperation>;

tsl::ordered_map<std::string, Engine::Ref<Engine::Object>>& LoadedAssets()
{
    static tsl::ordered_map<std::string, Engine::Ref<Engine::Object>> loaded;
    return loaded;
}

// Holds the same keys as LoadedAssets; code that adds or removes a key must do so in both maps.
tsl::ordered_map<std::string, Operation>& AssetRefs()
{
    static tsl::ordered_map<std::string, Operation> refs;
    return refs;
}

void Reset()
{
    // The catalog may be gone already: its loads went with it.
    LoadedAssets().clear();
    AssetRefs().clear();
}

const Engine::ProcessReset::Registration reset{"Korvane.RemoteAssetsManager", &Reset};

bool IsTemplateFile(const std::string& key)
{
    return key.ends_with(".json");
}

/// What a finished catalog load is as the shape asked for: a model stands for its template object.
Engine::Ref<Engine::Object> AsShape(const Engine::Ref<Engine::Object>& asset, RemoteAssetsManager::Detail::Shape shape,
                                    RemoteAssetsManager::Detail::AssetTest test)
{
    // In the Template shape `test` is not consulted: a scene object passes as it is, a template
    // source gives the object it holds, and anything else gives null. The const_cast yields a
    // reference to the source's own object, not a copy, so a change made through the result
    // changes the template.
    if (!asset)
        return {};
    if (shape == RemoteAssetsManager::Detail::Shape::Template) {
        if (asset.As<Engine::SceneObject>())
            return asset;
        if (const auto source = asset.As<Engine::TemplateSource>())
            return Engine::Ref<Engine::Object>(const_cast<Engine::SceneObject&>(source->TemplateObject()));
        return {};
    }
    return test(*asset) ? asset : Engine::Ref<Engine::Object>();
}

void Store(const std::string& key, Engine::Ref<Engine::Object> result, Operation operation)
{
    // With two overlapping loads A and B of one key, A finishes and is stored; when B finishes,
    // its object replaces A's, A's load is given back and B's operation takes the place. One
    // counted load then remains for Release.
    LoadedAssets()[key] = std::move(result);
    // An overlapping load of the same key finished earlier: its load is given back here, or nothing ever would.
    if (const auto found = AssetRefs().find(key);
        found != AssetRefs().end() && found->second && found->second != operation)
        AssetLoadOperationAccess::Give(*found->second);
    AssetRefs()[key] = std::move(operation);
}

/// Keeps the wrong kind out of the cache: its load is given back and the result is null.
Engine::Ref<Engine::Object> Settle(const std::string& key, const Operation& operation,
                                   Engine::Ref<Engine::Object> asset, bool counted,
                                   RemoteAssetsManager::Detail::Shape shape,
                                   RemoteAssetsManager::Detail::AssetTest test)
{
    Engine::Ref<Engine::Object> result = AsShape(asset, shape, test);
    // Only an asset that exists but has the wrong kind is turned away. A load that ended with null
    // and no exception goes on to be stored, so later requests get null from the cache without a
    // new load.
    if (asset && !result) {
        // Finish has to precede Give, because it sets the counted flag that Give reads; Fail then
        // adds the error to the finished operation.
        AssetLoadOperationAccess::Finish(*operation, {}, counted);
        AssetLoadOperationAccess::Give(*operation);
        AssetLoadOperationAccess::Fail(*operation, "'" + key + "' is not of the kind asked for");
        return {};
    }
    AssetLoadOperationAccess::Finish(*operation, result, counted);
    Store(key, result, operation);
    return result;
}

}  // namespace remote_assets_manager

namespace RemoteAssetsManager {

namespace Detail {

bool IsValid(const AssetReference& assetRef)
{
    return AssetReferenceUtils::IsDataValid(&assetRef);
}

// Makes no kind test; null means either no entry or an entry holding null.
Engine::Ref<Engine::Object> CachedObject(const std::string& key)
{
    const auto found = remote_assets_manager::LoadedAssets().find(key);
    return found == remote_assets_manager::LoadedAssets().end() ? Engine::Ref<Engine::Object>() : found->second;
}

Engine::Task<Engine::Ref<Engine::Object>> LoadAsync(std::string key, bool valid, Shape shape, AssetTest test,
                                                    AssetLoadHandler handlerCallback)
{
    using namespace remote_assets_manager;
    if (!valid)
        co_return Engine::Ref<Engine::Object>();
    // A hit is tested against the kind asked for now. An object stored under another kind gives
    // null, its entry stays, and no second load is tried.
    if (const auto found = LoadedAssets().find(key); found != LoadedAssets().end())
        co_return found->second&& test(*found->second) ? found->second : Engine::Ref<Engine::Object>();
    Engine::AssetCatalog* catalog = Engine::SceneManager::AssetCatalogInUse();
    if (catalog == nullptr)
        co_return Engine::Ref<Engine::Object>();
    auto operation = std::make_shared<AssetLoadOperation>();
    AssetLoadOperationAccess::Start(*operation, key);
    if (shape == Shape::Template && IsTemplateFile(key)) {
        // Template files live in the scene module's template store, which keeps them; nothing to count.
        if (handlerCallback)
            handlerCallback(*operation);
        Engine::Ref<Engine::Object> made;
        try {
            made = Engine::Ref<Engine::Object>(
                const_cast<Engine::SceneObject&>(Engine::SceneManager::LoadTemplateFile(key)));
        } catch (const std::exception& error) {
            AssetLoadOperationAccess::Fail(*operation, error.what());
            co_return Engine::Ref<Engine::Object>();
        }
        co_return Settle(key, operation, made, false, shape, test);
    }
    // The load is requested before the handler is told and awaited after it, so the handler sees
    // an operation that is not done yet.
    Engine::Task<Engine::Ref<Engine::Object>> load = catalog->LoadAwaited(key);
    if (handlerCallback)
        handlerCallback(*operation);
    Engine::Ref<Engine::Object> asset;
    try {
        asset = co_await load;
    } catch (const Engine::Cancelled&) {
        // Cancellation passes on to the awaiting caller: nothing is logged or stored, and the
        // operation stays unfinished.
        throw;
    } catch (const std::exception& error) {
        AssetLoadOperationAccess::Fail(*operation, error.what());
        co_return Engine::Ref<Engine::Object>();
    }
    co_return Settle(key, operation, asset, true, shape, test);
}

Engine::Ref<Engine::Object> Load(const std::string& key, Shape shape, AssetTest test,
                                 const AssetLoadHandler& handlerCallback)
{
    using namespace remote_assets_manager;
    // The blocking twin of LoadAsync, without its validity check. Here the handler runs before the
    // load begins, for template files and catalog assets alike.
    if (const auto found = LoadedAssets().find(key); found != LoadedAssets().end())
        return found->second && test(*found->second) ? found->second : Engine::Ref<Engine::Object>();
    Engine::AssetCatalog* catalog = Engine::SceneManager::AssetCatalogInUse();
    if (catalog == nullptr)
        return {};
    auto operation = std::make_shared<AssetLoadOperation>();
    AssetLoadOperationAccess::Start(*operation, key);
    if (handlerCallback)
        handlerCallback(*operation);
    Engine::Ref<Engine::Object> asset;
    bool counted = false;
    try {
        if (shape == Shape::Template && IsTemplateFile(key))
            asset = Engine::Ref<Engine::Object>(
                const_cast<Engine::SceneObject&>(Engine::SceneManager::LoadTemplateFile(key)));
        else {
            asset = catalog->Load(key);
            // Set only for a catalog load that returned; a template file stays uncounted, so
            // releasing it just forgets the entry.
            counted = true;
        }
    } catch (const std::exception& error) {
        AssetLoadOperationAccess::Fail(*operation, error.what());
        return {};
    }
    return Settle(key, operation, asset, counted, shape, test);
}

}  // namespace Detail

// The key and validity are read from `assetRef` during this call, so the reference need not
// outlive it while the task runs.
Engine::Task<Engine::Ref<Engine::SceneObject>> GetOrLoadAssetAsync(const AssetReference& assetRef,
                                                                   AssetLoadHandler handlerCallback)
{
    return GetOrLoadObjectAsync<Engine::SceneObject>(assetRef, std::move(handlerCallback));
}

Engine::Ref<Engine::SceneObject> GetOrLoadAsset(const AssetReference& assetRef, const AssetLoadHandler& handlerCallback)
{
    return GetOrLoadObject<Engine::SceneObject>(assetRef, handlerCallback);
}

// Needs no validity check of its own: an invalid reference loads as null, which selects `prefab`
// just as a failed load does.
Engine::Task<Engine::Ref<Engine::SceneObject>> GetOrLoadAssetAsyncOrUsePrefab(const AssetReference& assetRef,
                                                                              Engine::Ref<Engine::SceneObject> prefab,
                                                                              AssetLoadHandler handlerCallback)
{
    return GetOrLoadObjectAsyncOrUseAsset<Engine::SceneObject>(assetRef, std::move(prefab), std::move(handlerCallback));
}

Engine::Ref<Engine::SceneObject> GetOrLoadAssetOrUsePrefab(const AssetReference& assetRef,
                                                           Engine::Ref<Engine::SceneObject> prefab,
                                                           const AssetLoadHandler& handlerCallback)
{
    return GetOrLoadObjectOrUseAsset<Engine::SceneObject>(assetRef, std::move(prefab), handlerCallback);
}

void Release(const std::string& runtimeKey)
{
    using namespace remote_assets_manager;
    if (const auto found = AssetRefs().find(runtimeKey); found != AssetRefs().end()) {
        // This copy keeps the operation alive in its own right; the load is given back before the
        // entries go, as the operation holds the flag and key needed for it.
        Operation operation = found->second;
        if (operation)
            AssetLoadOperationAccess::Give(*operation);
    }
    AssetRefs().erase(runtimeKey);
    LoadedAssets().erase(runtimeKey);
}

void ReleaseAll()
{
    // Keys are copied first because Release erases from the map being walked, which would
    // invalidate the loop's iterators. They are released in the order they were first stored.
    std::vector<std::string> keys;
    for (const auto& [key, operation] : remote_assets_manager::AssetRefs())
        keys.push_back(key);
    for (const std::string& key : keys)
        Release(key);
}

// True also for an entry that holds null, and CachedCount includes such entries.
bool IsCached(const std::string& runtimeKey)
{
    return remote_assets_manager::LoadedAssets().contains(runtimeKey);
}

std::size_t CachedCount()
{
    return remote_assets_manager::LoadedAssets().size();
}

}  // namespace RemoteAssetsManager
}  // namespace Korvane
