/*
 * Fills one shared table from the key lists, by giving UI_KEY a meaning that turns a list entry
 * into an insertion under its name.
 */
#include "game/instance/default_locale.h"

namespace Korvane {

const TextTable& DefaultLocale::Texts()
{
    static const TextTable texts = [] {
        TextTable table;
// An entry whose text is null inserts nothing; its number is ignored here.
#define UI_KEY(name, number, text)                  \
    if (const char* value = text; value != nullptr) \
        table.emplace(#name, value);
#include "game/instance/ui_format_key_list.inc"
#include "game/instance/ui_gender_key_list.inc"
#include "game/instance/ui_item_type_key_list.inc"
#include "game/instance/ui_skill_type_key_list.inc"
#include "game/instance/ui_text_key_list.inc"
#undef UI_KEY
        return table;
    }();
    return texts;
}

}  // namespace Korvane
