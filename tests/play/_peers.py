"""Shared by the scenarios on two processes: the test peer as host or guest, its JSON lines, and a relay that delays
every datagram between a guest and its host."""

import json
import os
import pathlib
import queue
import select
import socket
import subprocess
import threading
import time

import _play

PEER = pathlib.Path(os.environ.get("DRAVEL_PEER", "build/debug/dravel_peer"))


def _ports_outside_outgoing_range(lowest=10000, highest=65535):
    """The widest stretch of ports from `lowest` up that the kernel never hands an outgoing socket."""
    try:
        low, high = (int(n) for n in pathlib.Path("/proc/sys/net/ipv4/ip_local_port_range").read_text().split())
    except (OSError, ValueError):
        low, high = 32768, 60999
    below, above = range(lowest, low), range(high + 1, highest + 1)
    widest = below if len(below) >= len(above) else above
    return widest if len(widest) >= 64 else range(lowest, highest + 1)


_PORTS = _ports_outside_outgoing_range()
# Each scenario process starts at its own block of 64 ports, so that scenarios run side by side rarely try the same.
_next_port = os.getpid() % (len(_PORTS) // 64) * 64


def _bindable(kind, port):
    with socket.socket(socket.AF_INET, kind) as probe:
        try:
            probe.bind(("0.0.0.0", port))
            return True
        except OSError:
            return False


def free_port():
    """A port for a peer to host on that no socket holds now, from below the range of outgoing sockets: a port that
    the kernel picked for a probe could be handed to another program's client before the peer binds it."""
    global _next_port
    for _ in range(len(_PORTS)):
        port = _PORTS[_next_port]
        _next_port = (_next_port + 1) % len(_PORTS)
        if _bindable(socket.SOCK_DGRAM, port) and _bindable(socket.SOCK_STREAM, port):
            return port
    raise RuntimeError("no free port for a scenario")


class Peer:
    """One running test peer. Lines that are not JSON objects are ignored; every JSON line is kept in order."""

    def __init__(self, scenario, name, *args, port, edit=None):
        """A peer playing the game's content as `name`, hosting on or joining `port` of 127.0.0.1; a host listens on
        the loopback alone and announces its game to nobody, so a guest joins it by address. `edit`, when given,
        changes that copy of the content before the peer starts."""
        self.name = name
        content = _play.content_hosting_on(scenario.folder / "loopback", port)
        if edit:
            edit(content)
        data_dir = scenario.folder / name
        self.stderr_path = scenario.folder / f"{name}.log"
        self._stderr = open(self.stderr_path, "w")
        # What was said either way, in order, for a failure to be read afterwards.
        self.transcript = []
        self.process = subprocess.Popen(
            [str(PEER), "--content", str(content), "--data-dir", str(data_dir), "--port", str(port),
             "--character", name, *args],
            cwd=scenario.folder,
            env=scenario.environment(),
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            stderr=self._stderr,
            text=True,
            bufsize=1,
        )
        self.lines = []
        self._queue = queue.Queue()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        scenario.addCleanup(self.end)

    def _read(self):
        for line in self.process.stdout:
            line = line.strip()
            self.transcript.append(f"{time.monotonic():.2f} < {line}")
            if line.startswith("{"):
                try:
                    self._queue.put(json.loads(line))
                except json.JSONDecodeError:
                    pass

    def send(self, command):
        self.transcript.append(f"{time.monotonic():.2f} > {command}")
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def _pump(self, timeout):
        try:
            self.lines.append(self._queue.get(timeout=timeout))
            return True
        except queue.Empty:
            return False

    def wait_for(self, predicate, timeout=30, since=0):
        """The first line from index `since` on that satisfies the predicate; None after the timeout."""
        deadline = time.monotonic() + timeout
        checked = since
        while True:
            while checked < len(self.lines):
                line = self.lines[checked]
                checked += 1
                if predicate(line):
                    return line
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                return None
            self._pump(min(remaining, 0.2))

    def event(self, kind, timeout=30, since=0, **fields):
        return self.wait_for(
            lambda line: line.get("event") == kind and all(line.get(k) == v for k, v in fields.items()),
            timeout, since)

    def ask(self, command, timeout=15):
        """Sends a command and returns its answer line."""
        since = len(self.lines)
        self.send(command)
        word = command.split()[0]
        return self.event("answer", timeout, since, command=word)

    def report(self, timeout=15):
        since = len(self.lines)
        label = f"r{since}"
        self.send(f"report {label}")
        return self.event("report", timeout, since, label=label)

    def watch(self, predicate, timeout=15, interval=0.2):
        """Reports until one satisfies the predicate; returns that report, or the last one."""
        deadline = time.monotonic() + timeout
        report = None
        while time.monotonic() < deadline:
            report = self.report()
            if report and predicate(report):
                return report
            time.sleep(interval)
        return report

    def log(self):
        self._stderr.flush()
        return self.stderr_path.read_text(errors="replace")

    def end(self):
        if self.process.poll() is None:
            try:
                self.process.stdin.close()
            except OSError:
                pass
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._stderr.close()


def start_pair(scenario, relay_delay_ms=0):
    """A host that waits in its lobby for one guest, and that guest; both are in the map when this returns."""
    port = free_port()
    host = Peer(scenario, "Hostess", "--host", "--guests", "1", port=port)
    # A guest that knocks before the host listens gives up, as a player's would: wait for the host's lobby.
    deadline = time.monotonic() + 60
    while "Waiting in the lobby" not in host.log() and time.monotonic() < deadline and host.process.poll() is None:
        time.sleep(0.2)
    guest_port = port
    if relay_delay_ms:
        relay = DelayRelay(port, relay_delay_ms)
        scenario.addCleanup(relay.close)
        guest_port = relay.port
    guest = Peer(scenario, "Guest", "--join", "127.0.0.1", port=guest_port)
    for peer in (host, guest):
        scenario.assertIsNotNone(peer.event("ready", timeout=90, success=True), f"{peer.name} is not ready:\n"
                                 + peer.log()[-3000:])
    return host, guest


def character_named(report, name):
    for character in report["characters"]:
        if character["name"] == name:
            return character
    return None


def character_by_id(report, object_id):
    if report["self"] and report["self"]["id"] == object_id:
        return report["self"]
    for character in report["characters"]:
        if character["id"] == object_id:
            return character
    return None


class DelayRelay:
    """A UDP relay on 127.0.0.1 that holds each datagram, either way, for a fixed time before passing it on."""

    def __init__(self, target_port, delay_ms):
        self._target = ("127.0.0.1", target_port)
        self._delay = delay_ms / 1000.0
        self._front = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self._front.bind(("127.0.0.1", 0))
        self.port = self._front.getsockname()[1]
        self._backs = {}  # guest address -> socket toward the host
        self._pending = []  # (due, socket, payload, address)
        self._running = True
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        while self._running:
            sockets = [self._front, *self._backs.values()]
            due = min((item[0] for item in self._pending), default=None)
            wait = 0.05 if due is None else max(0.0, min(0.05, due - time.monotonic()))
            readable, _, _ = select.select(sockets, [], [], wait)
            now = time.monotonic()
            for sock in readable:
                try:
                    payload, address = sock.recvfrom(65536)
                except OSError:
                    continue
                if sock is self._front:
                    back = self._backs.get(address)
                    if back is None:
                        back = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                        back.bind(("127.0.0.1", 0))
                        self._backs[address] = back
                    self._pending.append((now + self._delay, back, payload, self._target))
                else:
                    guest = next(a for a, s in self._backs.items() if s is sock)
                    self._pending.append((now + self._delay, self._front, payload, guest))
            keep = []
            for item in self._pending:
                if item[0] <= now:
                    try:
                        item[1].sendto(item[2], item[3])
                    except OSError:
                        pass
                else:
                    keep.append(item)
            self._pending = keep

    def close(self):
        self._running = False
        self._thread.join(timeout=2)
        for sock in [self._front, *self._backs.values()]:
            sock.close()
