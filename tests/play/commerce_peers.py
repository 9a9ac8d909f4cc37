"""A host and a guest process in the town and its outskirts: the host drives the old car with the guest beside it and
both get off; both go through the road portal with their bags; a duel that the loser ends by running into the
safe area; a deal of items and currency, taxed; a shop whose second entry the guest buys."""

import math
import time

import _peers
from _play import Scenario, main

CAR_STAND = (14.0, -11.5)  # beside the old car, south of the camp
DRIVE_TO = (26.0, -14.0)
ROAD_CORNER = (37.0, -9.5)
TOWN_PORTAL = (40.0, -4.0)
OUTSKIRTS_PORTAL = (-64.0, 30.0)
TOWN_ARRIVAL = (38.0, -4.0)
OUTSKIRTS_ARRIVAL = (-60.0, 30.0)
DUEL_GROUND = (-46.0, 22.0)
SAFE_AREA = (-60.0, 30.0)
CAMP = (12.0, -4.0)  # the fire station camp, a safe area
SCHOOL_YARD = (28.0, 60.0)  # far north of the road, out of the zombies' sight


def flat(a, b):
    return math.hypot(a[0] - b[0], a[-1] - b[-1])


def trade_state(peer, timeout=10):
    since = len(peer.lines)
    peer.send("trade-state")
    return peer.event("trade_state", timeout, since)


def until(peer, predicate, timeout=20, interval=0.2):
    """Trade states until one satisfies the predicate; returns it, or the last one."""
    deadline = time.monotonic() + timeout
    line = None
    while time.monotonic() < deadline:
        line = trade_state(peer)
        if line and predicate(line):
            return line
        time.sleep(interval)
    return line


def bag(line):
    totals = {}
    for entry in line["bag"]:
        if entry["item"]:
            totals[entry["item"]] = totals.get(entry["item"], 0) + entry["amount"]
    return totals


def car(line):
    return next((v for v in line["vehicles"] if v["title"] == "Old Car"), None)


class CommerceBetweenPeers(Scenario):
    def setUp(self):
        super().setUp()
        # Piles are placed at random about their points at each start, and the arrivals by the road (the gear of the
        # house on the corner) and on the outskirts (the forecourt's supplies) may fall within reach of one: picked
        # up by itself, it would change a bag that is compared across a warp or a deal. Both pick up by hand.
        for name in ("Hostess", "Guest"):
            self.pick_by_hand(self.folder / name)
        self.host, self.guest = _peers.start_pair(self)
        seen = self.guest.watch(lambda r: r["self"] and _peers.character_named(r, "Hostess"), timeout=30)
        self.assertTrue(seen and seen["self"], "the guest has no character")

    def transcript(self, peer):
        return "\n".join(peer.transcript[-30:])[-6000:]

    def keep_alive(self, peer):
        """The road's zombies bite: the host keeps the walker standing, as a game master would. One that they had
        killed refuses to move until its own copy hears of the hit points given back: so that is waited for."""
        self.assertTrue(self.host.ask(f"server-set {peer.name} hp 100")["ok"])
        standing = peer.watch(lambda r: r["self"] and not r["self"]["dead"], timeout=10)
        self.assertTrue(standing and standing["self"] and not standing["self"]["dead"], f"{peer.name} stays dead")

    @staticmethod
    def around(peer, spot):
        """Who stands within three metres of that spot, as the peer sees it."""
        report = peer.report()
        near = [(c["name"] or c["kind"], [round(v, 2) for v in c["position"][::2]]) for c in report["characters"]
                if flat(c["position"], spot) < 3.0]
        return f"{peer.name} sees near {spot}: {near}"

    def walk(self, peer, target, within=1.2, timeout=40):
        # As a player clicks again: a move is dropped while the character cannot move (a zombie's hit), and a zombie
        # in the way stops it; so the move is sent again every few seconds until the character is there.
        deadline = time.monotonic() + timeout
        line = None
        while time.monotonic() < deadline:
            self.keep_alive(peer)
            self.assertTrue(peer.ask(f"move {target[0]} {target[1]}")["ok"])
            line = until(peer, lambda s: flat(s["position"], target) < within, timeout=3.0)
            if flat(line["position"], target) < within:
                break
        self.assertLess(flat(line["position"], target), within,
                        f"{peer.name} did not get to {target}; {self.around(peer, target)}:\n{self.transcript(peer)}")
        return line

    def walk_both(self, target, within, timeout=40):
        # Together, the guest a little south of the host (away from the brick house), so that neither waits alone.
        # The guest's way passes the host's spot: a guest whose move a zombie's hit dropped stood there, and the host
        # walked into it for as long as it waited alone. So each walk that has not arrived is asked again every few
        # seconds until both have.
        targets = {self.host.name: target, self.guest.name: (target[0], target[1] - 1.2)}
        walking = [self.host, self.guest]
        deadline = time.monotonic() + timeout
        while walking and time.monotonic() < deadline:
            self.send_zombies_off()
            for peer in walking:
                self.keep_alive(peer)
                self.assertTrue(peer.ask(f"move {targets[peer.name][0]} {targets[peer.name][1]}")["ok"])
            asked = time.monotonic()
            while walking and time.monotonic() < asked + 3.0:
                walking = [peer for peer in walking
                           if flat(trade_state(peer)["position"], targets[peer.name]) >= within]
                time.sleep(0.2)
        for peer in (self.host, self.guest):
            self.walk(peer, targets[peer.name], within=within, timeout=10)

    def send_zombies_off(self, reach=8.0):
        """The road's zombies beset the two on the way, and a bitten walker stops at each bite: the host sets those
        within `reach` of either down in the school yard, as a game master would clear the way."""
        report = self.host.report()
        walkers = [report["self"], _peers.character_named(report, self.guest.name)]
        for zombie in report["characters"]:
            if zombie["kind"] == "monster" and not zombie["dead"] and any(
                    w and flat(zombie["position"], w["position"]) < reach for w in walkers):
                self.host.ask(f"place-monster {zombie['id']} {SCHOOL_YARD[0]} {SCHOOL_YARD[1]}")

    def ids(self):
        return trade_state(self.host)["id"], trade_state(self.guest)["id"]

    def test_riding_warping_duelling_dealing_and_vending(self):
        self.ride()
        self.warp_out()
        self.deal()
        self.vend()
        self.assertNotIn(" error ", self.host.log())
        self.assertIsNone(self.host.process.poll(), "the host ended")

    def ride(self):
        host, guest = self.host, self.guest
        line = until(host, lambda s: car(s) is not None)
        vehicle = car(line)
        self.assertIsNotNone(vehicle, "no old car in the town")
        start = vehicle["position"]
        self.walk(host, CAR_STAND)
        self.walk(guest, (CAR_STAND[0] + 1.5, CAR_STAND[1]))
        host_id, guest_id = self.ids()

        self.assertTrue(host.ask(f"ride {vehicle['id']} 0")["ok"])
        seated = until(host, lambda s: s["riding"] and car(s)["seats"][0] == host_id)
        self.assertEqual(seated["riding"]["seat"], 0, self.transcript(host))
        self.assertTrue(guest.ask(f"ride {vehicle['id']} 1")["ok"])
        both = until(guest, lambda s: s["riding"] and car(s)["seats"][:2] == [host_id, guest_id])
        self.assertEqual(both["riding"], {"vehicle": vehicle["id"], "seat": 1}, self.transcript(guest))
        self.assertEqual(car(until(host, lambda s: car(s)["seats"][1] == guest_id))["seats"], [host_id, guest_id, 0])

        # A rider cannot take another seat, nor its own again.
        self.assertTrue(guest.ask(f"ride {vehicle['id']} 2")["ok"])
        self.assertTrue(guest.ask(f"ride {vehicle['id']} 1")["ok"])
        time.sleep(1.0)
        again = trade_state(guest)
        self.assertEqual(car(again)["seats"], [host_id, guest_id, 0])
        self.assertEqual(again["riding"]["seat"], 1)

        # The host drives; the car and both riders go, on both sides.
        self.assertTrue(host.ask(f"move {DRIVE_TO[0]} {DRIVE_TO[1]}")["ok"])
        driven = until(host, lambda s: flat(car(s)["position"], DRIVE_TO) < 2.0, timeout=30)
        self.assertLess(flat(car(driven)["position"], DRIVE_TO), 2.0, f"the car did not go:\n{self.transcript(host)}")
        self.assertLess(flat(driven["position"], car(driven)["position"]), 2.0, "the driver stayed behind")
        carried = until(guest, lambda s: flat(car(s)["position"], DRIVE_TO) < 2.5, timeout=15)
        self.assertLess(flat(car(carried)["position"], DRIVE_TO), 2.5, "the guest does not see the car go")
        self.assertLess(flat(carried["position"], car(carried)["position"]), 2.0, "the passenger stayed behind")
        self.assertGreater(flat(carried["position"], start), 6.0)

        # Both get off beside the car, which stays where it was driven.
        for peer in (guest, host):
            self.assertTrue(peer.ask("get-off")["ok"])
        parked = car(until(host, lambda s: car(s)["seats"] == [0, 0, 0]))["position"]
        for peer in (host, guest):
            off = until(peer, lambda s: s["riding"] is None and car(s)["seats"] == [0, 0, 0]
                        and flat(s["position"], parked) > 1.0)
            self.assertIsNone(off["riding"], f"{peer.name} still rides:\n{self.transcript(peer)}")
            self.assertEqual(car(off)["seats"], [0, 0, 0])
            self.assertLess(flat(off["position"], parked), 4.0)
            self.assertGreater(flat(off["position"], parked), 1.0, f"{peer.name} was left in the car")
        # The guest's copy of the car settles where the host parked it.
        seen = until(guest, lambda s: flat(car(s)["position"], parked) < 0.3, timeout=10)
        self.assertLess(flat(car(seen)["position"], parked), 0.3, "the guest's car is not where it was parked")

    def warp_out(self):
        host, guest = self.host, self.guest
        self.assertTrue(host.ask("give Guest water_bottle 2")["ok"])
        bags = {peer.name: bag(until(peer, lambda s: bag(s))) for peer in (host, guest)}
        bags["Guest"] = bag(until(guest, lambda s: bag(s).get("water_bottle", 0) >= 2))

        # Through the road portal: the host takes the game, and the guest with it, to the outskirts.
        # Round the brick house on the corner, east of which the road leaves. The host goes first: a guest waiting by
        # the house stood in the host's way there, and the host's walks stopped short against it.
        self.walk(host, ROAD_CORNER, within=1.5)
        self.walk(guest, (33.0, -12.0), within=1.5)
        self.assertTrue(host.ask(f"move {TOWN_PORTAL[0] + 1} {TOWN_PORTAL[1]}")["ok"])
        for peer in (host, guest):
            there = peer.watch(lambda r: r["map"] == "town_outskirts" and r["self"], timeout=90, interval=0.5)
            self.assertEqual(there["map"], "town_outskirts", f"{peer.name} did not warp:\n{self.transcript(peer)}")
            self.assertEqual(bag(trade_state(peer)), bags[peer.name], f"{peer.name}'s bag changed in the warp")
        # The guest goes with the host to where the portal leads, not to one of the outskirts' spawn points.
        for peer in (host, guest):
            self.assertLess(flat(trade_state(peer)["position"], OUTSKIRTS_ARRIVAL), 4.0,
                            f"{peer.name} is not where the portal leads:\n{self.transcript(peer)}")
        self.duel()

        # Back through the outskirts' portal, west of the gas station: the host loads the town a second time, with
        # its zombies spawned anew, and arrives by the road; both keep their bags as they were.
        bags = {peer.name: bag(trade_state(peer)) for peer in (host, guest)}
        self.assertTrue(host.ask(f"move {OUTSKIRTS_PORTAL[0] - 1} {OUTSKIRTS_PORTAL[1]}")["ok"])
        # As a player clicks again, while the host is still in the outskirts: a zombie's hit drops a walk.
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            time.sleep(4)
            report = host.report()
            if not report or report["map"] != "town_outskirts" or not report["self"]:
                break
            host.ask(f"move {OUTSKIRTS_PORTAL[0] - 1} {OUTSKIRTS_PORTAL[1]}")
        for peer in (host, guest):
            # Until the character of the new map is there: the one left in the outskirts may still be reported.
            back = peer.watch(lambda r: r["map"] == "abandoned_town" and r["self"]
                              and flat(r["self"]["position"], OUTSKIRTS_PORTAL) > 20.0, timeout=90, interval=0.5)
            self.assertIsNotNone(back, f"{peer.name} did not warp back:\n{self.transcript(peer)}")
            self.assertEqual(back["map"], "abandoned_town", f"{peer.name} did not warp back:\n{self.transcript(peer)}")
            self.assertEqual(bag(trade_state(peer)), bags[peer.name], f"{peer.name}'s bag changed in the warp back")
        for peer in (host, guest):
            self.assertLess(flat(trade_state(peer)["position"], TOWN_ARRIVAL), 4.0,
                            f"{peer.name} is not by the road:\n{self.transcript(peer)}")
        # The road's zombies are spawned anew and chase them both, who go back the way they came, well south of the
        # brick house and past the car, to the camp, where they cannot attack. Close by the house's south wall the
        # way planned may lead through the house, whose walls then stop the walk.
        self.walk_both(ROAD_CORNER, within=0.8)
        for waypoint in ((36.5, -13.0), (33.0, -12.5), DRIVE_TO, CAR_STAND):
            self.walk_both(waypoint, within=1.5)
        self.walk(host, CAMP, within=1.5)
        self.walk(guest, (CAMP[0] + 1.5, CAMP[1]), within=1.0)
        host_id, guest_id = self.ids()
        met = until(host, lambda s: {host_id, guest_id} <= set(s["playersInSafeAreas"]))
        self.assertLessEqual({host_id, guest_id}, set(met["playersInSafeAreas"]), "they are not both in the camp")
        self.assertLess(flat(met["position"], trade_state(guest)["position"]), 3.0, "they did not meet in the camp")
        self.assertIsNone(self.host.process.poll(), "the host ended on loading the town again")

    def duel(self):
        host, guest = self.host, self.guest
        self.walk(host, DUEL_GROUND)
        self.walk(guest, (DUEL_GROUND[0] + 1.5, DUEL_GROUND[1]))
        host_id, guest_id = self.ids()
        mark_host, mark_guest = len(host.lines), len(guest.lines)
        self.assertTrue(guest.ask(f"duel-request {host_id}")["ok"])
        self.assertIsNotNone(host.event("duel_request", timeout=10, since=mark_host, **{"from": guest_id}))
        # The one who asked cannot accept for the other.
        self.assertTrue(guest.ask("duel-accept")["ok"])
        self.assertIsNotNone(guest.event("game_message", timeout=10, since=mark_guest,
                                         key="UI_ERROR_CANNOT_ACCEPT_DUELING_REQUEST"))
        self.assertTrue(host.ask("duel-accept")["ok"])
        for peer, opponent in ((host, guest_id), (guest, host_id)):
            self.assertIsNotNone(peer.event("duel_start", timeout=10, since=mark_host if peer is host else mark_guest,
                                            opponent=opponent), f"{peer.name} was not told the duel starts")
        self.assertEqual(until(guest, lambda s: s["duel"] == 2, timeout=15)["duel"], 2, "the duel did not start")
        # The guest gives up by running into the safe area and loses.
        self.assertTrue(guest.ask(f"move {SAFE_AREA[0]} {SAFE_AREA[1]}")["ok"])
        for peer, since in ((host, mark_host), (guest, mark_guest)):
            end = peer.event("duel_end", timeout=40, since=since)
            self.assertIsNotNone(end, f"{peer.name} was not told the duel ended:\n{self.transcript(peer)}")
            self.assertEqual(end["loser"], guest_id)
        self.assertEqual(until(host, lambda s: s["duel"] == 0)["duel"], 0)
        # The host stands north of the guest, off its way west to the portal: a guest between them stopped the host's
        # walk there against its body.
        self.walk(guest, SAFE_AREA)
        self.walk(host, (SAFE_AREA[0], SAFE_AREA[1] + 1.8), within=1.0)

    def deal(self):
        host, guest = self.host, self.guest
        host_id, guest_id = self.ids()
        self.assertTrue(host.ask("gold Hostess 500")["ok"])
        self.assertTrue(host.ask("gold Guest 300")["ok"])
        self.assertTrue(host.ask("give Hostess bandage 3")["ok"])
        before_host = until(host, lambda s: s["gold"] >= 500 and bag(s).get("bandage", 0) >= 3)
        before_guest = until(guest, lambda s: s["gold"] >= 300 and bag(s).get("water_bottle", 0) >= 2)

        mark = len(host.lines)
        self.assertTrue(guest.ask(f"deal-request {host_id}")["ok"])
        self.assertIsNotNone(host.event("deal_request", timeout=10, since=mark, **{"from": guest_id}))
        self.assertTrue(host.ask("deal-accept")["ok"])
        for peer in (host, guest):
            self.assertEqual(until(peer, lambda s: s["deal"]["state"] == "dealing")["deal"]["state"], "dealing")
        water = [e["item"] for e in before_guest["bag"]].index("water_bottle")
        bandage = [e["item"] for e in before_host["bag"]].index("bandage")
        self.assertTrue(guest.ask(f"deal-item {water} 2")["ok"])
        self.assertTrue(guest.ask("deal-gold 120")["ok"])
        self.assertTrue(host.ask(f"deal-item {bandage} 3")["ok"])
        time.sleep(0.5)
        for peer in (host, guest):
            self.assertTrue(peer.ask("deal-lock")["ok"])
        for peer in (host, guest):
            self.assertEqual(until(peer, lambda s: s["deal"]["partnerState"] == "locked")["deal"]["partnerState"],
                             "locked")
        for peer in (host, guest):
            self.assertTrue(peer.ask("deal-confirm")["ok"])
            time.sleep(0.3)
        after_host = until(host, lambda s: s["deal"]["state"] == "none" and bag(s).get("water_bottle", 0) >= 2)
        after_guest = until(guest, lambda s: bag(s).get("bandage", 0) >= 3)
        self.assertEqual(bag(after_host).get("bandage", 0), bag(before_host)["bandage"] - 3)
        self.assertEqual(bag(after_guest).get("water_bottle", 0), bag(before_guest)["water_bottle"] - 2)
        tax_guest = before_guest["gold"] - 120 - after_guest["gold"]
        self.assertEqual(after_host["gold"], before_host["gold"] + 120 - self.host_tax(before_host, after_host))
        self.assertGreaterEqual(tax_guest, 0)
        self.assertEqual(until(guest, lambda s: s["deal"]["state"] == "none")["deal"]["state"], "none")

    def host_tax(self, before, after):
        # The host gave only items: whatever it lost beyond the guest's 120 is its tax, never negative.
        tax = before["gold"] + 120 - after["gold"]
        self.assertGreaterEqual(tax, 0)
        return tax

    def vend(self):
        host, guest = self.host, self.guest
        host_id, _ = self.ids()
        self.assertTrue(host.ask("give Hostess bandage 4")["ok"])
        self.assertTrue(host.ask("give Hostess water_bottle 3")["ok"])
        stock = until(host, lambda s: bag(s).get("bandage", 0) >= 4 and bag(s).get("water_bottle", 0) >= 3)
        names = [e["item"] for e in stock["bag"]]
        bandage, water = names.index("bandage"), names.index("water_bottle")
        buyer = trade_state(guest)
        self.assertTrue(host.ask(f"vend-start Camp_Stall {bandage}:2:15 {water}:3:40")["ok"])
        self.assertTrue(until(host, lambda s: s["shop"]["open"])["shop"]["open"], "the shop did not open")
        self.assertTrue(guest.ask(f"vend-open {host_id}")["ok"])
        seen = until(guest, lambda s: len(s["shopSeen"]) == 2)
        self.assertEqual([(e["item"], e["amount"], e["price"]) for e in seen["shopSeen"]],
                         [("bandage", 2, 15), ("water_bottle", 3, 40)])
        self.assertTrue(guest.ask("vend-buy 1")["ok"])
        bought = until(guest, lambda s: bag(s).get("water_bottle", 0) == bag(buyer).get("water_bottle", 0) + 3)
        self.assertEqual(bag(bought).get("water_bottle", 0), bag(buyer).get("water_bottle", 0) + 3)
        self.assertEqual(bought["gold"], buyer["gold"] - 40)
        sold = until(host, lambda s: s["gold"] == stock["gold"] + 40)
        self.assertEqual(sold["gold"], stock["gold"] + 40)
        self.assertEqual(bag(sold).get("water_bottle", 0), bag(stock)["water_bottle"] - 3)
        self.assertEqual(until(guest, lambda s: len(s["shopSeen"]) == 1)["shopSeen"][0]["item"], "bandage")
        self.assertTrue(host.ask("vend-stop")["ok"])
        self.assertFalse(until(host, lambda s: not s["shop"]["open"])["shop"]["open"])


if __name__ == "__main__":
    main()
