"""A host and a guest as two real processes on loopback, each with its own data folder: the guest joins the host's
address (the host announces nothing) and follows it from the lobby into the map; they form a party and share the
experience of a kill, form a guild with its roles and use its bank and, in the camp's safe area, its storage (shut
outside it and to a role that may not use it; what the leader puts in, the member takes out once its role may), chat on every channel (a
forged sender or guild tag gains nothing), and the guest shops; when the guest leaves, its progress is in its own
folder and not in the host's."""

import json
import time

import _peers
from _play import SOURCE_DIR, Scenario, main

HOST, GUEST = "Warden", "Drifter"
GUILD = "Wardens"
# In the camp's safe area on the town map, and a little west of it on open ground.
IN_CAMP = (10.0, -4.0)
OUT_OF_CAMP = (-6.0, -4.0)


def nearest_monster(report):
    me = report["self"]["position"]
    monsters = [c for c in report["characters"] if c["kind"] == "monster" and not c["dead"]]
    return min(monsters, key=lambda c: (c["position"][0] - me[0]) ** 2 + (c["position"][2] - me[2]) ** 2,
               default=None)


def bag_count(social_or_report, item):
    return sum(e["amount"] for e in social_or_report["self"]["bag"] if e["item"] == item)


class SocialBetweenPeers(Scenario):
    def setUp(self):
        super().setUp()
        port = _peers.free_port()
        self.host = _peers.Peer(self, HOST, "--host", "--guests", "1", port=port)
        deadline = time.monotonic() + 60
        while "Waiting in the lobby" not in self.host.log() and time.monotonic() < deadline:
            self.assertIsNone(self.host.process.poll(), self.host.log()[-3000:])
            time.sleep(0.2)
        # The host keeps its game to this machine and tells nobody of it: the guest joins its address.
        announced = self.host.wait_for(lambda line: line.get("event") == "announcement",
                                       since=self.send(self.host, "announcement"), timeout=10)
        self.assertIsNotNone(announced, "the host does not say whether it announces")
        self.assertFalse(announced["announcing"], f"the host's lobby announces its game: {announced}")
        self.guest = _peers.Peer(self, GUEST, "--join", "127.0.0.1", port=port)
        for peer in (self.host, self.guest):
            self.assertIsNotNone(peer.event("ready", timeout=90, success=True),
                                 f"{peer.name} is not ready:\n" + peer.log()[-3000:])

    @staticmethod
    def send(peer, command):
        since = len(peer.lines)
        peer.send(command)
        return since

    def social(self, peer, predicate=lambda s: True, timeout=10):
        """The peer's `social` line (its groups, currencies and open storages) with its bag, once it satisfies
        the predicate (or the last one)."""
        deadline = time.monotonic() + timeout
        while True:
            line = peer.wait_for(lambda l: l.get("event") == "social", since=self.send(peer, "social"), timeout=10)
            self.assertIsNotNone(line, f"{peer.name} gave no social line")
            line["self"] = peer.report()["self"]
            if predicate(line) or time.monotonic() > deadline:
                return line
            time.sleep(0.3)

    def ok(self, peer, command, timeout=15):
        answer = peer.ask(command, timeout)
        self.assertIsNotNone(answer, f"{peer.name} did not answer {command}")
        self.assertTrue(answer["ok"], f"{peer.name}: {command}: {answer}")
        return answer

    def refused(self, peer, command, key):
        answer = peer.ask(command)
        self.assertIsNotNone(answer, f"{peer.name} did not answer {command}")
        self.assertFalse(answer["ok"], f"{peer.name}: {command} passed")
        self.assertEqual(answer["detail"], key, f"{peer.name}: {command}")

    def heard(self, peer, since, text, timeout=6):
        return peer.event("chat", timeout=timeout, since=since, message=text)

    def assert_heard_by(self, text, sender, channel, speak, who, guild_name=""):
        """`speak()` sends `text`; exactly the peers in `who` hear it, from `sender` on `channel`."""
        marks = {peer.name: len(peer.lines) for peer in (self.host, self.guest)}
        speak()
        for peer in (self.host, self.guest):
            line = self.heard(peer, marks[peer.name], text, timeout=8 if peer.name in who else 3)
            if peer.name in who:
                self.assertIsNotNone(line, f"{peer.name} did not hear '{text}' on {channel}")
                self.assertEqual((line["sender"], line["channel"], line["guildName"]), (sender, channel, guild_name))
            else:
                self.assertIsNone(line, f"{peer.name} heard '{text}': {line}")

    def test_a_party_a_guild_chat_and_the_shops_between_two_players_who_keep_their_own_progress(self):
        try:
            self.play_together()
        except AssertionError as failure:
            # What both said and heard last, for a failure to be read afterwards.
            told = "\n".join(f"--- {peer.name}\n" + "\n".join(peer.transcript[-25:])[-5000:]
                             for peer in (self.host, self.guest))
            raise AssertionError(f"{failure}\n{told}") from None

    def play_together(self):
        host, guest = self.host, self.guest
        seen = guest.watch(lambda r: r["self"] and _peers.character_named(r, HOST), timeout=20)
        self.assertIsNotNone(_peers.character_named(seen, HOST), "the guest does not see the host")
        self.assertEqual(seen["map"], host.report()["map"])
        mine, theirs = self.social(host), self.social(guest)
        self.assertEqual((mine["partyId"], mine["guildId"], theirs["partyId"], theirs["guildId"]), (0, 0, 0, 0))
        self.assertEqual((mine["userLevel"], theirs["userLevel"]), (1, 0), "only the host's player is game master")

        # Money for a guild (it costs 1000) and for the guest's shopping, by the host's game-master commands.
        self.ok(host, "chat local /sc 3000")
        self.ok(host, f"chat local /give_sc {GUEST} 1000")
        self.assertEqual(self.social(host, lambda s: s["gold"] == 3000)["gold"], 3000)
        self.assertEqual(self.social(guest, lambda s: s["gold"] >= 1000)["gold"], 1000)

        # A party with shared experience: invited, accepted, the same on both sides.
        self.ok(host, "party-create")
        party = self.social(host, lambda s: s["partyId"] > 0)["partyId"]
        self.assertGreater(party, 0)
        # Before joining, a message that names the host as its sender and claims its party reaches nobody.
        self.assert_heard_by("sneaking into the party", GUEST, "party",
                             lambda: self.ok(guest, f"chat-forged {HOST} {party} x party sneaking into the party"), ())
        mark = len(guest.lines)
        self.ok(host, f"party-invite {GUEST}")
        invitation = guest.event("party_invitation", timeout=10, since=mark)
        self.assertIsNotNone(invitation, "the guest got no party invitation")
        self.assertEqual((invitation["inviter"], invitation["partyId"]), (HOST, party))
        self.ok(guest, "party-accept")
        joined = self.social(guest, lambda s: s["party"] and len(s["party"]["members"]) == 2)
        self.assertEqual(joined["partyId"], party)
        self.assertEqual(sorted(joined["party"]["members"]), sorted([mine["id"], theirs["id"]]))
        self.assertEqual(len(self.social(host, lambda s: s["party"] and len(s["party"]["members"]) == 2)
                             ["party"]["members"]), 2)

        # The guest kills a zombie with a head shot; each member gains half, as the party shares it.
        self.kill_a_zombie_for_both(mine["exp"], theirs["exp"])
        # The kill leaves the guest among the rest of that zombie's pack, which may kill it during the long talk that
        # follows (and a dead player walks nowhere), as it may a host that came in out in the town: both go into the
        # camp, where none can hurt them.
        for peer, spot in ((host, IN_CAMP), (guest, (IN_CAMP[0], IN_CAMP[1] + 2))):
            self.walk(peer, spot, safe=True)

        # A guild: created by the host, the guest invited into its lowest role.
        # The kill's money is shared too.
        purse = self.social(host)["gold"]
        self.assertGreaterEqual(purse, 3000)
        self.ok(host, f"guild-create {GUILD}")
        founded = self.social(host, lambda s: s["guildId"] > 0 and s["guild"])
        guild = founded["guildId"]
        self.assertEqual((founded["guild"]["name"], founded["guild"]["roles"]), (GUILD, {mine["id"]: 0}))
        price = json.loads((SOURCE_DIR / "content/settings/social_system_setting.json").read_text()).get(
            "createGuildRequiredSoftCurrency", 1000)
        self.assertEqual(founded["gold"], purse - price, "the guild did not cost its price")
        # Not yet a member: a guild message in the host's name reaches nobody, and a guild tag on a message of the
        # guest's own is cleared.
        self.assert_heard_by("sneaking into the guild", GUEST, "guild",
                             lambda: self.ok(guest, f"chat-forged {HOST} {guild} {GUILD} guild sneaking into the guild"),
                             ())
        self.assert_heard_by("wearing a stolen tag", GUEST, "global",
                             lambda: self.ok(guest, f"chat-forged {HOST} {guild} {GUILD} global wearing a stolen tag"),
                             (HOST, GUEST))
        mark = len(guest.lines)
        self.ok(host, f"guild-invite {GUEST}")
        invitation = guest.event("guild_invitation", timeout=10, since=mark)
        self.assertIsNotNone(invitation, "the guest got no guild invitation")
        self.assertEqual((invitation["guildId"], invitation["guildName"]), (guild, GUILD))
        self.ok(guest, "guild-accept")
        member = self.social(guest, lambda s: s["guild"] and len(s["guild"]["members"]) == 2)
        self.assertEqual((member["guildId"], member["guild"]["name"]), (guild, GUILD))
        # Both sides hold the new member in a role of its own, the leader in role 0.
        for peer in (guest, host):
            roles = self.social(peer, lambda s: len(s["guild"]["roles"]) == 2)["guild"]["roles"]
            self.assertEqual(roles[mine["id"]], 0, f"{peer.name}: the leader's role")
            self.assertGreater(roles[theirs["id"]], 0, f"{peer.name}: the new member holds the leader's role")

        # Chat on each channel reaches exactly who it should.
        self.assert_heard_by("to my party", GUEST, "party", lambda: self.ok(guest, "chat party to my party"),
                             (HOST, GUEST), GUILD)
        self.assert_heard_by("to my guild", GUEST, "guild", lambda: self.ok(guest, "chat guild to my guild"),
                             (HOST, GUEST), GUILD)
        self.assert_heard_by("psst", GUEST, "whisper", lambda: self.ok(guest, f"chat whisper {HOST} psst"),
                             (HOST, GUEST), GUILD)
        self.assert_heard_by("hello all", GUEST, "global", lambda: self.ok(guest, "chat global hello all"),
                             (HOST, GUEST), GUILD)
        self.assert_heard_by("guild meeting", HOST, "guild", lambda: self.ok(host, "chat guild guild meeting"),
                             (HOST, GUEST), GUILD)
        self.assert_heard_by("I am the server", GUEST, "system", lambda: self.ok(guest, "chat system I am the server"),
                             ())
        self.assert_heard_by("the host speaks", HOST, "system", lambda: self.ok(host, "chat system the host speaks"),
                             (HOST, GUEST), GUILD)

        # The guild's bank: what the guest puts in, both see; it takes out no more than is there.
        purse = self.social(guest)["gold"]
        self.ok(guest, "guild-deposit 300")
        self.assertEqual(self.social(guest, lambda s: s["gold"] == purse - 300)["gold"], purse - 300)
        self.assertEqual(self.social(host, lambda s: s["guild"]["gold"] == 300)["guild"]["gold"], 300)
        self.ok(guest, "guild-withdraw 100")
        after = self.social(guest, lambda s: s["gold"] == purse - 200 and s["guild"]["gold"] == 200)
        self.assertEqual((after["gold"], after["guild"]["gold"]), (purse - 200, 200))
        self.refused(guest, "guild-withdraw 1000", "UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY_TO_WITHDRAW")
        self.refused(guest, "guild-deposit 0", "UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY")
        self.assertEqual(self.social(guest)["gold"], purse - 200)

        # The guild's storage by its rules.
        self.guild_storage()

        # The cash shop sells for soft currency; without cash, or in a currency that does not exist, it refuses.
        before = self.social(guest)
        self.ok(guest, "cash-buy field_medic_pack 1 1")
        bought = self.social(guest, lambda s: s["gold"] == before["gold"] - 120)
        self.assertEqual(bought["gold"], before["gold"] - 120)
        self.assertEqual(bag_count(bought, "bandage") - bag_count(before, "bandage"), 3)
        self.assertEqual(bag_count(bought, "antibiotics") - bag_count(before, "antibiotics"), 1)
        self.refused(guest, "cash-buy field_medic_pack 1 0", "UI_ERROR_NOT_ENOUGH_HARD_CURRENCY")
        self.refused(guest, "cash-buy field_medic_pack 1 7", "UI_ERROR_INVALID_DATA")
        self.refused(guest, "cash-buy field_medic_pack 1000 1", "UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY")
        # The gacha is opened with cash, which this game sells nowhere (it has no cash package to credit): the open is
        # refused and costs nothing.
        self.refused(guest, "cash-package any", "UI_ERROR_CASH_PACKAGE_NOT_FOUND")
        self.refused(guest, "gacha-open scavenger_cache single", "UI_ERROR_NOT_ENOUGH_HARD_CURRENCY")
        unchanged = self.social(guest)
        self.assertEqual((unchanged["gold"], unchanged["cash"], unchanged["self"]["bag"]),
                         (bought["gold"], 0, bought["self"]["bag"]))

        # The guest leaves: its progress is in its own folder, and the host's keeps none of it.
        progress = self.social(guest)
        self.ok(guest, "quit")
        guest.process.wait(timeout=30)
        self.assertIsNone(_peers.character_named(host.watch(lambda r: not _peers.character_named(r, GUEST),
                                                            timeout=15), GUEST))
        # The saves, not the logs (which name whoever came and went).
        guest_files = b"".join(p.read_bytes() for p in (self.folder / GUEST).rglob("*.sav"))
        # The host's guild file lists the guild's members by id, the guest's among them: no character of its.
        host_files = b"".join(p.read_bytes() for p in (self.folder / HOST).rglob("*.sav")
                              if not p.name.endswith("_guilds.sav"))
        self.assertIn(GUEST.encode(), guest_files, "the guest's folder holds no character of its own")
        self.assertIn(progress["id"].encode(), guest_files)
        self.assertNotIn(progress["id"].encode(), host_files, "the host's folder holds the guest's character")
        self.assertNotIn(GUEST.encode(), host_files)
        self.assertIsNone(host.process.poll(), "the host ended")
        for peer in (host, guest):
            self.assertNotIn(" error ", peer.log(), f"{peer.name} logged an error")

    def kill_a_zombie_for_both(self, host_exp, guest_exp):
        host, guest = self.host, self.guest
        seen = guest.watch(lambda r: nearest_monster(r) is not None, timeout=30)
        target = nearest_monster(seen)
        self.assertIsNotNone(target, "the guest sees no zombie")
        marks = {peer.name: len(peer.lines) for peer in (host, guest)}
        dead = False
        for attempt in range(16):
            where = _peers.character_by_id(guest.report(), target["id"])
            if not where or where["dead"]:
                dead = True
                break
            if attempt % 4 == 0:
                self.ok(guest, f"move {where['position'][0] - 5} {where['position'][2]}")
                time.sleep(2.5)
            if guest.report()["self"]["ammo"] == 0:
                self.ok(guest, "reload")
                time.sleep(2)
            guest.ask(f"shoot {target['id']} head")
            time.sleep(0.8)
        self.assertTrue(dead, "sixteen head shots did not kill the zombie")
        shares = {}
        for peer in (host, guest):
            line = peer.event("reward_exp", timeout=10, since=marks[peer.name])
            self.assertIsNotNone(line, f"{peer.name} gained no experience from the party's kill")
            shares[peer.name] = line["exp"]
        self.assertGreater(shares[GUEST], 0)
        self.assertEqual(shares[HOST], shares[GUEST], "the party's members did not share alike")
        self.assertEqual(self.social(host, lambda s: s["exp"] > host_exp)["exp"] - host_exp, shares[HOST])
        self.assertEqual(self.social(guest, lambda s: s["exp"] > guest_exp)["exp"] - guest_exp, shares[GUEST])

    def trade_state(self, peer):
        line = peer.wait_for(lambda l: l.get("event") == "trade_state", since=self.send(peer, "trade-state"), timeout=10)
        self.assertIsNotNone(line, f"{peer.name} gave no trade state")
        return line

    def walk(self, peer, target, safe, timeout=40):
        """Walks the peer to `target` (x, z) and waits until it is, or is not, in a safe area there."""
        self.ok(peer, f"move {target[0]} {target[1]}")
        deadline = time.monotonic() + timeout
        while True:
            line = self.trade_state(peer)
            near = (line["position"][0] - target[0]) ** 2 + (line["position"][2] - target[1]) ** 2 < 1.5 ** 2
            if (near and line["safe"] == safe) or time.monotonic() > deadline:
                break
            time.sleep(0.3)
        if not near:
            me = peer.report()["self"]
            self.fail(f"{peer.name} did not get to {target}: {line['position']}, hp {me['hp']}, dead {me['dead']}")
        self.assertEqual(line["safe"], safe, f"{peer.name} at {target}: in a safe area")

    def guild_storage(self):
        """Guild storage is used in a safe area only, and only by a role that may use it: the leader stores an item
        in the camp; the member's lowest role opens nothing, there or outside, until the leader lets that role use the
        storage: then the member finds the item and takes it."""
        host, guest = self.host, self.guest
        for peer, spot in ((host, OUT_OF_CAMP), (guest, (OUT_OF_CAMP[0], OUT_OF_CAMP[1] + 2))):
            self.walk(peer, spot, safe=False)
        self.refused(guest, "storage-open guild", "UI_ERROR_CANNOT_ACCESS_STORAGE")
        self.refused(host, "storage-open guild", "UI_ERROR_CANNOT_ACCESS_STORAGE")
        self.assertEqual(self.social(host)["storages"], [], "a refused storage is open")

        for peer, spot in ((host, IN_CAMP), (guest, (IN_CAMP[0], IN_CAMP[1] + 2))):
            self.walk(peer, spot, safe=True)
        self.ok(host, "storage-open guild")
        guild = str(self.social(host)["guildId"])
        opened = self.social(host, lambda s: any(st["type"] == 2 for st in s["storages"]))
        self.assertEqual([(st["type"], st["owner"]) for st in opened["storages"]], [(2, guild)])
        before = opened["self"]["bag"]
        index = next(i for i, e in enumerate(before) if e["item"] and e["amount"] > 0)
        item, amount = before[index]["item"], before[index]["amount"]
        self.ok(host, f"storage-put guild {index} 1")

        def stored(s):
            return sum(e["amount"] for st in s["storages"] if st["type"] == 2 for e in st["items"] if e["item"] == item)

        put = self.social(host, lambda s: stored(s) == 1 and bag_count(s, item) == bag_count(opened, item) - 1)
        self.assertEqual((stored(put), bag_count(put, item)), (1, bag_count(opened, item) - 1),
                         f"one {item} of {amount} did not move into the guild storage")

        # The member's role may not use the storage: in the camp too its open is refused, and nothing of the
        # guild's storage reaches it, so it can neither take the item nor add one of its own.
        self.refused(guest, "storage-open guild", "UI_ERROR_CANNOT_ACCESS_STORAGE")
        self.assertEqual(self.social(guest)["storages"], [], "the member holds the guild storage open")
        self.assertEqual(stored(self.social(host)), 1)

        # Once the leader lets the member's role use it, the member opens it, finds the leader's item and takes it;
        # the leader sees it go.
        role = self.social(host)["guild"]["roles"][self.social(guest)["id"]]
        self.ok(host, f"guild-storage-role {role}")
        self.ok(guest, "storage-open guild")
        seen = self.social(guest, lambda s: stored(s) == 1)
        self.assertEqual(stored(seen), 1, f"the member does not find the leader's {item}")
        had = bag_count(seen, item)
        self.ok(guest, "storage-take guild 0 1")
        took = self.social(guest, lambda s: stored(s) == 0 and bag_count(s, item) == had + 1)
        self.assertEqual((stored(took), bag_count(took, item)), (0, had + 1), f"the member did not take the {item}")
        gone = self.social(host, lambda s: stored(s) == 0)
        self.assertEqual((stored(gone), bag_count(gone, item)), (0, bag_count(opened, item) - 1))
        for peer in (host, guest):
            self.ok(peer, "storage-close")
            self.assertEqual(self.social(peer, lambda s: not s["storages"])["storages"], [])


if __name__ == "__main__":
    main()
