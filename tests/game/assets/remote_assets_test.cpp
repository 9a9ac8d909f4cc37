/*
 * Checks the cache that keeps loaded assets by key, the typed references that name assets by path,
 * and the helpers that test, instantiate and release them. Each test gets its own content folder
 * and catalog. Asynchronous calls return tasks, which Finish drives by completing the catalog's
 * pending loads and stepping frames. Many checks compare the cache with the catalog's LoadCount,
 * because a cached key should account for one held load and give it back on release.
 */
#include "engine/assets/asset_catalog.h"
#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/base/json.h"
#include "engine/base/object_io.h"
#include "engine/scene/component.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "game/assets/asset_reference_kinds.h"
#include "game/assets/asset_reference_releaser.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/assets/typed_asset_references.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace RemoteAssetsFixture {

class Pickup : public Engine::DataAsset {
public:
    int amount = 0;
};

class Marker : public Engine::Component {
public:
    int size = 0;
};

// Puts several kinds of reference into one asset, so that a single JSON text can exercise how each
// is read and written.
class Holder : public Engine::DataAsset {
public:
    Korvane::AssetReferenceComponent<Marker> marker;
    Korvane::AssetReferenceDataAsset<Pickup> pickup;
    Korvane::AssetReferenceScene scene;
    Korvane::AssetReferenceAreaDamageEntity area;
    std::vector<Korvane::AssetReferenceAudioClip> clips;
};

// The field names listed here are the names used in the JSON, and the errors checked further down
// quote them.
DESCRIBE(Pickup, Engine::DataAsset, FIELDS(amount));
DESCRIBE(Marker, Engine::Component, FIELDS(size));
DESCRIBE(Holder, Engine::DataAsset, FIELDS(marker, pickup, scene, area, clips));

}  // namespace RemoteAssetsFixture

namespace {

using namespace RemoteAssetsFixture;
namespace Cache = Korvane::RemoteAssetsManager;

class RemoteAssetsTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The folder is named after the running test, so tests do not share files. Leftovers from
        // a run that ended early are removed before anything is written.
        _root = std::filesystem::temp_directory_path() /
                ("dravel-remote-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_root);
        Write("data/pickup.json", R"({"$type": "RemoteAssetsFixture.Pickup", "amount": 3})");
        // One template with a Marker and one without, for the calls that look for a component
        // inside a template.
        Write("templates/marker.json",
              R"({"name": "Marker", "components": [{"$type": "RemoteAssetsFixture.Marker", "size": 7}]})");
        Write("templates/plain.json", R"({"name": "Plain"})");
        catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{_root});
        Engine::SceneManager::UseAssetCatalog(catalog.get());
    }
    void TearDown() override
    {
        // The cache gives its loads back to the catalog, so it is emptied while the catalog is
        // still in use. Then the scene manager drops its pointer, and only after that is the
        // catalog destroyed.
        Cache::ReleaseAll();
        Engine::SceneManager::UseAssetCatalog(nullptr);
        catalog.reset();
        std::filesystem::remove_all(_root);
        SceneTest::TearDown();
    }
    void Write(const std::string& key, const std::string& text)
    {
        const std::filesystem::path file = _root / key;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Drives a task to its end and returns its result. Both steps are repeated because a finished
    // load may need a frame before its waiting task goes on. The limit of 20 rounds keeps a task
    // that never completes from looping for ever.
    template <class T>
    T Finish(Engine::Task<T>& task)
    {
        for (int i = 0; i < 20 && !task.IsDone(); ++i) {
            catalog->FinishPending();
            StepFrame();
        }
        return task.GetResult();
    }

    std::filesystem::path _root;
    std::unique_ptr<Engine::AssetCatalog> catalog;
};

TEST_F(RemoteAssetsTest, CachesOneEntryPerKeyAndCallsTheHandlerOnlyForRealLoads)
{
    // Two reference objects of different types with the same key: entries are found by key, so
    // both must reach the same one.
    const Korvane::AssetReferenceDataAsset<Pickup> pickup("data/pickup.json");
    const Korvane::AssetReference sameAsset("data/pickup.json");
    int started = 0;
    // The handler counts loads that really begin, which is how the tests tell a cache hit from a
    // new load.
    const Korvane::AssetLoadHandler count = [&](const Korvane::AssetLoadOperation& operation) {
        EXPECT_EQ(operation.Key(), "data/pickup.json");
        ++started;
    };

    auto first = Cache::GetOrLoadObjectAsync<Pickup>(pickup, count);
    const Engine::Ref<Pickup> loaded = Finish(first);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->amount, 3);
    EXPECT_EQ(catalog->LoadCount("data/pickup.json"), 1);

    auto second = Cache::GetOrLoadObjectAsync<Pickup>(sameAsset, count);
    EXPECT_TRUE(second.IsDone()) << "a cached key answers at once";
    EXPECT_EQ(second.GetResult(), loaded);
    EXPECT_EQ(Cache::GetOrLoadObject<Pickup>(sameAsset, count), loaded);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(catalog->LoadCount("data/pickup.json"), 1) << "the cache holds one load";

    // Cached as a Pickup: another type answers null without a second load.
    EXPECT_FALSE(Cache::GetOrLoadObject<Marker>(sameAsset, count));
    EXPECT_EQ(started, 1);

    // Releasing a key that was never loaded does nothing, so callers need not ask first.
    Cache::Release("never/loaded.json");
    Cache::Release(pickup);
    EXPECT_FALSE(Cache::IsCached("data/pickup.json"));
    EXPECT_EQ(catalog->LoadCount("data/pickup.json"), 0);
    // A Ref does not keep its asset alive. The variable still exists here but reads as null once
    // the catalog has unloaded the object.
    EXPECT_FALSE(loaded) << "the last load given back unloads it";

    EXPECT_TRUE(Cache::GetOrLoadObject<Pickup>(pickup, count));
    EXPECT_EQ(started, 2) << "a released key loads again";
    Cache::ReleaseAll();
    EXPECT_EQ(Cache::CachedCount(), 0u);
}

TEST_F(RemoteAssetsTest, OverlappingLoadsOfOneKeyLeaveOneHeldLoad)
{
    const Korvane::AssetReference pickup("data/pickup.json");
    int started = 0;
    const Korvane::AssetLoadHandler count = [&](const Korvane::AssetLoadOperation&) { ++started; };
    // Both calls are made before either is finished, so the second finds no entry yet and begins a
    // load of its own.
    auto first = Cache::GetOrLoadObjectAsync<Pickup>(pickup, count);
    auto second = Cache::GetOrLoadObjectAsync<Pickup>(pickup, count);
    const Engine::Ref<Pickup> a = Finish(first);
    const Engine::Ref<Pickup> b = Finish(second);
    EXPECT_EQ(started, 2) << "neither saw the other, so both loaded";
    EXPECT_TRUE(a && a == b);
    // Two loads were begun but the cache has one entry, which is released once. Without the extra
    // load being given back the count would stay at 1 after that release and the asset would never
    // unload.
    EXPECT_EQ(catalog->LoadCount("data/pickup.json"), 1) << "the earlier of the two gave its load back";
    Cache::Release(pickup);
    EXPECT_FALSE(catalog->IsLoaded("data/pickup.json"));
}

TEST_F(RemoteAssetsTest, AReleaserGivesBackItsLoadOnceWhenItsObjectEnds)
{
    // Loading twice brings the count to 2, so the check can tell one release from two: the end of
    // the object must leave exactly 1.
    catalog->Load("data/pickup.json");
    catalog->Load("data/pickup.json");
    Engine::SceneObject& spawned = Engine::CreateObject("Spawned");
    spawned.AddComponent<Korvane::AssetReferenceReleaser>().runtimeKey = "data/pickup.json";
    // Destroys the object at once; the count is read without a frame in between.
    Engine::DestroyImmediate(spawned);
    EXPECT_EQ(catalog->LoadCount("data/pickup.json"), 1);
    // Gives back the second of the two loads made by hand.
    catalog->Release("data/pickup.json");
}

TEST_F(RemoteAssetsTest, InvalidOrFailingReferencesGiveNullOrTheFallback)
{
    int started = 0;
    const Korvane::AssetLoadHandler count = [&](const Korvane::AssetLoadOperation&) { ++started; };
    const Engine::Ref<Pickup> fallback = Engine::DataAsset::Create<Pickup>("fallback");
    const Korvane::AssetReference missing("data/missing.json");
    // The path climbs out of the content folder and is refused as a key, whatever may lie there.
    const Korvane::AssetReference escaping("../outside.json");

    EXPECT_FALSE(Korvane::AssetReferenceUtils::IsDataValid(nullptr));
    EXPECT_FALSE(Korvane::AssetReferenceUtils::IsDataValid(missing));
    EXPECT_FALSE(Korvane::AssetReferenceUtils::IsDataValid(escaping));
    EXPECT_TRUE(Korvane::AssetReferenceUtils::IsDataValid(Korvane::AssetReference("data/pickup.json")));

    // These two forms test the reference before they load, so the handler is not called and the
    // fallback comes back.
    EXPECT_EQ(Cache::GetOrLoadObjectOrUseAsset<Pickup>(missing, fallback, count), fallback);
    auto async = Cache::GetOrLoadObjectAsyncOrUseAsset<Pickup>(escaping, fallback, count);
    EXPECT_EQ(Finish(async), fallback);
    EXPECT_EQ(started, 0) << "an invalid reference never reaches the catalog";

    // The blocking form makes no test of its own: the load fails, nothing is cached, and it may be tried again.
    Engine::Testing::ExpectLoggedError("Unable to load data/missing.json");
    EXPECT_FALSE(Cache::GetOrLoadObject<Pickup>(missing, count));
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(Cache::IsCached("data/missing.json"));

    // An empty list is a valid request and answers with an empty list, not an error.
    auto none = Cache::GetOrLoadAssetsAsync(std::vector<Korvane::AssetReference>{});
    EXPECT_TRUE(Finish(none).empty());
}

// A spawn and a drop test their template's reference at every kill: one held loaded, by the catalog or as a template
// in the cache, counts as valid without a look at the disk, and only until it is given back.
TEST_F(RemoteAssetsTest, AReferenceHeldLoadedStaysValidWithoutItsFileUntilItIsGivenBack)
{
    const Korvane::AssetReferenceDataAsset<Pickup> pickup("data/pickup.json");
    const Korvane::AssetReferenceComponent<Marker> marker("templates/marker.json");
    // The two are held in different ways: the pickup as an asset loaded by the catalog, the marker
    // as a template in the cache. The validity test has to know both.
    ASSERT_TRUE(Cache::GetOrLoadObject<Pickup>(pickup));
    ASSERT_TRUE(Cache::GetOrLoadAsset(marker));
    // With the files gone from disk, a reference can pass as valid only because it is held loaded.
    std::filesystem::remove(_root / "data/pickup.json");
    std::filesystem::remove(_root / "templates/marker.json");
    EXPECT_TRUE(Korvane::AssetReferenceUtils::IsDataValid(pickup));
    EXPECT_TRUE(Korvane::AssetReferenceUtils::IsDataValid(marker));

    // Once released, validity depends on the file again, and that no longer exists.
    Cache::Release(pickup);
    Cache::Release(marker);
    EXPECT_FALSE(Korvane::AssetReferenceUtils::IsDataValid(pickup));
    EXPECT_FALSE(Korvane::AssetReferenceUtils::IsDataValid(marker));
}

// A screen template that does not read (a bad field, a missing inner template) leaves its caller with nothing; the
// log must say which file and which field, or the game just runs without the screen.
TEST_F(RemoteAssetsTest, ATemplateThatDoesNotReadLogsItsFileAndField)
{
    // The first row gives text for a number, so the fault is a field path with the component's
    // index; the second names an inner template that does not exist, so the fault is that
    // template's key.
    const struct {
        const char* json;
        const char* fault;
    } broken[] = {
        {R"({"name": "Broken", "components": [{"$type": "RemoteAssetsFixture.Marker", "size": "big"}]})",
         "field `components[0].size`"},
        {R"({"name": "Broken", "children": [{"template": "templates/nowhere.json"}]})", "templates/nowhere.json"},
    };
    for (const auto& row : broken) {
        SCOPED_TRACE(row.json);
        // Both rows use the same key. A broken template must not be cached, or the second row
        // would be answered from the first.
        Write("templates/broken.json", row.json);
        const Korvane::AssetReferenceComponent<Marker> reference("templates/broken.json");
        auto load = Cache::GetOrLoadAssetAsync(reference);
        EXPECT_FALSE(Finish(load));
        EXPECT_FALSE(Cache::IsCached("templates/broken.json"));
        Engine::Testing::ExpectLoggedError(row.fault);
    }
    Engine::Testing::ExpectLoggedError("Unable to load templates/broken.json");
}

TEST_F(RemoteAssetsTest, TemplateFormsFindComponentsAndInstantiate)
{
    const Korvane::AssetReferenceComponent<Marker> marker("templates/marker.json");
    const Korvane::AssetReferenceComponent<Marker> plain("templates/plain.json");

    // Without a type argument the call gives the template object itself; with Marker it gives the
    // component found on it.
    const Engine::Ref<Engine::SceneObject> original = Cache::GetOrLoadAsset(marker);
    ASSERT_TRUE(original);
    EXPECT_EQ(Cache::GetOrLoadAsset<Marker>(marker)->size, 7);
    EXPECT_FALSE(Cache::GetOrLoadAsset<Marker>(plain)) << "a template without the component gives null";
    EXPECT_TRUE(Cache::IsCached("templates/plain.json")) << "and stays cached";
    // The key is cached as a template, so asking for it as a data asset gives null, just as a
    // Pickup asked for as a Marker did.
    EXPECT_FALSE(Cache::GetOrLoadObject<Pickup>(marker)) << "a cached template is no other kind";

    // A reference accepts an object that carries its component, so the plain template fails. A
    // path given as text is refused even when it names a good template.
    EXPECT_TRUE(marker.ValidateAsset(*original));
    EXPECT_FALSE(plain.ValidateAsset(*Cache::GetOrLoadAsset(plain)));
    EXPECT_FALSE(marker.ValidateAsset(std::string_view("templates/marker.json")));

    // glm::quat takes w first, so (1, 0, 0, 0) is no rotation.
    auto made = marker.InstantiateAsync(glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    const Engine::Ref<Marker> copy = Finish(made);
    ASSERT_TRUE(copy);
    // The instance is a new object; the cached template is not handed out for the caller to move
    // or destroy.
    EXPECT_NE(&copy->Owner(), original.Get());
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(1, 2, 3));
    Korvane::AssetReferenceComponent<Marker>::ReleaseInstance(copy);
    // The release takes effect by the end of a stepped frame, after which the Ref reads as null.
    StepFrame();
    EXPECT_FALSE(copy);

    // The result has one slot per reference, in the same order. A template without the component
    // leaves a null in its place and does not shorten the list, and a repeated reference is
    // answered twice.
    auto both = Cache::GetOrLoadAssetsAsync<Marker>(std::vector{marker, plain, marker});
    const auto found = Finish(both);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_TRUE(found[0] && found[2]);
    EXPECT_FALSE(found[1]);

    // Starts from an operation that is already complete, so the chained one is complete as well
    // and no frame has to be stepped.
    const auto chained = Korvane::AssetReferenceUtils::CreateGetComponentCompletedOperation<Marker>(
        *Korvane::AssetLoadOperation::Completed("templates/marker.json", original));
    EXPECT_TRUE(chained->IsDone());
    EXPECT_TRUE(chained->Error().empty());
    EXPECT_TRUE(chained->ResultAs<Marker>());
}

TEST_F(RemoteAssetsTest, ContentNamesAssetsByPathAndRejectsPathsThatLeave)
{
    // A reference is written as a plain path, or as an object when it carries something besides
    // the path, such as a scene name or a hash. A null in a list keeps its slot and reads as an
    // empty key.
    Write("data/holder.json", R"({"$type": "RemoteAssetsFixture.Holder",
        "marker": "templates/marker.json", "pickup": "data/pickup.json",
        "scene": {"asset": "scenes/town.json", "sceneName": "Town"},
        "area": {"asset": "templates/area.json", "hashAssetId": -12},
        "clips": ["sounds/a.wav", null]})");
    const Engine::Ref<Holder> holder = catalog->Load<Holder>("data/holder.json");
    EXPECT_EQ(holder->marker.RuntimeKey(), "templates/marker.json");
    EXPECT_EQ(holder->pickup.RuntimeKey(), "data/pickup.json");
    EXPECT_FALSE(catalog->IsLoaded("data/pickup.json")) << "a reference loads nothing when read";
    EXPECT_EQ(holder->scene.SceneName(), "Town");
    EXPECT_EQ(holder->area.HashAssetId(), -12);
    ASSERT_EQ(holder->clips.size(), 2u);
    EXPECT_TRUE(holder->clips[1].RuntimeKey().empty());

    // Writing gives back the same two shapes: a path as text for the marker, an object with its
    // number for the area.
    Engine::WriteContext write;
    const Engine::Value written = Engine::WriteOf(*holder, write);
    EXPECT_EQ(written["marker"].AsString(), "templates/marker.json");
    EXPECT_EQ(written["area"]["hashAssetId"].AsInt64(), -12);

    // One path that leaves the content folder, one value of the wrong kind, and one misspelled
    // field, which is reported rather than ignored.
    const struct {
        const char* json;
        const char* fault;
    } bad[] = {
        {R"({"$type": "RemoteAssetsFixture.Holder", "pickup": "../pickup.json"})", "field `pickup`"},
        {R"({"$type": "RemoteAssetsFixture.Holder", "pickup": 3})", "field `pickup`"},
        {R"({"$type": "RemoteAssetsFixture.Holder", "scene": {"asset": "a.json", "scenName": "x"}})", "scenName"},
    };
    for (const auto& row : bad) {
        Write("data/bad.json", row.json);
        try {
            catalog->Load("data/bad.json");
            // Reached only if the load did not throw, which is itself the failure.
            ADD_FAILURE() << row.json;
        } catch (const Engine::AssetError& error) {
            // The message has to name both the file and the faulty field, so that the mistake can
            // be found in the content.
            EXPECT_NE(std::string(error.what()).find("data/bad.json"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(row.fault), std::string::npos) << error.what();
        }
    }
    // This asset was loaded from the catalog directly, so the cache knows nothing of it and
    // ReleaseAll would not give it back.
    catalog->Release("data/holder.json");
}

}  // namespace
