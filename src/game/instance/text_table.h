#pragma once

#include <tsl/ordered_map.h>

#include <functional>
#include <string>
#include <string_view>

namespace Korvane {

struct TextKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>()(key); }
};

/// Texts by key name, in the order they were added; looked up exactly (case-sensitive) and without copying the key.
using TextTable = tsl::ordered_map<std::string, std::string, TextKeyHash, std::equal_to<>>;

}  // namespace Korvane
