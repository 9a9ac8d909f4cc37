"""The online road on loopback: against the user web service stand-in, a guest signs in, takes a lobby from the
gate, connects to the lobby map server and enters the game map server by a safe disconnect, without the offline
scene in between. With the service stopped, the sign-in fails: the error is shown and then the login panel."""

import json
import time

import _online
import _play
from _online import GAME_MAP


class OnlineRoadPlay(_online.OnlineScenario):
    def test_a_guest_signs_in_enters_the_game_and_meets_the_login_panel_once_the_service_is_gone(self):
        lobby_port, game_port = _online.free_port(), _online.free_port()
        # Every server listens on the loopback alone and announces nothing.
        content = _play.content_hosting_on(self.folder, _online.free_port())
        service, url = self.start_service(lobby_port, game_port)
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))

        lobby = self.map_server("lobby", content, url, 0, lobby_port, "-channelId", "lobby-1")
        game = self.map_server("game", content, url, 1, game_port, "-channelId", "game-1", "-mapName", GAME_MAP)
        for server in (lobby, game):
            self.assertIsNotNone(server.wait_for(r"map server '.*' is listening on port", 60), server.text())
        # A server that found no configuration wrote one for its operator, readable by the owner alone.
        config = self.folder / "lobby" / "Config" / "serverConfig.json"
        self.assertEqual(config.stat().st_mode & 0o777, 0o600)
        self.assertIsNone(json.loads(config.read_text())["userAppSecret"])

        started = time.monotonic()
        player = self.client(content, "client")
        self.assertIsNotNone(player.wait_for(r"Signed in as user u\d+", 60), player.text())
        self.assertIsNotNone(player.wait_for(r"In the lobby", 30), player.text())
        lobby_at = time.monotonic()
        entered = player.wait_for(rf"In the game on map server 127\.0\.0\.1:{game_port}", 60)
        in_game_at = time.monotonic()
        self.assertIsNotNone(entered, player.text())
        log = player.text()
        self.assertIn(f"Switching to the map server at 127.0.0.1:{game_port}", log)
        self.assertNotIn("The online road failed", log)
        self.assertNotIn("back to the home screen", log)
        self.assertNotIn(" error ", log)
        print(f"sign-in to lobby {lobby_at - started:.2f} s, lobby to map server {in_game_at - lobby_at:.2f} s")
        player.process.terminate()
        player.process.wait(timeout=30)

        # The service goes away: the next sign-in fails, shows why and comes back to the login panel.
        service.process.stdin.close()
        service.process.wait(timeout=10)
        again = self.client(content, "client-again")
        self.assertIsNotNone(again.wait_for(r"The online road failed", 60), again.text())
        self.assertIsNotNone(again.wait_for(r"The login panel is shown", 10), again.text())
        self.assertNotIn("Connecting to the lobby", again.text())


if __name__ == "__main__":
    _play.main()
