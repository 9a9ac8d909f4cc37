#include "game/instance/game_database.h"
#include "engine/base/describe.h"
#include "engine/scene/object_lifetime.h"
#include "game/data/currency.h"
#include "game/data/faction.h"
#include "game/data/items/item_craft.h"
#include "game/data/items/weapon_item.h"
#include "game/instance/field_search.h"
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
    Engine::Ref<Korvane::WeaponItem> direct;
    std::vector<Engine::Ref<Korvane::BaseItem>> items;
    Engine::Ref<SearchRoot> loop;
};

/// Registers its lists, then fails as a broken download would.
class FailingDatabase : public Korvane::GameDatabase {
protected:
    Engine::Task<void> LoadDataImplement(Engine::Ref<Korvane::GameInstance> gameInstance) override
    {
        co_await GameDatabase::LoadDataImplement(gameInstance);
        throw std::runtime_error("the data pack is damaged");
    }
};

DESCRIBE(SearchRoot, Korvane::Currency, FIELDS(direct, items, loop));
DESCRIBE(FailingDatabase, Korvane::GameDatabase);

}  // namespace DatabaseFixture

namespace {

using Korvane::GameDatabase;
using Korvane::GameInstance;

class GameDatabaseTest : public Engine::Testing::SceneTest {
protected:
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
    StepFrames(2);
    EXPECT_EQ(raised, 1) << "raised once per loading";
    // With no home scene authored, the empty name goes to the scene loader, which finds nothing.
    Engine::Testing::ExpectLoggedError("scenes/.json");
}

TEST_F(GameDatabaseTest, AFailedLoadKeepsWhatItRegisteredAndOpensNothing)
{
    const auto scrap = Make<Korvane::Currency>("scrap");
    const auto database = Engine::DataAsset::Create<DatabaseFixture::FailingDatabase>();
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
    StepFrames(3);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(GameInstance::Currencies().contains(scrap->DataId()));
    EXPECT_FALSE(GameInstance::Items().contains(instance.defaultWeaponItem->DataId())) << "no second phase";
}

TEST_F(GameDatabaseTest, LoadReferredDataWritesBackWhatTheReferencesReached)
{
    const auto zeta = Make<Korvane::WeaponItem>("zeta");
    const auto alpha = Make<Korvane::WeaponItem>("alpha");
    const auto scrap = Make<Korvane::Currency>("scrap");
    const auto formula = Make<Korvane::ItemCraftFormula>("formula");
    formula->itemCraft.craftingItem = zeta;
    formula->itemCraft.requireItems = {Korvane::ItemAmount{alpha, 1, 2}};
    formula->itemCraft.requireCurrencies = {Korvane::CurrencyAmount{scrap, 3}};
    const auto second = Make<Korvane::Faction>("b-faction");
    const auto first = Make<Korvane::Faction>("a-faction");

    const auto database = Engine::DataAsset::Create<GameDatabase>();
    database->itemCraftFormulas = {formula};
    database->factions = {second, first};
    database->LoadReferredData();

    std::vector<std::string> items;
    for (const auto& item : database->items)
        items.push_back(item->Id());
    // Sorted by id: each item with its bound copy.
    EXPECT_EQ(items, (std::vector<std::string>{"alpha", "alpha_BOUND", "zeta", "zeta_BOUND"}));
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
    root->items = {weapon, nullptr, weapon};
    root->loop = inner;
    inner->loop = root;
    inner->direct = weapon;

    std::vector<Korvane::FieldSourceInfo> found;
    Korvane::ReflectionUtils::FindFieldsOfTypeRecursive(Engine::InstanceOf(*root), &Engine::TypeOf<Korvane::BaseItem>(),
                                                        found);
    std::vector<std::string> names;
    for (const Korvane::FieldSourceInfo& info : found)
        names.push_back(std::string(info.Field->Name()) + "@" +
                        (info.Source.address == root.Get() ? std::string("root") : std::string("inner")));
    // A weapon field derives from the item class; the list elements are weapons, not exactly items, so they are
    // searched instead of recorded; the cycle is walked once.
    EXPECT_EQ(names, (std::vector<std::string>{"direct@root", "direct@inner"}));

    found.clear();
    Korvane::ReflectionUtils::FindFieldsOfTypeRecursive(Engine::InstanceOf(*root),
                                                        &Engine::TypeOf<Korvane::WeaponItem>(), found);
    std::size_t listHits = 0;
    for (const Korvane::FieldSourceInfo& info : found)
        listHits += info.Field->Name() == "items" ? 1 : 0;
    EXPECT_EQ(listHits, 2u);
}

}  // namespace
