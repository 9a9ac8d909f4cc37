#include "engine/assets/asset_catalog.h"
#include "engine/base/log.h"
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
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") / "content";
}

/// Collects the warnings and errors logged while it lives.
class LogCapture {
public:
    LogCapture()
        : _id(Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view tag, std::string_view text) {
              if (level == Engine::LogLevel::Info)
                  return;
              std::lock_guard lock(_mutex);
              _lines.push_back(std::string(tag) + ": " + std::string(text));
          }))
    {}
    ~LogCapture() { Engine::Log::RemoveListener(_id); }
    std::vector<std::string> Lines()
    {
        std::lock_guard lock(_mutex);
        return _lines;
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _lines;
    Engine::Log::ListenerId _id;
};

template <class T>
bool RegisterAs(const Engine::Ref<Engine::Object>& asset, void (*add)(std::span<const Engine::Ref<T>>))
{
    const Engine::Ref<T> data = asset.As<T>();
    if (!data)
        return false;
    const Engine::Ref<T> list[] = {data};
    add(list);
    return true;
}

bool RegisterNpcs(const Engine::Ref<Engine::Object>& asset)
{
    const Engine::Ref<NpcDatabase> database = asset.As<NpcDatabase>();
    if (database)
        GameInstance::AddMapNpcs(database->maps);
    return static_cast<bool>(database);
}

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
    LogCapture log;
    Engine::AssetCatalog catalog({ContentRoot()});
    std::vector<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ContentRoot() / "data")) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            keys.push_back(std::filesystem::relative(entry.path(), ContentRoot()).generic_string());
    }
    std::sort(keys.begin(), keys.end());
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        Engine::Ref<Engine::Object> asset;
        ASSERT_NO_THROW(asset = catalog.Load(key));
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
            RegisterAs<BaseSkill>(asset, &GameInstance::AddSkills) ||
            RegisterAs<GuildSkill>(asset, &GameInstance::AddGuildSkills) ||
            RegisterAs<ItemCraftFormula>(asset,
                                         [](std::span<const Engine::Ref<ItemCraftFormula>> formulas) {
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
            static_cast<bool>(asset.As<CashShopDatabase>());
        EXPECT_TRUE(registered) << "no registry takes " << key;
    }
    EXPECT_EQ(log.Lines(), std::vector<std::string>());

    // References between files resolve to the registered objects.
    const Engine::Ref<Attribute> endurance = catalog.Load<Attribute>("data/attributes/endurance.json");
    ASSERT_EQ(endurance->increaseResistances.size(), 1u);
    EXPECT_TRUE(endurance->increaseResistances[0].damageElement ==
                catalog.Load<DamageElement>("data/damage_elements/infection.json"));
    EXPECT_TRUE(GameInstance::StatusEffects().contains(BaseGameData::MakeDataId("infected")));
    const Engine::Ref<BaseCharacter> survivor = catalog.Load<BaseCharacter>("data/characters/survivor.json");
    EXPECT_TRUE(survivor->ExpTable() == catalog.Load<ExpTable>("data/exp_tables/survivor.json"));
    EXPECT_EQ(survivor->ExpTable()->GetNextLevelExp(1), 100);
    EXPECT_EQ(GameInstance::Attributes().at(BaseGameData::MakeDataId("survival"))->CannotReset(), true);
}

TEST_F(GameContentTest, AMisspeltFieldNamesItsFileAndField)
{
    const std::filesystem::path root = Engine::Testing::ScratchFolder("dravel-game-content");
    std::filesystem::create_directories(root / "data");
    std::ofstream(root / "data" / "bleeding.json")
        << R"({"$type": "Korvane.StatusEffect", "buff": {"duraton": {"baseAmount": 3}}})";
    std::ofstream(root / "data" / "strength.json")
        << R"({"$type": "Korvane.Attribute", "increaseDamages": [{"damageElement": "data/missing.json"}]})";
    Engine::AssetCatalog catalog({root});
    try {
        catalog.Load("data/bleeding.json");
        ADD_FAILURE() << "a misspelt field loaded";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("bleeding.json"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("buff.duraton"), std::string::npos) << error.what();
    }
    try {
        catalog.Load("data/strength.json");
        ADD_FAILURE() << "a broken reference loaded";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("strength.json"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("increaseDamages[0].damageElement"), std::string::npos)
            << error.what();
    }
    std::filesystem::remove_all(root);
}

}  // namespace
