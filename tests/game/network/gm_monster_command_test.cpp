/*
 * Runs the /monster command of DefaultGMCommands against a started server and checks both the
 * reply text and what was spawned. The monster comes from a template file in a scratch folder,
 * reached through an asset catalog and a registered asset reference. Tests read the result back
 * from the server's spawned objects through Monsters().
 */
#include "network_fixture.h"

#include "engine/assets/asset_catalog.h"
#include "engine/base/file_io.h"
#include "engine/net/network_identity.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/assets/remote_assets_manager.h"
#include "game/assets/typed_asset_references.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/player/player_character_entity.h"
#include "game/rules/default_gm_commands.h"
#include "support/logged_errors.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Korvane::Testing {

namespace gm_monster_command_test {

/// A game server with one remote monster template, "Cave Rat", and a game master standing at (4, 0, 6).
class GMMonsterCommandTest : public NetworkTest {
protected:
    // The catalog and the monster reference are in place before the server starts. A failed ASSERT
    // here ends SetUp and the test body is then skipped.
    void SetUp() override
    {
        NetworkTest::SetUp();
        _content = Engine::Testing::ScratchFolder("dravel-gm-monster");
        std::filesystem::create_directories(_content / "templates");
        // The assetId is the file's path relative to the content folder; the same string is used
        // for the reference below and in the command that spawns by asset id.
        Engine::FileIo::ReplaceFile(_content / "templates" / "cave_rat.json", R"({
            "name": "Cave Rat",
            "components": [
                {"$type": "Engine.NetworkIdentity", "assetId": "templates/cave_rat.json"},
                {"$type": "Korvane.MonsterCharacterEntity"}
            ]})");
        catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{_content});
        Engine::SceneManager::UseAssetCatalog(catalog.get());
        const AssetReferenceBaseMonsterCharacterEntity monsters[] = {
            AssetReferenceBaseMonsterCharacterEntity("templates/cave_rat.json")};
        GameInstance::AddAssetReferenceMonsterCharacterEntities(monsters);
        ASSERT_TRUE(MakeServer().StartServer());
        Engine::SceneObject& body = Engine::CreateObject("Game Master");
        gm = &body.AddComponent<PlayerCharacterEntity>();
        // Away from the origin, so a monster left at a default position would fail the position
        // check.
        body.GetTransform().SetPosition({4, 0, 6});
    }

    // SceneManager was given a plain pointer to the fixture's catalog, so it is reset here, before
    // the catalog is destroyed with the fixture.
    void TearDown() override
    {
        RemoteAssetsManager::ReleaseAll();
        Engine::SceneManager::UseAssetCatalog(nullptr);
        NetworkTest::TearDown();
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code error;
        std::filesystem::remove_all(_content, error);
    }

    // Skips null references and objects without a monster component. The result keeps the order of
    // SpawnedObjects, which the level check relies on.
    std::vector<Engine::Ref<BaseMonsterCharacterEntity>> Monsters() const
    {
        std::vector<Engine::Ref<BaseMonsterCharacterEntity>> found;
        for (const Engine::Ref<Engine::NetworkIdentity>& identity : server->SpawnedObjects())
            if (identity)
                if (Engine::Ref<BaseMonsterCharacterEntity> monster =
                        identity->GetComponent<BaseMonsterCharacterEntity>())
                    found.push_back(monster);
        return found;
    }

    std::unique_ptr<Engine::AssetCatalog> catalog;
    Engine::Ref<DefaultGMCommands> commands = Engine::DataAsset::Create<DefaultGMCommands>("gm");
    PlayerCharacterEntity* gm = nullptr;
    std::filesystem::path _content;
};

TEST_F(GMMonsterCommandTest, AMonsterIsFoundByNameOrAssetIdAndSpawnedAtTheSenderAtItsLevel)
{
    // "Rat" shows that part of a name is not enough, while Cave_Rat, with an underscore for the
    // space, matches "Cave Rat". The two numbers are level and count, and each is tried with a
    // word in its place.
    const std::pair<const char*, const char*> refused[] = {
        {"/monster Rat 2 1", "Cannot find the monster"},
        {"/monster Cave_Rat two 1", "Wrong input data"},
        {"/monster Cave_Rat 2 x", "Wrong input data"},
    };
    for (const auto& [line, reply] : refused)
        EXPECT_EQ(commands->HandleGMCommand("gm", gm, line), reply) << line;
    EXPECT_TRUE(Monsters().empty());
    // An empty reply is not proof of a spawn, so the count is checked again afterwards.
    EXPECT_EQ(commands->HandleGMCommand("gm", nullptr, "/monster Cave_Rat 2 1"), "") << "no sender: nothing spawns";
    EXPECT_TRUE(Monsters().empty());

    EXPECT_EQ(commands->HandleGMCommand("gm", gm, "/monster Cave_Rat 7 2"), "");
    EXPECT_EQ(commands->HandleGMCommand("gm", gm, "/monster templates/cave_rat.json 3 1"), "");
    const std::vector<Engine::Ref<BaseMonsterCharacterEntity>> spawned = Monsters();
    ASSERT_EQ(spawned.size(), 3u);
    // "7 2" gives two monsters of level 7 and "3 1" one of level 3, three in total.
    const int levels[] = {7, 7, 3};
    for (std::size_t i = 0; i < spawned.size(); ++i) {
        EXPECT_EQ(spawned[i]->Level(), levels[i]) << i;
        EXPECT_EQ(spawned[i]->EntityTransform().Position(), Engine::Vec3(4, 0, 6)) << i;
        EXPECT_EQ(spawned[i]->Owner().GetComponent<Engine::NetworkIdentity>()->OwnerConnectionId(),
                  Engine::ServerConnectionId)
            << "a summoned monster belongs to no client";
    }
}

}  // namespace gm_monster_command_test

}  // namespace Korvane::Testing
