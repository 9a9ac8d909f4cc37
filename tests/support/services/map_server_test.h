#pragma once

#include "engine/assets/data_asset.h"
#include "engine/net/network_identity.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/assets/typed_asset_references.h"
#include "game/data/settings/network_setting.h"
#include "game/data/world/map_info.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"
#include "game/rules/default_inventory_manager.h"
#include "support/services/database_service.h"
#include "support/services/online_services_test.h"

#include <cstdint>
#include <optional>

namespace Korvane::Testing {

/// A map server's world, with its characters in the database stand-in: a game instance with a network setting and an
/// inventory manager, the character class "survivor", a player template and the map "field" on the open scene.
class MapServerTest : public OnlineServicesTest {
protected:
    /// Starts the user service stand-in and builds the world; `TPlayer` is the body of the characters that enter,
    /// spawned under `playerAsset`.
    template <class TPlayer>
    void SetUpMapServerWorld(std::int32_t playerAsset)
    {
        users.Start();
        instance = Engine::MakeShared<GameInstance>();
        GameInstance::SetSingleton(instance);
        instance->networkSetting = Engine::DataAsset::Create<NetworkSetting>("network_setting");
        instance->inventoryManager = Engine::DataAsset::Create<DefaultInventoryManager>("inventory_manager");
        survivor = Engine::DataAsset::Create<PlayerCharacter>("survivor");
        GameInstance::PlayerCharacters().insert_or_assign(survivor->DataId(), survivor);
        GameInstance::RemotePlayerCharacterEntities().insert_or_assign(playerAsset,
                                                                       AssetReferenceBasePlayerCharacterEntity());
        player = &Engine::CreateTemplate("player");
        player->AddComponent<Engine::NetworkIdentity>().hashAssetId = playerAsset;
        player->AddComponent<TPlayer>();
        field = Engine::DataAsset::Create<MapInfo>("field");
        field->SetId("field");
        field->scene = Engine::SceneManager::ActiveScene().Name();
        GameInstance::MapInfos().insert_or_assign("field", field);
    }
    /// Leaves the game instance as the world found it: no signed-in guest, no maps, characters or instance.
    void TearDownMapServerWorld()
    {
        GameInstance::SetUserId(std::nullopt);
        GameInstance::SetAccessToken(std::nullopt);
        GameInstance::MapInfos().clear();
        GameInstance::PlayerCharacters().clear();
        GameInstance::RemotePlayerCharacterEntities().clear();
        GameInstance::SetSingleton({});
    }

    DatabaseServiceStandIn store;
    Engine::Ref<GameInstance> instance;
    Engine::Ref<PlayerCharacter> survivor;
    Engine::Ref<MapInfo> field;
    Engine::SceneObject* player = nullptr;
};

}  // namespace Korvane::Testing
