#pragma once

#include <string>
#include <string_view>

namespace Korvane::RecordIds {

/// A new unique record id: 32 lowercase hexadecimal digits.
std::string NewUniqueId();
/// Empty or only white space: such an id keys no cache entry, so the record resolves nothing.
bool IsBlank(std::string_view id);

}  // namespace Korvane::RecordIds
