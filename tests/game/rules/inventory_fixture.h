#pragma once

#include "game/character/player_character_data.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/usable_items.h"
#include "game/data/items/weapon_item.h"
#include "rules_fixtures.h"

#include <memory>

namespace Korvane::Testing {

/// A stackable item of a chosen kind with no behaviour of its own.
class StackItem : public BaseItem {
public:
    Korvane::ItemType type = Korvane::ItemType::Junk;

    std::string TypeTitle() const override { return "Stack"; }
    Korvane::ItemType ItemType() const override { return type; }
};

/// A game with the stock inventory manager and a small registered arsenal: scrap (junk, stacks of 50), bandages
/// (stacks of 10, dealing-restricted), rounds (ammo, stacks of 60), a one-hand sword, a dual-wield dagger, a
/// two-hand rifle with a 30-round magazine, a shield and a helmet. Sword and helmet dismantle into 2 scrap and 5
/// gold each.
class InventoryTest : public RulesTest {
protected:
    void SetUp() override;

    /// A character with the given items in its inventory, alive.
    void GiveItems(const std::vector<CharacterItem>& items);

    Engine::Ref<StackItem> scrap;
    Engine::Ref<StackItem> bandage;
    Engine::Ref<AmmoItem> rounds;
    Engine::Ref<WeaponItem> sword;
    Engine::Ref<WeaponItem> dagger;
    Engine::Ref<WeaponItem> rifle;
    Engine::Ref<ShieldItem> shield;
    Engine::Ref<ArmorItem> helmet;
    std::unique_ptr<PlayerCharacterData> character;
};

}  // namespace Korvane::Testing
