"""A host and a guest process: the guest runs, jumps, swims and climbs under both movement rules and the host sees it
arrive uncorrected; a client that reports a move it could not make; what each side sees of the other by distance; a
monster that notices, chases and walks home; a buff, starving, death, the dropped bag and the respawn."""

import math
import time

import _peers
from _play import Scenario, main

POND = (-12.0, -14.0)  # the deep middle of the pond, south-west of the camp
LADDER_FOOT = (10.2, 15.6)  # at the ladder on the brick house's north wall


def state(peer, timeout=10):
    since = len(peer.lines)
    peer.send(f"state s{since}")
    return peer.event("state", timeout, since, label=f"s{since}")


def named(line, name):
    if line["self"] and line["self"]["name"] == name:
        return line["self"]
    return next((c for c in line["characters"] if c["name"] == name), None)


def flat(a, b):
    return math.hypot(a[0] - b[0], a[-1] - b[-1])


def follow(peer, predicate, timeout=20, interval=0.1):
    """State lines until one satisfies the predicate; returns (that line or None, every line seen)."""
    seen = []
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        line = state(peer)
        seen.append(line)
        if predicate(line):
            return line, seen
        time.sleep(interval)
    return None, seen


def stalled(track):
    """Where a walk that did not arrive went, every two seconds, and what stood within three units of its end: what a
    failure on a busy machine needs to be read."""
    marks, last = [], None
    for line in track:
        if last is None or line["time"] - last >= 2.0:
            marks.append(f"{line['time'] - track[0]['time']:.1f} s {[round(v, 2) for v in line['self']['position']]}")
            last = line["time"]
    end = track[-1]
    near = [f"{c['name'] or c['id']} at {[round(v, 2) for v in c['position']]}" for c in end["characters"]
            if flat(c["position"], end["self"]["position"]) < 3.0]
    return f"the walk: {'; '.join(marks)}; near its end: {', '.join(near) or 'nobody'}"


class MovementBetweenPeers(Scenario):
    def pair(self, mode="client", delay_ms=0):
        host, guest = _peers.start_pair(self, relay_delay_ms=delay_ms)
        seen = guest.watch(lambda r: r["self"] and _peers.character_named(r, "Hostess"), timeout=30)
        self.assertTrue(seen and seen["self"], "the guest has no character")
        for peer in (host, guest):
            answer = peer.ask(f"movement-secure {mode}")
            self.assertTrue(answer["ok"], answer)
        return host, guest

    def walk(self, host, guest, target, label, within=0.8, timeout=40):
        """Walks the guest to the target; the guest's own track never jumps back (no correction reached it), and the
        host has it where the guest has itself."""
        self.assertTrue(guest.ask(f"move {target[0]} {target[1]}")["ok"])
        there, track = follow(guest, lambda s: flat(s["self"]["position"], target) < within, timeout=timeout)
        self.assertIsNotNone(there, f"{label}: the guest did not get there, last at {track[-1]['self']['position']}; "
                             + stalled(track))
        for before, after in zip(track, track[1:]):
            step = flat(before["self"]["position"], after["self"]["position"])
            seconds = max(after["time"] - before["time"], 0.05)
            self.assertLess(step, 12.0 * seconds + 0.5, f"{label}: the guest was moved {step:.2f} in {seconds:.2f} s")
        # Where it comes to rest (the last stretch may still be under way).
        last = [there["self"]["position"]]

        def resting(line):
            moved = flat(line["self"]["position"], last[0])
            last[0] = line["self"]["position"]
            return moved < 0.02

        there, _ = follow(guest, resting, timeout=10, interval=0.3)
        self.assertIsNotNone(there, f"{label}: the guest does not come to rest")
        arrived, _ = follow(host, lambda s: flat(named(s, "Guest")["position"], there["self"]["position"]) < 0.5,
                            timeout=10)
        self.assertIsNotNone(arrived, f"{label}: the host does not have the guest where it stopped")
        return there

    def hold(self, host, guest, direction, seconds, label):
        """Holds a direction key; the guest moves at the speed it should, its track never jumps back, and once the
        key is let go the host has it where it stopped."""
        start = state(guest)
        self.assertTrue(guest.ask(f"key {direction[0]} {direction[1]}")["ok"])
        _, track = follow(guest, lambda s: s["time"] - start["time"] > seconds, timeout=seconds + 5)
        self.assertTrue(guest.ask("key stop")["ok"])
        for before, after in zip([start, *track], track):
            along = ((after["self"]["position"][0] - before["self"]["position"][0]) * direction[0]
                     + (after["self"]["position"][2] - before["self"]["position"][2]) * direction[1])
            self.assertGreater(along, -0.5, f"{label}: the guest was pulled back: "
                               + str([(round(t["time"], 2), t["self"]["position"]) for t in [start, *track]]))
        ran = flat(track[-1]["self"]["position"], start["self"]["position"])
        self.assertGreater(ran / (track[-1]["time"] - start["time"]), 2.5, f"{label}: the guest hardly moved")
        time.sleep(0.5)
        mine = state(guest)["self"]["position"]
        arrived, _ = follow(host, lambda s: flat(named(s, "Guest")["position"], mine) < 0.5, timeout=10)
        self.assertIsNotNone(arrived, f"{label}: the host has the guest at {named(state(host), 'Guest')['position']}, "
                             f"not at {mine}")

    def moves(self, mode, delay_ms=0):
        host, guest = self.pair(mode, delay_ms)
        # Both may come in at the same start point, the host's body in the guest's way: the host steps aside to the
        # north, within sight of every place the guest goes.
        self.assertTrue(host.ask("warp 10 6 50")["ok"])
        # Running: the guest sprints across the camp, the sprint key held as a player holds it.
        self.assertTrue(guest.ask("hold-extra sprint")["ok"])
        self.walk(host, guest, (4.0, -6.0), "run")
        self.assertTrue(guest.ask("hold-extra none")["ok"])
        # Running with a key held over open ground, south and then east: the guest's own track is never pulled back.
        self.assertTrue(guest.ask("hold-extra sprint")["ok"])
        self.hold(host, guest, (0, -1), 2.0, "sprint south")
        self.assertTrue(guest.ask("hold-extra none")["ok"])
        self.hold(host, guest, (1, 0), 1.5, "run east")

        # A jump: the guest leaves the ground and lands; the host sees it in the air.
        ground = state(guest)["self"]["position"][1]
        mark = len(host.lines)
        self.assertTrue(guest.ask("jump")["ok"])
        high, _ = follow(guest, lambda s: s["self"]["position"][1] > ground + 0.4, timeout=3, interval=0.03)
        self.assertIsNotNone(high, "the guest did not leave the ground")
        seen_high, _ = follow(host, lambda s: named(s, "Guest")["position"][1] > ground + 0.3, timeout=3,
                              interval=0.03)
        self.assertIsNotNone(seen_high, "the host did not see the jump")
        landed, _ = follow(guest, lambda s: s["self"]["grounded"] and abs(s["self"]["position"][1] - ground) < 0.1,
                           timeout=5)
        self.assertIsNotNone(landed, "the guest did not land")
        del mark

        # Swimming: into the deep middle of the pond, under water on both sides.
        self.walk(host, guest, POND, "swim", within=1.5)
        swim, _ = follow(guest, lambda s: s["self"]["underWater"], timeout=5)
        self.assertIsNotNone(swim, "the guest is not under water in the pond")
        seen_swim, _ = follow(host, lambda s: named(s, "Guest")["underWater"], timeout=5)
        self.assertIsNotNone(seen_swim, "the host does not see the guest swim")
        out = self.walk(host, guest, (-4.0, -6.0), "out of the pond")
        self.assertFalse(out["self"]["underWater"])

        # Climbing: walking into the foot of the ladder takes it on; holding up climbs to the roof.
        # Round the east side of the brick house to the ladder's front, which faces north.
        self.walk(host, guest, (16.0, 8.0), "past the brick house")
        self.walk(host, guest, (LADDER_FOOT[0], LADDER_FOOT[1] + 4.0), "in front of the ladder")
        self.assertTrue(guest.ask(f"move {LADDER_FOOT[0]} {LADDER_FOOT[1]}")["ok"])
        on, _ = follow(guest, lambda s: s["self"]["climbing"], timeout=10)
        self.assertIsNotNone(on, "the guest did not take the ladder")
        seen_on, _ = follow(host, lambda s: named(s, "Guest")["climbing"], timeout=5)
        self.assertIsNotNone(seen_on, "the host does not have the guest on the ladder")
        self.assertTrue(guest.ask("key 0 0 up")["ok"])
        top, _ = follow(guest, lambda s: s["self"]["position"][1] > 3.0 and s["self"]["ladderState"] == 0, timeout=15)
        self.assertTrue(guest.ask("key stop")["ok"])
        self.assertIsNotNone(top, "the guest did not climb to the top")
        seen_top, _ = follow(host, lambda s: named(s, "Guest")["position"][1] > 3.0, timeout=5)
        self.assertIsNotNone(seen_top, "the host does not see the guest up the ladder")
        self.assertNotIn(" error ", host.log())
        return host, guest

    def test_moves_arrive_uncorrected_when_the_client_moves(self):
        self.moves("client")

    def test_moves_arrive_uncorrected_when_the_server_moves(self):
        self.moves("server")

    def test_moves_arrive_uncorrected_through_a_slow_link(self):
        # 150 ms each way: the guest's ready report reaches the host while the host still spawns its map.
        self.moves("client", 150)

    def test_impossible_move_is_walked_on_the_host(self):
        # A host does not test a guest's reported position against a budget: it walks its copy there at the guest's
        # own speed, so a reported jump of 20 units while running takes seconds to appear, and the guest is not
        # corrected.
        host, guest = self.pair("client")
        # Both may come in at the same start point, the host's body pushed out west of it, square in the guest's way
        # to the open camp and along the line its copy is walked on the host: the host steps aside to the north first.
        self.assertTrue(host.ask("warp 10 6 50")["ok"])
        # Running west along the camp, the guest reports itself 20 units back east and runs on from there.
        self.walk(host, guest, (6.0, -8.0), "to the open camp")
        self.assertTrue(guest.ask("key -1 0")["ok"])
        time.sleep(0.5)
        start = state(guest)["self"]["position"]
        before = named(state(host), "Guest")["position"]
        self.assertTrue(guest.ask(f"warp {start[0] + 20} {start[1] + 0.3} {start[2]}")["ok"])
        time.sleep(0.5)
        early = named(state(host), "Guest")["position"]
        self.assertLess(flat(early, before), 8.0, "the host moved the guest 20 units at once")
        caught, track = follow(host, lambda s: flat(named(s, "Guest")["position"], state(guest)["self"]["position"])
                               < 1.5, timeout=20, interval=0.2)
        self.assertTrue(guest.ask("key stop")["ok"])
        self.assertIsNotNone(caught, "the host never took the guest to where it reported itself")
        # It walked: no step of the host's copy is longer than running allows.
        for a, b in zip(track, track[1:]):
            self.assertLess(flat(named(a, "Guest")["position"], named(b, "Guest")["position"]),
                            12.0 * max(b["time"] - a["time"], 0.05) + 0.5)
        # The guest was never sent back: after it stops both sides keep it at the same place.
        time.sleep(1.0)
        mine, theirs = state(guest)["self"]["position"], named(state(host), "Guest")["position"]
        self.assertLess(flat(mine, theirs), 1.5, f"the guest stands at {mine}, the host has it at {theirs}")
        self.assertGreater(mine[0], start[0] + 2.0, "the guest was pulled back to where it was")

    def test_standing_guest_reporting_a_far_place_is_walked_there(self):
        # Standing still, the guest reports itself 20 units west: the host walks its copy there at running speed,
        # and the guest stays where it put itself.
        host, guest = self.pair("client")
        # Both may come in at the same start point, where the host's body would stand in the guest's way: the host
        # steps aside to the north first.
        self.assertTrue(host.ask("warp 10 6 50")["ok"])
        start = self.walk(host, guest, (6.0, -8.0), "to the open camp")["self"]["position"]
        far = (start[0] - 20.0, start[1] + 0.3, start[2])
        self.assertTrue(guest.ask(f"warp {far[0]} {far[1]} {far[2]}")["ok"])
        time.sleep(0.5)
        self.assertLess(flat(named(state(host), "Guest")["position"], start), 8.0, "the host moved it 20 units at once")
        caught, track = follow(host, lambda s: flat(named(s, "Guest")["position"], far) < 1.0, timeout=20,
                               interval=0.2)
        self.assertIsNotNone(caught, f"the host never walked the guest there; last {named(track[-1], 'Guest')}")
        for a, b in zip(track, track[1:]):
            self.assertLess(flat(named(a, "Guest")["position"], named(b, "Guest")["position"]),
                            12.0 * max(b["time"] - a["time"], 0.05) + 0.5)
        self.assertLess(flat(state(guest)["self"]["position"], far), 0.5, "the guest was sent back")
        self.assertNotIn(" error ", host.log())

    def test_sight_ends_beyond_eighty_units_and_bags_stay_private(self):
        host, guest = self.pair("client")
        near_guest = state(guest)
        near_host = state(host)
        hostess = named(near_guest, "Hostess")
        self.assertIsNotNone(hostess, "the guest does not see the host nearby")
        # The host's bag is its own: the guest's copy of the host carries none of it.
        self.assertGreater(near_host["self"]["bag"], 0)
        self.assertEqual(hostess["bag"], 0, "the guest received the host's bag")
        self.assertEqual(named(near_host, "Hostess")["subscribers"], 2)
        # Both may come in at the same start point, where the host's body would stand in the guest's way west: the
        # host steps aside to the north, 67 units from the west end, first.
        self.assertTrue(host.ask("warp 10 6 50")["ok"])
        # The guest walks to the west end; the host (the server, it moves itself) goes to the school yard 96 units
        # away. The guest loses it, and the host's character is no longer sent to the guest's connection.
        self.walk(host, guest, (-20.0, -10.0), "to the west end")
        self.assertTrue(host.ask("warp 30 6 72")["ok"])
        gone, _ = follow(guest, lambda s: named(s, "Hostess") is None, timeout=15)
        self.assertIsNotNone(gone, "the guest still sees the host 96 units away")
        far, _ = follow(host, lambda s: named(s, "Hostess")["subscribers"] == 1, timeout=10)
        self.assertIsNotNone(far, "the host's character is still sent to the guest")
        self.assertGreater(flat(far["self"]["position"], named(far, "Guest")["position"]), 80.0)
        # Back within 70 units: seen again, still without its bag.
        self.assertTrue(host.ask("warp 10 6 50")["ok"])
        back, _ = follow(guest, lambda s: named(s, "Hostess") is not None, timeout=15)
        self.assertIsNotNone(back, "the guest does not see the host 67 units away")
        self.assertLess(flat(named(back, "Hostess")["position"], back["self"]["position"]), 80.0)
        self.assertEqual(named(back, "Hostess")["bag"], 0)

    def test_monster_notices_chases_and_walks_home(self):
        host, guest = self.pair("client")
        # Both may come in at the start point in front of the brick house's door, where the host's body would stand in
        # the guest's way to a monster north of the house: the host steps aside into the open camp first.
        self.assertTrue(host.ask("warp 4 0.01 -6")["ok"])
        hosting = state(host)
        monsters = [c for c in hosting["characters"] if "spawnPosition" in c and not c["dead"]]
        self.assertTrue(monsters, "the host has no monsters")
        me = state(guest)["self"]
        guest_id = me["id"]
        monster = min(monsters, key=lambda c: flat(c["position"], me["position"]))
        # The guest walks up to it until it notices.
        self.assertTrue(guest.ask(f"move {monster['position'][0] - 3} {monster['position'][2]}")["ok"])
        noticed, _ = follow(host, lambda s: (next(c for c in s["characters"] if c["id"] == monster["id"])["target"]
                                             == guest_id), timeout=40, interval=0.3)
        self.assertIsNotNone(noticed, "the monster never noticed the guest")
        # The chase round an obstacle, the walk home and the rest while nobody observes it: monsters_peers.py.

    def test_buff_starving_death_drop_and_respawn(self):
        host, guest = self.pair("client")
        me = state(guest)["self"]
        bag = guest.report()["self"]["bag"]
        bandage = [entry["item"] for entry in bag].index(next(e["item"] for e in bag if "bandage" in e["item"]))
        self.assertTrue(guest.ask(f"use-item {bandage}")["ok"])
        buffed, _ = follow(host, lambda s: named(s, "Guest")["buffs"], timeout=10)
        self.assertIsNotNone(buffed, "the bandage gave no buff on the host")
        seen_buff, _ = follow(guest, lambda s: s["self"]["buffs"], timeout=10)
        self.assertIsNotNone(seen_buff, "the guest does not see its buff")
        # Starving: once the bandage has done its healing, no food and little life left; hunger takes the rest.
        done, _ = follow(host, lambda s: not named(s, "Guest")["buffs"], timeout=15, interval=0.3)
        self.assertIsNotNone(done, "the bandage's buff never ended")
        mark = len(guest.lines)
        self.assertTrue(host.ask("server-set Guest food 0")["ok"])
        self.assertTrue(host.ask("server-set Guest hp 3")["ok"])
        dead, _ = follow(guest, lambda s: s["self"]["dead"], timeout=40, interval=0.3)
        self.assertIsNotNone(dead, "the guest did not starve to death")
        self.assertEqual(dead["self"]["food"], 0)
        # Its bag drops where it died.
        dropped = guest.watch(lambda r: not r["self"]["bag"] or all(e["item"] == "" for e in r["self"]["bag"]),
                              timeout=10)
        self.assertFalse([e for e in dropped["self"]["bag"] if e["item"]], "the bag was kept")
        self.assertTrue(any(flat(d["position"], dead["self"]["position"]) < 3.0 for d in
                            host.watch(lambda r: r["drops"], timeout=10)["drops"]), "nothing dropped at the body")
        # Too early: refused.
        early = guest.ask("respawn")
        self.assertFalse(early["ok"], early)
        self.assertEqual(early["detail"], "UI_ERROR_NOT_ALLOWED")
        time.sleep(3.5)
        answer = guest.ask("respawn")
        self.assertTrue(answer["ok"], answer)
        alive, _ = follow(guest, lambda s: not s["self"]["dead"], timeout=10)
        self.assertIsNotNone(alive, "the guest did not come back")
        self.assertTrue(alive["self"]["immune"], "the guest came back without its grace")
        self.assertTrue(named(state(host), "Guest")["immune"])
        del me, mark


if __name__ == "__main__":
    main()
