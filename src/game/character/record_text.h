#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Korvane::RecordText {

/// Every piece between separators, empty ones included.
std::vector<std::string_view> Split(std::string_view text, char separator);

/// A decimal number with an optional sign, blanks around it allowed; nothing on anything else or on overflow.
std::optional<int32_t> ParseInt32(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<uint8_t> ParseUInt8(std::string_view text);
/// A decimal fraction with "." or "," as the decimal point.
std::optional<float> ParseFloat(std::string_view text);
/// "true" or "false" in any letter case.
std::optional<bool> ParseBool(std::string_view text);

}  // namespace Korvane::RecordText

namespace Korvane::RecordText {

/// A data id written as a decimal number, or else as a string id (the data id hash of the text).
int32_t ReadDataId(std::string_view text);

}  // namespace Korvane::RecordText
