#pragma once

#include "lan_host_fixture.h"

#include "support/logged_errors.h"

namespace lan_host_fixture {

/// A host with its own player and one LAN guest, both in the lobby with a selected character.
class LanGameTest : public LanHostTest {
protected:
    void StartBoth()
    {
        // The lobby opens the game instance's lobby scene once a client is ready; this instance is in no scene.
        Engine::Testing::ExpectLoggedError("a routine cannot start on a component that is not active");
        Engine::Testing::ExpectLoggedError("scenes/.json");
        host = &MakeManager("host", Korvane::GameStartType::Host);
        host->StartLobby();
        ASSERT_TRUE(StepUntil([&] { return host->IsClientConnected(); }));
        guest = &MakeManager("guest", Korvane::GameStartType::Client);
        guest->StartLobby();
        ASSERT_TRUE(StepUntil([&] { return host->ConnectionIds().size() == 2 && host->IsReady(GuestConnection()); }));
    }

    void Select(TestLanManager& manager, const std::string& id)
    {
        Answer<Korvane::ResponseSelectCharacterMessage> answer;
        ASSERT_TRUE(manager.ClientLobbyHandlers->RequestSelectCharacter({id}, answer.Callback()));
        ASSERT_TRUE(Answered(answer));
        ASSERT_EQ(answer.code, Engine::ResponseCode::Success);
    }

    void EnterGame()
    {
        Answer<Korvane::ResponseEnterGameMessage> answer;
        ASSERT_TRUE(host->ClientLobbyHandlers->RequestEnterGame({}, answer.Callback()));
        ASSERT_TRUE(Answered(answer));
        ASSERT_EQ(answer.response.mapId, "field");
        host->EnterGame(answer.response);
        ASSERT_TRUE(StepUntil([&] { return Registered(*host, "guest1") && Registered(*host, "host1"); }));
    }

    /// The game entered from the lobby by a guest that cannot report ready: it stops, and the host plays on until
    /// its own "host1" is registered.
    void EnterGameAsTheGuestStops()
    {
        Answer<Korvane::ResponseEnterGameMessage> answer;
        ASSERT_TRUE(host->ClientLobbyHandlers->RequestEnterGame({}, answer.Callback()));
        ASSERT_TRUE(Answered(answer));
        host->EnterGame(answer.response);
        ASSERT_TRUE(StepUntil([&] { return !guest->IsClient(); }));
        // Both ends share one process here, and the stopping guest forgets the map that the host still plays.
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo(field);
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Registered(*host, "host1")); }));
    }

    /// The usual start: "host1" and "guest1" saved in the field, both in the lobby with them selected, and the game
    /// entered until both are registered.
    void EnterBoth()
    {
        SaveCharacter("host1", "field", {7, 0, 8});
        SaveCharacter("guest1", "field", {1, 0, 1});
        StartBoth();
        Select(*guest, "guest1");
        Select(*host, "host1");
        EnterGame();
    }

    Engine::ConnectionId GuestConnection() const
    {
        for (Engine::ConnectionId id : host->ConnectionIds())
            if (id != host->LocalClientConnectionId())
                return id;
        return -1;
    }

    std::size_t SpawnedPlayers() const
    {
        std::size_t count = 0;
        for (const auto& identity : host->SpawnedObjects())
            if (identity && identity->hashAssetId == PlayerAsset)
                ++count;
        return count;
    }

    TestLanManager* host = nullptr;
    TestLanManager* guest = nullptr;
};

}  // namespace lan_host_fixture
