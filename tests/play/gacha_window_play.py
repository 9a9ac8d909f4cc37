"""The lobby's lucky box in a real window, by pointer, against the stand-in services on loopback: a new player signs
in, opens the gacha page from the lobby, draws one from a box priced at nothing, watches the crate's cut scene whole
(swiping it open), closes the reveal and finds the top bar back and the guarantee counter at one. Then ten drawn at
once, the cut scene skipped: the counter is full as the service answered and the guarantee can be claimed."""

import json
import time

import _online
import _play
import _real_x

# Places on the 1280 x 720 window, from the authored layout.
LUCKY_BOX = (1000, 48)
OPEN_ONE, OPEN_TEN = (912, 640), (1128, 640)
CONFIRM = (748, 404)
SKIP = (1196, 48)
REVEAL_CLOSE = (520, 640)
SWIPE_FROM, SWIPE_TO = (640, 560), (640, 200)
# The guarantee slider's handle at a full counter, and the claim button beside it.
FULL_HANDLE, CLAIM = (762, 567), (896, 556)

BOX = {"id": 1, "name": "supply", "iconUrl": "", "gachas": [
    {"id": 7, "name": "Supply crate", "title": "Military supply crate", "currencyType": 1, "priceOne": 0,
     "priceTen": 0, "animationId": 0, "dropRateLegendary": 100,
     "guaranteeItem": {"guarantee": 10, "title": "Rifle crate", "items": [{"rarity": 4, "hardCurrency": 50}]},
     "items": [{"rarity": 4, "hardCurrency": 25}]}]}


class GachaWindowPlay(_real_x.RealWindow, _online.OnlineScenario, _online.WindowSignIn):
    REPORT_FOR = 120

    def bright(self, shot, x, y):
        _, _, rows = shot
        r, g, b = rows[y][x * 3:x * 3 + 3]
        return r + g + b

    def open_gacha_page(self):
        """Signs a new player in, with a survivor of its own, and opens the lucky box page from the lobby."""
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        service, url = self.start_service(lobby_port, game_port)
        service.send("row gacha " + json.dumps(BOX))
        self.assertIsNotNone(service.wait_for(r"row added to gacha", 10), service.text())
        # The account registered below is u1; with a survivor of its own, the lobby opens on the list, not on the
        # creation page.
        self.seed_character(service, "u1-marlow", "u1", "Marlow")
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))
        lobby = self.map_server("lobby", content, url, 0, lobby_port, "-channelId", "lobby-1")
        self.assertIsNotNone(lobby.wait_for(r"map server '.*' is listening on port", 60), lobby.text())
        self.start_game("--online", "--content", str(content), offline=False)
        self.sign_up_and_in()
        time.sleep(3)
        self.press(LUCKY_BOX, 3)
        return service

    def test_draw_one_and_watch_the_cut_scene(self):
        self.open_gacha_page()
        self.screenshot("gacha_page")
        self.press(OPEN_ONE)
        self.screenshot("gacha_confirm")
        self.press(CONFIRM, 0)
        # The crate drops in and waits for a swipe; a flick upwards lets it open.
        time.sleep(1.5)
        held = self.screenshot("gacha_cut_scene_held")
        opened = None
        for _ in range(3):
            self.swipe()
            opened = self.shot_until("gacha_cut_scene_opened",
                                     lambda shot: self.bright(shot, 640, 200) > self.bright(held, 640, 200) + 60)
            if opened:
                break
        # The legendary light rises behind the crate where the held scene was dark.
        self.assertIsNotNone(opened, "the swipe did not open the crate")
        time.sleep(2.5)
        self.screenshot("gacha_reveal")
        self.press(REVEAL_CLOSE, 0)
        # The top bar's Back button is drawn again at the top left, and the guarantee counter reads 1/10: its
        # slider's fill has grown from the left end.
        back = self.shot_until("gacha_after", lambda shot: self.bright(shot, 94, 44) > 100)
        self.assertIsNotNone(back, "the top bar did not come back")
        self.assertGreater(self.bright(back, 480, 567), 300)
        self.assert_no_error_logged()

    def test_draw_ten_and_skip_the_cut_scene(self):
        self.open_gacha_page()
        self.press(OPEN_TEN)
        self.screenshot("gacha_confirm_ten")
        self.press(CONFIRM, 1.5)
        scene = self.screenshot("gacha_ten_cut_scene")
        self.assertGreater(self.bright(scene, SKIP[0] - 46, SKIP[1] - 18), 120, "the cut scene's skip is not shown")
        self.press(SKIP, 2.5)
        # Ten entries slide in one after another; the last is in place well within a second and a half.
        self.screenshot("gacha_ten_reveal")
        self.press(REVEAL_CLOSE)
        back = self.shot_until("gacha_ten_after", lambda shot: self.bright(shot, 94, 44) > 100)
        self.assertIsNotNone(back, "the top bar did not come back")
        # The service counted ten draws: the counter is full, its handle at the right end of the slider, and the
        # guarantee can be claimed.
        self.assertGreater(self.bright(back, *FULL_HANDLE), 600)
        self.assertGreater(self.bright(back, *CLAIM), 350)
        self.assert_no_error_logged()

    def swipe(self):
        """A fast drag upwards over the crate, as a flick of the hand."""
        self.xdotool("mousemove", "--sync", *map(str, SWIPE_FROM))
        self.xdotool("mousedown", "1")
        for step in range(1, 9):
            y = SWIPE_FROM[1] + (SWIPE_TO[1] - SWIPE_FROM[1]) * step // 8
            self.xdotool("mousemove", str(SWIPE_FROM[0]), str(y))
            time.sleep(0.01)
        self.xdotool("mouseup", "1")

    def shot_until(self, name, test, seconds=5):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            time.sleep(0.25)
            shot = self.screenshot(name)
            if test(shot):
                return shot
        return None


if __name__ == "__main__":
    _play.main()
