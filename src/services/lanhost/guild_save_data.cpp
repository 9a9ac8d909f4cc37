#include "services/lanhost/guild_save_data.h"

#include "engine/base/binary.h"
#include "game/character/save_file_format.h"
#include "game/rules/guild_data.h"

namespace Korvane::GuildSaveData {

namespace guild_save_data_cpp {
constexpr std::int32_t Version = 1;
}

std::string FileName(const std::string& hostId)
{
    return hostId + "_guilds.sav";
}

std::vector<std::uint8_t> Serialize(const std::vector<std::shared_ptr<GuildData>>& guilds)
{
    Engine::BinaryWriter writer;
    writer.PutInt(guild_save_data_cpp::Version);
    std::int32_t count = 0;
    for (const std::shared_ptr<GuildData>& guild : guilds)
        count += guild ? 1 : 0;
    writer.PutInt(count);
    for (const std::shared_ptr<GuildData>& guild : guilds)
        if (guild)
            guild->Serialize(writer);
    // Sealed as every save file is, so that a torn or damaged file is refused whole and its copy taken.
    return SaveFileFormat::Seal(writer.Data());
}

std::vector<std::shared_ptr<GuildData>> Deserialize(std::span<const std::uint8_t> bytes)
{
    Engine::BinaryReader reader(SaveFileFormat::Unseal(bytes));
    if (reader.GetInt() != guild_save_data_cpp::Version)
        throw Engine::ReadError("guild file of an unknown version");
    const std::int32_t count = reader.GetInt();
    if (count < 0 || static_cast<std::size_t>(count) > reader.Remaining())
        throw Engine::ReadError("guild count beyond the data");
    std::vector<std::shared_ptr<GuildData>> guilds;
    for (std::int32_t i = 0; i < count; ++i) {
        auto guild = std::make_shared<GuildData>();
        guild->Deserialize(reader);
        if (guild->id <= 0)
            throw Engine::ReadError("guild without an id");
        guilds.push_back(std::move(guild));
    }
    if (reader.Remaining() != 0)
        throw Engine::ReadError("bytes after the last guild");
    return guilds;
}

}  // namespace Korvane::GuildSaveData
