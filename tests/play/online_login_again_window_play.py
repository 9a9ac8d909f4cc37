"""A kept sign-in in a real window, by pointer and keys, against the stand-in services on loopback: a new player
registers, signs in and reaches the lobby; the lobby's map server goes down and another takes its place, and the
window, which still holds its access token, goes back to the login scene, whose token check alone (nothing typed, no
second sign-in) takes it to the lobby again. The window is then closed with the refresh token kept on the device. The
game started again on the same data folder finds it still there and, as every new process does, opens at the login
panel: the access token lives only as long as its process, and the kept refresh token is not used to sign in, so
nothing is asked of the services before the player acts. Screenshots for a person to look at."""

import json
import re
import time

import _online
import _play
import _real_x

# The message dialog's OK on the 1280 x 720 window.
DIALOG_OK = (812, 404)


class OnlineLoginAgainWindowPlay(_real_x.RealWindow, _online.OnlineScenario, _online.WindowSignIn):
    SETTLE = 0
    REPORT_FOR = 120

    def asked(self, service, prefix):
        """How many requests whose method and target begin with `prefix` the user service stand-in took."""
        before = sum(1 for line in list(service.lines) if line.startswith(f"asked {prefix} "))
        service.send(f"asked {prefix}")
        line = service.wait_for(rf"^asked {re.escape(prefix)} \d+$", 10, count=before + 1)
        self.assertIsNotNone(line, service.text())
        return int(line.split()[-1])

    def stored_token(self):
        """What the device's secret store keeps of the refresh token (the file that stands in for a keyring here)."""
        kept = [path.read_bytes() for path in self.data_dir.rglob("refresh_token.secret")]
        return kept[0] if kept else b""

    def test_a_token_signs_in_again_alone_and_a_new_process_starts_at_the_login_panel(self):
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        service, url = self.start_service(lobby_port, game_port)
        # The account registered first is u1; with a survivor of its own, the lobby opens on the list.
        self.seed_character(service, "u1-ada", "u1", "Ada")
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))
        lobby = self.map_server("lobby", content, url, 0, lobby_port, "-channelId", "lobby-1")
        self.assertIsNotNone(lobby.wait_for(r"map server '.*' is listening on port", 60), lobby.text())

        self.start_game("--online", "--content", str(content), offline=False)
        self.sign_up_and_in()
        self.assertEqual(self.asked(service, "POST /auth/login"), 1)
        token = self.stored_token()
        self.assertTrue(token, "the sign-in keeps its refresh token on the device")
        time.sleep(2)
        self.screenshot("online_signed_in")

        # The lobby's map server goes down and another takes its place on the same port. The window, still holding its
        # access token, goes back to the login scene, whose token check alone (nothing typed) takes it to the lobby.
        _online._stop(lobby.process)
        lobby = self.map_server("lobby_again", content, url, 0, lobby_port, "-channelId", "lobby-1")
        self.assertIsNotNone(lobby.wait_for(r"map server '.*' is listening on port", 60), lobby.text())
        self.assertTrue(self.wait_log(r"The online road failed: the connection to the map server ended", 60),
                        self.told())
        self.assertTrue(self.wait_log(r"In the lobby", 90, count=2), self.told())
        self.assertGreaterEqual(self.asked(service, "POST /auth/validate-access-token"), 1)
        self.assertEqual(self.asked(service, "POST /auth/login"), 1, "no second sign-in")
        time.sleep(3)
        # The lobby shows again under the dialog that tells why the road went round; its OK closes it.
        self.screenshot("online_back_by_token")
        self.press(DIALOG_OK, 1)
        self.screenshot("online_back_in_the_lobby")

        self.quit_game()
        self.assertEqual(self.stored_token(), token, "quitting keeps the refresh token")
        shown = len(re.findall(r"The login panel is shown", self.log()))
        checks = self.asked(service, "POST /auth/validate-access-token")
        self.start_game("--online", "--content", str(content), offline=False)
        self.assertTrue(self.wait_log(r"The login panel is shown", 60, count=shown + 1), self.told())
        time.sleep(2)
        self.screenshot("online_started_again")
        self.assertEqual(self.asked(service, "POST /auth/validate-access-token"), checks,
                         "a new process checks no token")
        self.assertEqual(self.asked(service, "POST /auth/login"), 1)
        self.assertEqual(self.asked(service, "POST /auth/refresh-tokens"), 0)
        self.assertEqual(self.stored_token(), token, "and the device still holds the refresh token")
        self.quit_game()


if __name__ == "__main__":
    _play.main()
