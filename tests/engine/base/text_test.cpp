/*
 * Checks text splitting, UTF-8 to UTF-16 conversion, language-aware comparison and case mapping,
 * then GUID text forms and MD5 digests. The tests call plain functions, share no state and need no
 * engine fixture. Many rows pin down edge cases: empty input, invalid bytes, and characters that
 * change length when converted.
 */
#include "engine/base/text.h"
#include "engine/base/guid.h"
#include "engine/base/md5.h"

#include <gtest/gtest.h>
#include <set>

namespace text_test {

using Engine::Strings::Split;

TEST(Text, SplitKeepsEmptyPieces)
{
    using List = std::vector<std::string>;
    EXPECT_EQ(Split("a,,b", ','), (List{"a", "", "b"}));
    EXPECT_EQ(Split(",a,", ','), (List{"", "a", ""}));
    // Empty text gives one empty piece, not an empty list.
    EXPECT_EQ(Split("", ','), (List{""}));
    // A longer separator matches as a whole, so the single bar stays in the first piece. An empty
    // separator, next, splits nothing.
    EXPECT_EQ(Split("a|b||c", "||"), (List{"a|b", "c"}));
    EXPECT_EQ(Split("abc", ""), (List{"abc"}));
    // Each listed character separates by itself, and the trailing one leaves an empty last piece.
    EXPECT_EQ(Engine::Strings::SplitAny("a;b,c;", ";,"), (List{"a", "b", "c", ""}));
}

TEST(Text, Utf16LengthAndCodeUnits)
{
    EXPECT_EQ(Engine::Strings::Utf16Length(""), 0u);
    EXPECT_EQ(Engine::Strings::Utf16Length("abc"), 3u);
    EXPECT_EQ(Engine::Strings::Utf16Length("caf\u00e9"), 4u);             // precomposed e-acute: one unit
    EXPECT_EQ(Engine::Strings::Utf16Length("cafe\u0301"), 5u);            // e plus combining acute: two units
    EXPECT_EQ(Engine::Strings::Utf16Length("\U0001F600"), 2u);            // an emoji is a surrogate pair
    EXPECT_EQ(Engine::Strings::Utf16Length("\U0001F44D\U0001F3FD"), 4u);  // emoji with skin tone
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x200, give 0xDE00.
    EXPECT_EQ(Engine::Strings::ToUtf16("a\U0001F600"), (std::u16string{u'a', 0xD83D, 0xDE00}));
    // The byte 0xFF cannot occur in UTF-8, so it becomes the replacement character; so does a
    // surrogate without its partner, below.
    EXPECT_EQ(Engine::Strings::ToUtf16("\xff"), std::u16string(1, u'\uFFFD'));
    EXPECT_EQ(Engine::Strings::FromUtf16(u"h\u00e9\U0001F600"), "h\u00e9\U0001F600");
    EXPECT_EQ(Engine::Strings::FromUtf16(std::u16string(1, char16_t(0xD83D))), "\uFFFD");
}

TEST(Text, CultureAwareOrderAndCase)
{
    using Engine::Strings::Compare;
    EXPECT_LT(Compare("apple", "Banana"), 0);  // letters before case
    // By code value 'a' (0x61) comes after 'B' (0x42), the reverse of the order above.
    EXPECT_GT(Engine::Strings::CompareOrdinal("apple", "Banana"), 0);
    EXPECT_LT(Compare("\u00e9clair", "fig"), 0);  // accents only break ties
    EXPECT_LT(Compare("a", "A"), 0);
    EXPECT_EQ(Compare("same", "same"), 0);
    EXPECT_EQ(Engine::Strings::CompareIgnoreCase("Hello", "hELLO"), 0);
    // Swedish puts a-ring after z; the neutral order does not.
    EXPECT_GT(Compare("\u00e5", "z", "sv"), 0);
    EXPECT_LT(Compare("\u00e5", "z"), 0);

    // Full case mapping may lengthen the text: sharp s becomes two letters. The code point version
    // further down leaves it alone.
    EXPECT_EQ(Engine::Strings::ToUpper("stra\u00dfe \u00e9"), "STRASSE \u00c9");
    EXPECT_EQ(Engine::Strings::ToLower("\u00c9COLE"), "\u00e9cole");
    // Turkish pairs i with the dotted capital, so the locale changes the result.
    EXPECT_EQ(Engine::Strings::ToUpper("i", "tr"), "\u0130");
    // One code point to one, whatever the locale; bytes that are no UTF-8 stay as they are.
    EXPECT_EQ(Engine::Strings::ToUpperCodePoints("stra\u00dfe \u00e9i"), "STRA\u00dfE \u00c9I");
    EXPECT_EQ(Engine::Strings::ToUpperCodePoints("a\xff\xc3"), "A\xff\xc3");
    EXPECT_EQ(Engine::Strings::ToUpperCodePoints(""), "");
    EXPECT_TRUE(Engine::Strings::EqualsIgnoreCase("Stra\u00dfe", "STRASSE"));
    EXPECT_FALSE(Engine::Strings::EqualsIgnoreCase("a", "b"));
}

TEST(Guid, RandomVersionFourAndTextForms)
{
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        Engine::Guid id = Engine::Guid::New();
        std::string text = id.ToString('N');
        ASSERT_EQ(text.size(), 32u);
        EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos);
        // In the form without dashes, index 12 holds the version digit. Index 16 holds the
        // variant, whose top bits 10 allow just 8, 9, a or b.
        EXPECT_EQ(text[12], '4');
        EXPECT_NE(std::string("89ab").find(text[16]), std::string::npos);
        seen.insert(text);
        EXPECT_EQ(Engine::Guid::Parse(text), id);
        EXPECT_EQ(Engine::Guid::Parse(id.ToString('B')), id);
    }
    EXPECT_EQ(seen.size(), 100u);

    // Upper case and braces are accepted on input; output is lower case, with brackets just where
    // the format asks for them.
    auto parsed = Engine::Guid::Parse("{0123ABCD-4567-89ab-cdef-0123456789AB}");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->ToString(), "0123abcd-4567-89ab-cdef-0123456789ab");
    EXPECT_EQ(parsed->ToString('P'), "(0123abcd-4567-89ab-cdef-0123456789ab)");
    EXPECT_EQ(parsed->ToString('N'), "0123abcd456789abcdef0123456789ab");
    // In turn: empty, one digit short, a wrong separator, a digit that is not hexadecimal, and
    // brackets that do not match.
    for (const char* bad : {"", "0123abcd-4567-89ab-cdef-0123456789a", "0123abcd+4567-89ab-cdef-0123456789ab",
                            "g123abcd456789abcdef0123456789ab", "{0123abcd-4567-89ab-cdef-0123456789ab)"})
        EXPECT_FALSE(Engine::Guid::Parse(bad)) << bad;
    EXPECT_TRUE(Engine::Guid{}.IsEmpty());
}

TEST(Digest, Md5KnownVectors)
{
    struct Row {
        const char* input;
        const char* hex;
    };
    // The 80-digit row is longer than MD5's 64-byte block, so it also covers carrying state from
    // one block to the next.
    const Row rows[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Engine::Digest::Md5Hex(row.input), row.hex) << row.input;
    // Text goes in as its UTF-8 bytes.
    EXPECT_EQ(Engine::Digest::Md5Hex("\u00e9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");
}

}  // namespace text_test
