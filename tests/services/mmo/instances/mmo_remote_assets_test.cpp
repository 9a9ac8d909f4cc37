/*
 * Checks the order of the settings' initial objects, the place of an unset one and that the list
 * is kept after its first use.
 */
#include "services/mmo/instances/mmo_remote_assets.h"

#include "engine/assets/data_asset.h"

#include <gtest/gtest.h>

namespace Korvane::MMO {
namespace {

TEST(MMORemoteAssetsTest, TheInitialObjectsAreTheAuthoredOnesThenTheFourOfTheOnlineLayerKeptOnce)
{
    const auto settings = Engine::DataAsset::Create<MMORemoteAssetDownloadManagerSettings>("settings");
    settings->initialObjects = {AssetReferenceGameObject("templates/a.json"),
                                AssetReferenceGameObject("templates/b.json")};
    // Three of the four references are set; the one left out shows as an empty id below.
    settings->mapNetworkManager.SetAssetId("templates/map_network_manager.json");
    settings->mmoClientInstance.SetAssetId("templates/mmo_client_instance.json");
    settings->gameInstance.SetAssetId("templates/game_instance.json");

    std::vector<std::string> ids;
    for (const AssetReferenceGameObject& object : settings->InitialObjects())
        ids.push_back(object.AssetId());
    // Two authored objects come first, then four fixed ones. The unset reference keeps its place
    // as "" instead of being skipped.
    EXPECT_EQ(ids,
              (std::vector<std::string>{"templates/a.json", "templates/b.json", "templates/map_network_manager.json",
                                        "templates/mmo_client_instance.json", "", "templates/game_instance.json"}));
    // Built once: a later change of the authored list does not reach it.
    settings->initialObjects.clear();
    // Two authored plus four fixed entries make 6; a list built anew from the cleared one would
    // have only 4.
    EXPECT_EQ(settings->InitialObjects().size(), 6u);
}

}  // namespace
}  // namespace Korvane::MMO
