"""Friends between two online players, each in a real window played by its input script, against the stand-in
services on loopback: Ada signs in as a guest, finds Ben on the friends screen and asks him; Ben, in the game while
Ada still is, accepts, sees Ada on his friend list as online, and removes her. The friend links are the database
service's, and neither window logs an error."""

import json

import _online
import _play
import _windows
from _online import GAME_MAP

# The stand-in names its guests u1, u2, ... in the order they first sign in: Ada's window starts first.
ADA, BEN = ("u1-ada", "u1", "Ada"), ("u2-ben", "u2", "Ben")

ENTER = """0 await Guest
0.5 click Guest
0 await Start
1.5 click Start
0 await MenuButton
"""
OPEN_FRIENDS = """1 click MenuButton
2 click friendsMenu
"""
YES = "MessageDialog/Window/Buttons/Yes"

# Ada asks the only other survivor found, then stays in the game, reporting, until Ben is done.
ADA_ASKS = ENTER + OPEN_FRIENDS + f"""0 await Ask
1 click Ask
0 await {YES}
0.5 click {YES}
2 screenshot ada_asked.png
2.5 report ada-asked
3 click Friends/Buttons/Close
""" + "\n".join(f"{4 + 2 * i} report ada-{i}" for i in range(90)) + "\n190 quit\n"

# Ben accepts, fetches his friend list again, looks at Ada listed online at the first ask of her state, and removes
# her.
BEN_ACCEPTS = ENTER + OPEN_FRIENDS + f"""0 await Accept
1 click Accept
3 click UIFriend/Head/Go
5 screenshot ben_friends.png
5.5 report ben-listed
6 click Remove
0 await {YES}
0.5 click {YES}
3 screenshot ben_removed.png
3.5 report ben-removed
4 quit
"""


class OnlineFriendsPlay(_windows.WindowedPeers, _online.OnlineScenario):
    def requests(self, service, path):
        """How many requests the database service has had on that path."""
        self.asked = getattr(self, "asked", 0) + 1
        service.send(f"count {path}")
        line = service.wait_for(r"^count \S+ \d+$", 10, count=self.asked)
        self.assertIsNotNone(line, service.text())
        self.assertIn(f"count {path} ", line)
        return int(line.split()[-1])

    def test_a_request_is_sent_accepted_listed_online_and_removed(self):
        self.logs = {}
        self.addCleanup(self.keep_shots)
        lobby_port, game_port = _online.free_port(), _online.free_port()
        # Every server listens on the loopback alone and announces nothing.
        content = _play.content_hosting_on(self.folder, _online.free_port())
        _play.at_noon(content)
        service, url = self.start_service(lobby_port, game_port)
        for character_id, user_id, name in (ADA, BEN):
            self.seed_character(service, character_id, user_id, name)
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))
        lobby = self.map_server("lobby", content, url, 0, lobby_port, "-channelId", "lobby-1")
        game = self.map_server("game", content, url, 1, game_port, "-channelId", "game-1", "-mapName", GAME_MAP)
        for server in (lobby, game):
            self.assertIsNotNone(server.wait_for(r"map server '.*' is listening on port", 60), server.text())
        options = ["--online", "--channel", "game-1", "--content", str(content)]

        ada, ada_lines = self.start_window("ada", ADA_ASKS, options, "")
        self.assertTrue(self.wait_for(ada_lines, "Report 'ada-asked'", 150), self.failure_text("".join(ada_lines)))
        self.assertIsNotNone(game.wait_for(r"Character 'Ada' of user 'u1' entered map", 10), game.text())
        self.assertEqual(self.requests(service, "create-friend"), 1, "Ada's request is written")

        ben, ben_lines = self.start_window("ben", BEN_ACCEPTS, options, "")
        self.wait_window(ben, ben_lines, "Ben")
        ben_log = "".join(ben_lines)
        with self.explained(ben_log):
            self.assertEqual(ben.returncode, 0, self.failure_text(ben_log))
            self.assertIn("Report 'ben-removed'", ben_log, self.failure_text(ben_log))
            self.assert_no_logged_error(ben_log, "Ben")
        self.assertIsNotNone(game.wait_for(r"Character 'Ben' of user 'u2' entered map", 10), game.text())
        # Accepting links both ways; removing unlinks both.
        self.assertEqual(self.requests(service, "create-friend"), 3)
        self.assertEqual(self.requests(service, "delete-friend"), 2)
        self.assertIsNone(ada.poll(), "Ada stayed in the game while Ben looked")
        # Both entered alive and stayed so on the map's ground.
        for name, lines, label in (("Ada", ada_lines, "ada-asked"), ("Ben", ben_lines, "ben-listed")):
            report = self.reports(lines).get(label)
            self.assertIsNotNone(report, name)
            self.assertGreater(report["hp"], 0, f"{name} is alive")
            self.assertGreater(report["y"], -1, f"{name} stands on the ground")
        self.assert_no_logged_error("".join(ada_lines), "Ada")
        self.assert_picture(self.folder / "ben_friends.png")


if __name__ == "__main__":
    _play.main()
