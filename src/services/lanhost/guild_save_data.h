#pragma once

#include "services/lanhost/guild_join_requests.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Korvane {

class GuildData;

/// The guilds of a LAN or offline world, kept beside the host character's files: each guild as it travels to a
/// client (members, roles and member roles, messages, options with the icon, skills, level and experience), then the
/// join requests still waiting for an answer. Files written before requests were kept read as having none.
namespace GuildSaveData {

struct Saved {
    std::vector<std::shared_ptr<GuildData>> guilds;
    std::vector<GuildJoinRequest> requests;
};

std::string FileName(const std::string& hostId);
/// Requests to a guild that is not among `guilds` are left out.
std::vector<std::uint8_t> Serialize(const std::vector<std::shared_ptr<GuildData>>& guilds,
                                    const std::vector<GuildJoinRequest>& requests = {});
/// Throws Engine::ReadError for bytes that are not such a file (a count beyond the bytes included).
Saved Deserialize(std::span<const std::uint8_t> bytes);

}  // namespace GuildSaveData

}  // namespace Korvane
