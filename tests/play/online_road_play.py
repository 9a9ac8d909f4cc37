"""The online road on loopback: against the user web service stand-in, a guest signs in, takes a lobby from the
gate, connects to the lobby map server and enters the game map server by a safe disconnect, without the offline
scene in between. With the service stopped, the sign-in fails: the error is shown and then the login panel."""

import json
import os
import pathlib
import re
import socket
import subprocess
import threading
import time

import _play

STAND_INS = pathlib.Path(os.environ.get("DRAVEL_STAND_INS", "build/release/dravel_stand_ins"))
GAME_MAP = "abandoned_town"


def _free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def _stop(process):
    if process.poll() is None:
        process.kill()
    process.wait()
    for stream in (process.stdin, process.stdout):
        if stream and not stream.closed:
            stream.close()


class _Lines:
    """Every line a process writes (standard output and error together), read on a thread of its own."""

    def __init__(self, process):
        self.process = process
        self.lines = []
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()

    def _read(self):
        for line in iter(self.process.stdout.readline, ""):
            self.lines.append(line.rstrip("\n"))

    def wait_for(self, pattern, seconds):
        deadline = time.monotonic() + seconds
        expression = re.compile(pattern)
        while time.monotonic() < deadline:
            for line in list(self.lines):
                if expression.search(line):
                    return line
            if self.process.poll() is not None and not self._thread.is_alive():
                break
            time.sleep(0.05)
        return None

    def text(self):
        return "\n".join(self.lines)


class OnlineRoadPlay(_play.Scenario):
    def start(self, args, cwd, env=None):
        folder = self.folder / cwd
        folder.mkdir(exist_ok=True)
        process = subprocess.Popen(args, cwd=folder, env=env or self.environment(), stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.addCleanup(_stop, process)
        return _Lines(process)

    def start_service(self, lobby_port, game_port):
        service = self.start([str(STAND_INS), "--channel", f"lobby:lobby-1:{lobby_port}",
                              "--channel", f"game:game-1:{game_port}:{GAME_MAP}"], "service")
        line = service.wait_for(r"listening on http://127\.0\.0\.1:\d+", 10)
        self.assertIsNotNone(line, service.text())
        return service, line.split()[-1]

    def map_server(self, name, content, service_url, kind, port, *extra):
        env = self.environment(userApiUrl=service_url)
        return self.start([str(_play.BINARY), "--headless", "--content", str(content), "--data-dir",
                           str(self.folder / name / "data"), "-startMapServer", "-mapServerType", str(kind),
                           "-mapPort", str(port), *extra], name, env)

    def client(self, content, name):
        return self.start([str(_play.BINARY), "--headless", "--online", "--channel", "game-1", "--content",
                           str(content), "--data-dir", str(self.folder / name / "data")], name)

    def test_a_guest_signs_in_enters_the_game_and_meets_the_login_panel_once_the_service_is_gone(self):
        lobby_port, game_port = _free_port(), _free_port()
        # Every server listens on the loopback alone and announces nothing.
        content = _play.content_hosting_on(self.folder, _free_port())
        service, url = self.start_service(lobby_port, game_port)
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))

        lobby = self.map_server("lobby", content, url, 0, lobby_port, "-channelId", "lobby-1")
        game = self.map_server("game", content, url, 1, game_port, "-channelId", "game-1", "-mapName", GAME_MAP)
        for server in (lobby, game):
            self.assertIsNotNone(server.wait_for(r"map server '.*' is listening on port", 60), server.text())
        # A server that found no configuration wrote one for its operator, readable by the owner alone.
        config = self.folder / "lobby" / "Config" / "serverConfig.json"
        self.assertEqual(config.stat().st_mode & 0o777, 0o600)
        self.assertIsNone(json.loads(config.read_text())["userAppSecret"])

        started = time.monotonic()
        player = self.client(content, "client")
        self.assertIsNotNone(player.wait_for(r"Signed in as user u\d+", 60), player.text())
        self.assertIsNotNone(player.wait_for(r"In the lobby", 30), player.text())
        lobby_at = time.monotonic()
        entered = player.wait_for(rf"In the game on map server 127\.0\.0\.1:{game_port}", 60)
        in_game_at = time.monotonic()
        self.assertIsNotNone(entered, player.text())
        log = player.text()
        self.assertIn(f"Switching to the map server at 127.0.0.1:{game_port}", log)
        self.assertNotIn("The online road failed", log)
        self.assertNotIn("back to the home screen", log)
        self.assertNotIn(" error ", log)
        print(f"sign-in to lobby {lobby_at - started:.2f} s, lobby to map server {in_game_at - lobby_at:.2f} s")
        player.process.terminate()
        player.process.wait(timeout=30)

        # The service goes away: the next sign-in fails, shows why and comes back to the login panel.
        service.process.stdin.close()
        service.process.wait(timeout=10)
        again = self.client(content, "client-again")
        self.assertIsNotNone(again.wait_for(r"The online road failed", 60), again.text())
        self.assertIsNotNone(again.wait_for(r"The login panel is shown", 10), again.text())
        self.assertNotIn("Connecting to the lobby", again.text())


if __name__ == "__main__":
    _play.main()
