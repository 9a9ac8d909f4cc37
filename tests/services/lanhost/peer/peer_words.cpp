/*
 * Prints the answer line of a command and parses whole numbers from command words.
 */
#include "peer.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace DravelPeer {

void Answer(const std::string& command, bool ok, const std::string& detail)
{
    Say(nlohmann::ordered_json{{"event", "answer"}, {"command", command}, {"ok", ok}, {"detail", detail}}.dump());
}

std::optional<long long> Whole(const std::string& word)
{
    try {
        std::size_t used = 0;
        const long long value = std::stoll(word, &used);
        // Refuses a leftover tail: for "12x" stoll reads 12 and uses 2 of 3 characters.
        if (used == word.size())
            return value;
    } catch (const std::exception&) {}
    return std::nullopt;
}

}  // namespace DravelPeer
