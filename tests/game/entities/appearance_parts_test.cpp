/*
 * Tests how a player's visible head and upper body follow the chosen appearance ids. The fixture
 * writes tiny part templates to a temporary directory, serves them through an asset catalog and
 * wraps each one in an option that refers to it by key. A test attaches an appearance component to
 * a player as one client sees it, then changes the ids through the server's player or straight on
 * the component. Parts load asynchronously, so a result is read only after several frames in which
 * pending loads are finished.
 */
#include "player_net_fixture.h"

#include "game/assets/remote_assets_manager.h"
#include "game/data/character_appearance.h"
#include "game/entities/player/appearance/player_character_appearances_component.h"

#include "engine/assets/asset_catalog.h"
#include "engine/render/model_asset.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace appearance_parts_test {

using namespace player_net_fixture;
using Korvane::CharacterAppearance;
using Korvane::CharacterAppearances;
using Korvane::CharacterPartType;
using Korvane::PlayerCharacterAppearancesComponent;

/// Players whose looks are built from head options (red, blue and green hats, a bald naked head) and upper-body
/// options, loaded from part templates on disk. Each client shows the first player through its own component.
class AppearancePartsTest : public PlayerNetTest {
protected:
    void SetUp() override
    {
        PlayerNetTest::SetUp();
        // The directory carries the test's name, so tests of this fixture running in parallel
        // processes do not share files. Removing it first clears what an aborted run may have
        // left.
        root = std::filesystem::temp_directory_path() /
               ("dravel-parts-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        // The object name inside each template equals its file name. The tests recognise a shown
        // part by that name followed by " (Clone)".
        for (const char* name : {"red_hat", "blue_hat", "green_hat", "bald", "coat"})
            Write(std::string("templates/parts/") + name + ".json", std::string(R"({"name": ")") + name + "\"}");
        // A model file is read off the main thread and arrives on a later frame.
        Write("models/slow_hat.gltf",
              R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"name": "slow"}]})");
        catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{root});
        Engine::RenderAssets::RegisterLoaders(*catalog);
        // The scene manager is given a bare pointer while the fixture keeps ownership, so TearDown
        // has to withdraw it before the catalog is destroyed.
        Engine::SceneManager::UseAssetCatalog(catalog.get());
        redHat = Option("red_hat");
        blueHat = Option("blue_hat");
        greenHat = Option("green_hat");
        bald = Option("bald");
        coat = Option("coat");
        // Built by hand because Option() always points at a part template, while this one refers
        // to a model file.
        slowHat = Engine::DataAsset::Create<CharacterAppearance>("slow_hat");
        slowHat->remoteModelPrefab = Korvane::AssetReferenceGameObject("models/slow_hat.gltf");
    }

    void TearDown() override
    {
        // The order matters: loaded assets are released while the catalog still exists, the scene
        // manager's pointer is cleared before the catalog goes, and the files are deleted last.
        Korvane::RemoteAssetsManager::ReleaseAll();
        Engine::SceneManager::UseAssetCatalog(nullptr);
        catalog.reset();
        std::filesystem::remove_all(root);
        PlayerNetTest::TearDown();
    }

    void Write(const std::string& key, const std::string& text)
    {
        const std::filesystem::path file = root / key;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is closed at the end of the statement, so the text is on disk when
        // the function returns.
        std::ofstream(file) << text;
    }

    static Engine::Ref<CharacterAppearance> Option(const std::string& name)
    {
        auto option = Engine::DataAsset::Create<CharacterAppearance>(name);
        option->remoteModelPrefab = Korvane::AssetReferenceGameObject("templates/parts/" + name + ".json");
        return option;
    }

    PlayerCharacterAppearancesComponent& Dress(NetPlayer& player)
    {
        // The head gets a naked option and the upper body gets none, so with nothing chosen the
        // head shows the bald one and the upper body stays empty. The coat is the first and only
        // upper option, which makes it that part's default.
        auto& look = player.Owner().AddComponent<PlayerCharacterAppearancesComponent>();
        look.headSettings.naked = bald;
        look.headSettings.options = {redHat, blueHat, greenHat, slowHat};
        look.upperSettings.options = {coat};
        return look;
    }

    void Settle(int frames = 10)
    {
        for (int i = 0; i < frames; ++i) {
            // Finished loads are handed over before the frame runs, so that frame can already act
            // on them. Several rounds are needed because a choice, its replication and its load
            // may take a frame each.
            catalog->FinishPending();
            Frame();
        }
    }

    static std::string Shown(const PlayerCharacterAppearancesComponent& look, CharacterPartType part)
    {
        // An absent preparer and a part with nothing on show both give an empty string, so callers
        // need no null check.
        Engine::Ref<Korvane::PartPreparer> preparer = look.GetPartPreparer(part);
        return preparer && preparer->CurrentObject ? preparer->CurrentObject->Name() : std::string();
    }

    std::filesystem::path root;
    std::unique_ptr<Engine::AssetCatalog> catalog;
    Engine::Ref<CharacterAppearance> redHat, blueHat, greenHat, bald, coat, slowHat;
};

TEST_F(AppearancePartsTest, TheServersChoiceIsShownOnEveryClientAndChangesFollowIt)
{
    PlayerCharacterAppearancesComponent& own = Dress(*aOwn);
    // The same player as the second client sees it. Each client's copy needs its own component,
    // since looks are built locally from the replicated ids.
    Engine::Ref<NetPlayer> seenByB = Mirror<NetPlayer>(*clients[1], a->GetObjectId());
    PlayerCharacterAppearancesComponent& other = Dress(*seenByB);
    int instantiated = 0;
    // Counts only what the first client's component creates. The bald head of the first Settle()
    // is counted too, so later checks compare against a saved count and not against a fixed
    // number.
    own.onInstantiatedAppearanceObject.AddListener(
        own, [&](CharacterPartType, int32_t, Engine::Ref<Engine::SceneObject>) { ++instantiated; });
    Settle();
    // Nothing chosen yet: the bald naked head, no upper body.
    EXPECT_EQ(Shown(own, CharacterPartType::Head), "bald (Clone)");
    EXPECT_EQ(Shown(own, CharacterPartType::Upper), "");

    CharacterAppearances look;
    look.head = redHat->DataId();
    look.upper = coat->DataId();
    a->SetAppearances(look);
    Settle();
    for (const PlayerCharacterAppearancesComponent* view : {&own, &other}) {
        EXPECT_EQ(Shown(*view, CharacterPartType::Head), "red_hat (Clone)");
        EXPECT_EQ(Shown(*view, CharacterPartType::Upper), "coat (Clone)");
        EXPECT_EQ(view->CurrentAppearances.head, redHat->DataId());
        Engine::Ref<Engine::SceneObject> hat = view->GetPartPreparer(CharacterPartType::Head)->CurrentObject;
        // The template names no layer, so this value must have been set when the part was put on.
        EXPECT_EQ(hat->Layer(), 17);
        EXPECT_TRUE(hat->GetTransform().Parent()->Owner().ActiveInHierarchy());
    }
    const int afterFirst = instantiated;

    // The same ids again change nothing; a new head leaves the coat as it was.
    a->SetAppearances(look);
    Settle();
    EXPECT_EQ(instantiated, afterFirst);
    // The coat's id stays in the reused structure, so exactly one new object is expected: the blue
    // hat.
    look.head = blueHat->DataId();
    a->SetAppearances(look);
    Settle();
    EXPECT_EQ(Shown(other, CharacterPartType::Head), "blue_hat (Clone)");
    EXPECT_EQ(instantiated, afterFirst + 1);

    // An id that is no option shows the naked head.
    look.head = 424242;
    a->SetAppearances(look);
    Settle();
    EXPECT_EQ(Shown(other, CharacterPartType::Head), "bald (Clone)");
    // The id is kept as it was requested even though nothing matches it; only the displayed part
    // falls back.
    EXPECT_EQ(other.CurrentAppearances.head, 424242);
}

TEST_F(AppearancePartsTest, ANewerChoiceWinsOverAnOlderOneThatLoadsLater)
{
    PlayerCharacterAppearancesComponent& own = Dress(*aOwn);
    Settle();
    CharacterAppearances look;
    look.head = blueHat->DataId();
    own.ChangeAllParts(0, look, false);
    Settle();
    ASSERT_EQ(Shown(own, CharacterPartType::Head), "blue_hat (Clone)");
    // Red is put on between the two blue choices, so the final blue hat is a real change and not
    // the one left from before. Blue has been loaded once by then.
    look.head = redHat->DataId();
    own.ChangeAllParts(0, look, false);
    Settle();

    // The slow hat waits for its load; blue shows at once. The slow load ending later changes nothing.
    look.head = slowHat->DataId();
    own.ChangeAllParts(0, look, false);
    look.head = blueHat->DataId();
    own.ChangeAllParts(0, look, false);
    Settle();
    EXPECT_EQ(Shown(own, CharacterPartType::Head), "blue_hat (Clone)");
    EXPECT_EQ(own.CurrentAppearances.head, blueHat->DataId());
    // Counts what hangs under the head's container. A replaced hat left behind, or a late one
    // added beside the current one, would make this 2.
    std::size_t hats = 0;
    for (const Engine::Ref<Engine::Transform>& child : own.GetPartPreparer(CharacterPartType::Head)
                                                           ->ObjectContainer->Owner()
                                                           .GetComponentsInChildren<Engine::Transform>(true))
        hats += child && child->Owner().Name().find("hat") != std::string::npos ? 1 : 0;
    EXPECT_EQ(hats, 1u);
}

TEST_F(AppearancePartsTest, RequestsBeforeTheFirstFrameAreRecordedAndTheLastOneIsApplied)
{
    PlayerCharacterAppearancesComponent& own = Dress(*aOwn);
    CharacterAppearances look;
    look.head = redHat->DataId();
    own.ChangeAllParts(0, look);
    // Only one request is held before the first frame, so this one replaces the red hat and the
    // green one below replaces it in turn. Until then the current ids remain 0.
    own.UseBases(0);
    EXPECT_EQ(own.CurrentAppearances.head, 0);
    EXPECT_EQ(own.PendingRequest(), Korvane::PendingMode::UseBase);
    look.head = greenHat->DataId();
    own.ChangeAllParts(0, look);
    EXPECT_EQ(own.PendingRequest(), Korvane::PendingMode::Changes);
    EXPECT_TRUE(Shown(own, CharacterPartType::Head).empty());  // nothing is shown before the first frame
    Settle();
    EXPECT_EQ(Shown(own, CharacterPartType::Head), "green_hat (Clone)");
    EXPECT_EQ(own.CurrentAppearances.head, greenHat->DataId());

    // The default of a changed head is naked from then on; the coat part keeps its own first option.
    EXPECT_TRUE(own.headSettings.defaultIsNaked);
    // A naked default is reported as id 0. The upper body was changed by the same request but had
    // no id chosen, and its default is still the first option.
    EXPECT_EQ(Korvane::PartSettingsExtensions::GetDefaultDataId(own.headSettings), 0);
    EXPECT_EQ(Korvane::PartSettingsExtensions::GetDefaultDataId(own.upperSettings), coat->DataId());
}

}  // namespace appearance_parts_test
