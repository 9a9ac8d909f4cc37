/*
 * Converts between JSON text and Value trees through the nlohmann library. Reading goes through
 * parser events: ValueBuilder receives them one at a time and assembles the tree on its own stack,
 * so no library document is built in between. An event that returns false stops the parser, and
 * Parse then works out from the builder's state whether depth or syntax was the cause and where it
 * happened. Writing takes the other way: the tree is first copied into an ordered library
 * document, which is then dumped as text.
 */
#include "engine/base/json.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

namespace Engine {
namespace {

// Builds a Value straight from the parser's events, refusing to nest deeper than the limit.
class ValueBuilder {
public:
    explicit ValueBuilder(std::size_t maxDepth) : _maxDepth(maxDepth) {}

    bool null() { return Put(Value()); }
    bool boolean(bool value) { return Put(Value(value)); }
    bool number_integer(std::int64_t value) { return Put(Value(value)); }
    bool number_unsigned(std::uint64_t value) { return Put(Value(value)); }
    bool number_float(double value, const std::string&) { return Put(Value(value)); }
    bool string(std::string& value) { return Put(Value(std::move(value))); }
    // JSON text has no binary values, but the parser's event interface requires this method.
    bool binary(nlohmann::json::binary_t&) { return Put(Value()); }
    bool start_object(std::size_t) { return Open(Value::MakeObject()); }
    bool key(std::string& key)
    {
        // Held until the member's value arrives: Put uses it for a plain value, Open sets it aside
        // for a list or record.
        _key = std::move(key);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Value::MakeArray()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& error)
    {
        _errorPosition = position;
        _error = error.what();
        return false;
    }

    bool TooDeep() const noexcept { return _tooDeep; }
    std::size_t ErrorPosition() const noexcept { return _errorPosition; }
    const std::string& Error() const noexcept { return _error; }
    Value Take() { return std::move(_root); }

private:
    struct Open_ {
        Value value;
        std::string key;  ///< The member this record or list goes into, once closed.
    };

    // Stores a finished value in the innermost open container, or as the root when none is open.
    // Lists ignore _key.
    bool Put(Value value)
    {
        if (_stack.empty()) {
            _root = std::move(value);
            return true;
        }
        Value& top = _stack.back().value;
        if (top.IsArray())
            top.Push(std::move(value));
        else
            top.Set(_key, std::move(value));
        return true;
    }
    bool Open(Value container)
    {
        // Checked before pushing, so exactly _maxDepth containers may be open at once. With a
        // limit of 0 only a bare scalar is accepted.
        if (_stack.size() >= _maxDepth) {
            _tooDeep = true;
            return false;
        }
        _stack.push_back(Open_{std::move(container), std::move(_key)});
        return true;
    }
    // Attaches a container to its parent only once it is complete. For {"a":{"b":1}}, opening the
    // inner record saves "a", the key "b" then replaces _key, and closing restores "a" so that the
    // inner record lands under it.
    bool Close()
    {
        Open_ done = std::move(_stack.back());
        _stack.pop_back();
        _key = std::move(done.key);
        return Put(std::move(done.value));
    }

    std::size_t _maxDepth;
    std::vector<Open_> _stack;
    std::string _key;
    Value _root;
    bool _tooDeep = false;
    std::size_t _errorPosition = 0;
    std::string _error;
};

// Line and column (from 1) of a byte offset.
std::pair<std::size_t, std::size_t> LineAndColumnAt(std::string_view text, std::size_t offset)
{
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else
            ++column;
    }
    return {line, column};
}

// The parser's own message starts with its code and position; keep only the reason.
std::string ParserReason(const std::string& message)
{
    // Looks for the first ": " after the column number, since earlier text may hold one too. A
    // message without a column is searched from its start, and one without ": " is returned whole.
    std::size_t from = message.find("column ");
    from = message.find(": ", from == std::string::npos ? 0 : from);
    return from == std::string::npos ? message : message.substr(from + 2);
}

// Copies the tree recursively, one call per nesting level. The ordered document type keeps members
// in their order, where the library's default type would sort them by key.
nlohmann::ordered_json ToLibraryJson(const Value& value)
{
    switch (value.Kind()) {
        case ValueKind::Null:
            return nullptr;
        case ValueKind::Bool:
            return value.AsBool();
        case ValueKind::Int:
            return value.AsInt64();
        case ValueKind::UInt:
            return value.AsUInt64();
        case ValueKind::Double: {
            const double number = value.AsDouble();
            if (!std::isfinite(number))
                return nullptr;
            return number;
        }
        case ValueKind::String:
            return *value.TryString();
        case ValueKind::Array: {
            nlohmann::ordered_json array = nlohmann::ordered_json::array();
            for (const Value& element : value.AsArray())
                array.push_back(ToLibraryJson(element));
            return array;
        }
        case ValueKind::Object: {
            nlohmann::ordered_json object = nlohmann::ordered_json::object();
            for (const auto& [key, member] : value.AsObject())
                object[key] = ToLibraryJson(member);
            return object;
        }
    }
    return nullptr;
}

}  // namespace

JsonError::JsonError(std::string reason, std::size_t line, std::size_t column)
    : std::runtime_error(fmt::format("line {}, column {}: {}", line, column, reason)),
      _reason(std::move(reason)),
      _line(line),
      _column(column)
{}

namespace Json {

Value Parse(std::string_view text, std::size_t maxDepth)
{
    ValueBuilder builder(maxDepth);
    bool finished = false;
    std::size_t depthErrorAt = 0;
    try {
        finished = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const nlohmann::json::exception& error) {
        throw JsonError(ParserReason(error.what()), 1, 1);
    }
    if (finished)
        return builder.Take();
    if (builder.TooDeep()) {
        // Find where the refused list or record opened: the (maxDepth + 1)th unclosed bracket.
        std::size_t depth = 0;
        // Brackets inside strings must not count, and a backslash skips the next character so that
        // an escaped quote does not end the string. The parser has accepted everything before the
        // refused bracket, so quotes and brackets pair up this far.
        bool inString = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (inString) {
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    inString = false;
            } else if (c == '"')
                inString = true;
            else if (c == '[' || c == '{') {
                if (++depth > maxDepth) {
                    depthErrorAt = i;
                    break;
                }
            } else if (c == ']' || c == '}')
                --depth;
        }
        const auto [line, column] = LineAndColumnAt(text, depthErrorAt);
        throw JsonError(fmt::format("nested deeper than {} levels", maxDepth), line, column);
    }
    // The parser reports the offset just past the offending character.
    const std::size_t position = builder.ErrorPosition() == 0 ? 0 : builder.ErrorPosition() - 1;
    const auto [line, column] = LineAndColumnAt(text, position);
    throw JsonError(ParserReason(builder.Error()), line, column);
}

std::string Write(const Value& value, Style style)
{
    // An indent of -1 puts everything on one line. Non-ASCII text is written as it is, and invalid
    // UTF-8 is replaced instead of making dump throw.
    return ToLibraryJson(value).dump(style == Style::Pretty ? 2 : -1, ' ', false,
                                     nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Json

}  // namespace Engine
