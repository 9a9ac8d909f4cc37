/*
 * Checks email, name, password and currency rules, mostly by running a table of inputs beside the
 * answers expected for them. The name and password helpers also hold replaceable static hooks.
 * Those are shared by the whole process, so a test that sets one clears it again before it ends;
 * otherwise later tests would run under the replaced rule.
 */
#include "services/mmo/auth/account_rules.h"

#include <gtest/gtest.h>

namespace Korvane::MMO {
namespace {

TEST(AccountRulesTest, EmailsMustBeOnePlainAddress)
{
    struct Case {
        const char* email;
        bool valid;
    };
    // Quoted local parts and bracketed address literals are accepted, while a display name or a
    // blank at either end is refused: the whole text has to be the address, and nothing is trimmed
    // first.
    for (const Case& c :
         {Case{"ada@example.com", true}, Case{"a.b+tag@sub.example.org", true}, Case{"\"odd name\"@example.com", true},
          Case{"ada@[127.0.0.1]", true}, Case{"Ada <ada@example.com>", false}, Case{" ada@example.com", false},
          Case{"ada@example.com. ", false}, Case{"ada@example.", false}, Case{"", false}, Case{"   ", false},
          Case{"ada", false}, Case{"ada@@example.com", false}, Case{".ada@example.com", false},
          Case{"a..b@example.com", false}, Case{"ada@", false}}) {
        EXPECT_EQ(EmailExtensions::IsValidEmail(c.email), c.valid) << c.email;
    }
}

TEST(AccountRulesTest, NamesFollowTheirRuleOrTheirHook)
{
    struct Case {
        const char* name;
        bool user;
        bool character;
    };
    // The empty name passes every check here, so a caller that needs a name has to test for that
    // itself. The last two rows are an e with a combining accent, which is fine for characters and
    // guilds, and a lone byte that is not valid UTF-8, which no rule takes.
    for (const Case& c : {Case{"Ada_99", true, true}, Case{"", true, true}, Case{"ada lovelace", false, false},
                          Case{"ada-l", false, false}, Case{"Zoë", false, true}, Case{"名前", false, true},
                          Case{"e\xCC\x81", false, true}, Case{"\xFF", false, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameExtensions::IsValidUsername(c.name), c.user);
        EXPECT_EQ(NameExtensions::IsValidUserHandleName(c.name), c.user);
        EXPECT_EQ(NameExtensions::IsValidCharacterName(c.name), c.character);
        EXPECT_EQ(NameExtensions::IsValidGuildName(c.name), c.character);
    }
    // The hook replaces the built-in rule outright instead of adding to it: "Ada" would pass that
    // rule but is refused while the hook is set.
    NameExtensions::overrideGuildNameValidating = [](const std::string& name) { return name == "ok"; };
    EXPECT_TRUE(NameExtensions::IsValidGuildName("ok"));
    EXPECT_FALSE(NameExtensions::IsValidGuildName("Ada"));
    NameExtensions::overrideGuildNameValidating = {};
}

TEST(AccountRulesTest, PasswordsVerifyAgainstTheHashTheyWereMadeWith)
{
    EXPECT_EQ(PasswordHashing::PasswordHash(""), "d47674ac2c7e54972b55dccb0338e717");
    EXPECT_EQ(PasswordHashing::PasswordHash("abc"), "9098b617171e5464c43a69093fed6963");
    EXPECT_TRUE(PasswordHashing::PasswordVerify("abc", "9098b617171e5464c43a69093fed6963"));
    // The comparison is by exact text, so the same digest in capitals does not verify.
    EXPECT_FALSE(PasswordHashing::PasswordVerify("abc", "90DAD17FCFF9DC007EECF3757E79146E"));

    // A replaced hash alone: a right password still verifies (the MD5 form would refuse it).
    PasswordHashing::overrideHash = [](const std::string& password) { return "h:" + password; };
    EXPECT_TRUE(PasswordHashing::PasswordVerify("secret", PasswordHashing::PasswordHash("secret")));
    EXPECT_FALSE(PasswordHashing::PasswordVerify("wrong", PasswordHashing::PasswordHash("secret")));
    // With this hook set, neither the hash hook nor the comparison decides any more; even a text
    // that is no hash passes.
    PasswordHashing::overrideVerify = [](const std::string&, const std::string&) { return true; };
    EXPECT_TRUE(PasswordHashing::PasswordVerify("wrong", "anything"));
    PasswordHashing::overrideHash = {};
    PasswordHashing::overrideVerify = {};
}

TEST(AccountRulesTest, CurrenciesMapToTheirSpriteTags)
{
    using TextSprite::CurrencyToTextSprice;
    EXPECT_EQ(CurrencyToTextSprice(CurrencyType::SoftCurrency), "<sprite name=dollar>");
    EXPECT_EQ(CurrencyToTextSprice(CurrencyType::HardCurrency), "<sprite name=zc>");
    EXPECT_EQ(CurrencyToTextSprice(CurrencyType::GuildCurrency), "<sprite name=guild-coin>");
    EXPECT_EQ(CurrencyToTextSprice(CurrencyType::SkinShard), "<sprite name=clo>");
    // The cast value 200 ends like the currencies that have no sprite, with an empty text and not
    // an error.
    for (CurrencyType none :
         {CurrencyType::FriendCurrency, CurrencyType::GuildFund, CurrencyType::IAP, static_cast<CurrencyType>(200)})
        EXPECT_EQ(CurrencyToTextSprice(none), "");
}

}  // namespace
}  // namespace Korvane::MMO
