"""A host and a guest process: a zombie on the host notices the guest, chases it round a car wreck that stands between
them, walks home when the guest has run off, and once nobody is within sight of it, runs no behaviour and is sent to
nobody."""

import math
import time

import _peers
from _play import Scenario, main

# The wreck on the west side of the town lies east to west, 4.2 units long. The zombie's home is north of its middle,
# the guest stands south of it: the straight way between them runs through the car.
WRECK = (-30.0, 2.5)
HOME = (-30.6, 6.0)
GUEST_SPOT = (-29.4, -1.0)
CAMP = (12.0, 0.1, -6.0)
# Well beyond sight (80 units) of that home, for both players, and far from the other zombies and the guest's way
# there: one that came for a player (as the brute by the far house and the lane's walkers do) shoves it about, at
# times back within the zombie's sight, where the zombie is rightly sent to it again.
FAR_GUEST = (58.0, 30.0)
FAR_HOST = (60.0, 3.0, 76.0)
SIGHT = 80.0


def flat(a, b):
    return math.hypot(a[0] - b[0], a[-1] - b[-1])


def off_line(point, a, b):
    """Distance of a point from the line through a and b, on the ground."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    return abs((point[0] - a[0]) * dz - (point[-1] - a[1]) * dx) / math.hypot(dx, dz)


def state(peer):
    since = len(peer.lines)
    peer.send(f"state s{since}")
    return peer.event("state", 10, since, label=f"s{since}")


def monster(peer, monster_id):
    since = len(peer.lines)
    peer.send(f"monster {monster_id} m{since}")
    return peer.event("monster", 10, since, label=f"m{since}")


def follow(peer, monster_id, predicate, timeout, interval=0.1):
    """Monster lines until one satisfies the predicate; returns (that line or None, every line seen)."""
    seen = []
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        line = monster(peer, monster_id)
        seen.append(line)
        if predicate(line):
            return line, seen
        time.sleep(interval)
    return None, seen


class MonstersBetweenPeers(Scenario):
    def walk(self, guest, target, label, timeout=60):
        """Walks the guest to the target and returns its state once it stands there: the last steps of the walk come
        after it is near, and a place read before them is not where the guest stays."""
        self.assertTrue(guest.ask(f"move {target[0]} {target[1]}")["ok"])
        deadline = time.monotonic() + timeout
        before = None
        while time.monotonic() < deadline:
            me = state(guest)["self"]
            if flat(me["position"], target) < 1.0:
                if before is not None and flat(me["position"], before) < 0.01:
                    return me
                before = me["position"]
            time.sleep(0.2)
        self.fail(f"{label}: the guest did not come to rest at {target}, last at {me['position']}")

    def test_zombie_notices_chases_round_the_wreck_walks_home_and_rests_unobserved(self):
        host, guest = _peers.start_pair(self)
        seen = guest.watch(lambda r: r["self"] and _peers.character_named(r, "Hostess"), timeout=30)
        self.assertTrue(seen and seen["self"], "the guest has no character")
        guest_id = state(guest)["self"]["id"]
        # The host waits in the camp, a safe area where zombies take no one, so that only the guest is chased.
        self.assertTrue(host.ask(f"warp {CAMP[0]} {CAMP[1]} {CAMP[2]}")["ok"])
        walkers = [c for c in state(host)["characters"] if "spawnPosition" in c and not c["dead"]
                   and monster(host, c["id"])["title"] == "Walker"]
        self.assertTrue(walkers, "the host has no walking zombie")
        zombie = min(walkers, key=lambda c: flat(c["spawnPosition"], HOME))["id"]

        # The zombie wanders round its home on the host, also before anyone comes near.
        first = monster(host, zombie)
        self.assertTrue(first["onMesh"], first)
        wandered, _ = follow(host, zombie, lambda m: flat(m["position"], first["position"]) > 0.3, timeout=20,
                             interval=0.5)
        self.assertIsNotNone(wandered, "the zombie stands still where it spawned")

        self.walk(guest, GUEST_SPOT, "to the south of the wreck")
        answer = host.ask(f"place-monster {zombie} {HOME[0]} {HOME[1]}")
        self.assertTrue(answer["ok"], answer)

        # It notices the guest 7 units away and comes for it, round one end of the car.
        noticed, _ = follow(host, zombie, lambda m: m["target"] == guest_id, timeout=15)
        self.assertIsNotNone(noticed, "the zombie never noticed the guest")
        me = state(guest)["self"]["position"]
        reached, track = follow(host, zombie, lambda m: flat(m["position"], me) < 2.0, timeout=25)
        self.assertIsNotNone(reached, f"the zombie did not reach the guest at {me}; last at {track[-1]['position']}")
        widest = max(off_line(m["position"], HOME, GUEST_SPOT) for m in track)
        self.assertGreater(widest, 1.5, "the zombie did not go round the wreck")
        for m in track:
            inside = abs(m["position"][0] - WRECK[0]) < 1.9 and abs(m["position"][2] - WRECK[1]) < 0.6
            self.assertFalse(inside, f"the zombie walked through the wreck at {m['position']}")
        # The guest sees it come: the host sends its walk.
        seen_near, _ = _wait(lambda: next((c for c in state(guest)["characters"] if c["id"] == zombie
                                           and flat(c["position"], me) < 3.0), None), 5)
        self.assertIsNotNone(seen_near, "the guest does not see the zombie at its side")

        # The guest runs off east into the camp; the zombie gives up and walks back home, where it forgets the guest.
        self.assertTrue(guest.ask(f"move {CAMP[0] - 6} {CAMP[2]}")["ok"])
        home, track = follow(host, zombie, lambda m: m["reachedSpawnPoint"] and m["target"] == 0
                             and flat(m["position"], m["spawnPosition"]) < 2.5, timeout=40, interval=0.3)
        self.assertIsNotNone(home, f"the zombie did not walk home; last {track[-1]}")
        self.assertGreater(max(flat(m["position"], HOME) for m in track), 3.0, "it had followed the guest")

        # Nobody within sight: both players go beyond 80 units. The zombie is sent to no one, its behaviour stops and
        # it stands where it is.
        self.assertTrue(host.ask(f"warp {FAR_HOST[0]} {FAR_HOST[1]} {FAR_HOST[2]}")["ok"])
        self.walk(guest, FAR_GUEST, "beyond sight", timeout=60)
        alone, _ = follow(host, zombie, lambda m: m["subscribers"] == 0, timeout=15, interval=0.3)
        self.assertIsNotNone(alone, "the zombie is still sent to a player beyond sight")
        self.assertFalse(alone["updating"], "the zombie's behaviour runs with nobody to see it")
        # A step of its wandering that was under way is finished by its agent; no new one begins.
        time.sleep(5.0)
        rest = monster(host, zombie)
        time.sleep(6.0)
        later = monster(host, zombie)
        # Both still stand beyond its sight, so that the subscribers below are the interest's answer for players
        # that stayed away.
        on_host = state(host)
        players = [on_host["self"], next((c for c in on_host["characters"] if c["id"] == guest_id), None)]
        self.assertIsNotNone(players[1], "the host has no guest")
        for player in players:
            self.assertGreater(flat(player["position"], later["position"]), SIGHT,
                               f"{player['name']} came back within sight at {player['position']}")
        self.assertEqual(later["subscribers"], 0)
        self.assertFalse(later["updating"])
        self.assertLess(flat(later["position"], rest["position"]), 0.05, "unobserved, it still wandered")
        self.assertFalse(any(c["id"] == zombie for c in state(guest)["characters"]), "the guest still has it")
        self.assertNotIn(" error ", host.log())


def _wait(probe, timeout, interval=0.2):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = probe()
        if found is not None:
            return found, None
        time.sleep(interval)
    return None, None


if __name__ == "__main__":
    main()
