/*
 * Drives a hosted LAN game from a connection that plays no character, and from a guest that names
 * characters other than its own, then checks the host's answers and the state it holds afterwards.
 * Rows turns the game's own request lists into bodies, Ask sends one of them from the extra
 * connection and waits for the response code, and Snapshot with ExpectUnchanged compares the host
 * before and after. The two later tests send typed requests from the guest instead and read the
 * changed field straight from the characters on the host. All of them depend on SetUp having
 * finished, because it brings both characters into the map and sets the pointer that Ask uses.
 */
#include "lan_game_fixture.h"
#include "services/lanhost/lan_rpg_server_guild_message_handlers.h"

#include "game/character/player_character_data_extensions.h"
#include "game/character/storage_ids.h"
#include "game/network/game_networking_consts.h"
#include "game/network/game_records.h"
#include "game/network/online_character_records.h"
#include "game/network/records/character_request_records.h"
#include "game/network/records/friend_request_records.h"
#include "game/network/records/guild_request_records.h"
#include "game/network/records/inventory_request_records.h"
#include "game/network/records/lobby_records.h"
#include "game/network/records/mail_request_records.h"
#include "game/network/records/party_request_records.h"
#include "game/network/records/shop_request_records.h"
#include "game/network/records/storage_request_records.h"

#include <map>
#include <set>

namespace lan_hostile_requests_test {

using namespace lan_host_fixture;

/// Bytes sent as they are, so that a body can be cut short, and whatever comes back.
struct RawBody {
    std::vector<std::uint8_t> bytes;
    void Serialize(Engine::BinaryWriter& writer) const { writer.PutRaw(bytes); }
    void Deserialize(Engine::BinaryReader& reader)
    {
        // Takes whatever is left without interpreting it, so a response of any shape can be
        // received. The bytes are copied out before the reader moves past them.
        auto rest = reader.RemainingData();
        bytes.assign(rest.begin(), rest.end());
        reader.Skip(rest.size());
    }
};

// One request to send, with the two flags that choose the expected answer. Their defaults, served
// and not device-local, are what the two look-ups added by hand in Rows get, since those give only
// three values.
struct Row {
    std::uint16_t id;
    std::string name;
    std::vector<std::uint8_t> body;
    bool served = true;        // the LAN host has a handler set for it
    bool deviceLocal = false;  // each device answers it from its own files; the host stays silent
};

/// The LAN game keeps no mail or friends, and its lobby lists, creates and enters from each
/// device's files; a late guest only selects.
bool Served(const std::string& name)
{
    // Lists the exceptions, so a request newly added to the game's lists counts as served, and its
    // whole body is expected to be refused with Error until its name is entered here. Names must
    // be spelled exactly as in those lists.
    static const std::set<std::string> missing{"MailList",
                                               "ReadMail",
                                               "ClaimMailItems",
                                               "DeleteMail",
                                               "SendMail",
                                               "MailNotification",
                                               "ClaimAllMailsItems",
                                               "DeleteAllMails",
                                               "FindCharacters",
                                               "FindUserHandles",
                                               "GetFriends",
                                               "AddFriend",
                                               "RemoveFriend",
                                               "SendFriendRequest",
                                               "AcceptFriendRequest",
                                               "DeclineFriendRequest",
                                               "GetFriendRequests",
                                               "FriendRequestNotification"};
    return !missing.contains(name);
}

bool DeviceLocal(const std::string& name)
{
    static const std::set<std::string> local{"Channels",          "Characters",         "CreateCharacter",
                                             "DeleteCharacter",   "EnterGame",          "UserHandle",
                                             "CreateUserHandle",  "SetCharacterPreset", "AllCharactersAndPresets",
                                             "AvailableContents", "UnlockContent"};
    return local.contains(name);
}

// Called without an argument, it serializes a default-made record: the body has the right shape,
// but its fields hold only their defaults. The bytes are copied out because the writer ends with
// the call.
template <class Record>
std::vector<std::uint8_t> BodyOf(const Record& record = {})
{
    Engine::BinaryWriter writer;
    record.Serialize(writer);
    return {writer.Data().begin(), writer.Data().end()};
}

/// Every request of the game, each with a well-formed body.
std::vector<Row> Rows(const Korvane::BaseGameNetworkManager& host)
{
    using namespace Korvane;
    std::vector<Row> rows;
// Uses only the id, the name and the request type of an entry; the other parameters are there to
// match the shape of the lists. An entry named SendMail becomes a row with that name as text, the
// body of its default request and served set to false.
#define LAN_HOSTILE_ROW(id, Name, Operation, Request, Response, Act) \
    rows.push_back({id, #Name, BodyOf<Request>(), Served(#Name), DeviceLocal(#Name)});
// Here Rows is a macro parameter standing for a group's own list, not the function around it.
#define LAN_HOSTILE_GROUP(Property, Interface, Sender, Rows) Rows(LAN_HOSTILE_ROW)
    DRAVEL_SERVER_REQUEST_GROUPS(LAN_HOSTILE_GROUP)
#undef LAN_HOSTILE_GROUP
#undef LAN_HOSTILE_ROW
    RequestGetOnlineCharacterDataMessage lookup;
    // Names a character that is online after SetUp, so the whole body can be answered with
    // Success.
    lookup.characterId = "host1";
    rows.push_back({host.getOnlineCharacterDataRequestType, "GetOnlineCharacterData", BodyOf(lookup)});
    // This request has no body, so its whole form and its empty form are the same, and both must
    // succeed.
    rows.push_back({host.getOnlineCharactersRequestType, "GetOnlineCharacters", {}});
    return rows;
}

class LanHostileRequestsTest : public LanGameTest {
protected:
    /// The host and the guest play in the map; a third connection comes in afterwards and takes no character. It
    /// only connects: a lobby start would clear the user tables, which are the process's.
    void SetUp() override
    {
        // The base set-up and EnterBoth must come first: the connection count of 3 and the
        // character count of 2 checked below build on them.
        LanGameTest::SetUp();
        EnterBoth();
        stranger = &MakeManager("stranger", Korvane::GameStartType::Client);
        stranger->networkPort = TestPort;
        ASSERT_TRUE(stranger->StartClient());
        ASSERT_TRUE(StepUntil([&] { return host->ConnectionIds().size() == 3 && stranger->IsClientConnected(); }));
        // Ten frames, a third of a second of game time, give the new connection the chance to be
        // dropped or to gain a character before both are checked.
        StepFrames(10, 1.0 / 30);
        ASSERT_EQ(host->ServerUserHandlers->PlayerCharactersCount(), 2u);
        ASSERT_TRUE(stranger->IsClientConnected());
    }

    /// Sends one request from the stranger and steps until its answer; none means it never came.
    std::optional<Engine::ResponseCode> Ask(std::uint16_t id, std::vector<std::uint8_t> bytes)
    {
        int answers = 0;
        std::optional<Engine::ResponseCode> code;
        // The handler writes to locals of this call, so the request's own timeout has to run out
        // within the wait below. Device-local rows rely on this as well: the host stays silent,
        // and Timeout is the answer they expect.
        const bool sent = stranger->ClientSendRequest<RawBody, RawBody>(
            id, RawBody{std::move(bytes)},
            [&](Engine::ResponseHandlerData&, Engine::ResponseCode answer, const RawBody&) {
                ++answers;
                code = answer;
            },
            2000);
        if (!sent)
            return std::nullopt;
        StepUntil([&] { return answers > 0; }, 120);
        // Two further frames let a second answer arrive, if there is one, so that the count can
        // show it.
        StepFrames(2, 1.0 / 30);
        EXPECT_LE(answers, 1) << "answered more than once";
        return code;
    }

    /// What the host holds: the saved characters (ids and count), the online ones with every field, the players'
    /// storages, the groups and what it spawned. Saved files themselves change with each autosave.
    struct State {
        std::vector<std::string> saved;
        std::map<std::string, std::string> online;
        std::map<std::string, std::size_t> storages;
        std::size_t players = 0;
        std::size_t parties = 0;
        std::size_t guilds = 0;
        std::size_t joinRequests = 0;
        std::size_t spawned = 0;
        bool operator==(const State&) const = default;
    };

    State Snapshot()
    {
        // Lets pending writes finish first, so that the saved characters are not listed halfway
        // through an autosave.
        SaveSystem().WaitForWrites();
        State state;
        // A null entry is kept as an empty id, so it still counts in the comparison.
        for (const auto& character : SaveSystem().LoadCharacters())
            state.saved.push_back(character ? character->Id() : std::string());
        // A character that is not registered leaves no entry in either map.
        for (const char* id : {"host1", "guest1"})
            if (const auto character = Registered(*host, id)) {
                Engine::BinaryWriter writer;
                // Comparing the serialized form covers every field this call writes, without
                // naming them one by one.
                Korvane::PlayerCharacterDataExtensions::SerializeCharacterData(*character, writer);
                state.online[id].assign(writer.Data().begin(), writer.Data().end());
                // The player's storage is found by user id, not character id, and only its number
                // of entries is kept.
                state.storages[id] =
                    host->ServerStorageHandlers
                        ->GetStorageItems(Korvane::StorageId(Korvane::StorageType::Player, character->UserId()))
                        .size();
            }
        state.players = host->ServerUserHandlers->PlayerCharactersCount();
        state.parties = host->ServerPartyHandlers->PartiesCount();
        state.guilds = host->ServerGuildHandlers->GuildsCount();
        state.joinRequests = host->ServerGuildMessageHandlers.As<Korvane::LanRpgServerGuildMessageHandlers>()
                                 ->JoinRequests()
                                 .All()
                                 .size();
        state.spawned = host->SpawnedObjects().size();
        return state;
    }

    // Compares field by field, so a failure shows which part differs, and a mismatch in one does
    // not stop the others from being checked.
    void ExpectUnchanged(const State& before)
    {
        const State now = Snapshot();
        EXPECT_EQ(now.saved, before.saved) << "a saved character was made or removed";
        // Goes by the earlier entries: if a character has gone since, at() throws and the test
        // fails. One that has appeared since shows up in the storages instead.
        for (const auto& [id, bytes] : before.online)
            EXPECT_EQ(now.online.at(id), bytes) << id << " changed";
        EXPECT_EQ(now.storages, before.storages);
        EXPECT_EQ(now.players, before.players);
        EXPECT_EQ(now.parties, before.parties);
        EXPECT_EQ(now.guilds, before.guilds);
        EXPECT_EQ(now.joinRequests, before.joinRequests);
        EXPECT_EQ(now.spawned, before.spawned);
        // The host must still be serving and must not have dropped the sender, or the next request
        // could not be sent.
        EXPECT_TRUE(host->IsServer());
        EXPECT_TRUE(stranger->IsClientConnected());
    }

    // Null until SetUp points it at the manager that MakeManager returns by reference; it is not
    // owned here.
    TestLanManager* stranger = nullptr;
};

TEST_F(LanHostileRequestsTest, EveryRequestFromAConnectionWithoutCharacterChangesNothing)
{
    // Taken once and used for the whole test, so a change made by any send shows at the next
    // check, under the name being traced.
    const State before = Snapshot();
    for (const Row& row : Rows(*host)) {
        SCOPED_TRACE(row.name);
        // Holds the whole body, its first half and an empty one. A body of 9 bytes gives lengths
        // 9, 4 and 0; an empty one gives just 0 and 0.
        std::vector<std::vector<std::uint8_t>> bodies{row.body};
        if (!row.body.empty())
            bodies.emplace_back(row.body.begin(), row.body.begin() + row.body.size() / 2);
        bodies.emplace_back();  // nothing at all after the id
        for (std::size_t index = 0; index < bodies.size(); ++index) {
            // Judged by length alone, so for a request without fields the added empty body counts
            // as whole too.
            const bool whole = bodies[index].size() == row.body.size();
            std::optional<Engine::ResponseCode> answer = Ask(row.id, bodies[index]);
            ASSERT_TRUE(answer.has_value()) << "no answer to body " << index;
            EXPECT_NE(*answer, Engine::ResponseCode::Exception);
            // Device-local must be tested first, because Served is also true for those names.
            // EnterGame sent whole is expected to give Timeout; further down the chain it would be
            // taken for a served request and expected to give Error.
            if (row.deviceLocal && whole)
                EXPECT_EQ(*answer, Engine::ResponseCode::Timeout) << "the host answers none of the device's own";
            else if (row.deviceLocal)
                EXPECT_EQ(*answer, Engine::ResponseCode::Error) << "a cut body, " << index;
            else if (!row.served && whole)
                EXPECT_EQ(*answer, Engine::ResponseCode::Unimplemented);
            else if (!row.served)  // the group's set reads the body before it finds no operation
                EXPECT_TRUE(*answer == Engine::ResponseCode::Unimplemented || *answer == Engine::ResponseCode::Error);
            else if (!whole)
                EXPECT_EQ(*answer, Engine::ResponseCode::Error) << "a cut body, " << index;
            else if (row.id == host->getOnlineCharactersRequestType ||
                     row.id == host->getOnlineCharacterDataRequestType)
                EXPECT_EQ(*answer, Engine::ResponseCode::Success) << "a look-up needs no character of the asker";
            else
                EXPECT_EQ(*answer, Engine::ResponseCode::Error) << "refused for want of a character";
            ExpectUnchanged(before);
        }
    }
    // Every message too, whole, cut and empty.
    Korvane::ChatMessage line;
    // These fields make the line look like the server's own announcement, although a client sends
    // it.
    line.channel = Korvane::ChatChannel::System;
    line.message = "announce";
    line.senderName = std::string(Korvane::BaseGameNetworkManager::CHAT_SYSTEM_ANNOUNCER_SENDER);
    line.sendByServer = true;
    const std::vector<std::uint8_t> chatBody = BodyOf(line);
    // Goes out with every message except chat, whatever that message's own record looks like.
    const std::vector<std::uint8_t> idBody = BodyOf(Korvane::RequestGetOnlineCharacterDataMessage{"host1"});
    struct Message {
        std::uint16_t id;
        const char* name;
    };
    const Message messages[] = {
#define LAN_HOSTILE_MESSAGE(id, Name) {id, #Name},
        DRAVEL_GAME_MESSAGES(LAN_HOSTILE_MESSAGE)
#undef LAN_HOSTILE_MESSAGE
    };
    for (const Message& message : messages) {
        SCOPED_TRACE(message.name);
        const std::vector<std::uint8_t>& body = message.id == Korvane::GameNetworkingConsts::Chat ? chatBody : idBody;
        // Whole, half and nothing, as for the requests. The zero is written as a size_t because
        // the list needs a single element type.
        for (std::size_t length : {body.size(), body.size() / 2, std::size_t{0}}) {
            std::vector<std::uint8_t> bytes(body.begin(), body.begin() + length);
            EXPECT_TRUE(stranger->ClientSendMessage(message.id, 0, Engine::DeliveryMethod::ReliableOrdered,
                                                    [&bytes](Engine::BinaryWriter& writer) { writer.PutRaw(bytes); }));
            // A message brings no answer to wait for, so a few frames are stepped to let the host
            // handle it.
            StepFrames(4, 1.0 / 30);
        }
        ExpectUnchanged(before);
    }
    // Still serving.
    EXPECT_EQ(Ask(host->getOnlineCharactersRequestType, {}), Engine::ResponseCode::Success);
}

/// A guest changes the look of the character it plays, and of no other named in its request.
TEST_F(LanHostileRequestsTest, ALookChangeReachesOnlyTheSendersOwnCharacter)
{
    const auto ask = [&](const std::string& characterId, std::int32_t headAccessory) {
        Korvane::RequestCustomizeCharacterMessage request;
        request.characterId = characterId;
        request.appearances.headAccessory = headAccessory;
        std::optional<Engine::ResponseCode> code;
        // The extra parentheses keep the macro from splitting its argument at the comma between
        // the template types.
        EXPECT_TRUE((guest->ClientSendRequest<Korvane::RequestCustomizeCharacterMessage,
                                              Korvane::ResponseCustomizeCharacterMessage>(
            Korvane::GameNetworkingConsts::CustomizeCharacter, request,
            [&](Engine::ResponseHandlerData&, Engine::ResponseCode answer,
                const Korvane::ResponseCustomizeCharacterMessage&) { code = answer; },
            2000)));
        StepUntil([&] { return code.has_value(); }, 120);
        return code;
    };
    EXPECT_EQ(ask("host1", 7), Engine::ResponseCode::Error);
    EXPECT_EQ(ask("", 7), Engine::ResponseCode::Error);
    // Read after both refusals, so this shows that the 7 landed neither on the named character nor
    // on the sender's own.
    EXPECT_EQ(Registered(*host, "host1")->Appearances().headAccessory, 0);
    EXPECT_EQ(Registered(*host, "guest1")->Appearances().headAccessory, 0);
    // A different value from the refused one, so the 9 found below can only come from this
    // request.
    EXPECT_EQ(ask("guest1", 9), Engine::ResponseCode::Success);
    EXPECT_EQ(Registered(*host, "guest1")->Appearances().headAccessory, 9);
    EXPECT_EQ(Registered(*host, "host1")->Appearances().headAccessory, 0);
}

/// In the map, the host gives a pet to the character its sender plays, and only a pet of the game; everyone there
/// then has it through the character.
TEST_F(LanHostileRequestsTest, APetReachesOnlyTheSendersOwnCharacterAndOnlyAPetOfTheGame)
{
    constexpr std::int32_t Dog = 7301;
    // The pet table is reached through the class rather than through one game, so the entry is
    // there for the host and the guest alike. 9999, used below, is not added.
    Korvane::GameInstance::RemotePetEntities().insert_or_assign(
        Dog, Korvane::AssetReferencePetEntity("templates/pets/dog.json"));
    const auto ask = [&](const std::string& characterId, std::int32_t dataId) {
        std::optional<Engine::ResponseCode> code;
        // Starts as NONE, so an answer that carries no reason fails the comparison with the
        // expected pair.
        Korvane::UITextKeys message = Korvane::UITextKeys::NONE;
        EXPECT_TRUE(
            (guest->ClientSendRequest<Korvane::RequestSetPetDataIdMessage, Korvane::ResponseSetPetDataIdMessage>(
                Korvane::GameNetworkingConsts::SetPetDataId, {characterId, dataId},
                [&](Engine::ResponseHandlerData&, Engine::ResponseCode answer,
                    const Korvane::ResponseSetPetDataIdMessage& response) {
                    code = answer;
                    message = response.message;
                },
                2000)));
        StepUntil([&] { return code.has_value(); }, 120);
        return std::pair(code, message);
    };
    using Korvane::UITextKeys;
    // Each refusal has a single cause: a known pet with a character that is not the sender's, then
    // the sender's own character with an unknown pet. The message tells the two apart, as the code
    // is Error in both.
    EXPECT_EQ(ask("host1", Dog),
              std::pair(std::optional(Engine::ResponseCode::Error), UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND));
    EXPECT_EQ(ask("", Dog),
              std::pair(std::optional(Engine::ResponseCode::Error), UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND));
    EXPECT_EQ(ask("guest1", 9999),
              std::pair(std::optional(Engine::ResponseCode::Error), UITextKeys::UI_ERROR_CONTENT_NOT_AVAILABLE));
    EXPECT_EQ(Registered(*host, "host1")->PetDataId(), 0);
    EXPECT_EQ(Registered(*host, "guest1")->PetDataId(), 0);
    EXPECT_EQ(ask("guest1", Dog).first, Engine::ResponseCode::Success);
    EXPECT_EQ(Registered(*host, "guest1")->PetDataId(), Dog);
    EXPECT_EQ(Registered(*host, "host1")->PetDataId(), 0);
    // The host's own view of the guest's character carries it to the guest too.
    EXPECT_TRUE(StepUntil([&] {
        // The guest's copy changes only once the host's update arrives, so it is polled, with a
        // null check for frames without a local character.
        const auto mine = guest->LocalPlayerCharacterEntity();
        return mine && mine->PetDataId() == Dog;
    }));
    // Empties the whole table, so that the pet does not carry over into later tests of the same
    // process. A failed EXPECT above does not leave the test, so this line is still reached.
    Korvane::GameInstance::RemotePetEntities().clear();
}

}  // namespace lan_hostile_requests_test
