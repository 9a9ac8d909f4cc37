"""A new player's first quarter hour, played by hand on the real window from the home screen: a survivor is made (a
blank name refused), a pile is taken by key and another by the "On the ground" list, Marta sells canned beans, the
hunger that follows is eaten away, the zombies are shot at, the character dies out on the street and comes back in the
camp, the game pauses, the language becomes German, and after a restart the game is still German. Nothing logs an
error on the way. The hunger comes sooner than in the game, so that the quarter hour fits in a few minutes."""

import json
import math
import time

import _play
import _real_x

# Where the home screen's, the character screens' and the game's controls are at 1280 x 720, in pixels.
SINGLE_PLAYER = (306, 402)
NAME_FIELD = (302, 478)
CREATE = (302, 536)
DIALOG_OK = (812, 404)
START = (302, 366)
TAKE_ALL = (1041, 522)
TRADE = (854, 404)
BEANS_ROW = (854, 440)
BUY = (968, 518)
CONFIRM = (812, 436)
TRADE_CLOSE = (980, 126)
BEANS_IN_BAG = (496, 172)
USE = (812, 538)
RESPAWN = (752, 438)
SETTINGS = (396, 503)
DEUTSCH = (652, 443)
SETTINGS_CLOSE = (941, 633)
RESUME = (912, 503)
# The words of the home screen's buttons, and the HUD's gauge names, as parts of the screen.
HOME_WORDS = (0.1, 0.5, 0.4, 0.8)
GAUGE_WORDS = (0.02, 0.78, 0.09, 0.96)

# The camp's south gate, where Marta stands inside; supplies lie beside the arrival, and the south houses' zombies
# come up the street from 20 m away.
ARRIVAL = (18, -10)
MARTA = (18, 1.2, -2)
STREET = (18, -19)
ZOMBIES = (18, -32)


def differing(a, b):
    return sum(1 for p, q in zip(a, b) if sum(abs(u - v) for u, v in zip(p, q)) > 60)


class FirstQuarterHourPlay(_real_x.RealWindow):
    CHARACTER = "Mara"
    REPORT_FOR = 420
    SETTLE = 0

    def content(self):
        content = self.town(ARRIVAL, monsters=True,
                            spots={"Supply Spawn Area": (ARRIVAL[0] + 1.5, ARRIVAL[1]),
                                   "South Houses Zombie Spawn Area": ZOMBIES})
        rule_file = content / "settings/survival_gameplay_rule.json"
        rule = json.loads(rule_file.read_text())
        # Hungry (under 40 food) some forty seconds in, and then losing 2 % of health a second.
        rule.update(foodDecreasePerSeconds=1.5, hpDecreaseRatePerSecondsWhenHungry=0.02)
        rule_file.write_text(json.dumps(rule))
        # What a quarter hour of looting and selling would have brought: enough for a can of beans.
        _play._set_instance_field(content, "startSoftCurrency", 40)
        return content

    def region(self, name, box):
        return _real_x.region(self.screenshot(name)[2], box, self.screen_size())

    def home_words(self, name):
        """The home screen's buttons, once they show."""
        return self.words_shown(name, HOME_WORDS)

    def test_the_first_quarter_hour(self):
        content = self.content()
        # One pile by E and one by the list: the automatic pick-up, which would take both, is off.
        self.pick_by_hand()
        self.start_game("--content", str(content), offline=False)
        english_home = self.home_words("quarter_home")
        self.click(*SINGLE_PLAYER)
        time.sleep(5)
        self.click(*CREATE)
        time.sleep(1)
        self.screenshot("quarter_blank_name")
        self.assertFalse(list(self.data_dir.glob("*.sav")), "a blank name makes no survivor")
        self.click(*DIALOG_OK)
        time.sleep(0.5)
        self.click(*NAME_FIELD)
        self.xdotool("type", "--delay", "60", self.CHARACTER)
        self.click(*CREATE)
        time.sleep(3)
        self.screenshot("quarter_survivors")
        self.click(*START)
        arrived = self.wait_for_play(90)
        self.assertEqual(arrived["name"], self.CHARACTER)
        start = self.wait_until(lambda r: r["x"] == ARRIVAL[0] and r["z"] == ARRIVAL[1], 60, "the arrival in the town")

        # Loot: one pile by E, the other by the list's Take all.
        self.tap("e")
        by_key = self.wait_until(lambda r: r["bag"] > start["bag"], 10, "a pile taken by E")
        self.tap("i")
        time.sleep(1)
        self.click(*TAKE_ALL)
        looted = self.wait_until(lambda r: r["bag"] > by_key["bag"], 10, "a pile taken by Take all")
        self.screenshot("quarter_looted")
        self.tap("i")
        time.sleep(0.5)

        # Marta sells a can of beans.
        self.walk_to((MARTA[0], MARTA[2]), within=2.0)
        self.talk_to(MARTA, "marta_greeting")
        self.click(*TRADE)
        self.wait_until(lambda r: r["dialog"] == "marta_shop", 10, "Marta's trade")
        def beans(report):
            return report["carried"].get("canned_beans", 0)

        # A click that lands while the list still settles is a player's click too early: the buy is tried again.
        for _ in range(3):
            self.click(*BEANS_ROW)
            time.sleep(0.8)
            self.click(*BUY)
            time.sleep(0.8)
            self.click(*CONFIRM)
            time.sleep(1.5)
            bought = self.report()
            if beans(bought) > beans(looted):
                break
        self.assertGreater(beans(bought), beans(looted), "the beans were not bought")
        self.screenshot("quarter_bought")
        self.click(*TRADE_CLOSE)
        time.sleep(0.5)

        # Hunger: health falls; beans stop it.
        hungry = self.wait_until(lambda r: r["hp"] < bought["hp"], 90, "the hunger")
        self.screenshot("quarter_hungry")
        self.tap("i")
        time.sleep(1)
        self.click(*BEANS_IN_BAG)
        time.sleep(0.8)
        self.click(*USE)
        fed = self.wait_until(lambda r: beans(r) < beans(bought), 10, "the beans eaten")
        time.sleep(3)
        self.assertGreaterEqual(self.report()["hp"], fed["hp"], "once fed, health no longer falls")
        self.tap("i")
        time.sleep(0.5)

        # A fight on the street south of the camp: the zombies come up it, and the player shoots at them.
        self.walk_to(STREET, within=1.5)
        aimed = self.aim_at((ZOMBIES[0], 1.1, ZOMBIES[1]), tolerance=4.0)
        for _ in range(5):
            self.click()
            time.sleep(0.4)
        # A click during a slow frame, or before the pistol is ready again, fires nothing: some shots are enough.
        self.wait_until(lambda r: r["ammo"] < aimed["ammo"], 10, "shots down the street")
        self.screenshot("quarter_fight")

        # Death out there, hungry again among the zombies, and the way back: in the camp, away from them.
        dead = self.wait_until(lambda r: r["hp"] <= 0, 180, "the death")
        time.sleep(4)
        self.screenshot("quarter_dead")
        self.click(*RESPAWN)
        back = self.wait_until(lambda r: r["hp"] > 0, 30, "the respawn")
        self.assertGreater(math.hypot(back["x"] - dead["x"], back["z"] - dead["z"]), 8,
                           "the character comes back away from where it died")

        # The pause menu, and German chosen in the settings.
        time.sleep(1)
        english_gauges = self.region("quarter_english", GAUGE_WORDS)
        self.tap("Escape")
        time.sleep(1)
        self.screenshot("quarter_paused")
        self.click(*SETTINGS)
        time.sleep(1)
        self.click(*DEUTSCH)
        time.sleep(0.8)
        self.screenshot("quarter_settings_german")
        self.click(*SETTINGS_CLOSE)
        time.sleep(0.5)
        self.click(*RESUME)
        time.sleep(1)
        german_gauges = self.region("quarter_german", GAUGE_WORDS)
        self.assertGreater(differing(english_gauges, german_gauges), 300, "the HUD's words change to German")
        self.quit_game()

        # After a restart the game speaks German from its home screen on.
        self.logs = []
        self.start_game("--content", str(content), offline=False)
        german_home = self.home_words("quarter_home_german")
        self.assertGreater(differing(english_home, german_home), 300, "the home screen is German after a restart")
        self.quit_game()


if __name__ == "__main__":
    _real_x._play.main()
