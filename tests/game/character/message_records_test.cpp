/*
 * Pins the exact bytes and text forms of the chat, guild, party, mail, storage, building and sync
 * records. Most tests write a record, then either match the bytes or read them back and compare.
 * In the expected bytes a string is its length plus one in two bytes, low byte first, then its
 * letters, and a packed signed number n of zero or more is written as 2n, so 1 appears as 0x02.
 * The mail tests need the registered items, because attachments travel as text that names items.
 * The hook test changes shared hook tables and has to undo that itself.
 */
#include "game/character/building_save_data.h"
#include "game/character/mail.h"
#include "game/character/player_value_records.h"
#include "game/character/social_messages.h"
#include "game/character/storage_ids.h"
#include "game/character/sync_record_values.h"
#include "game/character/unlockable_content.h"
#include "game/core/dev_ext_utils.h"
#include "record_test_support.h"
#include "registered_items.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace message_records_test {

using Korvane::Testing::Bytes;
using Korvane::Testing::Join;
using Korvane::Testing::ReadWhole;
using Korvane::Testing::WireOf;
using namespace Korvane;

// The sender may fill in fields that its channel does not use; they must neither reach the wire
// nor come back.
TEST(ChatWire, GuildNameAndChannelIdTravelOnlyWhereTheyMeanSomething)
{
    ChatMessage global;
    global.channel = ChatChannel::Global;
    global.message = "hi";
    global.channelId = 5;
    global.guildName = "ignored";
    global.timestamp = 3;
    // "hi" is 0x03 0x00 and two letters, and the closing 0x06 is the timestamp 3 in packed form.
    // Channel id 5 would have been 0x0A, which appears nowhere.
    EXPECT_EQ(WireOf(global), Join({{0x01, 0x03, 0x00, 'h', 'i'}, Bytes(12, 0x00), {0x00}, {0x00}, {0x00, 0x06}}));
    ChatMessage read = ReadWhole<ChatMessage>(WireOf(global));
    EXPECT_EQ(read.guildName, "");
    EXPECT_EQ(read.channelId, 0);

    // With a guild id set and the party channel, the guild name and channel id 7 both survive, so
    // the whole message compares equal.
    ChatMessage party;
    party.channel = ChatChannel::Party;
    party.guildId = 1;
    party.guildName = "g";
    party.channelId = 7;
    ChatMessage back = ReadWhole<ChatMessage>(WireOf(party));
    EXPECT_EQ(back, party);
    // Only the channel differs from the party message, so the loss of channel id 7 can come from
    // nothing else.
    ChatMessage whisper = party;
    whisper.channel = ChatChannel::Whisper;
    EXPECT_EQ(ReadWhole<ChatMessage>(WireOf(whisper)).channelId, 0);
}

TEST(GameMessageWire, KeysArePackedAndArgumentCountsAreChecked)
{
    GameMessage notice{static_cast<UITextKeys>(300)};
    // Keys are packed without the doubling used for signed numbers. 300 is too big for one byte,
    // so 0xF1 opens a two-byte form and the second byte holds 300 - 240 = 60, or 0x3C.
    EXPECT_EQ(WireOf(notice), (Bytes{0xF1, 0x3C}));
    EXPECT_EQ(ReadWhole<GameMessage>(WireOf(notice)), notice);
    FormattedGameMessage formatted{static_cast<UIFormatKeys>(2), {"a", ""}};
    // Key 2 is packed, but the argument count is a fixed four-byte number, low byte first. An
    // empty argument still takes its two length bytes, so its place in the list is kept.
    EXPECT_EQ(WireOf(formatted), (Bytes{0x02, 0x02, 0, 0, 0, 0x02, 0x00, 'a', 0x00, 0x00}));
    EXPECT_EQ(ReadWhole<FormattedGameMessage>(WireOf(formatted)), formatted);
    FormattedGameMessage bare{static_cast<UIFormatKeys>(1), {}};
    EXPECT_EQ(WireOf(bare), (Bytes{0x01, 0, 0, 0, 0}));
    // The counts are 2147483647, with two bytes left to read, and -1. Both must end in a ReadError
    // and not in an attempt to make room for that many strings.
    EXPECT_THROW(ReadWhole<FormattedGameMessage>(Bytes{0x01, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00}), Engine::ReadError);
    EXPECT_THROW(ReadWhole<FormattedGameMessage>(Bytes{0x01, 0xFF, 0xFF, 0xFF, 0xFF}), Engine::ReadError);
}

TEST(GuildAndPartyWire, OnlyTheFieldsOfTheKindTravel)
{
    UpdateGuildMessage member;
    member.type = UpdateGuildMessage::UpdateType::Member;
    member.id = 121;
    member.guildName = "not sent";
    // The id 121 doubles to 242, which needs two bytes: 0xF1 and 242 - 240 = 2. The guild name
    // leaves no trace because this kind of update does not carry it.
    EXPECT_EQ(WireOf(member), (Bytes{0x0F, 0xF1, 0x02}));

    UpdateGuildMessage second;
    // The second guild message has its own update kind but travels in the same guildMessage field
    // as the first would.
    second.type = UpdateGuildMessage::UpdateType::SetGuildMessage2;
    second.guildMessage = "second";
    EXPECT_EQ(ReadWhole<UpdateGuildMessage>(WireOf(second)).guildMessage, "second");

    UpdateGuildMessage role;
    role.type = UpdateGuildMessage::UpdateType::SetGuildRole;
    role.guildRole = 2;
    role.guildRoleData = {"Quartermaster", true, false, true, 15};
    role.contribution = 5;
    UpdateGuildMessage roleBack = ReadWhole<UpdateGuildMessage>(WireOf(role));
    EXPECT_EQ(roleBack.guildRoleData, role.guildRoleData);
    // The contribution of 5 was set on the sender but does not belong to a role update, so the
    // reader is left with 0.
    EXPECT_EQ(roleBack.contribution, 0);

    UpdatePartyMessage party;
    party.type = UpdatePartyMessage::UpdateType::Terminate;
    party.id = 1;
    // Unlike the guild id above, the party id takes four fixed bytes: 1 is 01 00 00 00.
    EXPECT_EQ(WireOf(party), (Bytes{0x03, 0x01, 0x00, 0x00, 0x00}));
    party.type = UpdatePartyMessage::UpdateType::Create;
    party.shareExp = true;
    party.characterId = "c";
    EXPECT_EQ(ReadWhole<UpdatePartyMessage>(WireOf(party)), party);
}

TEST(GuildListWire, FlaggedFieldsOnlyInFlagOrder)
{
    using GuildListFieldOptionsExtensions::Has;
    GuildListEntry entry;
    entry.Id = 1;
    entry.GuildName = "g";
    entry.FieldOptions = GuildListFieldOptions::Score | GuildListFieldOptions::Rank;
    entry.Score = 2;
    entry.Rank = 3;
    entry.GuildMessage = "not sent";
    entry.MaxMembers = 50;
    // 0x48 carries the field options and comes ahead of the optional fields, so the reader knows
    // what follows: score 2 as 0x04 and rank 3 as 0x06. The message and member limit were set but
    // not flagged, so they stay behind.
    EXPECT_EQ(WireOf(entry), (Bytes{0x02, 0x02, 0x00, 'g', 0x00, 0x48, 0x04, 0x06}));
    GuildListEntry read = ReadWhole<GuildListEntry>(WireOf(entry));
    EXPECT_EQ(read.GuildMessage, "");
    EXPECT_EQ(read.MaxMembers, 0);
    EXPECT_EQ(read.Rank, 3);
    EXPECT_TRUE(Has(GuildListFieldOptions::All, GuildListFieldOptions::MaxMembers));
    // Asking for two flags needs both of them, so Score alone is not enough. Asking for None
    // succeeds even on None, which a plain test for a shared bit would deny.
    EXPECT_FALSE(Has(GuildListFieldOptions::Score, GuildListFieldOptions::Score | GuildListFieldOptions::Rank));
    EXPECT_TRUE(Has(GuildListFieldOptions::None, GuildListFieldOptions::None));

    PartyMatchMakingInvitationMessage invitation{"a", "Ann", 4, "b", "room"};
    EXPECT_EQ(ReadWhole<PartyMatchMakingInvitationMessage>(WireOf(invitation)), invitation);
}

using MailTest = Korvane::Testing::RegisteredItemsTest;

TEST_F(MailTest, AttachmentsTravelAsTextAndItemsGetNewIds)
{
    Mail mail;
    EXPECT_FALSE(mail.HaveItemsToClaim());
    // A negative amount also counts as something to claim: the check is for a value other than
    // zero, not for a positive one.
    mail.UserCurrencies.hardCurrency = -5;
    EXPECT_TRUE(mail.HaveItemsToClaim());

    mail.Id = "m1";
    mail.Title = "Supplies";
    mail.ReadCurrencies("3:10;4:20;");
    // After the item's name and a 2 come level 3 and durability 10.126; seed -7 and the sockets
    // 0|8 close the entry. The second entry uses the number 121 in place of a name, and no
    // registered item has that number.
    mail.ReadItems("canned_beans:2:3:10.126:4:1.5:99:-7:0|8;121:1;");
    // Reading the text keeps the entry for item 121, so the count is 2 here and falls to 1 only
    // after the trip over the wire.
    ASSERT_EQ(mail.Items().size(), 2u);
    EXPECT_EQ(mail.Items()[0].dataId, beans->DataId());
    mail.ReadUnlockableContents("1:7:0:True;");
    mail.IsRead = true;
    mail.SentTimestamp = 1'700'000'000'000;
    Mail back = ReadWhole<Mail>(WireOf(mail));
    EXPECT_EQ(back.Id, "m1");
    EXPECT_EQ(back.Title, "Supplies");
    EXPECT_EQ(back.UserCurrencies, mail.UserCurrencies);
    EXPECT_EQ(back.Currencies(), mail.Currencies());
    EXPECT_EQ(back.UnlockableContents(), mail.UnlockableContents());
    ASSERT_EQ(back.Items().size(), 1u);
    const CharacterItem& item = back.Items()[0];
    // Item ids are not part of the text, so each read makes new ones. That is why the items are
    // compared member by member: comparing them whole would fail on the id.
    EXPECT_NE(item.id, mail.Items()[0].id);
    EXPECT_EQ(item.dataId, beans->DataId());  // the unknown item 121 is left out
    EXPECT_EQ(item.level, 3);
    EXPECT_EQ(item.randomSeed, -7);
    EXPECT_EQ(item.sockets, (std::vector<int32_t>{0, 8}));
    // The written text keeps two decimals, so 10.126 returns as 10.13.
    EXPECT_FLOAT_EQ(item.durability, 10.13f);
    EXPECT_TRUE(back.IsRead);
    EXPECT_EQ(back.SentTimestamp, mail.SentTimestamp);

    // Reading replaces what was held: empty text clears the two items, and reading the same
    // currency text twice still leaves one entry.
    mail.ReadItems("");
    EXPECT_EQ(mail.WriteItems(), "");
    mail.ReadCurrencies("3:10;");
    mail.ReadCurrencies("3:10;");
    EXPECT_EQ(mail.Currencies().size(), 1u);

    MailListEntry row{"m1", "Ann", "Supplies", true, false, 77};
    EXPECT_EQ(ReadWhole<MailListEntry>(WireOf(row)), row);
}

TEST_F(MailTest, AMailFromAPeerWithASocketThatIsNoNumberFailsAsUnreadable)
{
    // A mail's wire form as its writer gives it, but for the items' text, which a peer may fill with anything.
    const auto wireWithItems = [](const std::string& items) {
        // These writes must follow the order in which a Mail reads its fields. If Mail gains or
        // moves a field, this has to change with it, or the valid case below stops reading.
        Engine::BinaryWriter writer;
        for (const char* text : {"m1", "", "s1", "Ann", "r1", "Supplies", "hello"})
            writer.PutString(text);
        UserCurrencies().Serialize(writer);
        for (const std::string& text : {std::string("3:10;"), items, std::string()})
            writer.PutString(text);
        for (int i = 0; i < 3; ++i) {
            writer.PutBool(false);
            writer.PutPackedLong(0);
        }
        writer.PutPackedLong(1'700'000'000'000);
        return writer.TakeData();
    };
    // The valid text goes first to show that the hand-built layout is right, so the failure below
    // can only come from "bad". The trailing bar adds no third socket.
    EXPECT_EQ(ReadWhole<Mail>(wireWithItems("canned_beans:2:1:0:0:0:0:0:4|8|;")).Items().at(0).sockets,
              (std::vector<int32_t>{4, 8}));
    // The number parser's own failure must surface as ReadError, the same type a truncated message
    // gives.
    EXPECT_THROW(ReadWhole<Mail>(wireWithItems("canned_beans:2:1:0:0:0:0:0:4|bad|;")), Engine::ReadError);
}

TEST(UnlockableText, SkipsMalformedPiecesAndNamesContentByStringId)
{
    using namespace UserDataExtensions;
    std::vector<UnlockableContent> list{{UnlockableContentType::Frame, 7, 0, true},
                                        {UnlockableContentType::Skin, 30, 2, false}};
    EXPECT_EQ(WriteUnlockableContents(list), "1:7:0:True;7:30:2:False;");
    EXPECT_EQ(ReadUnlockableContents("1:7:0:True;7:30:2:False;"), list);
    // In turn: a type that is no number, three parts, five parts, a type above 255, and no text at
    // all. Each piece is dropped without an exception.
    for (const char* text : {"x:5:0:True", "1:5:0", "1:5:0:True:9", "300:5:0:True", ""})
        EXPECT_TRUE(ReadUnlockableContents(text).empty()) << text;
    EXPECT_EQ(ReadUnlockableContents("9:5:0:True").at(0).type, static_cast<UnlockableContentType>(9));
    // The last two parts are read leniently: "abc" becomes 0 and "maybe" becomes false, and the
    // piece is kept. Only the type and the number of parts can reject it in these cases.
    EXPECT_EQ(ReadUnlockableContents("2:5:abc:maybe").at(0), (UnlockableContent{UnlockableContentType::Title, 5, 0}));
    auto named = ReadUnlockableContents("0:abc:0:true");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].dataId, 1099313834);  // the data id of "abc"
    EXPECT_TRUE(named[0].unlocked);
    // The pet entry is not unlocked, yet it counts: only the type is looked at.
    EXPECT_TRUE(HasUnlockableContentOfType({{UnlockableContentType::Pet, 1, 0, false}}, UnlockableContentType::Pet));

    MinimalItem item;
    item.ItemType = 5;
    EXPECT_FALSE(item.IsUsable());
    item.ItemType = 8;
    EXPECT_FALSE(item.IsUsable());
    item.ItemType = 7;
    EXPECT_FALSE(item.IsEquipment());
    EXPECT_TRUE(item.IsUsable());
}

TEST(StorageIds, EqualByTextForm)
{
    // The type is part of the text even with no owner, which keeps "1_" apart from the empty id's
    // "0_".
    StorageId player(StorageType::Player, "");
    EXPECT_EQ(player.GetId(), "1_");
    EXPECT_EQ(StorageId::Empty.GetId(), "0_");
    EXPECT_FALSE(player == StorageId::Empty);
    EXPECT_EQ(StorageId(StorageType::Player, "abc").ToString(), "1_abc");
    EXPECT_TRUE(StorageId(StorageType::Guild, "15") == StorageId(StorageType::Guild, "15"));
    // Equal ids must hash alike, or an unordered container could hold the same storage twice.
    EXPECT_EQ(std::hash<StorageId>{}(StorageId(StorageType::Guild, "15")),
              std::hash<StorageId>{}(StorageId(StorageType::Guild, "15")));
    // The owner is compared as text, so "1" and "01" are two storages even though both read as the
    // number 1.
    EXPECT_FALSE(StorageId(StorageType::Guild, "1") == StorageId(StorageType::Guild, "01"));
    EXPECT_EQ(StorageItemId(StorageType::Guild, "15", 3).GetId(), "2_15_3");
    EXPECT_EQ(StorageItemId::Empty.indexOfData, -1);
    EXPECT_EQ(StorageItemId::Empty.GetId(), "0__-1");

    UserUsingStorageData a;
    a.Id = StorageId(StorageType::Building, "b7");
    UserUsingStorageData b = a;
    // RequireEntity takes no part in equality or hashing, so the set keeps whichever entry came
    // first and drops the other, flag included.
    b.RequireEntity = true;
    EXPECT_TRUE(a == b);
    std::unordered_set<UserUsingStorageData> open{a, b};
    EXPECT_EQ(open.size(), 1u);

    StorageCharacterItem stored;
    stored.storageType = StorageType::Protected;
    stored.storageOwnerId = "c";
    stored.characterItem.id = "i";
    EXPECT_EQ(WireOf(stored), (Bytes{0x04, 0x02, 0x00, 'c', 0x10, 0x02, 0x00, 'i'}));
}

TEST(BuildingSaveDataWire, FixedWidthNumbersAndAllThirteenFields)
{
    BuildingSaveData building;
    building.SetId("b");
    building.SetEntityId(1);
    building.SetCurrentHp(-20);
    building.SetRemainsLifeTime(-1.0f);
    building.SetIsLocked(true);
    building.SetLockPassword("0000");
    building.SetPosition({1, 2, 3});
    building.SetCreatorName("Ann");
    building.SetIsSceneObject(true);
    Bytes wire = WireOf(building);
    // The id "b" takes three bytes and two more precede the entity id, hence the offset 5. Then
    // come 1 and -20 as four-byte numbers, low byte first; packed, each would have taken a single
    // byte.
    EXPECT_EQ(Bytes(wire.begin() + 5, wire.begin() + 13), (Bytes{0x01, 0, 0, 0, 0xEC, 0xFF, 0xFF, 0xFF}));
    BuildingSaveData read;
    Engine::BinaryReader reader(wire);
    BuildingSaveDataExtensions::DeserializeBuildingSaveData(read, reader);
    EXPECT_TRUE(reader.AtEnd());
    BuildingSaveData copy;
    // CloneTo must hand back the target itself, not a temporary, so the addresses are compared.
    // Matching wire bytes then cover the fields that have no check of their own.
    EXPECT_EQ(&BuildingSaveDataExtensions::CloneTo(read, copy), &copy);
    EXPECT_EQ(WireOf(copy), wire);
    EXPECT_EQ(copy.CurrentHp(), -20);
    EXPECT_EQ(copy.RemainsLifeTime(), -1.0f);
    EXPECT_EQ(copy.Position(), glm::vec3(1, 2, 3));
}

// Adds one byte to the record. ReadCampfire must take exactly that byte back, so the two are
// registered and removed as a pair. Text other than "lit" is written as false and returns as
// "out".
void WriteCampfire(const IBuildingSaveData& record, Engine::BinaryWriter& writer)
{
    writer.PutBool(record.ExtraData() == "lit");
}

void ReadCampfire(IBuildingSaveData& record, Engine::BinaryReader& reader)
{
    record.SetExtraData(reader.GetBool() ? "lit" : "out");
}

// Inverts the source's flag, so the copy ends up with a value that plain copying could not have
// given it.
void CloneNote(UserBenefits& source, Engine::Ref<UserBenefits>& copy)
{
    copy->enablePremiumMonthlyRewards = !source.enablePremiumMonthlyRewards;
}

TEST(ExtensionHooks, BuildingAddOnsAndBenefitCopiesRunAfterTheFixedFields)
{
    using namespace DevExtUtils;
    const std::string owner = "Korvane.BuildingSaveDataExtensions";
    HookId write = RegisterStaticHook(owner, "SerializeBuildingSaveData", &WriteCampfire);
    HookId read = RegisterStaticHook(owner, "DeserializeBuildingSaveData", &ReadCampfire);
    BuildingSaveData fire;
    fire.SetExtraData("lit");
    Bytes wire = WireOf(fire);
    EXPECT_EQ(wire.back(), 0x01);
    BuildingSaveData readBack;
    Engine::BinaryReader reader(wire);
    readBack.Deserialize(reader);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(readBack.ExtraData(), "lit");
    // Hooks stay registered beyond a test, so they are removed here. The length then drops by one
    // byte, which shows both that the hook added just that byte and that it is gone.
    RemoveHook(write);
    RemoveHook(read);
    EXPECT_EQ(WireOf(fire).size(), wire.size() - 1);

    HookId clone = RegisterInstanceHook<UserBenefits>("Clone", &CloneNote);
    auto benefits = Engine::MakeShared<UserBenefits>();
    benefits->increaseCharacterStats.hp = 50;
    benefits->enableSafeAreaGameEntering = true;
    Engine::Ref<UserBenefits> copy = benefits->Clone();
    EXPECT_EQ(copy->increaseCharacterStats.hp, 50.0f);
    EXPECT_TRUE(copy->enableSafeAreaGameEntering);
    EXPECT_TRUE(copy->enablePremiumMonthlyRewards);  // set by the hook
    RemoveHook(clone);
}

TEST(SyncRecordValues, PartialFormsReplaceOnlyTheTickingFields)
{
    // The sent buff differs in id, type and level as well as in time. Only the time may be taken
    // over: the four bytes are one float, and everything else stays as the receiver had it.
    CharacterBuff current{"b", BuffType::SkillBuff, 3, 1, 1.0f};
    CharacterBuff sent{"x", BuffType::SkillDebuff, 3, 9, 10.0f};
    Engine::BinaryWriter writer;
    SyncRecordValues::SerializeBuffForSetOrDirty(sent, writer);
    EXPECT_EQ(writer.Length(), 4u);
    Engine::BinaryReader reader(writer.Data());
    CharacterBuff applied = SyncRecordValues::DeserializeBuffForSetOrDirty(current, reader);
    EXPECT_EQ(applied.level, 1);
    EXPECT_EQ(applied.id, "b");
    EXPECT_EQ(applied.buffRemainsDuration, 10.0f);

    CharacterSummon summon{"s", SummonType::Skill, 1, 5.0f, 10, 4, 40, 100, 20, false};
    CharacterSummon resummoned = summon;
    resummoned.objectId = 300;
    resummoned.summonRemainsDuration = 8.0f;
    resummoned.level = 99;
    // The writer is used again, so the buff's bytes must be cleared first. The earlier reader
    // looked at those bytes, which is why the summon gets a reader of its own.
    writer.Reset();
    SyncRecordValues::SerializeSummonForSetOrDirty(resummoned, writer);
    // 8.0f is 00 00 00 41 with the low byte first, and object id 300 packs to F1 3C. Level 99 is
    // not sent, so the receiver keeps its 4.
    EXPECT_EQ(Bytes(writer.Data().begin(), writer.Data().end()), (Bytes{0x00, 0x00, 0x00, 0x41, 0xF1, 0x3C}));
    Engine::BinaryReader summonReader(writer.Data());
    CharacterSummon got = SyncRecordValues::DeserializeSummonForSetOrDirty(summon, summonReader);
    EXPECT_EQ(got.objectId, 300u);
    EXPECT_EQ(got.summonRemainsDuration, 8.0f);
    EXPECT_EQ(got.level, 4);
    EXPECT_EQ(got.currentHp, 100);

    // Two equal weapon sets still count as changed, so assigning one is always treated as a
    // change. The currencies and appearances below compare by value.
    EXPECT_TRUE(SyncFieldChangeTests::IsValueChanged(EquipWeapons{}, EquipWeapons{}));
    EXPECT_FALSE(SyncFieldChangeTests::IsValueChanged(CharacterCurrencies{5}, CharacterCurrencies{5}));
    UserCurrencies user;
    UserCurrencies changed = user;
    changed.petShard = 1;
    EXPECT_TRUE(SyncFieldChangeTests::IsValueChanged(user, changed));
    EXPECT_FALSE(SyncFieldChangeTests::IsValueChanged(CharacterAppearances{}, CharacterAppearances{}));
}

}  // namespace message_records_test
