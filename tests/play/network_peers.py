"""A host and a guest as two real processes on loopback: entering, the server's info, map and time of day, readiness,
a weapon equipped by request on both sides, chat on each channel, and a kick with its text."""

import math

import _peers
from _play import Scenario, main


class NetworkBetweenPeers(Scenario):
    def setUp(self):
        super().setUp()
        self.host, self.guest = _peers.start_pair(self)

    def test_entering_equipping_chatting_and_kicking(self):
        host, guest = self.host, self.guest
        # Entering: both are in the same map with the server's info and a running clock that agrees.
        seen = guest.watch(lambda r: r["self"] and _peers.character_named(r, "Hostess"), timeout=20)
        self.assertTrue(seen["self"], "the guest has no playing character")
        self.assertIsNotNone(_peers.character_named(seen, "Hostess"), "the guest does not see the host")
        hosting = host.watch(lambda r: _peers.character_named(r, "Guest"), timeout=20)
        self.assertIsNotNone(_peers.character_named(hosting, "Guest"), "the host does not see the guest")
        self.assertEqual(seen["map"], "abandoned_town")
        self.assertEqual(seen["map"], hosting["map"])
        self.assertEqual(seen["server"]["type"], hosting["server"]["type"])
        self.assertFalse(seen["server"]["isServer"])
        self.assertIn("timeOfDay", seen)
        self.assertLess(abs(seen["timeOfDay"] - hosting["timeOfDay"]), 0.5, "the clocks disagree")

        # A weapon taken off and put on again by request 113, seen on both sides.
        weapon = seen["self"]["weapon"]
        self.assertTrue(weapon, "the new character holds no weapon")
        self.assertTrue(guest.ask("unequip-weapon")["ok"])
        bare = guest.watch(lambda r: r["self"]["weapon"] == "", timeout=10)
        self.assertEqual(bare["self"]["weapon"], "")
        index = [entry["item"] for entry in bare["self"]["bag"]].index(weapon)
        self.assertEqual(host.watch(lambda r: _peers.character_named(r, "Guest")["weapon"] == "", timeout=10)
                         and _peers.character_named(host.report(), "Guest")["weapon"], "")
        answer = guest.ask(f"equip-weapon {index}")
        self.assertTrue(answer["ok"], answer)
        self.assertEqual(guest.watch(lambda r: r["self"]["weapon"] == weapon, timeout=10)["self"]["weapon"], weapon)
        self.assertEqual(_peers.character_named(
            host.watch(lambda r: _peers.character_named(r, "Guest")["weapon"] == weapon, timeout=10), "Guest")["weapon"],
            weapon)
        # A bag index beyond the bag is refused and changes nothing.
        self.assertFalse(guest.ask("equip-weapon 99")["ok"])

        # Local chat carries only so far: first from afar, then after walking up to the host, to a spot two metres
        # short of it on the guest's side (south when they stand together). The side keeps the spot on open ground
        # at every start point.
        far = guest.report()["self"]["position"]
        there = host.report()["self"]["position"]
        apart = math.dist(far[::2], there[::2])
        if apart > 12:
            mark = len(host.lines)
            guest.ask("chat local too far away")
            self.assertIsNone(host.event("chat", timeout=3, since=mark, message="too far away"))
        side = ((far[0] - there[0]) / apart, (far[2] - there[2]) / apart) if apart > 0.5 else (0.0, -1.0)
        spot = (there[0] + 2 * side[0], there[2] + 2 * side[1])
        self.assertTrue(guest.ask(f"move {spot[0]} {spot[1]}")["ok"])
        near = guest.watch(lambda r: math.dist(r["self"]["position"][::2], spot) < 1.2, timeout=20)
        self.assertLess(math.dist(near["self"]["position"][::2], spot), 1.5,
                        f"the guest did not walk to {spot} beside the host at {there}:\n"
                        + "\n".join(guest.transcript[-12:])[-6000:])
        seen = host.watch(lambda r: math.dist(_peers.character_named(r, "Guest")["position"][::2], spot) < 1.5,
                          timeout=10)
        self.assertLess(math.dist(_peers.character_named(seen, "Guest")["position"][::2], spot), 1.5,
                        "the host does not see the guest where it walked")

        # Chat: local, global and whisper reach the host; party and guild need a party or guild; a player's system
        # message goes nowhere.
        for channel, text in (("local", "hello here"), ("global", "hello all"), ("whisper", "Hostess psst"),
                              ("party", "to my party"), ("guild", "to my guild"), ("system", "I am the server")):
            mark = len(host.lines)
            self.assertTrue(guest.ask(f"chat {channel} {text}")["ok"])
            expected = text.split(" ", 1)[1] if channel == "whisper" else text
            heard = host.event("chat", timeout=4 if channel in ("party", "guild", "system") else 10, since=mark,
                               message=expected)
            if channel in ("local", "global", "whisper"):
                self.assertIsNotNone(heard, f"the host did not hear the guest on {channel}")
                self.assertEqual(heard["sender"], "Guest")
                self.assertEqual(heard["channel"], channel)
                self.assertEqual(heard["guildName"], "", "a guild tag passed for a sender with no guild")
            else:
                self.assertIsNone(heard, f"a message on {channel} was delivered: {heard}")
        # And the other way round.
        mark = len(guest.lines)
        self.assertTrue(host.ask("chat global from the host")["ok"])
        heard = guest.event("chat", timeout=10, since=mark, message="from the host")
        self.assertIsNotNone(heard)
        self.assertEqual(heard["sender"], "Hostess")

        # The host's game-master command kicks the guest, who is told why.
        mark = len(guest.lines)
        self.assertTrue(host.ask("chat local /kick Guest")["ok"])
        gone = guest.event("disconnected", timeout=15, since=mark)
        self.assertIsNotNone(gone, "the guest was not kicked")
        self.assertEqual(gone["key"], "UI_ERROR_KICKED_FROM_SERVER")
        self.assertIsNone(_peers.character_named(host.watch(lambda r: not _peers.character_named(r, "Guest"),
                                                            timeout=10), "Guest"))
        self.assertNotIn(" error ", host.log())
        self.assertIsNone(host.process.poll(), "the host ended")


if __name__ == "__main__":
    main()
