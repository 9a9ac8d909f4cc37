#pragma once

#include "engine/assets/data_asset.h"
#include "game/data/attribute.h"
#include "game/data/currency.h"
#include "game/data/damage_element.h"
#include "game/data/items/base_item.h"
#include "game/data/status_effect.h"
#include "game/instance/game_instance.h"
#include "support/engine_test.h"

#include <string>

namespace Korvane::Testing {

/// An item of a kind chosen per test: the item kinds themselves are written elsewhere.
class FixtureItem : public BaseItem {
public:
    Korvane::ItemType type = Korvane::ItemType::Junk;

    std::string TypeTitle() const override { return "Fixture"; }
    Korvane::ItemType ItemType() const override { return type; }
};

/// A data test: the process is reset around it and a game instance with a default damage element is running.
class DataTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override;

    template <class T>
    static Engine::Ref<T> Make(std::string name, std::string id = {})
    {
        Engine::Ref<T> data = Engine::DataAsset::Create<T>(std::move(name));
        data->id = std::move(id);
        return data;
    }
    static Engine::Ref<FixtureItem> MakeItem(std::string name, Korvane::ItemType type = Korvane::ItemType::Junk);

    Engine::Ref<GameInstance> instance;
    Engine::Ref<DamageElement> physical;
};

}  // namespace Korvane::Testing
