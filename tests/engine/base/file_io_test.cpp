/*
 * Tests whole-file reading and replacing on the real disk, in a folder of its own for each
 * process. The tests write with ReplaceFile, read back with ReadWholeFile and then count the
 * folder's entries, which shows whether a temporary file stayed behind. Failures are provoked
 * through a file size limit, a read limit and targets that cannot be files.
 */
#include "engine/base/file_io.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <csignal>
#include <filesystem>

namespace file_io_test {

namespace fs = std::filesystem;
using Engine::FileIo::ReadWholeFile;
using Engine::FileIo::ReplaceFile;

class FileIo : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side out of each other's files. The
        // folder is cleared but not created, since ReplaceFile has to create missing folders
        // itself.
        _folder = fs::temp_directory_path() / ("file_io_test-" + std::to_string(::getpid()));
        fs::remove_all(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    // Counts direct entries only, files and folders alike. It throws if the folder does not exist.
    size_t EntriesInFolder(const fs::path& folder) const
    {
        size_t count = 0;
        for ([[maybe_unused]] auto& entry : fs::directory_iterator(folder))
            ++count;
        return count;
    }

    fs::path _folder;
};

TEST_F(FileIo, ReplacesWholeAndCreatesFolders)
{
    fs::path file = _folder / "a" / "b" / "save.json";
    ASSERT_TRUE(ReplaceFile(file, "first"));
    EXPECT_EQ(ReadWholeFile(file), "first");
    ASSERT_TRUE(ReplaceFile(file, std::string(200000, 'x')));
    EXPECT_EQ(ReadWholeFile(file)->size(), 200000u);
    // Going from 200000 bytes to none shows that nothing of the longer contents remains. An empty
    // file reads as an empty string, which differs from the empty optional of a failed read.
    ASSERT_TRUE(ReplaceFile(file, ""));
    EXPECT_EQ(ReadWholeFile(file), "");
    EXPECT_EQ(EntriesInFolder(file.parent_path()), 1u);

    ASSERT_TRUE(ReplaceFile(_folder / "private", "p", Engine::FileIo::FileAccess::OwnerOnly));
    struct stat info{};
    ASSERT_EQ(::stat((_folder / "private").c_str(), &info), 0);
    // The mask strips the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The temporary written beside a file must fit the disk too, however long the file's own name is.
TEST_F(FileIo, WritesAFileWithTheLongestNameTheDiskTakes)
{
    for (const size_t length : {size_t(200), size_t(NAME_MAX - 4), size_t(NAME_MAX)}) {
        SCOPED_TRACE(length);
        // The four characters of the extension are part of the length, so the last round uses a
        // name of exactly NAME_MAX, to which not one character can be added.
        const fs::path file = _folder / (std::string(length - 4, 'n') + ".sav");
        // The first pass creates the file and the second replaces it, so both ways are tried at
        // each length.
        for (const std::string_view contents : {"first", "second"}) {
            const auto result = ReplaceFile(file, contents);
            ASSERT_TRUE(result) << result.error;
            EXPECT_EQ(ReadWholeFile(file), contents);
        }
        fs::remove(file);
        EXPECT_EQ(EntriesInFolder(_folder), 0u) << "no temporary file left behind";
    }
}

TEST_F(FileIo, FailedWriteLeavesTheOldFileWhole)
{
    fs::path file = _folder / "save.json";
    ASSERT_TRUE(ReplaceFile(file, "old contents"));

    // A file size limit makes the write itself fail half-way, which works even for root.
    struct rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write return an error that ReplaceFile can report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Lowers just the soft limit, which may be raised again afterwards. Of the 100000 bytes at
    // most 4096 fit. Limit and signal handler are both restored before the checks, so a failing
    // check cannot leave them changed for other tests.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    auto result = ReplaceFile(file, std::string(100000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("cannot write"), std::string::npos) << result.error;
    EXPECT_EQ(ReadWholeFile(file), "old contents");
    EXPECT_EQ(EntriesInFolder(_folder), 1u);  // no temporary file left behind
}

TEST_F(FileIo, ReadFailuresSayWhy)
{
    std::string error;
    EXPECT_FALSE(ReadWholeFile(_folder / "missing", &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    ASSERT_TRUE(ReplaceFile(_folder / "big", std::string(1000, 'b')));
    // The limit is inclusive: 1000 bytes are refused at 999 and accepted at 1000. The error
    // pointer may be null.
    EXPECT_FALSE(ReadWholeFile(_folder / "big", &error, 999));
    EXPECT_TRUE(ReadWholeFile(_folder / "big", nullptr, 1000));
    // Joining an empty name yields a path that ends in a separator and so names no file.
    EXPECT_FALSE(ReplaceFile(_folder / "", "x"));
    // A folder in the way of the target cannot be replaced by a file.
    fs::create_directories(_folder / "taken");
    EXPECT_FALSE(ReplaceFile(_folder / "taken", "x"));
    EXPECT_TRUE(fs::is_directory(_folder / "taken"));
}

}  // namespace file_io_test
