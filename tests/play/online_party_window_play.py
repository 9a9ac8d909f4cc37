"""A party match-making invitation in a real window, by pointer, against the stand-in services and the room service on
loopback: a guest with a survivor signs in and opens the lobby's party match-making page by its button; another
player, in the game, opens a room and invites the guest through its map server, the gate room and the lobby, and the
guest's page shows the invitation with the inviter's name and level. Screenshots for a person to look at."""

import json
import time

import _online
import _play
import _real_x
from _online import GAME_MAP

# Places on the 1280 x 720 window, from the authored layout (the panels are centred).
GUEST = (640, 458)
PARTY = (1176, 348)

WAITS = ["Guest", "OpenPartyMatchMaking", "PartyMatchMaking/Header/Back", "PartyInvitation/Buttons/Accept"]


class OnlinePartyWindowPlay(_real_x.RealWindow, _online.OnlineScenario):
    REPORT_FOR = 30

    def test_an_invitation_from_the_game_shows_on_the_lobby_page(self):
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        service, url = self.start_service(lobby_port, game_port, "--rooms")
        rooms = service.wait_for(r"rooms on 127\.0\.0\.1:\d+", 10)
        self.assertIsNotNone(rooms, service.text())
        rooms = rooms.split()[-1]
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url, "realtimeServiceAddress": rooms}))
        # The window's guest signs in first (u1), the inviter second (u2).
        self.seed_character(service, "u1-marlow", "u1", "Marlow")
        self.seed_character(service, "ash-1", "u2", "Ash")
        environment = {"realtimeServiceAddress": rooms}
        lobby = self.map_server("lobby", content, url, 0, lobby_port, "-channelId", "lobby-1", **environment)
        game = self.map_server("game", content, url, 1, game_port, "-channelId", "game-1", "-mapName", GAME_MAP,
                               **environment)
        for server in (lobby, game):
            self.assertIsNotNone(server.wait_for(r"map server '.*' is listening on port", 60), server.text())
        for channel in ("lobby-1", "game-1"):
            self.assertIsNotNone(service.wait_for(rf"gate-room: registered {channel}$", 30), service.text())

        self.start_game("--online", "--content", str(content), offline=False,
                        setup=[f"0 await {widget}" for widget in WAITS])
        self.met("Guest")
        time.sleep(1)
        self.press(GUEST)
        self.met("OpenPartyMatchMaking")
        time.sleep(2)
        self.press(PARTY, 3)
        self.met("PartyMatchMaking/Header/Back")
        self.screenshot("online_party_page")

        inviter = self.client(content, "inviter", "--party-invite", "u1", "--character", "Ash", "-characterId",
                              "ash-1")
        opened = inviter.wait_for(r"Opened party match-making room (\S+)", 120)
        self.assertIsNotNone(opened, inviter.text())
        self.met("PartyInvitation/Buttons/Accept")
        time.sleep(1)
        self.screenshot("online_party_invited")
        self.assert_no_error_logged()


if __name__ == "__main__":
    _play.main()
