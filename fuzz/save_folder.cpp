// A save folder from the disk, loaded through the real save system. The input is a list of files, each a name
// length byte, the name, a flag byte, a two-byte little-endian size and the bytes (the last file takes what is left
// when the input is shorter); with bit 0 of the flags set the bytes are a body that is given a sound header and
// checksum, so that changes to what a file holds get past the checksum. The files are character files, storage
// files, a commit journal, the hidden files of a commit and the leftovers of a write cut short, as a crash or a
// damaged disk may leave them. Names that could leave the folder are skipped. The characters are listed, each one's
// player storage loaded, and the folder checked: a whole journal puts every file that it names and that waits in
// place, a damaged one puts none; afterwards no journal, no waiting file and no other process's cut-short write is
// left, and every other file holds what it held. What loads is then held against the files of the folder as the
// commit left it, each read on its own by the record readers: every character file that reads is listed once and
// no other, with the same items (entries and amounts of each item kind, in the bag, equipped and in the weapon sets,
// and the rounds and enhancers loaded into them) and the same currencies; each character's player storage gives the
// player entries of its owner in
// "<id>_storage.sav" and no others, none when there is no such file. A character or storage file that does not
// read, or is gone, while its last good copy ("<name>.last") reads is taken from the copy, and a damaged one is kept
// aside as "<name>.damaged" (then "-2" and on). A file that does not read, with no copy that does, fails the load, as
// does a name too long for any file or its copy (the disk cannot say whether it is there) and a storage gone with its
// copy though its character file names it as saved; each leaves nothing loaded. The folder is then as the loads left
// it, and a second listing finds the same.
//
// DRAVEL_FUZZ_WRITE_SEEDS=<folder> writes the seeds instead (run from the source root): the character and storage
// files of a real offline game (fuzz/character_save/played_*), alone, beside a second character with its own
// storage and currency, beside a character whose id is too long for its storage file's name, with a commit of a
// newer state of both (an item moved from the bag into the storage) cut short after its journal, with a journal cut
// short, and with a leftover write of another process. Whole save files in them are given as sealed bodies.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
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
#include "game/character/save_file_format.h"
#include "game/character/save_files.h"
#include "game/character/save_surrogates.h"
#include "per_process.h"
#include "services/lanhost/default_game_save_system.h"
#include "services/lanhost/save_file_commit.h"
#include "services/lanhost/storage_save_data.h"

namespace fuzz_save_folder {

namespace fs = std::filesystem;
using Folder = std::map<std::string, std::vector<uint8_t>>;

constexpr std::string_view JournalHead = "DRVCOMMIT 1";
constexpr size_t MaxFiles = 12;
/// The longest file name that the disk takes.
constexpr size_t LongestName = 255;

bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == name.npos;
}

constexpr std::string_view SaveMarker{"DRVSAVE\0", 8};
constexpr size_t SaveHeaderSize = 14;
constexpr size_t SaveTrailerSize = 4;
constexpr uint8_t SealedFlag = 1;

/// The body of a sound save file, which seals back to the same bytes; none for anything else.
std::optional<std::vector<uint8_t>> Unsealed(const std::vector<uint8_t>& file)
{
    if (file.size() < SaveHeaderSize + SaveTrailerSize ||
        !std::equal(SaveMarker.begin(), SaveMarker.end(), file.begin()))
        return std::nullopt;
    std::vector<uint8_t> body(file.begin() + SaveHeaderSize, file.end() - SaveTrailerSize);
    if (Korvane::SaveFileFormat::Seal(body) != file)
        return std::nullopt;
    return body;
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
        const uint8_t flags = at < data.size() ? data[at] : 0;
        at = std::min(at + 1, data.size());
        size_t size = 0;
        if (at + 2 <= data.size())
            size = data[at] | (size_t(data[at + 1]) << 8);
        at = std::min(at + 2, data.size());
        size = std::min(size, data.size() - at);
        std::span<const uint8_t> bytes = data.subspan(at, size);
        at += size;
        if (IsPlainName(name))
            folder.insert_or_assign(name, (flags & SealedFlag) != 0 ? Korvane::SaveFileFormat::Seal(bytes)
                                                                    : std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    return folder;
}

/// The input that Split reads back as `folder`; whole save files go in as sealed bodies.
std::vector<uint8_t> Join(const Folder& folder)
{
    std::vector<uint8_t> data;
    for (const auto& [name, file] : folder) {
        const std::optional<std::vector<uint8_t>> body = Unsealed(file);
        const std::vector<uint8_t>& bytes = body ? *body : file;
        data.push_back(static_cast<uint8_t>(name.size()));
        data.insert(data.end(), name.begin(), name.end());
        data.push_back(body ? SealedFlag : 0);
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

// Kept to the end of the process, so that the clean-up at exit can still name it. An input that aborts ends the
// process without that clean-up; the next run removes what such a run left.
const fs::path& Place()
{
    static const fs::path* place = [] {
        fuzz_per_process::RemoveFoldersOfEndedRuns(fs::temp_directory_path(), "dravel-fuzz-save-folder");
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

/// What a record holds of worth: for each item kind its entries and their amounts (with the rounds loaded into weapons
/// and the enhancers in sockets, each kind under its own id), and each currency.
struct Holding {
    std::string id;
    std::map<int32_t, std::pair<int64_t, int64_t>> items;
    std::vector<int64_t> currencies;

    auto operator<=>(const Holding&) const = default;
};

void Add(Holding& holding, const Korvane::CharacterItem& item)
{
    auto& [entries, amount] = holding.items[item.dataId];
    ++entries;
    amount += item.amount;
    if (item.ammoDataId != 0)
        holding.items[item.ammoDataId].second += item.ammo;
    for (const int32_t socket : item.sockets)
        if (socket != 0)
            holding.items[socket].second += 1;
}

Holding HeldBy(const Korvane::PlayerCharacterData& character)
{
    Holding holding{character.Id(), {}, {}};
    for (const Korvane::CharacterItem& item : character.NonEquipItems().ToVector())
        Add(holding, item);
    for (const Korvane::CharacterItem& item : character.EquipItems().ToVector())
        Add(holding, item);
    for (const Korvane::EquipWeapons& set : character.SelectableWeaponSets().ToVector()) {
        Add(holding, set.rightHand);
        Add(holding, set.leftHand);
    }
    const Korvane::UserCurrencies user = character.UserCurrencies();
    holding.currencies = {character.CharacterCurrencies().softCurrency,
                          user.softCurrency,
                          user.hardCurrency,
                          user.friendCurrency,
                          user.guildCurrency,
                          user.equipmentShard,
                          user.characterShard,
                          user.petShard,
                          user.skinShard};
    return holding;
}

Holding HeldBy(const std::string& owner, const std::vector<Korvane::CharacterItem>& items)
{
    Holding holding{owner, {}, {}};
    for (const Korvane::CharacterItem& item : items)
        Add(holding, item);
    return holding;
}

std::vector<Holding> HeldBy(const std::vector<std::unique_ptr<Korvane::PlayerCharacterData>>& characters)
{
    std::vector<Holding> holdings;
    for (const auto& character : characters)
        holdings.push_back(HeldBy(*character));
    std::sort(holdings.begin(), holdings.end());
    return holdings;
}

Korvane::SurrogateSelector CharacterSelector()
{
    Korvane::SurrogateSelector selector;
    Korvane::SurrogateSelectorExtension::AddAllEngineValueSurrogates(selector);
    Korvane::PlayerCharacterDataExtensions::AddAllCharacterRelatesDataSurrogate(selector);
    return selector;
}

/// A character file as the listing tells them: a ".sav" name that is not a world, storage or summon-buff file's.
bool IsCharacterFile(const std::string& name)
{
    return fs::path(name).extension() == ".sav" && name.size() >= 5 && name.find("_world_") == name.npos &&
           name.find("_storage") == name.npos && name.find("_summon_buffs") == name.npos;
}

/// What the character files of the folder hold, each read on its own; a file that does not read holds nothing.
std::vector<Holding> CharactersHeld(const Folder& folder)
{
    std::vector<Holding> holdings;
    const Korvane::SurrogateSelector selector = CharacterSelector();
    for (const auto& [name, bytes] : folder) {
        if (!IsCharacterFile(name))
            continue;
        Korvane::PlayerCharacterData character;
        try {
            Korvane::DeserializeSaveFile(bytes, character, selector, Korvane::PlayerCharacterDataTypeBinder());
        } catch (const Engine::ReadError&) {
            continue;
        }
        holdings.push_back(HeldBy(character));
    }
    std::sort(holdings.begin(), holdings.end());
    return holdings;
}

/// Whether the bytes read as a record of that kind.
template <class Record>
bool Reads(const std::vector<uint8_t>& bytes, const Korvane::SurrogateSelector& selector)
{
    Record record;
    try {
        Korvane::DeserializeSaveFile(bytes, record, selector, Korvane::PlayerCharacterDataTypeBinder());
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

/// The name that a damaged `name` is kept under: "<name>.damaged", then "<name>.damaged-2" and on, the front of the
/// name giving way where the disk would not take it whole.
std::string AsideOf(const Folder& folder, const std::string& name)
{
    const auto with = [&](const std::string& suffix) {
        std::string kept = name;
        if (kept.size() + suffix.size() > LongestName)
            kept.erase(0, kept.size() + suffix.size() - LongestName);
        return kept + suffix;
    };
    std::string aside = with(".damaged");
    for (int n = 2; folder.contains(aside); ++n)
        aside = with(".damaged-" + std::to_string(n));
    return aside;
}

/// A file that does not read, or is gone, while its last good copy reads: the copy takes its place, and a damaged
/// file is kept aside.
void TakeCopy(Folder& folder, const std::string& name, const std::function<bool(const std::vector<uint8_t>&)>& reads)
{
    const auto file = folder.find(name);
    if (file != folder.end() && reads(file->second))
        return;
    const auto copy = folder.find(name + ".last");
    if (copy == folder.end() || !reads(copy->second))
        return;
    const std::vector<uint8_t> bytes = copy->second;
    if (file != folder.end()) {
        const std::vector<uint8_t> damaged = file->second;
        folder[AsideOf(folder, name)] = damaged;
    }
    folder[name] = bytes;
}

/// The folder once the characters are listed: each character file, and each of which only the last good copy is
/// left, that does not read is taken from a copy that does.
Folder CharactersListed(Folder folder)
{
    const Korvane::SurrogateSelector selector = CharacterSelector();
    std::vector<std::string> listed;
    for (const auto& [name, bytes] : folder) {
        if (fs::path(name).extension() == ".sav")
            listed.push_back(name);
        else if (name.size() > 9 && name.ends_with(".sav.last") && !folder.contains(name.substr(0, name.size() - 5)))
            listed.push_back(name.substr(0, name.size() - 5));
    }
    for (const std::string& name : listed)
        if (IsCharacterFile(name))
            TakeCopy(folder, name, [&](const std::vector<uint8_t>& bytes) {
                return Reads<Korvane::PlayerCharacterData>(bytes, selector);
            });
    return folder;
}

/// Whether the character file of `id` names `file` among the files saved for it.
bool NamesSaved(const Folder& folder, const std::string& id, const std::string& file)
{
    const auto found = folder.find(Korvane::PlayerCharacterDataExtensions::PersistentCharacterFileName(id));
    if (found == folder.end())
        return false;
    std::optional<std::string> names;
    try {
        names = Korvane::SaveFileFormat::Decode(found->second, Korvane::PlayerCharacterDataTypeBinder())
                    .Entries()
                    .GetNullableString("savedFiles");
    } catch (const std::exception&) {
        return false;
    }
    return names && ("\n" + *names).find("\n" + file + "\n") != std::string::npos;
}

/// What loading the player storage of character `id` must do: give the entries of its file "<id>_storage.sav" that
/// are of the player storage of `id` (nothing without a usable id or a file), taken from the file's last good copy
/// where the file does not read; fail as unreadable where neither reads; be refused where the disk cannot say whether
/// the file or its copy is there (a name too long for it), or where both are gone though the character file names
/// the file as saved. `folder` is left as the load leaves the disk.
struct StorageLoad {
    enum class Kind { Items, Unreadable, Refused } kind = Kind::Items;
    Holding held;
};

StorageLoad StorageLoaded(Folder& folder, const std::string& id)
{
    using namespace Korvane;
    using Kind = StorageLoad::Kind;
    const Holding none{id, {}, {}};
    if (id.empty() || !SaveFiles::IsUsableId(id, "Cannot load storage"))
        return {Kind::Items, none};
    const std::string name = StorageSaveData::FileName(id);
    if (name.size() > LongestName)
        return {Kind::Refused, none};
    const auto reads = [](const std::vector<uint8_t>& bytes) {
        return Reads<StorageSaveData>(bytes, StorageSaveData::Selector());
    };
    const auto file = folder.find(name);
    if (!(file != folder.end() && reads(file->second)) && name.size() + 5 > LongestName)
        return {Kind::Refused, none};
    if (file == folder.end() && !folder.contains(name + ".last"))
        return {NamesSaved(folder, id, name) ? Kind::Refused : Kind::Items, none};
    TakeCopy(folder, name, reads);
    const auto taken = folder.find(name);
    if (taken == folder.end() || !reads(taken->second))
        return {Kind::Unreadable, none};
    StorageSaveData storage;
    DeserializeSaveFile(taken->second, storage, StorageSaveData::Selector(), PlayerCharacterDataTypeBinder());
    StorageLoad load{Kind::Items, none};
    for (const StorageCharacterItem& entry : storage.storageItems)
        if (entry.storageType == StorageType::Player && entry.storageOwnerId == id)
            Add(load.held, entry.characterItem);
    return load;
}

bool NothingLoaded(const Korvane::DefaultGameSaveSystem& saveSystem)
{
    return saveSystem.playerStorageItems.empty() && saveSystem.playerStorageSaveData.storageItems.empty();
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

    // A second character with the same belongings under another id and some currency, and its storage: two of
    // the bag's items as its own and one of the first character's, which its storage must not give.
    PlayerCharacterData second;
    PlayerCharacterDataExtensions::CloneTo(character, second);
    second.SetId(character.Id() + "_2");
    second.SetCharacterCurrencies({150});
    UserCurrencies userCurrencies;
    userCurrencies.softCurrency = 20;
    userCurrencies.hardCurrency = 5;
    second.SetUserCurrencies(userCurrencies);
    StorageSaveData secondStorage;
    const std::vector<CharacterItem> bag = character.NonEquipItems().ToVector();
    for (size_t i = 0; i < bag.size() && i < 3; ++i)
        secondStorage.storageItems.push_back({StorageType::Player, i < 2 ? second.Id() : character.Id(), bag[i]});
    Folder two = played;
    two[PlayerCharacterDataExtensions::PersistentCharacterFileName(second.Id())] = SerializeSaveFile(second, selector);
    two[StorageSaveData::FileName(second.Id())] = secondStorage.Serialize();
    WriteSeed(folder, "two_characters", two);

    // A character whose id makes its storage file's name too long for the disk.
    PlayerCharacterData longId;
    PlayerCharacterDataExtensions::CloneTo(second, longId);
    longId.SetId(std::string(250, 'a'));
    Folder tooLong = played;
    tooLong["long.sav"] = SerializeSaveFile(longId, selector);
    WriteSeed(folder, "long_id", tooLong);

    // A newer state of both, committed together by the real commit into an empty folder; what it wrote is kept.
    // The first item of the bag has moved into the storage.
    character.SetLevel(character.Level() + 1);
    if (character.NonEquipItems().Count() > 0) {
        storage.storageItems.push_back({StorageType::Player, character.Id(), character.NonEquipItems()[0]});
        character.NonEquipItems().RemoveAt(0);
    }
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
    const Folder after = Read(place);
    if (after != CharactersListed(Expected(given)))
        std::abort();
    const std::vector<Holding> listed = HeldBy(characters);
    if (listed != CharactersHeld(after))
        std::abort();
    Folder loaded = after;
    for (const auto& character : characters) {
        const StorageLoad expected = StorageLoaded(loaded, character->Id());
        try {
            const std::vector<Korvane::CharacterItem> items = saveSystem.LoadPlayerStorage(character.get());
            if (expected.kind != StorageLoad::Kind::Items || HeldBy(character->Id(), items) != expected.held)
                std::abort();
        } catch (const Engine::ReadError&) {
            if (expected.kind != StorageLoad::Kind::Unreadable || !NothingLoaded(saveSystem))
                std::abort();
        } catch (const Korvane::SaveFileError&) {
            if (expected.kind != StorageLoad::Kind::Refused || !NothingLoaded(saveSystem))
                std::abort();
        }
    }
    if (Read(place) != loaded)
        std::abort();
    if (HeldBy(saveSystem.LoadCharacters()) != listed)
        std::abort();
    return 0;
}
