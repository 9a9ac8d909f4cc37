"""Shared by the online scenarios: the user web service stand-in (and its room and database services), map servers
and clients as real processes on loopback, each with every line it writes kept for the test to read."""

import json
import os
import pathlib
import re
import subprocess
import threading
import time

import _peers
import _play

STAND_INS = pathlib.Path(os.environ.get("DRAVEL_STAND_INS", "build/release/dravel_stand_ins"))
GAME_MAP = "abandoned_town"
# The database service's secret, as the map servers' configuration gives it.
DATABASE_SECRET = "plomby"
# The user web service's secret, as the stand-in and the map servers take it when none is configured.
USER_SECRET = "plomby"
# The ids of the content's player body and class, as the game derives them from their keys.
PLAYER_ENTITY_ID = -585488363
PLAYER_DATA_ID = 1341802860
# The users that the database knows a handle of from the start.
SEEDED_HANDLES = 6


# A port for a server or stand-in to listen on, from below the range of outgoing sockets: one that the kernel picked
# for a probe could be taken by another scenario's client (the game's clients bind such ports) before it binds.
free_port = _peers.free_port


def _stop(process):
    if process.poll() is None:
        process.kill()
    process.wait()
    for stream in (process.stdin, process.stdout):
        if stream and not stream.closed:
            stream.close()


class Lines:
    """Every line a process writes (standard output and error together), read on a thread of its own."""

    def __init__(self, process):
        self.process = process
        self.lines = []
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()

    def _read(self):
        for line in iter(self.process.stdout.readline, ""):
            self.lines.append(line.rstrip("\n"))

    def wait_for(self, pattern, seconds, count=1):
        """The count-th line that matches, once it is there; None when it does not come in time."""
        deadline = time.monotonic() + seconds
        expression = re.compile(pattern)
        while True:
            found = [line for line in list(self.lines) if expression.search(line)]
            if len(found) >= count:
                return found[count - 1]
            if time.monotonic() >= deadline or (self.process.poll() is not None and not self._thread.is_alive()):
                return None
            time.sleep(0.05)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def text(self):
        return "\n".join(self.lines)


class WindowSteps:
    """Steps of the scenarios that drive a real window (a _real_x.RealWindow scenario) against the stand-ins: the
    game's own log lines, and waits for them."""

    def lit(self, shot, point):
        """How bright a screenshot is at a point of the 1280 x 720 layout: its red, green and blue summed."""
        _, _, rows = shot
        x, y = self.at(point)
        r, g, b = rows[y][x * 3:x * 3 + 3]
        return r + g + b

    def told(self):
        """The game's own lines, without its reports."""
        return "\n".join(line for line in self.log().splitlines() if "[Dravel.Script]" not in line)[-4000:]

    def wait_log(self, pattern, seconds=30, count=1):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if len(re.findall(pattern, self.log())) >= count:
                return True
            time.sleep(0.2)
        return False


class OnlineScenario(_play.Scenario):
    def start(self, args, cwd, env=None):
        folder = self.folder / cwd
        folder.mkdir(exist_ok=True)
        process = subprocess.Popen(args, cwd=folder, env=env or self.environment(), stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.addCleanup(_stop, process)
        return Lines(process)

    def start_service(self, lobby_port, game_port, *extra):
        service = self.start([str(STAND_INS), "--database", "--channel", f"lobby:lobby-1:{lobby_port}",
                              "--channel", f"game:game-1:{game_port}:{GAME_MAP}", *extra], "service",
                             self.environment(dbAppSecret=DATABASE_SECRET))
        line = service.wait_for(r"listening on http://127\.0\.0\.1:\d+", 10)
        self.assertIsNotNone(line, service.text())
        database = service.wait_for(r"database on http://127\.0\.0\.1:\d+/", 10)
        self.assertIsNotNone(database, service.text())
        # The map servers started from now on keep their players' characters there.
        self.database_url = database.split()[-1]
        # The lobby reads a user's handle from the database: the first guests and accounts (u1, u2, ...) have one, so
        # that the lobby opens on their characters rather than on making a handle.
        for number in range(1, SEEDED_HANDLES + 1):
            handle = {"id": f"u{number}", "handleName": f"u{number}", "level": 1, "exp": 0, "iconDataId": 0,
                      "frameDataId": 0, "titleDataId": 0}
            service.send("row userHandles " + json.dumps(handle))
        self.assertIsNotNone(service.wait_for(r"^row added to userHandles$", 10, count=SEEDED_HANDLES), service.text())
        return service, line.split()[-1]

    def start_rooms_lobby_and_game(self, *characters):
        """The stand-ins with their room service, a lobby and a game map server on loopback that both register in its
        gate room, and a content folder whose client configuration names the services; `characters` are (character
        id, user id, name) of survivors seeded first. Returns the content folder and the stand-in service."""
        lobby_port, game_port = free_port(), free_port()
        content = _play.content_hosting_on(self.folder, free_port())
        service, url = self.start_service(lobby_port, game_port, "--rooms")
        rooms = service.wait_for(r"rooms on 127\.0\.0\.1:\d+", 10)
        self.assertIsNotNone(rooms, service.text())
        rooms = rooms.split()[-1]
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url, "realtimeServiceAddress": rooms}))
        for character in characters:
            self.seed_character(service, *character)
        environment = {"realtimeServiceAddress": rooms}
        lobby = self.map_server("lobby", content, url, 0, lobby_port, "-channelId", "lobby-1", **environment)
        game = self.map_server("game", content, url, 1, game_port, "-channelId", "game-1", "-mapName", GAME_MAP,
                               **environment)
        for server in (lobby, game):
            self.assertIsNotNone(server.wait_for(r"map server '.*' is listening on port", 60), server.text())
        for channel in ("lobby-1", "game-1"):
            self.assertIsNotNone(service.wait_for(rf"gate-room: registered {channel}$", 30), service.text())
        return content, service

    def add_rows(self, service, table, rows):
        """Adds rows to one of the stand-in service's tables and waits until each is in."""
        added = sum(1 for line in list(service.lines) if line == f"row added to {table}")
        for row in rows:
            service.send(f"row {table} {json.dumps(row)}")
        self.assertIsNotNone(service.wait_for(f"^row added to {table}$", 10, count=added + len(rows)), service.text())

    def seed_character(self, service, character_id, user_id, name, **members):
        """A character of the content's one body and class ("templates/characters/player_character.json",
        "survivor") in the database stand-in, for the game map servers to spawn."""
        row = {"Id": character_id, "UserId": user_id, "CharacterName": name, "EntityId": PLAYER_ENTITY_ID,
               "DataId": PLAYER_DATA_ID, "Level": 1, "CurrentHp": 100, **members}
        added = sum(1 for line in list(service.lines) if line == "row added to characters")
        service.send("row characters " + json.dumps(row))
        self.assertIsNotNone(service.wait_for(r"^row added to characters$", 10, count=added + 1), service.text())

    def map_server(self, name, content, service_url, kind, port, *extra, **environment):
        database = getattr(self, "database_url", None)
        if database:
            environment = {"dbApiUrl": database, "dbAppSecret": DATABASE_SECRET, **environment}
        env = self.environment(userApiUrl=service_url, **environment)
        return self.start([str(_play.BINARY), "--headless", "--content", str(content), "--data-dir",
                           str(self.folder / name / "data"), "-startMapServer", "-mapServerType", str(kind),
                           "-mapPort", str(port), *extra], name, env)

    def client(self, content, name, *extra):
        return self.start([str(_play.BINARY), "--headless", "--online", "--channel", "game-1", "--content",
                           str(content), "--data-dir", str(self.folder / name / "data"), *extra], name)


class WindowSignIn(WindowSteps):
    """Registers a new account and signs in by pointer and keys on the login panels of a real window (a
    _real_x.RealWindow scenario), up to the lobby."""

    # Places on the 1280 x 720 window, from the authored layout; press() scales them to the window.
    USERNAME, PASSWORD, SIGN_IN = (640, 204), (640, 268), (640, 332)
    CREATE_ACCOUNT = (640, 520)
    REG_USERNAME, REG_PASSWORD, REG_CONFIRM = (640, 154), (640, 282), (640, 346)
    GENDER_NEXT, REGISTER = (824, 468), (640, 530)

    def type(self, point, text):
        self.press(point, 0.3)
        self.xdotool("type", "--delay", "40", text)
        time.sleep(0.3)

    def sign_up_and_in(self, username="marlow", password="Secret1"):
        self.assertTrue(self.wait_log(r"The login panel is shown", 60), self.log()[-3000:])
        time.sleep(1)
        self.press(self.CREATE_ACCOUNT)
        self.type(self.REG_USERNAME, username)
        self.type(self.REG_PASSWORD, password)
        self.type(self.REG_CONFIRM, password)
        self.press(self.GENDER_NEXT, 0.5)
        self.press(self.REGISTER, 0.2)
        self.assertTrue(self.wait_log(r"The login panel is shown", 20, count=2), self.log()[-3000:])
        time.sleep(1)
        self.type(self.USERNAME, username)
        self.type(self.PASSWORD, password)
        self.press(self.SIGN_IN, 0.2)
        self.assertTrue(self.wait_log(r"In the lobby", 60), self.log()[-3000:])
