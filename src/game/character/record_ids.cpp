/*
 * Creates record ids and recognises blank ones.
 */
#include "game/character/record_ids.h"

#include "engine/base/guid.h"

#include <algorithm>

namespace Korvane::RecordIds {

std::string NewUniqueId()
{
    return Engine::Guid::New().ToString('N');
}

bool IsBlank(std::string_view id)
{
    // std::all_of is true for an empty range, so an empty id counts as blank without its own test.
    return std::all_of(id.begin(), id.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    });
}

}  // namespace Korvane::RecordIds
