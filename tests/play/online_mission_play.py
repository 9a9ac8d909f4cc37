"""A monster killed in online play counts for the player's missions: a client in a window signs in as a guest, plays
a stored character armed with the service pistol on a game map server, walks out of the camp and shoots the nearest
zombie until one falls; the map server reports the kill to the user web service stand-in, which receives a "Kill"
task report for that user alone."""

import json
import signal
import time

import _online
import _play
import _scripted
import controls_play

OWNER = "u1"
# The ids of the content's service pistol and its rounds, as the game derives them from their keys.
PISTOL = 1850210987
ROUNDS = -1106418173
CHARACTER = {
    "Id": "hunter-1", "UserId": OWNER, "CharacterName": "Ada",
    # Seasoned: the zombies that the shots draw bite hard, and the kill must come before the character falls.
    "Level": 99, "CurrentHp": 100000, "CurrentStamina": 100,
    "CurrentFood": 100, "CurrentWater": 100,
    "SelectableWeaponSets": [{"rightHand": {"id": "w-1", "dataId": PISTOL, "level": 1, "amount": 1,
                                            "durability": 120, "ammoDataId": ROUNDS, "ammo": 15}}],
    "EquipWeaponSet": 0,
    "NonEquipItems": [{"id": "i-1", "dataId": ROUNDS, "level": 1, "amount": 45}],
}
MISSION_PATH = "/quest/update-progression"


# Signed in as the device's guest, the player starts with the stored character, which the lobby's list has chosen.
SIGN_IN = ("0 await Guest\n0.5 click Guest\n0 await Ada\n1.0 click Start\n0 await-near monster 400\n"
           "2 report made\n")


def fight(shots=30):
    """Walks up to some metres from the nearest zombie, then aims anew before each shot and steps back after it."""
    lines = ["0 aim monster", "0 key-down w", "0 await-near monster 14", "0 key-up w"]
    for shot in range(shots):
        lines += ["0 aim monster", "0 mouse-down 0", "0.05 mouse-up 0", "0.3 key-down s", "0.6 key-up s",
                  f"0.7 report shot{shot}"]
    return "\n".join(lines) + "\n1.0 report fought\n1.2 quit\n"


class OnlineMissionPlay(_online.OnlineScenario):
    def window_client(self, content, name, script, done=None):
        """A client in a window (on a virtual screen where there is no display) that plays `script` to its end, or
        until `done()` holds, when it is quit as a closed window is; returns it and its reports by label."""
        path = self.folder / f"{name}.txt"
        path.write_text(script)
        command = [str(_play.BINARY), *self.in_daylight(["--online", "--channel", "game-1", "--content", str(content)]),
                   "--data-dir", str(self.folder / "client" / "data"), "-characterId", CHARACTER["Id"],
                   "--input-script", str(path)]
        env = self.window_environment(SDL_AUDIODRIVER="dummy")
        self.on_virtual_screen(env)
        client = self.start(command, name, env)
        deadline = time.monotonic() + 200
        while client.wait_for(r"The input script quits the game|input script: .*quitting", 0.5) is None:
            self.assertLess(time.monotonic(), deadline, client.text()[-4000:])
            if done and done():
                client.process.send_signal(signal.SIGTERM)
                break
        client.process.wait(timeout=30)
        return client, {match["label"]: _scripted.Report(match) for match in _scripted.REPORT.finditer(client.text())}

    def reports(self, service, count):
        """The mission reports that the service received, once it has answered `count` such questions."""
        service.send(f"received {MISSION_PATH}")
        line = service.wait_for(rf"^received {MISSION_PATH} \d+$", 10, count=count)
        self.assertIsNotNone(line, service.text())
        bodies = [json.loads(text.split(" ", 2)[2]) for text in list(service.lines)
                  if text.startswith(f"received-body {MISSION_PATH} ")]
        return int(line.split()[-1]), bodies

    def test_a_zombie_killed_online_is_reported_to_the_players_missions(self):
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        service, url = self.start_service(lobby_port, game_port)
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))
        self.seed_character(service, CHARACTER["Id"], OWNER, CHARACTER["CharacterName"], **CHARACTER)

        lobby = self.map_server("lobby", content, url, 0, lobby_port, "-channelId", "lobby-1")
        game = self.map_server("game", content, url, 1, game_port, "-channelId", "game-1", "-mapName",
                               _online.GAME_MAP)
        for server in (lobby, game):
            self.assertIsNotNone(server.wait_for(r"map server '.*' is listening on port", 60), server.text())
        self.assertIsNotNone(game.wait_for(r"[1-9]\d* spawn areas placed their entities, [1-9]\d* monsters", 30),
                             game.text()[-3000:])
        self.assertEqual(self.reports(service, 1)[0], 0, "nothing is reported before the play")
        asked = 1

        # Where the map put the character decides the way out of the camp, where nobody may fire.
        first, reports = self.window_client(content, "enter", SIGN_IN + "2.5 quit\n")
        self.assertIn("made", reports, first.text()[-4000:])
        self.assertIsNotNone(game.wait_for(r"Character 'Ada' of user 'u1' entered map", 10), game.text()[-3000:])
        # The fight goes on until the service has heard of a kill: on a loaded machine its shots come slowly, and the
        # zombies that they draw may bite the character down before the last of them.
        count, bodies = 0, []

        def killed():
            nonlocal asked, count, bodies
            asked += 1
            count, bodies = self.reports(service, asked)
            return any(body.get("taskType") == "Kill" for body in bodies)

        player, reports = self.window_client(content, "fight", SIGN_IN + controls_play.leave_camp(reports["made"],
                                                                                                  fight()), killed)
        self.assertIn("shot0", reports, player.text()[-4000:])
        deadline = time.monotonic() + 10
        while not count and time.monotonic() < deadline:
            killed()
            time.sleep(0.5)
        kills = [body for body in bodies if body.get("taskType") == "Kill"]
        self.assertTrue(kills, f"{bodies}\n{game.text()[-2000:]}\n{player.text()[-3000:]}")
        for kill in kills:
            self.assertEqual((kill["userId"], kill["conditionType"], kill["amount"]), (OWNER, "Zombie", 1), kill)


if __name__ == "__main__":
    _play.main()
