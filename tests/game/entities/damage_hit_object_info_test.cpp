/*
 * Checks that a hit record comes back unchanged from a round trip through the binary writer and
 * reader, that a hash set treats two boxes of one object as one hit, and that data cut short
 * throws a read error.
 */
#include "game/entities/combat/damage_hit_object_info.h"

#include "engine/base/binary.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace damage_hit_object_info_test {

using Korvane::DamageHitObjectInfo;

TEST(DamageHitObjectInfoTest, TravelsPackedAndCountsOncePerObject)
{
    const DamageHitObjectInfo info{70000, -3};
    Engine::BinaryWriter writer;
    info.Serialize(writer);
    EXPECT_LT(writer.Data().size(), 8u);  // packed, not two fixed four-byte words
    Engine::BinaryReader reader(writer.Data());
    DamageHitObjectInfo read;
    read.Deserialize(reader);
    EXPECT_EQ(read.ObjectId, 70000u);
    EXPECT_EQ(read.HitBoxIndex, -3);
    EXPECT_TRUE(reader.AtEnd());

    // Another box of the same object is the same hit.
    std::unordered_set<DamageHitObjectInfo> hits{info};
    EXPECT_FALSE(hits.insert(DamageHitObjectInfo{70000, 1}).second);
    EXPECT_TRUE(hits.insert(DamageHitObjectInfo{70001, -3}).second);

    // One byte ends the data before both fields can be read.
    Engine::BinaryReader shortReader(std::span<const std::uint8_t>(writer.Data().data(), 1));
    EXPECT_THROW(read.Deserialize(shortReader), Engine::ReadError);
}

}  // namespace damage_hit_object_info_test
