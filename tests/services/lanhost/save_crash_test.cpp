// A save cut short (by SIGKILL, a full disk, a failed write) leaves files that load and agree with each other: the
// character file and its storage file hold one state that really existed, so an item moved between bag and
// storage is never lost or doubled.
#include "services/lanhost/default_game_save_system.h"
#include "services/lanhost/save_file_commit.h"
#include "services/lanhost/save_file_writer.h"

#include "game/character/player_character_data.h"
#include "game/character/save_files.h"

#include "engine/base/log.h"
#include "engine/device/data_folder.h"
#include "support/allocation_hook.h"
#include "support/logged_errors.h"
#include "support/process/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <new>
#include <random>
#include <set>
#include <thread>

namespace save_crash_test {

using namespace Korvane;
namespace fs = std::filesystem;

constexpr const char* ChildFolderVariable = "DRAVEL_SAVE_CRASH_FOLDER";
constexpr int MovedItem = 77;
constexpr int StateItem = 78;

fs::path FreshFolder(const std::string& name)
{
    fs::path folder = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::set<std::string> FilesOf(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

CharacterItem Moved(int32_t amount)
{
    CharacterItem item;
    item.id = "moved";
    item.dataId = MovedItem;
    item.amount = amount;
    return item;
}

/// State `step`: the character has level `step`; the moved item (amount `step`) is in the bag on even steps and in
/// the storage on odd ones, and the storage names its step at every one (an item of amount `step`) besides its
/// `extraItems` (amounts 1000 on). Saved as one set, as the host's save timer does.
void SaveState(DefaultGameSaveSystem& saveSystem, PlayerCharacterData& character, int32_t step, int extraItems = 0)
{
    character.SetLevel(step);
    std::vector<CharacterItem> bag;
    std::vector<CharacterItem> storage;
    (step % 2 == 0 ? bag : storage).push_back(Moved(step));
    CharacterItem state;
    state.id = "state";
    state.dataId = StateItem;
    state.amount = step;
    storage.push_back(state);
    for (int i = 0; i < extraItems; ++i)
        storage.push_back(Moved(1000 + i));
    character.SetNonEquipItems(bag);
    saveSystem.BeginSaveSet();
    saveSystem.SaveCharacter(character);
    saveSystem.SavePlayerStorage(character, storage);
    saveSystem.EndSaveSet();
}

struct Loaded {
    bool found = false;
    int32_t level = 0;
    int inBag = 0;
    int inStorage = 0;
    int32_t bagAmount = -1;
    int32_t storageAmount = -1;
    int statesInStorage = 0;
    int32_t storageState = -1;  // the step the storage file names
    int extras = 0;             // storage items of amount 1000 on, each of its own amount
};

Loaded LoadState()
{
    auto saveSystem = Engine::DataAsset::Create<DefaultGameSaveSystem>();
    Loaded loaded;
    auto characters = saveSystem->LoadCharacters();
    if (characters.empty())
        return loaded;
    loaded.found = true;
    loaded.level = characters[0]->Level();
    for (const CharacterItem& item : characters[0]->NonEquipItems().ToVector())
        if (item.id == "moved" && item.amount < 1000)
            ++loaded.inBag, loaded.bagAmount = item.amount;
    std::set<int32_t> extraAmounts;
    for (const CharacterItem& item : saveSystem->LoadPlayerStorage(characters[0].get())) {
        if (item.id == "moved" && item.amount < 1000)
            ++loaded.inStorage, loaded.storageAmount = item.amount;
        else if (item.id == "moved")
            extraAmounts.insert(item.amount);
        else if (item.id == "state")
            ++loaded.statesInStorage, loaded.storageState = item.amount;
    }
    // Extras of a count n are 1000 to 1000 + n - 1; anything else is counted as none of them.
    const bool wellFormed = extraAmounts.empty() || (*extraAmounts.begin() == 1000 &&
                                                     *extraAmounts.rbegin() == 999 + int32_t(extraAmounts.size()));
    loaded.extras = wellFormed ? int(extraAmounts.size()) : -1;
    return loaded;
}

std::unique_ptr<PlayerCharacterData> Hero()
{
    auto character = std::make_unique<PlayerCharacterData>();
    character->SetId("hero");
    character->SetCharacterName("Hero");
    character->SetCurrentMapName("field");
    return character;
}

class SaveCrashTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder =
            FreshFolder(std::string("lanhost_crash-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        Engine::DataFolder::SetPath(folder);
    }
    void TearDown() override
    {
        Engine::DataFolder::SetPath({});
        fs::remove_all(folder);
    }

    fs::path folder;
};

// Whichever write of a set fails, the targets keep their old bytes and no hidden file stays behind.
TEST_F(SaveCrashTest, ASetWhoseWriteFailsChangesNoTarget)
{
    const std::vector<SaveFileCommit::File> files{
        {folder / "a.sav", {1}}, {folder / "b.sav", {2}}, {folder / "c.sav", {3}}};
    for (int failing = 0; failing <= 3; ++failing) {  // the third write is the journal
        SCOPED_TRACE(failing);
        for (const auto& [path, bytes] : files)
            SaveFiles::Write(path, {9});
        int writes = 0;
        EXPECT_THROW(SaveFileCommit::WriteTogether(files,
                                                   [&](const fs::path& path, const std::vector<uint8_t>& bytes) {
                                                       if (writes++ == failing)
                                                           throw SaveFileError("no space left on device");
                                                       SaveFiles::Write(path, bytes);
                                                   }),
                     SaveFileError);
        for (const auto& [path, bytes] : files)
            EXPECT_EQ(SaveFiles::Read(path), std::vector<uint8_t>{9});
        EXPECT_EQ(FilesOf(folder), (std::set<std::string>{"a.sav", "b.sav", "c.sav"}));
    }
    SaveFileCommit::WriteTogether(files, &SaveFiles::Write);
    EXPECT_EQ(SaveFiles::Read(folder / "c.sav"), std::vector<uint8_t>{3});
    EXPECT_EQ(FilesOf(folder), (std::set<std::string>{"a.sav", "b.sav", "c.sav"}));
}

// What a crash can leave between the steps of a commit, and what the next load makes of it.
TEST_F(SaveCrashTest, AnInterruptedCommitIsFinishedOnlyWhenItsJournalIsWhole)
{
    struct Case {
        const char* name;
        std::string journal;  // empty: none was written
        bool firstRenamed;
        std::vector<uint8_t> expectA, expectB;
    };
    const std::string whole = "DRVCOMMIT 1\na.sav\nb.sav\nend\n";
    const std::vector<Case> cases{
        {"before the journal", "", false, {1}, {1}},
        {"after the journal", whole, false, {2}, {2}},
        {"after the first rename", whole, true, {2}, {2}},
        {"a journal cut short", "DRVCOMMIT 1\na.sav\n", false, {1}, {1}},
        {"a journal naming another folder", "DRVCOMMIT 1\n../a.sav\nend\n", false, {1}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFiles::Write(folder / "a.sav", {1});
        SaveFiles::Write(folder / "b.sav", {1});
        SaveFiles::Write(folder / (c.firstRenamed ? "a.sav" : ".a.sav.commit"), {2});
        SaveFiles::Write(folder / ".b.sav.commit", {2});
        if (!c.journal.empty())
            SaveFiles::Write(folder / SaveFileCommit::JournalName, {c.journal.begin(), c.journal.end()});
        SaveFileCommit::FinishInterrupted(folder);
        EXPECT_EQ(SaveFiles::Read(folder / "a.sav"), c.expectA);
        EXPECT_EQ(SaveFiles::Read(folder / "b.sav"), c.expectB);
        EXPECT_EQ(FilesOf(folder), (std::set<std::string>{"a.sav", "b.sav"}));
    }
}

// A process killed inside the write of one file leaves it half-written beside its name: the next load drops it,
// but neither a write of its own process on its way nor another program's file.
TEST_F(SaveCrashTest, FilesHalfWrittenByAKilledProcessAreDropped)
{
    const std::string own = std::to_string(::getpid());
    const std::string other = std::to_string(::getpid() + 1);
    const std::vector<std::pair<std::string, bool>> files{
        {".a.sav." + other + "-3.tmp", false},           {"..a.sav.commit." + other + "-4.tmp", false},
        {"..save-commit." + other + "-5.tmp", false},    {".a.sav." + own + "-6.tmp", true},
        {".preferences.json." + other + "-7.tmp", true}, {"a.sav.tmp", true},
    };
    std::set<std::string> kept{"a.sav"};
    SaveFiles::Write(folder / "a.sav", {1});
    for (const auto& [name, stays] : files) {
        SaveFiles::Write(folder / name, {2});
        if (stays)
            kept.insert(name);
    }
    SaveFileCommit::FinishInterrupted(folder);
    EXPECT_EQ(FilesOf(folder), kept);
    EXPECT_EQ(SaveFiles::Read(folder / "a.sav"), std::vector<uint8_t>{1});
}

// The writer thread never splits one save's files, even when it wakes between them, and a retry after a failure
// takes them together again.
TEST_F(SaveCrashTest, TheWriterKeepsASaveSetTogetherAcrossRetries)
{
    std::atomic<bool> failing = true;
    std::vector<std::set<std::string>> sets;
    std::mutex mutex;
    SaveFileWriter writer([&](const fs::path& path, const std::vector<uint8_t>& bytes) {
        if (failing && path.filename() == ".b.sav.commit")
            throw SaveFileError("no space left on device");
        std::lock_guard lock(mutex);
        if (path.filename() == SaveFileCommit::JournalName) {
            std::string text(bytes.begin(), bytes.end());
            std::set<std::string> names;
            for (const char* name : {"a.sav", "b.sav"})
                if (text.find(std::string("\n") + name + "\n") != std::string::npos)
                    names.insert(name);
            sets.push_back(names);
        }
        SaveFiles::Write(path, bytes);
    });
    writer.SetRetryDelay(std::chrono::milliseconds(5));
    Engine::Testing::ExpectLoggedError("Cannot write");
    writer.Hold();
    writer.Submit(folder / "a.sav", {1});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the thread would have taken "a" alone by now
    writer.Submit(folder / "b.sav", {1});
    writer.Release();
    EXPECT_FALSE(writer.Flush());
    EXPECT_FALSE(fs::exists(folder / "a.sav")) << "a set that failed leaves nothing of itself";
    writer.Submit(folder / "a.sav", {2});  // a newer save of one file waits for the set's retry
    failing = false;
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(SaveFiles::Read(folder / "a.sav"), std::vector<uint8_t>{2});
    EXPECT_EQ(SaveFiles::Read(folder / "b.sav"), std::vector<uint8_t>{1});
    {
        std::lock_guard lock(mutex);
        for (const auto& names : sets)
            EXPECT_EQ(names, (std::set<std::string>{"a.sav", "b.sav"}));
    }
    // Files of another folder waiting beside them make a set of their own.
    fs::create_directories(folder / "other");
    writer.Submit(folder / "a.sav", {3});
    writer.Submit(folder / "other" / "c.sav", {3});
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(SaveFiles::Read(folder / "a.sav"), std::vector<uint8_t>{3});
    EXPECT_EQ(SaveFiles::Read(folder / "other" / "c.sav"), std::vector<uint8_t>{3});
}

/// Makes `target` a folder that holds a file, so that renaming a file over it fails (as renaming into a full folder
/// on a full disk does).
void BlockRenameOnto(const fs::path& target)
{
    fs::remove_all(target);
    fs::create_directories(target);
    SaveFiles::Write(target / "in_the_way", {0});
}

// A set whose journal is written but whose files cannot all be put in place is committed: the next set finishes it
// first (or fails without touching it), so that a failure or a crash in the next set never mixes the two.
TEST_F(SaveCrashTest, ACommitThatCouldNotBePutInPlaceIsFinishedBeforeTheNextSet)
{
    const auto files = [&](uint8_t value) {
        return std::vector<SaveFileCommit::File>{{folder / "a.sav", {value}}, {folder / "b.sav", {value}}};
    };
    SaveFileCommit::WriteTogether(files(1), &SaveFiles::Write);
    BlockRenameOnto(folder / "b.sav");
    EXPECT_THROW(SaveFileCommit::WriteTogether(files(2), &SaveFiles::Write), SaveFileError);
    EXPECT_EQ(SaveFiles::Read(folder / "a.sav"), std::vector<uint8_t>{2});
    // While the committed set still cannot be finished, the next one fails and leaves it as it is.
    EXPECT_THROW(SaveFileCommit::WriteTogether(files(3), &SaveFiles::Write), SaveFileError);
    EXPECT_EQ(SaveFiles::Read(folder / "a.sav"), std::vector<uint8_t>{2});
    EXPECT_EQ(SaveFiles::Read(folder / ".b.sav.commit"), std::vector<uint8_t>{2});
    fs::remove_all(folder / "b.sav");
    // The next set's journal cannot be written (the disk is full); the committed set is whole all the same.
    int writes = 0;
    EXPECT_THROW(SaveFileCommit::WriteTogether(files(3),
                                               [&](const fs::path& path, const std::vector<uint8_t>& bytes) {
                                                   if (writes++ == 2)
                                                       throw SaveFileError("no space left on device");
                                                   SaveFiles::Write(path, bytes);
                                               }),
                 SaveFileError);
    SaveFileCommit::FinishInterrupted(folder);
    EXPECT_EQ(SaveFiles::Read(folder / "a.sav"), std::vector<uint8_t>{2});
    EXPECT_EQ(SaveFiles::Read(folder / "b.sav"), std::vector<uint8_t>{2});
    EXPECT_EQ(FilesOf(folder), (std::set<std::string>{"a.sav", "b.sav"}));
}

// After a set that was put in place only in part, the writer trusts nothing it wrote of it: a later save of one of
// its files is written even when it equals what was written before.
TEST_F(SaveCrashTest, TheWriterForgetsWhatItWroteOfASetThatFailed)
{
    SaveFileWriter writer;
    writer.SetRetryDelay(std::chrono::milliseconds(5));
    writer.Hold();
    writer.Submit(folder / "a.sav", {1});
    writer.Submit(folder / "b.sav", {1});
    writer.Release();
    ASSERT_TRUE(writer.Flush());

    Engine::Testing::ExpectLoggedError("Cannot write");
    BlockRenameOnto(folder / "b.sav");
    writer.Hold();
    writer.Submit(folder / "a.sav", {2});
    writer.Submit(folder / "b.sav", {2});
    writer.Release();
    EXPECT_FALSE(writer.Flush());
    EXPECT_EQ(SaveFiles::Read(folder / "a.sav"), std::vector<uint8_t>{2}) << "the set was put in place in part";
    // The game goes back to the state that the writer had written before the failed set.
    writer.Submit(folder / "a.sav", {1});
    writer.Submit(folder / "b.sav", {1});
    EXPECT_FALSE(writer.Flush());
    fs::remove_all(folder / "b.sav");
    EXPECT_TRUE(writer.Flush());
    SaveFileCommit::FinishInterrupted(folder);
    EXPECT_EQ(SaveFiles::Read(folder / "a.sav"), std::vector<uint8_t>{1});
    EXPECT_EQ(SaveFiles::Read(folder / "b.sav"), std::vector<uint8_t>{1});
    EXPECT_EQ(FilesOf(folder), (std::set<std::string>{"a.sav", "b.sav"}));
}

// A set that failed before its commit left its files as they were: handing back the bytes on the disk needs no
// write, so a full disk does not keep a save waiting (and a quit failing) when the game is back where the disk is.
TEST_F(SaveCrashTest, ASetThatFailedBeforeItsCommitLeavesWhatWasWrittenKnown)
{
    std::atomic<bool> full = false;
    SaveFileWriter writer([&](const fs::path& path, const std::vector<uint8_t>& bytes) {
        if (full)
            throw SaveFileError("No space left on device");
        SaveFiles::Write(path, bytes);
    });
    writer.SetRetryDelay(std::chrono::milliseconds(5));
    const auto submitBoth = [&](uint8_t value) {
        writer.Hold();
        const bool a = writer.Submit(folder / "a.sav", {value});
        const bool b = writer.Submit(folder / "b.sav", {value});
        writer.Release();
        return a || b;
    };
    submitBoth(1);
    ASSERT_TRUE(writer.Flush());

    Engine::Testing::ExpectLoggedError("Cannot write");
    full = true;
    submitBoth(2);
    EXPECT_FALSE(writer.Flush());
    submitBoth(1);  // the disk holds these bytes (a retry on its way may take them, and then drops them)
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(writer.PendingCount(), 0u);
    EXPECT_EQ(SaveFiles::Read(folder / "a.sav"), std::vector<uint8_t>{1});
}

// A change back to the bytes last written, handed over while a newer change is on its way to the disk, is written
// after it: the disk ends with what the game holds.
TEST_F(SaveCrashTest, AChangeBackHandedOverDuringAWriteIsWrittenAfterIt)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool writing = false;
    bool goOn = false;
    SaveFileWriter writer([&](const fs::path& path, const std::vector<uint8_t>& bytes) {
        if (bytes == std::vector<uint8_t>{2}) {
            std::unique_lock lock(mutex);
            writing = true;
            changed.notify_all();
            changed.wait(lock, [&] { return goOn; });
        }
        SaveFiles::Write(path, bytes);
    });
    writer.Submit(folder / "a.sav", {1});
    ASSERT_TRUE(writer.Flush());
    writer.Submit(folder / "a.sav", {2});
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return writing; }));
    }
    EXPECT_TRUE(writer.Submit(folder / "a.sav", {1})) << "the bytes on their way will be written over";
    {
        std::lock_guard lock(mutex);
        goOn = true;
    }
    changed.notify_all();
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(SaveFiles::Read(folder / "a.sav"), std::vector<uint8_t>{1});
}

// Another process saving into the same folder holds it while its set is on its way: a recovery here waits for it,
// rather than taking the other's hidden files for the leftovers of a crash and splitting its set.
TEST_F(SaveCrashTest, ARecoveryWaitsForAnotherProcessSavingIntoTheFolder)
{
    SaveFiles::Write(folder / "a.sav", {1});
    SaveFiles::Write(folder / "b.sav", {1});
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        bool told = false;
        SaveFileCommit::WriteTogether({{folder / "a.sav", {2}}, {folder / "b.sav", {2}}},
                                      [&](const fs::path& path, const std::vector<uint8_t>& bytes) {
                                          SaveFiles::Write(path, bytes);
                                          if (!told) {
                                              told = true;
                                              const char byte = 1;
                                              (void)!::write(ready[1], &byte, 1);
                                              std::this_thread::sleep_for(std::chrono::milliseconds(300));
                                          }
                                      });
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    SaveFileCommit::FinishInterrupted(folder);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(SaveFiles::Read(folder / "a.sav"), std::vector<uint8_t>{2});
    EXPECT_EQ(SaveFiles::Read(folder / "b.sav"), std::vector<uint8_t>{2});
    EXPECT_EQ(FilesOf(folder), (std::set<std::string>{"a.sav", "b.sav"}));
}

// "Saving" is logged when a character's save is handed to the writer, "Saved" only once its file is on the disk.
TEST_F(SaveCrashTest, TheLogSaysACharacterWasSavedOnlyOnceItsFileIsOnTheDisk)
{
    std::mutex mutex;
    std::vector<std::string> lines;
    const Engine::Log::ListenerId listener =
        Engine::Log::AddListener([&](Engine::LogLevel, std::string_view, std::string_view text) {
            if (text.starts_with("Character Sav")) {
                std::lock_guard lock(mutex);
                lines.emplace_back(text.substr(0, text.find(':')));
            }
        });
    const auto logged = [&] {
        std::lock_guard lock(mutex);
        return lines;
    };
    auto saveSystem = Engine::DataAsset::Create<DefaultGameSaveSystem>();
    saveSystem->Writer().SetRetryDelay(std::chrono::milliseconds(5));
    auto hero = Hero();
    Engine::Testing::ExpectLoggedError("Cannot write");
    // The file lands with its last good copy, under a journal: its rename fails after the commit, and the next load
    // says so until the rename can be done.
    Engine::Testing::ExpectLoggedError("in place");
    BlockRenameOnto(folder / "hero.sav");
    saveSystem->SaveCharacter(*hero);
    EXPECT_FALSE(saveSystem->WaitForWrites());
    EXPECT_EQ(logged(), (std::vector<std::string>{"Character Saving to"}));
    fs::remove_all(folder / "hero.sav");
    EXPECT_TRUE(saveSystem->WaitForWrites());
    EXPECT_EQ(logged(), (std::vector<std::string>{"Character Saving to", "Character Saved to"}));
    Engine::Log::RemoveListener(listener);
}

// A character's save that throws while it hands its file over (here an allocation fails, each of its allocations in
// turn) leaves the writer free: a file handed over after it is written without anyone flushing.
TEST_F(SaveCrashTest, ACharacterSaveThatThrowsLeavesTheWriterFree)
{
    namespace AllocationHook = Engine::Testing::AllocationHook;
    auto saveSystem = Engine::DataAsset::Create<DefaultGameSaveSystem>();
    auto hero = Hero();
    // The allocations of a save, counted on one that runs through after a first (which sets up what it keeps). The
    // hand-over makes the last of them; the sweep goes back from there to the first, the character's caches among
    // them, which must be made again by the next save.
    int32_t level = 1;
    std::uint64_t allocations = 0;
    for (int i = 0; i < 2; ++i) {
        hero->SetLevel(level++);
        const std::uint64_t before = AllocationHook::ThreadAllocations();
        saveSystem->SaveCharacter(*hero);
        allocations = AllocationHook::ThreadAllocations() - before;
    }
    Engine::Testing::ExpectLoggedError("exception in extension hook");  // the serialising reports what it drops
    int thrown = 0;
    for (std::uint64_t back = 1; back <= allocations; ++back) {
        hero->SetLevel(level++);  // a change each time, so that every save hands its file over
        AllocationHook::FailThreadAllocationAfter(allocations - back);
        try {
            saveSystem->SaveCharacter(*hero);
        } catch (const std::bad_alloc&) {
            ++thrown;
        }
        AllocationHook::StopFailingThreadAllocations();
    }
    ASSERT_GT(thrown, 0);
    hero->SetLevel(level);
    saveSystem->SaveCharacter(*hero);
    const fs::path after = folder / "after.dat";
    saveSystem->Writer().Submit(after, {1});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fs::exists(after) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(fs::exists(after)) << "the writer is left held and writes only when flushed";
    EXPECT_TRUE(saveSystem->WaitForWrites());
    EXPECT_EQ(LoadState().level, hero->Level());
}

// A file-size limit stands in for a full disk: the save that does not fit fails as a whole, the earlier one loads.
TEST_F(SaveCrashTest, AFullDiskLosesNothingSavedBefore)
{
    auto saveSystem = Engine::DataAsset::Create<DefaultGameSaveSystem>();
    saveSystem->Writer().SetRetryDelay(std::chrono::milliseconds(5));
    auto hero = Hero();
    SaveState(*saveSystem, *hero, 1);
    ASSERT_TRUE(saveSystem->WaitForWrites());

    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    auto* previous = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 2048;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Engine::Testing::ExpectLoggedError("Cannot write");
    SaveState(*saveSystem, *hero, 2, 200);  // the storage file grows past the limit
    const bool written = saveSystem->WaitForWrites();
    const Loaded duringFull = LoadState();
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_TRUE(duringFull.found);
    EXPECT_EQ(duringFull.level, 1) << "the character file kept the earlier save";
    EXPECT_EQ(duringFull.inBag + duringFull.inStorage, 1);
    EXPECT_EQ(duringFull.storageAmount, 1);
    EXPECT_EQ(duringFull.storageState, 1);
    EXPECT_TRUE(saveSystem->WaitForWrites()) << "the retry lands once there is room";
    const Loaded after = LoadState();
    EXPECT_EQ(after.level, 2);
    EXPECT_EQ(after.bagAmount, 2);
    EXPECT_EQ(after.inStorage, 0);
    EXPECT_EQ(after.storageState, 2);
    EXPECT_EQ(after.extras, 200);
}

// Run by the test below in a process of its own: saves state after state, as fast as it can, and prints each one
// once it is on the disk, until it is killed.
TEST(SaveCrashChild, SavesStatesUntilKilled)
{
    const char* folder = std::getenv(ChildFolderVariable);
    if (folder == nullptr)
        GTEST_SKIP() << "only run by the kill test";
    Engine::DataFolder::SetPath(folder);
    auto saveSystem = Engine::DataAsset::Create<DefaultGameSaveSystem>();
    auto hero = Hero();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int32_t step = 1; std::chrono::steady_clock::now() < end; ++step) {
        std::cout << "begin " << step << std::endl;
        SaveState(*saveSystem, *hero, step, step % 5);
        if (step % 3 == 0 && saveSystem->WaitForWrites())
            std::cout << "saved " << step << std::endl;
    }
}

// SIGKILL at random moments while saves are being written: every time the files load and hold one state that was
// saved (not older than the last one reported on the disk, not newer than the last one begun), with the moved item
// exactly once and the storage file, whole, of the same state as the character file. DRAVEL_SAVE_CRASH_KILLS sets the
// count (200 for the full run).
TEST_F(SaveCrashTest, KilledAtRandomMomentsTheSavesLoadAndAgree)
{
    int kills = 20;
    if (const char* count = std::getenv("DRAVEL_SAVE_CRASH_KILLS"))
        kills = std::max(1, std::atoi(count));
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::mt19937 random(12345);
    // Each save writes every file with its last good copy, twice the files of one set: the kills spread over as
    // many writes.
    std::uniform_int_distribution<int> delayUs(0, 80000);
    ::setenv(ChildFolderVariable, folder.c_str(), 1);
    int finishedCommits = 0;
    int empty = 0;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE(kill);
        fs::remove_all(folder);
        fs::create_directories(folder);
        Engine::Testing::ChildProcess child(self, {"--gtest_filter=SaveCrashChild.SavesStatesUntilKilled"});
        ASSERT_TRUE(child.IsStarted());
        // The moment is counted from the first save begun, so that the kills fall among the writes.
        const auto started = std::chrono::steady_clock::now();
        bool saving = false;
        while (!saving && std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
            for (const std::string& line : child.TakeLines())
                saving = saving || line.starts_with("begin ");
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_TRUE(saving);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        child.Signal(SIGKILL);
        ASSERT_TRUE(child.WaitForExit(5000).has_value());
        child.TakeLines();
        int32_t lastBegun = 0;
        int32_t lastSaved = 0;
        for (const std::string& line : child.AllLines()) {
            if (line.starts_with("begin "))
                lastBegun = std::atoi(line.c_str() + 6);
            else if (line.starts_with("saved "))
                lastSaved = std::atoi(line.c_str() + 6);
        }
        finishedCommits += fs::exists(folder / SaveFileCommit::JournalName) ? 1 : 0;
        const Loaded loaded = LoadState();
        for (const std::string& name : FilesOf(folder))
            EXPECT_FALSE(name.starts_with(".")) << name << " is left after the load";
        EXPECT_TRUE(loaded.found || lastSaved == 0) << "a save reported on the disk is gone";
        empty += loaded.found ? 0 : 1;
        if (!loaded.found)
            continue;  // killed before the first save reached the disk
        EXPECT_GE(loaded.level, std::max(lastSaved, 1)) << "older than a save reported on the disk";
        EXPECT_LE(loaded.level, lastBegun) << "a state that was never saved";
        EXPECT_EQ(loaded.inBag + loaded.inStorage, 1) << "the moved item is lost or doubled";
        EXPECT_EQ(loaded.inBag == 1 ? loaded.bagAmount : loaded.storageAmount, loaded.level)
            << "the character and storage files hold different states";
        EXPECT_EQ(loaded.inBag == 1, loaded.level % 2 == 0);
        // The storage file is checked whole at every level, not only when it holds the moved item.
        EXPECT_EQ(loaded.statesInStorage, 1) << "the storage file names no state, or more than one";
        EXPECT_EQ(loaded.storageState, loaded.level) << "the storage file holds another state than the character file";
        EXPECT_EQ(loaded.extras, loaded.level % 5) << "the storage file's other items are of another state";
    }
    ::unsetenv(ChildFolderVariable);
    // A run whose saves never reached the disk would pass every check above on empty folders (about one kill in ten
    // comes before the first save).
    if (kills >= 10)
        EXPECT_LT(empty, kills / 2) << "most kills came before any save reached the disk";
    std::cout << kills << " kills: " << finishedCommits << " left a commit for the next load to finish, " << empty
              << " came before the first save\n";
}

}  // namespace save_crash_test
