/*
 * Pins down how item records behave: their bytes on the wire, their text form, creation, expiry,
 * locks, sockets and copies. One helper builds a weapon whose data id no registry holds, while the
 * fixture tests work with registered items and skills. Registration matters throughout, since the
 * state byte, the stack limit and the text output depend on finding the item. Byte checks compare
 * whole streams, so a change in field order or packing fails here.
 */
#include "game/character/character_item.h"
#include "game/character/character_buff.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/character_summon.h"
#include "game/character/character_text_forms.h"
#include "game/data/items/base_item.h"
#include "game/data/skills/guild_skill.h"
#include "game/data/skills/skill.h"
#include "record_test_support.h"
#include "registered_items.h"

#include "engine/assets/data_asset.h"
#include "engine/base/time.h"
#include "game/instance/game_instance.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace character_item_test {

using Korvane::Testing::Bytes;
using Korvane::Testing::Join;
using Korvane::Testing::ReadWhole;
using Korvane::Testing::WireOf;
using namespace Korvane;

CharacterItem Weapon()
{
    CharacterItem item;
    item.id = "w";
    item.dataId = 5;
    item.level = 2;
    item.amount = 1;
    item.equipSlotIndex = 1;
    item.durability = 1.0f;
    item.exp = 3;
    item.lockRemainsDuration = 0;
    item.expireTime = 0;
    item.randomSeed = -1;
    item.ammoDataId = 0;
    item.ammo = 30;
    item.sockets = {0, 1234};
    item.version = 2;
    return item;
}

TEST(ItemSyncState, HasNeedsEveryBitOfTheFlag)
{
    using CharacterItemSyncStateExtensions::Has;
    auto state = [](int bits) { return static_cast<CharacterItemSyncState>(bits); };
    // 18 is 16 + 2, so it contains 16, but 16 lacks the bit for 2. None is 0 and asks for no bits,
    // so it is found in every state.
    EXPECT_TRUE(Has(state(18), state(16)));
    EXPECT_FALSE(Has(state(16), state(18)));
    for (int x : {0, 2, 14, 16, 255})
        EXPECT_TRUE(Has(state(x), CharacterItemSyncState::None));
}

// An amount of 0 or a data id of 0 makes the entry empty, and state 16 (0x10) tells the reader
// that nothing follows the id. The reader clears the fields checked here but leaves the target's
// version, 7, as it was.
TEST(ItemWire, AnEmptyEntryIsItsStateAndIdOnly)
{
    CharacterItem item = Weapon();
    item.amount = 0;
    EXPECT_EQ(WireOf(item), (Bytes{0x10, 0x02, 0x00, 'w'}));

    CharacterItem target = Weapon();
    target.version = 7;
    CharacterItem read = ReadWhole(WireOf(item), target);
    EXPECT_EQ(read.dataId, 0);
    EXPECT_EQ(read.level, 0);
    EXPECT_EQ(read.amount, 0);
    EXPECT_EQ(read.durability, 0.0f);
    EXPECT_EQ(read.ammo, 0);
    EXPECT_EQ(read.randomSeed, 0);
    EXPECT_TRUE(read.sockets.empty());
    EXPECT_EQ(read.version, 7);

    item = Weapon();
    item.dataId = 0;
    EXPECT_EQ(WireOf(item)[0], 0x10);
}

// Signed numbers are packed with the sign folded into the lowest bit, so 5 goes as 0x0A, 30 as
// 0x3C and -1 as 0x01. Socket 1234 becomes 2468, which is above 2287 and goes as 0xF9 followed by
// 2468 - 2288 = 180 in two bytes, 0x00 0xB4. The socket count, the slot index and the version are
// not folded.
TEST(ItemWire, AnUnresolvedItemSendsEveryGroupSocketsIncluded)
{
    // No registry holds data id 5, so the entry goes with state 14 and `exp` travels twice.
    Bytes expected = Join({{0x0E, 0x02, 0x00, 'w'},
                           {0x00, 0x00},              // expireTime
                           {0x0A, 0x04, 0x02, 0x01},  // dataId, level, amount, equipSlotIndex
                           {0x00, 0x00, 0x00, 0x00},  // lockRemainsDuration
                           {0x00, 0x00, 0x80, 0x3F},  // durability
                           {0x06},                    // exp
                           {0x02, 0x00, 0xF9, 0x00, 0xB4},
                           {0x01},        // randomSeed
                           {0x00, 0x3C},  // ammoDataId, ammo
                           {0x06},        // exp again
                           {0x02}});      // version
    EXPECT_EQ(WireOf(Weapon()), expected);
    EXPECT_EQ(ReadWhole<CharacterItem>(expected), Weapon());

    // A blank id does not change the state: the wire goes by data id and amount, while IsEmptySlot
    // also looks at the id.
    CharacterItem blankId = Weapon();
    blankId.id = "";
    EXPECT_EQ(WireOf(blankId)[0], 0x0E);
    EXPECT_TRUE(CharacterRelatesDataExtensions::IsEmptySlot(blankId));
}

// With state 0 the stream holds no durability, sockets, seed or ammo, and the reader leaves those
// fields alone. A record that is reused for another item therefore keeps its former values.
TEST(ItemWire, APlainItemLeavesTheTargetsOtherGroupsAlone)
{
    Bytes plain = Join({{0x00, 0x02, 0x00, 'p'}, {0x00, 0x00}, {0x0A, 0x02, 0x06, 0x00}, {0, 0, 0, 0}, {0x02}});
    CharacterItem read = ReadWhole(plain, Weapon());
    EXPECT_EQ(read.id, "p");
    EXPECT_EQ(read.amount, 3);
    EXPECT_EQ(read.level, 1);
    EXPECT_EQ(read.durability, 1.0f);
    EXPECT_EQ(read.sockets, (std::vector<int32_t>{0, 1234}));
    EXPECT_EQ(read.randomSeed, -1);
    EXPECT_EQ(read.ammo, 30);
}

// The count has to fit in one byte. A length of 300 would wrap to 44, and the other 256 sockets
// would be read as the fields after them, so the list is cut at 255.
TEST(ItemWire, AtMost255SocketsAreWrittenSoTheStreamStaysReadable)
{
    CharacterItem item = Weapon();
    item.sockets.assign(300, 1);
    CharacterItem read = ReadWhole<CharacterItem>(WireOf(item));
    EXPECT_EQ(read.sockets.size(), 255u);
}

TEST(ItemCreate, GivesAFreshIdVersionAndALevelOfAtLeastOne)
{
    CharacterItem first = CharacterItem::Create(77, 0, 1);
    EXPECT_EQ(first.level, 1);
    EXPECT_EQ(CharacterItem::Create(77, 7, 1).level, 7);
    EXPECT_EQ(first.version, CharacterItem::CURRENT_VERSION);
    EXPECT_EQ(first.id.size(), 32u);
    EXPECT_NE(first.id, CharacterItem::Create(77).id);

    // An empty slot is not the same as Empty: it has level 1 and IsEmpty refuses it, but
    // IsEmptySlot accepts it.
    CharacterItem slot = CharacterItem::CreateEmptySlot();
    EXPECT_EQ(slot.dataId, 0);
    EXPECT_EQ(slot.level, 1);
    EXPECT_EQ(slot.amount, 0);
    EXPECT_FALSE(CharacterRelatesDataExtensions::IsEmpty(slot));
    EXPECT_TRUE(CharacterRelatesDataExtensions::IsEmptySlot(slot));
    EXPECT_TRUE(CharacterRelatesDataExtensions::IsEmpty(CharacterItem::Empty));
}

// A duration of 0 gives 0, which stands for no expiry, and an unknown unit adds nothing. 24856 x
// 86400 is 2,147,558,400, just above the signed 32-bit limit of 2,147,483,647, so a 32-bit product
// would overflow.
TEST(ItemExpireTime, MultipliesInSixtyFourBits)
{
    const int64_t now = 1'700'000'000;
    EXPECT_EQ(ItemExpireTime(now, 0, ETimeUnits::Days), 0);
    EXPECT_EQ(ItemExpireTime(now, 90, ETimeUnits::Seconds), now + 90);
    EXPECT_EQ(ItemExpireTime(now, 2, ETimeUnits::Minutes), now + 120);
    EXPECT_EQ(ItemExpireTime(now, 3, ETimeUnits::Hours), now + 3 * 3600);
    // 24856 days is past what 32 bits hold in seconds; the expiry must still lie ahead.
    EXPECT_EQ(ItemExpireTime(now, 24856, ETimeUnits::Days), now + int64_t{24856} * 86400);
    EXPECT_GT(ItemExpireTime(now, 2147483647, ETimeUnits::Days), now);
    EXPECT_EQ(ItemExpireTime(now, 5, static_cast<ETimeUnits>(9)), now);
}

TEST(ItemRules, LockExpiryAndSockets)
{
    CharacterItem item = Weapon();
    item.Lock(1.0f);
    EXPECT_TRUE(item.IsLocked());
    // The remaining time may go below zero: 1.0 - 1.5 leaves -0.5, and the item counts as
    // unlocked.
    item.Update(1.5f);
    EXPECT_FALSE(item.IsLocked());
    EXPECT_EQ(item.lockRemainsDuration, -0.5f);

    const int64_t t = 1000;
    item.expireTime = 0;
    EXPECT_FALSE(item.ShouldRemove(t));
    // An item lasts through its expiry second and is due for removal only after it; 0 means it
    // never expires.
    item.expireTime = t;
    EXPECT_FALSE(item.ShouldRemove(t));
    item.expireTime = t - 1;
    EXPECT_TRUE(item.ShouldRemove(t));

    // A socket holding 0 is empty and gives false, like an index out of range. The value is reset
    // on failure, so the 1234 found at index 1 is back to 0 after index 2 fails.
    int32_t socket = -1;
    EXPECT_FALSE(item.TryGetSocketEnhancerItemDataId(-1, socket));
    EXPECT_FALSE(item.TryGetSocketEnhancerItemDataId(0, socket));
    EXPECT_TRUE(item.TryGetSocketEnhancerItemDataId(1, socket));
    EXPECT_EQ(socket, 1234);
    EXPECT_FALSE(item.TryGetSocketEnhancerItemDataId(2, socket));
    EXPECT_EQ(socket, 0);

    EXPECT_EQ(item.WriteSockets(), "0|1234|");
    EXPECT_EQ(item.ReadSockets("|5||6|"), (std::vector<int32_t>{5, 6}));
}

TEST(ItemClone, OwnsItsSocketsAndRenewsTheIdWhenAskedOrBlank)
{
    CharacterItem item = Weapon();
    CharacterItem copy = item.Clone();
    EXPECT_EQ(copy, item);
    copy.sockets[0] = 99;
    EXPECT_EQ(item.sockets[0], 0);
    EXPECT_NE(item.Clone(true).id, item.id);
    item.id = "";
    EXPECT_EQ(item.Clone(false).id.size(), 32u);
}

using RegisteredItemTest = Korvane::Testing::RegisteredItemsTest;

TEST_F(RegisteredItemTest, APlainRegisteredItemTravelsWithStateZero)
{
    CharacterItem stack = CharacterItem::Create(beans->DataId(), 1, 3);
    EXPECT_EQ(stack.GetSyncState(), CharacterItemSyncState::None);
    stack.id = "b";
    // No item is registered under 121, so the state turns to 14, which sends the extra groups.
    stack.dataId = 121;
    EXPECT_EQ(stack.GetSyncState(), static_cast<CharacterItemSyncState>(14));  // unknown here
    stack.dataId = beans->DataId();
    Engine::BinaryWriter dataId;
    dataId.PutPackedInt(beans->DataId());
    Bytes expected = Join({{0x00, 0x02, 0x00, 'b'},
                           {0x00, 0x00},
                           Bytes(dataId.Data().begin(), dataId.Data().end()),
                           {0x02, 0x06, 0x00},
                           {0, 0, 0, 0},
                           {0x02}});
    EXPECT_EQ(WireOf(stack), expected);

    EXPECT_FALSE(CharacterRelatesDataExtensions::IsEmptySlot(stack));
    EXPECT_EQ(stack.GetMaxStack(), 20);
    EXPECT_FALSE(stack.IsFull());
    stack.amount = 20;
    EXPECT_TRUE(stack.IsFull());
    // For an item that is no equipment, a maximum durability of 0 does not mean broken, and an
    // ammo capacity of 0 counts as full and not as empty.
    EXPECT_FALSE(stack.GetEquipmentItem());
    EXPECT_EQ(stack.GetMaxDurability(), 0.0f);
    EXPECT_FALSE(stack.IsBroken());
    EXPECT_TRUE(stack.IsAmmoFull());
    EXPECT_FALSE(stack.IsAmmoEmpty());
    EXPECT_EQ(stack.GetAmmoCapacity(), 0);

    stack.id = " ";
    EXPECT_FALSE(stack.GetItem());
    EXPECT_TRUE(CharacterRelatesDataExtensions::IsEmptySlot(stack));
}

TEST_F(RegisteredItemTest, ViewsOfHandsCoolDownsAndPets)
{
    using namespace CharacterRelatesDataExtensions;
    EquipWeapons hands{CharacterItem::Create(*beans), CharacterItem::CreateEmptySlot()};
    EXPECT_EQ(GetRightHandItem(hands), Engine::Ref<BaseItem>(beans));
    EXPECT_FALSE(GetRightHandWeaponItem(hands));  // a plain item is no weapon
    EXPECT_FALSE(GetLeftHandItem(hands));
    EXPECT_FALSE(GetLeftHandShieldItem(hands));
    // A plain item is not usable, and a skill cool-down names no item.
    EXPECT_FALSE(CharacterSkillUsage::Create(SkillUsageType::UsableItem, beans->DataId()).GetUsableItem());
    EXPECT_FALSE(CharacterSkillUsage::Create(SkillUsageType::Skill, beans->DataId()).GetUsableItem());
    EXPECT_FALSE(CharacterSummon::Create(SummonType::PetItem, beans->DataId()).GetPetItem());
}

TEST_F(RegisteredItemTest, HotkeysOfStacksNameTheItem)
{
    // The stacks differ in amount and id, yet the hotkeys are equal, because a hotkey stores the
    // item's name canned_beans and not the entry. An unregistered data id has no such name and
    // throws.
    CharacterHotkey first = CharacterHotkey::Create("slot-1", CharacterItem::Create(beans->DataId(), 1, 2));
    CharacterHotkey second = CharacterHotkey::Create("slot-1", CharacterItem::Create(beans->DataId(), 1, 5));
    EXPECT_EQ(first.type, HotkeyType::Item);
    EXPECT_EQ(first.relateId, "canned_beans");
    EXPECT_EQ(first, second);
    EXPECT_THROW(CharacterHotkey::Create("slot-2", CharacterItem::Create(121, 1, 1)), std::invalid_argument);
}

TEST_F(RegisteredItemTest, CreateSetsTheExpiryInSixtyFourBits)
{
    beans->expireDuration = 30000;
    beans->expireDurationUnit = ETimeUnits::Days;
    // The clock may tick during the test, so the expiry is checked against a reading before and
    // one after. 30000 days are 2,592,000,000 seconds, which a signed 32-bit number cannot hold.
    const int64_t before = Engine::Time::UnixSeconds();
    CharacterItem item = CharacterItem::Create(beans->DataId(), 1, 1);
    EXPECT_GE(item.expireTime, before + int64_t{30000} * 86400);
    EXPECT_LE(item.expireTime, Engine::Time::UnixSeconds() + int64_t{30000} * 86400);
    EXPECT_EQ(item.durability, 0.0f);  // no equipment: no durability, lock or seed
    EXPECT_EQ(item.randomSeed, 0);
    beans->expireDuration = 0;
    EXPECT_EQ(CharacterItem::Create(beans->DataId(), 1, 1).expireTime, 0);
}

TEST_F(RegisteredItemTest, ItemTextFieldsJoinedByColonsEntriesEndWithSemicolons)
{
    CharacterItem item = Weapon();
    item.dataId = beans->DataId();
    item.durability = 12.345f;
    item.lockRemainsDuration = 0.5f;
    item.expireTime = 1700000000;
    CharacterItem unknown = Weapon();
    // The fields are data id, amount, level, durability, exp, lock, expiry, seed and sockets. The
    // empty slot and the unregistered item leave no text, and 12.345 is written as 12.35.
    EXPECT_EQ(CharacterDataExtensions::WriteItems({item, CharacterItem::CreateEmptySlot(), unknown}),
              std::to_string(beans->DataId()) + ":1:2:12.35:3:0.50:1700000000:-1:0|1234|;");

    // Reading is lenient: a comma works as decimal point, the empty entry between two semicolons
    // is skipped, and "9" alone gets amount 1 and level 1. Ids are not in the text, so the entries
    // get new ones.
    auto read = CharacterDataExtensions::ReadItems("5:1:2:12,35:3:0.50:1700000000:-1:0|1234;;9;x:2:z");
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].dataId, 5);
    EXPECT_FLOAT_EQ(read[0].durability, 12.35f);
    EXPECT_EQ(read[0].expireTime, 1700000000);
    EXPECT_EQ(read[0].sockets, (std::vector<int32_t>{0, 1234}));
    EXPECT_EQ(read[1].dataId, 9);
    EXPECT_EQ(read[1].amount, 1);
    EXPECT_EQ(read[1].level, 1);
    EXPECT_EQ(read[2].level, 1);  // "z" is no number: the default stands
    EXPECT_NE(read[0].id, read[1].id);

    // An entry needs exactly two fields, so 5 and 6:1:2 are dropped; 4:x stays, with its
    // unreadable amount as 0.
    auto currencies = CharacterDataExtensions::ReadCurrencies("3:10;;4:x;5;6:1:2;");
    ASSERT_EQ(currencies.size(), 2u);
    EXPECT_EQ(currencies[1].amount, 0);
    EXPECT_EQ(CharacterDataExtensions::WriteCurrencies(currencies), "3:10;4:0;");
    EXPECT_EQ(CharacterDataExtensions::WriteItems({}), "");
}

}  // namespace character_item_test

namespace character_skill_lookup_test {

using namespace Korvane;

using SkillLookupTest = Korvane::Testing::RegisteredItemsTest;

// Skills and guild skills sit in separate registries, and GetSkill on a usage goes by the type as
// well as the id: sprint's data id under the type GuildSkill gives no skill.
TEST_F(SkillLookupTest, SkillsAndGuildSkillsAreFoundByDataId)
{
    auto sprint = Engine::DataAsset::Create<Skill>("sprint");
    auto rally = Engine::DataAsset::Create<GuildSkill>("rally");
    GameInstance::AddGameData(GameInstance::Skills(), Engine::Ref<BaseSkill>(sprint));
    GameInstance::AddGameData(GameInstance::GuildSkills(), Engine::Ref<GuildSkill>(rally));

    CharacterSkill learned = CharacterSkill::Create(*sprint, 3);
    EXPECT_EQ(learned.dataId, sprint->DataId());
    EXPECT_EQ(learned.GetSkill(), Engine::Ref<BaseSkill>(sprint));
    EXPECT_FALSE(CharacterSkill::Create(121, 1).GetSkill());
    CharacterHotkey hotkey = CharacterHotkey::Create("slot-3", learned);
    EXPECT_EQ(hotkey.type, HotkeyType::Skill);
    EXPECT_EQ(hotkey.relateId, "sprint");

    EXPECT_EQ(CharacterSkillUsage::Create(SkillUsageType::Skill, sprint->DataId()).GetSkill(),
              Engine::Ref<BaseSkill>(sprint));
    EXPECT_FALSE(CharacterSkillUsage::Create(SkillUsageType::GuildSkill, sprint->DataId()).GetSkill());
    EXPECT_EQ(CharacterSkillUsage::Create(SkillUsageType::GuildSkill, rally->DataId()).GetGuildSkill(),
              Engine::Ref<GuildSkill>(rally));
    // A skill that summons nothing gives a skill summon no skill.
    EXPECT_FALSE(CharacterSummon::Create(SummonType::Skill, sprint->DataId()).GetSkill());
}

}  // namespace character_skill_lookup_test
