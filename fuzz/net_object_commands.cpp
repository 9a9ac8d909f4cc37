// Feeds the object messages of a hostile client into a live server with spawned objects: the client
// has entered and owns one of them. Each datagram of the input (split by a leading length byte) becomes
// one message frame; its first byte picks the message id among the layer's own.
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/net/local_transport.h"
#include "engine/net/net_client.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/net/sync_field.h"
#include "engine/net/sync_list.h"
#include "engine/scene/object_lifetime.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace net_object_commands {

// The networked object the fuzzed messages are aimed at. Its two fields, its list and its three
// calls give each message kind something to land on; Wave and Tell have empty bodies, so for them
// only the path up to the handler matters.
class Target : public Engine::NetworkBehaviour {
public:
    Engine::SyncField<std::string> label{*this};
    Engine::SyncField<int> hp{*this};
    Engine::SyncList<int> items{*this};
    Target()
    {
        RegisterCall(Engine::CallKind::Command, &Target::Hit);
        RegisterCall(Engine::CallKind::Broadcast, &Target::Wave);
        RegisterCall(Engine::CallKind::ToOwner, &Target::Tell);
    }
    // Only label gets its mode changed; hp and items keep the default, so fields under different
    // modes are exercised.
    void OnSetup() override { label.settings.syncMode = Engine::SyncMode::ClientMulticast; }
    // Assigning through hp, not to a plain int, keeps the change inside the sync field.
    void Hit(int amount, std::string why) { hp = hp.Value() - amount; }
    void Wave(std::vector<std::int32_t> pattern) {}
    void Tell(glm::vec3 where) {}
};

class LocalManager : public Engine::NetworkManager {
public:
    void Tick() { OnServerUpdate(); }

protected:
    // Makes a separate transport on each call; the client below has its own and meets the server
    // by port number.
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }
};

}  // namespace net_object_commands

DESCRIBE(net_object_commands::Target, Engine::NetworkBehaviour);
DESCRIBE(net_object_commands::LocalManager, Engine::NetworkManager);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using net_object_commands::Target;
    // The fuzzer runs many inputs in one process, and the early returns below skip the closing
    // reset, so leftovers are cleared here as well.
    Engine::ProcessReset::ResetAll();
    Engine::SceneObject& templateObject = Engine::CreateTemplate("target");
    // Must match the id given to InstantiateSpawnable below.
    templateObject.AddComponent<Engine::NetworkIdentity>().hashAssetId = 1;
    templateObject.AddComponent<Target>();
    auto& manager = Engine::CreateObject("server").AddComponent<net_object_commands::LocalManager>();
    manager.networkPort = 3;
    manager.RegisterSpawnable(templateObject);
    if (!manager.StartServer())
        return 0;
    auto transport = std::make_shared<Engine::LocalTransport>();
    Engine::NetClient client(transport);
    client.Start("", 3);
    auto step = [&] {
        manager.Server()->Update();
        client.Update();
    };
    // Bounded, so a client that never gets ready cannot hang the run.
    for (int i = 0; i < 20 && !client.IsReady(); ++i)
        step();
    if (!client.IsReady())
        return 0;
    Engine::ConnectionId peer = manager.ConnectionIds().front();
    // One object belongs to the client and one to the server, so messages can also name an object
    // their sender does not own.
    for (Engine::ConnectionId owner : {peer, Engine::ServerConnectionId}) {
        auto identity = manager.InstantiateSpawnable(1, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        manager.Spawn(*identity, 0, owner);
    }
    static constexpr std::uint16_t Ids[] = {Engine::ObjectMessages::FieldValue, Engine::ObjectMessages::Call,
                                            Engine::ObjectMessages::ListOperations, Engine::ObjectMessages::Spawn};
    std::size_t at = 0;
    while (at < size && manager.Server()->HasConnection(peer)) {
        // With 5 bytes in all and a first byte of 200, length becomes 4. The subtraction cannot
        // wrap because at is below size.
        std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
        ++at;
        // An empty datagram has no id byte, and length - 1 would wrap.
        if (length == 0)
            continue;
        std::uint16_t id = Ids[data[at] % 4];
        // Bytes 3, 5, x, y send id 5 % 4 = 1, a Call, with x and y as its raw body.
        client.SendMessage(id, 0, Engine::DeliveryMethod::ReliableOrdered,
                           [&](Engine::BinaryWriter& w) { w.PutRaw(std::span(data + at + 1, length - 1)); });
        at += length;
        step();
        manager.Tick();
    }
    step();
    manager.StopHost();
    Engine::ProcessReset::ResetAll();
    return 0;
}
