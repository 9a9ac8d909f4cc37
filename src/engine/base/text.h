#pragma once

#include <string>
#include <string_view>
#include <vector>

// Texts are UTF-8. Lengths and indexes that peers or stored data count in UTF-16 code units go through
// the Utf16 helpers; ill-formed UTF-8 reads as U+FFFD there.
namespace Engine::Strings {

/// Keeps empty pieces: "a,,b" gives "a", "", "b"; "" gives one empty piece. An empty separator gives
/// the whole text.
std::vector<std::string> Split(std::string_view text, std::string_view separator);
std::vector<std::string> Split(std::string_view text, char separator);
/// Splits at any one of the given characters, keeping empty pieces.
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators);

size_t Utf16Length(std::string_view text);
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view text);  ///< Unpaired surrogates become U+FFFD.

/// Order for people: by the rules of a locale ("de", "sv_SE"; empty for the language-neutral order),
/// accents and case only breaking ties. Returns -1, 0 or 1.
int Compare(std::string_view a, std::string_view b, std::string_view locale = {});
/// As Compare, but letters differing only in case are equal.
int CompareIgnoreCase(std::string_view a, std::string_view b, std::string_view locale = {});
/// Code-point order, as bytes compare.
int CompareOrdinal(std::string_view a, std::string_view b);

/// Full Unicode case mapping; the locale matters for a few languages (Turkish dotted i).
std::string ToUpper(std::string_view text, std::string_view locale = {});
std::string ToLower(std::string_view text, std::string_view locale = {});
/// Each code point to its own upper case, one for one, whatever the locale (so "ß" stays and no name grows); bytes
/// that are not UTF-8 are kept as they are. Two texts equal ignoring case in code-point order have the same result.
std::string ToUpperCodePoints(std::string_view text);
/// Equal after Unicode case folding, whatever the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace Engine::Strings
