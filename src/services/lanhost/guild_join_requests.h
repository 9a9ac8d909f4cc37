#pragma once

#include "game/rules/social_character_data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

/// One character asking to join one guild, as it was when it asked.
struct GuildJoinRequest {
    std::int32_t guildId = 0;
    SocialCharacterData requester;

    bool operator==(const GuildJoinRequest&) const = default;
};

/// The join requests of a LAN or offline host's guilds, oldest first; a character asks each guild at most once.
/// Saved with the guilds. Main thread only.
class GuildJoinRequests {
public:
    /// False, changing nothing, when the character asked this guild already.
    bool Add(std::int32_t guildId, const SocialCharacterData& requester);
    bool Has(std::int32_t guildId, const std::string& requesterId) const;
    /// The request as it was made, when there is one.
    bool TryGet(std::int32_t guildId, const std::string& requesterId, SocialCharacterData& requester) const;
    void Remove(std::int32_t guildId, const std::string& requesterId);
    /// Every request of the character, to whichever guild.
    void RemoveRequester(const std::string& requesterId);
    void RemoveGuild(std::int32_t guildId);
    std::vector<SocialCharacterData> Of(std::int32_t guildId) const;
    std::int32_t CountOf(std::int32_t guildId) const;
    const std::vector<GuildJoinRequest>& All() const { return _requests; }
    /// Replaces every request (a load); a second request of one character to one guild is dropped.
    void Assign(const std::vector<GuildJoinRequest>& requests);
    void Clear() { _requests.clear(); }

private:
    std::vector<GuildJoinRequest> _requests;
};

}  // namespace Korvane
