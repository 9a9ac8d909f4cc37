"""The lobby's missions and battle pass in a real window, by pointer, against the stand-in services on loopback: a
player with a survivor signs in; the service hears from a map server that the player's kills finished a mission, and
the missions page offers its reward, which a click claims. Then a battle pass level is bought in the buy-level dialog
and the reward of the level reached is claimed."""

import json
import time
import urllib.request

import _online
import _play
import _real_x

# Places on the 1280 x 720 window, from the authored layout.
MISSIONS, BATTLE_PASS = (152, 48), (324, 48)
MISSION_CLAIM, MISSIONS_REWARD_CLOSE, MISSIONS_BACK = (985, 168), (640, 396), (786, 622)
LEVEL_TWO_CLAIM, REWARD_CLOSE = (515, 277), (640, 396)
BUY_LEVELS, BUY = (776, 633), (812, 502)
# The second level's highlight, lit while its free reward can be claimed.
LEVEL_TWO_LIT = (308, 276)

QUEST = {"id": 31, "tag": "daily", "title": "Clear the road", "softCurrency": 120, "exp": 40,
         "tasks": [{"id": 311, "description": "Kill 3 zombies", "taskType": "kill", "conditionType": "monster",
                    "targetProgression": 3}]}
SEASON = {"tableId": "season-1", "maxExpLevel": 1000, "title": "Season", "remainingTime": 90061, "currencyType": 1,
          "currencyAmountPreLevel": 0}


class OnlineMissionsWindowPlay(_real_x.RealWindow, _online.OnlineScenario, _online.WindowSignIn):
    SETTLE = 0
    REPORT_FOR = 120

    def report_kills(self, url, user_id, amount):
        """What a map server sends when the player's kills count towards a mission."""
        body = json.dumps({"userId": user_id, "taskType": "kill", "conditionType": "monster", "targetdataId": "",
                           "amount": amount}).encode()
        request = urllib.request.Request(url.rstrip("/") + "/quest/update-progression", data=body, method="POST",
                                         headers={"Content-Type": "application/json",
                                                  "x-api-key": _online.USER_SECRET})
        with urllib.request.urlopen(request, timeout=10) as answer:
            self.assertEqual(answer.status, 200)

    def test_claim_a_reported_mission_and_a_bought_level(self):
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        service, url = self.start_service(lobby_port, game_port)
        self.add_rows(service, "quest", [QUEST])
        self.add_rows(service, "battle-pass", [SEASON])
        self.add_rows(service, "battle-pass-reward",
                      [{"tableId": "season-1", "battlePassLevel": level, "rewardType": kind,
                        "description": f"{level * 50} Dollars" if kind == 0 else "Rifle skin",
                        "softCurrency": level * 50 if kind == 0 else 0} for level in range(1, 4) for kind in (0, 1)])
        # The account registered below is u1; with a survivor of its own, the lobby opens on the list and a level is
        # bought for that survivor.
        self.seed_character(service, "u1-marlow", "u1", "Marlow")
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))
        lobby = self.map_server("lobby", content, url, 0, lobby_port, "-channelId", "lobby-1")
        self.assertIsNotNone(lobby.wait_for(r"map server '.*' is listening on port", 60), lobby.text())
        self.start_game("--online", "--content", str(content), offline=False)
        self.sign_up_and_in()
        time.sleep(3)

        self.report_kills(url, "u1", 3)
        self.press(MISSIONS, 3)
        # The reported kills finished the mission: its claim button is up, orange, at the end of its row.
        claimable = self.screenshot("missions_claimable")
        self.assertGreater(self.lit(claimable, (1036, 156)), 400, "the mission is not claimable")
        self.press(MISSION_CLAIM, 3)
        popup = self.screenshot("missions_claimed_reward")
        self.assertGreater(self.lit(popup, (480, 396)), 300, "no reward popup")
        self.press(MISSIONS_REWARD_CLOSE, 2)
        # The reload shows the mission claimed: the button is gone from the row.
        claimed = self.screenshot("missions_claimed")
        self.assertLess(self.lit(claimed, (1036, 156)), 200, "the mission is still claimable")
        self.press(MISSIONS_BACK, 2)
        self.assert_no_error_logged()

        self.press(BATTLE_PASS, 3)
        # At level 1 the second level's reward is out of reach: its claim button is dim.
        before = self.screenshot("battle_pass_level_one")
        self.press(BUY_LEVELS)
        buy = self.screenshot("battle_pass_buy")
        self.assertGreater(self.lit(buy, BUY), 350, "the level cannot be bought")
        self.press(BUY, 3)
        # The purchase closed the dialog and reloaded the season at level 2, whose reward can now be claimed.
        bought = self.screenshot("battle_pass_bought")
        self.assertGreater(self.lit(bought, LEVEL_TWO_LIT), self.lit(before, LEVEL_TWO_LIT) + 150)
        self.press(LEVEL_TWO_CLAIM, 3)
        reward = self.screenshot("battle_pass_level_two_reward")
        self.assertGreater(self.lit(reward, (480, 396)), 300, "no reward popup")
        self.press(REWARD_CLOSE, 2)
        claimed = self.screenshot("battle_pass_level_two_claimed")
        self.assertLess(self.lit(claimed, LEVEL_TWO_LIT), self.lit(bought, LEVEL_TWO_LIT) - 150,
                        "the level's reward is still claimable")
        self.assert_no_error_logged()


if __name__ == "__main__":
    _play.main()
