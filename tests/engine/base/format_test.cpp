/*
 * Checks the text side of numbers in three parts: patterns with placeholders, number formats, and
 * strict parsing. Format picks an argument by its index and applies the optional width and number
 * format written inside the braces. The tables pair an input with its exact expected text, and a
 * round trip through ToText and TryParse shows that the shortest text loses nothing. Malformed
 * patterns must come out as plain text, while malformed numbers must be refused.
 */
#include "engine/base/format.h"
#include "engine/base/number_format.h"
#include "engine/base/parse.h"

#include <gtest/gtest.h>
#include <clocale>
#include <cmath>
#include <limits>

namespace format_test {

using Engine::Strings::Format;
using Engine::Strings::FormatNumber;

TEST(FormatPattern, PlaceholdersInAnyOrderAndFailingSafely)
{
    EXPECT_EQ(Format("{1} then {0}", "a", "b"), "b then a");
    EXPECT_EQ(Format("Level {0:D2}/{1:D3}", 7, 42), "Level 07/042");
    EXPECT_EQ(Format("{0:n2} gold", 1234.5), "1,234.50 gold");
    EXPECT_EQ(Format("{0:00}:{1:00}", 5, 9), "05:09");
    EXPECT_EQ(Format("{0} {0} {0}", 1), "1 1 1");
    EXPECT_EQ(Format("only {0}", 1, 2, 3), "only 1");
    // A placeholder without a matching argument stays in the output exactly as written, its format
    // included, while surplus arguments are ignored.
    EXPECT_EQ(Format("{0} and {1}", "x"), "x and {1}");
    EXPECT_EQ(Format("{2:N0}", 1), "{2:N0}");
    // Doubled braces stand for single ones, so {{0}} gives the text {0} and is not replaced by the
    // argument.
    EXPECT_EQ(Format("{{0}} is {0}", 3), "{0} is 3");
    EXPECT_EQ(Format("open { and {x} and {0", 1), "open { and {x} and {0");
    EXPECT_EQ(Format("stray } brace", 1), "stray } brace");
    // The number after the comma is a minimum width: positive aligns to the right, negative to the
    // left.
    EXPECT_EQ(Format("[{0,5}][{0,-5}]", "ab"), "[   ab][ab   ]");
    EXPECT_EQ(Format("{0} {1} {2}", true, false, 0.1f), "True False 0.1");
    // Hexadecimal follows the width of the argument's type: a 32-bit -1 gives eight digits. The
    // uint8_t below has to be treated as a number and not as a character.
    EXPECT_EQ(Format("{0:X}", -1), "FFFFFFFF");
    EXPECT_EQ(Format("{0:x4}", static_cast<uint8_t>(255)), "00ff");
    EXPECT_EQ(Format("", 1), "");
}

TEST(FormatNumber, StandardAndCustomFormats)
{
    struct Row {
        double value;
        const char* format;
        const char* expected;
    };
    // Halves round away from zero on the decimal digits as written: 2.675 is stored slightly below
    // that value and must still give 2.68. A result that rounds to zero loses its minus sign, as
    // -0.04 does. A comma after the last digit place divides by 1000, so 1500 becomes 1.5 and then
    // 2k. Semicolons separate the forms for positive, negative and zero, and the negative form
    // supplies its own sign, as in (5). Rounding 9.99 to two digits gives 10, which has to move
    // the exponent to 1.0E+1.
    const Row rows[] = {
        {1234567.891, "N0", "1,234,568"},
        {1234567.891, "N2", "1,234,567.89"},
        {-1234.5, "N0", "-1,235"},
        {0.5, "N0", "1"},
        {1.5, "N0", "2"},
        {2.5, "N0", "3"},
        {-2.5, "F0", "-3"},
        {2.675, "F2", "2.68"},
        {1.25, "F1", "1.3"},
        {1.05, "F1", "1.1"},
        {3.14159, "F1", "3.1"},
        {3.0, "F1", "3.0"},
        {-0.04, "F1", "0.0"},
        {999.96, "N1", "1,000.0"},
        {0.0, "N2", "0.00"},
        {12.3456, "0.###", "12.346"},
        {12.3, "0.###", "12.3"},
        {12.0, "0.###", "12"},
        {0.5, "#.##", ".5"},
        {0.0005, "0.###", "0.001"},
        {-0.0004, "0.###", "0"},
        {7.0, "00", "07"},
        {123.0, "00", "123"},
        {1234567.0, "#,##0", "1,234,567"},
        {5.0, "000.00", "005.00"},
        {0.256, "0%", "26%"},
        {0.256, "P1", "25.6 %"},
        {1500.0, "0,k", "2k"},
        {-5.0, "0;(0)", "(5)"},
        {0.0, "0;(0);zero", "zero"},
        {42.0, "'#'0", "#42"},
        {1234.5678, "E2", "1.23E+003"},
        {1234.5678, "e3", "1.235e+003"},
        {1234.5678, "G3", "1.23E+03"},
        {0.000123, "G", "0.000123"},
        {42.0, "D4", "0042"},
        {1e20, "R", "1E+20"},
        {0.0, "0.0%", "0.0%"},
        {1234567.0, "000-000", "1234-567"},
        {12345.678, "0.00E+0", "1.23E+4"},
        {0.5, "0.0e-00", "5.0e-01"},
        {9.99, "0.0E+0", "1.0E+1"},
        {1234.5, "Z2", "1234.5"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FormatNumber(row.value, row.format), row.expected) << row.value << " " << row.format;

    // The precision counts digits only, so the minus sign comes on top of the five.
    EXPECT_EQ(FormatNumber(int64_t{-42}, "D5"), "-00042");
    EXPECT_EQ(FormatNumber(int64_t{1234567}, "N0"), "1,234,567");
    EXPECT_EQ(FormatNumber(int64_t{1234567}, "N2"), "1,234,567.00");
    // This value has no positive counterpart in int64_t, so simply negating it before printing
    // would overflow.
    EXPECT_EQ(FormatNumber(std::numeric_limits<int64_t>::min(), "N0"), "-9,223,372,036,854,775,808");
    EXPECT_EQ(FormatNumber(uint64_t{255}, "X"), "FF");
    EXPECT_EQ(FormatNumber(1.45f, "F1"), "1.5");
    // Infinity and NaN ignore the format, since they have no digits to arrange.
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity(), "N2"), "Infinity");
    EXPECT_EQ(FormatNumber(std::nan(""), "0.00"), "NaN");
}

TEST(FormatNumber, ShortestTextReadsBack)
{
    struct Row {
        float value;
        const char* expected;
    };
    // The switch to an exponent depends on the type: a float changes at 1E+07, while a double
    // still prints 123456789012345 in full and changes at 1E+15. Small values change between
    // 0.0001 and 1E-05. Negative zero prints without its sign.
    const Row floats[] = {{0.1f, "0.1"},
                          {1.0f, "1"},
                          {-2.5f, "-2.5"},
                          {1e7f, "1E+07"},
                          {1234567.0f, "1234567"},
                          {1e-5f, "1E-05"},
                          {0.0001f, "0.0001"},
                          {3.4028235e38f, "3.4028235E+38"},
                          {0.0f, "0"},
                          {-0.0f, "0"},
                          {1.0f / 3.0f, "0.33333334"}};
    for (const Row& row : floats)
        EXPECT_EQ(Engine::Strings::ToText(row.value), row.expected);
    EXPECT_EQ(Engine::Strings::ToText(0.1), "0.1");
    EXPECT_EQ(Engine::Strings::ToText(1e15), "1E+15");
    EXPECT_EQ(Engine::Strings::ToText(123456789012345.0), "123456789012345");
    EXPECT_EQ(Engine::Strings::ToText(true), "True");
    EXPECT_EQ(Engine::Strings::ToText(false), "False");
    for (double value : {0.1, 1.0 / 3.0, 6.02214076e23, -1e-300, 123.456}) {
        double back = 0;
        ASSERT_TRUE(Engine::Strings::TryParse(Engine::Strings::ToText(value), back));
        // Exact equality is intended: the text has to carry enough digits to give back the very
        // same double.
        EXPECT_EQ(back, value);
    }
}

TEST(Parse, StrictWhateverTheLocale)
{
    // A locale with a decimal comma must change nothing.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because the returned pointer belongs to the C library and a later setlocale call may
    // overwrite what it points to.
    std::string saved = previous ? previous : "C";
    // If the system does not have this locale, the call changes nothing and the rows are checked
    // under the current one.
    std::setlocale(LC_ALL, "de_DE.UTF-8");

    struct Row {
        const char* text;
        bool intOk;
        int32_t intValue;
        bool floatOk;
        double floatValue;
    };
    // The whole text has to be a number: spaces, a comma, a second sign, a hexadecimal prefix or
    // an unfinished exponent refuse it. An integer also refuses a fraction or exponent, and
    // 2147483648 because it is one above the largest int32_t.
    const Row rows[] = {
        {"1,5", false, 0, false, 0},
        {"1.5", false, 0, true, 1.5},
        {" 1", false, 0, false, 0},
        {"1 ", false, 0, false, 0},
        {"1e3", false, 0, true, 1000},
        {"", false, 0, false, 0},
        {"abc", false, 0, false, 0},
        {"-7", true, -7, true, -7},
        {"+7", true, 7, true, 7},
        {"+-7", false, 0, false, 0},
        {"0x10", false, 0, false, 0},
        {"2147483648", false, 0, true, 2147483648.0},
        {"-2147483648", true, std::numeric_limits<int32_t>::min(), true, -2147483648.0},
        {".5", false, 0, true, 0.5},
        {"1e", false, 0, false, 0},
        {"-", false, 0, false, 0},
    };
    for (const Row& row : rows) {
        // 99 occurs in no row, so finding it afterwards proves that a failed parse left the output
        // untouched.
        int32_t i = 99;
        double d = 99;
        EXPECT_EQ(Engine::Strings::TryParse(row.text, i), row.intOk) << row.text;
        EXPECT_EQ(i, row.intOk ? row.intValue : 99) << row.text;
        EXPECT_EQ(Engine::Strings::TryParse(row.text, d), row.floatOk) << row.text;
        EXPECT_EQ(d, row.floatOk ? row.floatValue : 99) << row.text;
    }
    float f = 0;
    EXPECT_TRUE(Engine::Strings::TryParse("Infinity", f));
    EXPECT_TRUE(std::isinf(f));
    // Too large for a float, whose maximum is about 3.4E+38. It is refused and not turned into
    // infinity, although the word Infinity is accepted.
    EXPECT_FALSE(Engine::Strings::TryParse("1e39", f));
    int64_t big = 0;
    EXPECT_TRUE(Engine::Strings::TryParse("9223372036854775807", big));
    EXPECT_EQ(big, std::numeric_limits<int64_t>::max());
    bool b = false;
    EXPECT_TRUE(Engine::Strings::TryParse("True", b) && b);
    // b is true from the line before, so this also shows that a successful parse really writes
    // false.
    EXPECT_TRUE(Engine::Strings::TryParse("false", b) && !b);
    EXPECT_FALSE(Engine::Strings::TryParse("yes", b));
    EXPECT_FALSE(Engine::Strings::TryParse("1", b));

    // The locale belongs to the whole process, so later tests would otherwise run under the
    // changed one.
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace format_test
