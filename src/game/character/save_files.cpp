/*
 * Reads, writes, finds and deletes local save files, each of which may have a last good copy
 * beside it. WriteWithCopy writes the copy and then the file; ReadChecked tries the file, falls
 * back to the copy, and then repairs the file from it. Disk trouble is thrown as SaveFileError,
 * while a refusal by the caller's check reaches the caller as the exception that check threw.
 * Nothing is held in memory between calls: the names on disk are the only state, so both suffixes
 * must stay stable.
 */
#include "game/character/save_files.h"

#include "engine/base/file_io.h"
#include "engine/base/log.h"
#include "engine/device/data_folder.h"

#include <fmt/core.h>

#include <climits>
#include <exception>
#include <string>

namespace Korvane {

namespace save_files {

// A save file larger than this is not one of ours; it is refused before it is read.
constexpr uint64_t MaxSaveFileBytes = 256ull * 1024 * 1024;

// Added after the whole file name: "a.sav" has the copy "a.sav.last" and is put aside as
// "a.sav.damaged".
constexpr std::string_view CopySuffix = ".last";
constexpr std::string_view AsideSuffix = ".damaged";

/// `path` with `suffix` on its name; the front of a name too long for the disk with it gives way.
std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix)
{
    // Cutting at the front keeps the extension and the suffix. With a limit of 255, a name of 250
    // bytes and ".damaged" make 258, so the first 3 bytes go.
    std::string name = path.filename().string();
    if (name.size() + suffix.size() > NAME_MAX)
        name.erase(0, name.size() + suffix.size() - NAME_MAX);
    return path.parent_path() / (name + suffix);
}

/// A name beside `path` that no file holds yet: "<name>.damaged", then "<name>.damaged-2" and on.
std::filesystem::path FreeAsideName(const std::filesystem::path& path)
{
    std::filesystem::path aside = WithSuffix(path, std::string(AsideSuffix));
    // Taken names are skipped because a rename onto one would replace that file. Exists throws
    // when the disk cannot tell, which ends the search.
    for (int n = 2; SaveFiles::Exists(aside); ++n)
        aside = WithSuffix(path, fmt::format("{}-{}", AsideSuffix, n));
    return aside;
}

/// The bytes of a file that `check` takes, or the reason it does not.
std::optional<std::vector<uint8_t>> TryRead(const std::filesystem::path& path,
                                            const std::function<void(std::span<const uint8_t>)>& check,
                                            std::exception_ptr& failure)
{
    // Covers both the read and the check. Keeping the exception itself lets ReadChecked rethrow it
    // later with its own type; `failure` is left alone on success.
    try {
        std::vector<uint8_t> bytes = SaveFiles::Read(path);
        check(bytes);
        return bytes;
    } catch (const std::exception&) {
        failure = std::current_exception();
        return std::nullopt;
    }
}

// `failure` must hold an exception derived from std::exception, which is all that TryRead stores;
// a null pointer may not be rethrown.
std::string WhatOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    }
}

}  // namespace save_files

bool SaveFiles::IsUsableId(std::string_view id, std::string_view what)
{
    // The explicit length of 3 is needed: without it the set would end at its own NUL, and that
    // character would not be looked for.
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
    // The view carries its length, so zero bytes inside the save are written like the others.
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
    // Asked before the error, because a missing file may set the error code as well and would then
    // throw. Anything else at the path counts as existing, a folder included.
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

std::filesystem::path SaveFiles::LastGoodCopyOf(const std::filesystem::path& path)
{
    // Appends to the name without shortening it, unlike WithSuffix, so the copy's name always
    // follows from the file's.
    std::filesystem::path copy = path;
    copy += save_files::CopySuffix;
    return copy;
}

void SaveFiles::WriteWithCopy(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    // Copy first: if this write throws, the file itself has not been touched.
    Write(LastGoodCopyOf(path), bytes);
    Write(path, bytes);
}

bool SaveFiles::IsLastGoodCopy(std::string_view fileName)
{
    // More than 4 + 5 = 9 characters are asked for, so a bare ".sav.last" is no copy while
    // "a.sav.last" is.
    return fileName.size() > 4 + save_files::CopySuffix.size() &&
           fileName.ends_with(std::string(".sav") + std::string(save_files::CopySuffix));
}

bool SaveFiles::ExistsOrCopy(const std::filesystem::path& path)
{
    return Exists(path) || Exists(LastGoodCopyOf(path));
}

void SaveFiles::RemoveWithCopy(const std::filesystem::path& path)
{
    // `remove` reports no error for a missing file. A failure on the save file throws before its
    // copy is touched.
    for (const std::filesystem::path& file : {path, LastGoodCopyOf(path)}) {
        std::error_code error;
        std::filesystem::remove(file, error);
        if (error)
            throw SaveFileError("cannot delete " + file.string() + ": " + error.message());
    }
}

std::optional<std::vector<uint8_t>> SaveFiles::ReadChecked(const std::filesystem::path& path,
                                                           const std::function<void(std::span<const uint8_t>)>& check)
{
    // Outside TryRead on purpose of control flow: an error here goes to the caller and is not
    // taken for a missing file.
    const bool present = Exists(path);
    const std::filesystem::path copy = LastGoodCopyOf(path);
    std::exception_ptr failure;
    if (present)
        if (std::optional<std::vector<uint8_t>> bytes = save_files::TryRead(path, check, failure))
            return bytes;
    if (!Exists(copy)) {
        // `failure` is set only when the file was there and was refused, so this tells a damaged
        // save from no save at all.
        if (failure)
            std::rethrow_exception(failure);
        return std::nullopt;
    }
    std::exception_ptr copyFailure;
    std::optional<std::vector<uint8_t>> bytes = save_files::TryRead(copy, check, copyFailure);
    // The file's own failure comes first; that of the copy is used when there was no file.
    if (!bytes)
        std::rethrow_exception(failure ? failure : copyFailure);
    if (present) {
        // Reached only after the copy has passed the check. The damaged file is moved before the
        // write below, which would otherwise replace it.
        const std::filesystem::path aside = save_files::FreeAsideName(path);
        std::error_code error;
        std::filesystem::rename(path, aside, error);
        if (error)
            throw SaveFileError(fmt::format("cannot put the damaged {} aside: {}", path.string(), error.message()));
        Engine::Log::Warning("SaveFiles",
                             "{} cannot be read ({}): loaded its last good copy {}; the damaged file is "
                             "kept as {}",
                             path.string(), save_files::WhatOf(failure), copy.string(), aside.string());
    } else {
        Engine::Log::Warning("SaveFiles", "{} is missing: loaded its last good copy {}", path.string(), copy.string());
    }
    // Restores the file in both cases. If this throws, the copy is still there, and the next call
    // takes the path for a missing file.
    Write(path, *bytes);
    return bytes;
}

}  // namespace Korvane
