/*
 * Names data assets for messages and runs their enable and disable hooks once per change of state,
 * logging what a hook throws instead of passing it on.
 */
#include "engine/assets/data_asset.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"

#include <fmt/core.h>

namespace Engine {

DESCRIBE(DataAsset, void, FIELDS());

std::string DataAsset::DebugName() const
{
    const TypeInfo* type = Types::Find(typeid(*this));
    const std::string_view typeName = type != nullptr ? type->FullName() : std::string_view("DataAsset");
    if (!_key.empty())
        return fmt::format("{} '{}'", typeName, _key);
    return fmt::format("{} '{}'#{}", typeName, _name, InstanceId());
}

void DataAsset::Destroy(DataAsset& asset)
{
    asset.Disable();
    Dispose(asset);
}

void DataAsset::Enable()
{
    if (_enabled)
        return;
    // Set before the hook, so a nested Enable returns at once and an asset whose hook threw still
    // gets its OnDisable.
    _enabled = true;
    try {
        OnEnable();
    } catch (...) {
        Log::Exception(this, "OnEnable");
    }
}

void DataAsset::Disable()
{
    if (!_enabled)
        return;
    _enabled = false;
    try {
        OnDisable();
    } catch (...) {
        Log::Exception(this, "OnDisable");
    }
}

}  // namespace Engine
