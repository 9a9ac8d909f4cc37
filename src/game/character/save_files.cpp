#include "game/character/save_files.h"

#include "engine/base/file_io.h"
#include "engine/base/log.h"
#include "engine/device/data_folder.h"

#include <fmt/core.h>

namespace Korvane {

namespace save_files {

// A save file larger than this is not one of ours; it is refused before it is read.
constexpr uint64_t MaxSaveFileBytes = 256ull * 1024 * 1024;

}  // namespace save_files

bool SaveFiles::IsUsableId(std::string_view id, std::string_view what)
{
    if (id.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos)
        return true;
    std::string shown;
    for (char c : id)
        shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    Engine::Log::Warning("SaveFiles", "{}: refused id \"{}\": it may not hold \"/\", \"\\\" or NUL", what, shown);
    return false;
}

std::filesystem::path SaveFiles::PathOf(std::string_view fileName)
{
    return Engine::DataFolder::Path() / std::filesystem::path(std::string(fileName));
}

void SaveFiles::Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    Engine::FileIo::FileResult result =
        Engine::FileIo::ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                    Engine::FileIo::FileAccess::OwnerOnly);
    if (!result)
        throw SaveFileError(result.error);
}

bool SaveFiles::Exists(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return false;
    if (error)
        throw SaveFileError(fmt::format("cannot look for {}: {}", path.string(), error.message()));
    return true;
}

std::vector<uint8_t> SaveFiles::Read(const std::filesystem::path& path)
{
    std::string error;
    std::optional<std::string> contents = Engine::FileIo::ReadWholeFile(path, &error, save_files::MaxSaveFileBytes);
    if (!contents)
        throw SaveFileError(error.empty() ? fmt::format("cannot read {}", path.string()) : error);
    return std::vector<uint8_t>(contents->begin(), contents->end());
}

}  // namespace Korvane
