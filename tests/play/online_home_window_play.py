"""The online road from the home screen in a real window, by pointer clicks, against the stand-in services on
loopback: with a client configuration that names the user web service the home screen offers Play online beside the
LAN games; choosing it opens the login panel, and a guest sign-in reaches the gate's lobby."""

import json
import re
import time

import _online
import _play
import _real_x

# Places on the 1280 x 720 window, from the authored layout.
PLAY_ONLINE = (306, 501)
GUEST = (640, 460)


class OnlineHomeWindowPlay(_real_x.RealWindow, _online.OnlineScenario):
    SETTLE = 0
    REPORT_FOR = 60

    def wait_log(self, pattern, seconds=30, count=1):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if len(re.findall(pattern, self.log())) >= count:
                return True
            time.sleep(0.2)
        return False

    def test_play_online_from_the_home_screen_signs_in_as_the_guest(self):
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        service, url = self.start_service(lobby_port, game_port)
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))
        lobby = self.map_server("lobby", content, url, 0, lobby_port, "-channelId", "lobby-1")
        self.assertIsNotNone(lobby.wait_for(r"map server '.*' is listening on port", 60), lobby.text())

        self.start_game("--content", str(content), offline=False)
        self.assertTrue(self.wait_log(r"Found client config file", 60), self.log()[-3000:])
        time.sleep(2)
        self.screenshot("online_home")
        self.assertNotIn("The login panel is shown", self.log(), "the home screen comes first")

        self.click(*PLAY_ONLINE)
        self.assertTrue(self.wait_log(r"The online road is chosen", 10), self.log()[-3000:])
        self.assertTrue(self.wait_log(r"The login panel is shown", 30), self.log()[-3000:])
        time.sleep(1)
        self.screenshot("online_home_login")
        self.click(*GUEST)
        self.assertTrue(self.wait_log(r"Connecting to the lobby at 127\.0\.0\.1:" + str(lobby_port), 30),
                        self.log()[-3000:])
        self.assertTrue(self.wait_log(r"In the lobby", 60), self.log()[-3000:])
        time.sleep(2)
        self.screenshot("online_home_lobby")
        self.assertEqual(re.findall(r"^[\d:.]+ error .*$", self.log(), re.M), [])


if __name__ == "__main__":
    _play.main()
