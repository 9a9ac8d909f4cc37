"""The lobby's lucky box in a real window, by pointer, against the stand-in services on loopback: a new player signs
in, opens the gacha page from the lobby, draws one from a box priced at nothing, watches the crate's cut scene whole
(swiping it open), closes the reveal and finds the top bar back and the guarantee counter at one."""

import json
import re
import time

import _online
import _play
import _real_x

# Places on the 1280 x 720 window, from the authored layout.
USERNAME, PASSWORD, SIGN_IN = (640, 204), (640, 268), (640, 332)
CREATE_ACCOUNT = (640, 520)
REG_USERNAME, REG_PASSWORD, REG_CONFIRM = (640, 154), (640, 282), (640, 346)
GENDER_NEXT, REGISTER = (824, 468), (640, 530)
LUCKY_BOX = (1000, 48)
OPEN_ONE = (912, 640)
CONFIRM = (748, 404)
REVEAL_CLOSE = (520, 640)
SWIPE_FROM, SWIPE_TO = (640, 560), (640, 200)

BOX = {"id": 1, "name": "supply", "iconUrl": "", "gachas": [
    {"id": 7, "name": "Supply crate", "title": "Military supply crate", "currencyType": 1, "priceOne": 0,
     "priceTen": 0, "animationId": 0, "dropRateLegendary": 100,
     "guaranteeItem": {"guarantee": 10, "title": "Rifle crate", "items": [{"rarity": 4, "hardCurrency": 50}]},
     "items": [{"rarity": 4, "hardCurrency": 25}]}]}


class GachaWindowPlay(_real_x.RealWindow, _online.OnlineScenario, _online.WindowSteps):
    REPORT_FOR = 120

    def type(self, at, text):
        self.click(*at)
        time.sleep(0.3)
        self.xdotool("type", "--delay", "40", text)
        time.sleep(0.3)

    def bright(self, shot, x, y):
        _, _, rows = shot
        r, g, b = rows[y][x * 3:x * 3 + 3]
        return r + g + b

    def test_draw_one_and_watch_the_cut_scene(self):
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
        self.assertTrue(self.wait_log(r"The login panel is shown", 60), self.log()[-3000:])
        time.sleep(1)
        self.click(*CREATE_ACCOUNT)
        time.sleep(1)
        self.type(REG_USERNAME, "marlow")
        self.type(REG_PASSWORD, "Secret1")
        self.type(REG_CONFIRM, "Secret1")
        self.click(*GENDER_NEXT)
        time.sleep(0.5)
        self.click(*REGISTER)
        self.assertTrue(self.wait_log(r"The login panel is shown", 20, count=2), self.log()[-3000:])
        time.sleep(1)
        self.type(USERNAME, "marlow")
        self.type(PASSWORD, "Secret1")
        self.click(*SIGN_IN)
        self.assertTrue(self.wait_log(r"In the lobby", 60), self.log()[-3000:])
        time.sleep(3)

        self.click(*LUCKY_BOX)
        time.sleep(3)
        self.screenshot("gacha_page")
        self.click(*OPEN_ONE)
        time.sleep(1)
        self.screenshot("gacha_confirm")
        self.click(*CONFIRM)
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
        self.click(*REVEAL_CLOSE)
        # The top bar's Back button is drawn again at the top left, and the guarantee counter reads 1/10: its
        # slider's fill has grown from the left end.
        back = self.shot_until("gacha_after", lambda shot: self.bright(shot, 94, 44) > 100)
        self.assertIsNotNone(back, "the top bar did not come back")
        self.assertGreater(self.bright(back, 480, 567), 300)
        self.assertEqual(re.findall(r"^[\d:.]+ error .*$", self.log(), re.M), [])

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
