"""The online lobby's characters in a real window, by pointer and keys, against the stand-in services on loopback: a
guest signs in, makes two survivors on the character screen and sees both listed from the database service, deletes
the second, chooses the first and enters the game, where the game map server plays that very character. Once at
1280 x 720 and once at 960 x 540, with screenshots for a person to look at."""

import json
import time

import _online
import _play
import _real_x
from _online import GAME_MAP

# Places on the 1280 x 720 window, from the authored layout; 960 x 540 scales them.
GUEST = (640, 458)
NAME_FIELD, CREATE = (302, 478), (302, 536)
# The list panel is centred and grows with its entries: with one survivor, then with two.
CREATE_NEW = (198, 424)
FIRST_ENTRY, DELETE_OF_TWO = (302, 287), (404, 448)
FIRST_OF_ONE, START_OF_ONE = (302, 311), (302, 366)
DIALOG_YES = (812, 404)
BACK_OF_CREATE, BACK_OF_NONE = (302, 594), (302, 456)


class OnlineLobbyCharactersWindowPlay(_real_x.RealWindow, _online.OnlineScenario, _online.WindowSteps):
    SETTLE = 0
    REPORT_FOR = 120

    def requests(self, service, path):
        """How many requests the database service has had on that path."""
        self.asked = getattr(self, "asked", 0) + 1
        service.send(f"count {path}")
        line = service.wait_for(r"^count \S+ \d+$", 10, count=self.asked)
        self.assertIsNotNone(line, service.text())
        self.assertIn(f"count {path} ", line)
        return int(line.split()[-1])

    def make(self, name, suffix):
        self.press(NAME_FIELD, 0.3)
        self.xdotool("type", "--delay", "50", name)
        self.press(CREATE, 3)
        self.screenshot(f"online_lobby_made_{name.lower()}{suffix}")

    def start_lobby(self, size, suffix):
        """Starts the services, both map servers and the game, and signs in as the guest; gives the services and the
        game map server."""
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        # The game server's day is the one the client sees once in the game.
        _play.at_noon(content)
        service, url = self.start_service(lobby_port, game_port)
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))
        lobby = self.map_server("lobby" + suffix, content, url, 0, lobby_port, "-channelId", "lobby-1")
        game = self.map_server("game" + suffix, content, url, 1, game_port, "-channelId", "game-1", "-mapName",
                               GAME_MAP)
        for server in (lobby, game):
            self.assertIsNotNone(server.wait_for(r"map server '.*' is listening on port", 60), server.text())

        self.start_game("--online", "--content", str(content), offline=False, size=size)
        self.assertTrue(self.wait_log(r"The login panel is shown", 60), self.told())
        time.sleep(1)
        self.press(GUEST)
        self.assertTrue(self.wait_log(r"In the lobby", 60), self.told())
        time.sleep(4)
        self.screenshot("online_lobby_no_characters" + suffix)
        return service, game

    def play(self, size, suffix):
        service, game = self.start_lobby(size, suffix)
        self.make("Marlow", suffix)
        self.press(CREATE_NEW, 3)
        self.screenshot("online_lobby_create_again" + suffix)
        self.make("Wren", suffix)
        self.assertEqual(self.requests(service, "create-character"), 2, service.text())

        # The list shows what the database holds, the one made last on top; that second survivor goes.
        self.press(FIRST_ENTRY, 2)
        self.screenshot("online_lobby_second_chosen" + suffix)
        self.press(DELETE_OF_TWO, 1)
        self.screenshot("online_lobby_delete_confirm" + suffix)
        self.press(DIALOG_YES, 3)
        self.screenshot("online_lobby_after_delete" + suffix)
        self.assertEqual(self.requests(service, "delete-character"), 1, service.text())

        self.press(FIRST_OF_ONE, 2)
        self.screenshot("online_lobby_first_chosen" + suffix)
        self.press(START_OF_ONE, 1)
        entered = game.wait_for(r"Character 'Marlow' of user 'u1' entered map '" + GAME_MAP + "'", 90)
        self.assertIsNotNone(entered, game.text() + "\n" + self.told())
        self.assertTrue(self.wait_log(r"In the game on map server", 60), self.told())
        time.sleep(3)
        self.screenshot("online_lobby_in_game" + suffix)
        # Alive, on the map's ground, some seconds after entering.
        time.sleep(2)
        report = self.report()
        self.assertGreater(report["hp"], 0, self.told())
        self.assertGreater(report["y"], -1, self.told())
        self.assert_no_error_logged()

    def test_make_list_delete_and_enter_with_a_character_by_hand(self):
        self.play(None, "")

    def test_the_same_at_960_by_540(self):
        self.play((960, 540), "_960")

    def test_back_from_the_empty_list_signs_out_to_the_login_panel(self):
        self.start_lobby(None, "")
        self.press(BACK_OF_CREATE, 3)
        self.screenshot("online_lobby_empty_list")
        self.press(BACK_OF_NONE)
        # A deliberate sign-out: the login panel again, with no failure, dialog or fault on the way.
        self.assertTrue(self.wait_log(r"Signed out: back to the login panel", 30), self.told())
        self.assertTrue(self.wait_log(r"The login panel is shown", 30, count=2), self.told())
        time.sleep(2)
        self.screenshot("online_lobby_signed_out")
        self.assertNotIn("The online road failed", self.log())
        self.assert_no_error_logged()


if __name__ == "__main__":
    _play.main()
