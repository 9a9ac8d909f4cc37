/*
 * Runs the download manager against a catalog server made for the test and checks the order of its
 * events, its progress and which copy of an asset is used afterwards. The local content holds a
 * supply with amount 1 and the server one with amount 5, so a loaded amount tells where it came
 * from. RunStart plays one start of the game with new catalog objects over the same content and
 * cache folders, which lets a second call see what the first one fetched. The last test calls the
 * address building and the configuration parser directly.
 */
#include "engine/assets/asset_catalog.h"
#include "engine/assets/catalog_manifest.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/remote_catalog.h"
#include "engine/base/describe.h"
#include "engine/http/http_request.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/assets/remote_asset_download_manager.h"
#include "game/assets/remote_assets_manager.h"
#include "support/catalog_server.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace RemoteDownloadFixture {

class Supply : public Engine::DataAsset {
public:
    int amount = 0;
};

// Has no data: finding one in the scene is the proof that the template listed in initialObjects
// was instantiated.
class Starter : public Engine::Component {};

// The JSON in these tests names the types with their namespace, as in
// "RemoteDownloadFixture.Supply", so renaming the namespace or a class means changing those texts
// too.
DESCRIBE(Supply, Engine::DataAsset, FIELDS(amount));
DESCRIBE(Starter, Engine::Component, FIELDS());

}  // namespace RemoteDownloadFixture

namespace {

using namespace RemoteDownloadFixture;
using Korvane::RemoteAssetDownloadManager;

std::string SupplyJson(int amount)
{
    return R"({"$type": "RemoteDownloadFixture.Supply", "amount": )" + std::to_string(amount) + "}";
}

class RemoteAssetDownloadTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        std::random_device random;
        // A random name gives every test an empty cache folder. Files left by another run could
        // otherwise make a first start download nothing.
        _folder = std::filesystem::temp_directory_path() / ("dravel-download-" + std::to_string(random()));
        Write("data/supply.json", SupplyJson(1));
        Write("templates/starter.json",
              R"({"name": "Starter", "components": [{"$type": "RemoteDownloadFixture.Starter"}]})");
        Write(
            "settings/download.json",
            R"({"$type": "Korvane.RemoteAssetDownloadManagerSettings", "initialObjects": ["templates/starter.json"]})");
        server.WriteFile("data/supply.json", SupplyJson(5));
        server.WriteFile("data/extra.bin", std::string(200000, 'x'));
        // The manifest is made once the two data files are in place. config.json is written after
        // it and is not part of the download: the expected size counts the supply and the extra
        // file alone.
        server.MakeManifest();
        server.WriteFile("config.json", R"({"replaceRuntimeProperties": {"Region": "north"}, "catalogUrls": []})");
    }
    void TearDown() override
    {
        // Cached assets are given back while the catalogs are still in use; after that both global
        // pointers are cleared, because the fixture destroys the catalogs they point to.
        Korvane::RemoteAssetsManager::ReleaseAll();
        Engine::RemoteCatalog::Use(nullptr);
        Engine::SceneManager::UseAssetCatalog(nullptr);
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
        SceneTest::TearDown();
    }
    void Write(const std::string& key, const std::string& text)
    {
        const std::filesystem::path file = _folder / "content" / key;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    /// One start of the game: a fresh catalog pair and a manager run to its end; the events seen, in order.
    std::vector<std::string> RunStart(std::string configUrl, std::optional<Korvane::RemoteAssetConfig> authored = {})
    {
        // On a second start this assignment destroys the previous catalog, so the scene manager is
        // given the new one at once.
        assets = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{_folder / "content"});
        Engine::SceneManager::UseAssetCatalog(assets.get());
        // The cache folder is the same for each start within a test, and that is what carries the
        // downloaded files over.
        remote = std::make_unique<Engine::RemoteCatalog>(_folder / "cache", server.Url());
        Engine::RemoteCatalog::Use(remote.get());

        Engine::SceneObject& object = Engine::CreateObject("Download Manager");
        auto& manager = object.AddComponent<RemoteAssetDownloadManager>();
        // The address, the configuration and the listeners are all set before the first StepFrame
        // below, so even the start event is caught.
        manager.remoteConfigUrl = std::move(configUrl);
        manager._remoteConfig = std::move(authored);
        manager.settingsAssetReference.SetAssetId("settings/download.json");
        std::vector<std::string> seen;
        manager.onStart.AddListener(object, [&seen] { seen.push_back("start"); });
        manager.onFileSizeRetrieving.AddListener(object, [&seen] { seen.push_back("size?"); });
        manager.onFileSizeRetrieved.AddListener(
            object, [&seen](std::int64_t size) { seen.push_back(fmt::format("size {}", size)); });
        manager.onDepsDownloading.AddListener(object, [&seen](int loaded, int total) {
            seen.push_back(fmt::format("downloading {}/{}", loaded, total));
        });
        // Percentages are kept apart from the event list, whose exact content the tests compare.
        // They pile up over several starts unless a test clears them.
        manager.onDepsFileDownloading.AddListener(
            object, [this](std::int64_t, std::int64_t, float percent) { progress.push_back(percent); });
        manager.onDepsDownloaded.AddListener(
            object, [&seen](int loaded, int total) { seen.push_back(fmt::format("downloaded {}/{}", loaded, total)); });
        // This is a single callback set by assignment, unlike the events around it, which take
        // listeners.
        manager.onDepsDownloadError = [&seen](const std::exception_ptr& error) {
            seen.push_back("error: " + Korvane::RemoteAssetErrorText(error));
        };
        manager.onDownloadedAll.AddListener(object, [&seen] { seen.push_back("all"); });
        manager.onEnd.AddListener(object, [&seen] { seen.push_back("end"); });
        // Sleeping between frames gives the transfer time to advance. The loop waits 20000 * 300
        // microseconds, so at least 6 seconds, before it gives up; a sequence that never ends then
        // fails the check below instead of hanging.
        for (int i = 0; i < 20000 && !manager.IsEnded(); ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            StepFrame();
        }
        EXPECT_TRUE(manager.IsEnded());
        // The counts are of initial objects, not of files: the settings list one template while
        // the server offers two files. They hold after a failed download too, since the sequence
        // goes on to the settings.
        EXPECT_EQ(manager.LoadedCount(), 1);
        EXPECT_EQ(manager.TotalCount(), 1);
        // The listeners refer to the local list, so the object is destroyed and a frame stepped
        // before the list goes out of scope.
        Engine::Destroy(object);
        StepFrame();
        return seen;
    }
    int SupplyAmount() { return assets->Load<Supply>("data/supply.json")->amount; }

    // Declared before the catalogs and so destroyed after them: the remote catalog never outlives
    // the server it was made for.
    Engine::Testing::CatalogServer server;
    std::unique_ptr<Engine::AssetCatalog> assets;
    std::unique_ptr<Engine::RemoteCatalog> remote;
    std::vector<float> progress;

private:
    std::filesystem::path _folder;
};

TEST_F(RemoteAssetDownloadTest, DownloadsWithProgressUsesTheNewAssetAndNothingOnTheNextStart)
{
    const std::vector<std::string> first = RunStart(server.Url("config.json"));
    // Supply text with a one-digit amount is 54 bytes long, which makes the total 200054.
    const std::string size = fmt::format("size {}", 200000 + SupplyJson(5).size());
    EXPECT_EQ(first,
              (std::vector<std::string>{"start", "size?", size, "downloading 0/1", "downloaded 0/1", "all", "end"}));
    // Stops the test here if nothing was reported, because back() must not be called on an empty
    // vector.
    ASSERT_FALSE(progress.empty());
    // Equal neighbours are allowed; a step backwards is not.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(SupplyAmount(), 5) << "the downloaded asset is the one used";
    EXPECT_TRUE(Engine::FindObjectOfType<Starter>()) << "the initial objects are made after the download";
    EXPECT_EQ(remote->ExpandProperties("{Region}"), "north");
    EXPECT_EQ(server.Requests("config.json"), 1);

    // The next start, without a configuration address: no fetch of it, no file, a size of 0.
    progress.clear();
    const std::vector<std::string> second = RunStart("");
    EXPECT_EQ(second, (std::vector<std::string>{"start", "size?", "size 0", "downloading 0/1", "downloaded 0/1", "all",
                                                "end"}));
    // With nothing to fetch there is one report, and it says the work is complete.
    EXPECT_EQ(progress, std::vector<float>{1.0f});
    EXPECT_EQ(SupplyAmount(), 5);
    EXPECT_EQ(server.Requests("config.json"), 1);
    // Still one request after two starts: the second took both files from the cache.
    EXPECT_EQ(server.Requests("data/supply.json"), 1);
    EXPECT_EQ(server.Requests("data/extra.bin"), 1);
}

TEST_F(RemoteAssetDownloadTest, AConfigurationAnswerThatIsNotJsonIsAFailedFetchAndTheGameGoesOn)
{
    // Replaces the configuration written by SetUp with text that the JSON parser refuses.
    server.WriteFile("config.json", "<html>maintenance</html>");
    const std::vector<std::string> seen = RunStart(server.Url("config.json"));
    EXPECT_EQ(seen.back(), "end");
    // The catalog's own files are downloaded all the same; a failed configuration fetch does not
    // stop them.
    EXPECT_EQ(SupplyAmount(), 5);
    Engine::Testing::ExpectLoggedError("Not found remote asset config.");
}

TEST_F(RemoteAssetDownloadTest, AFailedDownloadGoesToTheErrorCallbackNotToDownloaded)
{
    // The manifest was made for amount 5. The text with amount 9 has the same length, so the size
    // cannot tell the two apart and the difference lies in the content.
    server.Spoil("data/supply.json", SupplyJson(9));
    Engine::Testing::ExpectLoggedError("could not be downloaded");
    Engine::Testing::ExpectLoggedError("Download failed");
    const std::vector<std::string> seen = RunStart("");
    // The error takes the place of "downloaded 0/1", so the count is seven as in a good start.
    // Checking it first keeps the indexes below in range.
    ASSERT_EQ(seen.size(), 7u) << testing::PrintToString(seen);
    EXPECT_EQ(seen[3], "downloading 0/1");
    EXPECT_NE(seen[4].find("error: "), std::string::npos) << seen[4];
    EXPECT_NE(seen[4].find("data/supply.json"), std::string::npos) << seen[4];
    EXPECT_EQ(seen[5], "all") << "the sequence goes on to the settings";
    EXPECT_EQ(seen[6], "end");
    // The catalog falls back to the copy in the local content, which has amount 1.
    EXPECT_EQ(SupplyAmount(), 1) << "the refused file is not used";
}

TEST_F(RemoteAssetDownloadTest, AnAuthoredConfigurationLoadsFurtherCatalogsWithoutAFetch)
{
    const std::string more = SupplyJson(12);
    server.WriteFile("extra/data/more.json", more);
    // Written by hand because this file lies outside the server's own manifest. The size and the
    // hash must be those of the text above, and the doubled braces are how fmt writes a single
    // one.
    server.WriteFile("extra/catalog.json", fmt::format(R"({{"format": 1, "files": [{{"key": "data/more.json",
        "size": {}, "sha256": "{}"}}]}})",
                                                       more.size(), Engine::Sha256Hex(more)));
    Korvane::RemoteAssetConfig authored;
    // The file's key is resolved next to its catalog: "data/more.json" is requested as
    // extra/data/more.json, without the query.
    authored.catalogUrls->push_back(server.Url("extra/catalog.json?v=2"));
    (*authored.replaceRuntimeProperties)["Region"] = "south";
    RunStart("", authored);
    EXPECT_EQ(server.Requests("config.json"), 0) << "no address, no fetch";
    EXPECT_EQ(server.Requests("extra/catalog.json"), 1);
    EXPECT_EQ(server.Requests("extra/data/more.json"), 1);
    // The asset is loaded by its key alone; the folder of the catalog that brought it is not part
    // of the name.
    EXPECT_EQ(assets->Load<Supply>("data/more.json")->amount, 12);
    EXPECT_EQ(remote->ExpandProperties("{Region}"), "south");
}

TEST(RemoteAssetDownloadManager, ConfigurationAddressesJoinTheirQueries)
{
    // The second argument becomes the time value. An address without a query gets "?" before it,
    // one that already has "?v=1" gets "&".
    EXPECT_TRUE(RemoteAssetDownloadManager::ConfigRequestUrl("http://h/config.json", 42)
                    .starts_with("http://h/config.json?time=42&platform="));
    EXPECT_TRUE(RemoteAssetDownloadManager::ConfigRequestUrl("http://h/config?v=1", 42)
                    .starts_with("http://h/config?v=1&time=42&platform="));
    // A program that names no version of its own sends the build's.
    const std::string version = Engine::Http::PercentEncode(DRAVEL_VERSION);
    EXPECT_TRUE(RemoteAssetDownloadManager::ConfigRequestUrl("http://h/c", 1)
                    .ends_with("&version=" + version + "&engine_version=" + version));

    // A missing field and a null one are told apart: left out, it gives an empty collection, while
    // null gives an optional without a value. Code that reads a configuration must expect both.
    const Korvane::RemoteAssetConfig missing = Korvane::RemoteAssetConfig::Parse("{}");
    EXPECT_TRUE(missing.replaceRuntimeProperties && missing.replaceRuntimeProperties->empty());
    EXPECT_TRUE(missing.catalogUrls && missing.catalogUrls->empty());
    const Korvane::RemoteAssetConfig nulls =
        Korvane::RemoteAssetConfig::Parse(R"({"replaceRuntimeProperties": null, "catalogUrls": null})");
    EXPECT_FALSE(nulls.replaceRuntimeProperties);
    EXPECT_FALSE(nulls.catalogUrls);
    EXPECT_ANY_THROW(Korvane::RemoteAssetConfig::Parse("<html>"));
}

}  // namespace
