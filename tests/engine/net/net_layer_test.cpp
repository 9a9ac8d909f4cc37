/*
 * Runs a network server and its clients in one thread and checks what passes between them, with
 * the whole suite repeated for three transports. The fixture starts a server on a free loopback
 * port, and tests add clients that are stepped in turn with it until a condition holds. Subclassed
 * endpoints record what their hooks report, and a test can take over the accept step of a
 * handshake to hold a peer halfway. Time-outs are judged by a clock that stands still until a test
 * moves it, while short real sleeps let socket data arrive. A client must be in the stepped list,
 * or be updated by hand, for its connection to make progress.
 */
#include "engine/base/scheduler.h"
#include "engine/net/enet_transport.h"
#include "engine/net/local_transport.h"
#include "engine/net/net_client.h"
#include "engine/net/net_server.h"
#include "engine/net/websocket_transport.h"
#include "support/logged_errors.h"
#include "support/net/test_ports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace net_layer_test {

using Engine::ConnectionId;
using Engine::DeliveryMethod;
using Engine::ResponseCode;

// The record used as both request and response. Its default value of -7 shows in a result when no
// record came with the answer, so a test can tell that from a real value. The writer and the
// reader must both use the packed form.
struct Number {
    std::int32_t value = -7;  // not zero, so that a default record is told apart
    void Serialize(Engine::BinaryWriter& w) const { w.PutPackedInt(value); }
    void Deserialize(Engine::BinaryReader& r) { value = r.GetPackedInt(); }
};

// A server that writes down connection ids as they enter, become ready and leave, in the order of
// the events. The lists are not cleaned up by the class: an id stays in `entered` and `ready`
// after its peer has gone, and a test that counts afresh clears the list itself.
class TestServer : public Engine::NetServer {
public:
    using NetServer::NetServer;
    std::vector<ConnectionId> entered, ready, disconnected;
    // When set, this takes over the decision on a ready report. The peer is not ready until the
    // accept function handed in is called, which may happen long after the hook has returned.
    std::function<void(ConnectionId, Engine::BinaryReader&, std::function<void(bool)>)> readyReader;
    // The same kind of hold for the step before: a peer whose accept function has not been called
    // yet has not entered, so fan-outs pass it by.
    std::function<void(ConnectionId, std::function<void(bool)>)> enterHold;

protected:
    void ReadEnterGame(ConnectionId id, Engine::BinaryReader&, std::function<void(bool)> accept) override
    {
        // The accept function is moved to the hold, which then alone decides when the handshake
        // goes on. Without a hold the peer is let in on the spot, so ordinary tests need no
        // set-up.
        if (enterHold)
            enterHold(id, std::move(accept));
        else
            accept(true);
    }
    void OnClientEntered(ConnectionId id) override { entered.push_back(id); }
    void OnClientReady(ConnectionId id) override { ready.push_back(id); }
    void OnPeerDisconnected(ConnectionId id, Engine::DisconnectReason, int) override { disconnected.push_back(id); }
    void ReadClientReady(ConnectionId id, Engine::BinaryReader& r, std::function<void(bool)> accept) override
    {
        if (readyReader)
            readyReader(id, r, std::move(accept));
        else
            accept(true);
    }
};

// A client that records scene changes, refusals and how its connection ended. `lastReason` is
// empty until the first disconnect and is not reset by a new start, so after a reconnect it still
// tells of the earlier loss.
class TestClient : public Engine::NetClient {
public:
    using NetClient::NetClient;
    std::vector<std::string> scenes;
    int refused = 0;
    std::optional<Engine::DisconnectReason> lastReason;
    std::vector<std::uint8_t> lastData;
    std::function<void()> onDisconnected;

protected:
    void OnServerSceneChange(const std::string& name) override
    {
        scenes.push_back(name);
        // There is no real scene to load, so the load is reported as finished from within the hook
        // itself. The client can then go on to report ready without help from the test.
        ClientSceneLoaded();
    }
    void OnConnectionRefused() override { ++refused; }
    void OnDisconnected(Engine::DisconnectReason reason, int, std::span<const std::uint8_t> data) override
    {
        lastReason = reason;
        // The span is only a view of the received bytes, so they are copied for checks made after
        // this hook has returned.
        lastData.assign(data.begin(), data.end());
        // Runs last, when the reason and data are already stored, because the callback may start
        // the client again from inside this hook.
        if (onDisconnected)
            onDisconnected();
    }
};

// One transport to run the suite with. `make` is a factory rather than an instance because the
// server and each client made by the fixture need a transport of their own.
struct Kind {
    const char* name;
    std::function<std::shared_ptr<Engine::Transport>()> make;
};

class NetLayerTest : public testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        // The server is built inside the callback, so if another port has to be tried the earlier
        // server is replaced by a new one with a new transport instead of being started a second
        // time.
        port = Engine::Testing::StartOnFreeTestPort([&](std::uint16_t free) {
            server = std::make_unique<TestServer>(GetParam().make());
            // Time for the server is the fixture's `now`, in milliseconds. It does not move by
            // itself, so a slow machine cannot run a request or a connection into its time-out by
            // this clock.
            server->SetClock([this] { return now; });
            Engine::ServerOptions options;
            options.port = free;
            options.bindAddress = "127.0.0.1";
            return server->Start(options);
        });
        ASSERT_NE(port, 0);
        // The scene is set before anyone joins, so a newcomer is told of it during its handshake:
        // the first test finds exactly one entry, "field", in the client's list.
        server->ChangeScene("field");
    }

    std::unique_ptr<TestClient> MakeClient()
    {
        auto client = std::make_unique<TestClient>(GetParam().make());
        client->SetClock([this] { return now; });
        return client;
    }

    // Steps everything until `done`, for at most about three seconds of wall time.
    bool StepUntil(const std::function<bool()>& done)
    {
        // 600 rounds with a 5 ms sleep make the three seconds. The condition is looked at after a
        // step, so at least one step runs even if it already held.
        for (int i = 0; i < 600; ++i) {
            Step();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // One round: the server, then the listed clients in the order they were added, then the
    // scheduler. No frame loop runs in these tests, so the scheduler's update phase has to be run
    // by hand for awaited work to go on.
    void Step()
    {
        server->Update();
        for (auto* c : clients)
            c->Update();
        Engine::Scheduler::RunUpdatePhase();
    }
    // Returns once the new client is ready, which needs the server's acceptance first. That is why
    // tests can read the newcomer's id from the end of `server->ready` straight afterwards.
    TestClient& Join()
    {
        // Held through a pointer, so the reference returned here stays good when later joins make
        // the vector grow. Stopped clients stay in `owned` until the fixture ends.
        owned.push_back(MakeClient());
        TestClient& client = *owned.back();
        clients.push_back(&client);
        EXPECT_TRUE(client.Start("127.0.0.1", port));
        EXPECT_TRUE(StepUntil([&] { return client.IsReady(); }));
        return client;
    }

    // Declared ahead of the server and the clients, whose clocks read it through `this`. Members
    // are destroyed in reverse order, so it outlives both, and the owned clients go before the
    // server.
    std::int64_t now = 1000;
    std::uint16_t port = 0;
    std::unique_ptr<TestServer> server;
    std::vector<std::unique_ptr<TestClient>> owned;
    // What `Step` updates, without owning it. Clients that live on a test's stack are listed here
    // too, and such an entry must not be stepped once its client is gone.
    std::vector<TestClient*> clients;
};

// Covers sending to one, to all and to a list, then a scene change. The expected totals are 52
// messages at `a` (50 numbered, 1000 and 4000) and 4 at `b` (1000, 2000, 4000 and 3000).
TEST_P(NetLayerTest, HandshakeThenMessagesToOneAllAndAList)
{
    TestClient& a = Join();
    TestClient& b = Join();
    EXPECT_EQ(a.scenes, std::vector<std::string>{"field"});
    ASSERT_EQ(server->ready.size(), 2u);
    // Ids can be matched to clients by position because the second join began only after the first
    // client was ready.
    ConnectionId idA = server->ready[0], idB = server->ready[1];
    EXPECT_NE(idA, idB);

    std::vector<int> gotA, gotB, atServer;
    a.RegisterMessageHandler(100, [&](Engine::MessageContext& c) { gotA.push_back(c.reader.GetPackedInt()); });
    b.RegisterMessageHandler(100, [&](Engine::MessageContext& c) { gotB.push_back(c.reader.GetPackedInt()); });
    server->RegisterMessageHandler(101, [&](Engine::MessageContext& c) {
        EXPECT_EQ(c.connectionId, idB);
        atServer.push_back(c.reader.GetPackedInt());
    });
    for (int i = 0; i < 50; ++i)  // many small messages, one tick
        server->SendMessage(idA, 100, 0, DeliveryMethod::ReliableOrdered, [&](auto& w) { w.PutPackedInt(i); });
    server->SendMessageToAll(100, 3, DeliveryMethod::ReliableOrdered, [](auto& w) { w.PutPackedInt(1000); });
    ConnectionId onlyB[] = {idB};
    server->SendMessageToList(onlyB, 100, 5, DeliveryMethod::ReliableOrdered, [](auto& w) { w.PutPackedInt(2000); });
    // A fan-out started from inside another's writer: each keeps its own bytes.
    server->SendMessageToList(onlyB, 100, 5, DeliveryMethod::ReliableOrdered, [&](auto& w) {
        // The outer message already holds 3000 when its writer starts another fan-out. The inner
        // one is complete and queued before the outer writer returns, so `b` gets 4000 ahead of
        // 3000. With a shared buffer the inner send would overwrite the 3000.
        w.PutPackedInt(3000);
        server->SendMessageToAll(100, 5, DeliveryMethod::ReliableOrdered,
                                 [](auto& inner) { inner.PutPackedInt(4000); });
    });
    // The message must be skipped without upsetting the ones around it, so it is left out of the
    // 52 that the wait counts.
    server->SendMessage(idA, 555, 0, DeliveryMethod::ReliableOrdered, {});  // unbound at the client: ignored
    EXPECT_TRUE(b.SendMessage(101, 0, DeliveryMethod::ReliableOrdered, [](auto& w) { w.PutPackedInt(3); }));
    ASSERT_TRUE(StepUntil([&] { return gotA.size() == 52 && gotB.size() == 4 && atServer.size() == 1; }));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(gotA[i], i);
    EXPECT_EQ(gotA[50], 1000);
    EXPECT_EQ(gotA[51], 4000);
    EXPECT_EQ(gotB, (std::vector<int>{1000, 2000, 4000, 3000}));
    // A send to an id that belongs to no connection returns false, so the caller learns of it at
    // once.
    EXPECT_FALSE(server->SendMessage(12345, 100, 0, DeliveryMethod::ReliableOrdered, {}));

    // A scene change makes everyone report ready again.
    server->ready.clear();
    server->ChangeScene("town");
    // Checked with no step in between: the server withdraws readiness in the scene change itself,
    // before any client has heard of it.
    EXPECT_FALSE(server->IsReady(idA));
    ASSERT_TRUE(StepUntil([&] { return server->ready.size() == 2; }));
    EXPECT_EQ(b.scenes.back(), "town");
}

// Five requests end in five ways, chosen by the value or the id: answered, answered with an error,
// no handler, handler throws, and no answer. The first four results must come back in the order of
// asking.
TEST_P(NetLayerTest, RequestsAnswerWithEachCode)
{
    Engine::Testing::ExpectLoggedError("expected in this test");
    TestClient& client = Join();
    std::optional<Engine::RequestResponder<Number>> later;
    server->RegisterRequestHandler<Number, Number>(
        200, [&](Engine::RequestHandlerData& data, const Number& req, Engine::RequestResponder<Number> respond) {
            // The extra number is written behind the record by the asking side, so it can be read
            // only after the record. For the first request 1 + 10 gives the 11 checked below.
            std::int32_t extra = data.reader.GetPackedInt();
            if (req.value == 1)
                respond(ResponseCode::Success, Number{req.value + extra});
            else if (req.value == 2)
                respond(ResponseCode::Error, Number{22});
            else if (req.value == 4)
                throw std::runtime_error("expected in this test");
            else
                later.emplace(respond);  // never answered
        });
    struct Result {
        ResponseCode code;
        std::int32_t value;
    };
    std::vector<Result> results;
    auto ask = [&](std::uint16_t id, std::int32_t value) {
        return client.SendRequest<Number, Number>(
            id, Number{value},
            [&](Engine::ResponseHandlerData&, ResponseCode code, const Number& res) {
                results.push_back({code, res.value});
            },
            30000, [](auto& w) { w.PutPackedInt(10); });
    };
    ASSERT_TRUE(ask(200, 1));
    ASSERT_TRUE(ask(200, 2));
    ASSERT_TRUE(ask(201, 3));  // no handler
    ASSERT_TRUE(ask(200, 4));
    ASSERT_TRUE(ask(200, 5));
    ASSERT_TRUE(StepUntil([&] { return results.size() == 4; }));
    EXPECT_EQ(results[0].code, ResponseCode::Success);
    EXPECT_EQ(results[0].value, 11);
    EXPECT_EQ(results[1].code, ResponseCode::Error);
    // An error answer still carries the record the handler gave it, here 22. The default -7 shows
    // up only when the handler supplied none.
    EXPECT_EQ(results[1].value, 22);
    EXPECT_EQ(results[2].code, ResponseCode::Unimplemented);
    EXPECT_EQ(results[2].value, -7);  // default record
    EXPECT_EQ(results[3].code, ResponseCode::Exception);
    EXPECT_EQ(results[3].value, -7);

    // One millisecond past the 30000 given with the request. The clock has not moved since it was
    // sent, so a single step is enough to end it with a time-out.
    now += 30001;
    Step();
    ASSERT_EQ(results.size(), 5u);
    EXPECT_EQ(results[4].code, ResponseCode::Timeout);
    EXPECT_EQ(results[4].value, -7);
    // A late answer after the time-out changes nothing.
    ASSERT_TRUE(later.has_value());
    (*later)(ResponseCode::Success, Number{1});
    (*later)(ResponseCode::Success, Number{2});
    // Room for the late answers to travel. The count must stay at 5, since a second callback for
    // the same request would hit a caller that believes it finished.
    for (int i = 0; i < 20; ++i)
        Step();
    EXPECT_EQ(results.size(), 5u);
}

using Outcome = std::pair<ResponseCode, std::int32_t>;

// Asks twice, the second time only after the first has been answered, and returns what came of it.
// The client is taken by pointer and is used again after each suspension, so it must outlive the
// task.
Engine::Task<std::vector<Outcome>> AskInTurn(TestClient* client)
{
    std::vector<Outcome> outcomes;
    auto answered = co_await client->SendRequestAsync<Number, Number>(400, Number{1});
    outcomes.emplace_back(answered.code, answered.response.value);
    // The reader that comes with the answer stands behind the record, where the handler's extra
    // writer put its number. It is stored as a pair of its own, so three outcomes come from two
    // requests.
    outcomes.emplace_back(ResponseCode::Success, answered.data.reader.GetPackedInt());  // the extra after the record
    // The 500 is this request's own time-out in milliseconds. The test moves the clock by 501 to
    // run it out.
    auto ignored = co_await client->SendRequestAsync<Number, Number>(400, Number{2}, 500);
    outcomes.emplace_back(ignored.code, ignored.response.value);
    co_return outcomes;
}

// The second request reaches the server only if the coroutine was resumed by the first answer, so
// two entries in `asked` prove the resumption. One pending request then means that the first was
// cleared away.
TEST_P(NetLayerTest, AwaitedRequestsResumeWithCodeAndRecord)
{
    TestClient& client = Join();
    std::vector<std::int32_t> asked;
    server->RegisterRequestHandler<Number, Number>(
        400, [&](Engine::RequestHandlerData&, const Number& req, Engine::RequestResponder<Number> respond) {
            asked.push_back(req.value);
            if (req.value == 1)
                respond(ResponseCode::Success, Number{101}, [](Engine::BinaryWriter& w) { w.PutPackedInt(55); });
        });
    auto asking = AskInTurn(&client);
    // The second request is never answered: it ends with Timeout once its time has run out.
    ASSERT_TRUE(StepUntil([&] { return asked.size() == 2; }));
    EXPECT_EQ(client.PendingRequestCount(), 1u);
    now += 501;
    ASSERT_TRUE(StepUntil([&] { return asking.IsDone(); }));
    EXPECT_EQ(
        asking.GetResult(),
        (std::vector<Outcome>{{ResponseCode::Success, 101}, {ResponseCode::Success, 55}, {ResponseCode::Timeout, -7}}));

    // Not entered: it ends at once with Timeout and a default record.
    client.Stop();
    // A request that cannot be sent must still complete its task, otherwise a coroutine awaiting
    // it would hang forever.
    auto unsent = client.SendRequestAsync<Number, Number>(400, Number{1});
    Step();
    ASSERT_TRUE(unsent.IsDone());
    EXPECT_EQ(unsent.GetResult().code, ResponseCode::Timeout);
}

// The handler drops its responder unanswered, so the request is still open when the client stops.
// Its callback must run exactly once, during `Stop` itself: the count is checked with no step
// after it.
TEST_P(NetLayerTest, OutstandingRequestsAreCalledBackWhenTheConnectionDrops)
{
    TestClient& client = Join();
    server->RegisterRequestHandler<Number, Number>(
        300, [](Engine::RequestHandlerData&, const Number&, Engine::RequestResponder<Number>) {});
    int calls = 0;
    bool sent = client.SendRequest<Number, Number>(300, Number{},
                                                   [&](Engine::ResponseHandlerData&, ResponseCode code, const Number&) {
                                                       ++calls;
                                                       EXPECT_EQ(code, ResponseCode::Timeout);
                                                   });
    ASSERT_TRUE(sent);
    for (int i = 0; i < 5; ++i)
        Step();
    client.Stop();
    EXPECT_EQ(calls, 1);
    bool sentAfterStop = client.SendRequest<Number, Number>(300, Number{});
    EXPECT_FALSE(sentAfterStop);
}

// On the server the connection is gone as soon as `Kick` returns, while the client learns of it,
// with the two bytes, only in later steps.
TEST_P(NetLayerTest, KickReachesTheClientWithItsData)
{
    TestClient& client = Join();
    ConnectionId id = server->ready.front();
    std::uint8_t reason[] = {0xF1, 0x79};
    ASSERT_TRUE(server->Kick(id, reason));
    EXPECT_FALSE(server->HasConnection(id));
    ASSERT_TRUE(StepUntil([&] { return client.lastReason.has_value(); }));
    EXPECT_EQ(client.lastData, (std::vector<std::uint8_t>{0xF1, 0x79}));
    EXPECT_FALSE(client.IsStarted());
}

// The client is started by hand because `Join` would wait for a readiness that does not come. The
// refusal text has to contain the server's version, 1.1, and the server must not count the peer as
// entered.
TEST_P(NetLayerTest, VersionMismatchIsRefusedWithAReason)
{
    server->Settings().applicationVersion = "1.1";
    auto client = MakeClient();
    client->Settings().applicationVersion = "1.0";
    clients.push_back(client.get());
    ASSERT_TRUE(client->Start("127.0.0.1", port));
    ASSERT_TRUE(StepUntil([&] { return client->lastReason.has_value(); }));
    EXPECT_EQ(*client->lastReason, Engine::DisconnectReason::ConnectionRejected);
    std::string text(client->lastData.begin(), client->lastData.end());
    EXPECT_NE(text.find("1.1"), std::string::npos);
    EXPECT_EQ(client->refused, 1);
    EXPECT_TRUE(server->entered.empty());
}

TEST_P(NetLayerTest, SilentPeersTimeOut)
{
    TestClient& client = Join();
    // Nobody heard from anybody in that time. A transport that hears its peers by itself must also
    // have heard nothing: the client is not serviced for longer than the (short) time-out.
    server->Settings().timeoutMs = 300;
    client.Settings().timeoutMs = 300;
    // 80 rounds of 5 ms leave the client unserviced for at least 400 ms of real time, beyond the
    // 300 ms time-out. This is for transports that watch the wire themselves; the jump of `now`
    // below is for the clock that the endpoints read.
    for (int i = 0; i < 80; ++i) {
        server->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    now += 20000;
    server->Update();
    EXPECT_TRUE(server->ConnectionIds().empty());
    client.Update();
    // The client's own clock has run out too, unless the in-process link already told it of the close.
    ASSERT_TRUE(client.lastReason.has_value());
    EXPECT_TRUE(*client.lastReason == Engine::DisconnectReason::Timeout ||
                *client.lastReason == Engine::DisconnectReason::RemoteConnectionClose);
    EXPECT_FALSE(client.IsStarted());
}

// The client shares the server's transport object, so it runs over the in-process link whichever
// transport the suite is on. The clock jumps 20000 ms against a time-out of 300, which would end a
// remote connection.
TEST_P(NetLayerTest, AFrameLongerThanTheTimeOutKeepsTheHostsOwnClient)
{
    // A map that places a thousand monsters holds one frame for seconds; in it neither end of the in-process link
    // hears the other, and the host must not lose its own player for it.
    TestClient own(server->SharedTransport());
    own.SetClock([this] { return now; });
    ASSERT_TRUE(own.Start("ignored", 0));
    clients.push_back(&own);
    ASSERT_TRUE(StepUntil([&] { return own.IsReady(); }));
    // Known only once the client has connected, so it is read after the wait.
    const ConnectionId ownId = server->GetTransport().LocalClientConnectionId();
    server->Settings().timeoutMs = 300;
    own.Settings().timeoutMs = 300;
    now += 20000;
    server->Update();
    own.Update();
    EXPECT_EQ(server->ConnectionIds(), std::vector<ConnectionId>{ownId});
    EXPECT_TRUE(own.IsStarted());
    EXPECT_FALSE(own.lastReason.has_value());
    // And the link still carries messages both ways afterwards.
    int atOwn = 0;
    int atServer = 0;
    own.RegisterMessageHandler(100, [&](Engine::MessageContext&) { ++atOwn; });
    server->RegisterMessageHandler(101, [&](Engine::MessageContext&) { ++atServer; });
    server->SendMessage(ownId, 100, 0, DeliveryMethod::ReliableOrdered, {});
    ASSERT_TRUE(own.SendMessage(101, 0, DeliveryMethod::ReliableOrdered, {}));
    EXPECT_TRUE(StepUntil([&] { return atOwn == 1 && atServer == 1; }));
    // `own` lives on this test's stack, so its pointer is taken out of the stepped list before it
    // goes.
    clients.pop_back();
}

TEST_P(NetLayerTest, ReadyMayBeAnsweredLaterAndRestartWorksFromAHandler)
{
    std::function<void(bool)> pending;
    server->readyReader = [&](ConnectionId, Engine::BinaryReader&, std::function<void(bool)> accept) {
        // Keeping the accept function is what leaves the client in its half-finished state.
        // `pending` being set also tells the wait that the report has reached the server.
        pending = std::move(accept);
    };
    auto client = MakeClient();
    clients.push_back(client.get());
    ASSERT_TRUE(client->Start("127.0.0.1", port));
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(pending); }));
    EXPECT_FALSE(client->IsReady());
    pending(true);
    ASSERT_TRUE(StepUntil([&] { return client->IsReady(); }));

    // Stop and start again from inside the disconnect hook.
    server->readyReader = nullptr;
    client->onDisconnected = [&] {
        client->onDisconnected = nullptr;
        EXPECT_TRUE(client->Start("127.0.0.1", port));
    };
    server->Kick(server->ready.front());
    // Both parts are needed: readiness alone could still be that of the first connection, before
    // the kick has arrived, and the reason alone would not show that the second one got through.
    ASSERT_TRUE(StepUntil([&] { return client->lastReason.has_value() && client->IsReady(); }));
}

// The second client is held before entry, so the same list can be sent to before and after it is
// let in. Value 1 reaches `a` alone, 2 reaches nobody, 3 reaches both and 4 again only `a`, which
// gives 1, 3, 4 and 3.
TEST_P(NetLayerTest, AFanOutReachesOnlyTheConnectionsThatHaveEntered)
{
    TestClient& a = Join();
    const ConnectionId idA = server->ready.at(0);
    ConnectionId idB = -1;
    std::function<void(bool)> admitB;
    server->enterHold = [&](ConnectionId id, std::function<void(bool)> accept) {
        idB = id;
        admitB = std::move(accept);
    };
    owned.push_back(MakeClient());
    TestClient& b = *owned.back();
    clients.push_back(&b);
    ASSERT_TRUE(b.Start("127.0.0.1", port));
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(admitB); }));
    std::vector<int> gotA, gotB;
    a.RegisterMessageHandler(100, [&](Engine::MessageContext& c) { gotA.push_back(c.reader.GetPackedInt()); });
    b.RegisterMessageHandler(100, [&](Engine::MessageContext& c) { gotB.push_back(c.reader.GetPackedInt()); });
    // The last id belongs to no connection. It must be passed over without stopping the others.
    const ConnectionId list[] = {idA, idB, 9999};
    auto fanOut = [&](int value, ConnectionId except) {
        server->SendMessageToList(
            list, 100, 5, DeliveryMethod::ReliableOrdered, [value](auto& w) { w.PutPackedInt(value); }, except);
    };
    fanOut(1, Engine::NoConnection);  // b is still in its handshake
    fanOut(2, idA);                   // and a is left out
    admitB(true);
    // Sent right after the admission, before any step, so having entered is enough to be a target;
    // the client need not be ready yet.
    fanOut(3, Engine::NoConnection);
    fanOut(4, idB);
    ASSERT_TRUE(StepUntil([&] { return gotA.size() >= 3 && !gotB.empty() && server->ready.size() == 2; }));
    // The wait ends as soon as the expected messages are in. Ten more steps give a message that
    // should not have been sent the chance to show up.
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_EQ(gotA, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(gotB, (std::vector<int>{3}));
}

// A fan-out finds its targets among the open peers whether their ids lie close together or, after much coming and
// going, far apart; a closed peer's id reaches no one, and one that opens later is reached.
TEST_P(NetLayerTest, AFanOutReachesTheOpenPeersAsConnectionsComeAndGo)
{
    TestClient& a = Join();
    std::vector<ConnectionId> everyId{server->ready.at(0)};
    // The client hangs up; a server that has not heard of it after a few steps drops it itself.
    auto leave = [&](TestClient& client, ConnectionId id) {
        // Taken before the client stops, so a disconnect that the server notices during `Stop` is
        // counted as well.
        const std::size_t before = server->disconnected.size();
        client.Stop();
        // The stopped client leaves the stepped list but stays in `owned`, so references to it
        // remain good.
        clients.erase(std::find(clients.begin(), clients.end(), &client));
        for (int i = 0; i < 20 && server->disconnected.size() == before; ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (server->disconnected.size() == before)
            ASSERT_TRUE(server->Kick(id, {}));
    };
    // Enough short visits that the two left open lie further apart than the table of ids spans.
    for (int i = 0; i < 80; ++i) {
        // Each visitor gets an id, leaves and stays in `everyId`, so the later fan-outs name 80
        // closed connections besides the open ones.
        TestClient& passing = Join();
        everyId.push_back(server->ready.back());
        leave(passing, everyId.back());
    }
    std::vector<int> gotA, gotB, gotC;
    a.RegisterMessageHandler(100, [&](Engine::MessageContext& c) { gotA.push_back(c.reader.GetPackedInt()); });
    TestClient& b = Join();
    everyId.push_back(server->ready.back());
    b.RegisterMessageHandler(100, [&](Engine::MessageContext& c) { gotB.push_back(c.reader.GetPackedInt()); });
    everyId.push_back(everyId.back() + 1000);  // never opened
    auto fanOut = [&](int value) {
        server->SendMessageToList(everyId, 100, 5, DeliveryMethod::ReliableOrdered,
                                  [value](auto& w) { w.PutPackedInt(value); });
    };
    // The three values map who was open when: `a` leaves before 3 and `c` joins after 1. That
    // gives 1, 2 for `a`, then 1, 2, 3 for `b`, and 2, 3 for `c`.
    fanOut(1);
    ASSERT_TRUE(StepUntil([&] { return gotA.size() == 1 && gotB.size() == 1; }));
    TestClient& c = Join();
    everyId.push_back(server->ready.back());
    c.RegisterMessageHandler(100, [&](Engine::MessageContext& m) { gotC.push_back(m.reader.GetPackedInt()); });
    fanOut(2);
    ASSERT_TRUE(StepUntil([&] { return gotA.size() == 2 && gotB.size() == 2 && gotC.size() == 1; }));
    leave(a, everyId.front());  // the two left lie close together again
    fanOut(3);
    ASSERT_TRUE(StepUntil([&] { return gotB.size() == 3 && gotC.size() == 2; }));
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_EQ(gotA, (std::vector<int>{1, 2}));
    EXPECT_EQ(gotB, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(gotC, (std::vector<int>{2, 3}));
}

TEST_P(NetLayerTest, AHeldUpdateSendsToRemotePeersOnlyWithSendQueuedAndServesTheHostsOwnClientAtOnce)
{
    TestClient& remote = Join();
    const ConnectionId remoteId = server->ready.at(0);
    TestClient own(server->SharedTransport());
    own.SetClock([this] { return now; });
    ASSERT_TRUE(own.Start("ignored", 0));
    clients.push_back(&own);
    ASSERT_TRUE(StepUntil([&] { return own.IsReady(); }));
    // From here `own` is updated by hand in `held`, so `Step` must not also reach it.
    clients.pop_back();
    const ConnectionId ownId = server->GetTransport().LocalClientConnectionId();
    ASSERT_NE(ownId, remoteId);

    std::vector<int> atRemote, atOwn;
    std::vector<ConnectionId> asked;
    remote.RegisterMessageHandler(100, [&](Engine::MessageContext& c) { atRemote.push_back(c.reader.GetPackedInt()); });
    own.RegisterMessageHandler(100, [&](Engine::MessageContext& c) { atOwn.push_back(c.reader.GetPackedInt()); });
    server->RegisterMessageHandler(101, [&](Engine::MessageContext& c) {
        asked.push_back(c.connectionId);
        server->SendMessage(c.connectionId, 100, 0, DeliveryMethod::ReliableOrdered,
                            [](auto& w) { w.PutPackedInt(2); });
    });
    // One message queued before the updates and one answered in them, on another channel and method.
    for (ConnectionId to : {remoteId, ownId})
        server->SendMessage(to, 100, 4, DeliveryMethod::ReliableUnordered, [](auto& w) { w.PutPackedInt(1); });
    ASSERT_TRUE(remote.SendMessage(101, 0, DeliveryMethod::ReliableOrdered, {}));
    ASSERT_TRUE(own.SendMessage(101, 0, DeliveryMethod::ReliableOrdered, {}));
    // A round like `Step`, but with the update that keeps messages for remote peers queued. Both
    // clients are serviced, so anything that did go out would be seen.
    auto held = [&] {
        server->UpdateHoldingSends();
        remote.Update();
        own.Update();
        Engine::Scheduler::RunUpdatePhase();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    for (int i = 0; i < 600 && asked.size() < 2; ++i)
        held();
    ASSERT_EQ(asked.size(), 2u);
    // The host's own client has both in the update that answered it; the remote peer nothing until the send.
    EXPECT_EQ(atOwn, (std::vector<int>{1, 2}));
    // At least 100 ms more of held rounds, to show that the remote peer's messages wait for the
    // send and are not merely slow.
    for (int i = 0; i < 20; ++i)
        held();
    EXPECT_TRUE(atRemote.empty());
    server->SendQueued();
    ASSERT_TRUE(StepUntil([&] { return atRemote.size() == 2; }));
    // The two messages went by different channels and delivery methods, so their order of arrival
    // is not fixed.
    std::sort(atRemote.begin(), atRemote.end());
    EXPECT_EQ(atRemote, (std::vector<int>{1, 2}));
    EXPECT_EQ(atOwn, (std::vector<int>{1, 2}));
}

// Runs each test above once per transport. The last argument turns the kind's name into the test's
// suffix, so the names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Each, NetLayerTest,
                         testing::Values(Kind{"Local", [] { return std::make_shared<Engine::LocalTransport>(); }},
                                         Kind{"Enet", [] { return std::make_shared<Engine::EnetTransport>(); }},
                                         Kind{"WebSocket",
                                              [] { return std::make_shared<Engine::WebSocketTransport>(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace net_layer_test
