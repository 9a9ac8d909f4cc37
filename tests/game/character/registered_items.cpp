/*
 * Fills the shared game registry with two plain stackable items, so that tests built on this
 * fixture can use them.
 */
#include "registered_items.h"

#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "game/instance/game_instance.h"

#include <vector>

namespace Korvane::Testing {

void RegisteredItemsTest::SetUp()
{
    // The base set-up has to run first, because it prepares the fresh state that the items are
    // then registered in.
    EngineTest::SetUp();
    beans = Engine::DataAsset::Create<PlainItem>("canned_beans");
    beans->type = Korvane::ItemType::Potion;
    beans->maxStack = 20;
    rounds = Engine::DataAsset::Create<PlainItem>("rifle_rounds");
    rounds->type = Korvane::ItemType::Ammo;
    rounds->maxStack = 60;
    std::vector<Engine::Ref<BaseItem>> items{beans, rounds};
    GameInstance::AddItems(items);
}

DESCRIBE(PlainItem, BaseItem, FIELDS(type));

}  // namespace Korvane::Testing
