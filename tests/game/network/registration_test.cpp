/*
 * Checks both ends of the request protocol: that a request sent by a client reaches the server
 * operation listed for its id, and that an answer given to the client actions raises the right
 * events. The server part expands the protocol's own row macros three times, to define recording
 * handlers, to install them and to send the requests, so a row added there is covered without a
 * change here. The client part calls the response and notice functions directly and watches the
 * message event, the per-answer events and the table of opened storages.
 */
#include "network_fixture.h"

#include "engine/scene/object_lifetime.h"
#include "game/character/character_item.h"
#include "game/character/storage_ids.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_generic_actions.h"
#include "game/network/client_response_actions.h"
#include "game/network/game_networking_consts.h"
#include "game/network/server_message_handlers.h"

#include <gtest/gtest.h>

#include <set>

namespace Korvane::Testing {

namespace registration_test {

using Served = std::vector<std::pair<std::uint16_t, std::string>>;

// A handler set for every group that records which operation served which request id and answers nothing.
#define RECORDING_OPERATION(id, Name, Operation, Request, Response, Act)                                          \
    void Operation(Engine::RequestHandlerData& data, const Request&, Engine::RequestResponder<Response>) override \
    {                                                                                                             \
        served->emplace_back(data.requestType, #Operation);                                                       \
    }
// Defines one component for a handler interface. Rows is itself a macro that applies
// RECORDING_OPERATION to each request of the group, so the class overrides one operation per row.
// The handlers share one list through the served pointer, which keeps the order across groups; it
// must be set before a request arrives.
#define RECORDING_GROUP(Property, Interface, Sender, Rows)                    \
    class Recording##Interface : public Engine::Component, public Interface { \
    public:                                                                   \
        Served* served = nullptr;                                             \
        Rows(RECORDING_OPERATION)                                             \
    };
DRAVEL_SERVER_REQUEST_GROUPS(RECORDING_GROUP)
#undef RECORDING_GROUP
#undef RECORDING_OPERATION

class RegistrationTest : public NetworkTest {};

// Requests are sent for all groups, but the party group is taken away first, so its ids must not
// turn up among the served ones.
TEST_F(RegistrationTest, EveryRequestReachesItsOperationAndAnAbsentGroupBindsNone)
{
    Served served;
    TestNetworkManager& manager = MakeServer(GameServerType::Game);
    Engine::SceneObject& services = Engine::CreateObject("services");
// The braces give each expansion its own scope, so the name handlers can be reused for every
// group.
#define INSTALL_GROUP(Property, Interface, Sender, Rows)                \
    {                                                                   \
        auto& handlers = services.AddComponent<Recording##Interface>(); \
        handlers.served = &served;                                      \
        manager.Property = Engine::Ref<Interface>(handlers, handlers);  \
    }
    DRAVEL_SERVER_REQUEST_GROUPS(INSTALL_GROUP)
#undef INSTALL_GROUP
    manager.ServerPartyMessageHandlers = {};  // a server built without parties
    // The handler groups are settled by now, with the party group already empty.
    ASSERT_TRUE(manager.StartServer());
    manager.SetMapInfo("field");
    TestNetworkManager& client = Join();

    Served expected;
    std::set<std::uint16_t> partyIds;
// Sends a default request and notes which operation should serve it. The handlers never answer, so
// the answer type is a mere placeholder and the callback is empty. Party requests go out too and
// are taken from the expected list afterwards.
#define SEND_REQUEST(id, Name, Operation, Request, Response, Act)                                      \
    EXPECT_TRUE((client.ClientSendRequest<Request, EmptyMessage>(id, Request{}, {}, 30000))) << #Name; \
    expected.emplace_back(id, #Operation);
#define SEND_GROUP(Property, Interface, Sender, Rows) Rows(SEND_REQUEST)
    DRAVEL_SERVER_REQUEST_GROUPS(SEND_GROUP)
#undef SEND_GROUP
#undef SEND_REQUEST
#define PARTY_ID(id, ...) partyIds.insert(id);
    DRAVEL_PARTY_REQUESTS(PARTY_ID)
#undef PARTY_ID
    std::erase_if(expected, [&](const auto& entry) { return partyIds.contains(entry.first); });
    // Waiting ends as soon as enough requests were served. The extra frames then give a wrongly
    // bound party request time to show up, and the comparison covers ids, operations and order.
    ASSERT_TRUE(StepUntil([&] { return served.size() >= expected.size(); }, 60));
    StepFrames(5, 1.0 / 30);
    EXPECT_EQ(served, expected);
    // The set drops repeated ids, so eight also means that no two party requests share one.
    EXPECT_EQ(partyIds.size(), 8u);

    // Numbers shared by two rows of the protocol are told apart by their space and table.
    const auto servedBy = [&](std::uint16_t id) {
        for (const auto& [servedId, operation] : served)
            if (servedId == id)
                return operation;
        return std::string();
    };
    EXPECT_EQ(servedBy(102), "HandleRequestCashPackageInfo");
    // Ids 127 and 169 have nearly the same operation name, so a mix-up of the two would be easy to
    // miss in the long list.
    EXPECT_EQ(servedBy(169), "HandleRequestChangeGuildMessage2");
    EXPECT_EQ(servedBy(127), "HandleRequestChangeGuildMessage");
}

// Gathers the keys that the client actions send to the message event. Answers are handed over
// directly, so no server or connection is started here.
class ResponseActionTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        // Owns the subscriptions made in these tests.
        listener = &Engine::CreateObject("screen");
        ClientGenericActions::onClientReceiveGameMessage().AddListener(
            *listener, [this](UITextKeys key) { shown.push_back(key); });
    }
    Engine::SceneObject* listener = nullptr;
    std::vector<UITextKeys> shown;
    Engine::ResponseHandlerData data;
};

// Whether a message is shown depends on the key in the answer and not on the response code, while
// the answer's own event is raised for each code.
TEST_F(ResponseActionTest, AnAnswerShowsItsKeyThenReachesItsOwnEventWhateverTheCode)
{
    std::vector<Engine::ResponseCode> equipCodes, messageCodes, message2Codes;
    ClientInventoryActions::onResponseEquipWeapon().AddListener(
        *listener, [&](Engine::ResponseHandlerData&, Engine::ResponseCode code, const ResponseEquipWeaponMessage&) {
            equipCodes.push_back(code);
        });
    ClientGuildActions::onResponseChangeGuildMessage().AddListener(
        *listener, [&](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                       const ResponseChangeGuildMessageMessage&) { messageCodes.push_back(code); });
    ClientGuildActions::onResponseChangeGuildMessage2().AddListener(
        *listener, [&](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                       const ResponseChangeGuildMessageMessage&) { message2Codes.push_back(code); });

    ResponseEquipWeaponMessage ok;
    ClientInventoryActions::ResponseEquipWeapon(data, Engine::ResponseCode::Success, ok);
    ResponseEquipWeaponMessage refused;
    refused.message = UITextKeys::UI_ERROR_NOT_LOGGED_IN;
    ClientInventoryActions::ResponseEquipWeapon(data, Engine::ResponseCode::Error, refused);
    // A timeout with a NONE key shows nothing, yet it still reaches the event.
    ClientInventoryActions::ResponseEquipWeapon(data, Engine::ResponseCode::Timeout, ok);
    ResponseRefineItemMessage refined;
    refined.message = UITextKeys::UI_REFINE_SUCCESS;
    ClientInventoryActions::ResponseRefineItem(data, Engine::ResponseCode::Success, refined);
    // Both guild message events carry the same record type, so only the function called can tell
    // them apart; the first event must stay silent.
    ClientGuildActions::ResponseChangeGuildMessage2(data, Engine::ResponseCode::Success, {});

    EXPECT_EQ(shown, (std::vector<UITextKeys>{UITextKeys::UI_ERROR_NOT_LOGGED_IN, UITextKeys::UI_REFINE_SUCCESS}));
    EXPECT_EQ(equipCodes, (std::vector<Engine::ResponseCode>{Engine::ResponseCode::Success, Engine::ResponseCode::Error,
                                                             Engine::ResponseCode::Timeout}));
    EXPECT_TRUE(messageCodes.empty());
    EXPECT_EQ(message2Codes.size(), 1u);

    // Clears the listeners of the inventory actions alone: the next answer no longer adds a fourth
    // code, and the guild listener is still counted.
    ClientInventoryActions::Clean();
    ClientInventoryActions::ResponseEquipWeapon(data, Engine::ResponseCode::Success, ok);
    EXPECT_EQ(equipCodes.size(), 3u);
    EXPECT_EQ(ClientGuildActions::onResponseChangeGuildMessage2().ListenerCount(), 1u);
}

// The mail list record has no key field, so even an Error code gives nothing to show, but the list
// event is still raised.
TEST_F(ResponseActionTest, TheMailListHasNoKeyToShow)
{
    int lists = 0;
    ClientMailActions::onResponseMailList().AddListener(
        *listener,
        [&](Engine::ResponseHandlerData&, Engine::ResponseCode, const ResponseMailListMessage&) { ++lists; });
    ClientMailActions::ResponseMailList(data, Engine::ResponseCode::Error, {});
    EXPECT_EQ(lists, 1);
    EXPECT_TRUE(shown.empty());
}

// The table of opened storages is updated by the notices themselves. An update changes it after
// the listeners ran, and a closing removes the entry before they run.
TEST_F(ResponseActionTest, OpenedStoragesFollowTheNoticesWithOrWithoutAStorageScreen)
{
    const std::string key = StorageId(StorageType::Player, "c1").GetId();
    std::vector<std::string> seen;
    ClientStorageActions::onNotifyStorageItemsUpdated().AddListener(
        *listener, [&](StorageType type, const std::string&, const std::vector<CharacterItem>& items) {
            // Notes the item count in the table against the count in the notice. "0->2" means the
            // listener still saw the old contents. The type check leaves out the guild notice
            // below.
            if (type == StorageType::Player)
                seen.push_back(std::to_string(GameInstance::OpenedStorages().at(key).second.size()) + "->" +
                               std::to_string(items.size()));
        });
    // Starts as true, so a false at the end shows both that the listener ran and that the entry
    // was already gone.
    bool closedSeenEntry = true;
    ClientStorageActions::onNotifyStorageClosed().AddListener(*listener, [&](StorageType, const std::string&) {
        closedSeenEntry = GameInstance::OpenedStorages().contains(key);
    });

    // No item screen is installed: the notices still keep the table.
    ClientStorageActions::NotifyStorageOpened(StorageType::Player, "c1", 5, 100, 20);
    ASSERT_TRUE(GameInstance::OpenedStorages().contains(key));
    ClientStorageActions::NotifyStorageItemsUpdated(StorageType::Player, "c1", std::vector<CharacterItem>(2));
    ClientStorageActions::NotifyStorageOpened(StorageType::Player, "c1", 5, 100, 20);
    EXPECT_EQ(GameInstance::OpenedStorages().at(key).second.size(), 2u);  // reopening keeps the items
    // An update for a storage that was never opened must not create an entry.
    ClientStorageActions::NotifyStorageItemsUpdated(StorageType::Guild, "9", std::vector<CharacterItem>(1));
    EXPECT_FALSE(GameInstance::OpenedStorages().contains(StorageId(StorageType::Guild, "9").GetId()));
    ClientStorageActions::NotifyStorageClosed(StorageType::Player, "c1");
    EXPECT_FALSE(closedSeenEntry);
    EXPECT_FALSE(GameInstance::OpenedStorages().contains(key));
    EXPECT_EQ(seen, std::vector<std::string>{"0->2"});
}

}  // namespace registration_test

}  // namespace Korvane::Testing
