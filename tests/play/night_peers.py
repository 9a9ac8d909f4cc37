"""A host with a flashlight and night-vision goggles switches both on: the guest sees the host's beam, while the night
vision stays on the host's own screen."""

import unittest

import _peers
from _play import Scenario, main


class NightBetweenPeers(Scenario):
    def wear(self, peer, item):
        """The host gives its own player the item, who then puts it on from the bag."""
        self.assertTrue(peer.ask(f"give Hostess {item} 1")["ok"])
        report = peer.watch(lambda r: r["self"] and any(e["item"] == item for e in r["self"]["bag"]), timeout=10)
        index = next(i for i, e in enumerate(report["self"]["bag"]) if e["item"] == item)
        answer = peer.ask(f"equip-armor {index}")
        self.assertTrue(answer["ok"], answer)
        peer.watch(lambda r: all(e["item"] != item for e in r["self"]["bag"]), timeout=10)

    def test_the_guest_sees_the_hosts_beam_and_not_its_night_vision(self):
        host, guest = _peers.start_pair(self)
        self.assertTrue(host.watch(lambda r: r["self"], timeout=60)["self"], "the host has no character")
        seen = guest.watch(lambda r: _peers.character_named(r, "Hostess"), timeout=30)
        self.assertFalse(_peers.character_named(seen, "Hostess")["beam"], "a beam before anyone switched it on")

        # Without the flashlight the switch leaves it off.
        self.assertTrue(host.ask("toggle flashlight")["ok"])
        self.assertFalse(host.watch(lambda r: r["self"]["flashLight"], timeout=3)["self"]["flashLight"])

        self.wear(host, "flashlight")
        self.wear(host, "night_vision_goggles")
        self.assertTrue(host.ask("toggle flashlight")["ok"])
        self.assertTrue(host.ask("toggle nightvision")["ok"])
        lit = guest.watch(lambda r: (_peers.character_named(r, "Hostess") or {}).get("beam"), timeout=10)
        self.assertTrue(_peers.character_named(lit, "Hostess")["flashLight"])
        self.assertTrue(_peers.character_named(lit, "Hostess")["beam"], "the guest sees no beam")
        self.assertFalse(lit["self"]["nightVision"], "the host's night vision reached the guest")
        mine = host.watch(lambda r: r["self"]["nightVision"] and r["self"]["beam"], timeout=10)
        self.assertTrue(mine["self"]["nightVision"], "the host's own night vision is off")
        self.assertTrue(mine["self"]["beam"])

        self.assertTrue(host.ask("toggle flashlight")["ok"])
        dark = guest.watch(lambda r: not _peers.character_named(r, "Hostess")["beam"], timeout=10)
        self.assertFalse(_peers.character_named(dark, "Hostess")["beam"], "the beam stays on the guest's screen")


if __name__ == "__main__":
    main()
