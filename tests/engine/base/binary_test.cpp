#include "engine/base/binary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

template <class Put>
Bytes Written(Put&& put)
{
    Engine::BinaryWriter writer;
    put(writer);
    return Bytes(writer.Data().begin(), writer.Data().end());
}

struct PackedCase {
    std::uint64_t value;
    Bytes bytes;
};

TEST(BinaryWriter, PackedUnsignedUsesEveryLengthAtItsBoundaries)
{
    const PackedCase cases[] = {
        {0, {0x00}},
        {240, {0xF0}},
        {241, {0xF1, 0x01}},
        {2287, {0xF8, 0xFF}},
        {2288, {0xF9, 0x00, 0x00}},
        {67823, {0xF9, 0xFF, 0xFF}},
        {67824, {0xFA, 0xF0, 0x08, 0x01}},
        {(1ull << 24) - 1, {0xFA, 0xFF, 0xFF, 0xFF}},
        {1ull << 24, {0xFB, 0x00, 0x00, 0x00, 0x01}},
        {0xFFFFFFFFull, {0xFB, 0xFF, 0xFF, 0xFF, 0xFF}},
        {1ull << 32, {0xFC, 0x00, 0x00, 0x00, 0x00, 0x01}},
        {1ull << 40, {0xFD, 0, 0, 0, 0, 0, 0x01}},
        {1ull << 48, {0xFE, 0, 0, 0, 0, 0, 0, 0x01}},
        {0x0102030405060708ull, {0xFF, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
        {std::numeric_limits<std::uint64_t>::max(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Bytes bytes = Written([&](auto& w) { w.PutPackedULong(c.value); });
        EXPECT_EQ(bytes, c.bytes);
        Engine::BinaryReader reader(bytes);
        EXPECT_EQ(reader.GetPackedULong(), c.value);
        EXPECT_TRUE(reader.AtEnd());
    }
}

TEST(BinaryWriter, PackedIntIsZigzagged)
{
    const std::pair<std::int32_t, Bytes> cases[] = {
        {0, {0x00}},
        {-1, {0x01}},
        {1, {0x02}},
        {120, {0xF0}},
        {121, {0xF1, 0x02}},
        {-121, {0xF1, 0x01}},
        {1144, {0xF9, 0x00, 0x00}},
        {std::numeric_limits<std::int32_t>::min(), {0xFB, 0xFF, 0xFF, 0xFF, 0xFF}},
        {std::numeric_limits<std::int32_t>::max(), {0xFB, 0xFE, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        Bytes bytes = Written([&](auto& w) { w.PutPackedInt(value); });
        EXPECT_EQ(bytes, expected);
        Engine::BinaryReader reader(bytes);
        EXPECT_EQ(reader.GetPackedInt(), value);
    }
}

TEST(BinaryWriter, PackedLongIsTwoPackedIntsHighHalfFirst)
{
    EXPECT_EQ(Written([](auto& w) { w.PutPackedLong(0); }), (Bytes{0x00, 0x00}));
    EXPECT_EQ(Written([](auto& w) { w.PutPackedLong(-1); }), (Bytes{0x01, 0x01}));
    // A Unix time in seconds of the present era: one byte high, five bytes low.
    Bytes now = Written([](auto& w) { w.PutPackedLong(1700000000); });
    EXPECT_EQ(now, (Bytes{0x00, 0xFB, 0x00, 0xE2, 0xA7, 0xCA}));
    // The low half travels as a signed value: 0x80000000 zigzags to 0xFFFFFFFF.
    EXPECT_EQ(Written([](auto& w) { w.PutPackedLong(0x80000000LL); }), (Bytes{0x00, 0xFB, 0xFF, 0xFF, 0xFF, 0xFF}));
    for (std::int64_t value :
         {std::int64_t{0}, std::int64_t{-1}, std::int64_t{1700000000123}, std::numeric_limits<std::int64_t>::min(),
          std::numeric_limits<std::int64_t>::max(), std::int64_t{-4294967296}, std::int64_t{0xFFFFFFFF}}) {
        Bytes bytes = Written([&](auto& w) { w.PutPackedLong(value); });
        Engine::BinaryReader reader(bytes);
        EXPECT_EQ(reader.GetPackedLong(), value);
        EXPECT_TRUE(reader.AtEnd());
    }
}

TEST(BinaryWriter, PackedUShortAndUIntKeepTheLowBitsOnReading)
{
    EXPECT_EQ(Written([](auto& w) { w.PutPackedUShort(361); }), (Bytes{0xF1, 0x79}));
    EXPECT_EQ(Written([](auto& w) { w.PutPackedUShort(2); }), (Bytes{0x02}));
    EXPECT_EQ(Written([](auto& w) { w.PutPackedUInt(0xFFFFFFFF); }), (Bytes{0xFB, 0xFF, 0xFF, 0xFF, 0xFF}));
    Bytes wide = Written([](auto& w) { w.PutPackedULong(0x1234567890ull); });
    Engine::BinaryReader asShort(wide);
    EXPECT_EQ(asShort.GetPackedUShort(), 0x7890);
    Engine::BinaryReader asInt(wide);
    EXPECT_EQ(asInt.GetPackedUInt(), 0x34567890u);
}

TEST(BinaryWriter, FixedWidthValuesAreLittleEndian)
{
    Bytes bytes = Written([](auto& w) {
        w.PutByte(0xAB);
        w.PutBool(true);
        w.PutBool(false);
        w.PutUShort(0x1234);
        w.PutInt(-2);
        w.PutUInt(0xA1B2C3D4);
        w.PutLong(0x0102030405060708LL);
        w.PutULong(0xFFFFFFFFFFFFFFFEull);
        w.PutFloat(1.0f);
        w.PutDouble(-2.0);
        w.PutVec3({1.0f, -2.0f, 0.5f});
    });
    const Bytes expected = {0xAB, 0x01, 0x00, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xD4, 0xC3, 0xB2, 0xA1, 0x08,
                            0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                            0xFF, 0x00, 0x00, 0x80, 0x3F, 0,    0,    0,    0,    0,    0,    0x00, 0xC0, 0x00,
                            0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x3F};
    EXPECT_EQ(bytes, expected);

    Engine::BinaryReader reader(bytes);
    EXPECT_EQ(reader.GetByte(), 0xAB);
    EXPECT_TRUE(reader.GetBool());
    EXPECT_FALSE(reader.GetBool());
    EXPECT_EQ(reader.GetUShort(), 0x1234);
    EXPECT_EQ(reader.GetInt(), -2);
    EXPECT_EQ(reader.GetUInt(), 0xA1B2C3D4u);
    EXPECT_EQ(reader.GetLong(), 0x0102030405060708LL);
    EXPECT_EQ(reader.GetULong(), 0xFFFFFFFFFFFFFFFEull);
    EXPECT_EQ(reader.GetFloat(), 1.0f);
    EXPECT_EQ(reader.GetDouble(), -2.0);
    EXPECT_EQ(reader.GetVec3(), glm::vec3(1.0f, -2.0f, 0.5f));
    EXPECT_TRUE(reader.AtEnd());
}

TEST(BinaryReader, OnlyTheByteOneReadsAsTrue)
{
    const Bytes bytes = {0x00, 0x01, 0x02, 0xFF};
    Engine::BinaryReader reader(bytes);
    EXPECT_FALSE(reader.GetBool());
    EXPECT_TRUE(reader.GetBool());
    EXPECT_FALSE(reader.GetBool());
    EXPECT_FALSE(reader.GetBool());
}

TEST(BinaryWriter, StringCarriesLengthPlusOne)
{
    EXPECT_EQ(Written([](auto& w) { w.PutString(""); }), (Bytes{0x00, 0x00}));
    EXPECT_EQ(Written([](auto& w) { w.PutString("ab"); }), (Bytes{0x03, 0x00, 'a', 'b'}));
    // "é" is two UTF-8 bytes.
    EXPECT_EQ(Written([](auto& w) { w.PutString("\xC3\xA9"); }), (Bytes{0x03, 0x00, 0xC3, 0xA9}));

    std::string longest(65534, 'x');
    Bytes bytes = Written([&](auto& w) { w.PutString(longest); });
    ASSERT_EQ(bytes.size(), 2u + 65534u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
    Engine::BinaryReader reader(bytes);
    EXPECT_EQ(reader.GetString(), longest);

    // One byte more does not fit the length and travels as an empty text.
    EXPECT_EQ(Written([](auto& w) { w.PutString(std::string(65535, 'x')); }), (Bytes{0x00, 0x00}));

    const Bytes empty = {0x00, 0x00, 0x01, 0x00};
    Engine::BinaryReader emptyReader(empty);
    EXPECT_EQ(emptyReader.GetString(), "");
    EXPECT_EQ(emptyReader.GetString(), "");
    EXPECT_TRUE(emptyReader.AtEnd());
}

TEST(BinaryWriter, ListsMapsAndArraysAreCounted)
{
    std::vector<std::int32_t> values = {1, -1};
    Bytes list = Written([&](auto& w) { w.PutList(values, [](auto& wr, std::int32_t v) { wr.PutPackedInt(v); }); });
    EXPECT_EQ(list, (Bytes{0x02, 0, 0, 0, 0x02, 0x01}));
    Engine::BinaryReader listReader(list);
    EXPECT_EQ(listReader.GetList<std::int32_t>([](auto& r) { return r.GetPackedInt(); }), values);

    std::vector<std::int32_t> none;
    EXPECT_EQ(Written([&](auto& w) { w.PutList(none, [](auto&, std::int32_t) {}); }), (Bytes{0, 0, 0, 0}));

    std::map<std::string, std::int32_t> map = {{"a", 5}};
    Bytes mapBytes = Written([&](auto& w) {
        w.PutMap(
            map, [](auto& wr, const std::string& k) { wr.PutString(k); },
            [](auto& wr, std::int32_t v) { wr.PutInt(v); });
    });
    EXPECT_EQ(mapBytes, (Bytes{0x01, 0, 0, 0, 0x02, 0x00, 'a', 0x05, 0, 0, 0}));
    std::map<std::string, std::int32_t> readBack;
    Engine::BinaryReader mapReader(mapBytes);
    mapReader.GetMap([](auto& r) { return r.GetString(); }, [](auto& r) { return r.GetInt(); },
                     [&](std::string k, std::int32_t v) { readBack.emplace(std::move(k), v); });
    EXPECT_EQ(readBack, map);

    std::vector<std::int32_t> ints = {7, -1};
    Bytes intArray = Written([&](auto& w) { w.PutIntArray(ints); });
    EXPECT_EQ(intArray, (Bytes{0x02, 0x00, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    Engine::BinaryReader arrayReader(intArray);
    EXPECT_EQ(arrayReader.GetIntArray(), ints);

    const Bytes blob = {9, 8, 7};
    Bytes withLength = Written([&](auto& w) { w.PutBytesWithLength(blob); });
    EXPECT_EQ(withLength, (Bytes{3, 0, 0, 0, 9, 8, 7}));
    Engine::BinaryReader blobReader(withLength);
    EXPECT_EQ(blobReader.GetBytesWithLength(), blob);
}

struct Point {
    std::int32_t x = 0;
    std::string label;
    void Serialize(Engine::BinaryWriter& w) const
    {
        w.PutPackedInt(x);
        w.PutString(label);
    }
    void Deserialize(Engine::BinaryReader& r)
    {
        x = r.GetPackedInt();
        label = r.GetString();
    }
    bool operator==(const Point&) const = default;
};

TEST(BinaryWriter, RecordsAreInlineWithoutTags)
{
    std::vector<Point> points = {{1, "a"}, {-1, ""}};
    Bytes bytes = Written([&](auto& w) { w.PutRecords(points); });
    EXPECT_EQ(bytes, (Bytes{2, 0, 0, 0, 0x02, 0x02, 0x00, 'a', 0x01, 0x00, 0x00}));
    Engine::BinaryReader reader(bytes);
    EXPECT_EQ(reader.GetRecords<Point>(), points);
}

TEST(BinaryReader, ShortDataAndImpossibleCountsThrow)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(Engine::BinaryReader&)> read;
    };
    const Case cases[] = {
        {"empty byte", {}, [](auto& r) { r.GetByte(); }},
        {"short int", {1, 2, 3}, [](auto& r) { r.GetInt(); }},
        {"short long", {1, 2, 3, 4, 5, 6, 7}, [](auto& r) { r.GetLong(); }},
        {"short vec3", {0, 0, 0, 0, 0, 0, 0, 0}, [](auto& r) { r.GetVec3(); }},
        {"packed two bytes", {0xF1}, [](auto& r) { r.GetPackedULong(); }},
        {"packed three bytes", {0xF9, 0x00}, [](auto& r) { r.GetPackedULong(); }},
        {"packed nine bytes", {0xFF, 1, 2, 3, 4, 5, 6, 7}, [](auto& r) { r.GetPackedULong(); }},
        {"packed long low half missing", {0x00}, [](auto& r) { r.GetPackedLong(); }},
        {"string body", {0x05, 0x00, 'a', 'b'}, [](auto& r) { r.GetString(); }},
        {"string length", {0x05}, [](auto& r) { r.GetString(); }},
        {"huge list count",
         {0xFF, 0xFF, 0xFF, 0x7F, 1},
         [](auto& r) { r.template GetList<int>([](auto& rr) { return int(rr.GetByte()); }); }},
        {"negative list count", {0xFF, 0xFF, 0xFF, 0xFF}, [](auto& r) { r.GetCount(); }},
        {"list count over entry size",
         {0x02, 0, 0, 0, 1, 2, 3, 4},
         [](auto& r) { r.template GetList<int>([](auto& rr) { return rr.GetInt(); }, 4); }},
        {"bytes longer than data", {0x10, 0, 0, 0, 1}, [](auto& r) { r.GetBytesWithLength(); }},
        {"int array longer than data", {0x02, 0x00, 1, 0, 0, 0}, [](auto& r) { r.GetIntArray(); }},
        {"map count",
         {0x03, 0, 0, 0, 1, 2, 3, 4, 5},
         [](auto& r) {
             r.GetMap([](auto& rr) { return rr.GetByte(); }, [](auto& rr) { return rr.GetByte(); }, [](auto, auto) {});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::BinaryReader reader(c.bytes);
        EXPECT_THROW(c.read(reader), Engine::ReadError);
    }
}

TEST(BinaryReader, FailedReadLeavesEarlierValuesAndDoesNotMove)
{
    const Bytes bytes = {0x07, 0x01, 0x02};
    Engine::BinaryReader reader(bytes);
    EXPECT_EQ(reader.GetByte(), 7);
    EXPECT_THROW(reader.GetUInt(), Engine::ReadError);
    EXPECT_EQ(reader.Position(), 1u);
    EXPECT_EQ(reader.GetUShort(), 0x0201);
}

}  // namespace
