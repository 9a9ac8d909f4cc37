/*
 * Holds the non-template helpers behind the typed references, so the header needs neither the
 * network identity's definition nor the number parsing.
 */
#include "game/assets/typed_asset_references.h"

#include "engine/base/object_io.h"
#include "engine/net/network_identity.h"

namespace Korvane::Detail {

bool CarriesNetworkIdentity(const Engine::Object& asset)
{
    const auto* object = dynamic_cast<const Engine::SceneObject*>(&asset);
    return object != nullptr && bool(object->GetComponent<Engine::NetworkIdentity>());
}

std::int32_t HashOfKey(const std::string& key)
{
    // An empty key gives 0, the same value that marks an unset id.
    return key.empty() ? 0 : Engine::NetworkIdentity::HashOfAssetId(key);
}

bool ReadHashAssetId(std::int32_t& target, std::string_view name, const Engine::Value& value,
                     Engine::ReadContext& context)
{
    if (name != "hashAssetId")
        return false;
    const std::optional<std::int64_t> number = value.TryInt64();
    // The range is checked on the 64-bit value, before the cast could cut it down.
    if (!number || *number < INT32_MIN || *number > INT32_MAX)
        context.Fail("expected a 32-bit integer");
    target = static_cast<std::int32_t>(*number);
    return true;
}

void WriteHashAssetId(std::int32_t value, Engine::Value& record)
{
    // Zero is left out of the record; a fresh reference already starts at 0.
    if (value != 0)
        record.Set("hashAssetId", value);
}

}  // namespace Korvane::Detail
