/*
 * Runs save data through real files and checks what comes back, from single records and file
 * helpers up to the queued writer and the whole save system. Writes are queued, so the tests call
 * WaitForWrites or Flush, or let the save system go, before they look at the folder. World
 * storages and summon buffs are saved only after LoadWorld, so those tests first load a world that
 * has no file yet. A restart is played by creating a second save system over the same folder.
 */
#include "services/lanhost/default_game_save_system.h"
#include "services/lanhost/save_file_writer.h"
#include "services/lanhost/storage_save_data.h"

#include "game/character/persistent_character_files.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/save_files.h"
#include "game/character/save_surrogates.h"
#include "game/character/storage_ids.h"

#include "engine/base/binary.h"
#include "engine/device/data_folder.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_buff.h"
#include "game/character/character_summon.h"
#include "game/entities/monster/monster_character_entity.h"
#include "save_folder_fixture.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>

namespace save_system_test {

using namespace Korvane;
namespace fs = std::filesystem;

using SaveFolderTest = save_folder_fixture::SaveFolderTest;

// Gives the fields set here values other than their zero defaults, so one lost on the way to disk
// shows up in a comparison. The expireTime does not fit in 32 bits, which would expose a narrowing
// read or write.
CharacterItem Item(int32_t dataId, int32_t amount)
{
    CharacterItem item;
    item.id = "item" + std::to_string(dataId);
    item.dataId = dataId;
    item.level = 3;
    item.amount = amount;
    item.equipSlotIndex = 4;
    item.durability = 12.5f;
    item.exp = 7;
    item.lockRemainsDuration = 1.25f;
    item.expireTime = 1234567890123;
    item.randomSeed = -9;
    item.ammoDataId = 55;
    item.ammo = 6;
    item.sockets = {0, 31};
    item.version = 2;
    return item;
}

// The caller owns the result; tests that bind a reference to it must keep the pointer alive as
// long. The position's numbers are exact in binary floating point, so tests may compare them with
// plain equality.
std::unique_ptr<PlayerCharacterData> MakeCharacter(const std::string& id, const std::string& name)
{
    auto made = std::make_unique<PlayerCharacterData>();
    PlayerCharacterData& character = *made;
    character.SetId(id);
    character.SetCharacterName(name);
    character.SetLevel(5);
    character.SetCurrentMapName("town");
    character.SetCurrentPosition({1.5f, 0, -2});
    return made;
}

// Writes straight to the path, replacing what was there. The stream is a temporary, so the file is
// closed by the time the function returns and can be read at once.
void WriteRaw(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(SaveFolderTest, StorageRecordRoundTripsAndAShorterSaveReplacesALongerFile)
{
    StorageSaveData record;
    // An empty record must also make a readable file, one that loads as no items.
    record.SavePersistentData("host_world");
    record.LoadPersistentData("host_world");
    EXPECT_TRUE(record.storageItems.empty());

    record.storageItems = {{StorageType::Guild, "15", Item(1, 2)},
                           {StorageType::Building, "b1", Item(2, 3)},
                           {StorageType::Protected, "abc", Item(3, 4)}};
    record.SavePersistentData("host_world");
    StorageSaveData shorter;
    shorter.storageItems = {record.storageItems[1]};
    shorter.SavePersistentData("host_world");

    StorageSaveData read;
    // Filled with three items beforehand, so the single item found after the load proves that
    // loading replaces the list instead of adding to it.
    read.storageItems = record.storageItems;
    read.LoadPersistentData("host_world");
    ASSERT_EQ(read.storageItems.size(), 1u);
    StorageCharacterItem expected = shorter.storageItems[0];
    expected.characterItem.equipSlotIndex = 0;  // not kept in the file
    EXPECT_EQ(read.storageItems[0], expected);
    EXPECT_EQ(Files(), (std::set<std::string>{"host_world_storage.sav", "host_world_storage.sav.last"}));
}

// Takes one named member at a time out of an otherwise complete entry, then loads the file. A
// missing optional member gets a default, while a missing required one makes the whole load throw.
TEST_F(SaveFolderTest, StorageEntryOptionalMembersDefaultAndRequiredOnesFailTheFile)
{
    struct Case {
        const char* removed;
        bool readable;
    };
    const Case cases[] = {{"id", true},         {"version", true},  {"expireTime", true}, {"randomSeed", true},
                          {"ammoDataId", true}, {"sockets", false}, {"amount", false},    {"storageId", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        StorageCharacterItem entry{StorageType::Player, "abc", Item(9, 1)};
        auto object = std::make_shared<SaveObject>(SaveType::StorageCharacterItem);
        SaveSurrogate<StorageCharacterItem>::GetObjectData(entry, object->Entries(), StorageSaveData::Selector());
        // Proves that the name was really in the entry; a misspelt one would otherwise leave the
        // file complete and the case would test nothing.
        ASSERT_TRUE(object->Entries().Remove(c.removed));
        // Builds by hand the layout that the loader expects: a count, then one object per index,
        // here a count of 1 and the key storageItems_[0].
        SaveObject root(SaveType::StorageSaveData);
        root.Entries().AddInt32("storageItems_Count", 1);
        root.Entries().AddObject("storageItems_[0]", object);
        WriteRaw(folder / "abc_storage.sav", SaveFileFormat::Encode(root));

        StorageSaveData read;
        if (!c.readable) {
            Engine::Testing::ExpectLoggedError("Cannot load");
            EXPECT_THROW(read.LoadPersistentData("abc"), Engine::ReadError);
            // A failed load must not leave a half-read entry behind.
            EXPECT_TRUE(read.storageItems.empty());
            continue;
        }
        read.LoadPersistentData("abc");
        ASSERT_EQ(read.storageItems.size(), 1u);
        const CharacterItem& item = read.storageItems[0].characterItem;
        // An item without a saved id is not left blank but gets a new one of 32 characters.
        if (std::string(c.removed) == "id")
            EXPECT_EQ(item.id.size(), 32u);
        else
            EXPECT_EQ(item.id, "item9");
        EXPECT_EQ(item.version, std::string(c.removed) == "version" ? 0 : 2);
        EXPECT_EQ(item.expireTime, std::string(c.removed) == "expireTime" ? 0 : 1234567890123);
        EXPECT_EQ(item.randomSeed, std::string(c.removed) == "randomSeed" ? 0 : -9);
        EXPECT_EQ(item.ammoDataId, std::string(c.removed) == "ammoDataId" ? 0 : 55);
        EXPECT_EQ(item.amount, 1);
    }
}

TEST(Vec3, SerializesThreeFloatsInOrder)
{
    Engine::BinaryWriter writer;
    Vec3(glm::vec3(1.5f, -2, 0)).Serialize(writer);
    // Three floats of four bytes each, with no header or padding.
    ASSERT_EQ(writer.Data().size(), 12u);
    Engine::BinaryReader reader(writer.Data());
    EXPECT_EQ(reader.GetFloat(), 1.5f);
    EXPECT_EQ(reader.GetFloat(), -2.0f);
    EXPECT_EQ(reader.GetFloat(), 0.0f);
    // The first reader has already consumed the bytes, so Deserialize needs one that starts from
    // the beginning again.
    Engine::BinaryReader again(writer.Data());
    Vec3 read;
    read.Deserialize(again);
    EXPECT_EQ(static_cast<glm::vec3>(read), glm::vec3(1.5f, -2, 0));
}

// The first save system lives in an inner scope, so its queued writes are on disk before the
// second one reads the folder. Alice is declared outside that scope because her storage is asked
// for again after the restart.
TEST_F(SaveFolderTest, CharacterAndPlayerStorageSurviveARestart)
{
    auto aliceMade = MakeCharacter("alice", "Alice");
    PlayerCharacterData& alice = *aliceMade;
    {
        auto saveSystem = Engine::DataAsset::Create<DefaultGameSaveSystem>();
        saveSystem->SaveCharacter(alice);
        saveSystem->SavePlayerStorage(alice, {Item(1, 2), Item(2, 5)});
    }  // the writer finishes when the save system goes

    auto restarted = Engine::DataAsset::Create<DefaultGameSaveSystem>();
    auto characters = restarted->LoadCharacters();
    ASSERT_EQ(characters.size(), 1u);
    EXPECT_EQ(characters[0]->Id(), "alice");
    EXPECT_EQ(characters[0]->CharacterName(), "Alice");
    EXPECT_EQ(characters[0]->CurrentMapName(), "town");
    EXPECT_EQ(characters[0]->CurrentPosition(), glm::vec3(1.5f, 0, -2));
    std::vector<CharacterItem> storage = restarted->LoadPlayerStorage(&alice);
    ASSERT_EQ(storage.size(), 2u);
    EXPECT_EQ(storage[1].dataId, 2);
    EXPECT_EQ(storage[1].amount, 5);
    // Every file was written beside and renamed: nothing else is left in the folder.
    EXPECT_EQ(Files(),
              (std::set<std::string>{"alice.sav", "alice.sav.last", "alice_storage.sav", "alice_storage.sav.last"}));
}

TEST_F(SaveFolderTest, PlayerStorageFileKeepsOtherOwnersButLoadsOnlyItsOwn)
{
    auto saveSystem = Engine::DataAsset::Create<DefaultGameSaveSystem>();
    auto aMade = MakeCharacter("a", "A");
    PlayerCharacterData& a = *aMade;
    auto bMade = MakeCharacter("b", "B");
    PlayerCharacterData& b = *bMade;
    saveSystem->SavePlayerStorage(a, {Item(1, 1)});
    EXPECT_EQ(saveSystem->LoadPlayerStorage(&a).size(), 1u);
    saveSystem->SavePlayerStorage(b, {Item(2, 1), Item(3, 1)});
    EXPECT_EQ(saveSystem->LoadPlayerStorage(&b).size(), 2u);
    // The map counts storages, not items: three items were saved, but under two owners.
    EXPECT_EQ(saveSystem->playerStorageItems.size(), 2u);
    EXPECT_TRUE(saveSystem->LoadPlayerStorage(nullptr).empty());
}

TEST_F(SaveFolderTest, AnIdTooLongForItsFilesNamesFailsTheirLoadsAsSaveFileErrors)
{
    // A character file may hold any id: this one's storage and summon-buff file names are too long for the disk,
    // which then cannot say whether they are there.
    const std::string id(250, 'a');
    SurrogateSelector selector;
    SurrogateSelectorExtension::AddAllEngineValueSurrogates(selector);
    PlayerCharacterDataExtensions::AddAllCharacterRelatesDataSurrogate(selector);
    // Written under a short name of its own, because the id comes from inside the file and need
    // not match the file's name.
    SaveFiles::Write(folder / "long.sav", SerializeSaveFile(*MakeCharacter(id, "Long"), selector));
    auto saveSystem = Engine::DataAsset::Create<DefaultGameSaveSystem>();
    auto characters = saveSystem->LoadCharacters();
    ASSERT_EQ(characters.size(), 1u);
    ASSERT_EQ(characters[0]->Id(), id);
    // Leftovers from an imagined earlier load, one in the map and one in the save data. The
    // failing load must clear both, or another owner's items could be saved again later.
    saveSystem->playerStorageItems[StorageId(StorageType::Player, id)].push_back(Item(1, 1));
    saveSystem->playerStorageSaveData.storageItems.push_back({StorageType::Player, "other", Item(2, 1)});
    EXPECT_THROW(saveSystem->LoadPlayerStorage(characters[0].get()), SaveFileError);
    EXPECT_TRUE(saveSystem->playerStorageItems.empty());
    EXPECT_TRUE(saveSystem->playerStorageSaveData.storageItems.empty()) << "the next storage save would write it";
    EXPECT_THROW(saveSystem->LoadSummonBuffs(*characters[0]), SaveFileError);
    PlayerCharacterData byId;
    EXPECT_THROW(PlayerCharacterDataExtensions::LoadPersistentCharacterDataById(byId, id + id), SaveFileError);
    // The failed loads must not have created or renamed anything.
    EXPECT_EQ(Files(), std::set<std::string>{"long.sav"});
}

// A damaged file whose name is as long as its last good copy's allows is still set aside and written again.
TEST_F(SaveFolderTest, ADamagedFileWithALongNameIsSetAsideAndWrittenAgainFromItsCopy)
{
    // Room is left for the four characters of ".sav" and the five of ".last". With a NAME_MAX of
    // 255 the name has 250 characters and its copy exactly 255, while adding ".damaged" would give
    // 258, so the name set aside has to be shortened.
    const std::string name = std::string(NAME_MAX - 9, 'a') + ".sav";
    const fs::path path = folder / name;
    const std::vector<uint8_t> good{'g', 'o', 'o', 'd'};
    const auto check = [&](std::span<const uint8_t> bytes) {
        // The four-iterator form also compares lengths, so "bad" and "worse" fail against the four
        // bytes of "good", and a mere prefix would too.
        if (!std::equal(bytes.begin(), bytes.end(), good.begin(), good.end()))
            throw SaveFileError("damaged");
    };
    SaveFiles::Write(SaveFiles::LastGoodCopyOf(path), good);
    // Two rounds, because the second damaged file meets the name already taken by the first and
    // must get the "-2" ending instead of overwriting it.
    for (const char* damage : {"bad", "worse"}) {
        SCOPED_TRACE(damage);
        SaveFiles::Write(path, std::vector<uint8_t>(damage, damage + std::strlen(damage)));
        const std::optional<std::vector<uint8_t>> loaded = SaveFiles::ReadChecked(path, check);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(*loaded, good);
        // ReadChecked does more than return the copy: it also puts the good bytes back at the main
        // path.
        EXPECT_EQ(SaveFiles::Read(path), good);
    }
    std::set<std::string> asides;
    for (const std::string& file : Files())
        if (file.size() == NAME_MAX && (file.ends_with(".sav.damaged") || file.ends_with(".sav.damaged-2")))
            asides.insert(file);
    EXPECT_EQ(asides.size(), 2u) << "each damaged file kept aside under a name of its own";
    // The restored file, its last good copy and the two set aside.
    EXPECT_EQ(Files().size(), 4u);
}

// Follows one set of storages through the three states of saving: ignored before the world is
// loaded, written once it is, and ignored again when the scene starts to change.
TEST_F(SaveFolderTest, WorldStoragesLoadBesideReadyPlayersAndSaveOnlyWhenReady)
{
    auto hostMade = MakeCharacter("host", "Host");
    PlayerCharacterData& host = *hostMade;
    auto saveSystem = Engine::DataAsset::Create<DefaultGameSaveSystem>();
    StorageItemsMap storages;
    storages[StorageId(StorageType::Guild, "1")] = {Item(1, 1)};
    storages[StorageId(StorageType::Player, "guest")] = {Item(2, 1)};
    storages[StorageId(StorageType::Building, "b")] = {Item(3, 1), Item(4, 1)};

    saveSystem->OnServerStart();
    saveSystem->SaveStorage(host, storages);
    saveSystem->WaitForWrites();
    EXPECT_TRUE(Files().empty()) << "not ready before the world loaded";

    // The map goes in with three storages and serves as both input and output: LoadWorld keeps the
    // ready player's entry and drops the guild and building ones, which must come from the world
    // file.
    StorageItemsMap loaded = storages;
    saveSystem->LoadWorld(&host, loaded);
    ASSERT_TRUE(saveSystem->IsReadyToSave());
    // No world file yet: only the ready guest's player storage is left.
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(loaded.contains(StorageId(StorageType::Player, "guest")));

    saveSystem->SaveStorage(host, storages);
    saveSystem->OnSceneChanging();
    // If this empty save were accepted, the restart below would find no guild or building items.
    saveSystem->SaveStorage(host, {});  // ignored: the scene is changing
    saveSystem->WaitForWrites();

    auto restarted = Engine::DataAsset::Create<DefaultGameSaveSystem>();
    StorageItemsMap next;
    next[StorageId(StorageType::Player, "guest")] = {Item(2, 1)};
    // A guild storage the world file does not know; it must be gone after the load. The three left
    // are guild 1 and building b from the file and the guest's own.
    next[StorageId(StorageType::Guild, "99")] = {Item(9, 9)};
    restarted->LoadWorld(&host, next);
    ASSERT_EQ(next.size(), 3u);
    EXPECT_EQ(next[StorageId(StorageType::Building, "b")].size(), 2u);
    EXPECT_EQ(next[StorageId(StorageType::Guild, "1")].size(), 1u);
    EXPECT_EQ(next[StorageId(StorageType::Player, "guest")].size(), 1u);
    // One guild item and two building items; the guest's item is not counted here.
    EXPECT_EQ(restarted->worldStorageSaveData.storageItems.size(), 3u) << "no player storage in the world file";
}

// Summons need live scene objects, so this fixture builds on SceneTest and repeats the folder
// steps itself. The scene is set up first and torn down last, around the life of the folder.
class SummonBuffsSaveTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        folder = fs::temp_directory_path() / ("lanhost_summon_buffs-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        Engine::DataFolder::SetPath(folder);
    }
    void TearDown() override
    {
        Engine::DataFolder::SetPath({});
        fs::remove_all(folder);
        SceneTest::TearDown();
    }

    fs::path folder;
};

// Each saved buff is named by its summon's index and its own, so a summon without a body still takes its index.
TEST_F(SummonBuffsSaveTest, OnlyLiveSummonsGiveBuffsAndTheirIdsKeepTheSummonsIndex)
{
    auto character = MakeCharacter("owner", "Owner");
    std::vector<CharacterSummon> summons(3);
    std::vector<std::vector<CharacterBuff>> buffs{
        {CharacterBuff::Create(BuffType::SkillBuff, 11, 2)},
        {CharacterBuff::Create(BuffType::SkillBuff, 12, 1)},
        {CharacterBuff::Create(BuffType::SkillBuff, 13, 3), CharacterBuff::Create(BuffType::PotionBuff, 14, 1)}};
    buffs[2][1].buffRemainsDuration = 4.5f;
    // Gives summons 0 and 2 a body carrying their buffs. Summon 1 is created but gets no entity,
    // so its buff with data id 12 must not appear in the file.
    for (std::size_t j = 0; j < summons.size(); ++j) {
        summons[j] = CharacterSummon::Create(SummonType::Skill, static_cast<int32_t>(j + 1));
        if (j == 1)
            continue;  // no live entity
        Engine::SceneObject& body = Engine::CreateObject("summon");
        auto& entity = body.AddComponent<MonsterCharacterEntity>();
        for (const CharacterBuff& buff : buffs[j])
            entity.Buffs().Add(buff);
        summons[j].SetCacheEntity(Engine::RefTo<BaseMonsterCharacterEntity>(entity));
    }
    auto saveSystem = Engine::DataAsset::Create<DefaultGameSaveSystem>();
    saveSystem->SaveSummonBuffs(*character, summons);
    saveSystem->WaitForWrites();
    // This save came before LoadWorld and must be dropped, not kept back and written later.
    EXPECT_TRUE(saveSystem->LoadSummonBuffs(*character).empty()) << "nothing is saved before the world loaded";

    StorageItemsMap storages;
    saveSystem->LoadWorld(character.get(), storages);
    saveSystem->SaveSummonBuffs(*character, summons);
    saveSystem->WaitForWrites();
    const std::vector<CharacterBuff> loaded = saveSystem->LoadSummonBuffs(*character);
    ASSERT_EQ(loaded.size(), 3u);
    // Summon index, then buff index. Summon 2 keeps its 2 although summon 1 gave nothing;
    // numbering only the saved summons would have made these 1_0 and 1_1.
    const char* ids[] = {"0_0", "2_0", "2_1"};
    const CharacterBuff* sources[] = {&buffs[0][0], &buffs[2][0], &buffs[2][1]};
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_EQ(loaded[i].id, ids[i]);
        EXPECT_EQ(loaded[i].type, sources[i]->type);
        EXPECT_EQ(loaded[i].dataId, sources[i]->dataId);
        EXPECT_EQ(loaded[i].level, sources[i]->level);
        EXPECT_EQ(loaded[i].buffRemainsDuration, sources[i]->buffRemainsDuration);
    }
}

// The optional third argument of Submit stands for the content when the writer decides whether
// anything changed, so bytes that differ only in a time stamp need not be written again.
TEST(SaveFileWriter, SkipsUnchangedContentAndReplacesWaitingBytes)
{
    // Declared before the writer, whose callback holds references to them, so that they outlive
    // it.
    std::atomic<int> writes = 0;
    std::vector<uint8_t> last;
    SaveFileWriter writer([&](const fs::path&, const std::vector<uint8_t>& bytes) {
        ++writes;
        last = bytes;
    });
    EXPECT_TRUE(writer.Submit("a.sav", {1, 2}, {7}));
    EXPECT_TRUE(writer.Flush());
    // The bytes differ from the first call but the key {7} is the same, so nothing is queued. That
    // leaves two writes, {1, 2} and {4}.
    EXPECT_FALSE(writer.Submit("a.sav", {1, 3}, {7})) << "same content, other time stamp";
    EXPECT_TRUE(writer.Submit("a.sav", {4}));
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(writes.load(), 2);
    EXPECT_EQ(last, std::vector<uint8_t>{4});
}

// Stands in for a full disk with a callback that throws until a flag is cleared. The bytes must
// stay pending after the failure, and the writer must try again without a new Submit.
TEST_F(SaveFolderTest, AFailedWriteIsLoggedKeepsTheEarlierFileAndIsRetried)
{
    const fs::path path = folder / "x.sav";
    SaveFiles::Write(path, {1, 2, 3});
    std::atomic<bool> diskFull = true;
    std::atomic<int> attempts = 0;
    SaveFileWriter writer([&](const fs::path& target, const std::vector<uint8_t>& bytes) {
        ++attempts;
        if (diskFull)
            throw SaveFileError("no space left on device");
        SaveFiles::Write(target, bytes);
    });
    // Short, so that the retry comes well within the wait below.
    writer.SetRetryDelay(std::chrono::milliseconds(5));
    Engine::Testing::ExpectLoggedError("Cannot write");
    writer.Submit(path, {9, 9});
    EXPECT_FALSE(writer.Flush());
    EXPECT_EQ(SaveFiles::Read(path), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(writer.PendingCount(), 1u);

    diskFull = false;
    // Polls instead of calling Flush, because Flush could itself cause the write and hide a
    // missing retry. It gives up after 400 waits of 5 ms, about two seconds.
    for (int i = 0; i < 400 && writer.PendingCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(writer.PendingCount(), 0u) << "retried by itself";
    EXPECT_EQ(SaveFiles::Read(path), (std::vector<uint8_t>{9, 9}));
    EXPECT_GE(attempts.load(), 2);
}

TEST_F(SaveFolderTest, ReadOnlyFolderFailsTheSaveWithoutLosingTheCharacter)
{
    // Permission bits do not stop root, so the write would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    auto saveSystem = Engine::DataAsset::Create<DefaultGameSaveSystem>();
    auto aliceMade = MakeCharacter("alice", "Alice");
    PlayerCharacterData& alice = *aliceMade;
    saveSystem->SaveCharacter(alice);
    ASSERT_TRUE(saveSystem->WaitForWrites());
    // Without write permission on the folder no new file can be created in it, but the files
    // already there can still be read.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    Engine::Testing::ExpectLoggedError("Cannot write");
    alice.SetLevel(6);
    saveSystem->SaveCharacter(alice);
    EXPECT_FALSE(saveSystem->WaitForWrites());
    // Restored before the checks, since both the retry and the removal of the folder in TearDown
    // need write permission.
    fs::permissions(folder, fs::perms::owner_all);
    // Reads the disk without going through the save system: the failed save of level 6 must have
    // left the level 5 file whole.
    auto characters = PlayerCharacterDataExtensions::LoadAllPersistentCharacterData();
    ASSERT_EQ(characters.size(), 1u);
    EXPECT_EQ(characters[0]->Level(), 5);
    EXPECT_TRUE(saveSystem->WaitForWrites()) << "the retry succeeds once the folder is writable";
    EXPECT_EQ(saveSystem->LoadCharacters()[0]->Level(), 6);
}

}  // namespace save_system_test
