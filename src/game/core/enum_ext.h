#pragma once

#include "engine/base/type.h"

#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Korvane::EnumExt {

namespace Detail {
/// A described enum's value from a name in any case, a number, or names joined by commas (their values or'ed);
/// blanks around each name are ignored.
std::optional<int64_t> Parse(const Engine::EnumInfo& info, std::string_view text);
}  // namespace Detail

/// True with the value for a name (any case) or number; false with the zero value otherwise, also for a number that
/// the enum's underlying type cannot hold.
template <class T>
    requires std::is_enum_v<T>
bool TryConvertStringToEnum(std::string_view value, T& result)
{
    using Underlying = std::underlying_type_t<T>;
    std::optional<int64_t> parsed = Detail::Parse(Engine::EnumOf<T>(), value);
    if (parsed && std::in_range<Underlying>(*parsed)) {
        result = static_cast<T>(static_cast<Underlying>(*parsed));
        return true;
    }
    result = T{};
    return false;
}

}  // namespace Korvane::EnumExt
