/*
 * Checks the refusals a player can meet when equipping or using an item, and which one is reported
 * when several apply. The fixture registers two classes and three items and gives the character
 * level 10 and the survivor class. Each test then breaks one or more conditions and reads back
 * both the result and the message key. The order of the checks is part of what is tested, so
 * several cases fail two conditions at once.
 */
#include "game/character/character_buff.h"
#include "game/character/character_use_checks.h"
#include "game/character/item_extensions.h"
#include "game/character/player_character_data.h"
#include "game/data/attribute.h"
#include "game/data/faction.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/usable_items.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "registered_items.h"

#include "engine/assets/data_asset.h"

#include <gtest/gtest.h>

#include <vector>

namespace item_checks_test {

using namespace Korvane;

class ItemChecks : public Testing::RegisteredItemsTest {
protected:
    // The base set-up runs first and supplies the beans used below. The instance becomes the
    // singleton before the classes and items are added through GameInstance.
    void SetUp() override
    {
        RegisteredItemsTest::SetUp();
        instance = Engine::MakeShared<GameInstance>();
        GameInstance::SetSingleton(instance);
        survivor = Engine::DataAsset::Create<PlayerCharacter>("survivor");
        medic = Engine::DataAsset::Create<PlayerCharacter>("medic");
        std::vector<Engine::Ref<BaseCharacter>> classes{survivor, medic};
        GameInstance::AddCharacters(classes);
        raiders = Engine::DataAsset::Create<Faction>("raiders");
        vest = Engine::DataAsset::Create<ArmorItem>("vest");
        // Equal to the character's level set below, so the vest passes at the exact limit and
        // dropping one level makes it fail.
        vest->requirement.level = 10;
        medkit = Engine::DataAsset::Create<PotionItem>("medkit");
        medkit->maxStack = 5;
        crate = Engine::DataAsset::Create<RandomRewardingItem>("crate");
        std::vector<Engine::Ref<BaseItem>> items{vest, medkit, crate};
        GameInstance::AddItems(items);
        character.SetDataId(survivor->DataId());
        character.SetLevel(10);
    }

    Engine::Ref<GameInstance> instance;
    Engine::Ref<PlayerCharacter> survivor;
    Engine::Ref<PlayerCharacter> medic;
    Engine::Ref<Faction> raiders;
    Engine::Ref<ArmorItem> vest;
    Engine::Ref<PotionItem> medkit;
    Engine::Ref<RandomRewardingItem> crate;
    PlayerCharacterData character;
};

TEST_F(ItemChecks, EquipTestsLevelThenClassThenFactionAndIgnoresTheItemLevel)
{
    UITextKeys message{};
    EXPECT_TRUE(ItemExtensions::CanEquip(vest.Get(), &character, 1, message));
    EXPECT_EQ(message, UITextKeys::NONE);
    // Item level 50 is far above the character's 10 and still passes: only the requirement's level
    // counts.
    EXPECT_TRUE(ItemExtensions::CanEquip(vest.Get(), &character, 50, message));

    character.SetLevel(9);
    EXPECT_FALSE(ItemExtensions::CanEquip(vest.Get(), &character, 1, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_NOT_ENOUGH_LEVEL);
    character.SetLevel(10);

    // Class and faction are now both wrong, so the message tells which is tested first. Once the
    // class is put right, the faction refusal appears, as the character was given no faction.
    vest->requirement.availableClasses = {medic};
    vest->requirement.availableFactions = {raiders};
    EXPECT_FALSE(ItemExtensions::CanEquip(vest.Get(), &character, 1, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_NOT_MATCH_CHARACTER_CLASS);
    vest->requirement.availableClasses = {survivor};
    EXPECT_FALSE(ItemExtensions::CanEquip(vest.Get(), &character, 1, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_NOT_MATCH_CHARACTER_FACTION);

    // A record that is no player character skips class and faction.
    CharacterData monster;
    // The vest still asks for the survivor class and the raiders here, so passing shows that only
    // the level was tested.
    monster.SetLevel(10);
    EXPECT_TRUE(ItemExtensions::CanEquip(vest.Get(), &monster, 1, message));

    auto strength = Engine::DataAsset::Create<Attribute>("strength");
    std::vector<Engine::Ref<Attribute>> attributes{strength};
    GameInstance::AddAttributes(attributes);
    auto plate = Engine::DataAsset::Create<ArmorItem>("plate");
    // The amount needed is fractional while the character's is whole: 4 falls short of 4.5 and 5
    // meets it.
    plate->requirement.attributeAmounts = {{strength, 4.5f}};
    character.SetAttributes({CharacterAttribute::Create(*strength, 4)});
    EXPECT_FALSE(ItemExtensions::CanEquip(plate.Get(), &character, 1, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_NOT_ENOUGH_ATTRIBUTE_AMOUNTS);
    character.SetAttributes({CharacterAttribute::Create(*strength, 5)});
    EXPECT_TRUE(ItemExtensions::CanEquip(plate.Get(), &character, 1, message));

    // A missing item or record is refused with no message, so a caller must go by the returned
    // value and not by the message.
    EXPECT_FALSE(ItemExtensions::CanEquip(nullptr, &character, 1, message));
    EXPECT_EQ(message, UITextKeys::NONE);
    EXPECT_FALSE(ItemExtensions::CanEquip(vest.Get(), nullptr, 1, message));
    EXPECT_EQ(message, UITextKeys::NONE);
}

TEST_F(ItemChecks, UsableItemChecksRunInOrderAndTheFirstFailureDecides)
{
    // The bag holds medkits at 0, a locked medkit at 1, beans at 2 and the crate at 3. The locked
    // one also shares the medkit's cooldown, so its message shows that the lock is tested before
    // the cooldown.
    CharacterItem locked = CharacterItem::Create(*medkit, 1, 1);
    locked.lockRemainsDuration = 5;
    character.SetNonEquipItems({CharacterItem::Create(*medkit, 1, 2), locked, CharacterItem::Create(*beans, 1, 1),
                                CharacterItem::Create(*crate, 1, 1)});
    // Both usable items get a usage entry, yet only the medkit is refused for cooling down; the
    // crate at index 3 is accepted.
    character.SetSkillUsages({CharacterSkillUsage::Create(SkillUsageType::UsableItem, medkit->DataId()),
                              CharacterSkillUsage::Create(SkillUsageType::UsableItem, crate->DataId())});
    struct Case {
        int32_t index;
        UITextKeys message;
    };
    // The indexes -1 and 4 lie just outside the four slots. Beans exist but cannot be used, which
    // gives the item data error instead.
    const std::vector<Case> cases{
        {-1, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX},  {4, UITextKeys::UI_ERROR_INVALID_ITEM_INDEX},
        {1, UITextKeys::UI_ERROR_ITEM_IS_LOCKED},       {2, UITextKeys::UI_ERROR_INVALID_ITEM_DATA},
        {0, UITextKeys::UI_ERROR_ITEM_IS_COOLING_DOWN}, {3, UITextKeys::NONE},
    };
    for (const Case& c : cases) {
        Engine::Ref<IUsableItem> usable;
        // Starts from a key that no case expects, so NONE for the crate proves that the call wrote
        // the message itself.
        UITextKeys message = UITextKeys::UI_LABEL_NONE;
        bool accepted = CharacterDataExtensions::ValidateUsableItemToUse(character, c.index, usable, message);
        EXPECT_EQ(accepted, c.message == UITextKeys::NONE) << c.index;
        EXPECT_EQ(message, c.message) << c.index;
    }

    // With the cooldown gone the check gets as far as the requirement. Level 3 is met by the
    // character's 10, so the medic-only class list is what refuses.
    character.SetSkillUsages({});
    medkit->requirement.level = 3;
    medkit->requirement.availableClasses = {medic};
    Engine::Ref<IUsableItem> usable;
    UITextKeys message{};
    EXPECT_FALSE(CharacterDataExtensions::ValidateUsableItemToUse(character, 0, usable, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_NOT_MATCH_CHARACTER_CLASS);
    // The item is handed out even though its use is refused, so a filled reference does not mean
    // acceptance.
    EXPECT_TRUE(usable);
}

}  // namespace item_checks_test
