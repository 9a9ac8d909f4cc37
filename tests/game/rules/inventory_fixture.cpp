/*
 * Builds the state that the inventory tests start from: rules on the shared instance, a registered
 * set of items and one character. Item types come first because the items point at them, and
 * registration comes before any test makes entries. GiveItems then fills the character's inventory
 * with what one test needs.
 */
#include "inventory_fixture.h"

#include "engine/base/describe.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/equipment_types.h"
#include "game/rules/default_inventory_manager.h"

namespace Korvane::Testing {

void InventoryTest::SetUp()
{
    // Has to run first: the lines below write through instance, which the base fixture provides.
    RulesTest::SetUp();
    instance->inventoryManager = Make<DefaultInventoryManager>("inventory_manager");
    instance->noInventoryWeightLimit = true;
    instance->dismantleFilter.includeWeapon = true;
    instance->dismantleFilter.includeArmor = true;

    scrap = Make<StackItem>("scrap");
    scrap->maxStack = 50;
    bandage = Make<StackItem>("bandage");
    bandage->type = Korvane::ItemType::Potion;
    bandage->maxStack = 10;
    bandage->restrictDealing = true;
    auto rifleRounds = Make<AmmoType>("rifle_ammo");
    rounds = Make<AmmoItem>("rounds");
    rounds->maxStack = 60;
    rounds->ammoType = rifleRounds;

    auto oneHand = Make<WeaponType>("one_hand");
    auto dualWield = Make<WeaponType>("dual_wield");
    dualWield->equipType = WeaponItemEquipType::DualWieldable;
    auto twoHand = Make<WeaponType>("two_hand");
    twoHand->equipType = WeaponItemEquipType::TwoHand;
    sword = Make<WeaponItem>("sword");
    sword->weaponType = oneHand;
    // The numbers are level 1 and amount 2, so one sword gives back 2 scrap.
    sword->dismantleReturnItems = {ItemAmount{scrap, 1, 2}};
    sword->dismantleReturnSoftCurrency = 5;
    dagger = Make<WeaponItem>("dagger");
    dagger->weaponType = dualWield;
    rifle = Make<WeaponItem>("rifle");
    rifle->weaponType = twoHand;
    rifle->ammoCapacity = 30;
    rifle->ammoItems = {rounds};
    shield = Make<ShieldItem>("shield");
    auto head = Make<ArmorType>("head");
    helmet = Make<ArmorItem>("helmet");
    helmet->armorType = head;
    helmet->dismantleReturnItems = {ItemAmount{scrap, 1, 2}};
    helmet->dismantleReturnSoftCurrency = 5;

    // An item added to this fixture belongs in this list too; it is what AddItems gets.
    std::vector<Engine::Ref<BaseItem>> items{scrap, bandage, rounds, sword, dagger, rifle, shield, helmet};
    GameInstance::AddItems(items);
    character = std::make_unique<PlayerCharacterData>();
    character->SetId("survivor");
    character->SetLevel(1);
    character->SetCurrentHp(100);
}

void InventoryTest::GiveItems(const std::vector<CharacterItem>& items)
{
    // Positions in the vector become the inventory indexes that tests pass to operations.
    character->SetNonEquipItems(items);
}

DESCRIBE(StackItem, BaseItem, FIELDS(type));

}  // namespace Korvane::Testing
