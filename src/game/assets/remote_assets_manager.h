#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/scene_object.h"
#include "game/assets/asset_reference.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {
class AssetCatalog;
class Object;
class SceneObject;
}  // namespace Engine

namespace Korvane {

/// One load of the catalog that the cache started: its key, whether it has finished, and its result or error.
/// The cache keeps the operation of every cached key and gives its load back on Release; nobody else releases it.
class AssetLoadOperation {
public:
    const std::string& Key() const noexcept { return _key; }
    bool IsDone() const noexcept { return _done; }
    /// Empty when it finished well (or still runs).
    const std::string& Error() const noexcept { return _error; }
    Engine::Ref<Engine::Object> Result() const { return _result; }
    template <class T>
    Engine::Ref<T> ResultAs() const
    {
        return _result.template As<T>();
    }

    /// An operation that is finished already, with `result` and no error.
    static std::shared_ptr<AssetLoadOperation> Completed(std::string key, Engine::Ref<Engine::Object> result);

private:
    friend struct AssetLoadOperationAccess;
    std::string _key;
    bool _done = false;
    bool _counted = false;  ///< Holds one counted load of the catalog.
    std::string _error;
    Engine::Ref<Engine::Object> _result;
};

/// Told once, right after the cache has started a catalog load (never on a cache hit or for an invalid reference).
using AssetLoadHandler = std::function<void(const AssetLoadOperation&)>;

/// The process-wide cache through which the game loads what its data names by asset reference, keyed by run-time
/// key. An entry appears when a load finishes without error and stays until Release or ReleaseAll; there is no
/// loading state, so two overlapping requests for one key both load and the last to finish stays cached. Object
/// templates are template files (".json") or models; the template forms then look up a component on every call.
/// Uses the catalog of Engine::SceneManager::UseAssetCatalog. Main thread only; failed loads give null, never throw.
namespace RemoteAssetsManager {

namespace Detail {
enum class Shape : std::uint8_t { Object, Template };
using AssetTest = bool (*)(const Engine::Object&);
template <class T>
bool IsA(const Engine::Object& object)
{
    return dynamic_cast<const T*>(&object) != nullptr;
}
Engine::Task<Engine::Ref<Engine::Object>> LoadAsync(std::string key, bool valid, Shape shape, AssetTest test,
                                                    AssetLoadHandler handlerCallback);
Engine::Ref<Engine::Object> Load(const std::string& key, Shape shape, AssetTest test,
                                 const AssetLoadHandler& handlerCallback);
bool IsValid(const AssetReference& assetRef);
template <class T>
constexpr Shape ShapeOf()
{
    return std::is_same_v<T, Engine::SceneObject> ? Shape::Template : Shape::Object;
}
template <class T>
Engine::Task<Engine::Ref<T>> Typed(Engine::Task<Engine::Ref<Engine::Object>> load)
{
    Engine::Ref<Engine::Object> object = co_await load;
    co_return object.template As<T>();
}
template <class T>
Engine::Task<Engine::Ref<T>> ComponentOf(Engine::Task<Engine::Ref<Engine::Object>> load)
{
    Engine::Ref<Engine::Object> object = co_await load;
    Engine::Ref<Engine::SceneObject> found = object.template As<Engine::SceneObject>();
    co_return found ? found->GetComponent<T>() : Engine::Ref<T>();
}
template <class T>
Engine::Task<Engine::Ref<T>> OrUse(Engine::Task<Engine::Ref<T>> load, Engine::Ref<T> asset)
{
    Engine::Ref<T> loaded = co_await load;
    co_return loaded ? loaded : asset;
}
template <class T>
Engine::Task<std::vector<Engine::Ref<T>>> All(std::vector<Engine::Task<Engine::Ref<T>>> loads)
{
    std::vector<Engine::Ref<T>> results;
    results.reserve(loads.size());
    for (Engine::Task<Engine::Ref<T>>& load : loads)
        results.push_back(co_await load);
    co_return results;
}
Engine::Ref<Engine::Object> CachedObject(const std::string& key);
}  // namespace Detail

template <class T>
Engine::Task<Engine::Ref<T>> GetOrLoadObjectAsync(const AssetReference& assetRef, AssetLoadHandler handlerCallback = {})
{
    return Detail::Typed<T>(Detail::LoadAsync(assetRef.RuntimeKey(), Detail::IsValid(assetRef), Detail::ShapeOf<T>(),
                                              &Detail::IsA<T>, std::move(handlerCallback)));
}
/// Blocking; makes no validity test, so pass only references that AssetReferenceUtils::IsDataValid accepts.
template <class T>
Engine::Ref<T> GetOrLoadObject(const AssetReference& assetRef, const AssetLoadHandler& handlerCallback = {})
{
    return Detail::Load(assetRef.RuntimeKey(), Detail::ShapeOf<T>(), &Detail::IsA<T>, handlerCallback).template As<T>();
}
template <class T>
Engine::Task<Engine::Ref<T>> GetOrLoadObjectAsyncOrUseAsset(const AssetReference& assetRef, Engine::Ref<T> asset,
                                                            AssetLoadHandler handlerCallback = {})
{
    return Detail::OrUse<T>(GetOrLoadObjectAsync<T>(assetRef, std::move(handlerCallback)), std::move(asset));
}
template <class T>
Engine::Ref<T> GetOrLoadObjectOrUseAsset(const AssetReference& assetRef, Engine::Ref<T> asset,
                                         const AssetLoadHandler& handlerCallback = {})
{
    if (!Detail::IsValid(assetRef))
        return asset;
    Engine::Ref<T> loaded = GetOrLoadObject<T>(assetRef, handlerCallback);
    return loaded ? loaded : asset;
}
/// Every load is started before any is awaited; one entry per reference, in order (null where a load failed).
template <class T, class Refs>
Engine::Task<std::vector<Engine::Ref<T>>> GetOrLoadObjectsAsync(const Refs& assetRefs,
                                                                const AssetLoadHandler& handlerCallback = {})
{
    std::vector<Engine::Task<Engine::Ref<T>>> loads;
    for (const auto& assetRef : assetRefs)
        loads.push_back(GetOrLoadObjectAsync<T>(assetRef, handlerCallback));
    return Detail::All<T>(std::move(loads));
}
template <class T, class Refs>
std::vector<Engine::Ref<T>> GetOrLoadObjects(const Refs& assetRefs, const AssetLoadHandler& handlerCallback = {})
{
    std::vector<Engine::Ref<T>> results;
    for (const auto& assetRef : assetRefs)
        results.push_back(GetOrLoadObject<T>(assetRef, handlerCallback));
    return results;
}

// Object templates, and components on them.
Engine::Task<Engine::Ref<Engine::SceneObject>> GetOrLoadAssetAsync(const AssetReference& assetRef,
                                                                   AssetLoadHandler handlerCallback = {});
Engine::Ref<Engine::SceneObject> GetOrLoadAsset(const AssetReference& assetRef,
                                                const AssetLoadHandler& handlerCallback = {});
template <class T>
Engine::Task<Engine::Ref<T>> GetOrLoadAssetAsync(const AssetReference& assetRef, AssetLoadHandler handlerCallback = {})
{
    return Detail::ComponentOf<T>(Detail::LoadAsync(assetRef.RuntimeKey(), Detail::IsValid(assetRef),
                                                    Detail::Shape::Template, &Detail::IsA<Engine::SceneObject>,
                                                    std::move(handlerCallback)));
}
template <class T>
Engine::Ref<T> GetOrLoadAsset(const AssetReference& assetRef, const AssetLoadHandler& handlerCallback = {})
{
    Engine::Ref<Engine::SceneObject> found = GetOrLoadAsset(assetRef, handlerCallback);
    return found ? found->GetComponent<T>() : Engine::Ref<T>();
}
Engine::Task<Engine::Ref<Engine::SceneObject>> GetOrLoadAssetAsyncOrUsePrefab(const AssetReference& assetRef,
                                                                              Engine::Ref<Engine::SceneObject> prefab,
                                                                              AssetLoadHandler handlerCallback = {});
Engine::Ref<Engine::SceneObject> GetOrLoadAssetOrUsePrefab(const AssetReference& assetRef,
                                                           Engine::Ref<Engine::SceneObject> prefab,
                                                           const AssetLoadHandler& handlerCallback = {});
template <class T>
Engine::Task<Engine::Ref<T>> GetOrLoadAssetAsyncOrUsePrefab(const AssetReference& assetRef, Engine::Ref<T> prefab,
                                                            AssetLoadHandler handlerCallback = {})
{
    return Detail::OrUse<T>(GetOrLoadAssetAsync<T>(assetRef, std::move(handlerCallback)), std::move(prefab));
}
template <class T>
Engine::Ref<T> GetOrLoadAssetOrUsePrefab(const AssetReference& assetRef, Engine::Ref<T> prefab,
                                         const AssetLoadHandler& handlerCallback = {})
{
    if (!Detail::IsValid(assetRef))
        return prefab;
    Engine::Ref<T> loaded = GetOrLoadAsset<T>(assetRef, handlerCallback);
    return loaded ? loaded : prefab;
}
template <class Refs>
Engine::Task<std::vector<Engine::Ref<Engine::SceneObject>>> GetOrLoadAssetsAsync(
    const Refs& assetRefs, const AssetLoadHandler& handlerCallback = {})
{
    return GetOrLoadObjectsAsync<Engine::SceneObject>(assetRefs, handlerCallback);
}
template <class T, class Refs>
Engine::Task<std::vector<Engine::Ref<T>>> GetOrLoadAssetsAsync(const Refs& assetRefs,
                                                               const AssetLoadHandler& handlerCallback = {})
{
    std::vector<Engine::Task<Engine::Ref<T>>> loads;
    for (const auto& assetRef : assetRefs)
        loads.push_back(GetOrLoadAssetAsync<T>(assetRef, handlerCallback));
    return Detail::All<T>(std::move(loads));
}
template <class Refs>
std::vector<Engine::Ref<Engine::SceneObject>> GetOrLoadAssets(const Refs& assetRefs,
                                                              const AssetLoadHandler& handlerCallback = {})
{
    return GetOrLoadObjects<Engine::SceneObject>(assetRefs, handlerCallback);
}
template <class T, class Refs>
std::vector<Engine::Ref<T>> GetOrLoadAssets(const Refs& assetRefs, const AssetLoadHandler& handlerCallback = {})
{
    std::vector<Engine::Ref<T>> results;
    for (const auto& assetRef : assetRefs)
        results.push_back(GetOrLoadAsset<T>(assetRef, handlerCallback));
    return results;
}

/// Gives back the stored load of the key and forgets the entry; a key never loaded is ignored.
void Release(const std::string& runtimeKey);
inline void Release(const AssetReference& assetRef)
{
    Release(assetRef.RuntimeKey());
}
/// Releases every cached key; the scene loader calls it after a scene has replaced the current one.
void ReleaseAll();

/// Whether the key is cached now, and how many keys are.
bool IsCached(const std::string& runtimeKey);
std::size_t CachedCount();

}  // namespace RemoteAssetsManager
}  // namespace Korvane
