/*
 * Splits a comma-separated list into owned strings, trimming spaces, tabs and newlines around each
 * name and dropping empty entries, so "a, ,b" gives "a" and "b".
 */
#include "engine/base/describe.h"

namespace Engine::Detail {

std::vector<std::string> SplitNames(std::string_view list)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string_view::npos)
            end = list.size();
        std::string_view name = list.substr(start, end - start);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\n' || name.front() == '\t'))
            name.remove_prefix(1);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\n' || name.back() == '\t'))
            name.remove_suffix(1);
        if (!name.empty())
            names.emplace_back(name);
        // After the last name this becomes size + 1, which ends the loop.
        start = end + 1;
    }
    return names;
}

}  // namespace Engine::Detail
