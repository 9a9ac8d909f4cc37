/*
 * Loads the game's shipped data files and checks that they register without complaint, then feeds
 * the loader broken files and checks that its errors point to the right place. An asset goes from
 * AssetCatalog::Load, which reads JSON into a typed object, to the GameInstance registry for its
 * type. LogCapture listens to the log meanwhile, because some faults are only logged and not
 * thrown. The tests with broken files write them to scratch folders, so the real content is not
 * touched.
 */
#include "engine/assets/asset_catalog.h"
#include "engine/base/log.h"
#include "engine/scene/scene_manager.h"
#include "game/data/attribute.h"
#include "game/data/base_character.h"
#include "game/data/character_appearance.h"
#include "game/data/character_sound_data.h"
#include "game/data/currency.h"
#include "game/data/damage_element.h"
#include "game/data/faction.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/base_item.h"
#include "game/data/items/cash_shop.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/harvestable.h"
#include "game/data/items/item_craft.h"
#include "game/data/items/item_drop.h"
#include "game/data/items/item_refine.h"
#include "game/data/items/weapon_ability.h"
#include "game/data/player_cosmetics.h"
#include "game/data/settings/warp_portal_database.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/guild_skill.h"
#include "game/data/status_effect.h"
#include "game/data/world/map_info.h"
#include "game/data/world/npc_dialog_base.h"
#include "game/data/world/quest.h"
#include "game/entities/combat/damage_info.h"
#include "game/instance/exp_table.h"
#include "game/instance/game_instance.h"
#include "support/engine_test.h"
#include "support/logged_errors.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace Korvane;

std::filesystem::path ContentRoot()
{
    // Without the variable the content is looked for below the working directory, so the test then
    // has to be started from the source folder. The null check matters because a path cannot be
    // built from a null pointer.
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") / "content";
}

/// Collects the warnings and errors logged while it lives.
class LogCapture {
public:
    // The listener keeps a pointer to this object, so the object must stay where it is until the
    // destructor removes the listener.
    LogCapture()
        : _id(Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view tag, std::string_view text) {
              // Information lines are normal during a load. Any other level is kept.
              if (level == Engine::LogLevel::Info)
                  return;
              // The lock lets lines arrive from another thread while a test reads them.
              std::lock_guard lock(_mutex);
              _lines.push_back(std::string(tag) + ": " + std::string(text));
          }))
    {}
    ~LogCapture() { Engine::Log::RemoveListener(_id); }
    std::vector<std::string> Lines()
    {
        std::lock_guard lock(_mutex);
        // Returns a copy made under the lock, so the caller can go through it while logging goes
        // on.
        return _lines;
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _lines;
    // Declared last on purpose: members are built in this order, so the mutex and the list exist
    // before the listener is added and can be called.
    Engine::Log::ListenerId _id;
};

// Tries one type: a cast that fails returns false and registers nothing, which lets the caller
// chain attempts with ||. True means the type matched and the asset was handed to add, which
// itself reports nothing back.
template <class T>
bool RegisterAs(const Engine::Ref<Engine::Object>& asset, void (*add)(std::span<const Engine::Ref<T>>))
{
    const Engine::Ref<T> data = asset.As<T>();
    if (!data)
        return false;
    // The registries take a span, so the asset is wrapped in a list of one. It lives on the stack
    // and is valid only during the call to add.
    const Engine::Ref<T> list[] = {data};
    add(list);
    return true;
}

// An NPC database holds entries per map, so its maps are registered rather than the asset itself.
// That is why it cannot go through RegisterAs.
bool RegisterNpcs(const Engine::Ref<Engine::Object>& asset)
{
    const Engine::Ref<NpcDatabase> database = asset.As<NpcDatabase>();
    if (database)
        GameInstance::AddMapNpcs(database->maps);
    return static_cast<bool>(database);
}

// Same pattern as RegisterNpcs, for the warp portals of each map.
bool RegisterWarpPortals(const Engine::Ref<Engine::Object>& asset)
{
    const Engine::Ref<WarpPortalDatabase> database = asset.As<WarpPortalDatabase>();
    if (database)
        GameInstance::AddMapWarpPortals(database->maps);
    return static_cast<bool>(database);
}

using GameContentTest = Engine::Testing::EngineTest;

TEST_F(GameContentTest, EveryDataFileLoadsAndRegistersWithoutAWarning)
{
    // Has to exist before the first load, or early warnings would be missed.
    LogCapture log;
    Engine::AssetCatalog catalog({ContentRoot()});
    std::vector<std::string> keys;
    // Searches only below data, but keys are made relative to the content root, because that is
    // the form catalog.Load expects. So they begin with "data/".
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ContentRoot() / "data")) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            keys.push_back(std::filesystem::relative(entry.path(), ContentRoot()).generic_string());
    }
    // The file system gives no fixed order. Sorting makes a failure repeat at the same file.
    std::sort(keys.begin(), keys.end());
    // Without this a wrong folder with no JSON files would let the test pass with nothing loaded.
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        Engine::Ref<Engine::Object> asset;
        // Without an object there is nothing to register, so a file that does not load ends the
        // test. The trace above names it.
        ASSERT_NO_THROW(asset = catalog.Load(key));
        // The chain stops at the first type that fits, so an asset is registered at most once. The
        // later entries only check the type of assets that go into no registry here. A new kind of
        // data file needs a line in this chain, or its files fail the check below.
        const bool registered =
            RegisterAs<Attribute>(asset, &GameInstance::AddAttributes) ||
            RegisterAs<Currency>(asset, &GameInstance::AddCurrencies) ||
            RegisterAs<DamageElement>(asset, &GameInstance::AddDamageElements) ||
            RegisterAs<StatusEffect>(asset, &GameInstance::AddStatusEffects) ||
            RegisterAs<AmmoType>(asset, &GameInstance::AddAmmoTypes) ||
            RegisterAs<BaseItem>(asset, &GameInstance::AddItems) ||
            RegisterAs<WeaponType>(asset, &GameInstance::AddWeaponTypes) ||
            RegisterAs<ArmorType>(asset, &GameInstance::AddArmorTypes) ||
            RegisterAs<EquipmentSet>(asset, &GameInstance::AddEquipmentSets) ||
            RegisterAs<Faction>(asset, &GameInstance::AddFactions) ||
            RegisterAs<PlayerTitle>(asset, &GameInstance::AddPlayerTitles) ||
            RegisterAs<PlayerIcon>(asset, &GameInstance::AddPlayerIcons) ||
            RegisterAs<PlayerFrame>(asset, &GameInstance::AddPlayerFrames) ||
            RegisterAs<BaseSkill>(asset, &GameInstance::AddSkills) ||
            RegisterAs<GuildSkill>(asset, &GameInstance::AddGuildSkills) ||
            RegisterAs<GuildIcon>(asset, &GameInstance::AddGuildIcons) ||
            RegisterAs<ItemCraftFormula>(asset,
                                         [](std::span<const Engine::Ref<ItemCraftFormula>> formulas) {
                                             // This registry takes a further first argument, so a
                                             // lambda supplies it. It captures nothing, which lets
                                             // it turn into the plain function pointer RegisterAs
                                             // asks for.
                                             GameInstance::AddItemCraftFormulas(0, formulas);
                                         }) ||
            RegisterAs<BaseCharacter>(asset, &GameInstance::AddCharacters) ||
            RegisterAs<BaseMapInfo>(asset, &GameInstance::AddMapInfos) ||
            RegisterAs<Quest>(asset, &GameInstance::AddQuests) ||
            RegisterAs<Harvestable>(asset, &GameInstance::AddHarvestables) ||
            RegisterAs<BaseNpcDialog>(asset, &GameInstance::AddNpcDialogs) ||
            RegisterAs<Gacha>(asset, &GameInstance::AddGachas) ||
            RegisterAs<CharacterAppearance>(asset, &GameInstance::AddCharacterAppearances) || RegisterNpcs(asset) ||
            RegisterWarpPortals(asset) || static_cast<bool>(asset.As<ExpTable>()) ||
            static_cast<bool>(asset.As<ItemRefine>()) || static_cast<bool>(asset.As<DamageInfo>()) ||
            static_cast<bool>(asset.As<BaseWeaponAbility>()) || static_cast<bool>(asset.As<ItemDropTable>()) ||
            static_cast<bool>(asset.As<ItemRandomByWeightTable>()) ||
            static_cast<bool>(asset.As<BaseCharacterSoundData>()) || static_cast<bool>(asset.As<CashShopItem>()) ||
            static_cast<bool>(asset.As<CashPackage>()) || static_cast<bool>(asset.As<CashShopDatabase>()) ||
            // A pet's treats are held by the pet page that feeds them, not by a registry.
            (key.starts_with("data/pets/treats/") && static_cast<bool>(asset.As<BaseGameData>()));
        // The trailing text names the file, because the condition alone would only say false.
        EXPECT_TRUE(registered) << "no registry takes " << key;
    }
    // Compared with an empty list instead of calling empty(), so that a failure prints the logged
    // lines.
    EXPECT_EQ(log.Lines(), std::vector<std::string>());

    // References between files resolve to the registered objects.
    const Engine::Ref<Attribute> endurance = catalog.Load<Attribute>("data/attributes/endurance.json");
    // An ASSERT, because the next check reads element 0.
    ASSERT_EQ(endurance->increaseResistances.size(), 1u);
    // The reference was written in the attribute's file as a key. It has to lead to the same
    // element that loading the key directly gives.
    EXPECT_TRUE(endurance->increaseResistances[0].damageElement ==
                catalog.Load<DamageElement>("data/damage_elements/infection.json"));
    EXPECT_TRUE(GameInstance::StatusEffects().contains(BaseGameData::MakeDataId("infected")));
    const Engine::Ref<BaseCharacter> survivor = catalog.Load<BaseCharacter>("data/characters/survivor.json");
    // The class has a table of its own, so no default on the game instance is needed here.
    EXPECT_TRUE(survivor->ExpTable() == catalog.Load<ExpTable>("data/exp_tables/survivor.json"));
    EXPECT_EQ(survivor->ExpTable()->GetNextLevelExp(1), 100);
    // Looks the attribute up by hashed id, which shows that registering files it under its data
    // id.
    EXPECT_EQ(GameInstance::Attributes().at(BaseGameData::MakeDataId("survival"))->CannotReset(), true);
}

TEST_F(GameContentTest, AMisspeltFieldNamesItsFileAndField)
{
    // This folder is not removed by itself, so the test deletes it at the end. Unlike the scoped
    // folder in the next test, it stays behind if the body is left early.
    const std::filesystem::path root = Engine::Testing::ScratchFolder("dravel-game-content");
    std::filesystem::create_directories(root / "data");
    // The misspelling is the point of the test: an unknown field must be an error and not be
    // silently ignored.
    std::ofstream(root / "data" / "bleeding.json")
        << R"({"$type": "Korvane.StatusEffect", "buff": {"duraton": {"baseAmount": 3}}})";
    // Well-formed JSON whose reference leads to no file, so the fault lies in resolving it and not
    // in the fields.
    std::ofstream(root / "data" / "strength.json")
        << R"({"$type": "Korvane.Attribute", "increaseDamages": [{"damageElement": "data/missing.json"}]})";
    Engine::AssetCatalog catalog({root});
    try {
        catalog.Load("data/bleeding.json");
        // Reached only when Load did not throw. Without it a loader that accepts the file would
        // pass the test.
        ADD_FAILURE() << "a misspelt field loaded";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("bleeding.json"), std::string::npos) << error.what();
        // The path is dotted from the top of the file, so the nested field is named together with
        // its parent.
        EXPECT_NE(std::string(error.what()).find("buff.duraton"), std::string::npos) << error.what();
    }
    try {
        catalog.Load("data/strength.json");
        ADD_FAILURE() << "a broken reference loaded";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("strength.json"), std::string::npos) << error.what();
        // Inside a list the path also carries the index, here the first entry.
        EXPECT_NE(std::string(error.what()).find("increaseDamages[0].damageElement"), std::string::npos)
            << error.what();
    }
    std::filesystem::remove_all(root);
}

TEST_F(GameContentTest, AValueOutOfItsRangeNamesItsFileAndField)
{
    const Engine::Testing::ScopedScratchFolder scratch("dravel-content-ranges");
    const std::filesystem::path& root = scratch.Path();
    std::filesystem::create_directories(root / "data");
    // Builds an otherwise valid item, so the field under test is the only possible cause of an
    // error.
    const auto item = [](const char* fields) {
        return std::string(R"({"$type": "Korvane.PotionItem", "defaultTitle": "Bandage", )") + fields + "}";
    };
    // Puts a valid level first, so the level under test has index 1 and the error must count to
    // it. A path fixed at 0 would not pass.
    const auto refine = [](const char* level) {
        return std::string(R"({"$type": "Korvane.ItemRefine", "levels": [{"successRate": 0.5}, )") + level + "]}";
    };
    // The cases stand on both sides of a limit: a maxStack of 0 is refused and 1 loads, while a
    // success rate of 0 is still in range.
    const struct {
        std::string json;
        const char* field;  ///< Empty: in range, it loads.
    } cases[] = {
        {item(R"("maxStack": -5)"), "maxStack"},
        {item(R"("maxStack": 0)"), "maxStack"},
        {item(R"("maxStack": 1)"), ""},
        {refine(R"({"successRate": 1.5})"), "levels[1].successRate"},
        {refine(R"({"successRate": -0.01})"), "levels[1].successRate"},
        {refine(R"({"successRate": 1, "refineFailDecreaseLevels": -2})"), "levels[1].refineFailDecreaseLevels"},
        {refine(R"({"successRate": 0, "refineFailDecreaseLevels": 3})"), ""},
    };
    Engine::AssetCatalog catalog({root});
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Each case gets a file and key of its own, so an object the catalog already loaded cannot
        // answer for another case.
        const std::string key = "data/case" + std::to_string(i) + ".json";
        std::ofstream(root / key) << cases[i].json;
        // Cases that must load are done here. The code below expects an exception.
        if (*cases[i].field == '\0') {
            EXPECT_NO_THROW(catalog.Load(key)) << cases[i].json;
            continue;
        }
        try {
            catalog.Load(key);
            // ADD_FAILURE does not throw, so the loop goes on and reports the remaining cases too.
            ADD_FAILURE() << cases[i].json << " loaded";
        } catch (const Engine::AssetError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find(key), std::string::npos) << text;
            // The quotes and the colon are part of the search, so a longer path that merely
            // contains the field's name does not count.
            EXPECT_NE(text.find(std::string("field `") + cases[i].field + "`: "), std::string::npos) << text;
            EXPECT_NE(text.find("out of range"), std::string::npos) << text;
        }
    }
}

TEST_F(GameContentTest, ADropModelThatNamesNoFileIsAnErrorNamingTheItemAndTheField)
{
    const Engine::Testing::ScopedScratchFolder scratch("dravel-content-drop-model");
    const std::filesystem::path& root = scratch.Path();
    std::filesystem::create_directories(root / "data");
    std::filesystem::create_directories(root / "models");
    // Not a real model: the check asks only whether the file exists and does not read it.
    std::ofstream(root / "models" / "rock.glb") << "present";
    std::ofstream(root / "data" / "knife.json")
        << R"({"$type": "Korvane.PotionItem", "remoteDropModel": "models/knife.glb"})";
    std::ofstream(root / "data" / "rock.json")
        << R"({"$type": "Korvane.PotionItem", "remoteDropModel": "models/rock.glb"})";
    // Names no drop model at all, which is allowed and must not be logged.
    std::ofstream(root / "data" / "air.json") << R"({"$type": "Korvane.PotionItem"})";
    Engine::AssetCatalog catalog({root});
    // Registering an item looks for its model through this global catalog, so it has to be set
    // before AddItems runs.
    Engine::SceneManager::UseAssetCatalog(&catalog);
    LogCapture log;
    // Loading a file with a missing model succeeds. The fault is logged and the item still goes
    // through, so all three calls return true.
    for (const char* key : {"data/knife.json", "data/rock.json", "data/air.json"})
        ASSERT_TRUE(RegisterAs<BaseItem>(catalog.Load(key), &GameInstance::AddItems));
    // The catalog is a local variable, so the global pointer is cleared before it goes out of
    // scope.
    Engine::SceneManager::UseAssetCatalog(nullptr);
    Engine::Testing::ExpectLoggedError("field `remoteDropModel`: no such file");
    // One line for three items: only the knife is at fault. The ASSERT also guards the reads of
    // element 0 below.
    ASSERT_EQ(log.Lines().size(), 1u) << "a model that is there, or none named, is no fault";
    // The message must give the item's file, the field and the missing model together, enough to
    // find the fault without opening the files.
    EXPECT_NE(log.Lines()[0].find("data/knife.json: field `remoteDropModel`: no such file 'models/knife.glb'"),
              std::string::npos)
        << log.Lines()[0];
}

}  // namespace
