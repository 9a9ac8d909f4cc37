#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/base/json.h"
#include "game/assets/asset_reference.h"
#include "game/assets/asset_reference_kinds.h"
#include "game/data/attribute.h"
#include "game/instance/patch_data_manager.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PatchKindsFixture {

/// An asset that is no game data: references to it have no name in a patch.
class Palette : public Engine::DataAsset {
public:
    std::int32_t shade = 0;
};

/// Game data whose fields hold references of every kind that patches tell apart.
class Decor : public Korvane::Attribute {
public:
    std::vector<Engine::Ref<Palette>> palettes;
    Engine::Ref<Palette> palette;
    std::vector<Engine::Ref<Korvane::Attribute>> partners;
    Korvane::AssetReference anyAsset;
    std::vector<Korvane::AssetReference> anyAssets;
    Korvane::AssetReferenceGameObject model;
};

DESCRIBE(Palette, Engine::DataAsset, FIELDS(shade));
DESCRIBE(Decor, Korvane::Attribute, FIELDS(palettes, palette, partners, anyAsset, anyAssets, model));

}  // namespace PatchKindsFixture

namespace patch_reference_kinds_test {

namespace PatchDataManager = Korvane::PatchDataManager;
using PatchKindsFixture::Decor;
using PatchKindsFixture::Palette;

class PatchReferenceKindsTest : public Engine::Testing::EngineTest {};

// References to objects that are no game data are never exported, lists of them included, while a list of game data
// that names nothing is still a list. A field declared as the asset reference base class is a record of its stored
// fields, patched field by field, while a typed reference is a key record.
TEST_F(PatchReferenceKindsTest, EngineObjectsAreLeftOutAndTheBaseAssetReferenceIsARecord)
{
    const auto decor = Engine::DataAsset::Create<Decor>("lamp");
    const auto red = Engine::DataAsset::Create<Palette>("red");
    decor->palettes = {red, red};
    decor->palette = red;
    decor->partners = {Engine::Ref<Korvane::Attribute>{}};
    decor->anyAsset.SetAssetId("models/lamp.glb");
    decor->anyAssets = {Korvane::AssetReference("a.glb"), Korvane::AssetReference()};

    const Engine::Value exported = PatchDataManager::GetExportData(decor.Get());
    EXPECT_FALSE(exported.Contains("palettes"));
    EXPECT_FALSE(exported.Contains("palette"));
    ASSERT_TRUE(exported.Contains("partners"));
    EXPECT_EQ(exported["partners"].Size(), 0u);
    EXPECT_EQ(exported["anyAsset"]["asset"].AsString(), "models/lamp.glb");
    EXPECT_TRUE(exported["anyAsset"]["__PATCHING"].AsBool());
    EXPECT_FALSE(exported["anyAsset"].Contains("__KEY"));
    ASSERT_EQ(exported["anyAssets"].Size(), 2u) << "records of the base class keep their positions";
    EXPECT_TRUE(exported["anyAssets"][1]["asset"].IsNull());
    EXPECT_FALSE(exported.Contains("model")) << "an empty typed reference has no record";

    const Engine::Value patch = Engine::Json::Parse(R"({"__PATCHING": true,
        "anyAsset": {"__PATCHING": true, "asset": "models/desk.glb"},
        "anyAssets": [{"__PATCHING": true, "asset": "b.glb"}, {"asset": "c.glb"}, {"__PATCHING": true}],
        "model": {"__PATCHING": true, "asset": "templates/zombie.json"}})");
    PatchDataManager::ApplyPatch(decor.Get(), patch);
    EXPECT_EQ(decor->anyAsset.AssetId(), "models/desk.glb");
    ASSERT_EQ(decor->anyAssets.size(), 3u);
    EXPECT_EQ(decor->anyAssets[0].AssetId(), "b.glb");
    EXPECT_TRUE(decor->anyAssets[1].AssetId().empty()) << "a record without the patching mark changes nothing";
    EXPECT_TRUE(decor->anyAssets[2].AssetId().empty());
    EXPECT_TRUE(decor->model.AssetId().empty()) << "a typed reference reads only a key record";

    PatchDataManager::ApplyPatch(decor.Get(), Engine::Json::Parse(R"({"__PATCHING": true,
        "anyAsset": {"__PATCHING": true, "asset": null}, "palette": {"__TYPE": "PatchKindsFixture.Palette"}})"));
    EXPECT_TRUE(decor->anyAsset.AssetId().empty());
    EXPECT_EQ(decor->palette, red) << "engine objects are never patched";
}

}  // namespace patch_reference_kinds_test
