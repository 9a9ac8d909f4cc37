"""A pet kept with a character in the database service comes with it into the game: the game map server loads the
record, and the player's client makes the dog beside the character it plays."""

import json
import re

import _online
import _play
from _online import GAME_MAP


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
