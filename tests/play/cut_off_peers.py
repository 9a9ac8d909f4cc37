"""A real guest process killed with SIGKILL at random moments just after it asked the host for a change to what it
holds, then started again and joined once more: by turns it had put 2 scrap into its storage box, taken 2 back, dropped
2, picked up a pile, given 2 to the host in a deal, or sold a bandage at Marta's table. The guest's character is saved
on its own disk, the box, the piles and the host's player on the host. After each rejoin the scrap of the guest's bag,
the host's bag, the box and every pile must add up to what was given, and the guest's gold with its bandages at their
sale price to what it began with: nothing doubled, nothing lost. Every other kill comes in the first quarter second
after the request, where the host makes the change and the guest saves it: a kill between the two is the window that
the protocol leaves, counted and timed rather than failed (the figures then go on from what is left); every later
kill must find everything once, where a guest that saved only on its timer lost or doubled it.
DRAVEL_CUT_OFF_KILLS sets the count (one of each way by default; the measured run is 50), DRAVEL_CUT_OFF_SEED the
moments; a summary line ends the run."""

import collections
import json
import os
import random
import re
import sys
import time

import _peers
import world_peers
from _play import SOURCE_DIR, Scenario, main

KILLS = int(os.environ.get("DRAVEL_CUT_OFF_KILLS", "6"))
SEED = int(os.environ.get("DRAVEL_CUT_OFF_SEED", "4702"))
# Seconds after the request: within the first the host makes the change and the guest saves it (the window that is
# left, measured); a kill after it must find everything once. Kills come in both spans by turns, up to the second.
KILL_WITHIN, KILL_LATE = 0.25, 1.5
SITE = (-5.0, -13.0)  # open ground west of the camp, where building is allowed
MARTA = (18.0, -2.0)
SCRAP, GIVEN_SCRAP, BANDAGES, GOLD = "scrap_metal", 30, 20, 100
SELL_RATE = 0.15  # the survival rule buys an item back at this part of its price
WAYS = ("into the box", "out of the box", "drop", "pick-up", "deal", "sale")
LEFT = re.compile(r"Character '[^']*' left at")
SAVED = re.compile(r"Holdings saved as the host changed them \(([\d.]+) ms\)")


flat = world_peers.flat


def bag(line):
    return collections.Counter(world_peers.carried(line))


def without_loot(content):
    """The town with no loot of its own: its houses' piles hold scrap too, and every pile's scrap is counted here."""
    world_file = content / "scenes/test_town_world.json"
    world = json.loads(world_file.read_text())
    world["objects"] = [thing for thing in world["objects"]
                        if not any(component.get("$type") == "Korvane.ItemDropSpawnArea"
                                   for component in thing.get("components", []))]
    world_file.write_text(json.dumps(world))


class GuestCutOff(Scenario):
    def setUp(self):
        super().setUp()
        self.port = _peers.free_port()
        self.host = _peers.Peer(self, "Hostess", "--host", "--guests", "1", port=self.port, edit=without_loot)
        deadline = time.monotonic() + 60
        while "Waiting in the lobby" not in self.host.log() and time.monotonic() < deadline:
            time.sleep(0.2)
        self.guest = self.join()
        price = json.loads((SOURCE_DIR / "content" / "data" / "items" / "bandage.json").read_text())["sellPrice"]
        self.bandage_price = int(SELL_RATE * price)
        self.saves = []

    def join(self):
        guest = _peers.Peer(self, "Guest", "--join", "127.0.0.1", port=self.port)
        self.assertIsNotNone(guest.event("ready", timeout=90, success=True), "the guest is not ready:\n"
                             + guest.log()[-3000:])
        return guest

    def explain(self):
        return ("\n".join(self.guest.transcript[-30:]) + "\n" + self.guest.log()[-3000:] + "\n"
                + "\n".join(self.host.transcript[-20:]))

    def world(self, peer, predicate=lambda w: True, timeout=15):
        last = None
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            mark = len(peer.lines)
            peer.send("world")
            last = peer.event("world", timeout=10, since=mark)
            if last and predicate(last):
                return last
            time.sleep(0.2)
        return last

    def warp(self, name, x, z):
        self.assertTrue(self.host.ask(f"chat local /warp_character {name} abandoned_town {x} 0 {z}")["ok"])
        peer = self.guest if name == "Guest" else self.host
        there = self.world(peer, lambda w: flat(w["position"], (x, z)) < 1.5)
        self.assertLess(flat(there["position"], (x, z)), 1.5, f"{name} was not warped:\n" + self.explain())

    def box(self):
        """The guest's storage box, opened; gives (its building line, its scrap)."""
        seen = self.world(self.guest, lambda w: any(b["kind"] == "storage" for b in w["buildings"]))
        box = next(b for b in seen["buildings"] if b["kind"] == "storage")
        # Within reach of the box, where its piles fall too.
        self.warp("Guest", box["position"][0] + 1.2, box["position"][2])
        mark = len(self.guest.lines)
        self.assertTrue(self.guest.ask(f"open-storage {box['id']}")["ok"])
        items = self.guest.event("storage_items", timeout=10, since=mark, owner=box["key"])
        self.assertIsNotNone(items, "the box did not open:\n" + self.explain())
        return box, sum(e["amount"] for e in items["items"] if e["item"] == SCRAP), items["items"]

    def piles(self):
        """The host's piles of scrap: (id, amount) each."""
        report = self.host.report()
        return [(drop["id"], sum(e["amount"] for e in drop.get("items", []) if e["item"] == SCRAP))
                for drop in report["drops"] if any(e["item"] == SCRAP for e in drop.get("items", []))]

    def counted(self):
        """The scrap of every bag, the box and every pile, and the guest's gold with its bandages at their price."""
        box, boxed, items = self.box()
        guest, host = self.world(self.guest), self.world(self.host)
        piles = self.piles()
        scrap = {"guest": bag(guest)[SCRAP], "host": bag(host)[SCRAP], "box": boxed,
                 "piles": sum(amount for _, amount in piles)}
        value = guest["gold"] + bag(guest)["bandage"] * self.bandage_price
        return scrap, value, {"box": box, "box items": items, "guest": guest, "piles": piles}

    def start_game(self):
        seen = self.host.watch(lambda r: _peers.character_named(r, "Guest"), timeout=30)
        self.assertTrue(seen and _peers.character_named(seen, "Guest"), "the host does not see the guest")
        for command in ("give Guest storage_box 1", f"give Guest {SCRAP} {GIVEN_SCRAP}",
                        f"give Guest bandage {BANDAGES}", f"gold Guest {GOLD}"):
            answer = self.host.ask(command)
            self.assertTrue(answer and answer["ok"], f"{command}: {answer}")
        self.world(self.guest, lambda w: bag(w)[SCRAP] == GIVEN_SCRAP and w["gold"] >= GOLD)
        self.warp("Guest", *SITE)
        self.assertTrue(self.guest.ask(f"build storage_box {SITE[0] - 2} {SITE[1] + 2}")["ok"])
        self.world(self.guest, lambda w: any(b["kind"] == "storage" for b in w["buildings"]))

    def ask_for(self, way, state):
        """Sends the request of this way (after what it needs first); False when the way cannot be taken now."""
        guest, host = self.guest, self.host
        box, scrap = state["box"], state["scrap"]
        if way == "into the box":
            if scrap["guest"] < 2:
                return False
            guest.send(f"to-storage {box['id']} {SCRAP} 2")
        elif way == "out of the box":
            index = next((i for i, e in enumerate(state["box items"]) if e["item"] == SCRAP and e["amount"] >= 2),
                         None)
            if index is None:
                return False
            guest.send(f"from-storage {box['id']} {index} 2")
        elif way == "drop":
            if scrap["guest"] < 2:
                return False
            guest.send(f"drop {SCRAP} 2")
        elif way == "pick-up":
            if not state["piles"]:
                return False
            guest.send(f"pickup {state['piles'][0][0]}")
        elif way == "deal":
            if scrap["guest"] < 2:
                return False
            # Dealing asks for the partner within reach.
            at = self.world(guest)["position"]
            self.warp("Hostess", at[0], at[2] + 1.0)
            host_id = self.trade_state(host)["id"]
            mark = len(host.lines)
            self.assertTrue(guest.ask(f"deal-request {host_id}")["ok"])
            self.assertIsNotNone(host.event("deal_request", timeout=10, since=mark), self.explain())
            self.assertTrue(host.ask("deal-accept")["ok"])
            for peer in (host, guest):
                self.until(peer, lambda s: s["deal"]["state"] == "dealing")
            index = [e["item"] for e in self.world(guest)["bag"]].index(SCRAP)
            self.assertTrue(guest.ask(f"deal-item {index} 2")["ok"])
            time.sleep(0.5)
            for peer in (host, guest):
                self.assertTrue(peer.ask("deal-lock")["ok"])
            for peer in (host, guest):
                self.until(peer, lambda s: s["deal"]["partnerState"] == "locked")
            self.assertTrue(host.ask("deal-confirm")["ok"])
            guest.send("deal-confirm")
        else:
            if bag(state["guest"])["bandage"] < 1:
                return False
            self.warp("Guest", *MARTA)
            marta = next(n for n in self.world(guest)["npcs"] if flat(n["position"], MARTA) < 3)
            for command in (f"npc-talk {marta['id']}", "npc-menu 4"):
                mark = len(guest.lines)
                self.assertTrue(guest.ask(command)["ok"], command)
                self.assertIsNotNone(guest.event("npc_dialog", since=mark, timeout=10), self.explain())
            guest.send("sell bandage 1")
        return True

    def trade_state(self, peer):
        mark = len(peer.lines)
        peer.send("trade-state")
        return peer.event("trade_state", 10, mark)

    def until(self, peer, predicate, timeout=15):
        deadline = time.monotonic() + timeout
        state = None
        while time.monotonic() < deadline:
            state = self.trade_state(peer)
            if state and predicate(state):
                return state
            time.sleep(0.2)
        self.fail(f"{peer.name} never reached the state: {state}\n" + self.explain())

    def cut_off(self, delay):
        """SIGKILL to the guest `delay` seconds after its request; waits until the host has let it go, then joins it
        again."""
        time.sleep(delay)
        self.guest.process.kill()
        self.guest.process.wait()
        self.saves += [float(ms) for ms in SAVED.findall(self.guest.log())]
        left = len(LEFT.findall(self.host.log()))
        deadline = time.monotonic() + 40
        while len(LEFT.findall(self.host.log())) <= left and time.monotonic() < deadline:
            time.sleep(0.2)
        self.guest = self.join()

    def test_a_guest_killed_after_its_requests_keeps_every_item_and_coin_once(self):
        chance = random.Random(SEED)
        self.start_game()
        scrap, value, state = self.counted()
        self.assertEqual(sum(scrap.values()), GIVEN_SCRAP, scrap)
        # What the files and the host hold together: a kill inside the window (the host has made the change, the
        # guest has not saved it yet) moves these, and the next kills are held against the new figures.
        held, began = GIVEN_SCRAP, value
        counts = collections.Counter()
        lost_within = []
        started = time.monotonic()
        for kill in range(KILLS):
            way = WAYS[kill % len(WAYS)]
            # Every other kill comes within the first quarter second, where the window lies, the others later; the
            # turns shift each round of the ways, so that each way meets both.
            early = (kill + kill // len(WAYS)) % 2 == 0
            delay = chance.uniform(0.0, KILL_WITHIN) if early else chance.uniform(KILL_WITHIN, KILL_LATE)
            with self.subTest(kill=kill, way=way, delay=round(delay, 3)):
                state["scrap"] = scrap
                if not self.ask_for(way, state):
                    counts[f"{way}: skipped"] += 1
                    continue
                self.cut_off(delay)
                scrap, value, state = self.counted()
                whole = sum(scrap.values()) == held and value == began
                counts[f"{way} {'early' if early else 'late'}, {'whole' if whole else 'changed'}"] += 1
                if not whole and delay < KILL_WITHIN:
                    # Killed between the host's change and the guest's save of it: measured, not a failure.
                    lost_within.append(delay)
                    held, began = sum(scrap.values()), value
                    continue
                self.assertEqual(sum(scrap.values()), held, f"after a {way}: {scrap}\n" + self.explain())
                self.assertEqual(value, began, f"after a {way}: gold with bandages\n" + self.explain())
        for peer in (self.host, self.guest):
            self.assertNotIn(" error ", peer.log(), peer.name)
        self.saves += [float(ms) for ms in SAVED.findall(self.guest.log())]
        window = (f"saves {len(self.saves)}, longest {max(self.saves):.1f} ms, "
                  f"median {sorted(self.saves)[len(self.saves) // 2]:.1f} ms" if self.saves else "no saves seen")
        summary = ", ".join(f"{name} {count}" for name, count in sorted(counts.items()))
        within = (f"{len(lost_within)} inside the window, the latest {max(lost_within) * 1000:.0f} ms after the request"
                  if lost_within else "none inside the window")
        print(f"\n{KILLS} kills (seed {SEED}) in {time.monotonic() - started:.0f} s: {summary}; {within}; {window}",
              file=sys.stderr)


if __name__ == "__main__":
    main()
