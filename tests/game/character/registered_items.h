#pragma once

#include "engine/base/ref.h"
#include "game/data/items/base_item.h"
#include "support/engine_test.h"

#include <string>

namespace Korvane::Testing {

/// A plain item (no equipment, weapon or pet view) of a chosen kind.
class PlainItem : public BaseItem {
public:
    Korvane::ItemType type = Korvane::ItemType::Junk;

    std::string TypeTitle() const override { return "Plain"; }
    Korvane::ItemType ItemType() const override { return type; }
};

/// A test with the process reset around it and a few plain items registered.
class RegisteredItemsTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override;

    Engine::Ref<PlainItem> beans;  ///< Stacks of 20.
    Engine::Ref<PlainItem> rounds;
};

}  // namespace Korvane::Testing
