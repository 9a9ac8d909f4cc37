/*
 * Starts a new GameInstance as the singleton before each data test and gives it a generated
 * default damage element.
 */
#include "data_fixtures.h"

#include "engine/base/describe.h"

namespace Korvane::Testing {

void DataTest::SetUp()
{
    EngineTest::SetUp();
    instance = Engine::MakeShared<GameInstance>();
    GameInstance::SetSingleton(instance);
    physical = Engine::DataAsset::Create<DamageElement>();
    physical->GenerateDefaultDamageElement({});
    instance->defaultDamageElement = physical;
}

Engine::Ref<FixtureItem> DataTest::MakeItem(std::string name, Korvane::ItemType type)
{
    Engine::Ref<FixtureItem> item = Make<FixtureItem>(std::move(name));
    // ItemType() returns this field, so it decides the kind callers see.
    item->type = type;
    return item;
}

DESCRIBE(FixtureItem, BaseItem, FIELDS(type));

}  // namespace Korvane::Testing
