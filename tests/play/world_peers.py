"""A host and a guest as two real processes in the town: the guest sets a workbench down and has a machete ground
there in its crafting queue (the same formula is refused without the bench), cuts firewood from a pine with it,
takes Marta's firewood errand and hands it in, buys and sells at her table, builds a storage box and locks it with a
code that the host must know to open it, and boils the errand's rainwater over a camp fire of its own."""

import json

import _peers
from _play import SOURCE_DIR, Scenario, main

# Open ground west of the camp's safe area, where building is allowed.
SITE = (-5.0, -13.0)
MARTA = (18.0, -2.0)
# Beside the pines' spawn area, west of the camp.
PINES = (-22.0, -12.0)
DATA = SOURCE_DIR / "content" / "data"
# The survival rule buys an item back at this part of its price.
SELL_RATE = 0.15


def data(kind, name):
    return json.loads((DATA / kind / f"{name}.json").read_text())


def carried(world):
    """The bag as {item: amount}."""
    found = {}
    for entry in world["bag"]:
        if entry["item"]:
            found[entry["item"]] = found.get(entry["item"], 0) + entry["amount"]
    return found


def stored(items):
    found = {}
    for entry in items:
        if entry["item"]:
            found[entry["item"]] = found.get(entry["item"], 0) + entry["amount"]
    return found


def flat(a, b):
    return ((a[0] - b[0]) ** 2 + (a[-1] - b[-1]) ** 2) ** 0.5


class WorldBetweenPeers(Scenario):
    def setUp(self):
        super().setUp()
        self.host, self.guest = _peers.start_pair(self)

    def world(self, peer, predicate=lambda w: True, timeout=20):
        """`world` lines until one satisfies the predicate; that one, or the last one after the timeout."""
        last = None
        for _ in range(int(timeout / 0.3)):
            mark = len(peer.lines)
            peer.send("world")
            last = peer.event("world", timeout=10, since=mark)
            if last and predicate(last):
                return last
            peer.wait_for(lambda line: False, timeout=0.3)
        return last

    def explain(self, peer):
        return "\n".join(peer.transcript[-30:])[-8000:] + "\n" + peer.log()[-3000:]

    def warp(self, name, x, z):
        """The host's game-master line that puts a player at a place on the town's map; waits until it stands there."""
        self.assertTrue(self.host.ask(f"chat local /warp_character {name} abandoned_town {x} 0 {z}")["ok"])
        peer = self.guest if name == "Guest" else self.host
        there = self.world(peer, lambda w: flat(w["position"], (x, z)) < 1.0, timeout=15)
        self.assertLess(flat(there["position"], (x, z)), 1.0, f"{name} was not warped:\n" + self.explain(peer))
        return there

    def building(self, world, kind, creator="Guest"):
        for entry in world["buildings"]:
            if entry["kind"] == kind and entry["creator"] == creator:
                return entry
        return None

    def build(self, item, x, z, kind):
        mark = len(self.guest.lines)
        self.assertTrue(self.guest.ask(f"build {item} {x} {z}")["ok"])
        built = self.world(self.guest, lambda w: self.building(w, kind), timeout=15)
        self.assertIsNotNone(built and self.building(built, kind), f"no {kind} was built:\n" + self.explain(self.guest))
        self.assertIsNone(self.guest.event("game_message", timeout=0.1, since=mark))
        return self.building(built, kind)

    def talk(self, npc, *menus):
        """Talks to the NPC and picks the menus in turn; answers the last dialog shown."""
        mark = len(self.guest.lines)
        self.assertTrue(self.guest.ask(f"npc-talk {npc}")["ok"])
        shown = self.guest.event("npc_dialog", since=mark, timeout=10)
        self.assertIsNotNone(shown, "Marta says nothing:\n" + self.explain(self.guest))
        for menu in menus:
            mark = len(self.guest.lines)
            self.assertTrue(self.guest.ask(f"npc-menu {menu}")["ok"])
            shown = self.guest.event("npc_dialog", since=mark, timeout=10)
            self.assertIsNotNone(shown, f"menu {menu} shows nothing:\n" + self.explain(self.guest))
        return shown["dialog"]

    def test_harvest_craft_build_lock_cook_quest_and_shop(self):
        host, guest = self.host, self.guest
        machete = data("item_craft_formulas", "machete")["itemCraft"]
        self.assertTrue(_peers.character_named(host.watch(lambda r: _peers.character_named(r, "Guest"), timeout=20),
                                               "Guest"), "the host does not see the guest")
        for item, amount in (("workbench", 1), ("storage_box", 1), ("camp_fire", 1), ("scrap_metal", 4),
                             ("duct_tape", 1)):
            answer = host.ask(f"give Guest {item} {amount}")
            self.assertTrue(answer["ok"], answer)
        self.assertTrue(host.ask("chat local /give_sc Guest 300")["ok"])
        start = self.warp("Guest", *SITE)
        start = self.world(guest, lambda w: carried(w).get("duct_tape") == 1 and w["gold"] >= 300)
        self.assertEqual(carried(start).get("workbench"), 1, "the host's gifts reached the guest's bag")

        # A workbench formula is refused in the personal queue, which has no bench.
        self.assertTrue(guest.ask("craft 0 machete 1")["ok"])
        self.assertEqual(self.world(guest, lambda w: w["queue"], timeout=2)["queue"], [],
                         "the machete was queued without a workbench")

        # At a workbench of its own the order is queued and made.
        bench = self.build("workbench", SITE[0], SITE[1] + 2.5, "workbench")
        self.assertTrue(guest.ask(f"craft {bench['id']} machete 1")["ok"])
        queued = self.world(guest, lambda w: w["queue"], timeout=10)
        self.assertEqual([(order["formula"], order["amount"]) for order in queued["queue"]], [("machete", 1)],
                         "the order waits in the queue:\n" + self.explain(guest))
        made = self.world(guest, lambda w: carried(w).get("machete", 0) > carried(start).get("machete", 0), timeout=data("item_craft_formulas", "machete")["craftDuration"] + 20)
        bag = carried(made)
        self.assertEqual(bag.get("machete", 0), carried(start).get("machete", 0) + 1, "the machete is made:\n" + self.explain(guest))
        self.assertNotIn("scrap_metal", bag)
        self.assertNotIn("duct_tape", bag)
        self.assertEqual(made["gold"], start["gold"] - machete["requireSoftCurrency"])
        self.assertEqual(made["queue"], [])

        # Firewood from the nearest pine, cut with the new machete.
        index = [entry["item"] for entry in made["bag"]].index("machete")
        self.assertTrue(guest.ask(f"equip-weapon {index}")["ok"])
        near = self.warp("Guest", *PINES)
        near = self.world(guest, lambda w: w["harvestables"], timeout=10)
        self.assertTrue(near["harvestables"], "no pine stands in the pine spawn area:\n" + self.explain(guest))
        pine = min(near["harvestables"], key=lambda h: flat(h["position"], PINES))
        # West of it: a warped survivor faces east, along the town's arrival heading.
        self.warp("Guest", pine["position"][0] - 1.6, pine["position"][2])
        cut = None
        for _ in range(40):
            guest.ask(f"harvest {pine['id']}")
            cut = self.world(guest, timeout=1)
            if carried(cut).get("firewood", 0) >= 5:
                break
            guest.wait_for(lambda line: False, timeout=0.6)
        self.assertGreaterEqual(carried(cut).get("firewood", 0), 5, "the pine gave firewood:\n" + self.explain(guest))

        # Marta's firewood errand: taken, then handed in for its reward.
        self.warp("Guest", MARTA[0] - 1.5, MARTA[1])
        marta = next(npc for npc in self.world(guest)["npcs"] if npc["title"] == "Marta")
        offer = self.talk(marta["id"], 3)
        self.assertEqual(offer, "marta_firewood_offer")
        self.assertEqual(self.talk(marta["id"], 3, 0), "marta_thanks")
        taken = self.world(guest, lambda w: any(q["quest"] == "firewood_for_the_fire" for q in w["quests"]))
        self.assertEqual([q["complete"] for q in taken["quests"] if q["quest"] == "firewood_for_the_fire"], [False])
        quest = data("quests", "firewood_for_the_fire")
        before = carried(taken)
        self.assertEqual(self.talk(marta["id"], 3, 3), "marta_well_done")
        done = self.world(guest, lambda w: any(q["complete"] for q in w["quests"]))
        self.assertEqual([q["complete"] for q in done["quests"] if q["quest"] == "firewood_for_the_fire"], [True])
        after = carried(done)
        self.assertEqual(after.get("firewood", 0), before["firewood"] - 3, "the errand took three firewood")
        self.assertEqual(after.get("rainwater", 0), before.get("rainwater", 0) + 2, "and gave two rainwater")
        self.assertEqual(done["gold"], taken["gold"] + quest["rewardSoftCurrency"])

        # Her table: two bandages bought, one sold back, each at its listed price.
        shop = data("npc_dialogs", "marta_shop")["sellItems"]
        self.assertEqual(self.talk(marta["id"], 4), "marta_shop")
        self.assertTrue(guest.ask("npc-buy 0 2")["ok"])
        bandages = carried(done).get("bandage", 0)
        bought = self.world(guest, lambda w: carried(w).get("bandage", 0) >= bandages + 2)
        self.assertEqual(carried(bought).get("bandage"), bandages + 2, "two bandages bought:\n" + self.explain(guest))
        self.assertEqual(bought["gold"], done["gold"] - 2 * shop[0]["sellPrice"])
        answer = guest.ask("sell bandage 1")
        self.assertTrue(answer["ok"], answer)
        sold = self.world(guest, lambda w: carried(w).get("bandage") == bandages + 1)
        self.assertEqual(carried(sold).get("bandage"), bandages + 1, "one bandage sold")
        self.assertEqual(sold["gold"], bought["gold"] + int(SELL_RATE * data("items", "bandage")["sellPrice"]))
        # More than the bag holds is refused and changes nothing.
        self.assertFalse(guest.ask(f"sell bandage {bandages + 5}")["ok"])
        self.assertEqual(self.world(guest)["gold"], sold["gold"])

        # A storage box locked with a code: the host's wrong code is refused, the right one opens it.
        self.warp("Guest", *SITE)
        box = self.build("storage_box", SITE[0] - 2, SITE[1] + 2, "storage")
        self.assertTrue(guest.ask(f"set-code {box['id']} 4711")["ok"])
        locked = self.world(guest, lambda w: self.building(w, "storage")["locked"])
        self.assertTrue(self.building(locked, "storage")["locked"])
        self.warp("Hostess", SITE[0] - 1, SITE[1] + 0.5)
        seen = self.world(host, lambda w: self.building(w, "storage") and self.building(w, "storage")["locked"])
        hosted = self.building(seen, "storage")
        mark = len(host.lines)
        self.assertTrue(host.ask(f"open-storage {hosted['id']} 1234")["ok"])
        refused = host.event("game_message", since=mark, timeout=10)
        self.assertEqual(refused and refused["key"], "UI_ERROR_WRONG_BUILDING_PASSWORD")
        self.assertIsNone(host.event("storage_opened", since=mark, timeout=1))
        mark = len(host.lines)
        self.assertTrue(host.ask(f"open-storage {hosted['id']} 4711")["ok"])
        opened = host.event("storage_opened", since=mark, timeout=10)
        self.assertIsNotNone(opened, "the right code opens nothing:\n" + self.explain(host))
        self.assertEqual(opened["owner"], hosted["key"])

        # The errand's rainwater boiled over a camp fire fed with firewood.
        fire = self.build("camp_fire", SITE[0] + 1.5, SITE[1], "camp_fire")
        mark = len(guest.lines)
        self.assertTrue(guest.ask(f"open-storage {fire['id']}")["ok"])
        self.assertIsNotNone(guest.event("storage_opened", since=mark, timeout=10), self.explain(guest))
        for item, amount in (("firewood", 1), ("rainwater", 2)):
            answer = guest.ask(f"to-storage {fire['id']} {item} {amount}")
            self.assertTrue(answer["ok"], answer)
        mark = len(guest.lines)
        self.assertTrue(guest.ask(f"fire-on {fire['id']}")["ok"])
        boiled = guest.wait_for(lambda line: line.get("event") == "storage_items" and line["owner"] == fire["key"]
                                and stored(line["items"]).get("water_bottle") == 2, timeout=30, since=mark)
        self.assertIsNotNone(boiled, "the rainwater was not boiled:\n" + self.explain(guest))
        self.assertNotIn("rainwater", stored(boiled["items"]))
        index = [entry["item"] for entry in boiled["items"]].index("water_bottle")
        bottles = carried(self.world(guest)).get("water_bottle", 0)
        answer = guest.ask(f"from-storage {fire['id']} {index} 2")
        self.assertTrue(answer["ok"], answer)
        drunk = self.world(guest, lambda w: carried(w).get("water_bottle", 0) == bottles + 2)
        self.assertEqual(carried(drunk).get("water_bottle", 0), bottles + 2, "the boiled water is in the bag")
        for peer in (host, guest):
            self.assertNotIn(" error ", peer.log(), peer.name)


if __name__ == "__main__":
    main()
