#pragma once

#include "engine/base/value.h"
#include "game/data/base_game_data.h"
#include "game/data/game_data_helpers.h"
#include "game/instance/game_instance.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace Korvane {

/// A map from data objects to amounts as JSON: one object whose members are named by the data objects' `Id`.
/// Reading resolves each name through the data id in the given registry, which is not owned and must outlive the
/// converter. An entry whose object is gone is written under the empty name; two such entries, a name read twice
/// (or one already in the existing map) and the empty name all fail, as do non-integer amounts.
template <class T>
class GameDataIntDictJsonConverter {
public:
    using Map = GameDataMap<T, std::int32_t>;

    explicit GameDataIntDictJsonConverter(const DataRegistry<T>& collection) : _collection(collection) {}

    /// True for the map type and types derived from it.
    template <class M>
    static constexpr bool CanConvert()
    {
        return std::is_base_of_v<Map, M>;
    }

    Engine::Value WriteJson(const Map& value) const
    {
        Engine::Value::Object members;
        for (const auto& [data, amount] : value) {
            const std::string name = data ? data->Id() : std::string();
            if (!members.emplace(name, Engine::Value(amount)).second)
                throw std::invalid_argument("a JSON object cannot hold the member \"" + name + "\" twice");
        }
        return Engine::Value(std::move(members));
    }

    /// Into `existingValue` when given, else into a new map; members that name no registered object are skipped.
    Map ReadJson(const Engine::Value& json, const Map* existingValue = nullptr) const
    {
        if (!json.IsObject())
            throw std::invalid_argument("a map of amounts is read from a JSON object");
        Map result = existingValue != nullptr ? *existingValue : Map();
        for (const auto& [name, member] : json.AsObject()) {
            if (name.empty())
                throw std::invalid_argument("a map of amounts takes no entry without a data object");
            const auto found = _collection.find(BaseGameData::MakeDataId(name));
            if (found == _collection.end())
                continue;
            const std::optional<std::int64_t> amount = member.TryInt64();
            if (!amount || *amount < INT32_MIN || *amount > INT32_MAX)
                throw std::invalid_argument("the amount of \"" + name + "\" is not a 32-bit integer");
            if (!result.emplace(found->second, static_cast<std::int32_t>(*amount)).second)
                throw std::invalid_argument("the map already holds \"" + name + "\"");
        }
        return result;
    }

private:
    const DataRegistry<T>& _collection;
};

}  // namespace Korvane
