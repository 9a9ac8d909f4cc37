/*
 * Splits, converts, compares and re-cases UTF-8 text, using ICU wherever Unicode data is needed.
 * Whole-text case mapping and case folding pass through ICU's UTF-16 string, while splitting,
 * ordinal comparison and per-code-point upper-casing read the bytes directly. Both locale-aware
 * comparisons go through one routine that takes a collator from a per-thread cache and falls back
 * to byte order when ICU gives no result.
 */
#include "engine/base/text.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>
#include <cstdint>
#include <map>
#include <memory>

namespace Engine::Strings {

namespace text {

icu::UnicodeString FromUtf8(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string ToUtf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

icu::Locale LocaleOf(std::string_view name)
{
    if (name.empty())
        return icu::Locale::getRoot();
    // The copy supplies the terminating null that ICU expects and a string_view does not promise.
    return icu::Locale(std::string(name).c_str());
}

// Collators are costly to open, so each thread keeps one per locale and strength.
icu::Collator* CollatorFor(std::string_view locale, icu::Collator::ECollationStrength strength)
{
    // Strength is part of the key because it is set on the collator itself: a shared one would let
    // Compare and CompareIgnoreCase change each other's results. Entries are never removed, so the
    // returned pointer stays good until the thread ends; the cache keeps ownership.
    thread_local std::map<std::pair<std::string, int>, std::unique_ptr<icu::Collator>> cache;
    auto key = std::make_pair(std::string(locale), static_cast<int>(strength));
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(LocaleOf(locale), status));
    if (U_FAILURE(status) || !collator) {
        // ICU calls do nothing when handed a failed status, so it is cleared before the root
        // collator is tried.
        status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            collator.reset();
    }
    if (collator)
        collator->setStrength(strength);
    // A null is stored too, so a failed open is not repeated at each comparison; Collate checks
    // for it.
    return cache.emplace(key, std::move(collator)).first->second.get();
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

int Collate(std::string_view a, std::string_view b, std::string_view locale, icu::Collator::ECollationStrength strength)
{
    icu::Collator* collator = CollatorFor(locale, strength);
    if (!collator)
        return CompareOrdinal(a, b);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result = collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                                    icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_FAILURE(status))
        return CompareOrdinal(a, b);
    return Sign(static_cast<int>(result));
}

}  // namespace text

std::vector<std::string> Split(std::string_view text, std::string_view separator)
{
    std::vector<std::string> pieces;
    // An empty separator would be found at `start` every time without moving it, and the loop
    // would never end.
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // After a trailing separator `start` equals the size, which substr accepts, so "a,"
            // gives "a" and "".
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::vector<std::string> Split(std::string_view text, char separator)
{
    // The view points at the parameter, which is enough because the pieces are copied before this
    // returns.
    return Split(text, std::string_view(&separator, 1));
}

std::vector<std::string> SplitAny(std::string_view text, std::string_view separators)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t at = separators.empty() ? std::string_view::npos : text.find_first_of(separators, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        // Matching is by single bytes, so the separators are meant to be ASCII characters.
        start = at + 1;
    }
}

size_t Utf16Length(std::string_view text)
{
    // Counts code units, not characters: "é" is two bytes but one unit, an emoji of four bytes is
    // two units.
    return static_cast<size_t>(text::FromUtf8(text).length());
}

std::u16string ToUtf16(std::string_view text)
{
    icu::UnicodeString unicode = text::FromUtf8(text);
    return std::u16string(unicode.getBuffer(), unicode.getBuffer() + unicode.length());
}

std::string FromUtf16(std::u16string_view text)
{
    std::u16string clean(text);
    for (size_t i = 0; i < clean.size(); ++i) {
        char16_t unit = clean[i];
        bool high = unit >= 0xD800 && unit <= 0xDBFF;
        bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < clean.size() && clean[i + 1] >= 0xDC00 && clean[i + 1] <= 0xDFFF) {
            // Steps over the low half of a valid pair, which the next pass would otherwise take
            // for unpaired and replace. D83D DE00 stays whole, while D83D 0041 becomes FFFD 0041.
            ++i;
        } else if (high || low) {
            clean[i] = u'\uFFFD';
        }
    }
    return text::ToUtf8(icu::UnicodeString(clean.data(), static_cast<int32_t>(clean.size())));
}

int Compare(std::string_view a, std::string_view b, std::string_view locale)
{
    return text::Collate(a, b, locale, icu::Collator::TERTIARY);
}

int CompareIgnoreCase(std::string_view a, std::string_view b, std::string_view locale)
{
    // Secondary strength leaves out the case level but keeps accents: "a" equals "A" and still
    // differs from "á".
    return text::Collate(a, b, locale, icu::Collator::SECONDARY);
}

int CompareOrdinal(std::string_view a, std::string_view b)
{
    return text::Sign(a.compare(b));
}

std::string ToUpper(std::string_view text, std::string_view locale)
{
    // Maps the text as a whole, so its length can change: "ß" becomes "SS".
    return text::ToUtf8(text::FromUtf8(text).toUpper(text::LocaleOf(locale)));
}

std::string ToLower(std::string_view text, std::string_view locale)
{
    return text::ToUtf8(text::FromUtf8(text).toLower(text::LocaleOf(locale)));
}

std::string ToUpperCodePoints(std::string_view text)
{
    std::string upper;
    upper.reserve(text.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT has already moved `i` past the ill-formed bytes and made `c` negative, so
        // `start` to `i` is exactly what must be copied unchanged.
        if (c < 0) {
            upper.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
            continue;
        }
        char encoded[U8_MAX_LENGTH];
        std::int32_t written = 0;
        UBool failed = false;
        // The buffer holds the longest UTF-8 form of a code point, so `failed` needs no check. The
        // upper case may take a different number of bytes than the original.
        U8_APPEND(encoded, written, U8_MAX_LENGTH, u_toupper(c), failed);
        upper.append(encoded, static_cast<std::size_t>(written));
    }
    return upper;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    // Full folding can match texts of different lengths, such as "ß" and "ss", which
    // ToUpperCodePoints keeps apart.
    return text::FromUtf8(a).caseCompare(text::FromUtf8(b), U_FOLD_CASE_DEFAULT) == 0;
}

}  // namespace Engine::Strings
