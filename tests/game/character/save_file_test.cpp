/*
 * Checks that characters survive being saved and that damaged or hand-made files are refused with
 * a read error. FileOf and ReadFile go through the whole path: surrogates turn a record into named
 * entries, which are encoded between a header and a checksum, and back again. Sealed wraps an
 * arbitrary body in a matching header and checksum, so a test can reach the decoder behind the
 * checksum. EntriesOf and ReadBack skip the bytes altogether and work on the entries, which lets a
 * test remove or retype one and see whether the reader falls back or throws.
 */
#include "game/character/persistent_character_files.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/character/save_file_format.h"
#include "game/character/save_files.h"
#include "game/character/save_surrogates.h"
#include "loaded_character.h"
#include "save_test_support.h"
#include "support/logged_errors.h"

#include "engine/base/binary.h"
#include "engine/base/time.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <functional>

namespace save_file_test {

using namespace Korvane;
using Korvane::Testing::Differences;
using Korvane::Testing::LeaveOutUnsavedFields;
using Korvane::Testing::LoadCharacter;
using Bytes = std::vector<uint8_t>;

// Builds the set of surrogates for character files: engine values first, then the character
// records. A fresh selector is made on each call, so tests share no state through it.
SurrogateSelector CharacterSelector()
{
    SurrogateSelector selector;
    SurrogateSelectorExtension::AddAllEngineValueSurrogates(selector);
    PlayerCharacterDataExtensions::AddAllCharacterRelatesDataSurrogate(selector);
    return selector;
}

Bytes FileOf(const PlayerCharacterData& character)
{
    return SerializeSaveFile(character, CharacterSelector());
}

void ReadFile(const Bytes& bytes, PlayerCharacterData& into)
{
    DeserializeSaveFile(bytes, into, CharacterSelector());
}

// A file around a hand-made body, with the header and checksum a sound file has.
Bytes Sealed(const Bytes& body, uint16_t version = SaveFileFormat::Version)
{
    Engine::BinaryWriter writer;
    // The explicit length 8 keeps the trailing zero byte, which a view made from the literal alone
    // would drop.
    for (char c : std::string_view("DRVSAVE\0", 8))
        writer.PutByte(static_cast<uint8_t>(c));
    writer.PutUShort(version);
    // Magic 8, version 2 and body size 4 make the 14 header bytes that other tests skip or single
    // out.
    writer.PutUInt(static_cast<uint32_t>(body.size()));
    writer.PutRaw(body);
    // The checksum is taken over all that has been written so far, header included, so it has to
    // come last.
    writer.PutUInt(SaveFileFormat::Crc32(writer.Data()));
    return writer.TakeData();
}

// Writes text as save files hold it: a four-byte length, then the raw bytes. The record wire form
// differs, with two bytes holding the length plus one.
void PutText(Engine::BinaryWriter& writer, std::string_view text)
{
    writer.PutUInt(static_cast<uint32_t>(text.size()));
    writer.PutRaw({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

// The entries of one record as its surrogate writes them, for tests that take entries away or change them.
template <class T>
SaveObject EntriesOf(const T& record)
{
    // Returns a copy of the written object, so a test can edit its entries without touching the
    // record or another test's object.
    return *WriteSaveObject(record, CharacterSelector());
}

// Reads into a default-made record, so a field that has no entry shows the reader's fallback and
// not an older value.
template <class T>
T ReadBack(const SaveObject& object)
{
    T record{};
    ReadSaveObject(&object, record, CharacterSelector());
    return record;
}

TEST(SaveFile, AFullyLoadedCharacterSurvivesWireCopyAndSaveFile)
{
    PlayerCharacterData original;
    LoadCharacter(original);
    // Fields that the file does not hold are cleared first; otherwise they would show up as
    // differences after the round trip.
    LeaveOutUnsavedFields(original);

    Engine::BinaryWriter writer;
    original.Serialize(writer);
    PlayerCharacterData fromWire;
    Engine::BinaryReader reader(writer.Data());
    fromWire.Deserialize(reader);
    PlayerCharacterData copied;
    // The copy is made from the record read off the wire, so a field lost in any of the three
    // steps shows in the one comparison below.
    PlayerCharacterDataExtensions::CloneTo(fromWire, copied);
    PlayerCharacterData fromFile;
    ReadFile(FileOf(copied), fromFile);

    EXPECT_EQ(Differences(original, fromFile, false), "");
    // Written twice, the same record gives the same bytes: nothing depends on addresses or time.
    EXPECT_EQ(FileOf(fromFile), FileOf(original));
}

TEST(SaveFile, EveryTruncationAndEverySingleByteChangeIsAnError)
{
    PlayerCharacterData character;
    LoadCharacter(character);
    const Bytes sound = FileOf(character);
    // Guards the test itself: the stretch from 200 to 231 that is tried with every value must lie
    // inside the body.
    ASSERT_GT(sound.size(), 1000u);

    // Covers each shorter length, from the empty file up to one missing only its last byte.
    for (std::size_t length = 0; length < sound.size(); ++length) {
        Bytes cut(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(length));
        PlayerCharacterData target;
        EXPECT_THROW(ReadFile(cut, target), Engine::ReadError) << "cut at " << length;
    }
    // One extra byte after the checksum is an error too, so a file must end exactly where its
    // header says.
    Bytes longer = sound;
    longer.push_back(0);
    PlayerCharacterData target;
    EXPECT_THROW(ReadFile(longer, target), Engine::ReadError);

    for (std::size_t at = 0; at < sound.size(); ++at) {
        // Every other value for the header, the trailer and a stretch of the body; single bits and all bits
        // elsewhere, which keeps the loop fast without missing any kind of change.
        bool everyValue = at < 14 || at + 4 >= sound.size() || (at >= 200 && at < 232);
        for (int value = 0; value < 256; ++value) {
            uint8_t changed = static_cast<uint8_t>(value);
            if (changed == sound[at])
                continue;
            // The XOR holds the changed bits, and d & (d - 1) is zero only when at most one is
            // set. For 0x05, a change to 0x04 differs by 0x01 and is tried, 0x06 differs by 0x03
            // and is skipped, 0xFA differs by 0xFF and is tried. That leaves nine values for an
            // ordinary byte.
            uint8_t difference = changed ^ sound[at];
            if (!everyValue && (difference & (difference - 1)) != 0 && difference != 0xFF)
                continue;
            Bytes damaged = sound;
            damaged[at] = changed;
            PlayerCharacterData read;
            EXPECT_THROW(ReadFile(damaged, read), Engine::ReadError) << "byte " << at << " set to " << value;
        }
    }
}

TEST(SaveFile, AChangedBodyUnderAFreshChecksumReadsOrFailsCleanly)
{
    // The checksum stops chance damage; this is a file made to pass it. Each changed byte either reads as some
    // character or fails with a read error: no crash, no other exception, no runaway allocation. Every third byte
    // with a changing change keeps it quick; the fuzz target goes further.
    PlayerCharacterData character;
    LoadCharacter(character);
    const Bytes sound = FileOf(character);
    // Drops the 14 header bytes and the 4 checksum bytes; Sealed writes both anew around the
    // changed body.
    const Bytes body(sound.begin() + 14, sound.end() - 4);
    int failed = 0;
    const uint8_t changes[] = {0xFF, 0x01, 0x80, 0x10};
    for (std::size_t at = 0; at < body.size(); at += 3) {
        Bytes changed = body;
        // Dividing by the step of 3 walks through the four masks in turn: offsets 0, 3, 6, 9 use
        // 0xFF, 0x01, 0x80, 0x10, and 12 starts over. No mask is zero, so the byte really changes.
        changed[at] ^= changes[(at / 3) % 4];
        PlayerCharacterData read;
        try {
            ReadFile(Sealed(changed), read);
        } catch (const Engine::ReadError&) {
            // Only a read error is caught here; any other exception leaves the loop and fails the
            // test.
            ++failed;
        }
    }
    // A third of the bytes are tried, so this asks for about half of the tries to fail: with a
    // body of 3000 bytes, more than 500 out of 1000. A reader that accepted nearly anything would
    // not pass.
    EXPECT_GT(failed, static_cast<int>(body.size() / 6));
}

// Feeds the decoder bodies that are wrong in one way each, all under a correct header and
// checksum, so the refusal has to come from reading the body.
TEST(SaveFile, ASoundChecksumDoesNotLetABadBodyThrough)
{
    struct Case {
        const char* name;
        std::function<void(Engine::BinaryWriter&)> body;
    };
    // Writes the start of an object: a flag that it is present, its type name and its entry count.
    // The caller must then add that many entries, each a name, a kind byte and a value.
    auto object = [](Engine::BinaryWriter& w, std::string_view type, uint32_t entries) {
        w.PutBool(true);
        PutText(w, type);
        w.PutUInt(entries);
    };
    // Each case writes the body only; Sealed adds the rest. Sizes far beyond the file must be
    // refused before memory is set aside for them.
    const std::vector<Case> cases = {
        {"a type from elsewhere", [&](auto& w) { object(w, "System.Diagnostics.Process", 0); }},
        {"a bare name outside the list", [&](auto& w) { object(w, "CharacterAppearances", 0); }},
        {"a namespace the reader does not know", [&](auto& w) { object(w, "Other.CharacterItem", 0); }},
        {"an entry count beyond the file", [&](auto& w) { object(w, "PlayerCharacterData", 0xFFFFFFFF); }},
        {"a type name longer than the file",
         [&](auto& w) {
             w.PutBool(true);
             w.PutUInt(0x7FFFFFFF);
         }},
        {"an int list longer than the file",
         [&](auto& w) {
             object(w, "CharacterItem", 1);
             PutText(w, "sockets");
             w.PutByte(8);
             // At four bytes an element, 0x40000000 elements come to 2^32 bytes, which wraps to 0
             // in 32-bit arithmetic, so a length check has to avoid that multiplication.
             w.PutUInt(0x40000000);
         }},
        {"a map that repeats a key",
         [&](auto& w) {
             object(w, "CharacterQuest", 1);
             PutText(w, "killedMonsters");
             w.PutByte(9);
             w.PutUInt(2);
             // Writes key 5 twice with the values 0 and 1; neither may silently win.
             for (int i = 0; i < 2; ++i) {
                 w.PutInt(5);
                 w.PutInt(i);
             }
         }},
        {"a name given twice",
         [&](auto& w) {
             object(w, "CharacterSkill", 2);
             for (int i = 0; i < 2; ++i) {
                 PutText(w, "level");
                 w.PutByte(1);
                 w.PutInt(i);
             }
         }},
        {"an unknown entry kind",
         [&](auto& w) {
             object(w, "CharacterSkill", 1);
             PutText(w, "level");
             w.PutByte(77);
         }},
        {"a bool that is neither 0 nor 1",
         [&](auto& w) {
             object(w, "CharacterQuest", 1);
             PutText(w, "isComplete");
             w.PutByte(4);
             w.PutByte(2);
         }},
        {"objects nested without end",
         [&](auto& w) {
             // Each object's single entry holds the next object, 10000 levels deep, so a reader
             // that recurses without a limit could exhaust the stack.
             for (int i = 0; i < 10000; ++i) {
                 object(w, "EquipWeapons", 1);
                 PutText(w, "rightHand");
                 w.PutByte(7);
             }
             // The innermost object is marked absent, which completes the bytes: the failure
             // cannot come from running out of input.
             w.PutBool(false);
         }},
        {"no object at all", [&](auto& w) { w.PutBool(false); }},
    };
    for (const Case& c : cases) {
        Engine::BinaryWriter body;
        c.body(body);
        Bytes bytes(body.Data().begin(), body.Data().end());
        EXPECT_THROW(SaveFileFormat::Decode(Sealed(bytes)), Engine::ReadError) << c.name;
    }

    // Another version is refused even when sealed; the same body under the current version reads.
    Engine::BinaryWriter skill;
    // An object without entries is enough here, because decoding checks the structure and leaves
    // missing fields to the surrogates.
    object(skill, "CharacterSkill", 0);
    Bytes body(skill.Data().begin(), skill.Data().end());
    EXPECT_THROW(SaveFileFormat::Decode(Sealed(body, 2)), Engine::ReadError);
    EXPECT_EQ(SaveFileFormat::Decode(Sealed(body)).Type(), SaveType::CharacterSkill);
}

// The assembly name plays no part in the lookup. The type name has to match exactly: other letter
// case, a namespace prefix or a record outside the list gives an empty result.
TEST(SaveFile, TheBinderKnowsTheBareRecordNamesOnly)
{
    PlayerCharacterDataTypeBinder binder;
    EXPECT_EQ(binder.BindToType("Any.Assembly", "CharacterItem"), SaveType::CharacterItem);
    EXPECT_EQ(binder.BindToType("", "SummonBuffsSaveData"), SaveType::SummonBuffsSaveData);
    EXPECT_EQ(binder.BindToType("", "StorageSaveData"), SaveType::StorageSaveData);
    EXPECT_FALSE(binder.BindToType("", "CharacterAppearances"));
    EXPECT_FALSE(binder.BindToType("", "characteritem"));
    EXPECT_FALSE(binder.BindToType("", "Korvane.CharacterItem"));
}

TEST(SaveFile, AFileOnlyHoldsTheRecordsItsSurrogatesAllow)
{
    // A character file read with the surrogates of a summon-buff file fails, and the other way round.
    PlayerCharacterData character;
    LoadCharacter(character);
    SurrogateSelector buffsOnly;
    SurrogateSelectorExtension::AddAllEngineValueSurrogates(buffsOnly);
    buffsOnly.Add(SaveType::CharacterBuff);
    buffsOnly.Add(SaveType::SummonBuffsSaveData);
    PlayerCharacterData target;
    // The decoder knows these type names, but the selector has no surrogate for the character, so
    // reading stops with a read error.
    EXPECT_THROW(DeserializeSaveFile(FileOf(character), target, buffsOnly), Engine::ReadError);
    // Writing a record without a surrogate is a mistake in the calling code and not in a file,
    // hence the different exception.
    EXPECT_THROW((void)SerializeSaveFile(character, buffsOnly), std::logic_error);
    CharacterItem item;
    // Here all surrogates are present, but the file's outermost object is a character and the
    // target is an item.
    EXPECT_THROW(DeserializeSaveFile(FileOf(character), item, CharacterSelector()), Engine::ReadError);
}

TEST(SaveFile, ItemEntriesFollowTheirReadRules)
{
    CharacterItem item = CharacterItem::Create(5, 2, 3);
    item.expireTime = 99;
    item.randomSeed = 7;
    item.ammoDataId = 8;
    item.ammo = 4;
    item.sockets = {1, 2};

    SaveObject object = EntriesOf(item);
    // These four may be absent and read as 0, while ammo keeps its stored value even without
    // ammoDataId.
    for (const char* optional : {"expireTime", "randomSeed", "ammoDataId", "version"})
        object.Entries().Remove(optional);
    CharacterItem read = ReadBack<CharacterItem>(object);
    EXPECT_EQ(read.expireTime, 0);
    EXPECT_EQ(read.randomSeed, 0);
    EXPECT_EQ(read.ammoDataId, 0);
    EXPECT_EQ(read.version, 0);
    EXPECT_EQ(read.ammo, 4);
    EXPECT_EQ(read.id, item.id);

    // An empty id and a null id are both replaced by a newly made one of 32 characters, so an item
    // read from a file does not end up without an id.
    for (std::optional<std::string> id : {std::optional<std::string>(""), std::optional<std::string>()}) {
        SaveObject blank = EntriesOf(item);
        blank.Entries().Remove("id");
        blank.Entries().AddString("id", id);
        std::string readId = ReadBack<CharacterItem>(blank).id;
        EXPECT_EQ(readId.size(), 32u);
        EXPECT_NE(readId, item.id);
    }

    // A null socket list reads as empty, whereas a missing sockets entry is an error, as the loop
    // at the end of this test shows.
    SaveObject nullSockets = EntriesOf(item);
    nullSockets.Entries().Remove("sockets");
    nullSockets.Entries().AddObject("sockets", nullptr);
    EXPECT_TRUE(ReadBack<CharacterItem>(nullSockets).sockets.empty());

    // A number stored under another kind converts when it fits, and fails when it does not.
    SaveObject wider = EntriesOf(item);
    wider.Entries().Remove("level");
    wider.Entries().AddInt64("level", 12);
    EXPECT_EQ(ReadBack<CharacterItem>(wider).level, 12);
    wider.Entries().Remove("level");
    // 2^40 does not fit the 32-bit level and must fail instead of being cut down to its low bits,
    // which are 0.
    wider.Entries().AddInt64("level", int64_t{1} << 40);
    EXPECT_THROW(ReadBack<CharacterItem>(wider), Engine::ReadError);

    for (const char* required : {"ammo", "dataId", "sockets", "durability"}) {
        SaveObject missing = EntriesOf(item);
        missing.Entries().Remove(required);
        EXPECT_THROW(ReadBack<CharacterItem>(missing), Engine::ReadError) << required;
    }
}

// Covers the smaller records, whose rules differ from the item's: an empty id stays empty for
// buffs and summons, and only a missing id entry leads to a new one.
TEST(SaveFile, BuffSummonQuestAndHotkeyEntriesFollowTheirReadRules)
{
    SaveObject buff = EntriesOf(CharacterBuff{"", BuffType::PotionBuff, 3, 1, 2.5f});
    EXPECT_EQ(ReadBack<CharacterBuff>(buff).id, "");
    buff.Entries().Remove("id");
    EXPECT_EQ(ReadBack<CharacterBuff>(buff).id.size(), 32u);

    SaveObject summon = EntriesOf(CharacterSummon{"", SummonType::Skill, 3, 9, 1234, 2, 3, 4, 5, true});
    CharacterSummon readSummon = ReadBack<CharacterSummon>(summon);
    EXPECT_EQ(readSummon.id, "");
    // The object id 1234 and the permanent flag do not come back from the entries; both read as
    // their defaults, while currentMp keeps its 5.
    EXPECT_EQ(readSummon.objectId, 0u);
    EXPECT_FALSE(readSummon.isLivePermanently);
    EXPECT_EQ(readSummon.currentMp, 5);
    summon.Entries().Remove("id");
    EXPECT_EQ(ReadBack<CharacterSummon>(summon).id.size(), 32u);

    CharacterQuest quest = CharacterQuest::Create(9, 2);
    quest.killedMonsters[4] = 1;
    quest.completedTasks = {3};
    SaveObject noTasks = EntriesOf(quest);
    noTasks.Entries().Remove("completedTasks");
    // Only completedTasks is optional; without killedMonsters the quest fails to read.
    EXPECT_TRUE(ReadBack<CharacterQuest>(noTasks).completedTasks.empty());
    SaveObject noKills = EntriesOf(quest);
    noKills.Entries().Remove("killedMonsters");
    EXPECT_THROW(ReadBack<CharacterQuest>(noKills), Engine::ReadError);

    SaveObject hotkey = EntriesOf(CharacterHotkey{"slot", HotkeyType::Skill, "dash"});
    hotkey.Entries().Remove("relateId");
    EXPECT_EQ(ReadBack<CharacterHotkey>(hotkey), (CharacterHotkey{"slot", HotkeyType::Skill, ""}));
    hotkey.Entries().Remove("type");
    EXPECT_THROW(ReadBack<CharacterHotkey>(hotkey), Engine::ReadError);
}

TEST(SaveFile, PlayerEntriesFollowTheirReadRules)
{
    PlayerCharacterData character;
    LoadCharacter(character);
    // Makes a new character for each read, so nothing carries over from one changed set of entries
    // to the next.
    auto read = [](const SaveObject& object) {
        auto target = std::make_unique<PlayerCharacterData>();
        ReadSaveObject(&object, *target, CharacterSelector());
        return target;
    };

    SaveObject noUserGold = EntriesOf(character);
    noUserGold.Entries().Remove("userGold");
    // Without userGold the user currencies all read as zero, even though the other currency
    // entries are still there. Without userCash the soft currency survives and the hard currency
    // is 0.
    EXPECT_EQ(read(noUserGold)->UserCurrencies(), UserCurrencies{});
    SaveObject noUserCash = EntriesOf(character);
    noUserCash.Entries().Remove("userCash");
    EXPECT_EQ(read(noUserCash)->UserCurrencies().softCurrency, character.UserCurrencies().softCurrency);
    EXPECT_EQ(read(noUserCash)->UserCurrencies().hardCurrency, 0);

    // An index without its list of sets: the selected set is stored at that index, the sets before it empty.
    PlayerCharacterData third;
    LoadCharacter(third);
    third.SetEquipWeaponSet(2);
    third.SetEquipWeapons(character.SelectableWeaponSets().Get(0));
    SaveObject noSets = EntriesOf(third);
    std::vector<std::string> setEntries;
    // The names are collected first and removed afterwards, because removing while walking the
    // entries would change the container under the loop. The prefix catches the count as well as
    // the elements.
    for (const auto& [name, value] : noSets.Entries().All())
        if (name.starts_with("selectableWeaponSets"))
            setEntries.push_back(name);
    for (const std::string& name : setEntries)
        noSets.Entries().Remove(name);
    auto withoutSets = read(noSets);
    EXPECT_EQ(withoutSets->EquipWeaponSet(), 2);
    // Index 2 needs three sets, 0 to 2, so the list is grown to hold the selected one.
    ASSERT_EQ(withoutSets->SelectableWeaponSets().Count(), 3);
    EXPECT_EQ(withoutSets->SelectableWeaponSets().Get(0), EquipWeapons{});
    EXPECT_EQ(withoutSets->EquipWeapons(), third.EquipWeapons());

    // An older file that holds the attributes as one whole-list entry.
    SaveObject wholeList = EntriesOf(character);
    SaveObjectList attributes;
    for (int i = 0; i < character.Attributes().Count(); ++i) {
        wholeList.Entries().Remove("attributes_[" + std::to_string(i) + "]");
        attributes.push_back(WriteSaveObject(character.Attributes().Get(i), CharacterSelector()));
    }
    // The count has to go along with the numbered elements, so that only the whole-list form is
    // left to read.
    wholeList.Entries().Remove("attributes_Count");
    wholeList.Entries().AddObjectList("attributes", attributes);
    EXPECT_EQ(read(wholeList)->Attributes().ToVector(), character.Attributes().ToVector());

    // A count that promises more elements than there are fails; so does a missing required entry.
    SaveObject shortList = EntriesOf(character);
    // Leaves skills_Count as it was, so the gap is noticed; this relies on the loaded character
    // having at least two skills.
    shortList.Entries().Remove("skills_[1]");
    EXPECT_THROW(read(shortList), Engine::ReadError);
    for (const char* required : {"id", "characterName", "gold", "currentMapName", "currentPosition", "lastUpdate",
                                 "equipWeapons", "statPoint"}) {
        SaveObject missing = EntriesOf(character);
        missing.Entries().Remove(required);
        EXPECT_THROW(read(missing), Engine::ReadError) << required;
    }
    // Optional entries fall back.
    SaveObject optional = EntriesOf(character);
    for (const char* name : {"factionId", "currentRotation", "mountDataId", "reputation", "appearances", "petDataId"})
        optional.Entries().Remove(name);
    auto fallback = read(optional);
    EXPECT_EQ(fallback->FactionId(), 0);
    EXPECT_EQ(fallback->PetDataId(), 0);
    EXPECT_EQ(fallback->CurrentRotation(), glm::vec3(0));
    EXPECT_EQ(fallback->Reputation(), 0);
    EXPECT_EQ(fallback->Appearances(), CharacterAppearances{});
    // An entry that was not removed still reads normally, so the fallbacks do not spread to the
    // rest.
    EXPECT_EQ(fallback->IconDataId(), character.IconDataId());
}

TEST(SaveFile, PublicValuesAreSavedExactlyAndCopiedWithTheCustomData)
{
    PlayerCharacterData character;
    LoadCharacter(character);
    // Clears what the loaded character may hold, so the counts and positions checked below come
    // from the values set here.
    character.SetPublicInts({});
    character.SetPublicFloats({});
    PlayerCharacterDataExtensions::SetPublicInt32(character, -17, 3);
    PlayerCharacterDataExtensions::SetPublicInt32(character, 40, -2);
    PlayerCharacterDataExtensions::SetPublicFloat32(character, 40, 0.1f);
    PlayerCharacterDataExtensions::SetPublicFloat32(character, 41, -0.0f);

    PlayerCharacterData fromFile;
    const SaveObject written = EntriesOf(character);
    ReadSaveObject(&written, fromFile, CharacterSelector());
    EXPECT_EQ(fromFile.PublicInts().ToVector(), character.PublicInts().ToVector());
    ASSERT_EQ(fromFile.PublicFloats().Count(), 2);
    // Comparing bits shows that 0.1f was stored without rounding. The next line checks the sign
    // separately, because -0.0f == 0.0f is true.
    EXPECT_EQ(std::bit_cast<uint32_t>(fromFile.PublicFloats().Get(0).value), std::bit_cast<uint32_t>(0.1f));
    EXPECT_TRUE(std::signbit(fromFile.PublicFloats().Get(1).value));

    // A file written before the values were kept reads as none, also into a record that held some.
    SaveObject older = EntriesOf(character);
    older.Entries().Remove("publicInts");
    older.Entries().Remove("publicFloats");
    // The target still holds the values from the first read, so a reader that merely skipped
    // missing entries would leave them there.
    ReadSaveObject(&older, fromFile, CharacterSelector());
    EXPECT_TRUE(fromFile.PublicInts().Empty());
    EXPECT_TRUE(fromFile.PublicFloats().Empty());

    PlayerCharacterData copy;
    PlayerCharacterDataExtensions::CloneTo(character, copy);
    EXPECT_EQ(copy.PublicInts().ToVector(), character.PublicInts().ToVector());
    EXPECT_EQ(copy.PublicFloats().ToVector(), character.PublicFloats().ToVector());
    PlayerCharacterData preview;
    // The preview groups leave the public values out, while the copy above, made without naming
    // groups, includes them.
    PlayerCharacterDataExtensions::CloneTo(character, preview, CharacterCopyGroups::Preview());
    EXPECT_TRUE(preview.PublicInts().Empty());
}

// The count is written even when it is 0, which lets a reader tell an empty list from one that has
// no entries in the file.
TEST(SaveFile, AnEmptyListWritesOnlyItsCount)
{
    PlayerCharacterData character;
    character.SetId("x");
    SaveObject object = EntriesOf(character);
    ASSERT_TRUE(object.Entries().Has("buffs_Count"));
    EXPECT_EQ(object.Entries().GetInt32("buffs_Count"), 0);
    EXPECT_FALSE(object.Entries().Has("buffs_[0]"));
}

}  // namespace save_file_test
