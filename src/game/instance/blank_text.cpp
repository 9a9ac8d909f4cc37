/*
 * Decodes the text one UTF-8 sequence at a time and gives up at the first character outside the
 * white space table, so blank means that the walk reached the end, which an empty text does at
 * once.
 */
#include "game/instance/blank_text.h"

#include <cstdint>

namespace Korvane {

namespace BlankTextFile {

bool IsWhiteSpace(std::uint32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace BlankTextFile

bool IsBlank(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::uint32_t c = 0;
        std::size_t length = 0;
        if (lead < 0x80) {
            c = lead;
            length = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            c = lead & 0x1F;
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            c = lead & 0x0F;
            length = 3;
        } else {
            return false;  // four-byte sequences hold no white space; anything else is not UTF-8
        }
        // A sequence cut off by the end of the text is caught here, before the loop below could
        // read past the view.
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six low bits: for E3 80 80 the lead leaves 3, then 0xC0,
            // then 0x3000, the ideographic space.
            c = (c << 6) | (next & 0x3F);
        }
        if (!BlankTextFile::IsWhiteSpace(c))
            return false;
        i += length;
    }
    return true;
}

}  // namespace Korvane
