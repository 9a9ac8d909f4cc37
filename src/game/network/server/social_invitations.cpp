/*
 * Builds invitation keys and stamps each append from one rising counter, so a renewal gets a new
 * serial.
 */
#include "game/network/server/social_invitations.h"

#include <fmt/core.h>

namespace Korvane {

std::string SocialInvitations::Key(std::int32_t groupId, const std::string& characterId)
{
    return fmt::format("{0}_{1}", groupId, characterId);
}

std::uint64_t SocialInvitations::Append(const std::string& key)
{
    const std::uint64_t serial = _nextSerial++;
    // emplace keeps an existing entry, so without this erase a renewal would leave the old serial
    // in place.
    _serials.erase(key);
    _serials.emplace(key, serial);
    return serial;
}

void SocialInvitations::Expire(const std::string& key, std::uint64_t serial)
{
    auto found = _serials.find(key);
    // Appended as 1 and renewed as 2, a key survives Expire with 1 and goes with 2.
    if (found != _serials.end() && found->second == serial)
        _serials.erase(found);
}

}  // namespace Korvane
