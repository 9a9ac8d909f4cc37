/*
 * Checks networked scene objects by running a server and its clients as components in one process,
 * joined by an in-process transport except where real sockets are the subject. The server's
 * objects and the clients' mirrors live side by side, so a test finds each copy by asking the
 * manager concerned for the object id. A usual test registers a template with its managers, joins
 * clients, spawns on the server, steps frames until the change has travelled and compares the
 * copies. Test behaviours keep journals of what their callbacks saw, so order and repetition can
 * be checked as well as final values. Templates must be registered with a client before the
 * server's spawn reaches it.
 */
#include "engine/base/describe.h"
#include "engine/net/interest_manager.h"
#include "engine/net/lan_discovery_component.h"
#include "engine/net/local_transport.h"
#include "engine/net/net_client.h"
#include "engine/net/net_server.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/net/network_transform.h"
#include "engine/net/sync_field.h"
#include "engine/net/sync_list.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "support/logged_errors.h"
#include "support/net/test_ports.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

namespace Engine::Testing::network_objects_test {

// A crate: hit points and a label that travel, a list of contents, and a call of each kind.
class Crate : public NetworkBehaviour {
public:
    // The synced members join their behaviour in the order they are declared, and the forged
    // messages further down address them by that position: hp is 0, label 1, contents 2. Moving
    // one of these lines shifts those numbers.
    SyncField<int> hp{*this, 10};
    SyncField<std::string> label{*this};  // the owner may write it
    SyncList<int> contents{*this};
    SyncField<int> secret{*this};  // only the owner receives it

    std::vector<std::string> journal;
    std::vector<int> pushes, flashes;
    std::vector<std::string> notes;
    std::vector<bool> ownerFlags;
    std::vector<DestroyReason> destroyed;
    // Kept because the side must already be known during set-up; a behaviour that learned it later
    // would take the wrong branch there.
    std::vector<std::string> setUpAs;  ///< "server" or "client", as the set-up callback saw its side

    Crate()
    {
        // Calls are numbered in the order of registration, just like the fields: Push is 0, Notify
        // 1 and Flash 2. Both ends must register in the same order, which a shared constructor
        // ensures.
        RegisterCall(CallKind::Command, &Crate::Push);
        RegisterCall(CallKind::ToOwner, &Crate::Notify);
        RegisterCall(CallKind::Broadcast, &Crate::Flash, 3);
    }

    void Push(int amount) { pushes.push_back(amount); }
    void Notify(std::string text) { notes.push_back(text); }
    void Flash(int times) { flashes.push_back(times); }

    // Runs on the server's copy and on each mirror, so both ends get the same sync modes. The
    // listeners join here, and a value set before the spawn is therefore reported to them as an
    // initial one.
    void OnSetup() override
    {
        // The server is asked about first, so on a host, where both answers are true, the entry
        // reads "server".
        setUpAs.push_back(IsServer() ? "server" : IsClient() ? "client" : "neither");
        label.settings.syncMode = SyncMode::ClientMulticast;
        secret.settings.syncMode = SyncMode::ServerToOwnerClient;
        hp.onChange.AddListener(*this, [this](bool initial, const int& value) {
            journal.push_back(fmt::format("hp {} {}", initial ? "initial" : "change", value));
        });
        // Writes the operation as its number together with the index. The entries of a first full
        // state appear as operation 8, one per item, which the expected journals rely on.
        contents.onOperation.AddListener(*this, [this](ListOperation operation, int index) {
            journal.push_back(fmt::format("list {} {}", static_cast<int>(operation), index));
        });
    }
    // Called with false as well as true, so the list has an entry from the set-up on and one more
    // for each change of owner.
    void OnSetOwnerClient(bool isOwner) override { ownerFlags.push_back(isOwner); }
    void OnNetworkDestroy(DestroyReason reason) override { destroyed.push_back(reason); }
};

// A second behaviour on the crate, added at wake: it carries an owner-only list.
class Bag : public NetworkBehaviour {
public:
    SyncList<std::string> items{*this};
    std::vector<std::string> notes;
    Bag() { RegisterCall(CallKind::ToOwner, &Bag::Note); }
    void Note(std::string text) { notes.push_back(text); }
    // The mode is set before any value is sent, so a peer that does not own the object gets an
    // empty list instead of the items.
    void OnSetup() override { items.settings.syncMode = SyncMode::ServerToOwnerClient; }
};

class BaggedCrate : public Crate {
protected:
    void Awake() override
    {
        // The base class wakes first. The check after it keeps an instance that already carries a
        // bag from getting a second one, which would add a behaviour and so change the numbering
        // between peers.
        Crate::Awake();
        if (!GetComponent<Bag>())
            Owner().AddComponent<Bag>();
    }
};

// Only changes of more than half a unit count.
class CoarseField : public SyncField<float> {
public:
    using SyncField<float>::SyncField;
    using SyncField<float>::operator=;

protected:
    // Compares with the value now held, and a refused write is not stored. From 0, a write of 0.3
    // is dropped and the field stays at 0; a following 0.6 is then taken, since it lies 0.6 from
    // the held value.
    bool IsValueChanged(const float& newValue) const override { return std::abs(newValue - Value()) > 0.5f; }
};

// A list entry of two numbers that writes itself. Reading must take them in the order they were
// written, id first and then count.
struct Stack {
    int id = 0;
    int count = 0;
    bool operator==(const Stack&) const = default;
    void Serialize(BinaryWriter& w) const
    {
        w.PutPackedInt(id);
        w.PutPackedInt(count);
    }
    void Deserialize(BinaryReader& r)
    {
        id = r.GetPackedInt();
        count = r.GetPackedInt();
    }
};

// A set or dirty entry carries only its count: the receiver keeps the id it has.
class StackList : public SyncList<Stack> {
public:
    using SyncList<Stack>::SyncList;

protected:
    void SerializeValueForSetOrDirty(std::size_t, BinaryWriter& writer, const Stack& value) const override
    {
        // Exactly one number is written for a changed entry, and the reader below must take
        // exactly one, or whatever follows in the same message would be misread.
        writer.PutPackedInt(value.count);
    }
    void DeserializeValueForSetOrDirty(std::size_t index, BinaryReader& reader) override
    {
        // Changes the stored entry in place. An entry {7, 1} that the server sets to {8, 5}
        // becomes {7, 5} here, as only the 5 travels.
        EntryForRead(index).count = reader.GetPackedInt();
    }
};

// Gathers the special cases in one behaviour: a field with its own test of change, a field with a
// send interval and a list with partial entries.
class Gauge : public NetworkBehaviour {
public:
    CoarseField level{*this};
    SyncField<int> ticks{*this};
    StackList stacks{*this};
    std::vector<int> seenTicks;
    void OnSetup() override
    {
        // At most one send every half second. Values written in between are overtaken by the
        // latest, so `seenTicks` stays much shorter than the number of writes.
        ticks.settings.sendInterval = 0.5f;
        ticks.onChange.AddListener(*this, [this](bool, const int& value) { seenTicks.push_back(value); });
    }
};

// Sees what lies within range of the player objects, refreshed on every server update.
class NearbyInterest : public InterestManager {
public:
    // Rebuilds what each player object may see on every refresh, from nothing. Every player object
    // is tested against every spawned object, so the cost grows with the product of both counts.
    void UpdateInterestManagement(float) override
    {
        auto manager = Manager();
        for (auto& subscriber : manager->SpawnedObjects()) {
            // Objects owned by the server stand for no client, so there is nobody to subscribe on
            // their behalf.
            if (subscriber->OwnerConnectionId() == ServerConnectionId)
                continue;
            std::vector<ObjectId> seen;
            for (auto& target : manager->SpawnedObjects())
                if (ShouldSubscribe(*subscriber, *target, true))
                    seen.push_back(target->GetObjectId());
            // Hands over the complete list for this subscriber. An object missing from it is one
            // that the subscriber no longer sees, which is how leaving the range takes effect.
            manager->SetSubscriptions(*subscriber, seen);
        }
    }
};

// A manager whose connections stay inside the process. The using line makes the scene-change
// handler callable from a test, so a client can be told to change scene without a server doing so.
class LocalManager : public NetworkManager {
public:
    using NetworkManager::HandleServerSceneChange;

protected:
    std::shared_ptr<Transport> MakeTransport(bool) override { return std::make_shared<LocalTransport>(); }
};

constexpr std::int32_t CrateAsset = 501;

class NetworkObjectsTest : public SceneTest {
protected:
    // The template is given its ids and its behaviour before the manager registers it, and the
    // server starts last. The server therefore knows the crate from its first moment.
    void SetUp() override
    {
        SceneTest::SetUp();
        crateTemplate = &CreateTemplate("crate");
        auto& identity = crateTemplate->AddComponent<NetworkIdentity>();
        identity.hashAssetId = CrateAsset;
        identity.assetId = "crate";
        crateTemplate->AddComponent<Crate>();
        server = MakeManager("server");
        ASSERT_TRUE(server->StartServer());
    }

    // Each manager sits on an object of its own and gets the same port and the crate template.
    // Without the registration a client could not build a mirror for asset 501.
    LocalManager* MakeManager(const std::string& name)
    {
        auto& manager = CreateObject(name).AddComponent<LocalManager>();
        manager.networkPort = 4242;
        manager.RegisterSpawnable(*crateTemplate);
        return &manager;
    }

    // Waits for the server's view of readiness, counted before the first frame is run. When it
    // returns, the newcomer has finished its handshake and counts among the server's ready
    // connections.
    LocalManager* Join()
    {
        LocalManager* client = MakeManager("client");
        EXPECT_TRUE(client->StartClient("local", 4242));
        std::size_t before = readyCount();
        EXPECT_TRUE(StepUntil([&] { return readyCount() == before + 1; }));
        return client;
    }

    std::size_t readyCount()
    {
        std::size_t count = 0;
        for (ConnectionId id : server->ConnectionIds())
            count += server->IsReady(id) ? 1 : 0;
        return count;
    }

    // Runs whole frames of game time without real waiting: 200 frames at 1/30 s are about 6.7
    // seconds. Tests also call it with a condition that stays false, just to let a number of
    // frames pass.
    bool StepUntil(const std::function<bool()>& done, int frames = 200)
    {
        for (int i = 0; i < frames; ++i) {
            StepFrame(1.0 / 30);
            if (done())
                return true;
        }
        return false;
    }

    // Gives an empty reference when that manager has no such object, so it can serve directly as a
    // wait condition for a spawn or a destroy to arrive.
    static Ref<Crate> CrateOf(NetworkManager& manager, ObjectId id)
    {
        Ref<NetworkIdentity> identity = manager.FindSpawned(id);
        return identity ? identity->GetComponent<Crate>() : Ref<Crate>();
    }

    // Makes the instance, lets the caller fill it and only then spawns it, so the filled-in values
    // travel with the spawn message. The server is the owner unless a connection is named.
    Ref<Crate> SpawnCrate(glm::vec3 position, ConnectionId owner = ServerConnectionId,
                          const std::function<void(Crate&)>& fill = {})
    {
        Ref<NetworkIdentity> identity = server->InstantiateSpawnable(CrateAsset, position, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(identity);
        Ref<Crate> crate = identity->GetComponent<Crate>();
        if (fill)
            fill(*crate);
        EXPECT_TRUE(server->Spawn(*identity, 0, owner));
        return crate;
    }

    SceneObject* crateTemplate = nullptr;
    // `Join`, `SpawnCrate` and `readyCount` work through this pointer. A test that runs a
    // different server must point it there before it uses them.
    LocalManager* server = nullptr;
};

/// Binds a UDP socket to `port` of `address` (0: any free one) and closes it again; the port bound, or 0 when none.
std::uint16_t BindUdp(const char* address, std::uint16_t port)
{
    // No address reuse is asked for, so a failing bind shows that somebody holds the port. That
    // makes this function both a search for a free port and a probe of a taken one.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    ::inet_pton(AF_INET, address, &where.sin_addr);
    socklen_t length = sizeof where;
    // The order matters: nothing is tried on a failed socket, and the name is read back only after
    // the bind worked. With port 0 the system picks one, and `getsockname` then puts its number
    // into `where`.
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound ? ntohs(where.sin_port) : 0;
}

TEST_F(NetworkObjectsTest, AServerListensOnEveryAddressOrOnItsBindAddressAlone)
{
    // The server is started once without a fixed address and once bound to loopback. A plain
    // NetworkManager is used, because only a real transport holds a port that can be probed.
    for (const std::string bindAddress : {"", "127.0.0.1"}) {
        SCOPED_TRACE("bind address '" + bindAddress + "'");
        auto& manager = CreateObject("on the network").AddComponent<NetworkManager>();
        manager.bindAddress = bindAddress;
        // Another process may take the free port first; then the next free one is tried.
        bool started = false;
        for (int attempt = 0; attempt < 5 && !started; ++attempt) {
            // The probe has closed its socket again by the time the server starts, so the port is
            // free but not reserved. This gap is what the repeated attempts are for.
            manager.networkPort = BindUdp("127.0.0.1", 0);
            started = manager.networkPort != 0 && manager.StartServer();
        }
        ASSERT_TRUE(started);
        EXPECT_EQ(BindUdp("127.0.0.1", manager.networkPort), 0);
        // Another address of the loopback shares the port only with a server that keeps to its own.
        EXPECT_EQ(BindUdp("127.0.0.2", manager.networkPort) != 0, !bindAddress.empty());
        manager.StopServer();
        EXPECT_NE(BindUdp("127.0.0.1", manager.networkPort), 0) << "the port is still held";
    }
}

// Follows one crate from the values set before its spawn, through changes while observed, to a
// client that joins afterwards. The late client must get the present state as initial values and
// none of the history.
TEST_F(NetworkObjectsTest, SpawnCarriesValuesSetBeforeItAndLateObserversGetTheWholeState)
{
    LocalManager* first = Join();
    Ref<Crate> crate = SpawnCrate({1, 0, 2}, ServerConnectionId, [](Crate& c) {
        c.hp = 25;  // before the spawn: travels with it
        c.contents.Add(7);
    });
    ObjectId id = crate->GetObjectId();
    ASSERT_NE(id, 0u);
    // Handlers join at set-up, so the server hears of its values before the spawn as initial ones.
    EXPECT_EQ(crate->journal, (std::vector<std::string>{"hp initial 25", "list 8 0"}));

    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(CrateOf(*first, id)); }));
    Ref<Crate> mirror = CrateOf(*first, id);
    EXPECT_EQ(mirror->hp.Value(), 25);
    EXPECT_EQ(mirror->contents.Items(), std::vector<int>{7});
    EXPECT_EQ(mirror->journal, (std::vector<std::string>{"hp initial 25", "list 8 0"}));
    EXPECT_EQ(mirror->GetTransform().Position(), glm::vec3(1, 0, 2));
    EXPECT_FALSE(mirror->IsServer());
    EXPECT_TRUE(mirror->IsClient());

    // Changes travel; no change costs nothing.
    crate->hp = 20;
    // On paper: {7} becomes {7, 8}, then {6, 7, 8}, then {6, 70, 8}, and the last removal leaves
    // {6, 70}. The indexes refer to the list as the operations before have left it, so a mirror
    // must apply them in the same order.
    crate->contents.Add(8);
    crate->contents.Insert(0, 6);
    crate->contents.Set(1, 70);
    crate->contents.RemoveLast();
    ASSERT_TRUE(StepUntil([&] { return mirror->hp.Value() == 20 && mirror->contents.Count() == 2; }));
    EXPECT_EQ(mirror->contents.Items(), (std::vector<int>{6, 70}));
    EXPECT_EQ(mirror->contents.Items(), crate->contents.Items());

    // A late observer gets the whole list as initial entries.
    LocalManager* late = Join();
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(CrateOf(*late, id)); }));
    Ref<Crate> lateMirror = CrateOf(*late, id);
    EXPECT_EQ(lateMirror->contents.Items(), (std::vector<int>{6, 70}));
    // The late journal begins with hp 20, not 25 followed by 20, and has one initial entry for
    // each of the two items that remain.
    EXPECT_EQ(lateMirror->journal, (std::vector<std::string>{"hp initial 20", "list 8 0", "list 8 1"}));

    // A client may write a server field locally; the next server value wins.
    lateMirror->hp = 99;
    crate->hp = 5;
    ASSERT_TRUE(StepUntil([&] { return lateMirror->hp.Value() == 5; }));
}

// One client owns the crate and another only watches it, so each kind of call and field can be
// seen from three places: the server, the owner and the bystander.
TEST_F(NetworkObjectsTest, CallsGoEachWayAndCommandsOnlyFromTheOwner)
{
    LocalManager* owner = Join();
    LocalManager* other = Join();
    // The first client to join has the first place in the list of connections, and it is made the
    // owner here.
    ConnectionId ownerId = server->ConnectionIds()[0];
    Ref<Crate> crate = SpawnCrate({0, 0, 0}, ownerId);
    ObjectId id = crate->GetObjectId();
    ASSERT_TRUE(StepUntil([&] { return CrateOf(*owner, id) && CrateOf(*other, id); }));
    Ref<Crate> mine = CrateOf(*owner, id), theirs = CrateOf(*other, id);
    EXPECT_EQ(mine->ownerFlags, std::vector<bool>{true});
    EXPECT_EQ(theirs->ownerFlags, std::vector<bool>{false});
    EXPECT_EQ(crate->setUpAs, std::vector<std::string>{"server"});
    EXPECT_EQ(mine->setUpAs, std::vector<std::string>{"client"}) << "a client's set-up knows it is one";
    EXPECT_EQ(mine->secret.Value(), 0);

    int amount = 3;
    EXPECT_TRUE(mine->Call(&Crate::Push, amount));
    amount = 100;                                 // the argument was copied at the call
    EXPECT_FALSE(theirs->Call(&Crate::Push, 4));  // not the owner: not even sent
    // Goes to the owning client alone; the bystander's notes must stay empty.
    EXPECT_TRUE(crate->Call(&Crate::Notify, std::string("hello owner")));
    EXPECT_TRUE(crate->Call(&Crate::Flash, 2));
    EXPECT_EQ(crate->flashes, std::vector<int>{2});  // at once on the server
    EXPECT_TRUE(mine->Call(&Crate::Flash, 5));       // the owner starts one: here at once, relayed by the server
    EXPECT_EQ(mine->flashes, std::vector<int>{5});
    mine->label = "mine";
    // Waits for the slowest of each kind: the command at the server, the note at the owner, and
    // both broadcasts and the owner's label at the bystander.
    ASSERT_TRUE(StepUntil([&] {
        return crate->pushes.size() == 1 && mine->notes.size() == 1 && theirs->flashes.size() == 2 &&
               theirs->label.Value() == "mine";
    }));
    EXPECT_EQ(crate->pushes, std::vector<int>{3});
    EXPECT_EQ(crate->flashes, (std::vector<int>{2, 5}));
    // The owner ran its own 5 before the server's 2 arrived. There is no second 5 in the list, so
    // the relay does not come back to the peer that began the broadcast.
    EXPECT_EQ(mine->flashes, (std::vector<int>{5, 2}));
    EXPECT_EQ(theirs->flashes, (std::vector<int>{2, 5}));
    EXPECT_TRUE(theirs->notes.empty());
    EXPECT_EQ(crate->label.Value(), "mine");

    // A non-owner's value for the owner's field is refused by the server.
    theirs->label = "theirs";  // stays local: not its to write
    crate->secret = 42;
    // The owner receiving 42 also shows that enough frames have passed for the other two checks to
    // mean something: the bystander has no secret and its label did not get through.
    StepUntil([&] { return mine->secret.Value() == 42; });
    EXPECT_EQ(mine->secret.Value(), 42);
    EXPECT_EQ(theirs->secret.Value(), 0);
    EXPECT_EQ(crate->label.Value(), "mine");

    // Ownership moves: each peer hears of it once.
    ConnectionId otherId = server->ConnectionIds()[1];
    // Each client's flags grow by one entry, so the wait is for two entries on both. The former
    // owner hears false, the new one true, and the new one may send commands from then on.
    ASSERT_TRUE(server->ChangeOwner(*crate->Identity(), otherId));
    ASSERT_TRUE(StepUntil([&] { return theirs->ownerFlags.size() == 2 && mine->ownerFlags.size() == 2; }));
    EXPECT_EQ(theirs->ownerFlags, (std::vector<bool>{false, true}));
    EXPECT_EQ(mine->ownerFlags, (std::vector<bool>{true, false}));
    EXPECT_TRUE(theirs->Call(&Crate::Push, 9));
    ASSERT_TRUE(StepUntil([&] { return crate->pushes.size() == 2; }));
}

// A server tick that throws every frame is logged, and what the frame queued still reaches the remote peers.
class ThrowingTickManager : public LocalManager {
public:
    // Off at first, so the client can join and the crate can appear in undisturbed frames before
    // the trouble starts.
    bool throwInTick = false;

protected:
    void OnServerUpdate() override
    {
        // The ordinary update runs first and the throw follows, so the frame breaks off after its
        // messages have been queued but possibly before they are sent.
        LocalManager::OnServerUpdate();
        if (throwInTick)
            throw std::runtime_error("the tick broke");
    }
};

TEST_F(NetworkObjectsTest, AServerTickThatThrowsStillSendsWhatTheFrameQueued)
{
    ExpectLoggedError("the tick broke");
    // The fixture's server gives up port 4242 before another one starts on it.
    server->StopServer();
    auto& throwing = CreateObject("throwing server").AddComponent<ThrowingTickManager>();
    throwing.networkPort = 4242;
    throwing.RegisterSpawnable(*crateTemplate);
    ASSERT_TRUE(throwing.StartServer());
    // From here the helpers join and spawn on the throwing server.
    server = &throwing;
    LocalManager* client = Join();
    Ref<Crate> crate = SpawnCrate({0, 0, 0}, server->ConnectionIds()[0]);
    ObjectId id = crate->GetObjectId();
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(CrateOf(*client, id)); }));

    throwing.throwInTick = true;
    ASSERT_TRUE(crate->Call(&Crate::Notify, std::string("still here")));
    // Thirty frames are one second, and the tick throws in every one of them. The note can arrive
    // only if sending goes on despite that.
    ASSERT_TRUE(StepUntil([&] { return CrateOf(*client, id)->notes.size() == 1; }, 30));
    EXPECT_EQ(CrateOf(*client, id)->notes, std::vector<std::string>{"still here"});
}

// Three ways for an object to end: at once, after a delay, and with the connection that owned it.
// A fourth crate is marked to outlive its owner and must fall to the server instead.
TEST_F(NetworkObjectsTest, NetworkDestroyNowLaterAndWhenTheOwnerLeaves)
{
    LocalManager* client = Join();
    Ref<Crate> now = SpawnCrate({0, 0, 0});
    Ref<Crate> later = SpawnCrate({1, 0, 0});
    ConnectionId clientId = server->ConnectionIds()[0];
    Ref<Crate> owned = SpawnCrate({2, 0, 0}, clientId);
    Ref<Crate> kept = SpawnCrate({3, 0, 0}, clientId);
    kept->Identity()->doNotDestroyWhenOwnerDisconnect = true;
    ObjectId nowId = now->GetObjectId(), laterId = later->GetObjectId();
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(CrateOf(*client, laterId)); }));
    // Fetched while the object is still there. The reference turns empty when its target is
    // destroyed, which is what the wait further down looks for.
    Ref<Crate> nowMirror = CrateOf(*client, nowId);

    server->NetworkDestroy(*now->Identity());
    EXPECT_FALSE(now->IsSpawned());
    EXPECT_EQ(now->destroyed, std::vector<DestroyReason>{DestroyReason::RequestedToDestroy});
    // Due after two seconds, or 60 frames. The later call for 5 seconds must not postpone it and
    // the negative one must not cancel it; at 5 seconds it would need 150 frames and miss the
    // limit of 70 below.
    server->NetworkDestroy(*later->Identity(), 2.0f);
    server->NetworkDestroy(*later->Identity(), 5.0f);   // the earliest wins
    server->NetworkDestroy(*later->Identity(), -1.0f);  // never: changes nothing
    ASSERT_TRUE(StepUntil([&] { return !nowMirror; }));
    EXPECT_TRUE(CrateOf(*client, laterId));
    ASSERT_TRUE(StepUntil([&] { return !server->FindSpawned(laterId); }, 70));
    ASSERT_TRUE(StepUntil([&] { return !CrateOf(*client, laterId); }));

    client->StopClient();
    ASSERT_TRUE(StepUntil([&] { return server->ConnectionIds().empty(); }));
    // One more frame after the server has dropped the connection, so destroys that take effect at
    // the end of a frame are done before the references are looked at.
    StepFrame();
    EXPECT_FALSE(owned);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->IsSpawned());
    // The surviving crate stays spawned, but its connection id is now the server's, so no vanished
    // connection is left as owner.
    EXPECT_EQ(kept->ConnectionId(), ServerConnectionId);
}

// The objects given a destroy time are kept apart from the spawned ones: several due in one tick all go, one
// destroyed at once meanwhile is not destroyed again, and an earlier time set later still wins.
TEST_F(NetworkObjectsTest, DelayedDestroysEndWhatIsDueAndNothingElse)
{
    Ref<Crate> first = SpawnCrate({0, 0, 0});
    Ref<Crate> second = SpawnCrate({1, 0, 0});
    Ref<Crate> early = SpawnCrate({2, 0, 0});
    Ref<Crate> gone = SpawnCrate({3, 0, 0});
    Ref<Crate> stays = SpawnCrate({4, 0, 0});
    Ref<Crate> late = SpawnCrate({5, 0, 0});
    // The ids are taken up front, since the references can no longer be asked once their objects
    // are gone.
    ObjectId firstId = first->GetObjectId(), secondId = second->GetObjectId(), earlyId = early->GetObjectId();
    ObjectId goneId = gone->GetObjectId(), stayId = stays->GetObjectId(), lateId = late->GetObjectId();
    // Two crates share one due time and are registered in the reverse of their spawn order, so
    // ending the one must not make the server skip the other.
    server->NetworkDestroy(*second->Identity(), 0.5f);
    server->NetworkDestroy(*first->Identity(), 0.5f);
    server->NetworkDestroy(*early->Identity(), 3.0f);
    // The shorter time is given second and must replace the 3 seconds. The crate is due after 6
    // frames and has to be gone at the check after 15.
    server->NetworkDestroy(*early->Identity(), 0.2f);
    server->NetworkDestroy(*gone->Identity(), 0.2f);
    // Ends it now, although a delayed destroy is still noted for it. When that time comes there
    // must be nothing left to do, and no error either.
    server->NetworkDestroy(*gone->Identity());
    server->NetworkDestroy(*late->Identity(), 2.0f);
    EXPECT_EQ(gone->destroyed.size(), 1u);
    EXPECT_FALSE(server->FindSpawned(goneId));

    StepFrames(15, 1.0 / 30);  // half a second
    EXPECT_FALSE(server->FindSpawned(earlyId));
    // Half a second is just what 15 frames add up to, so rounding may put the destroy one frame to
    // either side. A few more frames are allowed for it.
    ASSERT_TRUE(StepUntil([&] { return !server->FindSpawned(firstId) && !server->FindSpawned(secondId); }, 10));
    EXPECT_TRUE(server->FindSpawned(stayId));
    // At most 25 frames have passed by now, about 0.83 seconds, so the crate due at 2 seconds must
    // still be there.
    EXPECT_TRUE(server->FindSpawned(lateId));
    ASSERT_TRUE(StepUntil([&] { return !server->FindSpawned(lateId); }, 60));
    EXPECT_TRUE(server->FindSpawned(stayId));
    EXPECT_EQ(stays->destroyed.size(), 0u);
}

TEST_F(NetworkObjectsTest, InterestIsGainedAndLostWithDistance)
{
    server->StopServer();
    // The interest manager is added while the server is stopped, so the session has it from its
    // start.
    server->Owner().AddComponent<NearbyInterest>();
    ASSERT_TRUE(server->StartServer());
    LocalManager* client = Join();
    ConnectionId clientId = server->ConnectionIds()[0];
    Ref<Crate> player = SpawnCrate({0, 0, 0}, clientId);
    Ref<Crate> near = SpawnCrate({10, 0, 0});
    Ref<Crate> far = SpawnCrate({500, 0, 0});
    ObjectId playerId = player->GetObjectId(), nearId = near->GetObjectId(), farId = far->GetObjectId();
    // The owner sees its own object at once, before any refresh.
    EXPECT_TRUE(player->Identity()->IsSubscribedBy(clientId));
    ASSERT_TRUE(StepUntil([&] { return CrateOf(*client, playerId) && CrateOf(*client, nearId); }));
    EXPECT_FALSE(CrateOf(*client, farId));

    // The move turns the distances round: from 10 and 500 to 480 and 10. One refresh must
    // therefore both show the far crate and take the near one away, while the player keeps seeing
    // itself.
    player->GetTransform().SetPosition({490, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return CrateOf(*client, farId) && !CrateOf(*client, nearId); }));
    EXPECT_TRUE(CrateOf(*client, playerId));

    // A force-hide predicate overrules distance.
    NetworkManager::ForceHidePredicates().push_back(
        [farId](const NetworkIdentity& target, const NetworkIdentity&) { return target.GetObjectId() == farId; });
    ASSERT_TRUE(StepUntil([&] { return !CrateOf(*client, farId); }));
    // The predicates are reached by a static call and belong to no single manager, so they are
    // emptied here before another test could meet them.
    NetworkManager::ForceHidePredicates().clear();
}

// The crate lies 500 away from both players, out of range for either, so ownership alone decides
// who sees it.
TEST_F(NetworkObjectsTest, OwnObjectsAreSeenFromAfarAndFollowEachChangeOfOwner)
{
    server->StopServer();
    server->Owner().AddComponent<NearbyInterest>();
    ASSERT_TRUE(server->StartServer());
    LocalManager* a = Join();
    LocalManager* b = Join();
    ConnectionId aId = server->ConnectionIds()[0], bId = server->ConnectionIds()[1];
    Ref<Crate> aPlayer = SpawnCrate({0, 0, 0}, aId);
    Ref<Crate> bPlayer = SpawnCrate({1000, 0, 0}, bId);
    Ref<Crate> crate = SpawnCrate({500, 0, 0}, aId);  // out of both players' sight
    ObjectId crateId = crate->GetObjectId();
    auto sees = [&](LocalManager* client) { return static_cast<bool>(CrateOf(*client, crateId)); };
    ASSERT_TRUE(StepUntil([&] { return sees(a) && CrateOf(*b, bPlayer->GetObjectId()); }));
    EXPECT_FALSE(sees(b));

    // Away and back again: each refresh follows the owner of the moment.
    ASSERT_TRUE(server->ChangeOwner(*crate->Identity(), bId));
    ASSERT_TRUE(StepUntil([&] { return sees(b) && !sees(a); }));
    ASSERT_TRUE(server->ChangeOwner(*crate->Identity(), aId));
    ASSERT_TRUE(StepUntil([&] { return sees(a) && !sees(b); }));
    EXPECT_TRUE(CrateOf(*a, aPlayer->GetObjectId()));

    server->NetworkDestroy(*crate->Identity());
    ASSERT_TRUE(StepUntil([&] { return !sees(a); }));
    // Several refreshes run after the destroy. None of them may bring the object back to its last
    // owner or to the one before.
    for (int i = 0; i < 5; ++i)
        StepFrame(1.0 / 30);
    EXPECT_FALSE(sees(a));
    EXPECT_FALSE(sees(b));
}

// An object placed in the scene has its id fixed beforehand, here 77, and is spawned by the
// server's start. A destroy only deactivates it, so the same object can be spawned again under the
// same id.
TEST_F(NetworkObjectsTest, SceneObjectsKeepTheirIdsAndAreOnlyHiddenByADestroy)
{
    server->StopServer();
    // Placed while the server is stopped, with its identity filled in completely, because the
    // start is what looks for scene objects to spawn.
    SceneObject& placed = CreateObject("storage");
    auto& identity = placed.AddComponent<NetworkIdentity>();
    identity.isSceneObject = true;
    identity.sceneObjectId = 77;
    Crate& crate = placed.AddComponent<Crate>();
    ASSERT_TRUE(server->StartServer());
    ASSERT_TRUE(identity.IsSpawned());
    EXPECT_EQ(identity.GetObjectId(), 77u);
    EXPECT_EQ(server->FindSpawned(77).Get(), &identity);
    Ref<Crate> dynamic = SpawnCrate({0, 0, 0});
    // Ids given out at run time must keep clear of those fixed in the scene, or a lookup by id
    // would be ambiguous.
    EXPECT_NE(dynamic->GetObjectId(), 77u);

    server->NetworkDestroy(identity);
    StepFrame();
    ASSERT_TRUE(Ref<NetworkIdentity>(identity));  // hidden, not destroyed
    EXPECT_FALSE(placed.ActiveSelf());
    EXPECT_FALSE(identity.IsSpawned());
    EXPECT_FALSE(server->FindSpawned(77));

    placed.GetTransform().SetPosition({4, 0, 4});
    ASSERT_TRUE(server->Spawn(identity));
    EXPECT_TRUE(placed.ActiveSelf());
    EXPECT_EQ(identity.GetObjectId(), 77u);
    // One entry from each spawn: the second spawn goes through the set-up again rather than just
    // switching the object on.
    EXPECT_EQ(crate.ownerFlags.size(), 2u);  // set up again
    LocalManager* client = Join();
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(client->FindSpawned(dynamic->GetObjectId())); }));
}

// The behaviour is added before the identity, the reverse of the usual order. A failed lookup at
// wake must not be remembered for good, and until the identity exists the answers are false, 0 and
// no manager.
TEST_F(NetworkObjectsTest, ABehaviourWokenBeforeItsIdentityAnswersFromTheIdentityFoundLater)
{
    server->StopServer();
    SceneObject& placed = CreateObject("early");
    Crate& crate = placed.AddComponent<Crate>();  // wakes with no identity to keep
    EXPECT_FALSE(crate.IsSpawned());
    EXPECT_EQ(crate.GetObjectId(), 0u);
    EXPECT_FALSE(crate.Manager());
    auto& identity = placed.AddComponent<NetworkIdentity>();
    identity.isSceneObject = true;
    identity.sceneObjectId = 78;
    ASSERT_TRUE(server->StartServer());
    ASSERT_TRUE(identity.IsSpawned());
    // The behaviour now gives the identity's own answers, although nobody told it that one had
    // been added.
    EXPECT_EQ(crate.IdentityIfAny(), &identity);
    EXPECT_TRUE(crate.IsSpawned());
    EXPECT_TRUE(crate.IsServer());
    EXPECT_TRUE(crate.IsOwnedByServer());
    EXPECT_FALSE(crate.IsOwnerClient());
    EXPECT_EQ(crate.GetObjectId(), 78u);
    EXPECT_EQ(crate.ConnectionId(), ServerConnectionId);
    EXPECT_EQ(crate.Manager().Get(), static_cast<NetworkManager*>(server));
}

TEST_F(NetworkObjectsTest, AClientRestartsFromInsideAHandlerAndKeepsItsHandlers)
{
    LocalManager* client = MakeManager("client");
    int heard = 0;
    // Registered with the manager before its first start. The second message below shows that the
    // registration outlasts the network client that was running at the time.
    client->RegisterClientMessage(120, [&](MessageContext&) {
        // Only the first message restarts the client. Without the count each message would do so,
        // and the second would cut off the connection under test.
        if (++heard == 1) {
            client->StopClient();  // inside its own handler: stop and start again in one call stack
            EXPECT_TRUE(client->StartClient("local", 4242));
        }
    });
    ASSERT_TRUE(client->StartClient("local", 4242));
    ASSERT_TRUE(StepUntil([&] { return readyCount() == 1; }));
    server->ServerSendMessageToAll(120, 0, DeliveryMethod::ReliableOrdered, {});
    ASSERT_TRUE(StepUntil([&] { return heard == 1; }));
    ASSERT_TRUE(StepUntil([&] { return readyCount() == 1 && client->IsClientConnected(); }));
    server->ServerSendMessageToAll(120, 0, DeliveryMethod::ReliableOrdered, {});
    ASSERT_TRUE(StepUntil([&] { return heard == 2; }));

    // Kicked, it can start again too.
    server->Server()->Kick(server->ConnectionIds().front());
    ASSERT_TRUE(StepUntil([&] { return !client->IsClient(); }));
    ASSERT_TRUE(client->StartClient("local", 4242));
    ASSERT_TRUE(StepUntil([&] { return readyCount() == 1; }));
}

// Follows a pose from the spawn through one change, and then shows that switching off the
// component on the client's copy stops it there while the server's object moves on.
TEST_F(NetworkObjectsTest, TheTransformComponentCarriesThePoseUntilDisabled)
{
    SceneObject& mover = CreateTemplate("mover");
    mover.AddComponent<NetworkIdentity>().hashAssetId = 502;
    mover.AddComponent<NetworkTransform>();
    server->RegisterSpawnable(mover);
    LocalManager* client = Join();
    // The mover is not among what `MakeManager` registers, so each manager that is to build it
    // needs it added, here after joining but before the spawn.
    client->RegisterSpawnable(mover);
    auto identity = server->InstantiateSpawnable(502, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(server->Spawn(*identity));
    ObjectId id = identity->GetObjectId();
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(client->FindSpawned(id)); }));
    Ref<NetworkIdentity> copy = client->FindSpawned(id);
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(1, 2, 3));
    identity->GetTransform().SetPosition({4, 5, 6});
    ASSERT_TRUE(StepUntil([&] { return copy->GetTransform().Position() == glm::vec3(4, 5, 6); }));

    // Only the mirror's component is disabled. The server goes on sending, so it is the receiving
    // side that has to respect the switch.
    copy->GetComponent<NetworkTransform>()->SetEnabled(false);  // found and switched off by the game
    identity->GetTransform().SetPosition({7, 8, 9});
    // The condition is never met on purpose: this lets 20 frames pass, two thirds of a second, in
    // which the new position would have arrived.
    StepUntil([] { return false; }, 20);
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(4, 5, 6));
}

// Two discovery components talk over real datagrams, kept on the machine by the loopback broadcast
// address. Found hosts must be raised while frames are stepped, on the thread that runs them.
TEST_F(NetworkObjectsTest, TheDiscoveryComponentRaisesOnTheMainLoop)
{
    SceneObject& object = CreateObject("discovery");
    auto& host = object.AddComponent<LanDiscoveryComponent>();
    auto& listener = CreateObject("listener").AddComponent<LanDiscoveryComponent>();
    const std::uint16_t port = Engine::Testing::FreeTestPort();
    for (auto* discovery : {&host, &listener}) {
        discovery->port = port;
        discovery->broadcastAddress = "127.255.255.255";
        discovery->intervalSeconds = 0.1f;
    }
    std::vector<std::string> heard;
    listener.onHostFound.AddListener(
        listener, [&](const std::string&, std::uint16_t, const std::string& text) { heard.push_back(text); });
    listener.StopListening();  // harmless when idle
    // Listening begins before the announcing, and the text is set before that too, so the first
    // thing heard should already be "lobby".
    ASSERT_TRUE(listener.StartListening());
    host.SetAnnouncementText("lobby");
    ASSERT_TRUE(host.StartAnnouncing());
    for (int i = 0; i < 200 && heard.size() < 3; ++i) {
        // A frame advances game time by 0.05 s, half of an announcement interval, while the short
        // real sleep gives the datagrams time to arrive.
        StepFrame(0.05);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard.front(), "lobby");
}

// Uses a template with two behaviours, one of them added at wake, and looks at owner-only lists,
// calls to a named connection, the spawn events and the clients' estimate of the server time.
TEST_F(NetworkObjectsTest, SeveralBehavioursOwnerOnlyListsNamedTargetsEventsAndServerTime)
{
    SceneObject& bagged = CreateTemplate("bagged");
    // Only the text is given here. After the registration the numeric id must equal the hash of
    // that text, which the check further down compares.
    bagged.AddComponent<NetworkIdentity>().assetId = "bagged crate";  // its hash is taken from the text
    bagged.AddComponent<BaggedCrate>();
    server->RegisterSpawnable(bagged);
    LocalManager* owner = Join();
    LocalManager* other = Join();
    owner->RegisterSpawnable(bagged);
    other->RegisterSpawnable(bagged);
    std::vector<ObjectId> spawnedAtOther;
    other->onObjectSpawned.AddListener(
        *other, [&](Ref<NetworkIdentity> identity) { spawnedAtOther.push_back(identity->GetObjectId()); });
    int taken = 0;
    // Counts instances really handed out. The request for an unknown asset gives an empty
    // reference and must not be counted, so the total is 1.
    server->onInstanceTaken.AddListener(*server, [&](Ref<NetworkIdentity>) { ++taken; });

    ConnectionId ownerId = server->ConnectionIds()[0], otherId = server->ConnectionIds()[1];
    std::int32_t hash = NetworkIdentity::HashOfAssetId("bagged crate");
    EXPECT_EQ(bagged.GetComponent<NetworkIdentity>()->hashAssetId, hash);
    EXPECT_FALSE(server->InstantiateSpawnable(hash + 1, {0, 0, 0}, glm::quat(1, 0, 0, 0)));  // unknown: none
    auto identity = server->InstantiateSpawnable(hash, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(taken, 1);
    ASSERT_EQ(identity->Owner().GetComponents<NetworkBehaviour>().size(), 2u);  // the bag joined at wake
    Ref<Bag> bag = identity->GetComponent<Bag>();
    // One item goes in before the spawn and one after it, so the owner gets the first with the
    // initial state and the second as a change, and must end up with both in order.
    bag->items.Add("key");
    ASSERT_TRUE(server->Spawn(*identity, 0, ownerId));
    ObjectId id = identity->GetObjectId();
    bag->items.Add("map");
    auto bagAt = [&](LocalManager& manager) {
        auto copy = manager.FindSpawned(id);
        return copy ? copy->GetComponent<Bag>() : Ref<Bag>();
    };
    ASSERT_TRUE(StepUntil([&] { return bagAt(*owner) && bagAt(*owner)->items.Count() == 2 && bagAt(*other); }));
    EXPECT_EQ(bagAt(*owner)->items.Items(), (std::vector<std::string>{"key", "map"}));
    // The other client has the bag itself but none of its contents: visibility of the object and
    // of an owner-only list are separate matters.
    EXPECT_TRUE(bagAt(*other)->items.Empty());  // not the owner's business of the other
    EXPECT_EQ(spawnedAtOther, std::vector<ObjectId>{id});
    EXPECT_EQ(server->SubscribedObjects(otherId), std::vector<ObjectId>{id});

    // A call to one named connection instead of the owner.
    ASSERT_TRUE(bag->CallTo(otherId, &Bag::Note, std::string("for you")));
    ASSERT_TRUE(StepUntil([&] { return bagAt(*other)->notes.size() == 1; }));
    EXPECT_TRUE(bagAt(*owner)->notes.empty());

    // The clients estimate the server's clock from its time messages.
    ASSERT_TRUE(StepUntil([&] { return owner->ServerTimestamp() != 0; }, 60));
    // Both run in one process, so the estimate can be compared directly. A tenth of a second is
    // allowed for the way the messages travel.
    EXPECT_LE(std::abs(owner->ServerTimestamp() - server->ServerTimestamp()), 100);
    EXPECT_GT(server->TickTimestamp(), 0);
}

// A client corrects its estimate with each time message, and one read late would pull it back by
// 300 ms. Code that measures with this clock relies on it not going backwards, so it is checked
// frame by frame.
TEST_F(NetworkObjectsTest, AClientsServerTimeNeverGoesBackWhenATimeMessageIsReadLate)
{
    LocalManager* client = Join();
    ASSERT_TRUE(StepUntil([&] { return client->ServerTimestamp() != 0; }, 60));
    // A time message that waited 300 ms in a slow frame before it was read: its time is that much behind.
    const std::vector<ConnectionId> to = server->ConnectionIds();
    const std::int64_t late = server->ServerTimestamp() - 300;
    server->Server()->SendMessageToList(to, ObjectMessages::ServerTime, 0, DeliveryMethod::Sequenced,
                                        [&](BinaryWriter& w) { w.PutPackedLong(late); });
    // Taken after the stale message was sent but before a frame has read it, so a jump back in the
    // very first frame is caught.
    std::int64_t last = client->ServerTimestamp();
    for (int frame = 0; frame < 90; ++frame) {  // three seconds: the next on-time messages put it right again
        StepFrame(1.0 / 30);
        const std::int64_t now = client->ServerTimestamp();
        EXPECT_GE(now, last) << "frame " << frame;
        last = now;
    }
    EXPECT_LE(std::abs(client->ServerTimestamp() - server->ServerTimestamp()), 100);
}

TEST_F(NetworkObjectsTest, ChangeTestsSendIntervalsAndPartialEntries)
{
    SceneObject& gaugeTemplate = CreateTemplate("gauge");
    gaugeTemplate.AddComponent<NetworkIdentity>().hashAssetId = 504;
    gaugeTemplate.AddComponent<Gauge>();
    server->RegisterSpawnable(gaugeTemplate);
    LocalManager* client = Join();
    client->RegisterSpawnable(gaugeTemplate);
    auto identity = server->InstantiateSpawnable(504, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    Ref<Gauge> gauge = identity->GetComponent<Gauge>();
    // Added before the spawn, so the whole entry travels and the mirror starts with id 7 and count
    // 1.
    gauge->stacks.Add(Stack{7, 1});
    ASSERT_TRUE(server->Spawn(*identity));
    ObjectId id = identity->GetObjectId();
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(client->FindSpawned(id)); }));
    Ref<Gauge> mirror = client->FindSpawned(id)->GetComponent<Gauge>();

    gauge->level = 0.3f;  // not a change by its own test: stays, sends nothing
    // The write is dropped on the server itself, not just kept from being sent, so both ends go on
    // holding the same 0.
    EXPECT_EQ(gauge->level.Value(), 0.0f);
    gauge->level = 2.0f;
    ASSERT_TRUE(StepUntil([&] { return mirror->level.Value() == 2.0f; }));

    // The client's copy has a different id in its entry: a set carries only the count.
    Stack changed = gauge->stacks[0];
    changed.count = 5;
    changed.id = 8;
    gauge->stacks.Set(0, changed);
    ASSERT_TRUE(StepUntil([&] { return mirror->stacks[0].count == 5; }));
    // The mirror keeps 7 while the server now holds 8. With partial entries the two ends may
    // differ in whatever the entry leaves out.
    EXPECT_EQ(mirror->stacks[0].id, 7);

    // A field with a send interval goes at most every half second, with its latest value.
    for (int i = 1; i <= 30; ++i) {
        gauge->ticks = i;
        StepFrame(1.0 / 30);
    }
    ASSERT_TRUE(StepUntil([&] { return mirror->ticks.Value() == 30; }));
    EXPECT_LE(mirror->seenTicks.size(), 4u);
    EXPECT_EQ(mirror->seenTicks.back(), 30);
}

// Uses a bare network client in place of a manager, so messages go out without the checks a
// manager makes first. The server has to refuse them by itself, since it cannot rely on what its
// clients check.
TEST_F(NetworkObjectsTest, AHostileClientCannotWriteOrCallWhatItDoesNotOwn)
{
    Ref<Crate> crate = SpawnCrate({0, 0, 0});
    NetClient raw(std::make_shared<LocalTransport>());
    ASSERT_TRUE(raw.Start("", 4242));
    // No manager drives this client, so it is updated by hand beside each frame.
    for (int i = 0; i < 50 && !raw.IsReady(); ++i) {
        raw.Update();
        StepFrame(1.0 / 30);
    }
    ASSERT_TRUE(raw.IsReady());
    // Builds the common head of an object message: the object's id, the number of the behaviour on
    // it and the number of the field, list or call within that behaviour. The body must fit what
    // the receiver expects there, so a refusal is due to ownership and not to bad data.
    auto forge = [&](std::uint16_t message, std::uint8_t index, const std::function<void(BinaryWriter&)>& body) {
        raw.SendMessage(message, 0, DeliveryMethod::ReliableOrdered, [&](BinaryWriter& w) {
            w.PutPackedUInt(crate->GetObjectId());
            w.PutByte(crate->BehaviourIndex());
            w.PutByte(index);
            body(w);
        });
    };
    // Number 1 is the label, which an owner may write. The crate belongs to the server, so this
    // client has no right to it either.
    forge(ObjectMessages::FieldValue, 1, [](BinaryWriter& w) { w.PutString("forged"); });  // the owner's field
    forge(ObjectMessages::FieldValue, 0, [](BinaryWriter& w) { w.PutPackedInt(0); });      // a server field
    forge(ObjectMessages::Call, 0, [](BinaryWriter& w) { w.PutPackedInt(9); });            // a command
    forge(ObjectMessages::Call, 2, [](BinaryWriter& w) { w.PutPackedInt(9); });            // a broadcast
    forge(ObjectMessages::ListOperations, 2, [](BinaryWriter& w) { w.PutPackedUInt(1), w.PutByte(1), w.PutByte(0); });
    for (int i = 0; i < 10; ++i) {
        raw.Update();
        StepFrame(1.0 / 30);
    }
    EXPECT_EQ(crate->label.Value(), "");
    EXPECT_EQ(crate->hp.Value(), 10);
    EXPECT_TRUE(crate->pushes.empty());
    EXPECT_TRUE(crate->flashes.empty());
    EXPECT_TRUE(crate->contents.Empty());
    EXPECT_EQ(server->ConnectionIds().size(), 1u);  // refused, not dropped
}

// A change is a count followed by that many operations. If any of them is bad the list must stay
// untouched, though the ones before it were fine; a half-applied change would leave the mirror out
// of step with the server.
TEST_F(NetworkObjectsTest, AMalformedListChangeFromTheServerLeavesTheMirrorAsItWas)
{
    Ref<Crate> crate = SpawnCrate({0, 0, 0}, ServerConnectionId, [](Crate& c) { c.contents.AddRange({1, 2, 3}); });
    LocalManager* client = Join();
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(CrateOf(*client, crate->GetObjectId())); }));
    Ref<Crate> mirror = CrateOf(*client, crate->GetObjectId());
    const std::vector<int> before{1, 2, 3};
    ASSERT_EQ(mirror->contents.Items(), before);

    using Op = ListOperation;
    // Writes the part that operations share, a byte for the kind and a packed index. Those that
    // carry an item have it written straight after this call.
    auto op = [](BinaryWriter& w, Op operation, std::uint32_t index) {
        w.PutByte(static_cast<std::uint8_t>(operation));
        w.PutPackedUInt(index);
    };
    // Each change starts with operations that are fine on their own and ends with a bad one.
    struct Case {
        const char* name;
        std::function<void(BinaryWriter&)> write;
    };
    const Case cases[] = {
        {"index out of range",
         [&](BinaryWriter& w) {
             // On {1, 2, 3} the first two operations would give {2, 3, 4}. Index 9 is then out of
             // range, and the list must still read {1, 2, 3}.
             w.PutPackedUInt(3);
             op(w, Op::Add, 0), w.PutPackedInt(4);
             op(w, Op::RemoveAt, 0);
             op(w, Op::RemoveAt, 9);
         }},
        {"unknown operation",
         [&](BinaryWriter& w) {
             w.PutPackedUInt(2);
             op(w, Op::Clear, 0);
             op(w, static_cast<Op>(42), 0);
         }},
        {"short data",
         [&](BinaryWriter& w) {
             w.PutPackedUInt(2);
             op(w, Op::Set, 1), w.PutPackedInt(7);
             // An insert needs an item after its index, but the data ends here, so the reader runs
             // out in the middle of the operation.
             op(w, Op::Insert, 0);
         }},
        {"count beyond the operations",
         [&](BinaryWriter& w) {
             // Announces five operations and supplies one. The count comes from the data and is
             // not to be believed before the rest has been read.
             w.PutPackedUInt(5);
             op(w, Op::RemoveLast, 2);
         }},
        {"remove from a list the change emptied",
         [&](BinaryWriter& w) {
             w.PutPackedUInt(2);
             op(w, Op::Clear, 0);
             // The list still holds three items while the change is being checked. The removal is
             // wrong only if the check follows the size as the operations before would leave it,
             // which is 0 after the clear.
             op(w, Op::RemoveFirst, 0);
         }},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.name);
        mirror->journal.clear();
        BinaryWriter writer;
        bad.write(writer);
        // The reader works on the writer's bytes, so the writer has to stay alive and unchanged
        // while it is in use.
        BinaryReader reader(writer.Data());
        EXPECT_THROW(mirror->contents.ReadChange(reader), ReadError);
        EXPECT_EQ(mirror->contents.Items(), before);
        // No handler may have run either, as it would have told the game of a change that did not
        // take place.
        EXPECT_TRUE(mirror->journal.empty());
    }

    // A sound change of several operations applies them all, each raising its handler after it.
    BinaryWriter good;
    // On {1, 2, 3}: the add gives {1, 2, 3, 4}, the removal at 0 gives {2, 3, 4} and setting place
    // 1 gives {2, 9, 4}. The journal has the three operations in that order.
    good.PutPackedUInt(3);
    op(good, Op::Add, 3), good.PutPackedInt(4);
    op(good, Op::RemoveAt, 0);
    op(good, Op::Set, 1), good.PutPackedInt(9);
    BinaryReader reader(good.Data());
    mirror->journal.clear();
    mirror->contents.ReadChange(reader);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(mirror->contents.Items(), (std::vector<int>{2, 9, 4}));
    EXPECT_EQ(mirror->journal, (std::vector<std::string>{"list 0 3", "list 3 0", "list 4 1"}));
}

// A pool holds inactive copies made ahead of use. The test follows it from being switched off,
// through filling, emptying and an extra copy made on demand, to being refilled.
TEST_F(NetworkObjectsTest, PoolsHandOutFreshInstancesOnlyWhenPoolingIsOn)
{
    SceneObject& barrelTemplate = CreateTemplate("barrel");
    auto& barrelIdentity = barrelTemplate.AddComponent<NetworkIdentity>();
    barrelIdentity.assetId = "barrel";
    barrelIdentity.poolSize = 2;
    barrelTemplate.AddComponent<Crate>();

    // Registered by the awaitable set-up from the manager's list.
    LocalManager* pooled = MakeManager("pooled");
    pooled->spawnablePrefabs.push_back(Ref<SceneObject>(barrelTemplate));
    // The hash and the pools are used straight afterwards with no frame in between, so the checks
    // count on the template being registered by the time this call returns.
    Task<> initialising = pooled->InitializeAssets();
    std::int32_t barrel = NetworkIdentity::HashOfAssetId("barrel");
    EXPECT_EQ(barrelIdentity.hashAssetId, barrel);

    pooled->CreatePools();
    EXPECT_EQ(pooled->PooledCount(barrel), 0u);  // pooling is off
    pooled->objectPooling = true;
    // Called twice on purpose: filling tops the pool up to its size of 2 and does not add another
    // two.
    pooled->CreatePools();
    pooled->CreatePools();
    ASSERT_EQ(pooled->PooledCount(barrel), 2u);
    // Inactive objects must be included, or the idle copies would not be found at all. The
    // template has the same hash, so it is left out by its own mark.
    for (auto& idle : FindObjectsOfType<NetworkIdentity>(true))
        if (idle->hashAssetId == barrel && !idle->Owner().IsTemplate())
            EXPECT_FALSE(idle->Owner().ActiveSelf());

    int taken = 0;
    pooled->onInstanceTaken.AddListener(*pooled, [&](Ref<NetworkIdentity>) { ++taken; });
    std::vector<Ref<NetworkIdentity>> idle;
    for (auto& waiting : FindObjectsOfType<NetworkIdentity>(true))
        if (waiting->hashAssetId == barrel && !waiting->Owner().IsTemplate())
            idle.push_back(waiting);
    int toldInstances = 0;
    for (auto& waiting : idle)
        waiting->onInstanceTaken.AddListener(*waiting, [&] { ++toldInstances; });
    std::vector<Ref<NetworkIdentity>> out;
    for (int i = 0; i < 3; ++i) {  // two from the pool, then a copy made on the spot
        out.push_back(pooled->InstantiateSpawnable(barrel, {float(i), 2, 0}, glm::quat(1, 0, 0, 0)));
        ASSERT_TRUE(out.back());
        EXPECT_TRUE(out.back()->Owner().ActiveSelf());
        EXPECT_FALSE(out.back()->IsSpawned());
        EXPECT_EQ(out.back()->GetTransform().Position(), glm::vec3(float(i), 2, 0));
        // The pool goes from 2 to 1 to 0, and the third request leaves it at 0 because its copy
        // does not come from there.
        EXPECT_EQ(pooled->PooledCount(barrel), std::size_t(i < 2 ? 1 - i : 0));
    }
    EXPECT_EQ(taken, 3);
    // Listeners were put on the two idle instances only. The manager's event counts three, since
    // it also covers the copy made on the spot.
    EXPECT_EQ(toldInstances, 2) << "each pooled instance hears that it was handed out";
    EXPECT_NE(out[0].Get(), out[1].Get());

    // What was handed out is never pooled again: throwing it away ends it, and the pool is refilled fresh.
    pooled->Discard(*out[0]);
    StepFrame(1.0 / 30);
    EXPECT_FALSE(out[0]);
    pooled->CreatePools();
    // With both originals handed out, this filling makes two new copies. The discarded instance is
    // already destroyed, so none of them can carry state from its earlier use.
    EXPECT_EQ(pooled->PooledCount(barrel), 2u);
    EXPECT_FALSE(pooled->InstantiateSpawnable(999, {}, glm::quat(1, 0, 0, 0)));
}

// Events are written down as one line each, with the side, the stage and the arguments, so a
// single comparison checks order, count and contents.
TEST_F(NetworkObjectsTest, ASceneLoadRaisesStartProgressAndFinishOnce)
{
    LocalManager* client = Join();
    std::vector<std::string> seen;
    auto watch = [&](NetworkManager& manager, const char* end) {
        auto record = [&seen, end](const char* what) {
            // The listener outlives both surrounding lambdas, so the two labels are captured by
            // value. The list itself is the test's own and is captured by reference.
            return [&seen, end, what](const std::string& name, bool additive, bool online, float progress) {
                seen.push_back(fmt::format("{} {} {} {} {} {}", end, what, name, additive, online, progress));
            };
        };
        manager.onSceneLoadStarted.AddListener(manager, record("start"));
        manager.onSceneLoadProgress.AddListener(manager, record("progress"));
        manager.onSceneLoadFinished.AddListener(manager, record("finish"));
    };
    watch(*server, "server");
    watch(*client, "client");
    // The scene exists in memory before the change, so the server finishes inside the call and its
    // three events can be checked without a frame.
    SceneManager::CreateScene("arena");
    server->ServerSceneChange("arena");
    EXPECT_EQ(seen, (std::vector<std::string>{"server start arena false true 0", "server progress arena false true 1",
                                              "server finish arena false true 1"}));
    // The client is in the same process, where that scene is the active one already: it loads nothing.
    ASSERT_TRUE(StepUntil([&] { return client->Client()->SceneName() == "arena"; }));
    EXPECT_EQ(seen.size(), 3u);
    // Asking for the scene that is already active must raise nothing, so the count stays at three.
    server->ServerSceneChange("arena");
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(NetworkObjectsTest, AnOnlineSceneBringsTheScenesItsFileNamesBesideItBeforeItsObjectsSpawn)
{
    // The process id in the folder's name keeps test processes that run at the same time from
    // writing into each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dravel-online-scenes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "scenes");
    const auto write = [&](const std::string& path, const char* text) { std::ofstream(folder / path) << text; };
    // The main scene names two companions. One is written just below with a networked object in
    // it; the other has no file, so that its failure can be observed.
    write("scenes/yard.json", R"({"name": "Yard", "additiveScenes": ["yard_world", "scenes/yard_gone.json"],
                                  "objects": [{"name": "Wall"}]})");
    write("scenes/yard_world.json", R"({"name": "Yard World", "objects": [{"name": "Post", "components": [
                                        {"$type": "Engine.NetworkIdentity", "isSceneObject": true,
                                         "sceneObjectId": 7}]}]})");
    const std::string content = SceneManager::ContentDirectory();
    SceneManager::SetContentDirectory(folder.string());
    // A change that is not additive replaces the current scene, and the manager's object lives in
    // it. Without this the server would go away in the middle of its own scene change.
    SceneManager::KeepAcrossLoads(server->Owner());
    std::vector<std::string> seen;
    const auto record = [&seen](const char* what) {
        return [&seen, what](const std::string& name, bool additive, bool, float) {
            seen.push_back(fmt::format("{} {} {}", what, name, additive));
        };
    };
    server->onSceneLoadStarted.AddListener(*server, record("start"));
    server->onSceneLoadFinished.AddListener(*server, record("finish"));

    // A scene named beside it that cannot be loaded is reported; the place itself stays.
    ExpectLoggedError("yard_gone");
    server->ServerSceneChange("yard");
    // The content directory is a global setting, so it is put back and the files are removed as
    // soon as the load is over, before an assertion can end the test early.
    SceneManager::SetContentDirectory(content);
    std::filesystem::remove_all(folder);
    // The main scene finishes first and its companions follow one by one as additive loads. The
    // missing one gets its start and finish too, so a loading screen that counts them is not left
    // open.
    EXPECT_EQ(seen, (std::vector<std::string>{"start yard false", "finish yard false", "start yard_world true",
                                              "finish yard_world true", "start scenes/yard_gone.json true",
                                              "finish scenes/yard_gone.json true"}));
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Yard");
    ASSERT_TRUE(SceneManager::FindScene("Yard World"));
    // The object with id 7 comes from the companion's file, so finding it shows that spawning
    // waited until that scene had been loaded as well.
    Ref<NetworkIdentity> post = server->FindSpawned(7);
    ASSERT_TRUE(post) << "the scene objects of the scenes beside it spawn with the place";
    EXPECT_EQ(post->Owner().Name(), "Post");
}

TEST_F(NetworkObjectsTest, AnOnlineSceneThatCannotLoadEndsTheEntryOnBothEndsAndSpawnsNothing)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dravel-broken-scenes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "scenes");
    std::ofstream(folder / "scenes" / "home.json") << R"({"name": "Home", "objects": [{"name": "Title"}]})";
    // The text breaks off inside the list of objects, so the file exists but cannot be read as a
    // scene.
    std::ofstream(folder / "scenes" / "broken.json") << R"({"name": "Broken", "objects": [{"name": "Wall", )";
    const std::string content = SceneManager::ContentDirectory();
    SceneManager::SetContentDirectory(folder.string());

    // The host, whose own client is in the same process: it stops, and goes back to its offline scene.
    server->StopServer();
    // The host has somewhere to return to, and is told to go there when its client part stops. The
    // scene "home" is a sound file in the same folder.
    server->offlineScene = "home";
    server->loadOfflineSceneWhenClientStopped = true;
    SceneManager::KeepAcrossLoads(server->Owner());
    ASSERT_TRUE(server->StartHost(true));
    ASSERT_TRUE(StepUntil([&] { return readyCount() == 1; }));
    ExpectLoggedError("the scene \"broken\" could not be loaded");
    server->ServerSceneChange("broken");
    // Looked at directly after the call: the failed load ends both roles within the scene change
    // and leaves the offline scene active.
    EXPECT_FALSE(server->IsServer()) << "the entry ends rather than going on in no place";
    EXPECT_FALSE(server->IsClient());
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Home");
    // A few frames let the shutdown settle before the same manager is started again, now as a
    // plain server.
    StepFrames(3, 1.0 / 30);

    // A guest told to follow a scene that it cannot load leaves the game.
    ASSERT_TRUE(server->StartServer());
    LocalManager* client = Join();
    client->offlineScene = "home";
    client->loadOfflineSceneWhenClientStopped = true;
    // Called on the client directly, as the server itself is not to change scene in this part.
    // Only this client has to give up, and the server is seen to drop its connection afterwards.
    client->HandleServerSceneChange("broken");
    EXPECT_FALSE(client->IsClient());
    EXPECT_TRUE(StepUntil([&] { return server->ConnectionIds().empty(); }));
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Home");
    // Restored only here, since both parts still need the folder to load "home" after their
    // failures.
    SceneManager::SetContentDirectory(content);
    std::filesystem::remove_all(folder);
}

// On a host one crate serves as the server's object and the client's at once, so there is no
// mirror. Each call passes through both roles yet must run a single time.
TEST_F(NetworkObjectsTest, AHostRunsBroadcastsOnceAndSharesTheServersObjects)
{
    server->StopServer();
    ASSERT_TRUE(server->StartHost(true));
    ASSERT_TRUE(StepUntil([&] { return readyCount() == 1; }));
    // The host's own client has a connection id different from the server's, and so can own
    // objects like any other client.
    ConnectionId own = server->LocalClientConnectionId();
    ASSERT_NE(own, ServerConnectionId);
    Ref<Crate> crate = SpawnCrate({0, 0, 0}, own);
    EXPECT_TRUE(crate->IsServer());
    EXPECT_TRUE(crate->IsClient());
    EXPECT_TRUE(crate->IsOwnerClient());
    EXPECT_TRUE(crate->Call(&Crate::Flash, 1));
    EXPECT_TRUE(crate->Call(&Crate::Notify, std::string("own")));
    EXPECT_TRUE(crate->Call(&Crate::Push, 2));
    // Ten more frames, because a broadcast run twice would have its second run only when the
    // message came back through the in-process link.
    StepUntil([] { return false; }, 10);
    EXPECT_EQ(crate->flashes, std::vector<int>{1});
    EXPECT_EQ(crate->notes, std::vector<std::string>{"own"});
    EXPECT_EQ(crate->pushes, std::vector<int>{2});
    EXPECT_EQ(crate->ownerFlags, std::vector<bool>{true});
    server->StopHost();
    EXPECT_FALSE(server->IsNetworkActive());
}

// Sets two kinds of sending against each other on a host with one guest: a message to an object's
// subscribers passes over the host's own client, while a message to everybody includes it.
TEST_F(NetworkObjectsTest, AMessageToSubscribersReachesRemoteObserversButNotTheHostsOwnClient)
{
    server->StopServer();
    ASSERT_TRUE(server->StartHost());
    ASSERT_TRUE(StepUntil([&] { return readyCount() == 1; }));
    LocalManager* guest = Join();
    Ref<Crate> crate = SpawnCrate({0, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(CrateOf(*guest, crate->GetObjectId())); }));
    // The host's client is counted as a subscriber along with the guest. That it hears nothing is
    // thus a matter of the sending, not of a missing subscription.
    ASSERT_EQ(crate->Identity()->SubscriberCount(), 2u);
    std::vector<std::string> heard;
    auto listen = [&](const std::string& who) {
        // The label is copied, as the handler lives on after this call, while the shared list is
        // taken by reference.
        return [&heard, who](MessageContext& context) {
            heard.push_back(fmt::format("{} {}", who, context.reader.GetPackedInt()));
        };
    };
    server->RegisterClientMessage(130, listen("host"));
    guest->RegisterClientMessage(130, listen("guest"));
    server->ServerSendMessageToSubscribers(*crate->Identity(), 130, 0, DeliveryMethod::ReliableOrdered,
                                           [](BinaryWriter& writer) { writer.PutPackedInt(7); });
    server->ServerSendMessageToAll(130, 0, DeliveryMethod::ReliableOrdered,
                                   [](BinaryWriter& writer) { writer.PutPackedInt(8); });
    StepUntil([] { return false; }, 10);
    // The order in which host and guest hear their messages is not at issue, so the lines are
    // sorted before they are compared.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"guest 7", "guest 8", "host 8"}));
}

}  // namespace Engine::Testing::network_objects_test

// Stands outside the namespaces, so the types are written with their full names. Each line gives
// the direct base, which for BaggedCrate is Crate and not NetworkBehaviour.
DESCRIBE(Engine::Testing::network_objects_test::Crate, Engine::NetworkBehaviour);
DESCRIBE(Engine::Testing::network_objects_test::Bag, Engine::NetworkBehaviour);
DESCRIBE(Engine::Testing::network_objects_test::BaggedCrate, Engine::Testing::network_objects_test::Crate);
DESCRIBE(Engine::Testing::network_objects_test::Gauge, Engine::NetworkBehaviour);
DESCRIBE(Engine::Testing::network_objects_test::NearbyInterest, Engine::InterestManager);
DESCRIBE(Engine::Testing::network_objects_test::LocalManager, Engine::NetworkManager);
