/*
 * Loads JSON data assets and other files through a catalog and checks counting, unloading,
 * failures and asynchronous loading. The JSON names its class in $type and refers to other assets
 * by path; the data classes log enabling and disabling to a shared Journal(). A Ref does not keep
 * an asset loaded: the catalog's counts do, and a Ref to an unloaded asset turns empty.
 * Asynchronous results arrive through FinishPending or the frames of the engine loop, or at once
 * for a cached asset.
 */
#include "engine/assets/asset_catalog.h"
#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "support/engine_test.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace AssetsFixture {

// One static list shared by the tests of the process, so a test that reads it must start from a
// cleared journal.
std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

class WeaponType : public Engine::DataAsset {
public:
    float damage = 1;

protected:
    void OnEnable() override { Journal().push_back("enable " + Name()); }
    void OnDisable() override { Journal().push_back("disable " + Name()); }
};

class ItemData : public Engine::DataAsset {
public:
    Engine::Ref<WeaponType> weaponType;
    // Refers to the same class, which lets two items form a cycle.
    Engine::Ref<ItemData> next;
    std::string title;

protected:
    void OnEnable() override { Journal().push_back("enable " + Name()); }
    void OnDisable() override { Journal().push_back("disable " + Name()); }
};

/// Stands in for a model or texture.
class Blob : public Engine::Object {
public:
    std::string bytes;
};

// The $type strings spell these names with a dot, as in AssetsFixture.ItemData. Blob has no
// description, since BlobLoader makes it.
DESCRIBE(WeaponType, Engine::DataAsset, FIELDS(damage));
DESCRIBE(ItemData, Engine::DataAsset, FIELDS(weaponType, next, title));

}  // namespace AssetsFixture

namespace {

using namespace AssetsFixture;

class BlobLoader : public Engine::AssetLoader {
public:
    // The counter tells a cached asset from one read again. Extraction with >> stops at
    // whitespace, so the test bytes must contain none.
    Engine::OwnedObject Load(const std::filesystem::path& file, std::string_view) override
    {
        ++loads;
        auto blob = std::make_unique<Blob>();
        std::ifstream(file) >> blob->bytes;
        return Engine::OwnedObject(blob.release());
    }
    int loads = 0;
};

class AssetCatalogTest : public testing::Test {
protected:
    AssetCatalogTest()
    {
        _root = Engine::Testing::ScratchFolder("dravel-assets");
        // Clears what an aborted run may have left. The order of AddRoot below matters: content
        // comes before art and wins when both hold the same key.
        std::filesystem::remove_all(_root);
        content = _root / "content";
        art = _root / "art";
        catalog.AddRoot(content);
        catalog.AddRoot(art);
        Journal().clear();
        Write(content, "data/weapon_types/pistol.json", R"({"$type": "AssetsFixture.WeaponType", "damage": 12})");
        Write(content, "data/items/pistol.json",
              R"({"$type": "AssetsFixture.ItemData", "title": "Pistol",
                  "weaponType": "data/weapon_types/pistol.json"})");
        Write(content, "data/items/a.json", R"({"$type": "AssetsFixture.ItemData", "next": "data/items/b.json"})");
        Write(content, "data/items/b.json", R"({"$type": "AssetsFixture.ItemData", "next": "data/items/a.json"})");
        Write(content, "data/items/empty.json", R"({"$type": "AssetsFixture.ItemData", "next": null})");
    }
    ~AssetCatalogTest() override { std::filesystem::remove_all(_root); }

    static void Write(const std::filesystem::path& root, const std::string& key, const std::string& text)
    {
        const std::filesystem::path file = root / key;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before a test loads the file.
        std::ofstream(file) << text;
    }

    // Returns "loaded" when nothing was thrown, so an unexpected success shows up in the
    // comparison. Exceptions other than AssetError escape and fail the test.
    std::string LoadError(std::string_view key)
    {
        try {
            catalog.Load(key);
        } catch (const Engine::AssetError& error) {
            return error.what();
        }
        return "loaded";
    }

    std::filesystem::path _root;
    std::filesystem::path content;
    std::filesystem::path art;
    Engine::AssetCatalog catalog;
};

// Two loads give one object with a count of 2. The second Release brings it to 0 and unloads the
// item together with its weapon type, so the journal ends with two enables and two disables. Both
// assets are named pistol after their files, hence the equal entries.
TEST_F(AssetCatalogTest, CountsLoadsAndUnloadsAtZeroWithoutBreakingOtherHolders)
{
    Engine::Ref<ItemData> first = catalog.Load<ItemData>("data/items/pistol.json");
    Engine::Ref<ItemData> second = catalog.Load<ItemData>("data/items/pistol.json");
    EXPECT_EQ(first, second);
    EXPECT_EQ(catalog.LoadCount("data/items/pistol.json"), 2);
    EXPECT_EQ(first->title, "Pistol");
    EXPECT_EQ(first->Name(), "pistol");
    EXPECT_EQ(first->Key(), "data/items/pistol.json");
    ASSERT_TRUE(first->weaponType);
    EXPECT_EQ(first->weaponType->damage, 12.0f);
    EXPECT_EQ(catalog.KeyOf(*first->weaponType), "data/weapon_types/pistol.json");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"enable pistol", "enable pistol"})) << "each enabled once";

    EXPECT_TRUE(catalog.Release("data/items/pistol.json"));
    EXPECT_TRUE(second) << "one release leaves the other holder's load";
    EXPECT_TRUE(catalog.Release(*second));
    EXPECT_FALSE(first);
    EXPECT_FALSE(catalog.IsLoaded("data/items/pistol.json"));
    EXPECT_FALSE(catalog.IsLoaded("data/weapon_types/pistol.json")) << "what only it referred to goes with it";
    EXPECT_EQ(Journal().size(), 4u);
    EXPECT_FALSE(catalog.Release("data/items/pistol.json")) << "releasing more than loading is refused";
}

TEST_F(AssetCatalogTest, AnAssetHeldDirectlyOutlivesTheOneReferringToIt)
{
    Engine::Ref<ItemData> pistol = catalog.Load<ItemData>("data/items/pistol.json");
    // The type is already in through the item's reference; this Load gives it a count of its own,
    // which keeps it after the item is released.
    Engine::Ref<WeaponType> type = catalog.Load<WeaponType>("data/weapon_types/pistol.json");
    EXPECT_EQ(pistol->weaponType, type);
    catalog.Release("data/items/pistol.json");
    EXPECT_FALSE(pistol);
    EXPECT_TRUE(type);
    catalog.Release("data/weapon_types/pistol.json");
    EXPECT_FALSE(type);
}

TEST_F(AssetCatalogTest, CyclesAndEmptyReferencesLoad)
{
    Engine::Ref<ItemData> a = catalog.Load<ItemData>("data/items/a.json");
    ASSERT_TRUE(a->next);
    EXPECT_EQ(a->next->next, a);
    Engine::Ref<ItemData> b = a->next;
    Engine::Ref<ItemData> empty = catalog.Load<ItemData>("data/items/empty.json");
    EXPECT_FALSE(empty->next);
    EXPECT_FALSE(empty->weaponType);

    // Only a was loaded directly. At count 0 nothing outside leads to the pair, so both go
    // although they still refer to each other; counting references alone would keep them.
    catalog.Release("data/items/a.json");
    EXPECT_FALSE(a);
    EXPECT_FALSE(b) << "a cycle that nobody holds is unloaded";
    EXPECT_TRUE(empty);
}

TEST_F(AssetCatalogTest, FailuresAreCatchableAndNameTheFile)
{
    Write(content, "data/items/typo.json",
          R"({"$type": "AssetsFixture.ItemData", "weaponType": "data/weapon_types/pistl.json"})");
    Write(content, "data/items/broken.json", "{\n  \"$type\": \"AssetsFixture.ItemData\",\n  \"title\" 1\n}");
    Write(content, "data/items/unknown.json", R"({"$type": "AssetsFixture.Sword"})");
    Write(content, "data/items/bad_next.json",
          R"({"$type": "AssetsFixture.ItemData", "weaponType": "data/weapon_types/pistol.json",
              "next": "data/items/broken.json"})");
    const std::string contentDir = content.generic_string();

    EXPECT_EQ(LoadError("data/items/typo.json"),
              contentDir + "/data/items/typo.json: field `weaponType`: no such asset 'data/weapon_types/pistl.json'");
    // rfind from position 0 can match only at the start, so this compares a prefix and leaves the
    // column open.
    EXPECT_EQ(LoadError("data/items/broken.json").rfind(contentDir + "/data/items/broken.json: line 3, column", 0), 0u)
        << LoadError("data/items/broken.json");
    EXPECT_EQ(LoadError("data/items/unknown.json"),
              contentDir + "/data/items/unknown.json: field `$type`: no such type 'AssetsFixture.Sword'");
    EXPECT_EQ(LoadError("data/items/missing.json"), "no such asset 'data/items/missing.json'");
    // A key that climbs out of the root or is absolute gets its own message, unlike a well-formed
    // key with no file behind it.
    EXPECT_EQ(LoadError("../outside.json"), "'../outside.json' is no content path");
    EXPECT_EQ(LoadError("/etc/passwd"), "'/etc/passwd' is no content path");
    // The error of a referenced file names that file; what the failed load brought in is dropped again.
    EXPECT_EQ(LoadError("data/items/bad_next.json").rfind(contentDir + "/data/items/broken.json", 0), 0u);
    // The weapon type was fine by itself and is dropped with the item that brought it in. The
    // empty journal shows that enabling waits until the whole load has succeeded.
    EXPECT_FALSE(catalog.IsLoaded("data/weapon_types/pistol.json"));
    EXPECT_FALSE(catalog.IsLoaded("data/items/bad_next.json"));
    EXPECT_TRUE(Journal().empty()) << "nothing half-loaded was enabled";
    // Asking for the wrong class also throws, and leaves no count behind.
    EXPECT_THROW(catalog.Load<WeaponType>("data/items/pistol.json"), Engine::AssetError);
    EXPECT_EQ(catalog.LoadCount("data/items/pistol.json"), 0);
}

TEST_F(AssetCatalogTest, FirstRootWinsAndLoadersTakeOtherFiles)
{
    Write(art, "icons/sword.png", "from-art");
    Write(art, "data/items/pistol.json", R"({"$type": "AssetsFixture.ItemData", "title": "Shadowed"})");
    auto loader = std::make_shared<BlobLoader>();
    // Registered in capitals and used for a .png file: the case of the extension does not matter.
    catalog.RegisterLoader(".PNG", loader);

    EXPECT_EQ(catalog.Load<ItemData>("data/items/pistol.json")->title, "Pistol");
    Engine::Ref<Blob> icon = catalog.Load<Blob>("icons/sword.png");
    EXPECT_EQ(icon->bytes, "from-art");
    catalog.Load("icons/sword.png");
    EXPECT_EQ(loader->loads, 1);

    Write(content, "sounds/shot.wav", "x");
    EXPECT_EQ(LoadError("sounds/shot.wav"), content.generic_string() + "/sounds/shot.wav: no loader for '.wav' files");
}

TEST_F(AssetCatalogTest, AsynchronousLoadsFinishOnPollAndInlineWhenCached)
{
    std::vector<std::string> seen;
    // The error is looked at first, and the asset is used only without one. The cast relies on the
    // keys in this test being ItemData. seen is captured by reference, so pending callbacks must
    // run before it goes out of scope.
    const auto record = [&](Engine::Ref<Engine::Object> asset, std::exception_ptr error) {
        if (error)
            seen.push_back("failed");
        else
            seen.push_back(static_cast<ItemData&>(*asset).title);
    };
    catalog.LoadAsync("data/items/pistol.json", record);
    catalog.LoadAsync("data/items/pistol.json", record);
    catalog.LoadAsync("data/items/missing.json", record);
    EXPECT_TRUE(seen.empty());
    // Delivers the results in the order of the requests. Both requests for the one key count, and
    // the missing file is reported through its callback, not thrown from LoadAsync.
    catalog.FinishPending();
    EXPECT_EQ(seen, (std::vector<std::string>{"Pistol", "Pistol", "failed"}));
    EXPECT_EQ(catalog.LoadCount("data/items/pistol.json"), 2);
    EXPECT_FALSE(catalog.IsLoaded("data/items/missing.json"));

    catalog.LoadAsync("data/items/pistol.json", record);
    EXPECT_EQ(seen.size(), 4u) << "cached: done at once";
    EXPECT_EQ(catalog.LoadCount("data/items/pistol.json"), 3);
    EXPECT_EQ(catalog.Poll(), 0u);
}

class AwaitedLoad : public Engine::Testing::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The test's name is part of the folder, so tests of this fixture running side by side do
        // not share files.
        root = std::filesystem::temp_directory_path() /
               ("dravel-awaited-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(root / "data");
        std::ofstream(root / "data/t.json") << R"({"$type": "AssetsFixture.WeaponType", "damage": 4})";
        std::ofstream(root / "data/bad.json") << "{";
        catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{root});
    }
    void TearDown() override
    {
        // The catalog goes first, before its files and the engine around it.
        catalog.reset();
        std::filesystem::remove_all(root);
        EngineTest::TearDown();
    }

    // Steps frames until the task ends; the file is read on another thread, so real time passes between them.
    template <class T>
    void StepUntilDone(Engine::Task<T>& task)
    {
        // Gives up after 2000 rounds, at least 2 s with the sleeps, so callers must check the task
        // afterwards.
        for (int i = 0; i < 2000 && !task.IsDone(); ++i) {
            StepFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::filesystem::path root;
    std::unique_ptr<Engine::AssetCatalog> catalog;
};

TEST_F(AwaitedLoad, FinishesOnTheMainLoopAndInlineWhenCached)
{
    Engine::Task<Engine::Ref<Engine::Object>> first = catalog->LoadAwaited("data/t.json");
    StepUntilDone(first);
    ASSERT_TRUE(first.IsDone());
    EXPECT_EQ(static_cast<WeaponType&>(*first.GetResult()).damage, 4.0f);

    Engine::Task<Engine::Ref<Engine::Object>> cached = catalog->LoadAwaited("data/t.json");
    EXPECT_TRUE(cached.IsDone()) << "no wait for a cached asset";
    EXPECT_EQ(catalog->LoadCount("data/t.json"), 2);

    // The file holds a lone brace, which is unfinished JSON. The task keeps the error and
    // GetResult throws it.
    Engine::Task<Engine::Ref<Engine::Object>> bad = catalog->LoadAwaited("data/bad.json");
    StepUntilDone(bad);
    EXPECT_TRUE(bad.IsFaulted());
    EXPECT_THROW(bad.GetResult(), Engine::AssetError);
}

TEST_F(AwaitedLoad, CancelledBeforeItFinishesCountsNothing)
{
    Engine::Task<Engine::Ref<Engine::Object>> load = catalog->LoadAwaited("data/t.json");
    // Cancelled before a frame has run. The frames and FinishPending below then let the read
    // finish, which shows that a late result neither counts nor stays loaded.
    load.Cancel();
    StepFrames(3);
    catalog->FinishPending();
    EXPECT_TRUE(load.IsCancelled());
    EXPECT_EQ(catalog->LoadCount("data/t.json"), 0);
    EXPECT_FALSE(catalog->IsLoaded("data/t.json"));
}

// An asset made without a catalog has a name but an empty key. Destroy disables it once and
// empties the other Ref too. There is no fixture here, so the test clears the journal itself.
TEST(DataAsset, MadeAtRunTimeIsEnabledAndDestroyed)
{
    Journal().clear();
    Engine::Ref<WeaponType> made = Engine::DataAsset::Create<WeaponType>("spare");
    EXPECT_TRUE(made->IsEnabled());
    EXPECT_EQ(made->Name(), "spare");
    EXPECT_TRUE(made->Key().empty());
    Engine::Ref<WeaponType> other = made;
    Engine::DataAsset::Destroy(*made);
    EXPECT_FALSE(other);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"enable spare", "disable spare"}));
}

}  // namespace
