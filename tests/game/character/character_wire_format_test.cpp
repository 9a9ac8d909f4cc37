/*
 * Pins the byte layout of a serialised player character and checks that reading undoes writing.
 * The wire tests turn a record into bytes with one of the two WireOf forms and mostly read them
 * back into a second record, sometimes seeded with values that show what the read left alone.
 * Group switches shape the bytes on both sides, so writer and reader must be given the same ones.
 * The hook test changes shared registrations and has to restore them before it ends. The last
 * tests cover the record's copying and its ordering by last update.
 */
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/core/dev_ext_utils.h"
#include "loaded_character.h"
#include "record_test_support.h"

#include <gtest/gtest.h>

namespace character_wire_format_test {

using Korvane::Testing::Bytes;
using Korvane::Testing::Differences;
using Korvane::Testing::Join;
using Korvane::Testing::LoadCharacter;
using Korvane::Testing::WireOf;
using namespace Korvane;
using PlayerCharacterDataExtensions::DeserializeCharacterData;
using PlayerCharacterDataExtensions::SerializeCharacterData;

// Lets a test pick the groups, which the imported one-argument form does not. The bytes are copied
// out, so the result outlives the local writer.
Bytes WireOf(const PlayerCharacterData& character, const CharacterWireGroups& groups)
{
    Engine::BinaryWriter writer;
    SerializeCharacterData(character, writer, groups);
    return Bytes(writer.Data().begin(), writer.Data().end());
}

TEST(CharacterWireFormat, MatchesTheFormatByteForByte)
{
    PlayerCharacterData c;
    c.SetId("c1");
    c.SetDataId(5);
    // Signed integers are zigzag-coded, which keeps small negatives short: the data id 5 becomes
    // 10 (0x0A) and -1 becomes 1.
    c.SetEntityId(-1);
    c.SetUserId("u");
    c.SetCharacterName("Al");
    // Zigzag doubles 121 to 242, which is past 240, the largest value that fits in one byte. The
    // excess of 2 moves to a second byte, giving 0xF1, 0x02. The 100 hit points become 200 and
    // still fit in one, 0xC8.
    c.SetLevel(121);
    c.SetCurrentHp(100);
    c.SetStatPoint(1.5f);
    c.SetCharacterCurrencies({7});
    // The role is one raw byte, so 3 stays 0x03, while the 3 in the appearances below is
    // zigzag-coded to 0x06.
    c.SetGuildRole(3);
    c.SetCurrentMapName("m");
    c.SetCurrentPosition({1.0f, 0.0f, 0.0f});
    // The value fits in 32 bits, so the high half is a single 0x00. Zigzag doubles the low half to
    // 3,400,000,000 (0xCAA7E200), written as the marker 0xFB and four little-endian bytes.
    c.SetLastUpdate(1'700'000'000);
    c.SetAppearances({3, 0, 0, 0, 0, 0});
    c.SetAttributes({CharacterAttribute::Create(10, 2)});
    c.SetHotkeys({{"h", HotkeyType::Skill, ""}});
    // Nothing in the expected bytes stands for this entry, so the comparison fails if guild skills
    // are ever written.
    c.SetGuildSkills({CharacterSkill::Create(1, 1)});
    c.SetPublicInts({CharacterDataInt32::Create(5, 2)});

    // Strings start with a little-endian 16-bit length plus one: "c1" gives 3, and an empty string
    // is just two zero bytes. Lists start with a zigzag-coded count, so one entry gives 0x02.
    const Bytes expected = Join({
        {0x03, 0x00, 'c', '1'},                // Id
        {0x0A, 0x01},                          // DataId, EntityId
        {0x02, 0x00, 'u'},                     // UserId
        {0x00},                                // FactionId
        {0x03, 0x00, 'A', 'l'},                // CharacterName
        {0xF1, 0x02, 0x00, 0xC8, 0, 0, 0, 0},  // Level, Exp, Hp, Mp, Stamina, Food, Water
        {0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0},  // StatPoint, SkillPoint
        {0x00, 0x0E},                          // CharacterCurrencies
        Bytes(16, 0x00),                       // UserCurrencies
        {0x00, 0x00, 0x03},                    // PartyId, GuildId, GuildRole
        {0x00, 0x00, 0x02, 0x00, 'm'},         // CurrentChannel, CurrentMapName
        {0x00, 0x00, 0x80, 0x3F},
        Bytes(20, 0x00),                            // CurrentPosition, CurrentRotation
        {0x00, 0x00},                               // CurrentSafeArea
        {0, 0, 0, 0, 0},                            // Mount, Pet, Icon, Frame, Title data ids
        {0x00, 0x00, 0x00, 0x00},                   // LastDeadTime, UnmuteTime
        {0x00, 0xFB, 0x00, 0xE2, 0xA7, 0xCA},       // LastUpdate: high half, then low half
        {0x00},                                     // Reputation
        {0x06, 0, 0, 0, 0, 0},                      // Appearances
        {0x02, 0x14, 0x04},                         // Attributes
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00},       // Buffs, Skills, SkillUsages, Summons, EquipItems, NonEquipItems
        {0x02, 0x02, 0x00, 'h', 0x01, 0x00, 0x00},  // Hotkeys
        {0x00},                                     // Quests
        {0x00, 0x00},                               // EquipWeaponSet, SelectableWeaponSets
        {0x02, 0x0A, 0x04, 0x00},                   // PublicInts, PublicFloats
    });
    EXPECT_EQ(WireOf(c, CharacterWireGroups::All()), expected);
    // The form without groups must give the same bytes as switching every group on.
    EXPECT_EQ(WireOf(c), expected);
}

TEST(CharacterWireFormat, AFullyLoadedCharacterSurvivesTheWire)
{
    PlayerCharacterData source;
    LoadCharacter(source);
    PlayerCharacterData target;
    // Seeds a value the source should not be able to overwrite; without it, an untouched list and
    // a wrongly cleared one would look the same.
    target.SetGuildSkills({CharacterSkill::Create(99, 9)});
    Bytes wire = WireOf(source);
    Engine::BinaryReader reader(wire);
    target.Deserialize(reader);
    // Reaching the end shows that the read consumed exactly what was written; leftover bytes would
    // mean the two sides disagree on a field.
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(Differences(source, target, false), "");
    // Guild skills and benefits never travel: the target keeps its own.
    EXPECT_EQ(target.GuildSkills().Get(0), CharacterSkill::Create(99, 9));
    EXPECT_FALSE(target.UserBenefits());
}

TEST(CharacterWireFormat, GroupsThatAreOffAreNeitherWrittenNorRead)
{
    PlayerCharacterData source;
    LoadCharacter(source);
    CharacterWireGroups noTransforms;
    noTransforms.withTransforms = false;
    // Position and rotation are three 4-byte floats each, so 2 * 3 * 4 = 24 bytes drop out and
    // nothing else changes.
    EXPECT_EQ(WireOf(source).size() - WireOf(source, noTransforms).size(), 24u);

    // A lobby entry: attributes, skills, equipped items, weapon sets and public values; everything else keeps the
    // target's.
    PlayerCharacterData target;
    // These values differ from a new record's, so a group that was wrongly read would show up as a
    // change.
    target.SetCurrentPosition({1, 2, 3});
    target.SetNonEquipItems({CharacterItem::CreateEmptySlot()});
    target.SetBuffs({CharacterBuff::Create(BuffType::SkillBuff, 1, 1)});
    const auto keptBag = target.NonEquipItems().ToVector();
    const auto keptBuffs = target.Buffs().ToVector();
    Bytes lobby = WireOf(source, CharacterWireGroups::LobbyList());
    Engine::BinaryReader reader(lobby);
    // The layout holds no mark of which groups were on. Reading with other groups than the writer
    // used would take one field's bytes for another's.
    DeserializeCharacterData(target, reader, CharacterWireGroups::LobbyList());
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(target.CurrentPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(target.NonEquipItems().ToVector(), keptBag);
    EXPECT_EQ(target.Buffs().ToVector(), keptBuffs);
    EXPECT_EQ(target.Attributes().ToVector(), source.Attributes().ToVector());
    EXPECT_EQ(target.Skills().ToVector(), source.Skills().ToVector());
    EXPECT_EQ(target.EquipItems().ToVector(), source.EquipItems().ToVector());
    EXPECT_EQ(target.SelectableWeaponSets().ToVector(), source.SelectableWeaponSets().ToVector());
    EXPECT_EQ(target.PublicInts().ToVector(), source.PublicInts().ToVector());
    EXPECT_EQ(target.EquipWeaponSet(), 1);
    EXPECT_EQ(target.Hotkeys().Count(), 0);
    // Currencies belong to the fixed fields, so they travel even with the short lobby selection.
    EXPECT_EQ(target.UserCurrencies(), source.UserCurrencies());
}

// A count of zero is an instruction to clear, unlike a group that is off, which leaves the
// target's entries in place.
TEST(CharacterWireFormat, AGroupWithACountOfZeroEmptiesTheTarget)
{
    PlayerCharacterData empty;
    PlayerCharacterData target;
    LoadCharacter(target);
    Bytes wire = WireOf(empty);
    Engine::BinaryReader reader(wire);
    target.Deserialize(reader);
    EXPECT_EQ(Differences(empty, target, false), "");
}

TEST(CharacterWireFormat, EveryTruncationIsAReadError)
{
    PlayerCharacterData source;
    LoadCharacter(source);
    const Bytes wire = WireOf(source);
    // Tries each proper prefix, from no bytes to one short of the full length; the full length is
    // left out because it reads correctly. A new target per cut keeps fields filled before the
    // throw out of the next round.
    for (std::size_t length = 0; length < wire.size(); ++length) {
        PlayerCharacterData target;
        Engine::BinaryReader reader(std::span<const uint8_t>(wire.data(), length));
        EXPECT_THROW(target.Deserialize(reader), Engine::ReadError) << "cut at " << length << " of " << wire.size();
    }
}

TEST(CharacterWireFormat, CountsBeyondTheBytesLeftAreReadErrors)
{
    PlayerCharacterData source;
    const Bytes wire = WireOf(source);
    // The empty character's groups are the last thirteen bytes: nine groups, the set byte, the weapon sets and the
    // two lists of public values.
    const std::size_t firstGroup = wire.size() - 13;
    // Offset 9 is skipped because it is the equipped set's number, not a count. Offset 10 is the
    // weapon sets' count, 11 and 12 those of the public values.
    const std::size_t groups[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12};
    for (std::size_t group : groups) {
        // The first count decodes to 1,073,741,823 and the second to 120. At most twelve bytes
        // follow the forged count, so neither can be met.
        for (Bytes count : {Bytes{0xFB, 0xFE, 0xFF, 0xFF, 0x7F}, Bytes{0xF0}}) {
            // Swaps the one-byte count for the forged one and keeps the bytes on either side, so
            // only the count is wrong.
            Bytes forged(wire.begin(), wire.begin() + static_cast<std::ptrdiff_t>(firstGroup + group));
            forged.insert(forged.end(), count.begin(), count.end());
            forged.insert(forged.end(), wire.begin() + static_cast<std::ptrdiff_t>(firstGroup + group + 1), wire.end());
            PlayerCharacterData target;
            Engine::BinaryReader reader(forged);
            EXPECT_THROW(target.Deserialize(reader), Engine::ReadError) << "group " << group;
        }
    }
    // A negative count is an empty group.
    Bytes negative = wire;
    // 0x01 is the zigzag form of -1, placed in the first group, the attributes.
    negative[firstGroup] = 0x01;
    PlayerCharacterData target;
    target.SetAttributes({CharacterAttribute::Create(1, 1)});
    Engine::BinaryReader reader(negative);
    target.Deserialize(reader);
    EXPECT_EQ(target.Attributes().Count(), 0);
}

void WriteMarker(const IPlayerCharacterData& character, Engine::BinaryWriter& writer)
{
    writer.PutString("extra:" + character.CharacterName());
}

// Has to read exactly what WriteMarker wrote, one string, or the reader would not stop at the end.
// The title serves as a visible place to keep it.
void ReadMarker(IPlayerCharacterData& character, Engine::BinaryReader& reader)
{
    character.SetTitle(reader.GetString());
}

void CopyTitle(const IPlayerCharacterData& from, IPlayerCharacterData& to)
{
    to.SetTitle(from.Title() + " (copy)");
}

// Hooks are found by owner name and method name. The checks are non-fatal EXPECTs, so a failed one
// still lets the test reach the clean-up at its end.
TEST(CharacterExtensionHooks, AddOnsWriteReadAndCopyAfterTheFixedFields)
{
    using namespace DevExtUtils;
    const std::string owner = "Korvane.PlayerCharacterDataExtensions";
    HookId write = RegisterStaticHook(owner, "SerializeCharacterData", &WriteMarker);
    HookId read = RegisterStaticHook(owner, "DeserializeCharacterData", &ReadMarker);
    HookId copy = RegisterStaticHook(owner, "CloneTo", &CopyTitle);

    PlayerCharacterData source;
    source.SetCharacterName("Al");
    PlayerCharacterData plain;
    plain.SetCharacterName("Al");
    Bytes withHook = WireOf(source);
    // "extra:Al" has eight characters, so the prefix is 9 and the marker takes 2 + 8 = 10 bytes,
    // placed after everything else.
    Bytes tail(withHook.end() - 10, withHook.end());
    EXPECT_EQ(tail, (Bytes{0x09, 0x00, 'e', 'x', 't', 'r', 'a', ':', 'A', 'l'}));
    PlayerCharacterData target;
    Engine::BinaryReader reader(withHook);
    target.Deserialize(reader);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(target.Title(), "extra:Al");
    PlayerCharacterData copied;
    // The hook builds the title from the source's, so the copy ends in " (copy)" while the source
    // keeps "extra:Al".
    PlayerCharacterDataExtensions::CloneTo(target, copied);
    EXPECT_EQ(copied.Title(), "extra:Al (copy)");

    // Another helper set named as the hook owner: these hooks no longer run.
    PlayerCharacterDataExtensions::SetClassType("Korvane.Testing.NoExtensions");
    EXPECT_EQ(WireOf(source).size(), withHook.size() - 10);
    // The owner name has to be put back, or later tests would look up hooks under the other name.
    PlayerCharacterDataExtensions::SetClassType(owner);
    for (HookId id : {write, read, copy})
        RemoveHook(id);
    EXPECT_EQ(WireOf(plain).size(), withHook.size() - 10);
}

TEST(PlayerCharacterData, StartsEmptyAndHoldsCopiesOfWhatItIsGiven)
{
    PlayerCharacterData c;
    EXPECT_EQ(c.Hotkeys().Count(), 0);
    EXPECT_EQ(c.Quests().Count(), 0);
    EXPECT_EQ(c.GuildSkills().Count(), 0);
    EXPECT_FALSE(c.UserBenefits());
    EXPECT_TRUE(c.UserCurrencies().NoCurrencies());
    EXPECT_EQ(c.CharacterCurrencies().softCurrency, 0);
    EXPECT_EQ(c.Id(), "");
    EXPECT_EQ(c.UserId(), "");
    EXPECT_EQ(c.CharacterName(), "");
    EXPECT_EQ(c.CurrentMapName(), "");

    std::vector<CharacterHotkey> given{{"slot-1", HotkeyType::Skill, "sprint"}};
    c.SetHotkeys(given);
    // Changing the caller's vector after the call must not reach the record, which holds its own
    // copy.
    given[0].relateId = "changed";
    EXPECT_EQ(c.Hotkeys().Get(0).relateId, "sprint");
    CharacterHotkey read = c.Hotkeys().Get(0);
    read.relateId = "not written back";
    EXPECT_EQ(c.Hotkeys().Get(0).relateId, "sprint");
}

TEST(PlayerCharacterDataLastUpdateComparer, AbsentRecordsComeFirstBothWays)
{
    PlayerCharacterData a;
    a.SetLastUpdate(5);
    PlayerCharacterData b;
    b.SetLastUpdate(9);
    // The absent record sits in the middle, so neither expected order can come out by leaving the
    // input as it is.
    std::vector<const IPlayerCharacterData*> records{&a, nullptr, &b};
    PlayerCharacterDataLastUpdateComparer comparer;
    // Sorts a copy, so both directions start from the same input. The comparer is taken by
    // reference because Asc and Desc hand back one that is already set to a direction.
    auto sorted = [&](PlayerCharacterDataLastUpdateComparer& order) {
        auto copy = records;
        std::stable_sort(copy.begin(), copy.end(), [&](auto x, auto y) { return order.Compare(x, y) < 0; });
        return copy;
    };
    EXPECT_EQ(sorted(comparer.Asc()), (std::vector<const IPlayerCharacterData*>{nullptr, &a, &b}));
    EXPECT_EQ(sorted(comparer.Desc()), (std::vector<const IPlayerCharacterData*>{nullptr, &b, &a}));
    // Two absent records must tie: if each came before the other, the sort's ordering rule would
    // be broken.
    EXPECT_EQ(comparer.Compare(nullptr, nullptr), 0);
}

}  // namespace character_wire_format_test
