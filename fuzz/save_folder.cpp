// A save folder from the disk, loaded through the real save system. The input is a list of files, each a name
// length byte, the name, a two-byte little-endian size and the bytes (the last file takes what is left when the
// input is shorter): character files, storage files, a commit journal, the hidden files of a commit and the
// leftovers of a write cut short, as a crash or a damaged disk may leave them. Names that could leave the folder are
// skipped. The characters are listed, each one's player storage loaded, and the folder checked: a whole journal puts
// every file that it names and that waits in place, a damaged one puts none; afterwards no journal, no waiting file
// and no other process's cut-short write is left, and every other file holds what it held. A second listing finds
// the same characters.
//
// DRAVEL_FUZZ_WRITE_SEEDS=<folder> writes the seeds instead (run from the source root): the character and storage
// files of a real offline game (fuzz/character_save/played_*), alone, with a commit of a newer state of both cut
// short after its journal, with a journal cut short, and with a leftover write of another process.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/device/data_folder.h"
#include "game/character/persistent_character_files.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/save_files.h"
#include "game/character/save_surrogates.h"
#include "services/lanhost/default_game_save_system.h"
#include "services/lanhost/save_file_commit.h"
#include "services/lanhost/storage_save_data.h"

namespace fuzz_save_folder {

namespace fs = std::filesystem;
using Folder = std::map<std::string, std::vector<uint8_t>>;

constexpr std::string_view JournalHead = "DRVCOMMIT 1";
constexpr size_t MaxFiles = 12;

bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == name.npos;
}

Folder Split(std::span<const uint8_t> data)
{
    Folder folder;
    size_t at = 0;
    while (at < data.size() && folder.size() < MaxFiles) {
        size_t nameSize = data[at++];
        nameSize = std::min(nameSize, data.size() - at);
        std::string name(data.begin() + at, data.begin() + at + nameSize);
        at += nameSize;
        size_t size = 0;
        if (at + 2 <= data.size())
            size = data[at] | (size_t(data[at + 1]) << 8);
        at = std::min(at + 2, data.size());
        size = std::min(size, data.size() - at);
        std::vector<uint8_t> bytes(data.begin() + at, data.begin() + at + size);
        at += size;
        if (IsPlainName(name))
            folder.insert_or_assign(name, std::move(bytes));
    }
    return folder;
}

std::vector<uint8_t> Join(const Folder& folder)
{
    std::vector<uint8_t> data;
    for (const auto& [name, bytes] : folder) {
        data.push_back(static_cast<uint8_t>(name.size()));
        data.insert(data.end(), name.begin(), name.end());
        data.push_back(static_cast<uint8_t>(bytes.size() & 0xff));
        data.push_back(static_cast<uint8_t>(bytes.size() >> 8));
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    return data;
}

/// The names that a journal commits: none unless it begins with the head and reaches "end" with only plain names.
std::vector<std::string> Committed(const std::vector<uint8_t>& journal)
{
    std::string text(journal.begin(), journal.end());
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == text.npos)
            end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (lines.empty() || lines.front() != JournalHead)
        return {};
    std::vector<std::string> names;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i] == "end")
            return names;
        if (!IsPlainName(lines[i]))
            return {};
        names.push_back(lines[i]);
    }
    return {};
}

std::string PendingOf(const std::string& name)
{
    return "." + name + ".commit";
}

/// A write of another process that it never finished: ".<target>.<pid>-<n>.tmp" for a save file, a waiting file or
/// the journal.
bool IsForeignLeftover(const std::string& name)
{
    static const std::regex written(R"(\.(.+)\.(\d+)-\d+\.tmp)");
    std::smatch match;
    if (!std::regex_match(name, match, written) || match[2].str() == std::to_string(::getpid()))
        return false;
    const std::string target = match[1].str();
    return target.ends_with(".sav") || target.ends_with(".sav.commit") ||
           target == Korvane::SaveFileCommit::JournalName;
}

/// What the folder must hold once a load has finished what the input left.
Folder Expected(const Folder& given)
{
    Folder expected = given;
    const auto journal = given.find(Korvane::SaveFileCommit::JournalName);
    if (journal != given.end()) {
        for (const std::string& name : Committed(journal->second)) {
            const auto pending = expected.find(PendingOf(name));
            if (pending == expected.end())
                continue;
            std::vector<uint8_t> bytes = pending->second;
            expected.erase(pending);
            expected.insert_or_assign(name, std::move(bytes));
        }
        expected.erase(Korvane::SaveFileCommit::JournalName);
    }
    for (auto it = expected.begin(); it != expected.end();) {
        const std::string& name = it->first;
        const bool waiting = name.size() > 8 && name.front() == '.' && name.ends_with(".commit");
        it = waiting || IsForeignLeftover(name) ? expected.erase(it) : std::next(it);
    }
    return expected;
}

Folder Read(const fs::path& path)
{
    Folder folder;
    for (const auto& entry : fs::directory_iterator(path)) {
        std::ifstream in(entry.path(), std::ios::binary);
        folder[entry.path().filename().string()] =
            std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return folder;
}

// Kept to the end of the process, so that the clean-up at exit can still name it.
const fs::path& Place()
{
    static const fs::path* place = [] {
        auto* path =
            new fs::path(fs::temp_directory_path() / ("dravel-fuzz-save-folder-" + std::to_string(::getpid())));
        fs::remove_all(*path);
        fs::create_directories(*path);
        Engine::DataFolder::SetPath(*path);
        std::atexit([] {
            std::error_code error;
            fs::remove_all(Place(), error);
        });
        return path;
    }();
    return *place;
}

Korvane::DefaultGameSaveSystem& SaveSystem()
{
    static auto saveSystem = Engine::DataAsset::Create<Korvane::DefaultGameSaveSystem>();
    return *saveSystem;
}

std::vector<std::string> Ids(const std::vector<std::unique_ptr<Korvane::PlayerCharacterData>>& characters)
{
    std::vector<std::string> ids;
    for (const auto& character : characters)
        ids.push_back(character->Id());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A seed of fuzz_character_save, without the byte that picks its record.
std::vector<uint8_t> FileOf(const fs::path& path, size_t skip)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(skip, bytes.size())));
    return bytes;
}

void WriteSeed(const fs::path& folder, const std::string& name, const Folder& files)
{
    std::ofstream out(folder / name, std::ios::binary);
    const std::vector<uint8_t> data = Join(files);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

void WriteSeeds(const fs::path& folder)
{
    using namespace Korvane;
    fs::create_directories(folder);
    const std::vector<uint8_t> characterFile = FileOf("fuzz/character_save/played_character", 1);
    const std::vector<uint8_t> storageFile = FileOf("fuzz/character_save/played_storage", 1);
    SurrogateSelector selector;
    SurrogateSelectorExtension::AddAllEngineValueSurrogates(selector);
    PlayerCharacterDataExtensions::AddAllCharacterRelatesDataSurrogate(selector);
    PlayerCharacterData character;
    DeserializeSaveFile(characterFile, character, selector, PlayerCharacterDataTypeBinder());
    StorageSaveData storage;
    DeserializeSaveFile(storageFile, storage, StorageSaveData::Selector(), PlayerCharacterDataTypeBinder());
    const std::string characterName = PlayerCharacterDataExtensions::PersistentCharacterFileName(character.Id());
    const std::string storageName = StorageSaveData::FileName(character.Id());
    const Folder played{{characterName, characterFile}, {storageName, storageFile}};
    WriteSeed(folder, "played", played);

    // A newer state of both, committed together by the real commit into an empty folder; what it wrote is kept.
    character.SetLevel(character.Level() + 1);
    if (!storage.storageItems.empty())
        storage.storageItems.pop_back();
    Folder written;
    SaveFileCommit::WriteTogether({{Place() / characterName, SerializeSaveFile(character, selector)},
                                   {Place() / storageName, storage.Serialize()}},
                                  [&](const fs::path& path, const std::vector<uint8_t>& bytes) {
                                      written[path.filename().string()] = bytes;
                                      SaveFiles::Write(path, bytes);
                                  });
    fs::remove_all(Place());
    fs::create_directories(Place());
    Folder committed = played;
    committed.insert(written.begin(), written.end());
    WriteSeed(folder, "committed", committed);
    Folder cut = committed;
    std::vector<uint8_t>& journal = cut[SaveFileCommit::JournalName];
    journal.resize(journal.size() - 4);
    WriteSeed(folder, "journal_cut_short", cut);
    Folder leftover = played;
    leftover["." + characterName + ".1-1.tmp"] = written[PendingOf(characterName)];
    WriteSeed(folder, "leftover", leftover);
}

}  // namespace fuzz_save_folder

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    using namespace fuzz_save_folder;
    Engine::Log::SetConsoleEnabled(false);
    Place();
    if (const char* seeds = std::getenv("DRAVEL_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace fuzz_save_folder;
    const fs::path place = Place();
    for (const auto& entry : fs::directory_iterator(place))
        fs::remove_all(entry.path());
    const Folder given = Split(std::span<const uint8_t>(data, size));
    for (const auto& [name, bytes] : given) {
        std::ofstream out(place / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Korvane::DefaultGameSaveSystem& saveSystem = SaveSystem();
    const auto characters = saveSystem.LoadCharacters();
    if (Read(place) != Expected(given))
        std::abort();
    for (const auto& character : characters) {
        try {
            saveSystem.LoadPlayerStorage(character.get());
        } catch (const Engine::ReadError&) {
        } catch (const Korvane::SaveFileError&) {}
    }
    if (Ids(saveSystem.LoadCharacters()) != Ids(characters))
        std::abort();
    return 0;
}
