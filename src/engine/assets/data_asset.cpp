#include "engine/assets/data_asset.h"

#include "engine/base/describe.h"

#include <fmt/core.h>

#include <cstdio>
#include <exception>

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
    _enabled = true;
    try
    {
        OnEnable();
    }
    catch (const std::exception& error)
    {
        // TODO(engine/base): log through Log once it lands
        std::fputs(fmt::format("error in OnEnable of {}: {}\n", DebugName(), error.what()).c_str(), stderr);
    }
}

void DataAsset::Disable()
{
    if (!_enabled)
        return;
    _enabled = false;
    try
    {
        OnDisable();
    }
    catch (const std::exception& error)
    {
        // TODO(engine/base): log through Log once it lands
        std::fputs(fmt::format("error in OnDisable of {}: {}\n", DebugName(), error.what()).c_str(), stderr);
    }
}

} // namespace Engine
