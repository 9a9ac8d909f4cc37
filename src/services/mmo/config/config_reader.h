#pragma once

#include "engine/base/value.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::MMO {

/// A configuration entry of the wrong JSON type (a number where a text is wanted, a scalar for a list).
class ConfigTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Typed readers for start arguments, environment variables and loosely typed configuration dictionaries (a JSON
/// object; a null pointer counts as an empty one). Each writes its result and answers whether it found a value. A
/// text that does not parse gives zero (false) and counts as not found.
namespace ConfigReader {

/// The environment variable `name` when it is not empty, else the dictionary entry `name`.
bool ReadConfigs(const Engine::Value* config, std::string_view name, std::string& result,
                 const std::string& defaultValue);
bool ReadConfigs(const Engine::Value* config, std::string_view name, std::int32_t& result, std::int32_t defaultValue);
bool ReadConfigs(const Engine::Value* config, std::string_view name, float& result, float defaultValue);
bool ReadConfigs(const Engine::Value* config, std::string_view name, bool& result, bool defaultValue);
/// The dictionary entry only, which must be an array; each element as text.
bool ReadConfigs(const Engine::Value* config, std::string_view name, std::vector<std::string>& result,
                 const std::vector<std::string>& defaultValue);
/// The same, each element read as a described record.
template <class T>
bool ReadConfigs(const Engine::Value* config, std::string_view name, std::vector<T>& result,
                 const std::vector<T>& defaultValue);

/// The element after the first one equal to `name`. A name given last has no value: the default, and false.
bool ReadArgs(std::span<const std::string> args, std::string_view name, std::string& result,
              const std::string& defaultValue);
bool ReadArgs(std::span<const std::string> args, std::string_view name, std::int32_t& result,
              std::int32_t defaultValue);
bool ReadArgs(std::span<const std::string> args, std::string_view name, float& result, float defaultValue);
/// The value split at "|", empty pieces kept.
bool ReadArgs(std::span<const std::string> args, std::string_view name, std::vector<std::string>& result,
              const std::vector<std::string>& defaultValue);
bool IsArgsProvided(std::span<const std::string> args, std::string_view name);

/// A value that is empty or only white space counts as absent.
bool ReadEnv(std::string_view name, std::string& result, const std::string& defaultValue);
bool ReadEnv(std::string_view name, std::int32_t& result, std::int32_t defaultValue);
bool ReadEnv(std::string_view name, float& result, float defaultValue);

namespace Detail {
const Engine::Value* ArrayEntry(const Engine::Value* config, std::string_view name);
std::string ElementJson(const Engine::Value& element);
template <class T>
T ReadElement(const Engine::Value& element);
}  // namespace Detail

}  // namespace ConfigReader

}  // namespace Korvane::MMO

#include "engine/base/json.h"
#include "engine/base/object_io.h"

namespace Korvane::MMO::ConfigReader {

template <class T>
T Detail::ReadElement(const Engine::Value& element)
{
    // Through the element's JSON text, as the dictionary was read from JSON.
    const Engine::Value parsed = Engine::Json::Parse(ElementJson(element));
    Engine::ReadContext context(Engine::ReadMode::Lenient);
    T read{};
    Engine::ReadInto(read, parsed, context);
    return read;
}

template <class T>
bool ReadConfigs(const Engine::Value* config, std::string_view name, std::vector<T>& result,
                 const std::vector<T>& defaultValue)
{
    const Engine::Value* entry = Detail::ArrayEntry(config, name);
    if (entry == nullptr) {
        result = defaultValue;
        return false;
    }
    std::vector<T> read;
    for (const Engine::Value& element : entry->AsArray())
        read.push_back(Detail::ReadElement<T>(element));
    result = std::move(read);
    return true;
}

}  // namespace Korvane::MMO::ConfigReader
