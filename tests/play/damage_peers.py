"""A guest process fights the host's monsters with each kind of weapon: every hit takes hit points once, by the
weapon's number, and both peers see the same; a head hit counts more; the kill gives experience and a drop."""

import math
import time
import unittest

import _peers
from _play import Scenario, main

# The level-1 damage of each weapon on a body hit box (rate 1); the head box counts twice. Strength adds to the
# damage of some weapon types (the type's effectiveness per point; a new survivor has a few points at most), and
# the zombies resist none of these elements.
BODY_DAMAGE = {
    "service_pistol": (18, 24, 0),
    "pump_shotgun": (7, 9, 0.3),
    "hunting_crossbow": (30, 36, 0),
    "machete": (20, 26, 0.8),
    "frag_grenade": (60, 80, 0.2),
}
MOST_STRENGTH = 3
HEAD, BODY = 1, 2
GUNS = ("service_pistol", "pump_shotgun", "hunting_crossbow")


# Out of the camp's safe area (x 0 to 20, z -10 to 4), on open ground north of it.
OUT_OF_CAMP = (12.0, 7.0)
# Open flat ground north-east of the camp, between the east brick house and the lane's trees, where the guest throws
# its grenades and swings the machete; a grenade thrown at a zombie's body comes to rest about this far off.
FIELD = (24.0, 18.5)
GRENADE_REACH = 5.5


def in_camp(position):
    return 0 <= position[0] <= 20 and -10 <= position[2] <= 4


def nearest_monster(report):
    me = report["self"]["position"]
    monsters = [c for c in report["characters"] if c["kind"] == "monster" and not c["dead"]
                and not in_camp(c["position"])]
    return min(monsters, key=lambda c: (c["position"][0] - me[0]) ** 2 + (c["position"][2] - me[2]) ** 2)


class DamageBetweenPeers(Scenario):
    def start(self, delay_ms=0, leave_camp=True):
        # A walker falls a few steps from the guest, whose own pick-up would take its drop at a moment of its own,
        # before or while both are asked what lies there: the guest picks up by hand.
        self.pick_by_hand(self.folder / "Guest")
        self.host, self.guest = _peers.start_pair(self, relay_delay_ms=delay_ms)
        self.assertTrue(self.guest.ask("remember-seeds")["ok"])
        if leave_camp:
            # The guest may come in at the town's camp, a safe area where nobody strikes or is struck: it walks out
            # north first.
            arrived = self.guest.watch(lambda r: r["self"], timeout=60)
            self.assertTrue(arrived and arrived["self"], "the guest has no character")
            answer = self.guest.ask(f"move {OUT_OF_CAMP[0]} {OUT_OF_CAMP[1]}")
            self.assertTrue(answer["ok"], answer)
            self.guest.watch(lambda r: r["self"] and r["self"]["position"][2] > OUT_OF_CAMP[1] - 1.5, timeout=20)
        seen = self.guest.watch(lambda r: r["self"] and any(c["kind"] == "monster" for c in r["characters"]),
                                timeout=30)
        self.assertTrue(seen and seen["self"], "the guest sees no monster")
        self.target = nearest_monster(seen)
        self.last_seen = {}
        self.assertTrue(self.host.ask(f"watch-damage {self.target['id']}")["ok"])

    def approach(self, distance, rounds=3, pause=2.5, side=0):
        """Walks the guest to that distance from the target, wherever it wandered: west of it, or for a later side
        north, east or south of it, as a player walks round what stands in the way."""
        dx, dz = ((-1, 0), (0, 1), (1, 0), (0, -1))[side % 4]
        for _ in range(rounds):
            self.keep_alive()
            target = _peers.character_by_id(self.guest.report(), self.target["id"])
            x, z = target["position"][0] + dx * distance, target["position"][2] + dz * distance
            self.assertTrue(self.guest.ask(f"move {x} {z}")["ok"])
            time.sleep(pause)

    def equip(self, item, give=True):
        """Has the host give the guest that weapon and the guest equip it from its bag (request 113)."""
        if give:
            self.assertTrue(self.host.ask(f"give Guest {item} 1")["ok"])
        report = self.guest.watch(lambda r: any(e["item"] == item for e in r["self"]["bag"]), timeout=10)
        index = next(i for i, e in enumerate(report["self"]["bag"]) if e["item"] == item)
        # A weapon that is still reloading is not put away; the player tries again.
        for _ in range(10):
            answer = self.guest.ask(f"equip-weapon {index}")
            if answer["ok"]:
                break
            time.sleep(0.5)
        self.assertTrue(answer["ok"], answer)
        self.assertEqual(self.guest.watch(lambda r: r["self"]["weapon"] == item, timeout=10)["self"]["weapon"], item)

    def load(self, ammo_item, amount):
        self.assertTrue(self.host.ask(f"give Guest {ammo_item} {amount}")["ok"])
        self.guest.watch(lambda r: any(e["item"] == ammo_item for e in r["self"]["bag"]), timeout=10)
        if self.guest.report()["self"]["ammo"] > 0:
            return  # a new weapon comes loaded
        self.reload()

    def reload(self):
        # A weapon just drawn or fired may still be busy; the player presses again.
        for _ in range(15):
            answer = self.guest.ask("reload")
            if answer["ok"]:
                break
            time.sleep(0.4)
        self.assertTrue(answer["ok"], answer)
        self.assertGreater(self.guest.watch(lambda r: r["self"]["ammo"] > 0, timeout=10)["self"]["ammo"], 0)

    def shot(self, part, wait=0.8):
        """Fires once at the target; returns the damage lines the host told for it and both peers' hit points."""
        since = len(self.host.lines)
        for _ in range(15):
            answer = self.guest.ask(f"shoot {self.target['id']} {part}")
            if answer["ok"]:
                break
            time.sleep(0.3)
        self.assertTrue(answer["ok"], answer)
        time.sleep(wait)  # a bolt or a grenade takes its time
        # A hit whose roll the rule lets miss takes nothing: it counts as a miss.
        hits = [line for line in self.host.lines[since:] + self.drain(self.host)
                if line.get("event") == "damage" and line["target"] == self.target["id"] and not line["overTime"]
                and not line["miss"]]
        # A killed zombie goes two seconds after its death; gone, it counts as dead on that side.
        gone = {"hp": 0, "dead": True}
        on_host = _peers.character_by_id(self.host.report(), self.target["id"]) or gone
        if "position" in on_host:
            self.last_seen = on_host
        on_guest = self.guest.watch(
            lambda r: (_peers.character_by_id(r, self.target["id"]) or gone)["hp"] == on_host["hp"], timeout=5)
        return hits, on_host, _peers.character_by_id(on_guest, self.target["id"]) or gone

    @staticmethod
    def drain(peer):
        since = len(peer.lines)
        peer.wait_for(lambda line: False, timeout=0.3, since=since)
        return peer.lines[since:]

    def check(self, weapon, hits, on_host, on_guest, hp_before, most=1):
        """Each hit took what the weapon deals on that hit box, once, and both peers agree on what is left. A gun's
        head hit kills an unprotected zombie at once: it takes at least twice the body's and everything left."""
        low, high, effectiveness = BODY_DAMAGE[weapon]
        high = math.ceil(high + effectiveness * MOST_STRENGTH)
        self.assertLessEqual(len(hits), most, f"the {weapon} hit more often than it launched")
        for hit in hits:
            if hit["part"] == HEAD and weapon in GUNS:
                self.assertGreaterEqual(hit["amount"], 2 * low, f"{weapon}: {hit}")
                self.assertEqual(hit["hp"], 0, f"a {weapon} head hit did not kill: {hit}")
            else:
                rate = 2 if hit["part"] == HEAD else 1
                self.assertTrue(low * rate <= hit["amount"] <= high * rate, f"{weapon}: {hit}")
        if on_host["dead"]:  # a killing hit may take more than was left
            self.assertGreaterEqual(sum(hit["amount"] for hit in hits), hp_before, f"the {weapon} killed by less")
        else:
            self.assertEqual(hp_before - on_host["hp"], sum(hit["amount"] for hit in hits),
                             f"the {weapon}'s hits and the hit points disagree")
        self.assertEqual(on_guest["hp"], on_host["hp"], "the peers disagree on the hit points")
        return on_host["hp"]

    def fire(self, weapon, part="body", most=1, wait=0.8, tries=4, reach=None):
        """Shoots until a hit lands (the rule lets a shot miss, and the zombie moves); checks every shot. With a
        reach, the guest steps up to the target before each blow."""
        for attempt in range(tries):
            if attempt and weapon in GUNS and self.guest.report()["self"]["ammo"] == 0:
                self.reload()
            if reach:
                self.approach(reach, rounds=1, pause=1.2, side=attempt // 2)
            hp = (_peers.character_by_id(self.host.report(), self.target["id"]) or {"hp": 0})["hp"]
            hits, on_host, on_guest = self.shot(part, wait)
            self.check(weapon, hits, on_host, on_guest, hp, most)
            if hits:
                return hits, on_host
        self.fail(f"{tries} shots of the {weapon} all missed")

    def test_each_weapon_hits_by_its_number_and_the_head_counts_more(self):
        self.start()
        self.approach(5)
        hp = self.target["hp"]
        exp_before = self.guest.report()["self"]["exp"]
        drops_before = {d["id"] for d in self.host.report()["drops"]}
        since = len(self.guest.lines)
        first, on_host = self.fire("service_pistol")
        fell = self.last_seen.get("position", self.target["position"])
        body = [hit for hit in first if hit["part"] != HEAD]
        heads = [hit for hit in first if hit["part"] == HEAD]
        for _ in range(0 if on_host["dead"] else 10):
            hp = _peers.character_by_id(self.host.report(), self.target["id"])["hp"]
            hits, on_host, on_guest = self.shot("head")
            self.check("service_pistol", hits, on_host, on_guest, hp)
            fell = self.last_seen.get("position", fell)
            body.extend(hit for hit in hits if hit["part"] != HEAD)
            heads.extend(hit for hit in hits if hit["part"] == HEAD)
            if on_host["dead"]:
                break
        self.assertTrue(on_host["dead"], "the head shots did not kill a walker")
        self.assertTrue(heads, "no head hit")
        if body:
            self.assertGreater(min(h["amount"] for h in heads), max(h["amount"] for h in body),
                               "a head hit counted no more than a body hit")

        # The kill gives experience, and the walker drops items seven times in ten and money every other time.
        reward = self.guest.event("reward_exp", timeout=10, since=since)
        self.assertIsNotNone(reward, "the kill told no experience")
        self.assertGreater(reward["exp"], 0)
        self.assertGreater(self.guest.watch(lambda r: r["self"]["exp"] > exp_before, timeout=10)["self"]["exp"],
                           exp_before)
        # The houses' loot comes back on its own now and then, elsewhere: the kill's drops lie where it fell.
        def kill_drops(report):
            return {d["id"] for d in report["drops"] if d["id"] not in drops_before
                    and math.dist(d["position"][::2], fell[::2]) < 6}

        host_drops = self.host.watch(kill_drops, timeout=10)
        new = kill_drops(host_drops)
        if not new:
            print("the kill dropped nothing (three chances in twenty)")
        else:
            # The guest sees the same drop lying there.
            seen = self.guest.watch(lambda r: new <= {d["id"] for d in r["drops"]}, timeout=10)
            self.assertLessEqual(new, {d["id"] for d in seen["drops"]}, "the guest does not see the kill's drop")

        for weapon, ammo, most, distance in (("pump_shotgun", "shells_12g", 7, 5),
                                             ("hunting_crossbow", "crossbow_bolts", 1, 8)):
            self.equip(weapon)
            self.load(ammo, 10)
            self.retarget()
            self.approach(distance)
            self.fire(weapon, most=most, wait=0.8 if weapon == "pump_shotgun" else 2, tries=6, reach=distance)

        # A grenade flies some four metres before it lands and rolls a little further: the guest stands on the open
        # ground north of the camp, and the host puts a walker (slow enough to be still near when the fuse burns
        # down) that far off before each throw. Each blast strikes the zombie once at most, and the thrown grenade
        # leaves the bag.
        grenades = 4
        for _ in range(grenades):
            self.assertTrue(self.host.ask("give Guest frag_grenade 1")["ok"])
        self.walk_to(FIELD)
        for throw in range(grenades):
            self.equip("frag_grenade", give=False)
            self.walker_ahead(GRENADE_REACH)
            self.keep_alive()
            hp = _peers.character_by_id(self.host.report(), self.target["id"])["hp"]
            hits, on_host, on_guest = self.shot("body", wait=4)
            self.check("frag_grenade", hits, on_host, on_guest, hp, most=1)
            count = sum(e["amount"] for e in self.guest.report()["self"]["bag"] if e["item"] == "frag_grenade")
            self.assertEqual(count, grenades - 1 - throw, "a thrown grenade is still in the bag")
            if hits:
                break
        self.assertTrue(hits, f"{grenades} grenades missed")

        # The machete: each swing that lands takes hit points once; its bleeding ticks on by itself. The host puts a
        # walker beside the guest out on the field, away from the camp where nobody strikes.
        self.equip("machete")
        self.walker_ahead(2.5)
        self.approach(1.2)
        for attempt in range(6):
            if self.swing(side=attempt // 2):
                break
        else:
            self.fail("six machete swings all missed")

    def walk_to(self, spot, timeout=60):
        """Walks the guest there through the zombies that beset it on the way: the host keeps it standing, and a walk
        that a blow interrupts is asked again, as a player clicks again."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.keep_alive()
            self.assertTrue(self.guest.ask(f"move {spot[0]} {spot[1]}")["ok"])
            there = self.guest.watch(lambda r: math.dist(r["self"]["position"][::2], spot) < 1.5, timeout=2.5)
            if math.dist(there["self"]["position"][::2], spot) < 1.5:
                return
        self.fail(f"the guest did not come to {spot}")

    def walker_ahead(self, distance):
        """Has the host put the nearest living walker that far north of where the guest stands, and waits until the
        guest sees it there."""
        report = self.guest.report()
        me = report["self"]["position"]
        walkers = [c for c in report["characters"]
                   if c["kind"] == "monster" and not c["dead"] and c["title"] == "Walker" and c["hp"] > 0]
        self.assertTrue(walkers, "the guest sees no walker")
        self.target = min(walkers, key=lambda c: math.dist(c["position"][::2], me[::2]))
        self.assertTrue(self.host.ask(f"watch-damage {self.target['id']}")["ok"])
        spot = (me[0], me[2] + distance)
        self.assertTrue(self.host.ask(f"place-monster {self.target['id']} {spot[0]} {spot[1]}")["ok"])
        self.guest.watch(lambda r: math.dist((_peers.character_by_id(r, self.target["id"]) or self.target)
                                             ["position"][::2], spot) < 1.0, timeout=5)

    def keep_alive(self):
        """The zombies fight back: the host keeps the guest standing between blows. A guest that they had killed
        refuses to move until its own copy hears of the hit points given back, which a busy machine takes a while
        to send: so it is waited for."""
        self.assertTrue(self.host.ask("server-set Guest hp 100")["ok"])
        standing = self.guest.watch(lambda r: r["self"] and not r["self"]["dead"], timeout=10)
        self.assertTrue(standing and standing["self"] and not standing["self"]["dead"], "the guest stays dead")

    def swing(self, side=0):
        """Steps up and swings once; checks the blow and the bleeding against the hit points on both peers and
        returns whether the blow landed."""
        # The guest swings once it stands within the blade's reach (1.8 m) of the walker, which a busy machine takes
        # longer to walk, and a blow is waited for past the swing's usual time: the blade strikes some way into the
        # swing, later on a busy machine; a swing that struck nothing by then missed.
        self.approach(1.0, rounds=1, pause=0, side=side)
        self.guest.watch(lambda r: math.dist(r["self"]["position"][::2], (_peers.character_by_id(r, self.target["id"])
                                                                          or self.target)["position"][::2]) < 1.4,
                         timeout=6)
        self.keep_alive()
        before = _peers.character_by_id(self.host.report(), self.target["id"]) or {"hp": 0, "dead": True}
        since = len(self.host.lines)
        for _ in range(10):
            answer = self.guest.ask(f"shoot {self.target['id']} body")
            if answer["ok"]:
                break
            time.sleep(0.3)
        self.assertTrue(answer["ok"], answer)
        time.sleep(1.2)
        self.host.wait_for(lambda line: line.get("event") == "damage" and line["target"] == self.target["id"]
                           and not line["overTime"], timeout=3, since=since)
        after = self.host.report()
        until = len(self.host.lines) - 1  # what the host told before this report is in it
        damage = [line for line in self.host.lines[since:until]
                  if line.get("event") == "damage" and line["target"] == self.target["id"]]
        blows = [line for line in damage if not line["overTime"] and not line["miss"]]
        ticks = [line for line in damage if line["overTime"]]
        on_host = _peers.character_by_id(after, self.target["id"]) or {"hp": 0, "dead": True}
        low, high, effectiveness = BODY_DAMAGE["machete"]
        high = math.ceil(high + effectiveness * MOST_STRENGTH)
        self.assertLessEqual(len(blows), 1, f"one swing struck more than once: {blows}")
        for blow in blows:
            rate = 2 if blow["part"] == HEAD else 1
            self.assertTrue(low * rate <= blow["amount"] <= high * rate, f"machete: {blow}")
            self.assertGreaterEqual(blow["hp"], 0, f"a blow left negative hit points: {blow}")
        taken = sum(line["amount"] for line in damage)
        if on_host["dead"]:
            self.assertGreaterEqual(taken, before["hp"], "the machete killed by less")
        else:
            self.assertEqual(before["hp"] - on_host["hp"], taken, "the machete's blows and the hit points disagree")
        gone = {"hp": 0, "dead": True}
        on_guest = self.guest.watch(
            lambda r: (_peers.character_by_id(r, self.target["id"]) or gone)["hp"] == on_host["hp"], timeout=5)
        self.assertEqual((_peers.character_by_id(on_guest, self.target["id"]) or gone)["hp"], on_host["hp"],
                         "the peers disagree on the hit points")
        return bool(blows)

    def retarget(self):
        report = self.guest.report()
        alive = _peers.character_by_id(report, self.target["id"])
        if alive and not alive["dead"] and alive["hp"] > 40 and not in_camp(alive["position"]):
            return
        self.target = nearest_monster(report)
        self.assertTrue(self.host.ask(f"watch-damage {self.target['id']}")["ok"])

    def test_through_150_ms_a_hit_on_the_guests_screen_counts_and_dishonest_reports_do_nothing(self):
        self.start(delay_ms=150)
        self.approach(5)
        hp = self.target["hp"]
        hits, on_host = self.fire("service_pistol")
        if on_host["dead"]:
            self.retarget()
        hp = _peers.character_by_id(self.host.report(), self.target["id"])["hp"]
        for mode in ("replay", "forged", "spread"):
            since = len(self.host.lines)
            self.assertTrue(self.guest.ask(f"report-hit {self.target['id']} {mode}")["ok"])
            time.sleep(1.5)
            hits = [line for line in self.drain(self.host)
                    if line.get("event") == "damage" and line["target"] == self.target["id"]]
            self.assertEqual(hits, [], f"a {mode} report did damage")
            on_host = _peers.character_by_id(self.host.report(), self.target["id"])
            self.assertEqual(on_host["hp"], hp, f"a {mode} report took hit points")
            self.assertEqual(_peers.character_by_id(self.guest.report(), self.target["id"])["hp"], hp)

    def test_a_house_between_stops_the_shot(self):
        # The town's south brick house stands beside its zombies' spawn: the guest walks there from where it came in,
        # and one of those zombies is set down on the house's far side.
        self.start(leave_camp=False)
        house = (33.0, -5.0)
        def behind_the_house(r):
            return any(c["kind"] == "monster" and not c["dead"] and c["position"][2] < -8 for c in r["characters"])

        # Zombies that come for the guest while it waits may kill it before it walks: it is kept standing meanwhile.
        for _ in range(10):
            self.keep_alive()
            report = self.guest.watch(behind_the_house, timeout=2)
            if behind_the_house(report):
                break
        zombies = [c for c in report["characters"] if c["kind"] == "monster" and not c["dead"]
                   and c["position"][2] < -8]
        self.assertTrue(zombies, "no zombie behind the south house")
        self.target = min(zombies, key=lambda c: (c["position"][0] - 38) ** 2 + (c["position"][2] + 14) ** 2)
        self.assertTrue(self.host.ask(f"watch-damage {self.target['id']}")["ok"])
        # The guest stands east of the house, facing its side wall, which has neither door nor window (the doors of
        # its long walls let a shot through).
        spot = (house[0] + 7.0, house[1] - 0.5)
        # A walk that a zombie interrupts (or that had not yet a path) is asked again, as a player clicks again.
        for _ in range(3):
            self.keep_alive()
            self.assertTrue(self.guest.ask(f"move {spot[0]} {spot[1]}")["ok"])
            there = self.guest.watch(lambda r: math.hypot(r["self"]["position"][0] - spot[0],
                                                          r["self"]["position"][2] - spot[1]) < 1.5, timeout=15)
            if math.hypot(there["self"]["position"][0] - spot[0], there["self"]["position"][2] - spot[1]) < 1.5:
                break
        me = there["self"]["position"]
        # Zombies wander and chase: the host sets this one down behind the house, west of it and out of the guest's
        # sight, so that the line of fire stays across both side walls while the shots are fired.
        behind = (house[0] - 6.5, house[1] + 0.5)
        self.assertTrue(self.host.ask(f"place-monster {self.target['id']} {behind[0]} {behind[1]}")["ok"])
        there = self.guest.watch(lambda r: math.dist((_peers.character_by_id(r, self.target["id"]) or self.target)
                                                     ["position"][::2], behind) < 1.0, timeout=5)
        target = _peers.character_by_id(there, self.target["id"])
        # The line of fire crosses the house's walls (7.3 by 6.3 m around its middle).
        tx, tz = target["position"][0], target["position"][2]
        t = max(0.0, min(1.0, ((house[0] - me[0]) * (tx - me[0]) + (house[1] - me[2]) * (tz - me[2]))
                         / ((tx - me[0]) ** 2 + (tz - me[2]) ** 2)))
        closest = math.hypot(me[0] + t * (tx - me[0]) - house[0], me[2] + t * (tz - me[2]) - house[1])
        self.assertLess(closest, 2.5, f"the house is not in the line of fire from {me} to {target['position']}")
        hp = _peers.character_by_id(self.host.report(), self.target["id"])["hp"]
        for _ in range(3):
            hits, on_host, on_guest = self.shot("body")
            self.assertEqual(hits, [], f"a shot went through the house from {self.guest.report()['self']['position']}"
                                       f" to {on_host.get('position')}")
            self.assertEqual(on_host["hp"], hp)
            self.assertEqual(on_guest["hp"], hp)


if __name__ == "__main__":
    main()
