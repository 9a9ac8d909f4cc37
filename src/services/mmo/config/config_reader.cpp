#include "services/mmo/config/config_reader.h"

#include "engine/device/environment.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace Korvane::MMO::ConfigReader {

namespace config_reader_cpp {

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool IsBlank(std::string_view text)
{
    return Trimmed(text).empty();
}

template <class T>
std::optional<T> Parse(std::string_view text)
{
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string_view trimmed = Trimmed(text);
    if (trimmed == "true")
        return true;
    if (trimmed == "false")
        return false;
    return std::nullopt;
}

const Engine::Value* Entry(const Engine::Value* config, std::string_view name)
{
    if (config == nullptr || !config->IsObject())
        return nullptr;
    return config->Find(name);
}

[[noreturn]] void TypeError(std::string_view name, std::string_view wanted)
{
    throw ConfigTypeError("the configuration entry '" + std::string(name) + "' is not " + std::string(wanted));
}

/// The environment's non-empty value, parsed; a failed parse leaves zero and goes on to the dictionary.
template <class T, class ParseFn, class FromEntry>
bool ReadWithEnvironment(const Engine::Value* config, std::string_view name, T& result, T defaultValue, ParseFn parse,
                         FromEntry fromEntry)
{
    result = defaultValue;
    if (std::optional<std::string> environment = Engine::ProcessEnvironment::Get(name);
        environment && !environment->empty()) {
        if (std::optional<T> parsed = parse(*environment)) {
            result = *parsed;
            return true;
        }
        result = T{};
    }
    const Engine::Value* entry = Entry(config, name);
    if (entry == nullptr)
        return false;
    result = fromEntry(*entry);
    return true;
}

std::optional<std::string> ArgumentAfter(std::span<const std::string> args, std::string_view name)
{
    const auto found = std::find(args.begin(), args.end(), name);
    if (found == args.end() || found + 1 == args.end())
        return std::nullopt;
    return *(found + 1);
}

template <class T>
bool ReadParsedArg(std::span<const std::string> args, std::string_view name, T& result, T defaultValue)
{
    const std::optional<std::string> text = ArgumentAfter(args, name);
    if (!text) {
        result = defaultValue;
        return false;
    }
    const std::optional<T> parsed = Parse<T>(*text);
    result = parsed.value_or(T{});
    return parsed.has_value();
}

template <class T>
bool ReadParsedEnv(std::string_view name, T& result, T defaultValue)
{
    const std::optional<std::string> text = Engine::ProcessEnvironment::Get(name);
    if (!text || IsBlank(*text)) {
        result = defaultValue;
        return false;
    }
    const std::optional<T> parsed = Parse<T>(*text);
    result = parsed.value_or(T{});
    return parsed.has_value();
}

}  // namespace config_reader_cpp

using config_reader_cpp::ReadWithEnvironment;

bool ReadConfigs(const Engine::Value* config, std::string_view name, std::string& result,
                 const std::string& defaultValue)
{
    return ReadWithEnvironment<std::string>(
        config, name, result, defaultValue, [](const std::string& text) { return std::optional<std::string>(text); },
        [name](const Engine::Value& entry) {
            if (entry.IsNull())
                return std::string();
            if (!entry.IsString())
                config_reader_cpp::TypeError(name, "a text");
            return *entry.TryString();
        });
}

bool ReadConfigs(const Engine::Value* config, std::string_view name, std::int32_t& result, std::int32_t defaultValue)
{
    return ReadWithEnvironment<std::int32_t>(
        config, name, result, defaultValue,
        [](const std::string& text) { return config_reader_cpp::Parse<std::int32_t>(text); },
        [name](const Engine::Value& entry) {
            const std::optional<std::int64_t> value = entry.IsInteger() ? entry.TryInt64() : std::nullopt;
            if (!value)
                config_reader_cpp::TypeError(name, "an integer");
            // The low 32 bits, as a narrowing conversion keeps them.
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(*value)));
        });
}

bool ReadConfigs(const Engine::Value* config, std::string_view name, float& result, float defaultValue)
{
    return ReadWithEnvironment<float>(
        config, name, result, defaultValue,
        [](const std::string& text) { return config_reader_cpp::Parse<float>(text); },
        [name](const Engine::Value& entry) {
            if (!entry.IsNumber())
                config_reader_cpp::TypeError(name, "a number");
            return static_cast<float>(entry.AsDouble());
        });
}

bool ReadConfigs(const Engine::Value* config, std::string_view name, bool& result, bool defaultValue)
{
    return ReadWithEnvironment<bool>(
        config, name, result, defaultValue, [](const std::string& text) { return config_reader_cpp::ParseBool(text); },
        [name](const Engine::Value& entry) {
            if (!entry.IsBool())
                config_reader_cpp::TypeError(name, "a flag");
            return entry.AsBool();
        });
}

const Engine::Value* Detail::ArrayEntry(const Engine::Value* config, std::string_view name)
{
    const Engine::Value* entry = config_reader_cpp::Entry(config, name);
    if (entry != nullptr && !entry->IsArray())
        config_reader_cpp::TypeError(name, "a list");
    return entry;
}

std::string Detail::ElementJson(const Engine::Value& element)
{
    return Engine::Json::Write(element);
}

bool ReadConfigs(const Engine::Value* config, std::string_view name, std::vector<std::string>& result,
                 const std::vector<std::string>& defaultValue)
{
    const Engine::Value* entry = Detail::ArrayEntry(config, name);
    if (entry == nullptr) {
        result = defaultValue;
        return false;
    }
    std::vector<std::string> read;
    for (const Engine::Value& element : entry->AsArray())
        read.push_back(element.IsString() ? *element.TryString() : Engine::Json::Write(element));
    result = std::move(read);
    return true;
}

bool ReadArgs(std::span<const std::string> args, std::string_view name, std::string& result,
              const std::string& defaultValue)
{
    const std::optional<std::string> text = config_reader_cpp::ArgumentAfter(args, name);
    result = text.value_or(defaultValue);
    return text.has_value();
}

bool ReadArgs(std::span<const std::string> args, std::string_view name, std::int32_t& result, std::int32_t defaultValue)
{
    return config_reader_cpp::ReadParsedArg(args, name, result, defaultValue);
}

bool ReadArgs(std::span<const std::string> args, std::string_view name, float& result, float defaultValue)
{
    return config_reader_cpp::ReadParsedArg(args, name, result, defaultValue);
}

bool ReadArgs(std::span<const std::string> args, std::string_view name, std::vector<std::string>& result,
              const std::vector<std::string>& defaultValue)
{
    const std::optional<std::string> text = config_reader_cpp::ArgumentAfter(args, name);
    if (!text) {
        result = defaultValue;
        return false;
    }
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text->find('|', start);
        pieces.push_back(text->substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    result = std::move(pieces);
    return true;
}

bool IsArgsProvided(std::span<const std::string> args, std::string_view name)
{
    return std::find(args.begin(), args.end(), name) != args.end();
}

bool ReadEnv(std::string_view name, std::string& result, const std::string& defaultValue)
{
    const std::optional<std::string> text = Engine::ProcessEnvironment::Get(name);
    if (!text || config_reader_cpp::IsBlank(*text)) {
        result = defaultValue;
        return false;
    }
    result = *text;
    return true;
}

bool ReadEnv(std::string_view name, std::int32_t& result, std::int32_t defaultValue)
{
    return config_reader_cpp::ReadParsedEnv(name, result, defaultValue);
}

bool ReadEnv(std::string_view name, float& result, float defaultValue)
{
    return config_reader_cpp::ReadParsedEnv(name, result, defaultValue);
}

}  // namespace Korvane::MMO::ConfigReader
