"""The lobby's shop in a real window, by pointer, against the stand-in services on loopback: a player whose survivor
holds 500 dollars signs in, the survivor stands in the lobby, the character list's Shop button opens the shop page,
and a click on an offer, Buy now and Yes buys it for 200 dollars: the status is asked first, the spend dialog
shows, the service sends the goods by mail, the mail notice shows and the list reloads with one purchase fewer
left. Once at 1280 x 720 and once at 960 x 540, with screenshots for a person to look at.

A store offer is bought through the scripted phone store: its receipt goes to the service, which cannot be reached,
so the purchase stays open; the next run of the same data folder is handed it again by the store, the service
checks it and only then is it finished. The lobby's premium sign shows for a user with a subscription alone."""

import json
import time

import _online
import _play
import _real_x

# Places on the 1280 x 720 window, from the authored layout; 960 x 540 scales them.
GUEST = (640, 458)
FIRST_OF_ONE = (302, 311)
# The premium sign's Shop button, lower by the ending line when the user has the subscription.
OPEN_SHOP = (1146, 156)
OPEN_SHOP_SUBSCRIBED = (1146, 186)
BANDAGE_PACK = (640, 152)
BUY_NOW = (968, 438)
SPEND_YES = MAIL_OK = (812, 404)
BACK = (1112, 96)

OFFERS = [{"id": 1, "title": "Bandage pack", "description": "Five bandages.", "currencyType": 0,
           "currencyAmount": 200, "perUserLimit": 2, "items": ""},
          {"id": 3, "title": "Free ration", "currencyType": 0, "currencyAmount": 0}]
# Bought with real money: the store knows its price, the service checks its receipt.
STORE_OFFERS = [{"id": 2, "title": "Supply crate", "description": "Gear for a week.", "currencyType": 9,
                 "iosDisplayPrice": "$0.99", "androidDisplayPrice": "$0.98", "items": ""}]
STORE_SCRIPT = {"kind": "Apple", "prices": {"2": "$4.99"}}
VALIDATE = "/iap-shop/validate"
# The premium sign's box on the lobby's character list (parts of the screen), and its "Premium member" gold.
PREMIUM_SIGN = (0.78, 0.11, 0.99, 0.33)


def gold(pixel):
    r, g, b = pixel
    return r > 200 and 140 < g < 215 and b < 130


class OnlineShopWindowPlay(_real_x.RealWindow, _online.OnlineScenario, _online.WindowSteps):
    SETTLE = 0
    REPORT_FOR = 120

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

    def environment(self, **extra):
        # The desktop has no phone store: the game's scripted one sells at the prices of this script.
        return super().environment(DRAVEL_STORE_SCRIPT=str(self.folder / "store_script.json"), **extra)

    def open_lobby(self, offers, size, suffix):
        """The stand-ins with these offers, a lobby, and u1, the guest, with Marlow holding 500 dollars; returns the
        service and the content."""
        (self.folder / "store_script.json").write_text(json.dumps(STORE_SCRIPT))
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        service, url = self.start_service(lobby_port, game_port)
        self.add_rows(service, "shop", offers)
        # The guest is u1; the database keeps its balances with the user, and the lobby hands them to the survivor.
        self.seed_character(service, "u1-marlow", "u1", "Marlow")
        service.send("row userCurrencies " + json.dumps({"UserId": "u1", "Currencies": {"softCurrency": 500}}))
        self.assertIsNotNone(service.wait_for(r"row added to userCurrencies", 10), service.text())
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))
        lobby = self.map_server("lobby" + suffix, content, url, 0, lobby_port, "-channelId", "lobby-1")
        self.assertIsNotNone(lobby.wait_for(r"map server '.*' is listening on port", 60), lobby.text())
        return service, content

    def sign_in_and_open_shop(self, content, size, suffix, shop=OPEN_SHOP):
        """Starts the game, signs in as the guest and opens the shop page with the premium sign's Shop button;
        returns the lobby's screenshot."""
        self.start_game("--online", "--content", str(content), offline=False, size=size)
        self.assertTrue(self.wait_log(r"The login panel is shown", 60), self.log()[-3000:])
        time.sleep(1)
        self.press(GUEST)
        self.assertTrue(self.wait_log(r"In the lobby", 60), self.log()[-3000:])
        time.sleep(4)
        lobby = self.screenshot("shop_lobby" + suffix)
        self.press(FIRST_OF_ONE, 3)
        self.screenshot("shop_lobby_chosen" + suffix)
        self.press(shop, 3)
        self.screenshot("shop_page" + suffix)
        return lobby

    def premium_gold(self, shot):
        """How many pixels of the premium sign show its gold "Premium member"."""
        return sum(1 for pixel in _real_x.region(shot[2], PREMIUM_SIGN, shot[:2]) if gold(pixel))

    def store_records(self, expected, seconds=20):
        """The scripted store's purchases in the data folder, as (transaction, finished, verification), once they
        are `expected` or the time is up."""
        path = self.data_dir / "scripted_store.json"
        end = time.monotonic() + seconds
        while True:
            records = json.loads(path.read_text())["records"] if path.exists() else []
            found = [(r["transactionId"], r["finished"], r["verification"]) for r in records]
            if found == expected or time.monotonic() > end:
                return found
            time.sleep(0.2)

    def buy(self, size, suffix):
        service, content = self.open_lobby(OFFERS, size, suffix)
        lobby = self.sign_in_and_open_shop(content, size, suffix)
        self.assertEqual(self.premium_gold(lobby), 0, "no subscription, no premium sign")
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

    def buy_in_store(self, size, suffix):
        service, content = self.open_lobby(STORE_OFFERS, size, suffix)
        self.add_rows(service, "subscription", [{"userId": "u1", "subId": "vip", "remainingTime": 90000,
                                                 "subContent": {"id": "vip"}}])
        self.add_rows(service, "broken", [{"path": VALIDATE, "unreachable": True}])
        lobby = self.sign_in_and_open_shop(content, size, "_store" + suffix, OPEN_SHOP_SUBSCRIBED)
        self.assertGreater(self.premium_gold(lobby), 20, "a subscriber's lobby shows the premium sign")
        self.assertTrue(self.wait_log(r"Store initialized successfully\.", 30), self.told())
        self.assertIn("[0]: 2 ($4.99)", self.log())
        self.press(BANDAGE_PACK, 2)
        self.screenshot("shop_store_offer" + suffix)
        self.press(BUY_NOW, 1)
        self.assertTrue(self.wait_log(r"Buy product with id:2 finished successfully\.", 30), self.told())
        time.sleep(2)
        self.screenshot("shop_store_unreachable" + suffix)
        # The receipt went out once and no answer came: the purchase stays open in the store.
        bodies = self.received_bodies(service, VALIDATE)
        self.assertEqual(bodies, [{"type": 0, "appleReceipt": "fake-store:2:t1"}])
        self.assertEqual(self.store_records([("t1", False, "")]), [("t1", False, "")])
        self.press(MAIL_OK, 1)
        self.quit_game()

        # The next start of the same data folder, the service back: the store hands the purchase over again as soon
        # as the shop registers its products, the service checks it, and then it is finished.
        self.add_rows(service, "broken", [{"path": VALIDATE, "mended": True}])
        self.logs.clear()
        self.sign_in_and_open_shop(content, size, "_store_again" + suffix, OPEN_SHOP_SUBSCRIBED)
        self.assertTrue(self.wait_log(r"Buy product with id:2 finished successfully\.", 30), self.told())
        self.assertEqual(self.store_records([("t1", True, "success")]), [("t1", True, "success")])
        time.sleep(1)
        self.screenshot("shop_store_delivered" + suffix)
        bodies = self.received_bodies(service, VALIDATE)
        self.assertEqual(bodies, [{"type": 0, "appleReceipt": "fake-store:2:t1"}] * 2)
        self.press(MAIL_OK, 1)
        self.screenshot("shop_store_after" + suffix)
        self.assert_no_error_logged()

    def test_a_soft_currency_offer_is_bought_by_pointer(self):
        self.buy((1280, 720), "_1280")

    def test_the_same_at_960_by_540(self):
        self.buy((960, 540), "_960")


    def test_a_store_offer_left_open_is_delivered_at_the_next_start(self):
        self.buy_in_store((1280, 720), "_1280")

    def test_the_store_offer_at_960_by_540(self):
        self.buy_in_store((960, 540), "_960")


if __name__ == "__main__":
    _play.main()
