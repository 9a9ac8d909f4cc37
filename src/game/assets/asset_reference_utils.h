#pragma once

#include "engine/base/ref.h"
#include "game/assets/remote_assets_manager.h"

#include <memory>

namespace Korvane {

class AssetReference;

namespace AssetReferenceUtils {

/// True for a reference whose key names an asset that the catalog in use holds. Callers test with it before they
/// load, and many fall back to a direct field when it answers false.
bool IsDataValid(const AssetReference* asset);
inline bool IsDataValid(const AssetReference& asset)
{
    return IsDataValid(&asset);
}

/// A finished operation whose result is the T component of the finished template operation's result (null when
/// absent), with no error: the chaining step of the typed loads.
template <class T>
std::shared_ptr<AssetLoadOperation> CreateGetComponentCompletedOperation(const AssetLoadOperation& handler)
{
    Engine::Ref<Engine::SceneObject> found = handler.ResultAs<Engine::SceneObject>();
    Engine::Ref<T> component = found ? found->GetComponent<T>() : Engine::Ref<T>();
    return AssetLoadOperation::Completed(
        handler.Key(), component ? Engine::Ref<Engine::Object>(component) : Engine::Ref<Engine::Object>());
}

}  // namespace AssetReferenceUtils
}  // namespace Korvane
