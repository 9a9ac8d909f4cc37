/*
 * Checks the built-in table of UI texts from three sides: which keys have a text, what the texts
 * say, and whether their "{n}" placeholders suit the arguments passed to them. The table is a map
 * from key name to text, so the tests walk the enum numbers, turn each into a name with KeyName
 * and look that name up. Placeholders does the parsing for the three placeholder tests and reports
 * malformed braces as nullopt. The last test sends the texts through the engine's own Format, so
 * the parser here and the engine are both held to the same texts.
 */
#include "game/instance/default_locale.h"

#include "engine/base/format.h"

#include "game/instance/ui_text_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace default_locale_test {

using Korvane::KeyName;
using Korvane::UIFormatKeys;
using Korvane::UITextKeys;
namespace DefaultLocale = Korvane::DefaultLocale;

/// The argument indexes that a text uses, or nullopt when a brace is not part of a "{n}" placeholder.
std::optional<std::set<int>> Placeholders(std::string_view text)
{
    // An ordered set: a placeholder used twice counts once, and the last element is the highest
    // index, which the tests read through rbegin(). For "Lv: {0}" the result is {0}; for a text
    // without braces it is an empty set, which is not the same as nullopt.
    std::set<int> used;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The end of the loop jumps over the closing brace of each accepted placeholder, so a
        // brace met here was never opened.
        if (text[i] == '}')
            return std::nullopt;
        if (text[i] != '{')
            continue;
        // Both an opening brace that is never closed and an empty "{}" are malformed.
        const std::size_t close = text.find('}', i);
        if (close == std::string_view::npos || close == i + 1)
            return std::nullopt;
        int index = 0;
        // Digits alone are accepted, so a nested brace, a space or a format suffix also makes the
        // text malformed: in "{{0}}" the second '{' fails here.
        for (std::size_t d = i + 1; d < close; ++d) {
            if (text[d] < '0' || text[d] > '9')
                return std::nullopt;
            // Builds the decimal value digit by digit: "{12}" gives 1, then 1 * 10 + 2 = 12.
            index = index * 10 + (text[d] - '0');
        }
        used.insert(index);
        // The loop's own increment then moves on to the character after the closing brace.
        i = close;
    }
    return used;
}

// Walks the numbers from 0 up to and including upTo and returns the names that have no text, in
// numeric order, so a caller can compare the first and last of them. withText is added to and not
// reset; the caller must start it at zero.
template <class Key>
std::vector<std::string_view> NamesWithoutText(unsigned upTo, int& withText)
{
    std::vector<std::string_view> without;
    for (unsigned number = 0; number <= upTo; ++number) {
        const std::string_view name = KeyName(static_cast<Key>(number));
        // An empty name marks a number that belongs to no key; it counts neither as with nor as
        // without a text.
        if (name.empty())
            continue;
        if (DefaultLocale::Texts().contains(name))
            ++withText;
        else
            without.push_back(name);
    }
    return without;
}

TEST(DefaultLocale, HoldsATextForEveryKeyButTheFewWithout)
{
    // The two walks below count 358 and 249 texts, together 607, so at least 16 of the 623 entries
    // have names that neither walk reaches.
    EXPECT_EQ(DefaultLocale::Texts().size(), 623u);

    int textKeysWithText = 0;
    EXPECT_EQ(NamesWithoutText<UITextKeys>(400, textKeysWithText),
              (std::vector<std::string_view>{
                  "NONE", "UI_ERROR_UNKNOW", "UI_ERROR_APP_NOT_READY", "UI_ERROR_MAP_EXISTED", "UI_ERROR_EVENT_EXISTED",
                  "UI_ERROR_INVALID_SERVER_HASH", "UI_ERROR_EMPTY_SCENE_NAME", "UI_ERROR_CANNOT_EXCUTE_MAP_SERVER"}));
    EXPECT_EQ(textKeysWithText, 358);

    int formatKeysWithText = 0;
    const std::vector<std::string_view> formatWithout = NamesWithoutText<UIFormatKeys>(400, formatKeysWithText);
    EXPECT_EQ(formatKeysWithText, 249);
    // Stops the test on a wrong count, because front(), back() and the index below need the
    // elements to exist.
    ASSERT_EQ(formatWithout.size(), 20u);
    EXPECT_EQ(formatWithout.front(), "UI_CUSTOM");
    EXPECT_EQ(formatWithout[1], "UI_FORMAT_WEIGHT_RATE");
    EXPECT_EQ(formatWithout.back(), "UI_FORMAT_ATK_SPEED_TYPE_4_RATE");
    // Some of these differ from a key without a text by no more than an ending, such as
    // UI_FORMAT_WEIGHT beside UI_FORMAT_WEIGHT_RATE, so dropping the wrong one of such a pair is
    // noticed.
    for (std::string_view kept : {"UI_FORMAT_INCREASE_DAMAGE_TYPE_1", "UI_FORMAT_ATK_SPEED_TYPE_1",
                                  "UI_FORMAT_DECREASE_FOOD_DECREATION", "UI_FORMAT_WEIGHT"})
        EXPECT_TRUE(DefaultLocale::Texts().contains(kept)) << kept;

    for (std::string_view small : {"UI_GENDER_MALE", "UI_GENDER_UNSPECIFIED", "UI_ITEM_TYPE_JUNK", "UI_ITEM_TYPE_SKILL",
                                   "UI_SKILL_TYPE_ACTIVE", "UI_SKILL_TYPE_CRAFT_ITEM"})
        EXPECT_TRUE(DefaultLocale::Texts().contains(small)) << small;
}

TEST(DefaultLocale, TextsAreTheStatedOnesExactly)
{
    // The comparison is exact, including spelling, colour tags, line breaks and the numbers in the
    // braces, so a rewording in the table has to be repeated here. Two keys may share one text, as
    // the two "Change Leader" rows do.
    const std::pair<std::string_view, std::string_view> rows[] = {
        {"UI_LABEL_ERROR", "Error"},
        {"UI_UNKNOW_GAME_DATA_TITLE", "Unknow"},
        {"UI_UNKNOW_GAME_DATA_DESCRIPTION", "N/A"},
        {"UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY", "Not enough Dollars"},
        {"UI_ERROR_INVALID_USERNAME", "Username is invalid, allow only a-z, A-Z, 0-9 and _ for username."},
        {"UI_MAIL_WILL_OVERWHELMING", "<color=#FF0000>Your backpack was full, please try again</color>"},
        {"UI_CASH_SHOP_CONFIRM_PURCHASE", "do you want to spend {0} {1} for purchase?"},
        {"UI_PARTY_CHANGE_LEADER", "Change Leader"},
        {"UI_GUILD_CHANGE_LEADER", "Change Leader"},
        {"UI_GENDER_UNSPECIFIED", "Unspecified"},
        {"UI_FORMAT_LEVEL", "Lv: {0}"},
        {"UI_FORMAT_SKIP_TITLE", "{1}"},
        {"UI_FORMAT_CRITICAL_RATE_RATE", "% of Cri. Rate: {0}%"},
        {"UI_FORMAT_DAMAGE_INFLICTION_AS_ELEMENTAL", "Inflict {1}% as {0} damage"},
        {"UI_FORMAT_SKILL_SUMMON", "Summon {0} Lv. {1} x {2} (Max: {3}), {4} Secs."},
        {"UI_FORMAT_EQUIPMENT_SET", "<color=#ffa500ff>{0}</color>\n{1}"},
        {"UI_FORMAT_EQUIPMENT_SOCKET_FILLED", "<color=#800080ff>({0}) - {1}\n{2}</color>"},
        {"UI_FORMAT_GENERATE_CAST_SHOP_ITEM_DESCRIPTION", "Buy {0} x {1}\n\n{2}"},
        {"UI_FORMAT_CHAT_WHISPER_WITH_GUILD_NAME", "<color=green>(WHISPER) {0}[{2}]: {1}</color>"},
        {"UI_FORMAT_LEVEL_UP", "Level is up to {0}!"},
        {"UI_LABEL_BUFF_IS_HIDE", "Character will be hidden from other characters"},
        {"UI_START_VENDING", "Confirmation"},
        {"UI_FORMAT_CURRENT_EXP", "Exp: {0}"},
    };
    for (const auto& [key, text] : rows) {
        const auto found = DefaultLocale::Texts().find(key);
        // Must stop the test when the key is absent, since the next line reads through the
        // iterator. A differing text does not stop it, so one run reports each of those.
        ASSERT_NE(found, DefaultLocale::Texts().end()) << key;
        EXPECT_EQ(found->second, text) << key;
    }
}

TEST(DefaultLocale, LooksUpByExactName)
{
    // Case and trailing spaces count, and a key's number is not accepted in place of its name. A
    // key without a text is absent from the table and not present with an empty one, which is what
    // lets callers test for it with contains or find.
    EXPECT_FALSE(DefaultLocale::Texts().contains("ui_label_error"));
    EXPECT_FALSE(DefaultLocale::Texts().contains("UI_LABEL_ERROR "));
    EXPECT_FALSE(DefaultLocale::Texts().contains("3"));
    EXPECT_FALSE(DefaultLocale::Texts().contains("UI_ERROR_UNKNOW"));
    // Each call must return the same table: the lookups in this file compare an iterator from one
    // call with end() from another, which is valid only within one container.
    EXPECT_EQ(&DefaultLocale::Texts(), &DefaultLocale::Texts());
}

TEST(DefaultLocale, TextKeysCarryOnlyTheirCallersPlaceholders)
{
    // The text keys whose callers format them, with the number of arguments they pass; every other text key
    // is shown as it is and must not hold a placeholder.
    const std::map<std::string_view, int> formatted = {
        {"UI_CASH_SHOP_CONFIRM_PURCHASE", 2},
        {"UI_PARTY_CHANGE_LEADER_DESCRIPTION", 1},
        {"UI_PARTY_KICK_MEMBER_DESCRIPTION", 1},
        {"UI_GUILD_CHANGE_LEADER_DESCRIPTION", 1},
        {"UI_GUILD_KICK_MEMBER_DESCRIPTION", 1},
        {"UI_GUILD_REQUEST_DESCRIPTION", 1},
        {"UI_FRIEND_ADD_DESCRIPTION", 1},
        {"UI_FRIEND_REMOVE_DESCRIPTION", 1},
        {"UI_FRIEND_REQUEST_DESCRIPTION", 1},
        {"UI_MAIL_EXCHANGE_UNLOCKABLE", 1},
        {"UI_MAIL_SUMMARY", 1},
    };
    for (unsigned number = 0; number < 364; ++number) {
        const std::string_view name = KeyName(static_cast<UITextKeys>(number));
        const auto found = DefaultLocale::Texts().find(name);
        if (found == DefaultLocale::Texts().end())
            continue;
        const auto used = Placeholders(found->second);
        // used is dereferenced from here on, so a malformed text has to end the test.
        ASSERT_TRUE(used) << name << ": " << found->second;
        const auto arguments = formatted.find(name);
        if (arguments == formatted.end()) {
            EXPECT_TRUE(used->empty()) << name << ": " << found->second;
            continue;
        }
        // Together the two checks allow exactly the indexes 0 to n - 1. With two arguments {0, 1}
        // passes; {0, 2} has the right size but its highest index, 2, is not below 2.
        EXPECT_EQ(used->size(), static_cast<std::size_t>(arguments->second)) << name;
        EXPECT_LT(*used->rbegin(), arguments->second) << name;
    }
}

TEST(DefaultLocale, FormatTextsUseTheirArgumentsInOrder)
{
    // A text may leave arguments out; apart from these, a format uses its first n arguments and no more than
    // the five that the longest caller passes.
    const std::map<std::string_view, std::set<int>> skipping = {
        {"UI_FORMAT_SKIP_TITLE", {1}},
        {"UI_FORMAT_SKIP_TITLE_PERCENTAGE", {1}},
    };
    for (unsigned number = 0; number <= 364; ++number) {
        const std::string_view name = KeyName(static_cast<UIFormatKeys>(number));
        const auto found = DefaultLocale::Texts().find(name);
        if (found == DefaultLocale::Texts().end())
            continue;
        const auto used = Placeholders(found->second);
        ASSERT_TRUE(used) << name << ": " << found->second;
        // The listed texts are compared with their exact index set and leave the loop early, since
        // {1} alone would fail the check for gaps below.
        if (const auto skip = skipping.find(name); skip != skipping.end()) {
            EXPECT_EQ(*used, skip->second) << name;
            continue;
        }
        ASSERT_FALSE(used->empty()) << name << ": " << found->second;
        // The highest index plus one equals the number of different indexes only when none is left
        // out: {0, 1, 2} gives 3 and 3, while {0, 2} gives 3 and 2. The order in which the text
        // places them does not matter.
        EXPECT_EQ(*used->rbegin() + 1, static_cast<int>(used->size())) << name << ": " << found->second;
        EXPECT_LE(used->size(), 5u) << name;
    }
}

TEST(DefaultLocale, WrittenFormatsFitTheirCallersArguments)
{
    // Formats that no stated text covers, with the arguments their callers pass.
    const std::pair<std::string_view, int> rows[] = {
        {"UI_FORMAT_CURRENT_EXP", 2},  // current and next-level exp; the label shows the current only
        {"UI_FORMAT_SKILL_ATTACK_WEAPON_DAMAGE_MULTIPLICATOR", 1},
        {"UI_FORMAT_BUY_ITEM_PRICE_RATE_RATE", 1},
        {"UI_FORMAT_SELL_ITEM_PRICE_RATE_RATE", 1},
        {"UI_FORMAT_LOADING_ASSET_BUNDLE_FILE_NAME", 1},
        {"UI_FORMAT_PK_CAN_TURN_PK_AFTER_HOURS", 1},
        {"UI_FORMAT_GUILD_SKILL_POINTS", 1},
        {"UI_FORMAT_GUILD_FUND", 1},
        {"UI_FORMAT_GUILD_CURRENCY", 1},
        {"UI_FORMAT_GUILD_CONTRIBUTION", 1},
        {"UI_FORMAT_BUFF_REMOVAL_NO_ENTRIES", 1},
        {"UI_FORMAT_TAX", 1},
    };
    for (const auto& [key, arguments] : rows) {
        const auto found = DefaultLocale::Texts().find(key);
        ASSERT_NE(found, DefaultLocale::Texts().end()) << key;
        const auto used = Placeholders(found->second);
        ASSERT_TRUE(used && !used->empty()) << key;
        // Only the upper bound matters here, as a text may ignore arguments it is given:
        // UI_FORMAT_CURRENT_EXP uses {0} and is passed two, and 0 < 2 holds.
        EXPECT_LT(*used->rbegin(), arguments) << key << ": " << found->second;
    }
}

TEST(DefaultLocale, TextsFillThroughTheEnginePatterns)
{
    // "Fire" is argument 0, which this text leaves out, so only argument 1 appears.
    EXPECT_EQ(Engine::Strings::Format(DefaultLocale::Texts().at("UI_FORMAT_SKIP_TITLE_PERCENTAGE"), "Fire", 12.5),
              "12.5%");
    // The message is argument 1 and the guild name argument 2, yet the guild name is shown first:
    // placeholders are filled by index and not by position.
    EXPECT_EQ(Engine::Strings::Format(DefaultLocale::Texts().at("UI_FORMAT_CHAT_PARTY_WITH_GUILD_NAME"), "Ann", "hi",
                                      "Wolves"),
              "<color=cyan>(PARTY) Ann[Wolves]: hi</color>");
    // With five arguments every placeholder of every text is filled: none is malformed for the engine.
    for (const auto& [key, text] : DefaultLocale::Texts()) {
        // The fillers contain no braces, so a brace in the result can only come from the text
        // itself.
        const std::string filled = Engine::Strings::Format(text, "a", "b", "c", "d", "e");
        EXPECT_EQ(filled.find('{'), std::string::npos) << key << ": " << filled;
        EXPECT_EQ(filled.find('}'), std::string::npos) << key << ": " << filled;
    }
}

}  // namespace default_locale_test
