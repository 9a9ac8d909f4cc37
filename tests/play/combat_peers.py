"""A guest process shoots at the host's monsters: ammunition and reloading agree on both sides, and the shots' damage
reaches the monster's hit points on both peers."""

import time
import unittest

import _peers
from _play import Scenario, main


def nearest_monster(report):
    me = report["self"]["position"]
    monsters = [c for c in report["characters"] if c["kind"] == "monster" and not c["dead"]]
    return min(monsters, key=lambda c: (c["position"][0] - me[0]) ** 2 + (c["position"][2] - me[2]) ** 2)


class CombatBetweenPeers(Scenario):
    def fight(self, delay_ms):
        """Walks the guest up to the nearest monster and fires five shots, body and head; returns what both saw."""
        # Rounds that the zombie drops would be picked up on their own, at any moment, while the bag is counted
        # around the reload: the guest picks up by hand.
        self.pick_by_hand(self.folder / "Guest")
        host, guest = _peers.start_pair(self, relay_delay_ms=delay_ms)
        seen = guest.watch(lambda r: r["self"] and any(c["kind"] == "monster" for c in r["characters"]), timeout=30)
        self.assertTrue(seen and seen["self"], "the guest sees no monster")
        target = nearest_monster(seen)
        self.assertTrue(guest.ask(f"move {target['position'][0] - 4} {target['position'][2]}")["ok"])
        time.sleep(4)
        rounds = seen["self"]["ammo"]
        shots = []
        for shot, part in enumerate(("body", "body", "head", "head", "body")):
            # The player steps round the zombie between shots, so that a wall or a car cannot take them all.
            if shot:
                now = _peers.character_by_id(guest.report(), target["id"])
                if now and not now["dead"]:
                    dx, dz = ((-4, 0), (0, 4), (4, 0), (0, -4))[shot % 4]
                    guest.ask(f"move {now['position'][0] + dx} {now['position'][2] + dz}")
                    time.sleep(1.5)
            # A trigger pulled while the last action still runs does nothing; the player pulls again.
            for _ in range(10):
                answer = guest.ask(f"shoot {target['id']} {part}")
                if answer["ok"]:
                    break
                time.sleep(0.3)
            self.assertTrue(answer["ok"], answer)
            rounds -= 1
            # Both sides agree on the magazine once the shot is through.
            mine = guest.watch(lambda r: r["self"]["ammo"] == rounds, timeout=5)
            self.assertEqual(mine["self"]["ammo"], rounds)
            theirs = host.watch(lambda r: _peers.character_named(r, "Guest")["ammo"] == rounds, timeout=5)
            self.assertEqual(_peers.character_named(theirs, "Guest")["ammo"], rounds)
            # A zombie that fell is taken away after a while: it is then counted with no hit points left.
            gone = {"hp": 0, "dead": True}
            shots.append((part, _peers.character_by_id(mine, target["id"]) or gone,
                          _peers.character_by_id(theirs, target["id"]) or gone))
        # Reloading fills the magazine from the bag, and the host sees the same.
        bag_before = sum(e["amount"] for e in guest.report()["self"]["bag"] if e["item"].startswith("rounds_"))
        self.assertTrue(guest.ask("reload")["ok"])
        full = guest.watch(lambda r: r["self"]["ammo"] == seen["self"]["ammo"], timeout=10)
        self.assertEqual(full["self"]["ammo"], seen["self"]["ammo"])
        bag_after = sum(e["amount"] for e in full["self"]["bag"] if e["item"].startswith("rounds_"))
        self.assertEqual(bag_before - bag_after, len(shots), "the reload did not take the spent rounds from the bag")
        self.assertEqual(_peers.character_named(
            host.watch(lambda r: _peers.character_named(r, "Guest")["ammo"] == seen["self"]["ammo"], timeout=10),
            "Guest")["ammo"], seen["self"]["ammo"])
        self.assertFalse(guest.ask("reload")["ok"], "a full magazine reloaded again")
        return host, guest, target, shots

    def test_ammunition_and_reloading_agree(self):
        self.fight(0)

    def test_through_150_ms_a_shot_that_hit_on_the_guests_screen_counts(self):
        host, guest, target, shots = self.fight(150)
        start = target["hp"]
        hp = start
        for part, on_guest, on_host in shots:
            self.assertLessEqual(on_host["hp"], hp, f"a {part} shot gave hit points back")
            hp = on_host["hp"]
        self.assertLess(hp, start, "no shot through the slow link took hit points")
        # Once the link has carried it, the guest sees what the host has.
        now = _peers.character_by_id(host.report(), target["id"]) or {"hp": 0}
        seen = guest.watch(lambda r: (_peers.character_by_id(r, target["id"]) or {"hp": 0})["hp"] == now["hp"])
        self.assertEqual((_peers.character_by_id(seen, target["id"]) or {"hp": 0})["hp"], now["hp"])

    def test_hits_take_hit_points_on_both_peers(self):
        # Every hit the host accepts takes hit points by the rule, and the guest sees the same number.
        host, guest, target, shots = self.fight(0)
        self.assertTrue(host.report()["gameplayRule"], "the host plays without a gameplay rule")
        # A shot may still miss by the rule's hit chance, so each takes something or nothing, never gives back, and
        # the magazine as a whole takes hit points.
        hp = start = target["hp"]
        for part, on_guest, on_host in shots:
            self.assertLessEqual(on_host["hp"], hp, f"a {part} shot gave hit points back")
            self.assertEqual(on_guest["hp"], on_host["hp"])
            hp = on_host["hp"]
        self.assertLess(hp, start, "no shot took hit points")


if __name__ == "__main__":
    main()
