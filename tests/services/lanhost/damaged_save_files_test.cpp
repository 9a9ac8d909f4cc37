/*
 * Saves a small game, damages or deletes its files, and checks what the next load makes of them.
 * SaveGame writes through one save system and Load reads through a new one, so the values compared
 * have been through the disk. Between the two, the tests change files in `folder` directly, which
 * is why pending writes have to be finished first. The cases run from a file with a good copy
 * beside it, through files with no copy left, to characters whose other files were never written.
 */
#include "services/lanhost/default_game_save_system.h"
#include "services/lanhost/storage_save_data.h"

#include "game/character/persistent_character_files.h"
#include "game/character/player_character_data.h"
#include "game/character/save_files.h"
#include "game/character/save_surrogates.h"
#include "game/character/storage_ids.h"
#include "game/rules/guild_data.h"

#include "engine/device/data_folder.h"
#include "save_folder_fixture.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace damaged_save_files_test {

using namespace Korvane;
namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives empty bytes, not an error, so a test that cares whether a
// file is there asks fs::exists instead.
Bytes Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes past SaveFiles, so only this one file changes and its copy stays as it was. The stream is
// a temporary that closes at the end of the statement, so the bytes are in the file before the
// next load.
void WriteRaw(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The id follows from the data id, so Item(3, 3) is "item3" with amount 3.
CharacterItem Item(int32_t dataId, int32_t amount)
{
    CharacterItem item;
    item.id = "item" + std::to_string(dataId);
    item.dataId = dataId;
    item.level = 1;
    item.amount = amount;
    return item;
}

/// The ways a file is found damaged: cut short, emptied, one bit flipped, or another save file in its place.
struct Damage {
    // Goes into the trace with the file name, as in "hero.sav truncated", to tell which case of
    // the loop failed.
    const char* name;
    // Gets the file's good bytes and those of another save file, and gives the bytes to write in
    // its place.
    std::function<Bytes(const Bytes&, const Bytes& other)> apply;
};

// The truncated case keeps the first 20 bytes, so a file put through this list must be at least
// that long. The replaced case gives a whole, well-formed file of another kind, which a check of
// the bytes' integrity alone would let through.
const std::vector<Damage>& Damages()
{
    static const std::vector<Damage> damages{
        {"truncated", [](const Bytes& bytes, const Bytes&) { return Bytes(bytes.begin(), bytes.begin() + 20); }},
        {"emptied", [](const Bytes&, const Bytes&) { return Bytes(); }},
        {"bit flipped",
         [](const Bytes& bytes, const Bytes&) {
             Bytes flipped = bytes;
             // Flips a single bit in the middle and keeps the length, so a check of the size
             // cannot notice it. A file of 101 bytes is changed at index 50.
             flipped[flipped.size() / 2] ^= 0x10;
             return flipped;
         }},
        {"replaced", [](const Bytes&, const Bytes& other) { return other; }},
    };
    return damages;
}

class DamagedSaveFilesTest : public save_folder_fixture::SaveFolderTest {
protected:
    /// A host "hero" with 7 bandages in its bag, 5 scrap in its lockers, 3 water in a box and a guild of id 6,
    /// saved twice as the game saves (the second save's character file names the files of the first).
    void SaveGame()
    {
        hero.SetId("hero");
        hero.SetCharacterName("Hero");
        hero.SetLevel(4);
        hero.NonEquipItems().Add(Item(1, 7));
        auto saveSystem = Engine::DataAsset::Create<DefaultGameSaveSystem>();
        StorageItemsMap storages;
        // The world has to be loaded before anything is saved, even on a first start: until then
        // the save system does not count as ready to save. The box is filled after this call, so
        // that it is not mixed up with what the load does to the map.
        saveSystem->LoadWorld(&hero, storages);
        storages[StorageId(StorageType::Building, "box")] = {Item(3, 3)};
        // Both rounds save the same values, so a load gives the same totals whichever round a file
        // or its copy comes from.
        for (int round = 0; round < 2; ++round) {
            // Lives for one round: it is destroyed after the guilds are saved and before the next
            // round starts.
            SaveSet set(*saveSystem);
            saveSystem->SaveCharacter(hero);
            saveSystem->SaveStorage(hero, storages);
            saveSystem->SavePlayerStorage(hero, {Item(2, 5)});
            saveSystem->SaveGuilds(
                hero,
                {std::make_shared<GuildData>(
                    6, "Wardens", "hero", std::vector<GuildRoleData>{GuildRoleData{"Leader", true, true, true, 0}})});
        }
        // The tests read and overwrite the files next, so no write may still be under way. A
        // failed ASSERT leaves only this method, not the test that called it.
        ASSERT_TRUE(saveSystem->WaitForWrites());
    }

    /// What a new start loads: the character's level and bag, its lockers, the box and the guilds' ids.
    struct Loaded {
        int32_t level = 0;
        int32_t bag = 0;
        int32_t lockers = 0;
        int32_t box = 0;
        std::vector<int32_t> guilds;
        // Compares each field, the guild ids in their order too; a field added later takes part
        // without further code.
        bool operator==(const Loaded&) const = default;
    };
    // Uses a new save system each time, so nothing kept in memory can hide a bad file. The
    // character comes first because the other loads take it as their argument.
    Loaded Load()
    {
        auto saveSystem = Engine::DataAsset::Create<DefaultGameSaveSystem>();
        Loaded loaded;
        auto characters = saveSystem->LoadCharacters();
        // Leaves the zeros in place, which differ from the saved values, so a lost character shows
        // up as a failed comparison.
        if (characters.size() != 1 || characters[0]->Id() != "hero")
            return loaded;
        loaded.level = characters[0]->Level();
        for (const CharacterItem& item : characters[0]->NonEquipItems().ToVector())
            loaded.bag += item.amount;
        for (const CharacterItem& item : saveSystem->LoadPlayerStorage(characters[0].get()))
            loaded.lockers += item.amount;
        StorageItemsMap storages;
        saveSystem->LoadWorld(characters[0].get(), storages);
        for (const CharacterItem& item : storages[StorageId(StorageType::Building, "box")])
            loaded.box += item.amount;
        for (const std::shared_ptr<GuildData>& guild : saveSystem->LoadGuilds(characters[0].get()))
            loaded.guilds.push_back(guild->id);
        return loaded;
    }

    PlayerCharacterData hero;
};

// The names start with the id that SaveGame gives the hero; a change there has to be made here
// too.
const std::vector<std::string> SavedFiles{"hero.sav", "hero_storage.sav", "hero_world_storage.sav", "hero_guilds.sav"};

TEST_F(DamagedSaveFilesTest, ADamagedOrDeletedFileLoadsItsLastGoodCopyAndTheDamagedOneIsKeptAside)
{
    SaveGame();
    // Level 4, 7 in the bag, 5 in the lockers, 3 in the box and guild 6, as SaveGame sets them.
    const Loaded saved{4, 7, 5, 3, {6}};
    // The undamaged game has to load in full first, or the results below would say nothing about
    // the damage.
    ASSERT_EQ(Load(), saved);
    const fs::path pristine = folder.string() + "-pristine";
    // Clears what an interrupted run may have left, since fs::copy fails on files that already
    // exist. The folder lies beside `folder`, not in it, because `folder` is removed before each
    // case.
    fs::remove_all(pristine);
    fs::copy(folder, pristine);
    for (const std::string& file : SavedFiles) {
        const Bytes good = Read(folder / file);
        for (const Damage& damage : Damages()) {
            SCOPED_TRACE(file + " " + damage.name);
            // Load itself changes the folder, by writing the file again and putting the damaged
            // one aside, so each case starts from the untouched set.
            fs::remove_all(folder);
            fs::copy(pristine, folder);
            // Picks a file other than the one under test, so "replaced" is a real change for
            // hero.sav too.
            const Bytes other = Read(folder / (file == "hero.sav" ? "hero_storage.sav" : "hero.sav"));
            const Bytes damaged = damage.apply(good, other);
            WriteRaw(folder / file, damaged);
            EXPECT_EQ(Load(), saved);
            EXPECT_EQ(Read(folder / file), good) << "written again from its copy";
            EXPECT_EQ(Read(folder / (file + ".damaged")), damaged) << "kept aside";
        }
        SCOPED_TRACE(file + " deleted");
        fs::remove_all(folder);
        fs::copy(pristine, folder);
        // Only the file goes and its copy stays. There is nothing damaged to put aside, so no
        // ".damaged" file is checked here.
        fs::remove(folder / file);
        EXPECT_EQ(Load(), saved);
        EXPECT_EQ(Read(folder / file), good);
    }
    fs::remove_all(pristine);
}

TEST_F(DamagedSaveFilesTest, ACharacterWithoutAGoodCopyIsNamedAndItsFileIsLeftAsItIs)
{
    Engine::Testing::ExpectLoggedError("Cannot load character");
    SaveGame();
    // Parentheses matter: this is 40 bytes of 'x', while braces would make two bytes.
    const Bytes damaged(40, 'x');
    WriteRaw(folder / "hero.sav", damaged);
    // The copy is spoiled as well, or the load would restore the character from it.
    WriteRaw(folder / "hero.sav.last", damaged);
    auto saveSystem = Engine::DataAsset::Create<DefaultGameSaveSystem>();
    EXPECT_TRUE(saveSystem->LoadCharacters().empty());
    EXPECT_EQ(saveSystem->UnreadableCharacterFiles(), std::vector<std::string>{"hero.sav"});
    EXPECT_EQ(Read(folder / "hero.sav"), damaged);
    EXPECT_FALSE(fs::exists(folder / "hero.sav.damaged"));
}

// A file that the character file says was saved, gone with its copy, is refused rather than read as empty (the next
// save would write the empty state over what the player had); one that was never saved is a first start.
TEST_F(DamagedSaveFilesTest, AFileGoneWithItsCopyIsRefusedWhereTheCharacterFileSaysItWasSaved)
{
    Engine::Testing::ExpectLoggedError("Cannot load");
    SaveGame();
    for (const std::string& file :
         {std::string("hero_storage.sav"), std::string("hero_world_storage.sav"), std::string("hero_guilds.sav")}) {
        SCOPED_TRACE(file);
        const Bytes good = Read(folder / file);
        // A new save system for each file, so the state left by one refused load cannot affect the
        // next round.
        auto saveSystem = Engine::DataAsset::Create<DefaultGameSaveSystem>();
        auto characters = saveSystem->LoadCharacters();
        ASSERT_EQ(characters.size(), 1u);
        // The lockers loaded once before the files went: a refused load keeps nothing of that load, which the next
        // save of the lockers would write again.
        ASSERT_EQ(saveSystem->LoadPlayerStorage(characters[0].get()).size(), 1u);
        fs::remove(folder / file);
        fs::remove(folder / (file + ".last"));
        StorageItemsMap storages;
        if (file == "hero_storage.sav") {
            EXPECT_THROW(saveSystem->LoadPlayerStorage(characters[0].get()), SaveFileError);
            EXPECT_TRUE(saveSystem->playerStorageItems.empty());
            EXPECT_TRUE(saveSystem->playerStorageSaveData.storageItems.empty());
        } else if (file == "hero_guilds.sav") {
            EXPECT_THROW(saveSystem->LoadGuilds(characters[0].get()), SaveFileError);
        } else {
            EXPECT_THROW(saveSystem->LoadWorld(characters[0].get(), storages), SaveFileError);
            EXPECT_FALSE(saveSystem->IsReadyToSave()) << "nothing may be written over it";
        }
        EXPECT_FALSE(fs::exists(folder / file));
        // Puts the file back, without its copy, because the next rounds load the character and its
        // lockers again.
        WriteRaw(folder / file, good);
    }

    // A character whose files were never written starts as a first game does.
    PlayerCharacterData fresh;
    fresh.SetId("fresh");
    fresh.SetCharacterName("Fresh");
    auto saveSystem = Engine::DataAsset::Create<DefaultGameSaveSystem>();
    // Saved on its own, so this character's file exists but records no other files, and the loads
    // below must come back empty without throwing.
    saveSystem->SaveCharacter(fresh);
    saveSystem->WaitForWrites();
    EXPECT_TRUE(saveSystem->LoadPlayerStorage(&fresh).empty());
    StorageItemsMap storages;
    saveSystem->LoadWorld(&fresh, storages);
    EXPECT_TRUE(saveSystem->IsReadyToSave());
    EXPECT_TRUE(saveSystem->LoadGuilds(&fresh).empty());
}

// Saves of the earlier version name no other files: their missing files load empty, as they always did.
TEST_F(DamagedSaveFilesTest, ACharacterFileOfTheEarlierVersionStillLoadsWithItsMissingFilesEmpty)
{
    hero.SetId("old");
    hero.SetCharacterName("Old");
    hero.NonEquipItems().Add(Item(1, 2));
    SurrogateSelector selector;
    SurrogateSelectorExtension::AddAllEngineValueSurrogates(selector);
    PlayerCharacterDataExtensions::AddAllCharacterRelatesDataSurrogate(selector);
    // Serialized and written directly instead of through the save system, which keeps the other
    // files unnamed. The selector must have its surrogates before this call.
    SaveFiles::Write(folder / "old.sav", SerializeSaveFile(hero, selector));
    auto saveSystem = Engine::DataAsset::Create<DefaultGameSaveSystem>();
    auto characters = saveSystem->LoadCharacters();
    ASSERT_EQ(characters.size(), 1u);
    EXPECT_EQ(characters[0]->NonEquipItems().ToVector().size(), 1u);
    EXPECT_TRUE(saveSystem->LoadPlayerStorage(characters[0].get()).empty());
    StorageItemsMap storages;
    saveSystem->LoadWorld(characters[0].get(), storages);
    EXPECT_TRUE(saveSystem->IsReadyToSave());
    EXPECT_TRUE(saveSystem->LoadGuilds(characters[0].get()).empty()) << "saved before guilds were";
}

}  // namespace damaged_save_files_test
