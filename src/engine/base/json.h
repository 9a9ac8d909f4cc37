#pragma once

#include "engine/base/value.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

/// Text that is no JSON, or nests deeper than the limit. Line and column count from 1.
class JsonError : public std::runtime_error {
public:
    JsonError(std::string reason, std::size_t line, std::size_t column);
    const std::string& Reason() const noexcept { return _reason; }
    std::size_t Line() const noexcept { return _line; }
    std::size_t Column() const noexcept { return _column; }

private:
    std::string _reason;
    std::size_t _line;
    std::size_t _column;
};

namespace Json {

/// Deeper lists and records than this are refused, so hostile text cannot exhaust the stack.
inline constexpr std::size_t DefaultMaxDepth = 128;

/// Parses one JSON document (surrounding white space allowed). Members keep their order; a repeated member keeps
/// its last value. Integers keep all 64 bits. Throws JsonError.
Value Parse(std::string_view text, std::size_t maxDepth = DefaultMaxDepth);

enum class Style : std::uint8_t { Compact, Pretty };
/// Members in their order. Non-finite numbers, which JSON cannot hold, are written as null.
std::string Write(const Value& value, Style style = Style::Compact);

}  // namespace Json

}  // namespace Engine
