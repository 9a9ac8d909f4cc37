/*
 * Turns a line's characters from logical into visual order with ICU's bidi algorithm and hands
 * back left edges, so callers keep their own order. The line is converted to UTF-16, split into
 * directional runs, and a pen walks the runs from left to right.
 */
#include "engine/ui/text_bidi.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace Engine {
namespace text_bidi_cpp {

bool IsRightToLeft(char32_t c)
{
    // No right-to-left character lies below the Hebrew block, so Latin text skips the ICU lookup.
    if (c < 0x0590)
        return false;
    const auto direction = u_charDirection(static_cast<UChar32>(c));
    return direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC ||
           direction == U_RIGHT_TO_LEFT_EMBEDDING || direction == U_RIGHT_TO_LEFT_OVERRIDE ||
           direction == U_RIGHT_TO_LEFT_ISOLATE;
}

struct CloseBidi {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

}  // namespace text_bidi_cpp

bool VisualPositions(std::span<const char32_t> codepoints, std::span<const float> advances, std::span<float> x)
{
    if (std::none_of(codepoints.begin(), codepoints.end(), text_bidi_cpp::IsRightToLeft))
        return false;
    std::vector<UChar> units;
    std::vector<int> owner;  // character of each UTF-16 unit
    units.reserve(codepoints.size());
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        char32_t c = codepoints[i];
        // Surrogate values and values past Unicode's end have no UTF-16 form of their own.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c >= 0x10000) {
            units.push_back(static_cast<UChar>(U16_LEAD(c)));
            units.push_back(static_cast<UChar>(U16_TRAIL(c)));
            // A pair takes two units, so its owner is entered twice to keep both vectors the same
            // length.
            owner.push_back(static_cast<int>(i));
        } else {
            units.push_back(static_cast<UChar>(c));
        }
        owner.push_back(static_cast<int>(i));
    }
    UErrorCode status = U_ZERO_ERROR;
    const auto length = static_cast<int32_t>(units.size());
    std::unique_ptr<UBiDi, text_bidi_cpp::CloseBidi> bidi(ubidi_openSized(length, 0, &status));
    // The first strong character sets the paragraph's direction, left-to-right if there is none.
    // ICU calls do nothing once status holds a failure, so one check after the last call is
    // enough.
    ubidi_setPara(bidi.get(), units.data(), length, UBIDI_DEFAULT_LTR, nullptr, &status);
    const int32_t runs = ubidi_countRuns(bidi.get(), &status);
    if (U_FAILURE(status))
        return false;
    float pen = 0;
    const auto place = [&](int32_t unit) {
        const int character = owner[static_cast<std::size_t>(unit)];
        if (unit > 0 && owner[static_cast<std::size_t>(unit - 1)] == character)
            return;  // the second half of a surrogate pair
        x[static_cast<std::size_t>(character)] = pen;
        pen += advances[static_cast<std::size_t>(character)];
    };
    for (int32_t run = 0; run < runs; ++run) {
        int32_t start = 0;
        int32_t count = 0;
        if (ubidi_getVisualRun(bidi.get(), run, &start, &count) == UBIDI_LTR) {
            for (int32_t unit = start; unit < start + count; ++unit)
                place(unit);
        } else {
            // Right-to-left runs are walked backwards: advances 10, 20, 30 give left edges 50, 30,
            // 0.
            for (int32_t unit = start + count - 1; unit >= start; --unit)
                place(unit);
        }
    }
    return true;
}

}  // namespace Engine
