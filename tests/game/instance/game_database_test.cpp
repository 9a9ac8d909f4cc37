/*
 * Runs GameDatabase through the start-up of a GameInstance and checks what lands in the static
 * tables, in which order, and what happens when loading fails; two further tests cover writing
 * referenced data back into the lists and the recursive field search. The start-up tests share one
 * sequence: create an inactive object, add and configure the GameInstance, activate the object,
 * then step frames so the loading can run. A hook on the preparing of data objects records the
 * registration order. The fixture types at the top supply a cyclic graph and a database that fails
 * half-way.
 */
#include "game/instance/game_database.h"
#include "engine/base/describe.h"
#include "engine/scene/object_lifetime.h"
#include "game/core/dev_ext_utils.h"
#include "game/core/reflection_utils.h"
#include "game/data/attribute.h"
#include "game/data/character_appearance.h"
#include "game/data/currency.h"
#include "game/data/damage_element.h"
#include "game/data/faction.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/harvestable.h"
#include "game/data/items/item_craft.h"
#include "game/data/items/weapon_item.h"
#include "game/data/player_cosmetics.h"
#include "game/data/skills/guild_skill.h"
#include "game/data/skills/skill.h"
#include "game/data/status_effect.h"
#include "game/instance/game_instance.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace DatabaseFixture {

/// A graph for the field search: a direct field of a derived type, a list of the base type and a cycle back.
class SearchRoot : public Korvane::Currency {
public:
    // The declared types matter to the search: this field's type derives from BaseItem, while the
    // list below is declared with BaseItem itself and filled with weapons.
    Engine::Ref<Korvane::WeaponItem> direct;
    std::vector<Engine::Ref<Korvane::BaseItem>> items;
    Engine::Ref<SearchRoot> loop;
};

/// Registers its lists, then fails as a broken download would.
class FailingDatabase : public Korvane::GameDatabase {
protected:
    Engine::Task<void> LoadDataImplement(Engine::Ref<Korvane::GameInstance> gameInstance) override
    {
        // The base loading has to finish first, so that the lists are in the tables when the
        // exception leaves the task. Throwing earlier would leave nothing for the test to find
        // registered.
        co_await GameDatabase::LoadDataImplement(gameInstance);
        throw std::runtime_error("the data pack is damaged");
    }
};

/// The ids of the data objects as they are prepared, while `recording` is on.
std::vector<std::string> prepared;
// The hook below is not removed again in this file, so it also runs for data prepared outside the
// order test; the flag keeps those ids out of the list.
bool recording = false;

void PrepareRelatesData_Record(Korvane::BaseGameData& data)
{
    if (recording)
        prepared.push_back(data.Id());
}

// Joined to the base class, the hook sees objects of the derived types too, which is how a single
// function can record attributes, items and factions in one sequence.
DEV_EXT_INSTANCE_HOOK(Korvane::BaseGameData, "PrepareRelatesData", &PrepareRelatesData_Record);

// The search reads fields through this description, so a field has to be listed here to be found.
DESCRIBE(SearchRoot, Korvane::Currency, FIELDS(direct, items, loop));
DESCRIBE(FailingDatabase, Korvane::GameDatabase);

}  // namespace DatabaseFixture

namespace {

using Korvane::GameDatabase;
using Korvane::GameInstance;

class GameDatabaseTest : public Engine::Testing::SceneTest {
protected:
    // With no id given, Id() answers with the asset name, which is why the expected lists below
    // can use the names passed here.
    template <class T>
    static Engine::Ref<T> Make(std::string name, std::string id = {})
    {
        Engine::Ref<T> data = Engine::DataAsset::Create<T>(std::move(name));
        data->id = std::move(id);
        return data;
    }
};

TEST_F(GameDatabaseTest, AnEmptyDatabaseStillCompletesWithTheStockWeapons)
{
    int raised = 0;
    Engine::SceneObject& object = Engine::CreateObject("Game");
    // Kept inactive until the database and the listener are in place, because activating it is
    // what starts the loading.
    object.SetActive(false);
    GameInstance& instance = object.AddComponent<GameInstance>();
    instance.gameDatabase = Engine::DataAsset::Create<GameDatabase>();
    GameInstance::OnGameDataLoadedEvent().AddListener(object, [&] { ++raised; });
    object.SetActive(true);
    StepFrame();
    EXPECT_EQ(raised, 1);
    // The default weapon and its bound copy; the monster weapon is the same object.
    EXPECT_EQ(GameInstance::Items().size(), 2u);
    EXPECT_TRUE(GameInstance::Items().contains(instance.defaultWeaponItem->DataId()));
    // Further frames would show an event that is raised again after loading has finished.
    StepFrames(2);
    EXPECT_EQ(raised, 1) << "raised once per loading";
    // With no home scene authored, the empty name goes to the scene loader, which finds nothing.
    Engine::Testing::ExpectLoggedError("scenes/.json");
}

TEST_F(GameDatabaseTest, TheListsRegisterInTheirFixedOrder)
{
    const auto database = Engine::DataAsset::Create<GameDatabase>();
    // Listed against the order, so only the database's own order can sort them.
    database->factions = {Make<Korvane::Faction>("faction")};
    database->harvestables = {Make<Korvane::Harvestable>("harvestable")};
    database->characterAppearances = {Make<Korvane::CharacterAppearance>("appearance")};
    database->statusEffects = {Make<Korvane::StatusEffect>("status")};
    database->guildSkills = {Make<Korvane::GuildSkill>("guild-skill")};
    database->playerTitles = {Make<Korvane::PlayerTitle>("title")};
    database->playerFrames = {Make<Korvane::PlayerFrame>("frame")};
    database->playerIcons = {Make<Korvane::PlayerIcon>("icon")};
    database->skills = {Make<Korvane::Skill>("skill")};
    database->ammoTypes = {Make<Korvane::AmmoType>("ammo-type")};
    database->weaponTypes = {Make<Korvane::WeaponType>("weapon-type")};
    database->armorTypes = {Make<Korvane::ArmorType>("armor-type")};
    database->itemCraftFormulas = {Make<Korvane::ItemCraftFormula>("formula")};
    database->items = {Make<Korvane::WeaponItem>("item")};
    database->damageElements = {Make<Korvane::DamageElement>("element")};
    database->currencies = {Make<Korvane::Currency>("currency")};
    database->attributes = {Make<Korvane::Attribute>("attribute")};

    Engine::SceneObject& object = Engine::CreateObject("Game");
    object.SetActive(false);
    GameInstance& instance = object.AddComponent<GameInstance>();
    instance.gameDatabase = database;
    // No scene file has this name, so opening the home scene after loading ends in the logged
    // error expected at the end of the test, and no scene replaces the one under test.
    instance.homeScene.SetSceneName("nowhere");
    // The list is shared by the whole program, so ids left from an earlier recording have to go
    // before this one starts.
    DatabaseFixture::prepared.clear();
    DatabaseFixture::recording = true;
    object.SetActive(true);
    StepFrame();
    // Switched off once the loading frame is over, so the list holds only what that frame
    // prepared.
    DatabaseFixture::recording = false;

    // Each item is followed by its weapon type (a weapon without one takes the game's default type) and its bound
    // copy; after the lists come the stock weapon, whose default type is known by then, and its copy.
    EXPECT_EQ(DatabaseFixture::prepared, (std::vector<std::string>{"attribute",
                                                                   "currency",
                                                                   "element",
                                                                   "item",
                                                                   "<UNKNOW_WEAPON>",
                                                                   "item_BOUND",
                                                                   "formula",
                                                                   "armor-type",
                                                                   "weapon-type",
                                                                   "ammo-type",
                                                                   "skill",
                                                                   "icon",
                                                                   "frame",
                                                                   "title",
                                                                   "guild-skill",
                                                                   "status",
                                                                   "appearance",
                                                                   "harvestable",
                                                                   "faction",
                                                                   "<DEFAULT_WEAPON>",
                                                                   "<DEFAULT_WEAPON>_BOUND"}));
    Engine::Testing::ExpectLoggedError("scenes/nowhere.json");
    StepFrames(2);
}

TEST_F(GameDatabaseTest, AFailedLoadKeepsWhatItRegisteredAndOpensNothing)
{
    const auto scrap = Make<Korvane::Currency>("scrap");
    const auto database = Engine::DataAsset::Create<DatabaseFixture::FailingDatabase>();
    // The currency goes in through the ordinary list, so the base loading registers it before the
    // failure.
    database->currencies = {scrap};
    int raised = 0;
    Engine::SceneObject& object = Engine::CreateObject("Game");
    object.SetActive(false);
    GameInstance& instance = object.AddComponent<GameInstance>();
    instance.gameDatabase = database;
    instance.homeScene.SetSceneName("nowhere");
    GameInstance::OnGameDataLoadedEvent().AddListener(object, [&] { ++raised; });
    Engine::Testing::ExpectLoggedError("the data pack is damaged");
    object.SetActive(true);
    // Several frames, so that a completion event arriving late would still be counted.
    StepFrames(3);
    EXPECT_EQ(raised, 0);
    // A failure does not roll the tables back: what was registered before it stays. The default
    // weapon is added only after the database has finished, so its absence on the next line shows
    // that start-up stopped there.
    EXPECT_TRUE(GameInstance::Currencies().contains(scrap->DataId()));
    EXPECT_FALSE(GameInstance::Items().contains(instance.defaultWeaponItem->DataId())) << "no second phase";
}

TEST_F(GameDatabaseTest, LoadReferredDataWritesBackWhatTheReferencesReached)
{
    // Created, and later referenced by the formula, with zeta ahead of alpha, so the sorted result
    // cannot come from either of those orders by chance.
    const auto zeta = Make<Korvane::WeaponItem>("zeta");
    const auto alpha = Make<Korvane::WeaponItem>("alpha");
    const auto scrap = Make<Korvane::Currency>("scrap");
    const auto formula = Make<Korvane::ItemCraftFormula>("formula");
    // The formula is the only way to these three objects: zeta is its product, alpha a material
    // and scrap part of its price. None of them is put in a list of the database, so they can
    // appear there only by being written back.
    formula->itemCraft.craftingItem = zeta;
    formula->itemCraft.requireItems = {Korvane::ItemAmount{alpha, 1, 2}};
    formula->itemCraft.requireCurrencies = {Korvane::CurrencyAmount{scrap, 3}};
    // The faction listed first has the later id, so sorting this list by id would turn it round
    // and fail the last check.
    const auto second = Make<Korvane::Faction>("b-faction");
    const auto first = Make<Korvane::Faction>("a-faction");

    const auto database = Engine::DataAsset::Create<GameDatabase>();
    database->itemCraftFormulas = {formula};
    database->factions = {second, first};
    // Called directly, with no GameInstance component and no frame step. It registers what the
    // lists hold, which pulls in what they refer to, and then fills the lists from the tables.
    database->LoadReferredData();

    std::vector<std::string> items;
    for (const auto& item : database->items)
        items.push_back(item->Id());
    // Sorted by id: each item with its bound copy.
    EXPECT_EQ(items, (std::vector<std::string>{"alpha", "alpha_BOUND", "zeta", "zeta_BOUND"}));
    // Guards the access to the first element below.
    ASSERT_EQ(database->currencies.size(), 1u);
    EXPECT_EQ(database->currencies[0], scrap);
    // Factions keep the registration order.
    EXPECT_EQ(database->factions, (std::vector<Engine::Ref<Korvane::Faction>>{second, first}));
}

TEST_F(GameDatabaseTest, TheFieldSearchFindsDerivedFieldsAndExactListElements)
{
    const auto root = Make<DatabaseFixture::SearchRoot>("root");
    const auto inner = Make<DatabaseFixture::SearchRoot>("inner");
    const auto weapon = Make<Korvane::WeaponItem>("weapon");
    root->direct = weapon;
    // The same weapon twice with a null between them: the search has to pass over the null, and
    // the repeat shows whether equal elements are recorded separately.
    root->items = {weapon, nullptr, weapon};
    root->loop = inner;
    // Closes the cycle from root to inner and back, so a search that did not remember visited
    // objects would never end.
    inner->loop = root;
    inner->direct = weapon;

    std::vector<Korvane::FieldSourceInfo> found;
    Korvane::ReflectionUtils::FindFieldsOfTypeRecursive(Engine::InstanceOf(*root), Engine::TypeOf<Korvane::BaseItem>(),
                                                        found);
    std::vector<std::string> names;
    // Both objects have the same type and field names, so the owner is told apart by address;
    // anything that is not root is labelled inner.
    for (const Korvane::FieldSourceInfo& info : found)
        names.push_back(std::string(info.Field->Name()) + "@" +
                        (info.Source.address == root.Get() ? std::string("root") : std::string("inner")));
    // A weapon field derives from the item class; the list elements are weapons, not exactly items, so they are
    // searched instead of recorded; the cycle is walked once.
    EXPECT_EQ(names, (std::vector<std::string>{"direct@root", "direct@inner"}));

    // Emptied so that hits of the first search cannot be counted in the second.
    found.clear();
    Korvane::ReflectionUtils::FindFieldsOfTypeRecursive(Engine::InstanceOf(*root),
                                                        Engine::TypeOf<Korvane::WeaponItem>(), found);
    std::size_t listHits = 0;
    // Now the elements are exactly of the type searched for, so each one is recorded under the
    // name of its list: two weapons give 2, the null gives nothing and the repeat is not merged.
    // Filtering by name leaves out hits on other fields, such as direct.
    for (const Korvane::FieldSourceInfo& info : found)
        listHits += info.Field->Name() == "items" ? 1 : 0;
    EXPECT_EQ(listHits, 2u);
    inner->loop = nullptr;  // shared records in a cycle would keep each other
}

}  // namespace
