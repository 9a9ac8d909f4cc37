/*
 * Exercises the remote catalog against a test server that can hold back, spoil or cut short an
 * answer. A catalog is initialized, asks for the manifest, applies it, and then downloads the
 * named files into a cache folder that the AssetCatalog searches ahead of local content. The
 * checks read the outcome from the disk, from the server's request counts and from the error
 * texts. Catalogs made one after another in a test share that folder, which is how a later start
 * of the game is played out. Tasks and downloads are carried forward by stepping frames, so the
 * fixture's helpers loop over frames instead of blocking.
 */
#include "engine/assets/remote_catalog.h"
#include "engine/assets/asset_catalog.h"
#include "support/catalog_server.h"
#include "support/engine_test.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <limits>
#include <random>
#include <thread>

namespace Engine {
namespace {

// Opens the file as binary so that bytes compare exactly on every platform. A file that cannot be
// opened reads as an empty string, so a missing file shows up as a failed comparison.
std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

// The seed is fixed, so two calls with one size give the same bytes. Tests rely on this to compare
// a downloaded file with a fresh Noise(300000) instead of keeping a copy.
std::string Noise(std::size_t size)
{
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

class RemoteCatalogTest : public Testing::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The random number gives each test its own folder, so that a cache left by one run cannot
        // make another find files it never downloaded.
        std::random_device random;
        _folder = std::filesystem::temp_directory_path() / ("dravel-catalog-" + std::to_string(random()));
        std::filesystem::create_directories(LocalRoot() / "data");
        // The same key exists locally and on the server with different text, so reading it tells
        // which root served it. The temporary stream closes at the end of the statement, so the
        // file is complete before it is read.
        std::ofstream(LocalRoot() / "data/a.txt") << "local text";
        server.WriteFile("data/a.txt", "remote text");
        server.WriteFile("data/b.bin", Noise(300000));
        // Comes after the files are written, so that the manifest describes them. A test that
        // changes the site and wants the change announced must call it again.
        server.MakeManifest();
    }
    void TearDown() override
    {
        // Passing an error code keeps a failed removal from throwing, so the base class is still
        // torn down.
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
        EngineTest::TearDown();
    }

    std::filesystem::path LocalRoot() const { return _folder / "content"; }
    std::filesystem::path Cache() const { return _folder / "cache"; }

    // Steps frames until the task ends, 20000 at most, so a hung transfer cannot hang the run.
    // GetResult also passes on an exception from the task, which the tests for refused manifests
    // depend on.
    template <class T>
    T Await(Task<T> task)
    {
        for (int i = 0; i < 20000 && !task.IsDone(); ++i)
            StepRealFrame();
        return task.GetResult();
    }
    void StepRealFrame()
    {
        // The short real sleep gives the network time to move bytes. Without it thousands of
        // frames could pass before an answer arrives, and the frame limits of the loops would run
        // out.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        StepFrame();
    }
    /// Steps until the download ends, collecting the progress seen each frame.
    std::vector<float> Finish(CatalogDownload& download)
    {
        std::vector<float> seen;
        for (int i = 0; i < 20000 && !download.IsDone(); ++i) {
            StepRealFrame();
            // Read after the step, so the last value is the one seen once the download has ended.
            // A download that is already done on entry gives an empty list.
            seen.push_back(download.PercentComplete());
        }
        EXPECT_TRUE(download.IsDone());
        return seen;
    }
    /// One start of the game: read the cache, ask for updates, apply them, and download what is missing.
    std::int64_t Start(RemoteCatalog& remote, AssetCatalog& assets)
    {
        remote.Initialize(&assets);
        std::vector<std::string> updates = Await(remote.CheckForCatalogUpdates());
        remote.UpdateCatalogs(updates, true);
        const std::vector<std::string> keys = remote.ResourceKeys();
        // Must be read before the download starts: afterwards the files are cached and no longer
        // count. This is why a start with nothing new returns 0.
        const std::int64_t size = remote.GetDownloadSize(keys);
        std::shared_ptr<CatalogDownload> download = remote.DownloadDependencies(keys);
        Finish(*download);
        EXPECT_TRUE(download->Succeeded()) << download->Error();
        return size;
    }

    Testing::CatalogServer server;

private:
    std::filesystem::path _folder;
};

TEST_F(RemoteCatalogTest, DownloadsWithProgressUsesTheCachedFileAndFetchesOnlyWhatChanged)
{
    {
        // Each block is one run of the game: its catalogs are destroyed at the closing brace, and
        // the next block has only the cache folder to go by. The server's request counts run on
        // across the blocks.
        AssetCatalog assets({LocalRoot()});
        RemoteCatalog remote(Cache(), server.Url());
        remote.Initialize(&assets);
        EXPECT_EQ(Await(remote.CheckForCatalogUpdates()), std::vector<std::string>{"main"});
        remote.UpdateCatalogs({"main"}, true);
        const std::vector<std::string> keys = remote.ResourceKeys();
        EXPECT_EQ(keys, (std::vector<std::string>{"data/a.txt", "data/b.bin"}));
        // The noise file has 300000 bytes and "remote text" has 11.
        EXPECT_EQ(remote.GetDownloadSize(keys), 300000 + 11);

        // The big file's first piece comes and the rest is held back: the download is seen part-way.
        server.Hold("data/b.bin");
        std::shared_ptr<CatalogDownload> download = remote.DownloadDependencies(keys);
        std::vector<float> seen;
        // The small file has 11 bytes in all, so a count above 11 proves that part of the big one
        // has arrived.
        for (int i = 0; i < 20000 && download->DownloadedBytes() <= 11 && !download->IsDone(); ++i) {
            StepRealFrame();
            seen.push_back(download->PercentComplete());
        }
        ASSERT_FALSE(download->IsDone()) << download->Error();
        EXPECT_GT(seen.back(), 0.0f);
        EXPECT_LT(seen.back(), 1.0f);
        server.Release();
        const std::vector<float> rest = Finish(*download);
        // Joins the values from before and after the release, so the order check below also covers
        // the moment between them and would catch progress that fell back.
        seen.insert(seen.end(), rest.begin(), rest.end());
        ASSERT_TRUE(download->Succeeded()) << download->Error();
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_EQ(seen.back(), 1.0f);
        EXPECT_EQ(download->DownloadedBytes(), 300011);
        EXPECT_EQ(download->FilesWritten(), 2u);
        // The downloaded file is found ahead of the local one.
        EXPECT_EQ(ReadText(*assets.Locate("data/a.txt")), "remote text");
    }
    EXPECT_EQ(server.Requests("data/b.bin"), 1);

    // The next start asks for the manifest and fetches nothing else.
    {
        AssetCatalog assets({LocalRoot()});
        RemoteCatalog remote(Cache(), server.Url());
        EXPECT_EQ(Start(remote, assets), 0);
        EXPECT_EQ(ReadText(*assets.Locate("data/a.txt")), "remote text");
    }
    // One request from each of the two starts, while the file counts below stay at 1.
    EXPECT_EQ(server.Requests("catalog.json"), 2);
    EXPECT_EQ(server.Requests("data/a.txt"), 1);
    EXPECT_EQ(server.Requests("data/b.bin"), 1);

    // A newer manifest: only the changed file is fetched, and a file it no longer names leaves the cache.
    server.WriteFile("data/a.txt", "newer remote text");
    std::filesystem::remove(server.Site() / "data/b.bin");
    server.WriteFile("data/c.txt", "added");
    server.MakeManifest();
    {
        AssetCatalog assets({LocalRoot()});
        RemoteCatalog remote(Cache(), server.Url());
        // "newer remote text" has 17 bytes and the new file "added" has 5; nothing else is missing
        // from the cache.
        EXPECT_EQ(Start(remote, assets), 17 + 5);
        EXPECT_EQ(ReadText(*assets.Locate("data/a.txt")), "newer remote text");
        EXPECT_FALSE(std::filesystem::exists(remote.FilesFolder() / "data/b.bin"));
    }
    EXPECT_EQ(server.Requests("data/a.txt"), 2);
    EXPECT_EQ(server.Requests("data/b.bin"), 1);
}

TEST_F(RemoteCatalogTest, WithNoAddressNothingIsFetchedAndLocalContentServes)
{
    AssetCatalog assets({LocalRoot()});
    RemoteCatalog remote(Cache(), "");
    remote.Initialize(&assets);
    EXPECT_TRUE(Await(remote.CheckForCatalogUpdates()).empty());
    EXPECT_TRUE(remote.ResourceKeys().empty());
    // Still the local root alone: no cache folder was put ahead of it.
    EXPECT_EQ(assets.Roots().size(), 1u);
    EXPECT_EQ(ReadText(*assets.Locate("data/a.txt")), "local text");
    EXPECT_EQ(server.TotalRequests(), 0);
}

TEST_F(RemoteCatalogTest, FilesThatDoNotMatchTheManifestAreRefusedAndNotCached)
{
    struct Case {
        const char* name;
        std::string served;
        const char* error;
    };
    // The manifest gives 11 bytes for this file. "remote tex!" also has 11, so only the digest can
    // tell it apart; the other two already differ in length.
    const Case cases[] = {
        {"other bytes of the same size", "remote tex!", "does not match its digest"},
        {"too short", "remote", "has 6 bytes"},
        {"too long", "remote text, and more", "longer than the catalog says"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The manifest is not made again, so it still describes the original text and the served
        // bytes contradict it.
        server.Spoil("data/a.txt", c.served);
        RemoteCatalog remote(Cache(), server.Url());
        // No AssetCatalog is needed where a test looks only at the cache folder.
        remote.Initialize(nullptr);
        remote.UpdateCatalogs(Await(remote.CheckForCatalogUpdates()), true);
        std::shared_ptr<CatalogDownload> download = remote.DownloadDependencies({"data/a.txt"});
        Finish(*download);
        EXPECT_FALSE(download->Succeeded());
        EXPECT_NE(download->Error().find(c.error), std::string::npos) << download->Error();
        EXPECT_FALSE(std::filesystem::exists(remote.FilesFolder() / "data/a.txt"));
        EXPECT_FALSE(remote.IsCached("data/a.txt"));
        // The whole file still counts as missing, so a later attempt would fetch it again. The
        // cases share one cache, so each also shows that the failure before it left nothing
        // behind.
        EXPECT_EQ(remote.GetDownloadSize({"data/a.txt"}), 11);
    }
    Testing::ExpectLoggedError("Download failed");
}

TEST_F(RemoteCatalogTest, AnAnswerCutShortLeavesNoFile)
{
    server.CutShort("data/b.bin");
    RemoteCatalog remote(Cache(), server.Url());
    remote.Initialize(nullptr);
    remote.UpdateCatalogs(Await(remote.CheckForCatalogUpdates()), true);
    std::shared_ptr<CatalogDownload> download = remote.DownloadDependencies({"data/b.bin"});
    Finish(*download);
    EXPECT_FALSE(download->Succeeded());
    std::error_code error;
    // Either outcome will do: the folder was never made, or it is there with nothing in it.
    // is_empty returns false on an error, so a folder that cannot be read fails the check.
    EXPECT_TRUE(!std::filesystem::exists(remote.FilesFolder() / "data") ||
                std::filesystem::is_empty(remote.FilesFolder() / "data", error))
        << "no file and no temporary is left";
    Testing::ExpectLoggedError("Download failed");
}

// Needs no server or folder, since only the path check and the parser are called.
TEST(CatalogManifest, RefusesKeysThatLeaveTheCache)
{
    // Covers parent steps, absolute and drive paths, backslashes, empty and single-dot segments,
    // an empty key and a control character.
    for (const char* key : {"../x", "a/../../x", "/etc/passwd", "a\\b", "C:/x", "a//b", "./a", "a/.", "", "a\nb"})
        EXPECT_FALSE(IsPlainRelativePath(key)) << key;
    // Dots matter only when they make up a whole segment: "x..y/z" splits into "x..y" and "z", and
    // neither is a parent step.
    for (const char* key : {"a", "data/items/pistol.json", "x..y/z", ".hidden/a"})
        EXPECT_TRUE(IsPlainRelativePath(key)) << key;

    // SHA-256 has 32 bytes, so 64 hex digits. A well-formed digest leaves the key or the size as
    // the only thing wrong in the entries that use it.
    const std::string digest(64, 'a');
    EXPECT_THROW(
        CatalogManifest::Parse(R"({"format": 1, "files": [{"key": "../x", "size": 1, "sha256": ")" + digest + "\"}]}"),
        CatalogError);
    EXPECT_THROW(CatalogManifest::Parse("not json"), CatalogError);
    EXPECT_THROW(
        CatalogManifest::Parse(R"({"format": 1, "files": [{"key": "a", "size": -1, "sha256": ")" + digest + "\"}]}"),
        CatalogError);
    EXPECT_THROW(CatalogManifest::Parse(R"({"format": 1, "files": [{"key": "a", "size": 1, "sha256": "xyz"}]})"),
                 CatalogError);
    const CatalogManifest good = CatalogManifest::Parse(
        R"({"format": 1, "files": [{"key": "a", "size": 1, "sha256": ")" + std::string(64, 'A') + "\"}]}");
    // Upper-case digits are accepted and stored in lower case, so digests can be compared as plain
    // text. The trip through ToJson shows that what is written can be read back.
    EXPECT_EQ(CatalogManifest::Parse(good.ToJson()).files.at(0).sha256, digest);
}

TEST_F(RemoteCatalogTest, AServedManifestNamingAPathOutsideIsRefused)
{
    server.WriteFile("catalog.json", R"({"format": 1, "files": [{"key": "../x", "size": 1, "sha256": ")" +
                                         std::string(64, '0') + "\"}]}");
    RemoteCatalog remote(Cache(), server.Url());
    remote.Initialize(nullptr);
    // The error arises inside the task and comes out when Await asks for the result.
    EXPECT_THROW(Await(remote.CheckForCatalogUpdates()), CatalogError);
    EXPECT_TRUE(remote.ResourceKeys().empty());
    // Files are kept in the "files" folder inside the cache, so "../x" would have landed here. The
    // refused manifest is not stored as main.json either, so a later start cannot pick it up.
    EXPECT_FALSE(std::filesystem::exists(Cache() / "x"));
    EXPECT_FALSE(std::filesystem::exists(Cache() / "main.json"));
}

TEST_F(RemoteCatalogTest, SizesThatAddUpPastTheLargestNumberAreHeldThere)
{
    // A manifest may state any size that fits; two of the largest once made the total to fetch negative.
    const std::string digest(64, 'a');
    // This is 9223372036854775807, and adding two of them overflows a signed 64-bit number.
    const std::string huge = std::to_string(std::numeric_limits<std::int64_t>::max());
    std::filesystem::create_directories(Cache());
    // Writes the manifest straight into the cache, where Initialize finds it. No update check is
    // made, so the keys below come from this file alone.
    std::ofstream(Cache() / "main.json") << R"({"format": 1, "files": [{"key": "x", "size": )" << huge
                                         << R"(, "sha256": ")" << digest << R"("}, {"key": "y", "size": )" << huge
                                         << R"(, "sha256": ")" << digest << R"("}]})";
    RemoteCatalog remote(Cache(), server.Url());
    remote.Initialize(nullptr);
    const std::vector<std::string> keys = remote.ResourceKeys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(remote.GetDownloadSize(keys), std::numeric_limits<std::int64_t>::max());
    Testing::ExpectLoggedError("Download failed");
    std::shared_ptr<CatalogDownload> download = remote.DownloadDependencies(keys);
    EXPECT_EQ(download->TotalBytes(), std::numeric_limits<std::int64_t>::max());
    // A total that went negative would give progress outside 0 to 1, so each frame's value is
    // checked.
    for (const float percent : Finish(*download)) {
        EXPECT_GE(percent, 0.0f);
        EXPECT_LE(percent, 1.0f);
    }
    EXPECT_FALSE(download->Succeeded());  // the server holds neither
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

TEST_F(RemoteCatalogTest, OfflineACachedFileThatDoesNotMatchTheCachedManifestIsRemovedBeforeUse)
{
    {
        RemoteCatalog first(Cache(), server.Url());
        AssetCatalog assets({LocalRoot()});
        Start(first, assets);
    }
    const std::filesystem::path files = Cache() / "files";
    // Both texts have 11 bytes, so a check of the size alone would accept the damaged file.
    std::ofstream(files / "data/a.txt", std::ios::binary) << "REMOTE TEXT";  // same size, other bytes
    std::ofstream(files / "data/planted.txt") << "no manifest names this";

    // The server is gone: only the cache and its manifest remain.
    RemoteCatalog offline(Cache(), "http://127.0.0.1:9/catalog.json");
    AssetCatalog assets({LocalRoot()});
    offline.Initialize(&assets);
    EXPECT_EQ(ReadText(*assets.Locate("data/a.txt")), "local text") << "the local file serves, not the damaged one";
    EXPECT_FALSE(std::filesystem::exists(files / "data/a.txt"));
    EXPECT_FALSE(std::filesystem::exists(files / "data/planted.txt"));
    // Going up twice from files/data/b.bin gives the files folder, which shows the cached copy is
    // the one found.
    EXPECT_EQ(assets.Locate("data/b.bin")->parent_path().parent_path(), files) << "a sound cached file stays in use";
    // Compared inside EXPECT_TRUE so that a mismatch does not print 300000 bytes of noise twice.
    EXPECT_TRUE(ReadText(files / "data/b.bin") == Noise(300000));
}

TEST_F(RemoteCatalogTest, ManifestsAndFilesAreBoundedBySizeAndAFileIsStreamedToDisk)
{
    RemoteCatalogLimits limits;
    limits.maxManifestBytes = 64;  // the site's manifest is longer
    RemoteCatalog small(Cache(), server.Url());
    small.SetLimits(limits);
    small.Initialize(nullptr);
    try {
        Await(small.CheckForCatalogUpdates());
        ADD_FAILURE() << "a manifest past the bound was read";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("longer than 64 bytes"), std::string::npos) << error.what();
    }

    // A file that declares more than a file may have is not asked for; one that sends more than it declares is cut
    // off at its declared size (the "too long" case above), and what comes is written to disk as it comes.
    limits = {};
    limits.maxFileBytes = 100000;
    RemoteCatalog remote(Cache(), server.Url());
    remote.SetLimits(limits);
    remote.Initialize(nullptr);
    remote.UpdateCatalogs(Await(remote.CheckForCatalogUpdates()), true);
    Testing::ExpectLoggedError("Download failed");
    std::shared_ptr<CatalogDownload> refused = remote.DownloadDependencies({"data/b.bin"});
    Finish(*refused);
    EXPECT_NE(refused->Error().find("declares 300000 bytes, more than the 100000"), std::string::npos)
        << refused->Error();
    // The declared 300000 bytes are over the bound of 100000, so the file is refused from the
    // manifest alone and the server never hears of it.
    EXPECT_EQ(server.Requests("data/b.bin"), 0);

    remote.SetLimits({});
    server.Hold("data/b.bin");
    std::shared_ptr<CatalogDownload> held = remote.DownloadDependencies({"data/b.bin"});
    const std::filesystem::path incoming = Cache() / "incoming" / "file.part";
    std::error_code error;
    // The partial file may not exist yet. file_size then sets the error code and the lambda
    // answers 0, so the loop below keeps waiting.
    const auto written = [&] {
        const std::uintmax_t size = std::filesystem::file_size(incoming, error);
        return error ? std::uintmax_t{0} : size;
    };
    for (int i = 0; i < 2000 && written() < 16384; ++i)
        StepRealFrame();
    // Equality holds because the server is holding back the rest. The partial file lies outside
    // the files folder, so an unfinished download cannot be taken for a cached file.
    EXPECT_EQ(written(), 16384u) << "the first piece is on the disk";
    EXPECT_FALSE(std::filesystem::exists(remote.FilesFolder() / "data/b.bin"));
    server.Release();
    Finish(*held);
    EXPECT_TRUE(held->Succeeded()) << held->Error();
    EXPECT_TRUE(ReadText(remote.FilesFolder() / "data/b.bin") == Noise(300000));
    EXPECT_FALSE(std::filesystem::exists(incoming));
}

TEST_F(RemoteCatalogTest, ATransferThatBringsNothingForTheStallTimeFailsAndSaysSo)
{
    RemoteCatalogLimits limits;
    limits.stallSeconds = 2;
    // Mid-manifest: half of it, then nothing.
    server.Hold("catalog.json", 40);
    RemoteCatalog remote(Cache(), server.Url());
    remote.SetLimits(limits);
    remote.Initialize(nullptr);
    Task<std::vector<std::string>> check = remote.CheckForCatalogUpdates();
    // Steps by hand instead of through Await because the number of frames is checked below.
    int frames = 0;
    for (; frames < 20000 && !check.IsDone(); ++frames)
        StepRealFrame();
    ASSERT_TRUE(check.IsDone());
    try {
        check.GetResult();
        ADD_FAILURE() << "a stalled manifest was read";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("brought nothing for 2 s"), std::string::npos) << error.what();
    }
    // 2 s at 0.02 s a frame is 100 frames. It is only a lower bound, since frames also pass before
    // the first bytes arrive.
    EXPECT_GE(frames, 100) << "it waited the stall time of 2 s, at 0.02 s a frame";
    server.Release();

    // Mid-file: the download fails with a log line, and what was cached before stays.
    RemoteCatalog files(Cache(), server.Url());
    files.SetLimits(limits);
    files.Initialize(nullptr);
    files.UpdateCatalogs(Await(files.CheckForCatalogUpdates()), true);
    // Cached first, so that the stalled download after it has something it could damage.
    std::shared_ptr<CatalogDownload> first = files.DownloadDependencies({"data/a.txt"});
    Finish(*first);
    ASSERT_TRUE(first->Succeeded()) << first->Error();
    server.Hold("data/b.bin");
    Testing::ExpectLoggedError("'data/b.bin' brought nothing for 2 s");
    std::shared_ptr<CatalogDownload> stalled = files.DownloadDependencies({"data/b.bin"});
    Finish(*stalled);
    EXPECT_FALSE(stalled->Succeeded());
    EXPECT_FALSE(std::filesystem::exists(files.FilesFolder() / "data/b.bin"));
    EXPECT_FALSE(std::filesystem::exists(Cache() / "incoming" / "file.part"));
    EXPECT_TRUE(files.IsCached("data/a.txt"));
    server.Release();
}

}  // namespace
}  // namespace Engine
