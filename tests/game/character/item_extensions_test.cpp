/*
 * Exercises the free helper functions that answer questions about an item: its kind, its weapon
 * settings, and the bonuses it gives at a level. The fixture installs a game instance with a
 * default damage element and a default weapon type, because several helpers fall back to them.
 * Absent items, and items of the wrong kind, are expected to give neutral answers instead of
 * failing. The final test moves from item definitions to character entries, which find their
 * definition through a data id.
 */
#include "game/character/item_extensions.h"
#include "game/character/character_item.h"
#include "game/data/attribute.h"
#include "game/data/damage_element.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/usable_items.h"
#include "game/data/items/weapon_item.h"
#include "game/data/items/weapon_settings.h"
#include "game/data/skills/skill.h"
#include "game/instance/game_instance.h"
#include "registered_items.h"

#include "engine/assets/data_asset.h"

#include <gtest/gtest.h>

#include <vector>

namespace item_extensions_test {

using namespace Korvane;
using namespace Korvane::ItemExtensions;

class ItemKinds : public Engine::Testing::EngineTest {
protected:
    // The two defaults must be in place before the helpers run: bonuses without an element go to
    // the physical one, and a missing weapon resolves to the unarmed type.
    void SetUp() override
    {
        EngineTest::SetUp();
        instance = Engine::MakeShared<GameInstance>();
        GameInstance::SetSingleton(instance);
        physical = Engine::DataAsset::Create<DamageElement>("physical");
        instance->defaultDamageElement = physical;
        instance->SetDefaultWeaponType(Engine::DataAsset::Create<WeaponType>("unarmed"));
    }

    template <class T>
    static Engine::Ref<T> Make(const std::string& name)
    {
        return Engine::DataAsset::Create<T>(name);
    }

    Engine::Ref<GameInstance> instance;
    Engine::Ref<DamageElement> physical;
};

// One plain item changes its type from row to row, so the answers can come only from the type and
// not from the item's class.
TEST_F(ItemKinds, PredicatesFollowTheItemTypeAndAbsentItemsAreNothing)
{
    struct Case {
        ItemType type;
        bool equipment;
        bool defend;
        bool usable;
    };
    // Shields count as defensive equipment along with armor, while weapons are equipment only.
    // Junk, ammo and socket enhancers fit none of the three groups.
    const std::vector<Case> cases{
        {ItemType::Junk, false, false, false},           {ItemType::Armor, true, true, false},
        {ItemType::Weapon, true, false, false},          {ItemType::Shield, true, true, false},
        {ItemType::Potion, false, false, true},          {ItemType::Ammo, false, false, false},
        {ItemType::Building, false, false, true},        {ItemType::Pet, false, false, true},
        {ItemType::SocketEnhancer, false, false, false}, {ItemType::Mount, false, false, true},
        {ItemType::Skill, false, false, true},
    };
    auto item = Make<Testing::PlainItem>("plain");
    for (const Case& c : cases) {
        item->type = c.type;
        EXPECT_EQ(IsEquipment(item.Get()), c.equipment) << static_cast<int>(c.type);
        EXPECT_EQ(IsDefendEquipment(item.Get()), c.defend) << static_cast<int>(c.type);
        EXPECT_EQ(IsUsable(item.Get()), c.usable) << static_cast<int>(c.type);
    }
    item->type = ItemType::Shield;
    EXPECT_TRUE(IsShield(item.Get()));
    EXPECT_FALSE(IsArmor(item.Get()));

    EXPECT_FALSE(IsJunk(nullptr));
    EXPECT_FALSE(IsEquipment(nullptr));
    EXPECT_FALSE(IsReloadable(nullptr));
    // With no item the bonuses come back as empty values, so callers can add them up without
    // testing for null first.
    EXPECT_EQ(GetIncreaseStats(nullptr, 5), CharacterStats{});
    EXPECT_TRUE(GetIncreaseAttributes(nullptr, 5).empty());
    EXPECT_FALSE(GetArmorAmount(nullptr, 1, 1).first);
    EXPECT_EQ(GetDamageAmount(nullptr, 1, 1).second.max, 0.0f);
    EXPECT_EQ(GetEquipPosition(nullptr), "");
    EXPECT_EQ(GetWeaponTypeOrDefault(nullptr), instance->DefaultWeaponType());
}

TEST_F(ItemKinds, WeaponSettingsFallBackForAnythingThatIsNoWeapon)
{
    auto gun = Make<WeaponItem>("gun");
    gun->weaponType = Make<WeaponType>("pistol");
    gun->weaponType->equipType = WeaponItemEquipType::DualWieldable;
    gun->weaponType->equippableSetIndexes = {1};
    EXPECT_FALSE(IsReloadable(gun.Get()));
    // Capacity is what makes a weapon reloadable: 0 means it is not, and 1 is already enough.
    gun->ammoCapacity = 1;
    EXPECT_TRUE(IsReloadable(gun.Get()));
    WeaponItemEquipType equipType{};
    EXPECT_TRUE(TryGetWeaponItemEquipType(gun.Get(), equipType));
    EXPECT_EQ(equipType, WeaponItemEquipType::DualWieldable);
    // Compares addresses: the result points at the weapon type's own list and is no copy, so it is
    // valid only as long as that type is, and null stands for no list.
    EXPECT_EQ(GetEquippableSetIndexes(gun.Get()), &gun->weaponType->equippableSetIndexes);
    EXPECT_EQ(GetWeaponTypeOrDefault(gun.Get()), gun->weaponType);

    // An armor piece offers the weapon view only through the item kind test.
    auto vest = Make<ArmorItem>("vest");
    auto* asWeapon = dynamic_cast<IWeaponItem*>(static_cast<IItem*>(vest.Get()));
    EXPECT_FALSE(TryGetWeaponItemEquipType(asWeapon, equipType));
    // The variable still held DualWieldable from the gun, so this shows that a failed call
    // overwrites the output with a fallback.
    EXPECT_EQ(equipType, WeaponItemEquipType::MainHandOnly);
    // Set to something other than None, so that the reset by the failing call can be seen.
    DualWieldRestriction restriction = DualWieldRestriction::OffHandRestricted;
    EXPECT_FALSE(TryGetWeaponItemDualWieldRestriction(nullptr, restriction));
    EXPECT_EQ(restriction, DualWieldRestriction::None);
    EXPECT_EQ(GetEquippableSetIndexes(nullptr), nullptr);

    vest->armorType = Make<ArmorType>("chest");
    vest->armorType->equipPosition = "body";
    // The position comes back in upper case, so code that compares positions must use that form
    // and not the spelling in the data.
    EXPECT_EQ(GetEquipPosition(vest.Get()), "BODY");
    vest->availableSocketEnhancerTypes = {SocketEnhancerType::Type2, SocketEnhancerType::Type1,
                                          SocketEnhancerType::Type1};
    // Type1 sits at 1 and 2, and the first of them is returned; a type that is not there gives -1.
    EXPECT_EQ(IndexOfSocket(*vest, SocketEnhancerType::Type1), 1);
    EXPECT_EQ(IndexOfSocket(*vest, SocketEnhancerType::Type3), -1);
}

TEST_F(ItemKinds, BonusesAreScaledByLevelAndAddIntoTheGivenTable)
{
    auto vest = Make<ArmorItem>("vest");
    auto strength = Make<Attribute>("strength");
    auto fire = Make<DamageElement>("fire");
    auto dash = Make<Skill>("dash");
    // Each amount is a base plus a step per level above the first. At level 3 the strength entries
    // give 1 + 2 * 1 = 3 and 2 + 2 * 0 = 2; the entry without an attribute is dropped.
    vest->increaseAttributes = {{strength, {1, 1}}, {strength, {2, 0}}, {{}, {9, 9}}};
    // At level 3 this comes to 1 + 2 * 0.6 = 2.2, and skill levels are whole, so the result is 2.
    vest->increaseSkills = {{dash, {1, 0.6f}}};
    // Unlike the attributes, damage without an element is not dropped but goes to the default one.
    // At level 2 it is 2 to 3, which joins the physical 10 to 10 and makes 12 to 13, leaving two
    // keys.
    vest->increaseDamages = {{{}, {{1, 2}, {1, 1}}}, {physical, {{10, 10}, {0, 0}}}, {fire, {{3, 4}, {0, 0}}}};
    vest->armorAmount = {fire, {5, 1}};

    AttributeMap attributes;
    attributes.insert({strength, 100});
    // The bonuses are added to what the table already holds, 100 + 3 + 2 = 105, and the same table
    // is returned so that calls can be chained.
    AttributeMap& result = GetIncreaseAttributes(vest.Get(), 3, attributes);
    EXPECT_EQ(&result, &attributes);
    EXPECT_EQ(attributes.size(), 1u);
    EXPECT_FLOAT_EQ(attributes.at(strength), 100 + 3 + 2);

    EXPECT_EQ(GetIncreaseSkills(vest.Get(), 3).at(dash), 2);

    DamageMap damages = GetIncreaseDamages(vest.Get(), 2);
    ASSERT_EQ(damages.size(), 2u);
    EXPECT_FLOAT_EQ(damages.at(physical).min, 12);
    EXPECT_FLOAT_EQ(damages.at(physical).max, 13);

    // At level 3 the armor is 5 + 2 * 1 = 7, and the rate of 0.5 halves it to 3.5.
    auto [element, amount] = GetArmorAmount(vest.Get(), 3, 0.5f);
    EXPECT_EQ(element, fire);
    EXPECT_FLOAT_EQ(amount, 3.5f);
}

TEST_F(ItemKinds, RandomRewardingItemsAndTheCachedItemBuffOfAnEntry)
{
    const auto box = Make<RandomRewardingItem>("loot_box");
    const auto tonic = Make<PotionItem>("tonic");
    // The entries created below carry just a data id, so both items must be registered before an
    // entry can tell what it is.
    GameInstance::AddGameData(GameInstance::Items(), Engine::Ref<BaseItem>(box));
    GameInstance::AddGameData(GameInstance::Items(), Engine::Ref<BaseItem>(tonic));
    EXPECT_TRUE(CharacterItem::Create(box->DataId()).IsRewardingItem());
    EXPECT_FALSE(CharacterItem::Create(tonic->DataId()).IsRewardingItem());
    EXPECT_FALSE(CharacterItem::Create(0).IsRewardingItem());

    EXPECT_NE(CharacterItem::Create(tonic->DataId()).GetBuff(), nullptr);
    CharacterItem blank = CharacterItem::Create(tonic->DataId());
    // The data id still names the tonic, but an entry with a blank id gives no buff, so callers
    // must expect null here.
    blank.id.clear();
    EXPECT_EQ(blank.GetBuff(), nullptr);
}

}  // namespace item_extensions_test
