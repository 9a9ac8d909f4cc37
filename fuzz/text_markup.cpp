// Any bytes as markup: parsing never throws, its spans and sprites stay inside the shown text, and escaped text
// always reads back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/ui/text_markup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Engine::ParsedText parsed;
    Engine::ParseMarkup(input, parsed);
    std::size_t previous = 0;
    for (const Engine::TextSpan& span : parsed.spans) {
        if (span.begin < previous || span.begin >= span.end || span.end > parsed.text.size())
            std::abort();
        previous = span.end;
    }
    for (const Engine::SpriteMark& sprite : parsed.sprites)
        if (sprite.offset + 3 > parsed.text.size() || sprite.name.empty())
            std::abort();
    if (parsed.text.size() > size)
        std::abort();  // tags only ever shrink the text, <br> included

    Engine::ParsedText escaped;
    Engine::ParseMarkup(Engine::EscapeMarkup(input), escaped);
    if (escaped.text != input || !escaped.sprites.empty())
        std::abort();
    return 0;
}
