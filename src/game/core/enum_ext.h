#pragma once

#include "engine/base/type.h"

#include <optional>
#include <string_view>
#include <type_traits>

namespace Korvane::EnumExt {

namespace Detail {
/// A described enum's value from a name in any case, a number, or names joined by commas (their values or'ed);
/// blanks around each piece are ignored.
std::optional<int64_t> Parse(const Engine::EnumInfo& info, std::string_view text);
}  // namespace Detail

/// True with the value for a name (any case) or number; false with the zero value otherwise.
template <class T>
    requires std::is_enum_v<T>
bool TryConvertStringToEnum(std::string_view value, T& result)
{
    if (std::optional<int64_t> parsed = Detail::Parse(Engine::EnumOf<T>(), value)) {
        result = static_cast<T>(*parsed);
        return true;
    }
    result = T{};
    return false;
}

}  // namespace Korvane::EnumExt
