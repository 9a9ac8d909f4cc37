"""Every screen a new player meets in the first quarter hour, opened one by one by a player's hands on the real window
at 1280 x 720 and at 960 x 540, in English and in German: home, a new survivor (and the blank name refused), the
survivors, the HUD, the inventory beside a pile on the ground, an item's detail, the character page, the skills, the
crafting, Marta's dialog, her trade table and its confirmation, the pause menu, the settings and the word of a death.
Each is saved under the screenshots' folder for a person to look at; the scenario checks that the modal panels shade
the HUD's gauges and that the home screen's words change with the language."""

import json
import time

import _real_x

# Where the controls are, as parts of the screen: the screens scale with the window.
SINGLE_PLAYER = (306 / 1280, 402 / 720)
NAME_FIELD = (302 / 1280, 478 / 720)
CREATE = (302 / 1280, 536 / 720)
DIALOG_OK = (812 / 1280, 404 / 720)
TRADE = (854 / 1280, 404 / 720)
BEANS_ROW = (854 / 1280, 440 / 720)
BUY = (968 / 1280, 518 / 720)
BEANS_IN_BAG = (496 / 1280, 172 / 720)
SETTINGS = (396 / 1280, 503 / 720)
SETTINGS_CLOSE = (941 / 1280, 633 / 720)
RESUME = (912 / 1280, 503 / 720)
# The HUD's Water gauge at the lower left, and the words of the home screen's buttons.
WATER_GAUGE = (0.1, 0.92, 0.2, 0.95)
HOME_WORDS = (0.1, 0.5, 0.4, 0.8)

ARRIVAL = (18, -10)
# The game master's word that ends the character's life, typed in the chat once the other screens are seen.
DEATH_WORD = "/suicide"
MARTA = (18, 1.2, -2)


def blue_fill(pixels):
    """How many of `pixels` are of the Water gauge's blue fill."""
    return sum(1 for r, g, b in pixels if b > 180 and r < 110 and 110 < g < 180)


class QuarterHourScreensPlay(_real_x.RealWindow):
    CHARACTER = "Mara"
    REPORT_FOR = 150
    SETTLE = 0

    def shot_name(self, name):
        size = self.screen_size()
        return f"screens_{size[0]}x{size[1]}_{self.language.lower()}_{name}"

    def shot(self, name):
        return self.screenshot(self.shot_name(name))[2]

    def front_screens(self, content):
        self.start_game("--content", str(content), offline=False, size=self.size)
        home = self.words_shown(self.shot_name("home"), HOME_WORDS)
        self.click(*SINGLE_PLAYER)
        time.sleep(5)
        self.shot("create")
        self.click(*CREATE)
        time.sleep(1)
        self.shot("blank_name")
        self.click(*DIALOG_OK)
        time.sleep(0.5)
        self.click(*NAME_FIELD)
        self.xdotool("type", "--delay", "60", self.CHARACTER)
        self.click(*CREATE)
        time.sleep(3)
        self.shot("survivors")
        self.quit_game()
        return home

    def game_screens(self, content):
        self.start_game("--content", str(content), size=self.size)
        self.wait_until(lambda r: r["x"] == ARRIVAL[0] and r["z"] == ARRIVAL[1], 60, "the arrival in the town")
        time.sleep(1)
        self.assertGreater(self.water(self.shot("hud")), 50, "the Water gauge shows on the HUD")
        self.tap("i")
        time.sleep(1)
        self.shot("inventory")
        self.click(*BEANS_IN_BAG)
        time.sleep(0.8)
        self.shot("item_detail")
        self.tap("Escape")
        time.sleep(0.5)
        for key, name in (("p", "character"), ("k", "skills"), ("o", "crafting")):
            self.tap(key)
            time.sleep(0.8)
            self.shot(name)
            self.tap(key)
            time.sleep(0.5)

        self.walk_to((MARTA[0], MARTA[2]), within=2.0)
        self.talk_to(MARTA, "marta_greeting")
        time.sleep(0.5)
        self.shot("marta")
        self.click(*TRADE)
        self.wait_until(lambda r: r["dialog"] == "marta_shop", 10, "Marta's trade")
        time.sleep(0.5)
        self.shot("trade")
        self.click(*BEANS_ROW)
        time.sleep(0.5)
        self.click(*BUY)
        time.sleep(0.8)
        self.shot("buy")
        self.tap("Escape")
        time.sleep(0.3)
        self.tap("Escape")
        self.wait_until(lambda r: r["dialog"] == "none", 10, "the trade shut")
        time.sleep(0.5)

        # The modal panels: the pause menu, the settings, and the word of a death. Each shades the HUD behind it.
        self.tap("Escape")
        time.sleep(1)
        self.assertLess(self.water(self.shot("paused")), 20, "the Water gauge shows bright beside the pause menu")
        self.click(*SETTINGS)
        time.sleep(1)
        self.assertLess(self.water(self.shot("settings")), 20, "the Water gauge shows bright beside the settings")
        self.click(*SETTINGS_CLOSE)
        time.sleep(0.5)
        self.click(*RESUME)
        time.sleep(0.5)
        # Enter opens the chat's typing line, the word is typed key by key, and Enter sends it.
        self.tap("Return")
        time.sleep(0.3)
        self.xdotool("type", "--delay", "40", DEATH_WORD)
        time.sleep(0.3)
        self.tap("Return")
        self.wait_until(lambda r: r["hp"] <= 0, 30, "the death")
        time.sleep(2)
        self.assertLess(self.water(self.shot("dead")), 20, "the Water gauge shows bright beside the word of a death")
        self.quit_game()

    def water(self, rows):
        return blue_fill(_real_x.region(rows, WATER_GAUGE, self.screen_size()))

    def screens(self, size):
        self.size = size
        content = self.town(ARRIVAL, spots={"Supply Spawn Area": (ARRIVAL[0] + 1.5, ARRIVAL[1])})
        homes = {}
        for language in ("EN", "DE"):
            self.language = language
            self.start_in_folder(language)
            homes[language] = self.front_screens(content)
            self.game_screens(content)
        differing = sum(1 for p, q in zip(homes["EN"], homes["DE"]) if sum(abs(u - v) for u, v in zip(p, q)) > 60)
        self.assertGreater(differing, 300, "the home screen's words change with the language")

    def start_in_folder(self, language):
        self.data_dir = self.folder / f"data_{language}"
        self.data_dir.mkdir(exist_ok=True)
        (self.data_dir / "preferences.json").write_text(json.dumps({"USER_LANG": language}))

    def test_screens_at_1280x720(self):
        self.screens((1280, 720))

    def test_screens_at_960x540(self):
        self.screens((960, 540))


if __name__ == "__main__":
    _real_x._play.main()
