"""A character warps whole from one game map server to the server of another map. A game master's account plays a
stored character on the town's server, takes two bandages and some money by command, and walks into the portal to
the outskirts: the town's server writes the record, the client switches to the outskirts' server, which reads it
back, bag and money as they were. The town's server is killed while the character plays on in the outskirts, and a
new one takes it back by a game master's warp, whole again."""

import json
import re
import signal

import _online
import _play
import _scripted
import _survival

TOWN, OUTSKIRTS = "abandoned_town", "town_outskirts"
OWNER = "u1"
# The id of the content's item "bandage", as the game derives it from its name.
BANDAGE = -2072273936
CHARACTER = {
    "Id": "warper-1", "UserId": OWNER, "CharacterName": "Ada", "Level": 3, "CurrentHp": 100, "CurrentStamina": 100,
    "CurrentFood": 100, "CurrentWater": 100,
    "NonEquipItems": [{"id": "i-1", "dataId": BANDAGE, "level": 1, "amount": 3}],
    # Saved on the road out of the town, a few steps west of its portal to the outskirts, facing it.
    "CurrentMapName": "abandoned_town", "CurrentChannel": "game-1", "CurrentPosition": {"x": 37.5, "y": 0, "z": -4},
    "CurrentRotation": {"x": 0, "y": 90, "z": 0},
}
# Where the town's portal leads.
OUTSKIRTS_ARRIVAL = (-60, 30)
ITEM_SPAWNS = "Korvane.ItemDropSpawnArea"
ENTERED = r"Character 'Ada' of user 'u1' entered map '{}'"
PURSE = re.compile(r"Purse '(?P<label>[^']*)': dollars (?P<dollars>-?\d+), bank (?P<bank>-?\d+), cash (?P<cash>-?\d+)")


def dollars(row):
    """The character's own soft currency in its database row."""
    return row["CharacterCurrencies"]["softCurrency"]


def script(*steps):
    """Steps at their seconds from the character's first appearance, then the quit a second after the last."""
    last = float(steps[-1].split()[0])
    return "\n".join(["0 await character", *steps, f"{last + 1} quit"]) + "\n"


class OnlineWarpPlay(_online.OnlineScenario):
    def row(self, service):
        """The character's row in the database stand-in, as it is now."""
        asked = sum(1 for line in list(service.lines) if line.startswith("characters warper-1: "))
        service.send("show characters warper-1")
        line = service.wait_for(r"^characters warper-1: ", 10, count=asked + 1)
        self.assertIsNotNone(line, service.text())
        return json.loads(line.split(": ", 1)[1])

    def play(self, content, name, channel, *steps):
        """A headless client that plays the steps on the channel's server; its reports by label, and its process."""
        path = self.folder / f"{name}.txt"
        path.write_text(script(*steps))
        client = self.start([str(_play.BINARY), "--headless", "--online", "--channel", channel, "--content",
                             str(content), "--data-dir", str(self.folder / "client" / "data"), "-characterId",
                             CHARACTER["Id"], "--input-script", str(path)], name)
        return client

    def reports(self, client):
        return {match["label"]: _scripted.Report(match) for match in _scripted.REPORT.finditer(client.text())}

    def report(self, client, label, seconds=90):
        """The report of that label, with what the character's purse held then (its "purse")."""
        self.assertIsNotNone(client.wait_for(rf"Purse '{label}': ", seconds), client.text()[-4000:])
        report = self.reports(client)[label]
        report["purse"] = next((int(m["dollars"]), int(m["bank"]), int(m["cash"]))
                               for m in PURSE.finditer(client.text()) if m["label"] == label)
        return report

    def game_server(self, name, content, url, port, channel, map_name):
        server = self.map_server(name, content, url, 1, port, "-channelId", channel, "-mapName", map_name)
        self.assertIsNotNone(server.wait_for(r"map server '.*' is listening on port", 60), server.text()[-3000:])
        return server

    def test_a_character_warps_to_another_map_server_and_back_whole(self):
        lobby_port, town_port, outskirts_port = (_online.free_port() for _ in range(3))
        content = _play.content_hosting_on(self.folder, _online.free_port())
        # Nothing lies about on either map for the walk to pick up: the record changes by command alone.
        for world_file in (content / "scenes/test_town_world.json", content / "scenes/town_outskirts_world.json"):
            world = json.loads(world_file.read_text())
            world["objects"] = [thing for thing in world["objects"]
                                if ITEM_SPAWNS not in [c.get("$type") for c in thing.get("components", [])]]
            world_file.write_text(json.dumps(world))
        service, url = self.start_service(lobby_port, town_port, "--channel",
                                          f"game:game-2:{outskirts_port}:{OUTSKIRTS}")
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))
        self.seed_character(service, CHARACTER["Id"], OWNER, CHARACTER["CharacterName"], **CHARACTER)
        # The account may give game-master commands.
        self.add_rows(service, "userLevels", [{"UserId": OWNER, "UserLevel": 1}])

        lobby = self.map_server("lobby", content, url, 0, lobby_port, "-channelId", "lobby-1")
        self.assertIsNotNone(lobby.wait_for(r"map server '.*' is listening on port", 60), lobby.text())
        town = self.game_server("town", content, url, town_port, "game-1", TOWN)
        outskirts = self.game_server("outskirts", content, url, outskirts_port, "game-2", OUTSKIRTS)

        # Given more, the character walks through the portal and plays on there while the town's server is killed.
        player = self.play(content, "out", "game-1", "1.0 say /add_item bandage 2", "1.5 say /sc 250",
                           "3.0 report before", "3.5 key-down w", "6.0 key-up w",
                           "18 report there", "30 report later")
        before = self.report(player, "before")
        self.assertEqual((before["map"], before["carried"].get("bandage"), before["purse"][0]), (TOWN, 5, 250),
                         player.text()[-4000:])
        self.assertIsNotNone(outskirts.wait_for(ENTERED.format(OUTSKIRTS), 30), player.text()[-5000:])
        there = self.report(player, "there")
        self.assertIsNotNone(player.wait_for(rf"Switching to the map server at 127\.0\.0\.1:{outskirts_port}", 1),
                             player.text()[-4000:])
        self.assertEqual(there["map"], OUTSKIRTS, player.text()[-4000:])
        # Where the portal leads, give or take the steps that the walk still took there.
        self.assertLess(((there["x"] - OUTSKIRTS_ARRIVAL[0]) ** 2 + (there["z"] - OUTSKIRTS_ARRIVAL[1]) ** 2) ** 0.5,
                        4.0, there)
        self.assertEqual((there["carried"], there["purse"], there["level"]),
                         (before["carried"], before["purse"], before["level"]))
        # What the town's server wrote on the way out, before the outskirts' server read it.
        saved = self.row(service)
        self.assertEqual(saved["CurrentMapName"], OUTSKIRTS)
        self.assertEqual([(i["dataId"], i["amount"]) for i in saved["NonEquipItems"] if i.get("dataId")],
                         [(BANDAGE, 5)])
        self.assertEqual(dollars(saved), 250, saved)

        town.process.send_signal(signal.SIGKILL)
        town.process.wait(timeout=10)
        later = self.report(player, "later")
        self.assertEqual((later["map"], later["carried"], later["purse"]),
                         (OUTSKIRTS, before["carried"], before["purse"]), player.text()[-4000:])
        self.assertIsNotNone(player.wait_for(r"The input script quits the game|input script: .*quitting", 60))
        player.process.wait(timeout=30)
        self.assertEqual(sum("Switching to the map server" in line for line in player.lines), 2,
                         "the client left the outskirts' server: " + player.text()[-3000:])
        left = self.row(service)
        self.assertEqual((left["CurrentMapName"], left["NonEquipItems"], dollars(left)),
                         (OUTSKIRTS, saved["NonEquipItems"], 250))

        # A new town server, and the way back: the character comes home as it left.
        again = self.game_server("town-again", content, url, town_port, "game-1", TOWN)
        back = self.play(content, "back", "game-2", "1.0 report returned",
                         "1.5 " + _survival.warp_to("Ada", TOWN, *_survival.MAIN_STREET), "16 report home")
        returned = self.report(back, "returned")
        self.assertEqual((returned["map"], returned["carried"], returned["purse"]),
                         (OUTSKIRTS, before["carried"], before["purse"]), back.text()[-4000:])
        home = self.report(back, "home")
        self.assertIsNotNone(again.wait_for(ENTERED.format(TOWN), 5), again.text()[-3000:])
        self.assertEqual((home["map"], home["carried"], home["purse"], home["level"]),
                         (TOWN, before["carried"], before["purse"], before["level"]), back.text()[-4000:])
        self.assertLess(((home["x"] - _survival.MAIN_STREET[0]) ** 2 + (home["z"] - _survival.MAIN_STREET[1]) ** 2)
                        ** 0.5, 2.0)
        self.assertIsNotNone(back.wait_for(r"The input script quits the game|input script: .*quitting", 60))
        back.process.wait(timeout=30)
        home_row = self.row(service)
        self.assertEqual((home_row["CurrentMapName"], home_row["NonEquipItems"], dollars(home_row)),
                         (TOWN, saved["NonEquipItems"], 250))
        # No room service runs here: the servers' attempts to join the gate room are the only errors they may log.
        for log in (outskirts.text(), again.text(), player.text(), back.text()):
            errors = [line for line in log.splitlines() if " error " in line and "Unable to join a room" not in line]
            self.assertEqual(errors, [])


if __name__ == "__main__":
    _play.main()
