/*
 * Turns a host's guilds and their waiting join requests into the sealed bytes of one save file,
 * and back. The writer puts the version, the guild count, the guilds, the request count and the
 * requests; the reader takes them in that same order with no markers between them, so the two must
 * change together. A new layout needs a new version number and a branch in the reader that still
 * takes the older files.
 */
#include "services/lanhost/guild_save_data.h"

#include "engine/base/binary.h"
#include "game/character/save_file_format.h"
#include "game/rules/guild_data.h"

#include <algorithm>

namespace Korvane::GuildSaveData {

namespace guild_save_data_cpp {
/// 1: guilds alone; 2: guilds, then their join requests.
constexpr std::int32_t Version = 2;

std::int32_t ReadCount(Engine::BinaryReader& reader, const char* what)
{
    // Each element takes at least one byte, so a count above the bytes left cannot be true.
    // Refusing it here keeps a damaged count from driving the caller's loop. With 10 bytes left
    // after the count, 10 passes and 11 throws.
    const std::int32_t count = reader.GetInt();
    if (count < 0 || static_cast<std::size_t>(count) > reader.Remaining())
        throw Engine::ReadError(what);
    return count;
}
}  // namespace guild_save_data_cpp

std::string FileName(const std::string& hostId)
{
    return hostId + "_guilds.sav";
}

std::vector<std::uint8_t> Serialize(const std::vector<std::shared_ptr<GuildData>>& guilds,
                                    const std::vector<GuildJoinRequest>& requests)
{
    Engine::BinaryWriter writer;
    writer.PutInt(guild_save_data_cpp::Version);
    std::int32_t count = 0;
    // Null entries are left out of the count and of the loop below alike. If the two disagreed,
    // the reader would take the request count for part of a guild.
    for (const std::shared_ptr<GuildData>& guild : guilds)
        count += guild ? 1 : 0;
    writer.PutInt(count);
    for (const std::shared_ptr<GuildData>& guild : guilds)
        if (guild)
            guild->Serialize(writer);
    // One test decides both the count and the writing, so they agree. With only guild 1 in the
    // list, requests to guilds 1, 1 and 7 give a count of 2, and two are written.
    const auto saved = [&](const GuildJoinRequest& request) {
        return std::any_of(guilds.begin(), guilds.end(), [&](const std::shared_ptr<GuildData>& guild) {
            return guild && guild->id == request.guildId;
        });
    };
    writer.PutInt(static_cast<std::int32_t>(std::count_if(requests.begin(), requests.end(), saved)));
    for (const GuildJoinRequest& request : requests) {
        if (!saved(request))
            continue;
        writer.PutInt(request.guildId);
        request.requester.SerializeWithoutHpMp(writer);
    }
    // Sealed as every save file is, so that a torn or damaged file is refused whole and its copy taken.
    return SaveFileFormat::Seal(writer.Data());
}

Saved Deserialize(std::span<const std::uint8_t> bytes)
{
    using guild_save_data_cpp::ReadCount;
    Engine::BinaryReader reader(SaveFileFormat::Unseal(bytes));
    const std::int32_t version = reader.GetInt();
    if (version != 1 && version != guild_save_data_cpp::Version)
        throw Engine::ReadError("guild file of an unknown version");
    Saved saved;
    const std::int32_t count = ReadCount(reader, "guild count beyond the data");
    for (std::int32_t i = 0; i < count; ++i) {
        auto guild = std::make_shared<GuildData>();
        guild->Deserialize(reader);
        if (guild->id <= 0)
            throw Engine::ReadError("guild without an id");
        saved.guilds.push_back(std::move(guild));
    }
    // A version 1 file ends after its guilds, so its requests stay empty and the check for
    // leftover bytes still holds.
    if (version >= 2) {
        const std::int32_t requests = ReadCount(reader, "join request count beyond the data");
        for (std::int32_t i = 0; i < requests; ++i) {
            GuildJoinRequest request;
            request.guildId = reader.GetInt();
            request.requester.DeserializeWithoutHpMp(reader);
            if (request.requester.id.empty())
                throw Engine::ReadError("join request without a character");
            saved.requests.push_back(std::move(request));
        }
    }
    if (reader.Remaining() != 0)
        throw Engine::ReadError("bytes after the last guild");
    return saved;
}

}  // namespace Korvane::GuildSaveData
