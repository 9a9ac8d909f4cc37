"""The shop page's currency exchange in a real window, by pointer, against the stand-in services on loopback: a
survivor whose user holds 25 gold stands in the lobby; the shop's Exchange button opens the gold exchange, whose row
takes 10 gold for 100 dollars and 3 pet shards; Max sets the largest multiplier the balance pays (2) and Exchange
makes it on the lobby's map server, which takes 20 gold and gives 200 dollars and 6 pet shards in the database. A
second Exchange at the multiplier the screen went back to (1) is not sent: 5 gold pays none. Once at 1280 x 720 and
once at 960 x 540, with screenshots for a person to look at."""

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
BACK = (1112, 96)

ROW = {"currencyType": 1, "currencyAmount": 10, "softCurrency": 100, "petShard": 3}


class OnlineShopExchangeWindowPlay(_real_x.RealWindow, _online.OnlineScenario, _online.WindowSteps):
    REPORT_FOR = 120

    def balances(self, service):
        self.shown = getattr(self, "shown", 0) + 1
        service.send("show userCurrencies u1")
        line = service.wait_for(r"^userCurrencies u1: ", 10, count=self.shown)
        self.assertIsNotNone(line, service.text())
        return json.loads(line.split(": ", 1)[1])

    def exchange(self, size, suffix):
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        service, url = self.start_service(lobby_port, game_port)
        self.add_rows(service, "exchange-currency", [ROW])
        # The guest is u1; the database keeps its balances with the user, and the lobby hands them to the survivor.
        self.seed_character(service, "u1-marlow", "u1", "Marlow")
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
        self.press(BACK, 3)
        self.screenshot("exchange_back_in_lobby" + suffix)
        self.assert_no_error_logged()

    def test_a_gold_exchange_at_the_largest_multiplier_by_pointer(self):
        self.exchange((1280, 720), "_1280")

    def test_the_same_at_960_by_540(self):
        self.exchange((960, 540), "_960")


if __name__ == "__main__":
    _play.main()
