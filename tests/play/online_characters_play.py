"""A game map server keeps its players' characters in the database service. A client plays a character that the
service holds; the map server writes it back on its own every few seconds, is killed outright, and a new map server
loads the record whole (where it stood, what it carries, its attributes and its money) for the same player. A
character of another user is refused."""

import json
import re
import signal
import time

import _online
import _play
from _online import GAME_MAP

# The stand-in names its guests u1, u2, ... in the order they first sign in: the first client is u1.
OWNER = "u1"
# The ids of the content's item "bandage" and attribute "strength", as the game derives them from their names.
BANDAGE = -2072273936
STRENGTH = 375091461
CHARACTER = {
    "Id": "hero-1", "UserId": OWNER, "CharacterName": "Ada", "DataId": _online.PLAYER_DATA_ID,
    "EntityId": _online.PLAYER_ENTITY_ID, "Level": 4,
    "Exp": 30, "CurrentHp": 70, "CurrentMp": 10, "CurrentStamina": 50, "CurrentFood": 60, "CurrentWater": 40,
    "StatPoint": 2, "SkillPoint": 1, "Attributes": [{"dataId": STRENGTH, "amount": 3}],
    "NonEquipItems": [{"id": "i-1", "dataId": BANDAGE, "level": 1, "amount": 3}],
    "CharacterCurrencies": {"softCurrency": 120},
    # Saved on another map: it enters this one at its start.
    "CurrentMapName": "elsewhere", "CurrentPosition": {"x": 99.0, "y": 0.0, "z": 99.0},
}
KEPT = ("CurrentMapName", "CurrentPosition", "NonEquipItems", "Attributes", "CharacterCurrencies", "Level", "Exp",
        "CharacterName", "UserId")
ENTERED = r"Character 'Ada' of user 'u1' entered map '" + GAME_MAP + r"' at \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\)"


class OnlineCharactersPlay(_online.OnlineScenario):
    def row(self, service, count):
        """The character's row, once the service has answered `count` show lines."""
        service.send("show characters hero-1")
        line = service.wait_for(r"^characters hero-1: ", 10, count=count)
        self.assertIsNotNone(line, service.text())
        return line.split(": ", 1)[1]

    def requests(self, service, path, count):
        service.send(f"count {path}")
        line = service.wait_for(rf"^count {path} \d+$", 10, count=count)
        self.assertIsNotNone(line, service.text())
        return int(line.split()[-1])

    def test_a_character_saved_by_a_killed_map_server_loads_whole_in_the_next(self):
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        service, url = self.start_service(lobby_port, game_port)
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))
        service.send("row characters " + json.dumps(CHARACTER))
        self.assertIsNotNone(service.wait_for(r"row added to characters", 10), service.text())

        lobby = self.map_server("lobby", content, url, 0, lobby_port, "-channelId", "lobby-1")
        game = self.map_server("game", content, url, 1, game_port, "-channelId", "game-1", "-mapName", GAME_MAP)
        for server in (lobby, game):
            self.assertIsNotNone(server.wait_for(r"map server '.*' is listening on port", 60), server.text())

        player = self.client(content, "client", "-characterId", "hero-1")
        entered = game.wait_for(ENTERED, 90)
        self.assertIsNotNone(entered, game.text() + "\n" + player.text())
        first_at = re.search(ENTERED, entered).groups()
        self.assertNotEqual(first_at, ("99.00", "0.00", "99.00"), "a record of another map keeps its coordinates")

        # The periodic write: the row now says where the character stands here, while the player still plays.
        shows, saved = 0, None
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            shows += 1
            saved = json.loads(self.row(service, shows))
            if saved.get("CurrentMapName") == GAME_MAP:
                break
            time.sleep(0.5)
        self.assertEqual(saved.get("CurrentMapName"), GAME_MAP, service.text())
        # Where it stands (the ground may have settled it a little since it entered).
        for entered_at, key in zip(first_at, "xyz"):
            self.assertAlmostEqual(float(entered_at), saved["CurrentPosition"][key], delta=0.1)
        self.assertEqual((saved["Level"], saved["Exp"]), (4, 30))
        self.assertGreater(saved["CurrentHp"], 0, "it entered alive")
        self.assertEqual(saved["CharacterCurrencies"]["softCurrency"], 120)
        self.assertEqual([(i["dataId"], i["amount"]) for i in saved["NonEquipItems"] if i.get("dataId")], [(BANDAGE, 3)])
        self.assertIn({"dataId": STRENGTH, "amount": 3}, [{k: a[k] for k in ("dataId", "amount")} for a in saved["Attributes"]])
        reads_before = self.requests(service, "get-character", 1)

        # Killed with no chance to save anything more.
        game.process.send_signal(signal.SIGKILL)
        game.process.wait(timeout=10)
        player.process.kill()
        player.process.wait(timeout=10)
        self.assertEqual(json.loads(self.row(service, shows + 1)), saved, "nothing wrote the row after the kill")

        again = self.map_server("game-again", content, url, 1, game_port, "-channelId", "game-1", "-mapName",
                                GAME_MAP)
        self.assertIsNotNone(again.wait_for(r"map server '.*' is listening on port", 60), again.text())
        back = self.client(content, "client", "-characterId", "hero-1")
        entered_again = again.wait_for(ENTERED, 90)
        self.assertIsNotNone(entered_again, again.text() + "\n" + back.text())
        for entered_at, key in zip(re.search(ENTERED, entered_again).groups(), "xyz"):
            self.assertAlmostEqual(float(entered_at), saved["CurrentPosition"][key], delta=0.01,
                                   msg="it stands where it was saved")
        # The new server had nothing cached: it asked the service once.
        self.assertEqual(self.requests(service, "get-character", 2), reads_before + 1)
        time.sleep(3)
        loaded = json.loads(self.row(service, shows + 2))
        for key in KEPT:
            if key != "CurrentPosition":
                self.assertEqual(loaded[key], saved[key], key)
        for key in "xyz":
            self.assertAlmostEqual(loaded["CurrentPosition"][key], saved["CurrentPosition"][key], delta=0.01)

        # The user's character is theirs alone: another guest naming it is refused.
        stranger = self.client(content, "stranger", "-characterId", "hero-1")
        self.assertIsNotNone(again.wait_for(r"Refused connection \d+: user 'u2' has no character 'hero-1'", 90),
                             again.text() + "\n" + stranger.text())
        self.assertIsNotNone(stranger.wait_for(r"refused the connection", 30), stranger.text())
        # No room service runs here: the servers' attempts to join the gate room are the only errors they may log.
        for log in (again.text(), back.text()):
            errors = [line for line in log.splitlines() if " error " in line and "Unable to join a room" not in line]
            self.assertEqual(errors, [])


if __name__ == "__main__":
    _play.main()
