/*
 * Checks the JSON parser and writer together with the Value tree they share. Parse builds a Value
 * that keeps member order and whole 64-bit integers, and Write turns it back into text. Malformed
 * or too deeply nested text raises a JsonError whose line and column count from one. A Value asked
 * for the wrong kind answers with a fallback, nullopt or a null Value instead of throwing.
 */
#include "engine/base/json.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Json, ParsesInOrderAndWritesBack)
{
    // b stands before a, so sorting the members would fail the comparison. 18446744073709551615 is
    // 2^64 - 1, which would be rounded if it passed through a double.
    const std::string text = R"({"b":1,"a":[true,null,"x",-9223372036854775808,18446744073709551615,0.5],"c":{}})";
    const Engine::Value value = Engine::Json::Parse(text);
    EXPECT_EQ(value.AsObject().begin()->first, "b");
    EXPECT_EQ(value["a"][3].AsInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(value["a"][4].AsUInt64(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(value["a"][5].AsDouble(), 0.5);
    EXPECT_EQ(Engine::Json::Write(value), text);
    EXPECT_EQ(Engine::Json::Write(Engine::Json::Parse("{\"k\": [1, 2]}"), Engine::Json::Style::Pretty),
              "{\n  \"k\": [\n    1,\n    2\n  ]\n}");
    // JSON has no number for infinity.
    EXPECT_EQ(Engine::Json::Write(Engine::Value(std::numeric_limits<double>::infinity())), "null");
}

TEST(Json, BadTextIsAnErrorWithLineAndColumn)
{
    struct Case {
        const char* text;
        std::size_t line;
        std::size_t column;
    };
    // The column is that of the first character that cannot continue the text. "[1, 2" has five
    // characters and fails at column 6, one past its end; in the tru case the closing brace at
    // column 10 is reported, not the t at column 7.
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\" 2\n}", 3, 7}, {"[1, 2", 1, 6}, {"", 1, 1}, {"{\"a\": tru}", 1, 10}, {"[1] 2", 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Engine::Json::Parse(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const Engine::JsonError& error) {
            EXPECT_EQ(error.Line(), c.line) << error.what();
            EXPECT_EQ(error.Column(), c.column) << error.what();
        }
    }
}

TEST(Json, NestingBeyondTheLimitIsRefused)
{
    const std::string deep = std::string(129, '[') + std::string(129, ']');
    EXPECT_NO_THROW(Engine::Json::Parse(std::string(128, '[') + std::string(128, ']')));
    try {
        Engine::Json::Parse("\n" + deep);
        ADD_FAILURE() << "parsed";
    } catch (const Engine::JsonError& error) {
        EXPECT_EQ(error.Line(), 2u);
        EXPECT_EQ(error.Column(), 129u);
    }
    EXPECT_THROW(Engine::Json::Parse(std::string(100000, '[')), Engine::JsonError);
    // The second argument replaces the default limit: two nested objects exceed a depth of 1.
    EXPECT_THROW(Engine::Json::Parse("{\"a\": {\"b\": 1}}", 1), Engine::JsonError);
}

TEST(Value, TypedGettersFailSafely)
{
    const Engine::Value text("7");
    EXPECT_EQ(text.AsInt64(-1), -1);
    EXPECT_EQ(text.TryDouble(), std::nullopt);
    EXPECT_EQ(text["member"].IsNull(), true);
    EXPECT_EQ(text[3].IsNull(), true);
    EXPECT_TRUE(text.AsArray().empty());

    EXPECT_EQ(Engine::Value(2.0).TryInt64(), 2);
    EXPECT_EQ(Engine::Value(2.5).TryInt64(), std::nullopt);
    EXPECT_EQ(Engine::Value(-1).TryUInt64(), std::nullopt);
    EXPECT_EQ(Engine::Value(std::numeric_limits<std::uint64_t>::max()).TryInt64(), std::nullopt);
    // Above the largest int64, about 9.22e18, so there is no value to return.
    EXPECT_EQ(Engine::Value(9.3e18).TryInt64(), std::nullopt);
    // An unsigned number that fits into int64 is held as Int.
    EXPECT_EQ(Engine::Value(std::uint64_t{5}).Kind(), Engine::ValueKind::Int);
    EXPECT_EQ(Engine::Value(3), Engine::Value(3.0));

    Engine::Value record;
    record.Set("b", 1);
    record.Set("a", 2);
    // Setting a member again replaces its value in place, so b remains first.
    record.Set("b", 3);
    EXPECT_EQ(record.AsObject().begin()->first, "b");
    EXPECT_EQ(record["b"], Engine::Value(3));
    EXPECT_EQ(record.FindIgnoreCase("A")->AsInt64(), 2);
    Engine::Value copy = record;
    copy.Set("a", 5);
    EXPECT_EQ(record["a"], Engine::Value(2)) << "copies are deep";
    Engine::Value moved = std::move(copy);
    EXPECT_EQ(moved["a"], Engine::Value(5));
}

}  // namespace
