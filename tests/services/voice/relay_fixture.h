/*
 * Gives voice tests a running relay server and clients in one process, connected through a local
 * transport and advanced by stepped frames instead of real time. SetUp starts the server, Connect
 * adds clients on the same port, and StepUntil waits for a condition with a frame limit.
 */
#pragma once

#include "engine/net/local_transport.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "services/voice/voice_relay_network_manager.h"
#include "support/scene_test.h"

#include <functional>
#include <memory>
#include <string>

namespace voice_relay_fixture {

using Korvane::ClientData;
using Korvane::VoiceRelayClientInstance;

class LocalRelay : public Korvane::VoiceRelayNetworkManager {
public:
    using VoiceRelayNetworkManager::OnServerUpdate;

protected:
    // Server and client alike get the in-process transport, so the flag is ignored.
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }
};

class VoiceRelayTest : public Engine::Testing::SceneTest {
protected:
    // The member template has to exist before MakeRelay, which dereferences it.
    void SetUp() override
    {
        SceneTest::SetUp();
        memberTemplate = &Engine::CreateTemplate("member");
        memberTemplate->AddComponent<VoiceRelayClientInstance>();
        relay = MakeRelay("relay");
        ASSERT_TRUE(relay->StartServer());
    }

    LocalRelay* MakeRelay(const std::string& name)
    {
        // Authored as content is: the fields are set before the manager wakes.
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.SetActive(false);
        auto& manager = object.AddComponent<LocalRelay>();
        manager.nonSingleton = true;
        manager.networkPort = 4343;
        manager.clientInstanceTemplate = Engine::RefTo(*memberTemplate);
        object.SetActive(true);
        return &manager;
    }

    // Returns a connected client that has had three more frames to settle. Failures are recorded
    // by EXPECT, so the pointer is returned even then.
    LocalRelay* Connect(const std::string& name)
    {
        LocalRelay* client = MakeRelay(name);
        EXPECT_TRUE(client->StartClient("local", 4343));
        EXPECT_TRUE(StepUntil([&] { return client->IsClientConnected(); }));
        StepFrames(3, 1.0 / 30);
        return client;
    }

    // Steps before it checks, so at least one frame passes even if the condition already holds.
    // The default limit of 200 frames is about 6.7 simulated seconds.
    bool StepUntil(const std::function<bool()>& done, int frames = 200)
    {
        for (int i = 0; i < frames; ++i) {
            StepFrame(1.0 / 30);
            if (done())
                return true;
        }
        return false;
    }

    // Reads a member's payload as this client sees it, with "gone" for a member that is not listed
    // or whose object no longer exists.
    static std::string PayloadSeenBy(const LocalRelay& client, Engine::ConnectionId member)
    {
        const auto it = client.ClientInstances().find(member);
        return it == client.ClientInstances().end() || !it->second ? "gone" : it->second->GetClientData().payload;
    }

    Engine::SceneObject* memberTemplate = nullptr;
    LocalRelay* relay = nullptr;
};

}  // namespace voice_relay_fixture
