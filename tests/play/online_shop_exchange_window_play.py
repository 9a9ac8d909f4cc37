"""The shop page's exchanges in a real window, by pointer, against the stand-in services on loopback: a survivor
whose user holds 25 gold and who carries stacks of 3 and 9 bandages stands in the lobby. The shop's Exchange button
opens the gold exchange, whose row takes 10 gold for 100 dollars and 3 pet shards; Max sets the largest multiplier
the balance pays (2) and Exchange makes it on the lobby's map server, which takes 20 gold and gives 200 dollars and 6
pet shards in the database. A second Exchange at the multiplier the screen went back to (1) is not sent: 5 gold pays
none. Then the Items button opens the item exchange: a click on the bandages in the list chooses them, Max sets 2
exchanges of 5, and Exchange gives 3 bandages of the first stack and 7 of the second for 14 skin shards, the
character's record keeping 2. Last the Unlocks button opens the unlockable exchange, whose barbed frame the user has
progression 10 of: chosen by a click, Max sets 2 exchanges of 4, and Exchange takes 8 of it for 18 friend points. Once
at 1280 x 720 and once at 960 x 540, with screenshots for a person to look at."""

import json
import time

import _online
import _play
import _real_x

# Places on the 1280 x 720 window, from the authored layout; 960 x 540 scales them.
GUEST = (640, 458)
FIRST_OF_ONE = (302, 311)
OPEN_SHOP = (1146, 156)
OPEN_EXCHANGE = (586, 96)
MAX, EXCHANGE, CLOSE = (810, 260), (478, 552), (640, 552)
OPEN_ITEMS = (748, 96)
ITEM_SLOT, ITEM_MAX, ITEM_EXCHANGE, ITEM_CLOSE = (258, 172), (980, 322), (648, 540), (820, 540)
OPEN_UNLOCKS = (940, 96)
UNLOCK_ENTRY, UNLOCK_MAX, UNLOCK_EXCHANGE, UNLOCK_CLOSE = (300, 170), (980, 322), (648, 540), (820, 540)
BACK = (1112, 96)

ROW = {"currencyType": 1, "currencyAmount": 10, "softCurrency": 100, "petShard": 3}
# The content's item "bandage", as the game derives its id from its name.
BANDAGE = -2072273936
ITEM_ROW = {"dataId": "bandage", "itemAmount": 5, "skinShard": 7}
# The content's frame "barbed_frame" (type 1), of which the user has progression 10.
BARBED_FRAME = 347508240
UNLOCK_ROW = {"type": 1, "dataId": "barbed_frame", "progression": 4, "friendCurrency": 9}


class OnlineShopExchangeWindowPlay(_real_x.RealWindow, _online.OnlineScenario, _online.WindowSteps):
    SETTLE = 0
    REPORT_FOR = 120

    def balances(self, service):
        self.shown = getattr(self, "shown", 0) + 1
        service.send("show userCurrencies u1")
        line = service.wait_for(r"^userCurrencies u1: ", 10, count=self.shown)
        self.assertIsNotNone(line, service.text())
        return json.loads(line.split(": ", 1)[1])

    def exchange_by_hand(self, name, panel, entry, most, exchange):
        """Opens an exchange panel, chooses its entry, takes the largest multiplier and exchanges, pictured at each
        step."""
        self.press(panel, 3)
        self.screenshot(name.replace("exchange", "exchange_open", 1))
        self.press(entry, 3)
        self.screenshot(name.replace("exchange", "exchange_chosen", 1))
        self.press(most, 1)
        self.screenshot(name.replace("exchange", "exchange_at_max", 1))
        self.press(exchange, 3)
        self.screenshot(name.replace("exchange", "exchange_made", 1))

    def exchange(self, size, suffix):
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        service, url = self.start_service(lobby_port, game_port)
        self.add_rows(service, "exchange-currency", [ROW])
        self.add_rows(service, "exchange-item", [ITEM_ROW])
        self.add_rows(service, "exchange-unlockable", [UNLOCK_ROW])
        self.add_rows(service, "unlockable-content",
                      [{"userId": "u1", "type": 1, "dataId": BARBED_FRAME, "progression": 10, "unlocked": False}])
        # The guest is u1; the database keeps its balances with the user, and the lobby hands them to the survivor.
        self.seed_character(service, "u1-marlow", "u1", "Marlow",
                            NonEquipItems=[{"id": "i-1", "dataId": BANDAGE, "level": 1, "amount": 3},
                                           {"id": "i-2", "dataId": BANDAGE, "level": 1, "amount": 9}])
        service.send("row userCurrencies " + json.dumps({"UserId": "u1", "Currencies": {"hardCurrency": 25}}))
        self.assertIsNotNone(service.wait_for(r"row added to userCurrencies", 10), service.text())
        before = self.balances(service)
        self.assertEqual((before["hardCurrency"], before["softCurrency"], before["petShard"]), (25, 0, 0))
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))
        lobby = self.map_server("lobby" + suffix, content, url, 0, lobby_port, "-channelId", "lobby-1")
        self.assertIsNotNone(lobby.wait_for(r"map server '.*' is listening on port", 60), lobby.text())

        self.start_game("--online", "--content", str(content), offline=False, size=size)
        self.assertTrue(self.wait_log(r"The login panel is shown", 60), self.log()[-3000:])
        time.sleep(1)
        self.press(GUEST)
        self.assertTrue(self.wait_log(r"In the lobby", 60), self.log()[-3000:])
        time.sleep(4)
        self.press(FIRST_OF_ONE, 3)
        self.press(OPEN_SHOP, 3)
        self.press(OPEN_EXCHANGE, 3)
        self.screenshot("exchange_open" + suffix)
        self.press(MAX, 1)
        self.screenshot("exchange_at_max" + suffix)
        self.press(EXCHANGE, 3)
        self.screenshot("exchange_made" + suffix)
        after = self.balances(service)
        self.assertEqual((after["hardCurrency"], after["softCurrency"], after["petShard"]), (5, 200, 6), after)
        # Back at multiplier 1, the 5 gold left pay no exchange: the press sends nothing.
        self.press(EXCHANGE, 3)
        self.assertEqual(self.balances(service), after)
        self.press(CLOSE, 1)

        self.exchange_by_hand("item_exchange" + suffix, OPEN_ITEMS, ITEM_SLOT, ITEM_MAX, ITEM_EXCHANGE)
        # Twice five bandages, three from the first stack and seven from the second, for twice seven skin shards.
        self.assertEqual(self.balances(service)["skinShard"], 14)
        service.send("show characters u1-marlow")
        line = service.wait_for(r"^characters u1-marlow: ", 10)
        self.assertIsNotNone(line, service.text())
        items = json.loads(line.split(": ", 1)[1])["NonEquipItems"]
        self.assertEqual([(item["id"], item["amount"]) for item in items if item.get("dataId") == BANDAGE],
                         [("i-2", 2)], items)
        self.press(ITEM_CLOSE, 1)

        self.exchange_by_hand("unlock_exchange" + suffix, OPEN_UNLOCKS, UNLOCK_ENTRY, UNLOCK_MAX, UNLOCK_EXCHANGE)
        # Twice four of the frame's ten, for twice nine friend points.
        self.assertEqual(self.balances(service)["friendCurrency"], 18)
        service.send("received /unlockable-content/change-progression/u1")
        self.assertIsNotNone(service.wait_for(r"^received /unlockable-content/change-progression/u1 1$", 10),
                             service.text())
        body = next(json.loads(line.split(" ", 2)[2]) for line in service.lines
                    if line.startswith("received-body /unlockable-content/change-progression/u1 "))
        self.assertEqual((body["type"], body["dataId"], body["progression"]), (1, BARBED_FRAME, -8))
        self.press(UNLOCK_CLOSE, 1)
        self.press(BACK, 3)
        self.screenshot("exchange_back_in_lobby" + suffix)
        self.assert_no_error_logged()

    def test_a_gold_exchange_at_the_largest_multiplier_by_pointer(self):
        self.exchange((1280, 720), "_1280")

    def test_the_same_at_960_by_540(self):
        self.exchange((960, 540), "_960")


if __name__ == "__main__":
    _play.main()
