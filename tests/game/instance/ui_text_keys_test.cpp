/*
 * Pins the numbers and names of the UI key enums, because protocol messages and authored data
 * refer to keys by them. NamedNumbers finds the named numbers of an enum by probing KeyName over a
 * range, and several tests compare its result with expected ranges or counts. Other tests check
 * name lookup in both directions, the digit fallback for numbers without a name, the error
 * classification, and the enum descriptions served by the engine. The tests share no state, so
 * they can run in any order.
 */
#include "game/instance/ui_text_keys.h"

#include "engine/base/type.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace ui_text_keys_test {

using Korvane::KeyFromName;
using Korvane::KeyName;
using Korvane::LookupKeyOf;
using Korvane::UIFormatKeys;
using Korvane::UIGenderKeys;
using Korvane::UIItemTypeKeys;
using Korvane::UISkillTypeKeys;
using Korvane::UITextKeys;
using Korvane::UITextKeysExtensions::IsError;

// Probes each number from 0 up to and including upTo, and returns the named ones in ascending
// order without repeats. For a one-byte key type upTo has to stay within 255, as larger numbers do
// not fit the enum.
template <class Key>
std::vector<unsigned> NamedNumbers(unsigned upTo)
{
    std::vector<unsigned> numbers;
    for (unsigned number = 0; number <= upTo; ++number)
        if (!KeyName(static_cast<Key>(number)).empty())
            numbers.push_back(number);
    return numbers;
}

TEST(UITextKeys, AreNumberedConsecutivelyFromZero)
{
    const std::vector<unsigned> numbers = NamedNumbers<UITextKeys>(1000);
    // Asserted rather than expected, because front() and back() need a non-empty vector. The
    // numbers are distinct and ascending, so 366 of them running from 0 to 365 leave no room for a
    // gap.
    ASSERT_EQ(numbers.size(), 366u);
    EXPECT_EQ(numbers.front(), 0u);
    EXPECT_EQ(numbers.back(), 365u);
}

TEST(UIFormatKeys, KeepTheirGaps)
{
    std::vector<unsigned> expected{0};
    // Both ends of a range are included, so 25, 36 to 37, 47 to 49, 59 to 65 and 118 to 196 must
    // stay nameless. The first element spells out std::pair so that the braces after it take the
    // same type.
    for (auto [from, to] : {std::pair{5u, 24u}, {26u, 35u}, {38u, 46u}, {50u, 58u}, {66u, 117u}, {197u, 364u}})
        for (unsigned number = from; number <= to; ++number)
            expected.push_back(number);
    EXPECT_EQ(NamedNumbers<UIFormatKeys>(1000), expected);
    // Guards the table above against slips: 1 + 20 + 10 + 9 + 9 + 52 + 168 = 269.
    EXPECT_EQ(expected.size(), 269u);
}

TEST(KeyNumbers, MatchTheProtocolAndAuthoredData)
{
    struct Row {
        unsigned number;
        std::string_view name;
    };
    const Row textRows[] = {
        {0, "NONE"},
        {7, "UI_ERROR_UNKNOW"},
        {29, "UI_ERROR_NOT_ENOUGH_ITEMS"},
        {33, "UI_ERROR_NOT_LOGGED_IN"},
        {101, "UI_REFINE_FAIL"},
        {158, "UI_UNKNOW_GAME_DATA_TITLE"},
        {214, "UI_ERROR_STORAGE_WILL_OVERWHELMING"},
        {270, "UI_ERROR_IAP_USER_CANCELLED"},
        {300, "UI_ERROR_CANNOT_EXCUTE_MAP_SERVER"},
        {329, "UI_LABEL_BUFF_DISALLOW_DASH"},
        {363, "UI_ERROR_PURCHASING_REACH_LIMIT"},
    };
    for (const Row& row : textRows) {
        EXPECT_EQ(KeyName(static_cast<UITextKeys>(row.number)), row.name);
        // The lookup by name has to give back the same number, so a renamed or shifted key fails
        // in at least one direction.
        EXPECT_EQ(KeyFromName<UITextKeys>(row.name), static_cast<UITextKeys>(row.number)) << row.name;
    }
    const Row formatRows[] = {
        {0, "UI_CUSTOM"},
        {5, "UI_FORMAT_SIMPLE"},
        {9, "UI_FORMAT_LEVEL"},
        {24, "UI_FORMAT_WATER"},
        {26, "UI_FORMAT_ACCURACY"},
        {46, "UI_FORMAT_SKILL_TYPE"},
        {58, "UI_FORMAT_ITEM_TYPE"},
        {66, "UI_FORMAT_ITEM_RARITY"},
        {117, "UI_FORMAT_CHAT_SYSTEM"},
        {197, "UI_FORMAT_ARMOR_AMOUNT"},
        {211, "UI_FORMAT_WEIGHT_RATE"},
        {364, "UI_FORMAT_TAX"},
    };
    for (const Row& row : formatRows) {
        EXPECT_EQ(KeyName(static_cast<UIFormatKeys>(row.number)), row.name);
        EXPECT_EQ(KeyFromName<UIFormatKeys>(row.name), static_cast<UIFormatKeys>(row.number)) << row.name;
    }
    EXPECT_EQ(KeyName(UIGenderKeys::UI_GENDER_UNSPECIFIED), "UI_GENDER_UNSPECIFIED");
    EXPECT_EQ(static_cast<int>(UIGenderKeys::UI_GENDER_UNSPECIFIED), 2);
    EXPECT_EQ(static_cast<int>(UIItemTypeKeys::UI_ITEM_TYPE_SKILL), 9);
    EXPECT_EQ(static_cast<int>(UISkillTypeKeys::UI_SKILL_TYPE_CRAFT_ITEM), 2);
    EXPECT_EQ(NamedNumbers<UIItemTypeKeys>(255).size(), 10u);
    // Checked while compiling. Two bytes are needed for the text and format keys, whose numbers go
    // up to 365 and 364, beyond the 255 a single byte holds.
    static_assert(sizeof(UITextKeys) == 2 && sizeof(UIFormatKeys) == 2 && sizeof(UIGenderKeys) == 1);
}

TEST(KeyNames, AreExactAndUnique)
{
    // One set serves both enums, so a name used twice fails the insertion whether the repeat is
    // within one enum or across the two. It stores views, which rely on the names from KeyName
    // staying alive.
    std::set<std::string_view> names;
    for (unsigned number : NamedNumbers<UITextKeys>(400))
        EXPECT_TRUE(names.insert(KeyName(static_cast<UITextKeys>(number))).second);
    for (unsigned number : NamedNumbers<UIFormatKeys>(400))
        EXPECT_TRUE(names.insert(KeyName(static_cast<UIFormatKeys>(number))).second);
    for (std::string_view name : names)
        EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"), std::string_view::npos) << name;

    // Matching is case-sensitive and limited to the enum asked for: UI_FORMAT_LEVEL is a format
    // key and is not found among the text keys.
    EXPECT_EQ(KeyFromName<UITextKeys>("ui_label_error"), std::nullopt);
    EXPECT_EQ(KeyFromName<UITextKeys>("UI_FORMAT_LEVEL"), std::nullopt);
    EXPECT_EQ(KeyFromName<UITextKeys>(""), std::nullopt);
}

TEST(KeyNames, NumberWithoutKeyIsLookedUpByItsDigits)
{
    EXPECT_EQ(KeyName(static_cast<UIFormatKeys>(3)), "");
    // Numbers 3 and 150 fall into gaps of the format keys and 400 lies past the last text key, so
    // each is looked up by its decimal digits.
    EXPECT_EQ(LookupKeyOf(static_cast<UIFormatKeys>(3)), "3");
    EXPECT_EQ(LookupKeyOf(static_cast<UIFormatKeys>(150)), "150");
    EXPECT_EQ(LookupKeyOf(UIFormatKeys::UI_FORMAT_LEVEL), "UI_FORMAT_LEVEL");
    EXPECT_EQ(LookupKeyOf(static_cast<UITextKeys>(400)), "400");
}

TEST(UITextKeysExtensions, IsErrorFollowsTheNamePrefix)
{
    for (UITextKeys key : {UITextKeys::UI_ERROR_UNKNOW, UITextKeys::UI_ERROR_NOT_LOGGED_IN,
                           UITextKeys::UI_ERROR_IAP_USER_CANCELLED, UITextKeys::UI_ERROR_MAIL_DELETE_NOT_ALLOWED})
        EXPECT_TRUE(IsError(key)) << KeyName(key);
    // UI_LABEL_ERROR contains the word but does not start with UI_ERROR, and UI_REFINE_FAIL
    // reports a failure without the prefix; neither counts. A number without a name, such as 400,
    // is no error either.
    for (UITextKeys key : {UITextKeys::NONE, UITextKeys::UI_LABEL_ERROR, UITextKeys::UI_REFINE_FAIL,
                           UITextKeys::UI_PARTY_INVITATION_DECLINED, UITextKeys::UI_GUILD_REQUEST_DECLINED,
                           static_cast<UITextKeys>(400)})
        EXPECT_FALSE(IsError(key)) << static_cast<int>(key);

    int errors = 0;
    for (unsigned number : NamedNumbers<UITextKeys>(400))
        errors += IsError(static_cast<UITextKeys>(number)) ? 1 : 0;
    // Of the 366 text keys 226 are errors, so adding or removing an error key means updating this
    // count.
    EXPECT_EQ(errors, 226);
}

TEST(KeyEnums, AreDescribedForAuthoredSettings)
{
    const Engine::EnumInfo& info = Engine::EnumOf<UIFormatKeys>();
    EXPECT_EQ(info.NameOf(9), "UI_FORMAT_LEVEL");
    EXPECT_EQ(info.ValueOf("UI_FORMAT_TAX"), 364);
    EXPECT_FALSE(info.IsDefined(3));
    EXPECT_EQ(Engine::EnumOf<UITextKeys>().Names().size(), 366u);
}

}  // namespace ui_text_keys_test
