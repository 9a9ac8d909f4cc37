/*
 * Runs the download panel through whole sequences against a loopback catalog server and checks
 * what it shows on the way. A test fills the server first and then opens the scene over it.
 * RunToEnd steps frames, copying the panel into a Shown record after each, and the assertions go
 * through those records once the sequence has ended.
 */
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/scenes/ui_remote_asset_download_manager.h"
#include "engine/assets/remote_catalog.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/ui/image_graphic.h"
#include "scenes_fixture.h"
#include "support/catalog_server.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

/// What the panel showed at one moment.
struct Shown {
    bool root = false;
    std::string status;
    std::string progress;
    bool progressShown = false;
    std::string total;
    bool totalShown = false;
    float fill = 0.0f;
    std::string errors;
};

class RemoteDownloadPanelTest : public ScenesTest::ScenesFixture {
protected:
    void TearDown() override
    {
        // The global pointer is cleared before the catalog dies, because the base teardown still
        // steps frames and those must not reach a destroyed catalog.
        Engine::RemoteCatalog::Use(nullptr);
        remote.reset();
        ScenesFixture::TearDown();
    }

    /// Opens the game's download scene over a catalog at the loopback server.
    Engine::Ref<Korvane::UIRemoteAssetDownloadManager> OpenDownloadScene()
    {
        // The catalog must be in use before the scene loads. Its folder lies under the test's own
        // data folder, which SetUp makes afresh, so an earlier run leaves nothing already
        // downloaded.
        remote = std::make_unique<Engine::RemoteCatalog>(folder / "data" / "catalog", server.Url());
        Engine::RemoteCatalog::Use(remote.get());
        Engine::SceneManager::LoadScene("download");
        auto panel = Engine::FindObjectOfType<Korvane::UIRemoteAssetDownloadManager>(true);
        EXPECT_TRUE(panel);
        return panel;
    }
    static Shown Read(const Korvane::UIRemoteAssetDownloadManager& panel)
    {
        Shown shown;
        shown.root = panel.rootObject->ActiveSelf();
        shown.status = panel.uiTextStatus->Text();
        shown.progress = panel.uiTextProgress->Text();
        // Text and active flag are read apart, since a hidden label can still hold a string.
        shown.progressShown = panel.uiTextProgress->Owner().ActiveSelf();
        shown.total = panel.uiTextTotalProgress->Text();
        shown.totalShown = panel.uiTextTotalProgress->Owner().ActiveSelf();
        shown.fill = panel.imageGage->FillAmount();
        shown.errors = panel.uiTextError->Text();
        return shown;
    }
    /// Steps real frames until the sequence ends, reading the panel each frame.
    std::vector<Shown> RunToEnd(Korvane::UIRemoteAssetDownloadManager& panel,
                                const std::function<void(const Shown&)>& each = {})
    {
        std::vector<Shown> seen;
        const Engine::Ref<Korvane::UIRemoteAssetDownloadManager> held(panel);
        // The head of the loop tests for the end, so the frame in which the sequence ends is
        // recorded too. A panel that has already ended gives an empty list.
        for (int i = 0; i < 20000 && held && !held->IsEnded(); ++i) {
            // The download runs in real time while frames are stepped with a made-up 1/30 s. 20000
            // rounds of at least 300 microseconds give it 6 s or more before the test fails.
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            StepFrame(1.0 / 30);
            // A frame may destroy the panel, so the reference is tested again before it is read.
            if (held) {
                seen.push_back(Read(*held));
                if (each)
                    each(seen.back());
            }
        }
        EXPECT_TRUE(held && held->IsEnded());
        return seen;
    }

    // Declared before the catalog, so it is destroyed after it.
    Engine::Testing::CatalogServer server;
    std::unique_ptr<Engine::RemoteCatalog> remote;
};

TEST_F(RemoteDownloadPanelTest, ShowsTheDownloadThenInitializingThenHides)
{
    // The size and the throttle together stretch the download over many frames, so that a partly
    // filled gauge can be seen.
    server.WriteFile("data/big.bin", std::string(600000, 'z'));
    server.MakeManifest();
    server.Throttle("data/big.bin");
    auto panel = OpenDownloadScene();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(Read(*panel).root) << "hidden until the sequence starts";

    bool pictured = false;
    const std::vector<Shown> seen = RunToEnd(*panel, [&](const Shown& shown) {
        // The fill is tested first, so a renderer is made only for a frame worth a picture. Shot
        // needs MakeRenderer to have returned true.
        if (!pictured && shown.fill > 0.3f && shown.fill < 0.8f && MakeRenderer()) {
            pictured = true;
            Shot("remote_download_panel");
        }
    });
    ASSERT_FALSE(seen.empty());
    // These flags keep the loop from passing when neither state ever came up.
    bool sawProgress = false;
    bool sawInitializing = false;
    for (const Shown& shown : seen) {
        if (shown.status == "Downloading..." && shown.fill > 0.0f && shown.fill < 1.0f) {
            sawProgress = true;
            EXPECT_TRUE(shown.root);
            EXPECT_NE(shown.progress.find('%'), std::string::npos) << shown.progress;
            EXPECT_NE(shown.progress.find("KB"), std::string::npos) << shown.progress;
            EXPECT_EQ(shown.total, "0/1") << "the batch counts 0 of 1 throughout the download";
        }
        if (shown.status == "Initializing...") {
            sawInitializing = true;
            EXPECT_FALSE(shown.progressShown);
            EXPECT_FALSE(shown.totalShown);
            EXPECT_EQ(shown.fill, 1.0f);
        }
    }
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(sawInitializing);
    EXPECT_FALSE(Read(*panel).root) << "hidden at the end";
    EXPECT_TRUE(Read(*panel).errors.empty());
}

TEST_F(RemoteDownloadPanelTest, NothingToDownloadShowsDownloadedWithoutFigures)
{
    server.MakeManifest();  // an empty catalog
    auto panel = OpenDownloadScene();
    ASSERT_TRUE(panel);
    std::vector<Shown> downloaded;
    RunToEnd(*panel, [&](const Shown& shown) {
        if (shown.status == "Downloaded")
            downloaded.push_back(shown);
    });
    ASSERT_FALSE(downloaded.empty());
    EXPECT_TRUE(downloaded.front().progress.empty());
    EXPECT_EQ(downloaded.front().fill, 1.0f);
}

TEST_F(RemoteDownloadPanelTest, ADownloadErrorIsAddedToTheErrorLines)
{
    server.WriteFile("data/a.bin", "first");
    server.MakeManifest();
    // Spoiled after the manifest is made, so the manifest still describes "first". Both words have
    // five letters, so the size alone does not give the change away.
    server.Spoil("data/a.bin", "wrong");
    Engine::Testing::ExpectLoggedError("Download failed");
    Engine::Testing::ExpectLoggedError("could not be downloaded");
    auto panel = OpenDownloadScene();
    ASSERT_TRUE(panel);
    // Text set beforehand shows that the panel appends to the error lines and does not replace
    // them.
    panel->uiTextError->SetText("earlier\n");
    const std::vector<Shown> seen = RunToEnd(*panel);
    const std::string errors = Read(*panel).errors;
    EXPECT_TRUE(errors.starts_with("earlier\n")) << errors;
    EXPECT_NE(errors.find("data/a.bin"), std::string::npos) << errors;
    EXPECT_TRUE(errors.ends_with("\n"));
    for (const Shown& shown : seen)
        EXPECT_NE(shown.status, "Downloaded") << "a failed download never reads as downloaded";
}

}  // namespace
