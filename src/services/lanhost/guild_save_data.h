#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Korvane {

class GuildData;

/// The guilds of a LAN or offline world, kept beside the host character's files: each guild as it travels to a
/// client (members, roles and member roles, messages, options with the icon, skills, level and experience).
namespace GuildSaveData {

std::string FileName(const std::string& hostId);
std::vector<std::uint8_t> Serialize(const std::vector<std::shared_ptr<GuildData>>& guilds);
/// Throws Engine::ReadError for bytes that are not such a file (a count beyond the bytes included).
std::vector<std::shared_ptr<GuildData>> Deserialize(std::span<const std::uint8_t> bytes);

}  // namespace GuildSaveData

}  // namespace Korvane
