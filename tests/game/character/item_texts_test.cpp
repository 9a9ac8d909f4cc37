/*
 * Fixes the text forms in which items, sockets and currencies are stored, and how forgiving each
 * reader is. An item entry ends with a semicolon, its fields are split by colons and its sockets
 * by bars. Writing drops entries that hold nothing, rounds fractions to two decimals and leaves
 * some fields out, so reading back gives an equal item only for what the text carries.
 */
#include "game/character/character_text_forms.h"
#include "game/core/generic_utils.h"
#include "registered_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace item_texts_test {

using namespace Korvane;
using namespace Korvane::CharacterDataExtensions;

class ItemTexts : public Testing::RegisteredItemsTest {
protected:
    CharacterItem Beans(int32_t amount) const { return CharacterItem::Create(*beans, 1, amount); }
};

TEST_F(ItemTexts, WriteGivesNineFieldsPerEntryAndLeavesOutEmptySlots)
{
    // Create takes the level before the amount, but the text has the amount first, so level 2 and
    // amount 3 appear as ":3:2:".
    CharacterItem item = CharacterItem::Create(*beans, 2, 3);
    item.durability = 55.5f;
    item.randomSeed = -7;
    item.sockets = {5, 0};
    CharacterItem plain = Beans(1);
    plain.durability = 1234.5f;
    // Below half a hundredth, so it is written as 0.00 and the lock is lost in the text.
    plain.lockRemainsDuration = 0.004f;
    const std::string id = std::to_string(beans->DataId());
    EXPECT_EQ(WriteItems({item, CharacterItem::CreateEmptySlot(), CharacterItem::Empty, plain}),
              id + ":3:2:55.50:0:0.00:0:-7:5|0|;" + id + ":1:1:1234.50:0:0.00:0:0:;");
    // An entry is left out when its slot is empty, its amount is 0 or its data id names no
    // registered item.
    EXPECT_EQ(WriteItems({CharacterItem::CreateEmptySlot(), Beans(0), CharacterItem::Create(999)}), "");
    EXPECT_EQ(WriteItems({}), "");
}

TEST_F(ItemTexts, ReadFillsDefaultsForMissingOrUnreadableFieldsAndGivesNewIds)
{
    struct Case {
        const char* text;
        int32_t dataId;
        int32_t amount;
        int32_t level;
        float durability;
    };
    // An id that is no number is hashed, and a decimal comma is accepted. In the last row spaces
    // and a plus sign are allowed, 99999999999 overflows 32 bits so the amount falls back to 1,
    // and the negative level is kept.
    const std::vector<Case> cases{
        {"1001", 1001, 1, 1, 0},
        {"gold_ring:2", GenericUtils::GenerateHashId("gold_ring"), 2, 1, 0},
        {"1001:1:1:55,5", 1001, 1, 1, 55.5f},
        {";;1001:1;;", 1001, 1, 1, 0},
        {"1001:x:y", 1001, 1, 1, 0},
        {":5", 0, 5, 1, 0},
        {" +7 :99999999999:-3", 7, 1, -3, 0},
    };
    for (const Case& c : cases) {
        std::vector<CharacterItem> items = ReadItems(c.text);
        ASSERT_EQ(items.size(), 1u) << c.text;
        const CharacterItem& item = items[0];
        EXPECT_EQ(item.dataId, c.dataId) << c.text;
        EXPECT_EQ(item.amount, c.amount) << c.text;
        EXPECT_EQ(item.level, c.level) << c.text;
        EXPECT_FLOAT_EQ(item.durability, c.durability) << c.text;
        EXPECT_EQ(item.id.size(), 32u) << c.text;
        EXPECT_TRUE(item.sockets.empty()) << c.text;
        EXPECT_EQ(item.version, 0) << c.text;
    }
    EXPECT_TRUE(ReadItems("").empty());
    std::vector<CharacterItem> two = ReadItems("1:1;1:1;");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0].id, two[1].id);
}

TEST_F(ItemTexts, WritingAndReadingBackKeepsWhatTheTextCarries)
{
    CharacterItem item = CharacterItem::Create(*beans, 4, 6, 123);
    item.durability = 12.346f;
    item.exp = 77;
    item.lockRemainsDuration = 3.14159f;
    // Too large for 32 bits, so it returns intact only if it is read as a 64-bit number.
    item.expireTime = 1'900'000'000'000;
    item.sockets = {9, 0, 12};
    item.equipSlotIndex = 2;
    item.ammoDataId = 5;
    item.ammo = 6;
    std::vector<CharacterItem> back = ReadItems(WriteItems({item}));
    ASSERT_EQ(back.size(), 1u);
    // Start from the original and change just what the text loses: the id is new, two fractions
    // are rounded, and slot index, ammo and version fall back to 0.
    CharacterItem expected = item;
    expected.id = back[0].id;
    expected.durability = 12.35f;
    expected.lockRemainsDuration = 3.14f;
    expected.equipSlotIndex = 0;
    expected.ammoDataId = 0;
    expected.ammo = 0;
    expected.version = 0;
    EXPECT_EQ(back[0], expected);
    EXPECT_NE(back[0].id, item.id);
}

TEST(ItemSocketTexts, EachValueIsFollowedByTheSeparatorAndAnUnreadableValueFailsTheRead)
{
    EXPECT_EQ(WriteCharacterItemSockets({5, 0, 12}, '|'), "5|0|12|");
    // The default separator is the semicolon that also ends an item entry, so sockets inside an
    // item need the bar.
    EXPECT_EQ(WriteCharacterItemSockets({5, 0}), "5;0;");
    EXPECT_EQ(WriteCharacterItemSockets({}, '|'), "");
    EXPECT_EQ(ReadCharacterItemSockets("5||7|", '|'), (std::vector<int32_t>{5, 7}));
    EXPECT_THROW(ReadCharacterItemSockets("5|x|", '|'), ItemTextError);
    // The first entry is readable, but the bad socket in the second fails the whole read, so no
    // partial list is returned.
    EXPECT_THROW(ReadItems("1:1;2:1:1:0:0:0:0:0:4|bad|;"), ItemTextError);
}

TEST(CurrencyTexts, EveryEntryIsWrittenAndMalformedPiecesAreSkipped)
{
    const std::vector<CharacterCurrency> currencies{CharacterCurrency::Create(5, 100), CharacterCurrency::Create(7, 0)};
    EXPECT_EQ(WriteCurrencies(currencies), "5:100;7:0;");
    EXPECT_EQ(ReadCurrencies("5:100;7:0;"), currencies);
    // Pieces with one or three fields are skipped. An unreadable amount does not drop its entry
    // but counts as 0, whereas an item's amount falls back to 1.
    EXPECT_EQ(ReadCurrencies("5;5:1:2;abc:9;5:x;"),
              (std::vector<CharacterCurrency>{CharacterCurrency::Create(GenericUtils::GenerateHashId("abc"), 9),
                                              CharacterCurrency::Create(5, 0)}));
    EXPECT_EQ(WriteCurrencies({}), "");
}

}  // namespace item_texts_test
