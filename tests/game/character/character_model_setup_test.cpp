/*
 * Tests how a player character record picks its entity template and how its saved appearance, body
 * parts and blend shapes reach a model. Each test runs against a temporary asset folder that the
 * fixture fills and removes, and registers its templates in the static collections of
 * GameInstance. The first test only resolves template references, the second drives the appearance
 * set-up on objects built by hand, and the third instantiates a whole template and applies a
 * record to it. Because the registries and the asset catalog pointer are process-wide, the
 * teardown resets them after each test.
 */
#include "game/character/character_model_setup.h"

#include "engine/assets/asset_catalog.h"
#include "engine/assets/data_asset.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/assets/typed_asset_references.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_operations.h"
#include "game/data/world/player_character.h"
#include "game/entities/player/appearance/player_character_appearances_component.h"
#include "game/entities/player/appearance/player_character_blendshape_component.h"
#include "game/entities/player/appearance/player_character_body_part_component.h"
#include "game/instance/game_instance.h"
#include "game/models/tps/tps_character_model.h"
#include "support/engine_test.h"

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using Korvane::GameInstance;
using Reference = Korvane::AssetReferenceBasePlayerCharacterEntity;

// Gives each test a catalog rooted at its own folder, so a reference such as
// "templates/knight.json" is a path relative to that folder.
class EntityTemplateLookup : public Engine::Testing::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's folder.
        // Tests within one process reuse the same path, which is why teardown deletes the tree.
        _root = std::filesystem::temp_directory_path() / fmt::format("model_setup_{}", ::getpid());
        std::filesystem::create_directories(_root / "templates");
        // This is the one template written for every test; a test that needs another writes it
        // itself.
        std::ofstream(_root / "templates/knight.json") << R"({"name": "Knight", "components": []})";
        _catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{_root});
        Engine::SceneManager::UseAssetCatalog(_catalog.get());
    }
    void TearDown() override
    {
        // Both collections are static and outlive the fixture, so entries left here would be
        // visible to the next test.
        GameInstance::PlayerCharacterEntityMetaDataList().clear();
        GameInstance::RemotePlayerCharacterEntities().clear();
        // The scene manager holds a raw pointer, so it is detached before the catalog it points to
        // is destroyed. The files go after that.
        Engine::SceneManager::UseAssetCatalog(nullptr);
        _catalog.reset();
        std::filesystem::remove_all(_root);
        EngineTest::TearDown();
    }

    std::filesystem::path _root;
    std::unique_ptr<Engine::AssetCatalog> _catalog;
};

// A metadata entry matching the entity id decides the result, and the plain registered template is
// used for ids without one. The metadata id is reported in both outcomes, so a caller can tell
// which entry was matched even when its template could not be used.
TEST_F(EntityTemplateLookup, TheMetadataTemplateComesFirstThenTheRegisteredTemplate)
{
    const auto usable = Engine::DataAsset::Create<Korvane::PlayerCharacterEntityMetaData>("usable");
    usable->SetRemoteEntityPrefab(Reference("templates/knight.json"));
    const auto unusable = Engine::DataAsset::Create<Korvane::PlayerCharacterEntityMetaData>("unusable");
    // No file is written under this name, so the reference is well formed but leads to nothing.
    unusable->SetRemoteEntityPrefab(Reference("templates/gone.json"));
    const Engine::Ref<Korvane::PlayerCharacterEntityMetaData> metas[] = {usable, unusable};
    GameInstance::AddPlayerCharacterEntityMetaDataList(metas);
    // This file does not exist either, yet the lookup below still succeeds for id 77: only the
    // metadata reference is checked against the catalog, while a registered reference is handed
    // back as it is.
    GameInstance::RemotePlayerCharacterEntities().insert_or_assign(77, Reference("templates/rogue.json"));

    struct Case {
        std::int32_t entityId;
        bool found;
        const char* key;
        std::int32_t metaDataId;
    };
    // The cases are, in order: metadata with a loadable template, metadata with a missing one, an
    // id known only to the registered templates, and an id known to neither. The second reports
    // false but keeps the metadata id, while the last two give 0.
    for (const Case& c : {Case{usable->DataId(), true, "templates/knight.json", usable->DataId()},
                          Case{unusable->DataId(), false, "", unusable->DataId()},
                          Case{77, true, "templates/rogue.json", 0}, Case{78, false, "", 0}}) {
        SCOPED_TRACE(c.entityId);
        Korvane::PlayerCharacterData data;
        data.SetEntityId(c.entityId);
        Reference found;
        // Starts at a value no case expects, so the check fails if the lookup leaves the output
        // untouched.
        std::int32_t metaDataId = -1;
        EXPECT_EQ(Korvane::PlayerCharacterDataExtensions::TryGetEntityRemotePrefab(data, found, metaDataId), c.found);
        EXPECT_EQ(found.RuntimeKey(), c.key);
        EXPECT_EQ(metaDataId, c.metaDataId);
    }
}

using Korvane::PendingMode;

// The model stays inactive: the look component only records what it is asked to show until it first runs.
TEST_F(EntityTemplateLookup, AppearanceSetUpShowsTheRecordOrTheBasesAndCanWriteThemBack)
{
    Engine::SceneObject& body = Engine::CreateObject("survivor");
    body.SetActive(false);
    auto& model = body.AddComponent<Korvane::TpsCharacterModel>();
    Engine::SceneObject& parts = Engine::CreateObject("parts", body.GetTransform());
    // The component sits on a child of the model's object, so the set-up, which is given only the
    // model, has to search below it.
    auto& look = parts.AddComponent<Korvane::PlayerCharacterAppearancesComponent>();

    Korvane::PlayerCharacterData record;
    record.SetEntityId(77);
    // Six distinct nonzero values, so a swapped or dropped field changes the string compared
    // below.
    const Korvane::CharacterAppearances chosen{3, 4, 5, 6, 7, 8};
    record.SetAppearances(chosen);
    Korvane::PlayerCharacterDataExtensions::SetupModelAppearances(&model, record);
    EXPECT_EQ(look.PendingRequest(), PendingMode::Changes);
    EXPECT_EQ(look.CurrentAppearances.ToString(), chosen.ToString());

    // With the last argument false the model is asked to show its bases but the record keeps the
    // player's choice. With true, the bases are also written back, turning 3 to 8 into six zeros.
    Korvane::PlayerCharacterDataExtensions::SetupModelBaseAppearances(&model, record, false);
    EXPECT_EQ(look.PendingRequest(), PendingMode::UseBase);
    EXPECT_EQ(record.Appearances().ToString(), chosen.ToString());
    Korvane::PlayerCharacterDataExtensions::SetupModelBaseAppearances(&model, record, true);
    EXPECT_EQ(record.Appearances().ToString(), "0_0_0_0_0_0");

    // A model without the look component, or none at all, leaves the record alone.
    record.SetAppearances(chosen);
    Engine::SceneObject& bare = Engine::CreateObject("bare");
    bare.SetActive(false);
    auto& bareModel = bare.AddComponent<Korvane::TpsCharacterModel>();
    // Write-back is requested for both targets, since that is the path that could wipe the record:
    // with nothing to show the bases on, the saved choice has to survive.
    for (Korvane::BaseCharacterModel* target :
         {static_cast<Korvane::BaseCharacterModel*>(&bareModel), static_cast<Korvane::BaseCharacterModel*>(nullptr)}) {
        Korvane::PlayerCharacterDataExtensions::SetupModelBaseAppearances(target, record, true);
        Korvane::PlayerCharacterDataExtensions::SetupModelDefaultAppearances(target, record, true);
        Korvane::PlayerCharacterDataExtensions::SetupModelAppearances(target, record);
        EXPECT_EQ(record.Appearances().ToString(), chosen.ToString());
    }
}

// The entity's body-part and blend-shape components sit beside the entity, outside the copied model.
TEST_F(EntityTemplateLookup, APreviewCarriesItsEntitysBodyPartsAndShapesAndShowsTheSavedChoice)
{
    // The file is added after the catalog was created, so the catalog has to find it at lookup
    // time. "#face:" refers to the object whose id is "face", two levels below the root that
    // carries the component.
    std::ofstream(_root / "templates/walker.json") << R"({
      "name": "Walker",
      "components": [
        {"$type": "Korvane.PlayerCharacterEntity"},
        {"$type": "Korvane.PlayerCharacterBodyPartComponent", "modelSettingId": "HAT", "colorSettingId": "HAT_COLOR",
         "options": [{"defaultTitle": "Cap", "colors": [{"defaultTitle": "Red"}, {"defaultTitle": "Blue"}]},
                     {"defaultTitle": "Bare"}]},
        {"$type": "Korvane.PlayerCharacterBlendshapeComponent", "settingIdPrefix": "FACE_",
         "skinnedMeshRenderer": "#face:Engine.SkinnedMeshRenderer", "options": [{"blendshapeName": "Nose"}]}
      ],
      "children": [{"name": "Model", "components": [{"$type": "Korvane.TpsCharacterModel"}],
                    "children": [{"id": "face", "name": "Face", "components": [{"$type": "Engine.SkinnedMeshRenderer"}]}]}]
    })";
    GameInstance::RemotePlayerCharacterEntities().insert_or_assign(91, Reference("templates/walker.json"));
    Engine::SceneObject& previews = Engine::CreateObject("previews");
    Korvane::PlayerCharacterData record;
    record.SetEntityId(91);
    Korvane::BaseCharacterModel* model =
        Korvane::PlayerCharacterDataExtensions::InstantiateModel(record, previews.GetTransform());
    ASSERT_NE(model, nullptr);
    // The template puts these components on its root, but they are expected on the object that
    // owns the returned model.
    const auto part = model->Owner().GetComponent<Korvane::PlayerCharacterBodyPartComponent>();
    const auto shape = model->Owner().GetComponent<Korvane::PlayerCharacterBlendshapeComponent>();
    ASSERT_TRUE(part && shape);
    EXPECT_EQ(part->modelSettingId, "HAT");
    EXPECT_EQ(part->MaxModelOptions(), 2);
    ASSERT_TRUE(shape->skinnedMeshRenderer);
    // The face's parent has to be the copied model itself. A reference still aimed at the template
    // would make a preview deform a mesh that is not on screen.
    EXPECT_EQ(shape->skinnedMeshRenderer->Owner().GetTransform().Parent(), &model->Owner().GetTransform())
        << "the preview shapes its own mesh, not the template's";
    EXPECT_TRUE(shape->IsSetupProperly());

    // The choices are stored in the record under hashed setting ids taken from the components, so
    // writer and reader agree on the key. Only the colour is written; the model setting stays
    // unset.
    Korvane::PlayerCharacterDataExtensions::SetPublicInt32(record, part->GetHashedColorSettingId(), 1);
    Korvane::PlayerCharacterDataExtensions::SetPublicFloat32(record, shape->GetHashedSettingId(shape->options[0]),
                                                             0.4f);
    // With no model choice saved, option 0 (Cap) is used, and colour 1 is its second entry, Blue.
    // The shape gives back exactly the 0.4 that was stored.
    Korvane::PlayerCharacterDataExtensions::SetupModelBodyParts(model, record);
    EXPECT_EQ(part->GetModel(), 0);
    EXPECT_EQ(part->GetColor(), 1);
    EXPECT_EQ(shape->GetData(0), 0.4f);
    // Passes if it returns without crashing: a missing model is accepted and there is nothing to
    // check afterwards.
    Korvane::PlayerCharacterDataExtensions::SetupModelBodyParts(nullptr, record);
}

}  // namespace
