# Kills bench_load without a word, as a check's time-out does, at three moments of its run: while only its host runs,
# once its bot processes have started, and in the counted time. Each time every process it started (and any they
# started) must be gone within a few seconds, and the run's folder is removed.
import os
import shutil
import signal
import subprocess
import sys
import time

BOT_PROCESSES = 2
GONE_WITHIN_S = 5.0
# Joining, the counted time and the floor of this run take about 30 s; nothing here waits longer than that for a
# moment to come.
MOMENT_WAIT_S = 90.0


def stat(pid):
    """The state and start time of a process, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as file:
            fields = file.read().rsplit(")", 1)[1].split()
    except (FileNotFoundError, ProcessLookupError):
        return None
    return fields[0], fields[19]


def alive(pid, started):
    """Running, and still the process that was found (a dead one waiting to be reaped is gone)."""
    now = stat(pid)
    return now is not None and now[1] == started and now[0] not in ("Z", "X")


def descendants(root):
    """Every process under `root`, by pid, with its start time."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as file:
                    fields = file.read().rsplit(")", 1)[1].split()
            except (FileNotFoundError, ProcessLookupError):
                continue
            children.setdefault(int(fields[1]), []).append((int(entry), fields[19]))
    found, todo = {}, [root]
    while todo:
        for pid, started in children.get(todo.pop(), []):
            found[pid] = started
            todo.append(pid)
    return found


def run_folder(pids):
    """The run's folder, from the host's --data-dir (its data folder lies in it)."""
    for pid in pids:
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as file:
                arguments = file.read().decode(errors="replace").split("\0")
        except (FileNotFoundError, ProcessLookupError):
            continue
        if "--data-dir" in arguments:
            return os.path.dirname(arguments[arguments.index("--data-dir") + 1])
    return None


def counting(folder):
    """The bots have all reported in, so the counted time has begun."""
    return folder is not None and all(os.path.exists(os.path.join(folder, f"bots_{p}.ready"))
                                      for p in range(BOT_PROCESSES))


def kill_at(moment, ready):
    bench = subprocess.Popen([sys.argv[1], "--players", "2", "--zombies", "10", "--seconds", "20",
                              "--bot-processes", str(BOT_PROCESSES)],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        until = time.monotonic() + MOMENT_WAIT_S
        while True:
            pids = descendants(bench.pid)
            if ready(pids):
                break
            if bench.poll() is not None or time.monotonic() > until:
                sys.exit(f"{moment}: bench_load never came to that moment (it ended with {bench.poll()})")
            time.sleep(0.1)
        time.sleep(0.5)
        pids = descendants(bench.pid)
        folder = run_folder(pids)
        bench.send_signal(signal.SIGKILL)
        bench.wait()
        until = time.monotonic() + GONE_WITHIN_S
        while any(alive(pid, started) for pid, started in pids.items()) and time.monotonic() < until:
            time.sleep(0.1)
        left = [pid for pid, started in pids.items() if alive(pid, started)]
        for pid in left:
            os.kill(pid, signal.SIGKILL)
        if folder and folder.startswith("/tmp/bench_load."):
            shutil.rmtree(folder, ignore_errors=True)
        if left:
            sys.exit(f"{moment}: {len(left)} of the {len(pids)} processes of the killed run were still there "
                     f"{GONE_WITHIN_S:.0f} s later")
        print(f"{moment}: the {len(pids)} processes of the killed run were gone")
    finally:
        if bench.poll() is None:
            bench.kill()
            bench.wait()


kill_at("the host alone", lambda pids: len(pids) >= 1)
kill_at("the bots started", lambda pids: len(pids) >= 1 + BOT_PROCESSES)
kill_at("the counted time", lambda pids: len(pids) >= 1 + BOT_PROCESSES and counting(run_folder(pids)))
