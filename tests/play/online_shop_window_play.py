"""The lobby's shop in a real window, by pointer, against the stand-in services on loopback: a player whose survivor
holds 500 dollars signs in, the survivor stands in the lobby, the character list's Shop button opens the shop page,
and a click on an offer, Buy now and Yes buys it for 200 dollars: the status is asked first, the spend dialog
shows, the service sends the goods by mail, the mail notice shows and the list reloads with one purchase fewer
left. Once at 1280 x 720 and once at 960 x 540, with screenshots for a person to look at."""

import json
import re
import time

import _online
import _play
import _real_x

# Places on the 1280 x 720 window, from the authored layout; 960 x 540 scales them.
GUEST = (640, 458)
FIRST_OF_ONE = (302, 311)
OPEN_SHOP = (1146, 156)
BANDAGE_PACK = (640, 152)
BUY_NOW = (968, 438)
SPEND_YES = MAIL_OK = (812, 404)
BACK = (1112, 96)

OFFERS = [{"id": 1, "title": "Bandage pack", "description": "Five bandages.", "currencyType": 0,
           "currencyAmount": 200, "perUserLimit": 2, "items": ""},
          {"id": 3, "title": "Free ration", "currencyType": 0, "currencyAmount": 0}]


class OnlineShopWindowPlay(_real_x.RealWindow, _online.OnlineScenario):
    REPORT_FOR = 120

    def wait_log(self, pattern, seconds=30, count=1):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if len(re.findall(pattern, self.log())) >= count:
                return True
            time.sleep(0.2)
        return False

    def received_lines(self, service, path):
        self.asked = getattr(self, "asked", 0) + 1
        service.send(f"received {path}")
        line = service.wait_for(r"^received \S+ \d+$", 10, count=self.asked)
        self.assertIsNotNone(line, service.text())
        self.assertTrue(line.startswith(f"received {path} "), line)
        return line

    def received(self, service, path):
        """How many requests the user service has had on that path."""
        return int(self.received_lines(service, path).split()[-1])

    def received_bodies(self, service, path):
        count = self.received(service, path)
        bodies = [line.split(" ", 2)[2] for line in service.lines if line.startswith(f"received-body {path} ")]
        return [json.loads(body) for body in bodies[-count:]] if count else []

    def buy(self, size, suffix):
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        service, url = self.start_service(lobby_port, game_port)
        for offer in OFFERS:
            service.send("row shop " + json.dumps(offer))
        self.assertIsNotNone(service.wait_for(r"row added to shop", 10, count=len(OFFERS)), service.text())
        # The guest is u1; the database keeps its balances with the user, and the lobby hands them to the survivor.
        self.seed_character(service, "u1-marlow", "u1", "Marlow")
        service.send("row userCurrencies " + json.dumps({"UserId": "u1", "Currencies": {"softCurrency": 500}}))
        self.assertIsNotNone(service.wait_for(r"row added to userCurrencies", 10), service.text())
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))
        lobby = self.map_server("lobby" + suffix, content, url, 0, lobby_port, "-channelId", "lobby-1")
        self.assertIsNotNone(lobby.wait_for(r"map server '.*' is listening on port", 60), lobby.text())

        self.start_game("--online", "--content", str(content), offline=False, size=size)
        self.assertTrue(self.wait_log(r"The login panel is shown", 60), self.log()[-3000:])
        time.sleep(1)
        self.press(GUEST)
        self.assertTrue(self.wait_log(r"In the lobby", 60), self.log()[-3000:])
        time.sleep(4)
        self.screenshot("shop_lobby" + suffix)
        self.press(FIRST_OF_ONE, 3)
        self.screenshot("shop_lobby_chosen" + suffix)
        self.press(OPEN_SHOP, 3)
        self.screenshot("shop_page" + suffix)
        self.press(BANDAGE_PACK, 2)
        self.screenshot("shop_offer" + suffix)
        self.press(BUY_NOW, 2)
        self.screenshot("shop_spend_dialog" + suffix)
        self.press(SPEND_YES, 3)
        self.screenshot("shop_mail_notice" + suffix)
        # The purchase went out once, after Yes, for the signed-in user, and the list was asked for anew.
        bodies = self.received_bodies(service, "/shop/buy")
        self.assertEqual([(body["userId"], body["id"], body["amount"]) for body in bodies], [("u1", 1, 1)])
        self.assertEqual(self.received(service, "/shop"), 2, service.text())
        self.press(MAIL_OK, 1)
        # Back in the lobby, the survivor still stands there.
        self.press(BACK, 3)
        self.screenshot("shop_back_in_lobby" + suffix)
        self.assert_no_error_logged()

    def test_a_soft_currency_offer_is_bought_by_pointer(self):
        self.buy((1280, 720), "_1280")

    def test_the_same_at_960_by_540(self):
        self.buy((960, 540), "_960")


if __name__ == "__main__":
    _play.main()
