"""A pet chosen online goes with the character into the game: in a real window a guest makes a survivor, chooses the
dog on the lobby's Pets page by pointer, and the lobby server keeps it in the character's record in the database
service; entering the game, the game map server loads the record and the dog is beside her. A pet stored with a
character comes with it for a headless client too."""

import json
import re
import time

import _online
import _play
import _real_x
from _online import GAME_MAP

# Places on the 1280 x 720 window, from the authored layout.
GUEST = (640, 458)
NAME_FIELD, CREATE = (302, 478), (302, 536)
PETS, FIRST_PET, EQUIP, PET_BACK = (916, 648), (116, 214), (640, 656), (190, 346)
FIRST_OF_ONE, START_OF_ONE = (302, 311), (302, 366)


def asset_id(key):
    """The id the game gives a template from its key."""
    value = 2166136261
    for byte in key.encode():
        value = ((value ^ byte) * 16777619) & 0xFFFFFFFF
    return value - (1 << 32) if value >= 1 << 31 else value


DOG = asset_id("templates/pets/dog.json")
PET = re.compile(r"Pet 'arrived': (?P<name>.+?) at \((?P<x>-?[\d.]+), (?P<z>-?[\d.]+)\), (?P<away>[\d.]+) from its "
                 r"owner, (?P<shown>\w+)")
SCRIPT = "0 await character\n4.0 report arrived\n4.5 quit\n"


def pet_in(log, label):
    """The pet beside the character in the report of that label: (distance from its owner, shown), or None."""
    for line in log.splitlines():
        if f"Pet '{label}': " in line and " from its owner, " in line:
            away, shown = re.search(r"([\d.]+) from its owner, (\w+)", line).groups()
            return float(away), shown == "shown"
    return None


class OnlinePetsWindowPlay(_real_x.RealWindow, _online.OnlineScenario):
    SETTLE = 0
    REPORT_FOR = 120

    def press(self, point, pause=1.0):
        self.click(*point)
        time.sleep(pause)

    def wait_log(self, pattern, seconds=30):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if re.search(pattern, self.log()):
                return True
            time.sleep(0.2)
        return False

    def told(self):
        return "\n".join(line for line in self.log().splitlines() if "[Dravel.Script]" not in line)[-4000:]

    def test_the_dog_chosen_in_the_online_lobby_is_beside_her_in_the_game(self):
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        _play.at_noon(content)
        service, url = self.start_service(lobby_port, game_port)
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))
        lobby = self.map_server("lobby", content, url, 0, lobby_port, "-channelId", "lobby-1")
        game = self.map_server("game", content, url, 1, game_port, "-channelId", "game-1", "-mapName", GAME_MAP)
        for server in (lobby, game):
            self.assertIsNotNone(server.wait_for(r"map server '.*' is listening on port", 60), server.text())

        self.start_game("--online", "--content", str(content), offline=False)
        self.assertTrue(self.wait_log(r"The login panel is shown", 60), self.told())
        time.sleep(1)
        self.press(GUEST)
        self.assertTrue(self.wait_log(r"In the lobby", 60), self.told())
        time.sleep(4)
        self.press(NAME_FIELD, 0.3)
        self.xdotool("type", "--delay", "50", "Marlow")
        self.press(CREATE, 3)
        self.press(FIRST_OF_ONE, 2)
        self.press(PETS, 3)
        self.press(FIRST_PET, 1)
        self.press(EQUIP, 2)
        self.screenshot("online_pet_chosen")
        self.press(PET_BACK, 2)
        # The lobby server wrote it into the record.
        service.send("count update-character")
        line = service.wait_for(r"^count update-character \d+$", 10)
        self.assertEqual(line, "count update-character 1", lobby.text()[-3000:] + "\n" + self.told())

        self.press(START_OF_ONE, 1)
        self.assertIsNotNone(game.wait_for(r"Character 'Marlow' of user 'u1' entered map '" + GAME_MAP + "'", 90),
                             game.text() + "\n" + self.told())
        seen = self.wait_until(lambda r: pet_in(self.log(), r["label"]), 40, "the dog beside her")
        away, shown = pet_in(self.log(), seen["label"])
        self.assertTrue(shown)
        self.assertLess(away, 4.0, "the dog is made beside her")
        time.sleep(4)  # the HUD has settled and the dog has come up to her
        self.screenshot("online_pet_in_game")
        self.assertEqual(re.findall(r"^[\d:.]+ error .*$", self.log(), re.M), [])


class OnlinePetsPlay(_online.OnlineScenario):
    def test_the_pet_of_the_stored_character_comes_with_it_into_the_game(self):
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        service, url = self.start_service(lobby_port, game_port)
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))
        # The stand-in names its first guest u1.
        self.seed_character(service, "hero-1", "u1", "Ada", PetDataId=DOG)
        lobby = self.map_server("lobby", content, url, 0, lobby_port, "-channelId", "lobby-1")
        game = self.map_server("game", content, url, 1, game_port, "-channelId", "game-1", "-mapName", GAME_MAP)
        for server in (lobby, game):
            self.assertIsNotNone(server.wait_for(r"map server '.*' is listening on port", 60), server.text())

        script = self.folder / "arrive.txt"
        script.write_text(SCRIPT)
        player = self.client(content, "client", "-characterId", "hero-1", "--input-script", str(script))
        line = player.wait_for(r"Pet 'arrived': ", 120)
        self.assertIsNotNone(line, player.text()[-4000:] + "\n" + game.text()[-2000:])
        pet = PET.search(line)
        self.assertIsNotNone(pet, line)
        self.assertEqual(pet["shown"], "shown", line)
        self.assertLess(float(pet["away"]), 4.0, "the dog is made beside her")


if __name__ == "__main__":
    _play.main()
