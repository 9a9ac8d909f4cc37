"""The online lobby's own panels in a real window, by pointer, against the stand-in services on loopback: a guest
signs in to the lobby, where the service has left a mail for it; the Chat button slides in the chat panel on its
global tab, whose mark slides to the Local tab when that is clicked, and Back slides it out; the Mail button opens the mail list, and the mail opens in the reader with its
sender, title and words. Game modes opens the mode page: Official leads to the official channels, which lists the one
channel tagged so, and Safe zone to none; Back returns to the modes and, from there, to the main page. Once at
1280 x 720 and once at 960 x 540, with screenshots for a person to look at."""

import json
import re
import time

import _online
import _play
import _real_x

# Places on the 1280 x 720 window, from the authored layout; 960 x 540 scales them.
GUEST = (640, 458)
MAIL, MAIL_CLOSE = (668, 48), (1012, 126)
CHAT, CHAT_CLOSE = (1176, 288), (396, 162)
LOCAL_TAB = (53, 205)
# The marks under the Local and Global tabs.
LOCAL_MARK, GLOBAL_MARK = (20 / 1280, 214 / 720, 86 / 1280, 220 / 720), (106 / 1280, 214 / 720, 172 / 1280, 220 / 720)
GAME_MODES = (1176, 528)
OFFICIAL, SAFE_ZONE, MODES_BACK = (192, 380), (416, 380), (118, 46)
# The mode cards' row, and the first row of the channel list.
MODE_CARDS = (0.1, 0.35, 0.9, 0.6)
FIRST_CHANNEL = (96 / 1280, 206 / 720, 640 / 1280, 246 / 720)
# The chat panel slides in from the left edge; the mail reader's title sits right of the list.
CHAT_PANEL = (0.01, 0.3, 0.3, 0.7)
READER_TITLE = (682 / 1280, 165 / 720, 960 / 1280, 195 / 720)


def bright(pixels):
    """How many pixels are as light as the theme's text."""
    return sum(min(p) > 180 for p in pixels)


class LobbyPanelsWindowPlay(_real_x.RealWindow, _online.OnlineScenario, _online.WindowSteps):
    SETTLE = 0
    REPORT_FOR = 120

    def play(self, size, suffix):
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        # One channel of the official mode; the map server behind it need not run to be listed.
        service, url = self.start_service(lobby_port, game_port, "--channel",
                                          f"game:official-1:{_online.free_port()}:{_online.GAME_MAP}::OFFICIAL")
        # The guest signs in as u1; with a survivor of its own, the lobby opens on the list, not on the creation page.
        self.seed_character(service, "u1-marlow", "u1", "Marlow")
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))
        lobby = self.map_server("lobby" + suffix, content, url, 0, lobby_port, "-channelId", "lobby-1")
        self.assertIsNotNone(lobby.wait_for(r"map server '.*' is listening on port", 60), lobby.text())

        self.start_game("--online", "--content", str(content), offline=False, size=size)
        self.assertTrue(self.wait_log(r"The login panel is shown", 60), self.told())
        time.sleep(1)
        self.press(GUEST)
        self.assertTrue(self.wait_log(r"In the lobby", 60), self.told())
        service.send("mail u1 Supplies at the depot")
        self.assertIsNotNone(service.wait_for(r"^mail \d+ for u1$", 10), service.text())
        time.sleep(4)

        screen = self.screen_size()
        _, _, before = self.screenshot("lobby_panels_main" + suffix)
        self.press(CHAT, 1.5)
        _, _, chat = self.screenshot("lobby_panels_chat" + suffix)
        panel = lambda rows: sum(p == (26, 28, 30) for p in _real_x.region(rows, CHAT_PANEL, screen))
        self.assertGreater(panel(chat), panel(before) + 2000, "the chat panel slid in")
        mark = lambda rows, box: sum(min(p) > 200 for p in _real_x.region(rows, box, screen))
        self.assertGreater(mark(chat, GLOBAL_MARK), 40, "the global tab is marked")
        self.press(LOCAL_TAB, 1)
        _, _, local = self.screenshot("lobby_panels_chat_local" + suffix)
        self.assertGreater(mark(local, LOCAL_MARK), 40, "the mark slid to the local tab")
        self.assertLess(mark(local, GLOBAL_MARK), 10, "and left the global tab")
        self.press(CHAT_CLOSE, 1.5)
        _, _, closed = self.screenshot("lobby_panels_chat_closed" + suffix)
        self.assertLess(panel(closed), panel(chat) - 2000, "the chat panel slid out")

        self.press(MAIL, 2)
        _, _, mail = self.screenshot("lobby_panels_mail" + suffix)
        self.assertGreater(bright(_real_x.region(mail, READER_TITLE, screen)), 200, "the reader shows the title")
        self.press(MAIL_CLOSE, 1)

        self.press(GAME_MODES, 3)
        _, _, modes = self.screenshot("lobby_panels_modes" + suffix)
        cards = lambda rows: bright(_real_x.region(rows, MODE_CARDS, screen))
        self.assertGreater(cards(modes), 2000, "the mode cards show")
        self.press(OFFICIAL, 2.5)
        _, _, official = self.screenshot("lobby_panels_official_channels" + suffix)
        self.assertLess(cards(official), cards(modes) / 2, "the mode cards gave way to the channel list")
        listed = lambda rows: bright(_real_x.region(rows, FIRST_CHANNEL, screen))
        self.assertGreater(listed(official), 30, "the official channel is listed")
        self.press(MODES_BACK, 1.5)
        _, _, back = self.screenshot("lobby_panels_modes_again" + suffix)
        self.assertGreater(cards(back), 2000, "back returns to the modes")
        self.press(SAFE_ZONE, 2.5)
        _, _, safe = self.screenshot("lobby_panels_safe_zone_channels" + suffix)
        self.assertLess(listed(safe), 5, "no channel is tagged as a safe zone")
        self.press(MODES_BACK, 1.5)
        self.press(MODES_BACK, 3)
        _, _, main = self.screenshot("lobby_panels_main_again" + suffix)
        self.assertLess(cards(main), cards(modes) / 2, "back from the modes opens the main page")
        self.assertEqual(re.findall(r"^[\d:.]+ error .*$", self.log(), re.M), [])

    def test_chat_and_mail_by_hand(self):
        self.play(None, "")

    def test_the_same_at_960_by_540(self):
        self.play((960, 540), "_960x540")


if __name__ == "__main__":
    _play.main()
