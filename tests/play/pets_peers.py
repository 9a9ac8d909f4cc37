"""The host gives its character a pet: the host and the guest each make it beside her, and it follows her across the
town, staying near once she stops."""

import math

import _peers
from _play import Scenario, main


def flat(a, b):
    return math.hypot(a[0] - b[0], a[2] - b[2])


class PetsBetweenPeers(Scenario):
    def pet_near(self, peer, label):
        """The host's pet as this peer has it, once it has settled and stopped: it must stand within its start-follow
        distance of the point it follows in front of her, so no farther from her than that point's reach plus it."""
        last = {}

        def settled(report):
            hostess = report["self"] if report["self"] and report["self"]["name"] == "Hostess" else \
                _peers.character_named(report, "Hostess")
            if not hostess or "pet" not in hostess:
                return False
            pet = hostess["pet"]
            moved = flat(pet["position"], last.get("at", [1e9, 0, 1e9]))
            last["at"] = pet["position"]
            return moved < 0.05 and pet.get("settled") and pet["toTarget"] <= pet["startFollowDistance"]

        report = peer.watch(settled, timeout=30, interval=0.5)
        hostess = report["self"] if report["self"]["name"] == "Hostess" else _peers.character_named(report, "Hostess")
        self.assertIn("pet", hostess, f"{label}: no pet beside the host")
        pet = hostess["pet"]
        self.assertTrue(pet.get("settled"), f"{label}: the pet never settled: {pet}")
        self.assertLessEqual(pet["toTarget"], pet["startFollowDistance"],
                             f"{label}: the pet stopped short of her: {pet} from {hostess['position']}")
        # The dog follows a point 1.5 m in front of her and sets off beyond 1.6 m from it.
        self.assertLess(flat(pet["position"], hostess["position"]), 3.2,
                        f"{label}: the pet stays away: {pet} from {hostess['position']}")
        return hostess

    def test_the_pet_follows_its_owner_on_both_peers(self):
        host, guest = _peers.start_pair(self)
        start = host.watch(lambda r: r["self"], timeout=60)["self"]
        self.assertNotIn("pet", start, "a pet before one was given")
        self.assertTrue(host.ask("pet dog")["ok"])
        mine = host.watch(lambda r: r["self"].get("pet", {}).get("hasModel"), timeout=20)["self"]
        self.assertIn("pet", mine, "the host made no pet: " + host.log()[-3000:])
        self.assertTrue(mine["pet"]["active"], "the pet is hidden though nobody chose to hide pets")
        seen = guest.watch(lambda r: "pet" in (_peers.character_named(r, "Hostess") or {}), timeout=20)
        self.assertIn("pet", _peers.character_named(seen, "Hostess"), "the guest made no pet for the host")

        # She walks off across the town; the pet comes after her on both screens.
        # Main street's open ground, where nothing stands between her and the pet when she stops.
        target = (-6.0, 22.5)
        self.assertTrue(host.ask(f"move {target[0]} {target[1]}")["ok"])
        host.watch(lambda r: flat(r["self"]["position"], (target[0], 0, target[1])) < 1.0, timeout=30)
        before = mine["pet"]["position"]
        for peer, label in ((host, "host"), (guest, "guest")):
            hostess = self.pet_near(peer, label)
            self.assertGreater(flat(hostess["pet"]["position"], before), 8.0, f"{label}: the pet did not follow")

        # Taken away, it goes from both.
        self.assertTrue(host.ask("pet none")["ok"])
        gone = guest.watch(lambda r: "pet" not in (_peers.character_named(r, "Hostess") or {"pet": 1}), timeout=15)
        self.assertNotIn("pet", _peers.character_named(gone, "Hostess"))


if __name__ == "__main__":
    main()
