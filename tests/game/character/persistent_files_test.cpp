/*
 * Exercises saving, loading, listing and deleting of character, summon buff and world files
 * against real files in a SaveFolder. Most tests fill a record, save it, then compare both a
 * freshly loaded record and the folder listing, since stray or lost files matter as much as wrong
 * values. Refused ids, truncated files and flipped bits are fed in as well. The character loader
 * leaves its target alone on failure, whereas the buff and world loaders empty their lists.
 */
#include "game/character/persistent_character_files.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/save_files.h"
#include "game/character/summon_buffs_save_data.h"
#include "game/character/world_save_data.h"
#include "loaded_character.h"
#include "save_test_support.h"
#include "support/logged_errors.h"

#include "engine/base/file_io.h"
#include "engine/base/time.h"

#include <gtest/gtest.h>

#include <fstream>

namespace persistent_files_test {

using namespace Korvane;
using namespace Korvane::PlayerCharacterDataExtensions;
using Korvane::Testing::Differences;
using Korvane::Testing::LeaveOutUnsavedFields;
using Korvane::Testing::LoadCharacter;
using Korvane::Testing::SaveFolder;

// A file that cannot be read gives a visible marker instead of an empty string, so it cannot pass
// for an empty file in a comparison.
std::string Contents(const std::filesystem::path& path)
{
    return Engine::FileIo::ReadWholeFile(path).value_or("<missing>");
}

// Everything but the id comes from LoadCharacter, so files saved under different names hold
// otherwise equal characters.
void SaveNamed(const std::string& id)
{
    PlayerCharacterData character;
    LoadCharacter(character);
    character.SetId(id);
    SavePersistentCharacterData(character);
}

TEST(PersistentCharacterFiles, SavedCharacterLoadsBackWithTheSavingTime)
{
    SaveFolder folder;
    PlayerCharacterData character;
    LoadCharacter(character);
    // The clock is read on both sides of the save, because the stored time can only be checked as
    // lying within that span.
    int64_t before = Engine::Time::UnixSeconds();
    SavePersistentCharacterData(character);
    int64_t after = Engine::Time::UnixSeconds();
    EXPECT_EQ(character.LastUpdate(), int64_t{1} << 40);  // the caller's record keeps its own
    // The file and its last good copy.
    EXPECT_EQ(folder.Listing(), (std::set<std::string>{"saves", "saves/" + character.Id() + ".sav",
                                                       "saves/" + character.Id() + ".sav.last"}));

    // A record holding what the file does not store loses it, except the user benefits.
    PlayerCharacterData loaded;
    loaded.SetUserId("someone");
    loaded.SetGuildId(3);
    loaded.SetCurrentSafeArea("camp");
    loaded.SetGuildSkills({CharacterSkill::Create(1, 1)});
    // Kept as a shared pointer so the later check can tell that the very same object survived the
    // load, not an equal one.
    auto benefits = Engine::MakeShared<UserBenefits>();
    loaded.SetUserBenefits(benefits);
    EXPECT_EQ(&LoadPersistentCharacterDataById(loaded, character.Id()), &loaded);
    EXPECT_GE(loaded.LastUpdate(), before);
    EXPECT_LE(loaded.LastUpdate(), after);
    EXPECT_TRUE(loaded.GuildSkills().Empty());
    EXPECT_EQ(loaded.UserBenefits(), benefits);

    // Brings the source down to what a file can hold and gives it the stamped time; the two
    // records should then show no difference at all.
    LeaveOutUnsavedFields(character);
    character.SetLastUpdate(loaded.LastUpdate());
    EXPECT_EQ(Differences(character, loaded, false), "");
}

TEST(PersistentCharacterFiles, SavingReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    SaveFolder folder;
    PlayerCharacterData character;
    LoadCharacter(character);
    SavePersistentCharacterData(character);
    std::filesystem::path path = folder.Path() / (character.Id() + ".sav");
    // Kept to prove by size that the second save really is shorter; otherwise leftover bytes at
    // the end could not be detected.
    std::string first = Contents(path);
    // A shorter character in the same file: nothing of the longer one may remain.
    character.SetNonEquipItems({});
    character.SetQuests({});
    SavePersistentCharacterData(character);
    std::string second = Contents(path);
    EXPECT_LT(second.size(), first.size());
    // The folder itself, the save and its last good copy: a second save replaces both files and
    // adds none.
    EXPECT_EQ(folder.Listing().size(), 3u);
    PlayerCharacterData loaded;
    LoadPersistentCharacterData(loaded, path.string());
    EXPECT_TRUE(loaded.NonEquipItems().Empty());

    // A write that cannot finish reaches the caller, and what was there before stays.
    std::filesystem::create_directories(folder.Path() / "blocked.sav" / "inside");
    character.SetId("blocked");
    EXPECT_THROW(SavePersistentCharacterData(character), SaveFileError);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "blocked.sav" / "inside"));
    for (const std::string& name : folder.Listing())
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST(PersistentCharacterFiles, IdsThatCouldLeaveTheFolderAreRefusedAndNothingIsTouched)
{
    SaveFolder folder;
    SaveNamed("victim");
    // This file lies one level above the saves, exactly where an id of ../outside would lead if it
    // were joined to the folder path.
    std::ofstream(folder.Root() / "outside.sav") << "keep";
    const std::set<std::string> before = folder.Listing();
    const std::string victim = Contents(folder.Path() / "victim.sav");

    // The explicit length of 8 keeps the zero byte and the x after it. Built from the plain
    // literal, the string would end at victim and name the file that does exist.
    for (std::string id : {std::string("../outside"), std::string("sub/victim"), std::string("..\\outside"),
                           std::string("victim\0x", 8)}) {
        SaveNamed(id);
        PlayerCharacterData target;
        target.SetCharacterName("untouched");
        LoadPersistentCharacterDataById(target, id);
        EXPECT_EQ(target.CharacterName(), "untouched");
        DeletePersistentCharacterData(id);
        SummonBuffsSaveData buffs;
        // Given one entry so that the empty list after the load shows that even a refused load
        // clears what was there.
        buffs.summonBuffs = {CharacterBuff::Create(BuffType::SkillBuff, 1, 1)};
        buffs.SavePersistentData(id);
        buffs.LoadPersistentData(id);
        EXPECT_TRUE(buffs.summonBuffs.empty());
        WorldSaveData world;
        world.buildings.resize(1);
        // The id is tried both as the map name and as the owner, since each becomes part of the
        // file name.
        world.SavePersistentData("victim", id);
        world.SavePersistentData(id, "map");
        world.LoadPersistentData("victim", id);
        EXPECT_TRUE(world.buildings.empty());
    }
    EXPECT_EQ(folder.Listing(), before);
    EXPECT_EQ(Contents(folder.Root() / "outside.sav"), "keep");
    EXPECT_EQ(Contents(folder.Path() / "victim.sav"), victim);
    // Each id is refused eight times, once per call: character save, load and delete, buff save
    // and load, two world saves and one world load. Four ids give 32 warnings, so a call that
    // stayed silent would show up here.
    EXPECT_EQ(folder.Warnings().size(), 4u * 8u);
}

TEST(PersistentCharacterFiles, ListingSkipsOtherSavesAndDamagedFilesButReadsEveryCharacter)
{
    // The folder's own name holds every marker: only file names are looked at.
    SaveFolder folder("host_world_storage_summon_buffs");
    SaveNamed("alpha");
    SaveNamed("beta");
    SummonBuffsSaveData buffs;
    buffs.summonBuffs = {CharacterBuff::Create(BuffType::SkillBuff, 1, 1)};
    buffs.SavePersistentData("alpha");
    WorldSaveData world;
    world.buildings.resize(2);
    world.SavePersistentData("alpha", "town");
    // The text is no valid character, but the name marks it as another kind of save, so the
    // listing passes over it without opening it as one.
    std::ofstream(folder.Path() / "alpha_world_storage.sav") << "not a character";
    std::ofstream(folder.Path() / "alpha_storage.sav") << "not a character";
    std::ofstream(folder.Path() / "notes.txt") << "not a save";
    std::filesystem::create_directories(folder.Path() / "nested");
    std::filesystem::copy_file(folder.Path() / "beta.sav", folder.Path() / "nested" / "gamma.sav");

    std::filesystem::path damaged = folder.Path() / "damaged.sav";
    // Only the save is copied, without a .last file beside it, so there is no good copy to fall
    // back on once it is cut in half.
    std::filesystem::copy_file(folder.Path() / "beta.sav", damaged);
    std::string sound = Contents(damaged);
    std::string broken = sound.substr(0, sound.size() / 2);
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << broken;
    // Announced before the listing runs, because one unreadable file is logged there and skipped
    // while the others still load.
    Engine::Testing::ExpectLoggedError("damaged.sav");

    std::vector<std::unique_ptr<PlayerCharacterData>> all = LoadAllPersistentCharacterData();
    std::set<std::string> ids;
    for (const auto& character : all)
        ids.insert(character->Id());
    EXPECT_EQ(ids, (std::set<std::string>{"alpha", "beta"}));
    EXPECT_EQ(Contents(damaged), broken);  // left for the player as it was

    // Loading the damaged file on its own fails and leaves the target as it was.
    PlayerCharacterData target;
    target.SetCharacterName("kept");
    EXPECT_THROW(LoadPersistentCharacterData(target, damaged.string()), Engine::ReadError);
    EXPECT_EQ(target.CharacterName(), "kept");
}

TEST(PersistentCharacterFiles, DeletingRemovesOwnFilesOnlyAndDeletingAllRemovesEverySave)
{
    SaveFolder folder;
    SaveNamed("alpha");
    // Saving with no buffs or buildings still writes a file and its .last copy, which gives the
    // deletions something to spare or remove.
    SummonBuffsSaveData().SavePersistentData("alpha");
    WorldSaveData().SavePersistentData("alpha", "town");
    std::ofstream(folder.Path() / "alpha_storage.sav") << "storage";
    std::ofstream(folder.Path() / "readme.txt") << "stays";

    DeletePersistentCharacterData("");
    DeletePersistentCharacterData(static_cast<const IPlayerCharacterData*>(nullptr));
    EXPECT_EQ(folder.Warnings(), (std::vector<std::string>{"Cannot delete character: character id is empty",
                                                           "Cannot delete character: character data is empty"}));
    // An id with no file behind it is accepted without an exception.
    DeletePersistentCharacterData("missing");
    PlayerCharacterData alpha;
    alpha.SetId("alpha");
    DeletePersistentCharacterData(&alpha);
    // Deleting the character took alpha.sav and alpha.sav.last. The other files share the alpha
    // prefix but stay, so deletion goes by exact name, not by prefix.
    EXPECT_EQ(folder.Listing(),
              (std::set<std::string>{"saves", "saves/alpha_summon_buffs.sav", "saves/alpha_summon_buffs.sav.last",
                                     "saves/alpha_world_town.sav", "saves/alpha_world_town.sav.last",
                                     "saves/alpha_storage.sav", "saves/readme.txt"}));
    DeleteAllPersistentCharacterData();
    EXPECT_EQ(folder.Listing(), (std::set<std::string>{"saves", "saves/readme.txt"}));

    // A character without an id is never saved.
    PlayerCharacterData nameless;
    SavePersistentCharacterData(nameless);
    // The two entries are the folder and readme.txt, so nothing was written.
    EXPECT_EQ(folder.Listing().size(), 2u);
}

TEST(WorldAndSummonBuffFiles, RoundTripPerMapAndFoldTheBuildingAngles)
{
    SaveFolder folder;
    SummonBuffsSaveData buffs;
    buffs.LoadPersistentData("never-saved");
    EXPECT_TRUE(buffs.summonBuffs.empty());
    // The second buff has an empty id, which has to come back empty without upsetting the fields
    // after it.
    buffs.summonBuffs = {{"b1", BuffType::SkillBuff, 4, 2, 3.5f}, {"", BuffType::PotionBuff, 5, 1, 0.25f}};
    buffs.SavePersistentData("host");
    SummonBuffsSaveData readBuffs;
    // Five stale entries are there first; a load that appended would end with seven instead of
    // two.
    readBuffs.summonBuffs.resize(5);
    readBuffs.LoadPersistentData("host");
    EXPECT_EQ(readBuffs.summonBuffs, buffs.summonBuffs);

    struct Angle {
        float written;
        float read;
    };
    // Angles a full turn apart mean the same rotation, and the file keeps just one form: -90 + 360
    // is read as 270, and 359.999 - 360 as -0.001. A tiny negative angle stays as it is instead of
    // jumping to nearly 360.
    const std::vector<Angle> angles = {{-90.0f, 270.0f}, {359.999f, -0.001f}, {-0.001f, -0.001f}, {45.0f, 45.0f}};
    WorldSaveData world;
    for (const Angle& angle : angles) {
        BuildingSaveData building;
        // The size is read before the push, so the ids run from b0 to b3.
        building.SetId("b" + std::to_string(world.buildings.size()));
        building.SetParentId("");
        building.SetEntityId(3);
        building.SetCurrentHp(40);
        building.SetRemainsLifeTime(1.5f);
        building.SetPosition({1, 2, 3});
        building.SetRotation({0, angle.written, 0});
        building.SetIsLocked(true);
        building.SetLockPassword("1234");
        building.SetCreatorId("host");
        building.SetCreatorName("Host");
        building.SetExtraData("{}");
        building.SetIsSceneObject(true);
        world.buildings.push_back(building);
    }
    world.SavePersistentData("host", "town");
    WorldSaveData other;
    // A map with no file gives an empty list and no exception, and does not pick up the buildings
    // of town.
    other.LoadPersistentData("host", "fields");
    EXPECT_TRUE(other.buildings.empty());
    WorldSaveData read;
    read.LoadPersistentData("host", "town");
    ASSERT_EQ(read.buildings.size(), angles.size());
    for (std::size_t i = 0; i < angles.size(); ++i) {
        // The tolerance covers rounding in the stored angle but is far below a full turn, so
        // 359.999 would not pass for -0.001.
        EXPECT_NEAR(read.buildings[i].Rotation().y, angles[i].read, 0.01f) << i;
        EXPECT_NEAR(read.buildings[i].Rotation().x, 0.0f, 0.01f);
        EXPECT_EQ(read.buildings[i].Id(), world.buildings[i].Id());
        EXPECT_EQ(read.buildings[i].LockPassword(), "1234");
        EXPECT_TRUE(read.buildings[i].IsSceneObject());
        EXPECT_EQ(read.buildings[i].Position(), glm::vec3(1, 2, 3));
    }

    // A damaged world file loads its last good copy; without one it fails, leaves the list empty and stays on the
    // disk.
    std::filesystem::path path = folder.Path() / "host_world_town.sav";
    std::string sound = Contents(path);
    std::string damaged = sound;
    // One bit changes and the length stays the same, so the damage can only be found by checking
    // the content.
    damaged[damaged.size() / 2] ^= 0x10;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    // The load recovers from the .last copy, puts the sound bytes back under the main name and
    // keeps the damaged ones under .damaged.
    read.LoadPersistentData("host", "town");
    EXPECT_EQ(read.buildings.size(), world.buildings.size());
    EXPECT_EQ(Contents(path), sound);
    EXPECT_EQ(Contents(folder.Path() / "host_world_town.sav.damaged"), damaged);
    // Damages the restored file again, this time with the fallback removed, to reach the failing
    // path.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    std::filesystem::remove(folder.Path() / "host_world_town.sav.last");
    Engine::Testing::ExpectLoggedError("host_world_town.sav");
    EXPECT_THROW(read.LoadPersistentData("host", "town"), Engine::ReadError);
    // The list still held four buildings from the recovered load, so being empty now means the
    // failed load cleared it.
    EXPECT_TRUE(read.buildings.empty());
    EXPECT_EQ(Contents(path), damaged);
}

}  // namespace persistent_files_test
