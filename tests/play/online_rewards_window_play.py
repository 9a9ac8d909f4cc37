"""The lobby's day rewards in a real window, by pointer, against the stand-in services on loopback: a player whose
device last claimed both day rewards a year ago to the day signs in, and the daily reward panel shows by itself (a
claim of the same calendar day a year ago is not today's); a click claims the first day, whose reward shows; the
monthly table is asked for only once the daily panel is closed, and its panel's first day is claimed in turn. A day
later by the service's clock the Daily button opens the daily panel with the second day claimable, and it is claimed.
Then the lobby's battle pass button opens the season, whose first level's reward is claimed by a click. Once at
1280 x 720 and once at 960 x 540, with screenshots for a person to look at."""

import datetime
import json
import time

import _online
import _play
import _real_x

# Places on the 1280 x 720 window, from the authored layout (every panel is centred); 960 x 540 scales them.
DAY_ONE_CLAIM, DAY_TWO_CLAIM, GRANTED_CLOSE, DAILY_CLOSE = (268, 422), (392, 422), (640, 452), (1011, 480)
MONTHLY_CLAIM, MONTHLY_CLOSE = (871, 350), (1076, 104)
DAILY = (520, 48)
BATTLE_PASS, LEVEL_ONE_CLAIM, REWARD_CLOSE = (368, 48), (515, 212), (640, 396)
# The first level's highlight, lit while its free reward can be claimed.
LEVEL_ONE_LIT = (308, 210)
BUY_LEVELS, BUY_PLUS, BUY_CANCEL = (776, 633), (532 / 0.75, 186 / 0.75), (636, 501)


class OnlineRewardsWindowPlay(_real_x.RealWindow, _online.OnlineScenario, _online.WindowSignIn):
    SETTLE = 0
    REPORT_FOR = 150

    def received(self, service, path):
        """The bodies of the requests the user service has had on that path, in order."""
        self.asked = getattr(self, "asked", 0) + 1
        service.send(f"received {path}")
        line = service.wait_for(r"^received \S+ \d+$", 10, count=self.asked)
        self.assertIsNotNone(line, service.text())
        self.assertTrue(line.startswith(f"received {path} "), line)
        count = int(line.split()[-1])
        bodies = [line.split(" ", 2)[2] for line in service.lines if line.startswith(f"received-body {path} ")]
        return bodies[len(bodies) - count:] if count else []

    def claims(self, service):
        return [(body["tableId"], body["day"])
                for body in map(json.loads, self.received(service, "/daily-rewardining/claim"))]

    def claimed_a_year_ago(self):
        """The device's records of both day rewards say they were last claimed on this calendar day a year ago."""
        now = datetime.datetime.now()
        then = now.replace(year=now.year - 1, day=28) if (now.month, now.day) == (2, 29) else now.replace(
            year=now.year - 1)
        at = then.strftime("%Y-%m-%dT%H:%M:%S")
        self.data_dir.mkdir(parents=True, exist_ok=True)
        (self.data_dir / "preferences.json").write_text(json.dumps({
            "Daily": json.dumps({"lastTimeNotShow": "0001-01-01T00:00:00Z", "lastTimeClaim": at}),
            "Monthly": json.dumps({"lastTimeClaim": at})}))

    def sign_in_and_claim(self, size, suffix):
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        service, url = self.start_service(lobby_port, game_port)
        days = [{"tableId": "daily", "day": day, "title": f"{day * 10} Dollars", "softCurrency": day * 10}
                for day in range(1, 8)]
        month = [{"tableId": "monthly", "day": day, "title": "50 Dollars", "softCurrency": 50} for day in range(1, 29)]
        premium = [{"tableId": "monthly-premium", "day": day, "title": "5 pet shards", "petShard": 5}
                   for day in range(1, 29)]
        self.add_rows(service, "daily", days + month + premium)
        self.add_rows(service, "battle-pass", [{"tableId": "season-1", "maxExpLevel": 1000, "title": "Season",
                                                "remainingTime": 90061, "currencyType": 1,
                                                "currencyAmountPreLevel": 100}])
        self.add_rows(service, "battle-pass-reward",
                      [{"tableId": "season-1", "battlePassLevel": level, "rewardType": kind,
                        "description": f"{level * 50} Dollars" if kind == 0 else "Rifle skin",
                        "softCurrency": level * 50 if kind == 0 else 0} for level in range(1, 6) for kind in (0, 1)])
        # The account registered below is u1; with a survivor of its own, the lobby opens on the list, whose top row
        # holds the Daily and Battle pass buttons.
        self.seed_character(service, "u1-marlow", "u1", "Marlow")
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))
        lobby = self.map_server("lobby", content, url, 0, lobby_port, "-channelId", "lobby-1")
        self.assertIsNotNone(lobby.wait_for(r"map server '.*' is listening on port", 60), lobby.text())

        self.claimed_a_year_ago()
        self.start_game("--online", "--content", str(content), offline=False, size=size)
        self.sign_up_and_in()
        time.sleep(4)
        self.screenshot(f"rewards_daily_{suffix}")
        # The panel was due: it asked for its table by itself.
        self.assertEqual(len(self.received(service, "/daily-rewardining/daily")), 1)

        self.press(DAY_ONE_CLAIM, 2)
        self.screenshot(f"rewards_daily_claimed_{suffix}")
        self.assertEqual(self.claims(service), [("daily", 1)])
        self.press(GRANTED_CLOSE)
        # The monthly panel waits for the daily one to close.
        self.assertEqual(self.received(service, "/daily-rewardining/monthly"), [])
        self.press(DAILY_CLOSE, 3)
        self.screenshot(f"rewards_monthly_{suffix}")
        self.assertEqual(len(self.received(service, "/daily-rewardining/monthly")), 1)
        self.press(MONTHLY_CLAIM, 3)
        self.screenshot(f"rewards_monthly_claimed_{suffix}")
        self.assertEqual(self.claims(service), [("daily", 1), ("monthly", 1)])
        self.press(MONTHLY_CLOSE)
        self.screenshot(f"rewards_closed_{suffix}")
        # A day later by the service's clock, the lobby's button opens the panel (claimed today on this device, it is
        # not due by itself) with the second day open.
        service.send(f"clock {int(time.time() * 1000) + 86_400_000}")
        self.assertIsNotNone(service.wait_for(r"^clock \d+$", 10), service.text())
        self.press(DAILY, 3)
        self.screenshot(f"rewards_daily_next_day_{suffix}")
        self.assertEqual(len(self.received(service, "/daily-rewardining/daily")), 2)
        self.press(DAY_TWO_CLAIM, 2)
        self.screenshot(f"rewards_daily_second_claimed_{suffix}")
        self.assertEqual(self.claims(service), [("daily", 1), ("monthly", 1), ("daily", 2)])
        self.press(GRANTED_CLOSE)
        self.press(DAILY_CLOSE)

        self.press(BATTLE_PASS, 3)
        season = self.screenshot(f"rewards_battle_pass_{suffix}")
        self.assertGreater(self.lit(season, LEVEL_ONE_LIT), 400, "the first level's reward is not offered")
        self.press(LEVEL_ONE_CLAIM, 3)
        self.screenshot(f"rewards_battle_pass_claimed_{suffix}")
        self.press(REWARD_CLOSE)
        # The dialog offers two levels of the season; the purchase itself is another scenario's, so it is cancelled.
        self.press(BUY_LEVELS)
        self.press(BUY_PLUS)
        self.screenshot(f"rewards_battle_pass_buy_{suffix}")
        self.press(BUY_CANCEL)
        self.assert_no_error_logged()

    def test_the_daily_panel_shows_on_arrival_and_hands_over_to_the_monthly_one(self):
        self.sign_in_and_claim((1280, 720), "1280")

    def test_the_same_at_960_by_540(self):
        self.sign_in_and_claim((960, 540), "960")


if __name__ == "__main__":
    _play.main()
