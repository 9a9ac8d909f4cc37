#pragma once

#include "engine/assets/data_asset.h"
#include "game/data/attribute.h"
#include "game/data/damage_element.h"
#include "game/data/items/base_equipment_item.h"
#include "game/instance/game_instance.h"
#include "support/engine_test.h"

#include <string>

namespace Korvane::Testing {

/// A test of the rules: the process is reset around it and a game instance with a default damage element runs.
class RulesTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override;

    template <class T>
    static Engine::Ref<T> Make(std::string name)
    {
        return Engine::DataAsset::Create<T>(std::move(name));
    }

    Engine::Ref<GameInstance> instance;
    Engine::Ref<DamageElement> physical;
};

/// An armour piece whose random settings name two attributes, a fire element and a skill, with most apply rates
/// below 1 so that the seed decides what is drawn.
Engine::Ref<ArmorItem> MakeRandomArmor(const std::string& name);

}  // namespace Korvane::Testing
