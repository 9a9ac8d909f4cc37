"""Two windows on one machine, a LAN host and its guest, each driven by the keys and clicks of its own input script.
The guest walks up to the host, aims at it and presses E: the player menu opens, and the guest asks for a trade.
The host accepts; each offers Dollars through the amount dialog, the guest also offers the machete from its bag,
both lock and confirm, and both bags and purses change once. Then the guest challenges the host to a duel from the same
menu, the host accepts and both see the count-down and the duel start. A shot in the count-down harms nobody; then the
guest shoots the host down, the guest is told it won and the host that it lost, and both kill feeds show the guest
killing the host. The host announces nothing: the guest joins it by its address. No error may be logged."""

import re

import _peers
import _play
import _windows
import lan_play

HOST_NAME, GUEST_NAME = lan_play.HOST_NAME, lan_play.GUEST_NAME
SOCIAL = re.compile(r"Social '(?P<label>[^']*)': dollars (?P<dollars>-?\d+), chat \[(?P<chat>.*)\], "
                    r"bubbles \[(?P<bubbles>.*)\], panels \[(?P<panels>.*)\], kill feed \[(?P<kills>.*)\]$", re.MULTILINE)

# A step's seconds count from the start of the script or from the last wait met, so the seconds after a wait rise.
# The guest walks up to the host in the camp, aims at it and presses E (held a moment: a press and release in one frame is no activation); the amounts go through the amount
# dialog.
GUEST_TRADES = """0.5 report guest-before
0.8 aim player
0 key-down w
0 await-near player 2.3
0 key-up w
0.4 aim player
0.8 key-down e
1.1 key-up e
0 await PlayerActivateMenu/Trade
0.3 report guest-menu
0.5 screenshot guest_player_menu.png
0.8 click PlayerActivateMenu/Trade
0 await Dealing/Buttons/OfferDollars
0.5 click Dealing/Buttons/OfferDollars
0 await InputDialog/Window/Field
0.4 click InputDialog/Window/Field
0.6 type 15
0.9 click InputDialog/Window/Buttons/Confirm
1.5 report guest-offered
1.7 tap i
2.3 mouse-move 495 462
2.5 mouse-down 0
2.6 mouse-up 0
0 await Offer
0.4 click Offer
1.0 tap i
1.4 report guest-offered-item
1.6 click Dealing/Buttons/Lock
7.0 click Dealing/Buttons/Confirm
7.5 screenshot guest_trade.png
11.0 report guest-traded
16.0 aim player
0.5 key-down e
0.8 key-up e
0 await PlayerActivateMenu/Duel
0.5 click PlayerActivateMenu/Duel
1.0 screenshot guest_duel_asked.png
1.2 report guest-duel-asked
0 await Duelling
0.5 screenshot guest_duel_count_down.png
0.8 report guest-count-down
1.0 aim player
1.2 mouse-down 0
1.3 mouse-up 0
3.0 report guest-held-fire
9.5 screenshot guest_duel_started.png
10.0 report guest-duelling
""" + "".join(
    "0 aim player\n0.2 mouse-down 0\n0.3 mouse-up 0\n0.55 mouse-down 0\n0.65 mouse-up 0\n0.9 mouse-down 0\n1.0 mouse-up 0\n"
    + ("1.2 tap r\n3.0 report guest-reloaded-" + str(v) + "\n" if v % 4 == 3 else "1.3 report guest-volley-" + str(v) + "\n")
    for v in range(8)) + """0.5 screenshot guest_duel_won.png
0.7 report guest-won
"""

# Open ground outside the camp: a duel is refused in its safe area.
DUEL = (0, -20)

# The host steps aside first, so that the guest does not arrive on top of it, then gives the guest the Dollars it
# offers once it comes near; after the trade it takes both out of the camp, as a game master may.
HOST_TRADES = f"""0 await-near player 4
0.3 say /give_sc Gus 100
0.5 report host-given
0 await DealingRequest/Buttons/Accept
0.5 click DealingRequest/Buttons/Accept
0 await Dealing/Buttons/OfferDollars
0.5 click Dealing/Buttons/OfferDollars
0 await InputDialog/Window/Field
0.4 click InputDialog/Window/Field
0.6 type 4
0.9 click InputDialog/Window/Buttons/Confirm
8.0 click Dealing/Buttons/Lock
9.0 screenshot host_trade.png
10.5 click Dealing/Buttons/Confirm
13.0 report host-traded
13.5 say /warp_character Hana abandoned_town {DUEL[0]} 0 {DUEL[1]}
13.8 say /warp_character Gus abandoned_town {DUEL[0] + 2.5} 0 {DUEL[1]}
0 await DuelRequest/Buttons/Accept
0.5 screenshot host_duel_request.png
0.8 click DuelRequest/Buttons/Accept
0 await Duelling
3.0 report host-held-fire
8.8 screenshot host_duel_started.png
9.0 report host-duelling
30.0 screenshot host_duel_lost.png
30.5 report host-lost
51.0 quit
"""


class TradeDuelPlay(_windows.WindowedPeers):
    def social(self, lines, label):
        found = [m for m in SOCIAL.finditer("".join(lines)) if m["label"] == label]
        self.assertTrue(found, f"no social report '{label}'")
        return found[-1]

    def test_a_trade_and_a_duel_by_hand_between_two_windows(self):
        self.logs = {}
        self.addCleanup(self.keep_shots)
        # The guest joins the host's address itself, so the host announces nothing.
        hosted = _play.content_hosting_on(self.folder, _peers.free_port())
        # The town allows no duels (the outskirts do): this copy lifts that, so that the duel follows the trade on
        # the same ground.
        town = hosted / "data/maps/abandoned_town.json"
        town.write_text(town.read_text().replace('"disableDueling": true', '"disableDueling": false'))
        # The result stays up until the guest has fired its last volley, so that its script meets it.
        duel = hosted / "ui/social/duel.json"
        duel.write_text(duel.read_text().replace('"Korvane.UIDueling", ', '"Korvane.UIDueling", "delayBeforeHideAfterEnd": 60, '))
        # So does the kill feed's line of the duel's end, so that both reports after it still find it drawn.
        hud = hosted / "ui/hud/gameplay_hud.json"
        feed = '"killNotifyPrefab": "#killLine:Korvane.UIKillNotify", "poolSize": 3,\n          "showDuration": 3}'
        self.assertIn(feed, hud.read_text())
        hud.write_text(hud.read_text().replace(feed, feed.replace('"showDuration": 3', '"showDuration": 60')))
        # A count-down of eight seconds, so that the guest's shot in it lands in it even on a slow machine, where
        # the window's events can reach the game a second or two late.
        init = hosted / "scenes/init.json"
        self.assertIn('"pickUpItemDistance"', init.read_text())
        init.write_text(init.read_text().replace('"pickUpItemDistance"',
                                                 '"duelingCountDownDuration": 8, "pickUpItemDistance"', 1))
        content = ["--content", str(hosted)]
        host_options = ["--host", "--character", HOST_NAME, *content]
        self.made_report("host-made", lan_play.MADE, host_options, "", "host")
        host_script = "0 await MenuButton\n0.5 say /sc 100\n0.8 key-down w\n1.8 key-up w\n2.2 report host-0\n" + HOST_TRADES
        host, host_lines = self.start_window("host", host_script, host_options, "")
        self.assertTrue(self.wait_for(host_lines, "Report 'host-0'", 90), self.failure_text("".join(host_lines)))
        guest_options = ["--join", "127.0.0.1", "--character", GUEST_NAME, *content]
        guest, guest_lines = self.start_window("guest", "0 await MenuButton\n" + GUEST_TRADES + "5.0 quit\n",
                                               guest_options, "")
        self.wait_window(guest, guest_lines, "the guest")
        # The host stays a while longer for a slow guest: once it has reported its loss, it is closed.
        self.wait_for(host_lines, "Report 'host-lost'", 60)
        self.close_window(host, host_lines, "the host")
        guest_log, host_log = "".join(guest_lines), "".join(host_lines)
        with self.explained(host_log + guest_log):
            self.assertIn("PlayerActivateMenu", self.social(guest_lines, "guest-menu")["panels"])
            after = int(self.social(guest_lines, "guest-traded")["dollars"])
            before = int(self.social(guest_lines, "guest-menu")["dollars"])
            # The guest pays the tax on what it offers: the machete's 3 Dollars.
            self.assertEqual((before, after), (100, 100 - 15 - 3 + 4))
            self.assertIn("Duelling", self.social(guest_lines, "guest-count-down")["panels"])
            for lines, label in ((guest_lines, "guest-duelling"), (host_lines, "host-duelling")):
                self.assertIn("Duelling", self.social(lines, label)["panels"], "both see the duel once it started")
            reports = {**self.reports(guest_lines), **self.reports(host_lines)}
            full = reports["host-traded"]["hp"]
            self.assertEqual(reports["host-held-fire"]["hp"], full, "a shot in the count-down harms nobody")
            self.assertEqual(reports["host-duelling"]["hp"], full, "nor after it, until the guest fires again")
            self.assertGreater(full, 0)
            self.assertEqual(reports["host-lost"]["hp"], 0, "the guest's shots brought the host down")
            self.assertIn("Duelling:Fight", self.social(guest_lines, "guest-duelling")["panels"])
            self.assertIn("Duelling:Win", self.social(guest_lines, "guest-won")["panels"], "the winner is told")
            self.assertIn("Duelling:Lose", self.social(host_lines, "host-lost")["panels"], "the loser is told")
            for lines, label in ((guest_lines, "guest-duelling"), (host_lines, "host-duelling")):
                self.assertEqual(self.social(lines, label)["kills"], "", "nobody fell before the duel's end")
            # The line shows the pistol that the guest fired, by its icon.
            for lines, label in ((guest_lines, "guest-won"), (host_lines, "host-lost")):
                self.assertEqual(self.social(lines, label)["kills"], f"{GUEST_NAME} > {HOST_NAME} with pistol",
                                 "the kill feed shows the duel's end once, with the weapon's icon")
            self.assertEqual(reports["guest-won"]["hp"], reports["guest-duelling"]["hp"], "the host never shot")
            host_after = int(self.social(host_lines, "host-traded")["dollars"])
            self.assertEqual(host_after, 100 - 4 + 15)
            self.assertIn("machete", reports["guest-offered-item"]["carried"], "offered, not yet given")
            self.assertNotIn("machete", reports["guest-traded"]["carried"])
            self.assertEqual(reports["guest-traded"]["entries"], reports["guest-offered-item"]["entries"] - 1)
            traded = re.search(r"Report 'host-traded': .*? bag \[(?P<bag>[^\]]*)\]", host_log)
            self.assertEqual(traded["bag"].split().count("machete*1"), 2, "a second machete beside the host's own")
            self.assert_no_logged_error(guest_log, "the guest")
            self.assert_no_logged_error(host_log, "the host")


if __name__ == "__main__":
    _play.main()
