/*
 * Pins the byte layout of the network records. A table of rows pairs a filled record with the
 * bytes it must write; one test checks both directions against that table, and another feeds every
 * shorter prefix of the same bytes to the reader and wants a failure. The remaining tests cover
 * what the table can't show: forged counts, counts below zero, answers that end at an error key,
 * characters checked field by field, and text at the length limit. The expected bytes are spelled
 * out by hand, so a mistake made the same way in writer and reader still shows.
 */
#include "game/character/player_character_data.h"
#include "game/character/storage_ids.h"
#include "game/data/items/cash_shop.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/online_character_records.h"
#include "game/network/records/character_request_records.h"
#include "game/network/records/friend_request_records.h"
#include "game/network/records/guild_request_records.h"
#include "game/network/records/inventory_request_records.h"
#include "game/network/records/lobby_records.h"
#include "game/network/records/mail_request_records.h"
#include "game/network/records/party_request_records.h"
#include "game/network/records/server_info_records.h"
#include "game/network/records/shop_request_records.h"
#include "game/network/records/storage_request_records.h"
#include "game/rules/inventory_type.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace Korvane {
namespace {

using Bytes = std::vector<uint8_t>;

template <class Record>
Bytes WireOf(const Record& record)
{
    Engine::BinaryWriter writer;
    record.Serialize(writer);
    // The bytes are copied out because the writer ends with this call.
    return Bytes(writer.Data().begin(), writer.Data().end());
}

/// Reads the whole of `bytes` (a byte left over fails) and writes what was read again.
template <class Record>
Bytes ReadAndWriteAgain(const Bytes& bytes)
{
    Engine::BinaryReader reader(bytes);
    // Starts from default values, so fields that a reader skips after an error key are still at
    // their defaults when the record is written again.
    Record record;
    record.Deserialize(reader);
    // Reading too little raises the same exception as running out of bytes, so callers have a
    // single kind of failure to look for.
    if (!reader.AtEnd())
        throw Engine::ReadError("bytes left over");
    return WireOf(record);
}

// Gives back the record itself, for tests that look at single fields. Leftover bytes count as a
// failure here but don't stop the test, unlike the exception in ReadAndWriteAgain.
template <class Record>
Record ReadWhole(const Bytes& bytes)
{
    Engine::BinaryReader reader(bytes);
    Record record;
    record.Deserialize(reader);
    EXPECT_TRUE(reader.AtEnd());
    return record;
}

// Builds the wire form of a string: a little-endian ushort holding the length plus one, then the
// characters without a terminator. "ab" gives 3, 0, 'a', 'b'. The empty string is a case of its
// own because it is written as 0, 0, while length plus one would give 1, 0.
Bytes Text(std::string_view text)
{
    if (text.empty())
        return {0, 0};
    Bytes bytes{static_cast<uint8_t>(text.size() + 1), static_cast<uint8_t>((text.size() + 1) >> 8)};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// Puts an expected form together from strings and runs of raw numbers; the pieces must be given in
// wire order.
Bytes Join(std::initializer_list<Bytes> pieces)
{
    Bytes all;
    for (const Bytes& piece : pieces)
        all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

// std::function hides the record type, so rows of different record types fit in one vector and one
// loop can run them.
struct Row {
    std::string name;
    Bytes expected;
    std::function<Bytes()> write;
    // Takes its input as an argument, so a row can be read from its full form and from its cut
    // forms alike.
    std::function<Bytes(const Bytes&)> reread;
};

// Deduces the record type from the argument and fixes it inside both functions. The record is
// captured by value because the rows outlive the temporary passed in.
template <class Record>
Row Case(std::string name, Record record, Bytes expected)
{
    return Row{std::move(name), std::move(expected), [record] { return WireOf(record); },
               [](const Bytes& bytes) { return ReadAndWriteAgain<Record>(bytes); }};
}

// Keys are packed without a sign. Up to 240 a value is its own byte; above that the excess over
// 240 is split, so 361 - 240 = 121 gives 241 + 121 / 256 = 241 and then 121 % 256 = 121. Tests use
// both keys to cover both widths.
constexpr auto kError = UITextKeys::UI_ERROR_CANNOT_REPAIR_ITEM_NOT_BROKEN;  // 361: two bytes, 241 121
constexpr auto kShortError = UITextKeys::UI_ERROR_NOT_LOGGED_IN;             // 33

// Signed packed ints are zigzag coded first: n becomes 2n, and a negative n becomes -2n - 1, so 3
// is 6 and -1 is 1. The result takes one byte up to 240 and two up to 2287; larger values start
// with a lead byte of 249 or more. Enums, flags and some small numbers are plain bytes instead, so
// a 3 that stays 3 in an expected form was not packed.
std::vector<Row> Rows()
{
    std::vector<Row> rows;
    // 121 becomes 242, two above the one-byte limit of 240, hence 241 and 2.
    rows.push_back(Case("packed int 121 takes two bytes", RequestIncreaseAttributeAmountMessage{121}, {241, 2}));
    rows.push_back(Case("packed int -1 and a string", RequestIncreaseSkillLevelMessage{-1, "ab"}, {1, 3, 0, 'a', 'b'}));
    // This answer is not gated, so its numbers follow the key even on an error. 1144 becomes 2288,
    // the first value past the two-byte form: lead byte 249, then the excess over 2288, here 0, in
    // two bytes.
    rows.push_back(Case("plain response keeps its fields after an error key",
                        ResponseIncreaseSkillLevelMessage{kError, 5, 1, 1144}, {241, 121, 10, 2, 249, 0, 0}));
    // 120 becomes 240, the largest value that still fits in one byte; the first row holds its
    // neighbour 121.
    rows.push_back(
        Case("one-byte key and packed int 120", ResponseSetIconMessage{UITextKeys::UI_LABEL_SUCCESS, 120}, {2, 240}));
    // Nothing is packed after the key: the count takes two bytes and each value four, so -1 is
    // four bytes of 255 and not a single 1.
    rows.push_back(Case("int array: ushort count, raw int32 values",
                        ResponseAvailableIconsMessage{UITextKeys::NONE, {1, -1}},
                        {0, 2, 0, 1, 0, 0, 0, 255, 255, 255, 255}));
    rows.push_back(Case("message-only response", ResponseEquipWeaponMessage{{kError}}, {241, 121}));
    // The first number is packed, 3 to 6, while the second stays 1 and so is a plain byte.
    rows.push_back(Case("equip weapon", RequestEquipWeaponMessage{3, 1, true}, {6, 1, 1}));
    // 1000 becomes 2000, and 2000 - 240 = 1760 = 6 * 256 + 224, which gives 241 + 6 = 247 and then
    // 224. The leading 2 is a plain byte.
    rows.push_back(Case("unequip weapon order", RequestUnEquipWeaponMessage{2, false, 1000}, {2, 0, 247, 224}));
    rows.push_back(Case("absent selection is count 0", RequestDismantleItemsMessage{}, {0, 0}));
    rows.push_back(
        Case("refine", RequestRefineItemMessage{InventoryType::EquipItems, 0, {7}}, {1, 0, 1, 0, 7, 0, 0, 0}));
    rows.push_back(Case("absent ammo id is the empty string",
                        RequestChangeAmmoItemMessage{InventoryType::StorageItems, 1, ""}, {4, 2, 0, 0}));
    rows.push_back(Case("channel entry counts take four bytes", MapChannelEntry{"a", "", "", "", "", 5, 10, true},
                        Join({Text("a"), {0, 0, 0, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 10, 0, 0, 0, 1}})));
    // The three numbers and the three empty lists take four bytes each. After the flag the last
    // group is packed, so its 1 and 2 appear as 2 and 4.
    rows.push_back(Case("create character: plain ints, int32 list counts",
                        RequestCreateCharacterMessage{"Z", 1, 2, 3, {}, {}, {}, true, {1, 0, 0, 0, 0, 2}},
                        Join({Text("Z"),
                              {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0},
                              {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                              {1, 2, 0, 0, 0, 0, 4}})));
    // 7770 is 0x1E5A, written as a plain little-endian int32; the last zero is the false flag.
    rows.push_back(Case("enter game answer",
                        ResponseEnterGameMessage{UITextKeys::NONE, "c", "x", "m", "h", 7770, false},
                        Join({{0}, Text("c"), Text("x"), Text("m"), Text("h"), {0x5A, 0x1E, 0, 0, 0}})));
    rows.push_back(
        Case("created no character: key and a zero byte", ResponseCreateCharacterMessage{kShortError, {}}, {33, 0}));
    // After the key and a character count of 0 comes the selected id. The contents then start with
    // their count, 1 packed as 2, followed by Frame as byte 1, 3 as 6, 0 and the flag.
    rows.push_back(
        Case("character list: packed counts",
             ResponseCharactersMessage{UITextKeys::NONE, {}, "sel", {{UnlockableContentType::Frame, 3, 0, true}}},
             Join({{0, 0}, Text("sel"), {2, 1, 6, 0, 1}})));
    // In wire order: key, no characters, one preset (packed as 2) with its text and 2 as 4, then
    // two ints (count 4) with 1 as 2 and -1 as 1.
    rows.push_back(Case("preset list: packed counts and packed ints",
                        ResponseCharactersFromPresetMessage{UITextKeys::NONE, {}, {{"c", 2}}, {1, -1}},
                        Join({{0, 0, 2}, Text("c"), {4, 4, 2, 1}})));
    rows.push_back(Case("presets request: int32 count", RequestSetCharacterPresetsMessage{{{"c", -1}}},
                        Join({{1, 0, 0, 0}, Text("c"), {1}})));
    rows.push_back(Case("party settings", RequestCreatePartyMessage{true, false}, {1, 0}));
    rows.push_back(
        Case("party invitation answer", RequestDeclinePartyInvitationMessage{{-2, "i"}}, Join({{3}, Text("i")})));
    // The role and the 50 are plain bytes; packed they would be 6 and 100.
    rows.push_back(Case("guild role and its rights", RequestChangeGuildRoleMessage{3, {"r", true, false, true, 50}},
                        Join({{3}, Text("r"), {1, 0, 1, 50}})));
    // 510 - 240 = 270 = 1 * 256 + 14, hence 242 and 14; the 20 before them is the packed 10.
    rows.push_back(Case("field options All is zigzag 510",
                        RequestFindGuildsMessage{"", 0, 10, GuildListFieldOptions::All}, {0, 0, 0, 20, 242, 14}));
    rows.push_back(Case("gated list response with an error is the key alone",
                        ResponseFindGuildsMessage{kShortError, {GuildListEntry{}}}, {33}));
    rows.push_back(
        Case("gated count with success", ResponseGuildRequestNotificationMessage{UITextKeys::NONE, 3}, {0, 6}));
    rows.push_back(Case("gated count with an error", ResponseMailNotificationMessage{{kError, 3}}, {241, 121}));
    rows.push_back(
        Case("second guild message sends the same record", RequestChangeGuildMessageMessage{"hi"}, Join({Text("hi")})));
    rows.push_back(Case("user handles", ResponseUserHandleListMessage{UITextKeys::NONE, {{"u", "", 1, 0, 0, 0, 0}}},
                        Join({{0, 1, 0, 0, 0}, Text("u"), Text(""), {2, 0, 0, 0, 0}})));
    // Zigzag makes 2,000,000, which is 0x1E8480. Lead byte 250 says that three little-endian bytes
    // follow: 0x80, 0x84, 0x1E.
    rows.push_back(Case("bank amount 1,000,000 is one packed long", RequestDepositUserSoftCurrencyMessage{1000000},
                        {250, 128, 132, 30}));
    // Zigzag turns the smallest value into 2^64 - 1, the longest form there is: lead byte 255 and
    // eight bytes.
    rows.push_back(Case("packed long of the smallest value", RequestWithdrawGuildSoftCurrencyMessage{{INT64_MIN}},
                        {255, 255, 255, 255, 255, 255, 255, 255, 255}));
    // Shows that the value is widened before it is doubled; in 32 bits it would not survive.
    rows.push_back(Case("packed long of 2^31 is zigzag 2^32: five bytes",
                        RequestDepositGuildSoftCurrencyMessage{{1LL << 31}}, {252, 0, 0, 0, 0, 1}));
    // Guild is byte 2. The 1, 2 and 3 are packed to 2, 4 and 6, but the closing 4 stays 4 because
    // it is a plain byte.
    rows.push_back(
        Case("storage move",
             RequestMoveItemFromStorageMessage{StorageType::Guild, "7", 1, 2, 3, InventoryType::EquipItems, 4},
             Join({{2}, Text("7"), {2, 4, 6, 1, 4}})));
    rows.push_back(Case("mail list has no key", ResponseMailListMessage{true, {}}, {1, 0, 0, 0, 0}));
    rows.push_back(Case("claim answer keeps its list after an error", ResponseClaimMailItemsMessage{kShortError, {}},
                        {33, 0, 0, 0, 0}));
    // Key, int32 count of 1, then the entry: Title as byte 2, 5 as 10, 0, the false flag,
    // HardCurrency as byte 1 and 3 as 6.
    rows.push_back(
        Case("exchanged unlockable",
             ResponseClaimAllMailsItemsMessage{
                 {UITextKeys::NONE, {{{UnlockableContentType::Title, 5, 0, false}, CurrencyType::HardCurrency, 3}}}},
             {0, 1, 0, 0, 0, 2, 10, 0, 0, 1, 6}));
    rows.push_back(Case("send mail", RequestSendMailMessage{"r", "", "", -2}, Join({Text("r"), {0, 0, 0, 0, 3}})));
    rows.push_back(Case("cash shop info: list of int is int32 count then packed ints",
                        ResponseCashShopInfoMessage{UITextKeys::NONE, 5, {1, 2}}, {0, 10, 2, 0, 0, 0, 2, 4}));
    rows.push_back(Case("gated gacha with an error", ResponseGachaInfoMessage{kShortError, 5, {1}}, {33}));
    rows.push_back(
        Case("cash shop buy", RequestCashShopBuyMessage{7, CashShopItemCurrencyType::SoftCurrency, 2}, {14, 1, 4}));
    rows.push_back(Case("open gacha", RequestOpenGachaMessage{1, GachaOpenMode::Multiple}, {2, 1}));
    rows.push_back(Case("contents of a type", RequestAvailableContentsMessage{UnlockableContentType::Skin}, {7}));
    rows.push_back(Case("contents array", ResponseAvailableContentsMessage{kShortError, {}}, {33, 0, 0, 0, 0}));
    // Only four fields are set, so the place of each in the expected bytes stands out against
    // zeros. The -1 is the lone 1 that ends the run of eight.
    UnlockableContentRarity rarity;
    rarity.type = 1;
    rarity.dataId = "d";
    rarity.skinShard = -1;
    rarity.extra = "x";
    rows.push_back(Case("content rarity", rarity,
                        Join({{2}, Text("d"), {0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 1}, Text(""), Text(""), Text("x")})));
    rows.push_back(Case("server info", UpdateServerInfoMessage{GameServerType::Game, "c1", "", ""},
                        Join({{1}, Text("c1"), {0, 0, 0, 0}})));
    rows.push_back(Case("map info", UpdateMapInfoMessage{"map", "K.M"}, Join({Text("map"), Text("K.M")})));
    // 12.5 is 0x41480000 as a 32-bit float, sent with its lowest byte first.
    rows.push_back(Case("time of day is a float", UpdateTimeOfDayMessage{12.5f}, {0, 0, 0x48, 0x41}));
    return rows;
}

TEST(GameRecords, WriteTheBytesOfTheirFieldsAndReadThemBack)
{
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        Bytes written = row.write();
        EXPECT_EQ(written, row.expected);
        // Reads the bytes of the table and not the ones just written, so a faulty writer can't
        // hand the reader matching input.
        EXPECT_EQ(row.reread(row.expected), row.expected);
    }
}

// Stops one short of the full length, which is the valid form. A row of {33} has only the empty
// input to try, while {241, 121} also tries a lead byte without its second byte. A new record
// whose last field may be missing would fail here.
TEST(GameRecords, EveryCutShortFormFailsTheRead)
{
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        for (std::size_t length = 0; length < row.expected.size(); ++length) {
            Bytes cut(row.expected.begin(), row.expected.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_THROW(row.reread(cut), Engine::ReadError) << "length " << length;
        }
    }
}

// Each input claims more elements or characters than its bytes can hold, or fewer than none, in
// one of the count codings the records use.
TEST(GameRecords, ForgedCountsFailBeforeAnythingIsAllocated)
{
    struct Forged {
        const char* name;
        Bytes bytes;
        std::function<void(const Bytes&)> read;
    };
    // Wraps an empty record of a given type in a reader function. The lambda is mutable because
    // Deserialize changes the captured copy; each case reads only once, so that copy is still
    // fresh.
    auto as = [](auto record) {
        return [record](const Bytes& bytes) mutable {
            Engine::BinaryReader reader(bytes);
            record.Deserialize(reader);
        };
    };
    // The key 0 opens the gate in the answers, so their counts are really read. The packed 250, 0,
    // 0, 1 is 65536, which decodes to a count of 32768 with nothing behind it; the packed 100 is
    // 50 with one byte left. For the string, 255, 255 means 65534 characters, and one follows.
    const std::vector<Forged> cases = {
        {"negative int32 count", {0, 255, 255, 255, 255}, as(ResponseMapChannelsMessage{})},
        {"int32 count above the bytes left", {0, 4, 0, 0, 0, 1, 2, 3}, as(ResponseMapChannelsMessage{})},
        {"largest int32 count", {0, 255, 255, 255, 127}, as(ResponseClaimMailItemsMessage{})},
        {"int list count above the bytes left", {0, 0, 9, 0, 0, 0, 1}, as(ResponseCashShopInfoMessage{})},
        {"int array count above the bytes left", {0, 255, 255, 1, 0, 0, 0}, as(ResponseAvailableTitlesMessage{})},
        {"packed count above the bytes left", {0, 250, 0, 0, 1}, as(ResponseCharactersMessage{})},
        {"packed preset count above the bytes left", {0, 0, 0, 100, 2}, as(ResponseCharactersFromPresetMessage{})},
        {"string longer than the bytes left", {255, 255, 'a'}, as(RequestCreateGuildMessage{})},
    };
    for (const Forged& forged : cases) {
        SCOPED_TRACE(forged.name);
        // Must be ReadError in particular: a std::bad_alloc or std::length_error from reserving
        // space for 2,147,483,647 elements would fail the test.
        EXPECT_THROW(forged.read(forged.bytes), Engine::ReadError);
    }
}

// The closing 1 is a contents count of -1, so both lists are tried below zero. The id between them
// must still be read from the right place, and ReadWhole checks that no byte is left.
TEST(GameRecords, PackedCountsOfZeroOrLessReadNoElement)
{
    // -5 as a packed int is 9; the selection and the contents still follow.
    auto characters = ReadWhole<ResponseCharactersMessage>(Join({{0, 9}, Text("s"), {1}}));
    EXPECT_TRUE(characters.characters.empty());
    EXPECT_EQ(characters.selectedCharacterId, "s");
    EXPECT_TRUE(characters.contents.empty());
}

TEST(GameRecords, ReadersTakeOnlyOneAsTrueAndStopAfterAGatedError)
{
    // A byte of 2 is neither rejected nor taken as true.
    EXPECT_FALSE(ReadWhole<RequestSortItemsMessage>({2}).asc);
    EXPECT_TRUE(ReadWhole<RequestSortItemsMessage>({1}).asc);

    // The input is the key alone, so the reader must stop there and leave the other fields at
    // their defaults instead of running into the end.
    auto bought = ReadWhole<ResponseCashShopBuyMessage>({33});
    EXPECT_EQ(bought.message, kShortError);
    EXPECT_EQ(bought.dataId, 0);
    EXPECT_EQ(bought.rewardSoftCurrency, 0);
    EXPECT_TRUE(bought.rewardItems.empty());

    // A gated response with a success carries the entry right after the key, with no presence byte.
    GuildListEntry entry;
    entry.Id = 9;
    entry.GuildName = "g";
    // The key here is 2, not NONE: a success key opens the gate as well.
    auto info = ReadWhole<ResponseGetGuildInfoMessage>(Join({{2}, WireOf(entry)}));
    EXPECT_EQ(info.guild, entry);
}

// The character is optional behind a byte of 0 or 1. The table holds the absent form, {33, 0};
// here the same error key goes with a character that is present.
TEST(GameRecords, CreatedCharacterTravelsWholeBehindItsPresenceByte)
{
    ResponseCreateCharacterMessage created;
    created.message = kShortError;  // the byte, not the key, decides
    created.characterData = std::make_shared<PlayerCharacterData>();
    created.characterData->SetId("c1");
    created.characterData->SetCharacterName("Ann");
    created.characterData->SetLevel(7);
    Bytes bytes = WireOf(created);
    // Stops the test before the two leading bytes are indexed, and asks for at least one byte of
    // character data behind them.
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 33);
    EXPECT_EQ(bytes[1], 1);
    auto read = ReadWhole<ResponseCreateCharacterMessage>(bytes);
    ASSERT_TRUE(read.characterData);
    EXPECT_EQ(read.characterData->Id(), "c1");
    EXPECT_EQ(read.characterData->CharacterName(), "Ann");
    EXPECT_EQ(read.characterData->Level(), 7);
}

TEST(GameRecords, OnlineCharacterLookUpCarriesTheIdAndTheCharacterOnlyWithoutAnErrorKey)
{
    EXPECT_EQ(WireOf(RequestGetOnlineCharacterDataMessage{"c7"}), Text("c7"));
    EXPECT_EQ(ReadWhole<RequestGetOnlineCharacterDataMessage>(Text("c7")).characterId, "c7");

    ResponseGetOnlineCharacterDataMessage missing;
    missing.message = UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND;
    missing.character.SetCharacterName("not sent");
    // The expected key is packed by the writer itself, so the check does not depend on the number
    // behind this key.
    Engine::BinaryWriter key;
    key.PutPackedUShort(static_cast<std::uint16_t>(UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND));
    const Bytes keyOnly(key.Data().begin(), key.Data().end());
    EXPECT_EQ(WireOf(missing), keyOnly) << "an error key carries no character";
    // Read from the key alone with more bytes behind it: the reader stops after the key.
    Bytes trailed = Join({keyOnly, {7, 7, 7}});
    // Uses its own reader because ReadWhole would count the three trailing bytes as a failure.
    Engine::BinaryReader reader(trailed);
    ResponseGetOnlineCharacterDataMessage read;
    read.Deserialize(reader);
    EXPECT_EQ(read.message, UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND);
    EXPECT_EQ(read.character.CharacterName(), "");
    EXPECT_EQ(reader.RemainingData().size(), 3u);

    // The key is left at its default, which the first byte shows to be NONE.
    ResponseGetOnlineCharacterDataMessage found;
    found.character.SetId("c7");
    found.character.SetCharacterName("Ann");
    found.character.SetLevel(4);
    const Bytes bytes = WireOf(found);
    ASSERT_GT(bytes.size(), 1u);
    EXPECT_EQ(bytes[0], 0) << "NONE, then the character";
    Engine::BinaryReader whole(bytes);
    ResponseGetOnlineCharacterDataMessage back;
    back.Deserialize(whole);
    EXPECT_TRUE(whole.AtEnd());
    EXPECT_EQ(back.character.Id(), "c7");
    EXPECT_EQ(back.character.CharacterName(), "Ann");
    EXPECT_EQ(back.character.Level(), 4);
    // The key 0 promises a character, so ending right after it is an error and not an empty
    // answer.
    const Bytes cut{0};
    Engine::BinaryReader shortReader(cut);
    ResponseGetOnlineCharacterDataMessage cutRead;
    EXPECT_THROW(cutRead.Deserialize(shortReader), Engine::ReadError) << "a success without its character is cut short";
}

TEST(GameRecords, LobbyListCarriesTheSummaryOfEachCharacter)
{
    ResponseCharactersMessage list;
    for (const char* id : {"a", "b"}) {
        auto character = std::make_shared<PlayerCharacterData>();
        character->SetId(id);
        character->SetLevel(3);
        list.characters.push_back(character);
    }
    list.selectedCharacterId = "b";
    Bytes bytes = WireOf(list);
    // The count sits at index 1 because the NONE key before it takes one byte.
    EXPECT_EQ(bytes[1], 4);  // two characters as a packed int
    auto read = ReadWhole<ResponseCharactersMessage>(bytes);
    ASSERT_EQ(read.characters.size(), 2u);
    EXPECT_EQ(read.characters[1]->Id(), "b");
    EXPECT_EQ(read.characters[1]->Level(), 3);
    EXPECT_EQ(read.selectedCharacterId, "b");
}

// The prefix holds the length plus one in a ushort, so 65534 characters is the limit: 65535 would
// need a prefix of 65536.
TEST(GameRecords, TextTooLongForTheWireFailsAndWritesNothing)
{
    Engine::BinaryWriter writer;
    writer.PutByte(42);
    RequestSendMailMessage mail{"r", "t", std::string(65535, 'x'), 1};
    EXPECT_THROW(mail.Serialize(writer), std::length_error);
    // Only the byte put in beforehand is there. The two short texts that come ahead of the long
    // one must not stay behind either, or the stream would hold half a record.
    EXPECT_EQ(writer.Length(), 1u);

    RequestCreateGuildMessage longest{std::string(65534, 'x')};
    Bytes bytes = WireOf(longest);
    // Two prefix bytes and 65534 characters.
    ASSERT_EQ(bytes.size(), 65536u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(ReadWhole<RequestCreateGuildMessage>(bytes).guildName, longest.guildName);
}

}  // namespace
}  // namespace Korvane
