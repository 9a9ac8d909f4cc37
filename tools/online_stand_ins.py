#!/usr/bin/env python3
"""Runs the online road on this machine, on 127.0.0.1 alone: the user web service, room service and database
stand-ins, a lobby map server and a game map server, each in a folder of its own below a temporary folder, with a copy
of the content whose client configuration names the stand-ins. Prints the command that plays on them and runs until
Ctrl+C.

    tools/online_stand_ins.py [--build build/release]
"""

import argparse
import json
import os
import pathlib
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SOURCE = pathlib.Path(__file__).resolve().parents[1]
GAME_MAP = "abandoned_town"


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def loopback_content(folder):
    """A copy of the content whose games listen on the loopback alone and announce nothing."""
    content = folder / "content"
    shutil.copytree(SOURCE / "content", content)
    setting = {"$type": "Korvane.NetworkSetting", "networkAddress": "127.0.0.1", "networkPort": free_port(),
               "maxConnections": 4, "bindAddress": "127.0.0.1", "announceOnLan": False}
    (content / "settings/test_network.json").write_text(json.dumps(setting))
    init_file = content / "scenes/init.json"
    init = json.loads(init_file.read_text())
    for thing in init["objects"]:
        for component in thing.get("components", []):
            if component["$type"] == "Korvane.GameInstance":
                component["networkSetting"] = "settings/test_network.json"
    init_file.write_text(json.dumps(init, indent=2))
    return content


def _interrupt(signum, frame):
    raise KeyboardInterrupt


def main():
    signal.signal(signal.SIGTERM, _interrupt)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(SOURCE / "build/release"), help="the build folder with dravel")
    build = pathlib.Path(parser.parse_args().build).resolve()
    folder = pathlib.Path(tempfile.mkdtemp(prefix="dravel-online-"))
    content = loopback_content(folder)

    lobby_port, game_port = free_port(), free_port()
    processes = []
    service = subprocess.Popen([str(build / "dravel_stand_ins"), "--channel", f"lobby:lobby-1:{lobby_port}",
                                "--channel", f"game:game-1:{game_port}:{GAME_MAP}", "--rooms", "--database"],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    processes.append(service)
    url = service.stdout.readline().split()[-1]
    rooms = service.stdout.readline().split()[-1]
    # The map servers keep characters and user handles there, and the user service answers the handles from it.
    database = service.stdout.readline().split()[-1]
    (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url, "realtimeServiceAddress": rooms}))
    for name, kind, port, extra in (("lobby", 0, lobby_port, ["-channelId", "lobby-1"]),
                                    ("game", 1, game_port, ["-channelId", "game-1", "-mapName", GAME_MAP])):
        (folder / name).mkdir()
        log = open(folder / name / "log.txt", "w")
        processes.append(subprocess.Popen(
            [str(build / "dravel"), "--headless", "--content", str(content), "--data-dir", str(folder / name / "data"),
             "-startMapServer", "-mapServerType", str(kind), "-mapPort", str(port), *extra],
            cwd=folder / name, env={**os.environ, "userApiUrl": url, "realtimeServiceAddress": rooms, "dbApiUrl": database},
            stdout=log, stderr=subprocess.STDOUT))
    print(f"The user web service stand-in answers at {url}; the servers log into {folder}/*/log.txt.")
    print(f"Play:  {build / 'dravel'} --online --content {content}")
    print(f"Or from the home screen's Play online:  {build / 'dravel'} --content {content}")
    try:
        while all(process.poll() is None for process in processes):
            time.sleep(0.5)
    except KeyboardInterrupt:
        pass
    for process in processes:
        process.terminate()
    for process in processes:
        process.wait()
    shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
