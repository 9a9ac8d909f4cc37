# Runs a small load through bench_load and checks that its last line is the JSON it promises, with no errors, and that
# the bots picked up drops and reloaded through the host. It plays 45 s so that some bots empty their magazines: a bot
# fires at most once a second and only while a zombie is near, and the magazine holds 15 rounds (in runs of 30 s as
# few as one bot of the four did, in runs of 45 s three to seven reloads were made). More arguments are passed on to
# bench_load.
import json
import subprocess
import sys

run = subprocess.run([sys.argv[1], "--players", "4", "--zombies", "20", "--seconds", "45", *sys.argv[2:]],
                     capture_output=True, text=True, timeout=240)
sys.stderr.write(run.stderr)
lines = [line for line in run.stdout.splitlines() if line.strip()]
if not lines:
    sys.exit("bench_load printed nothing")
result = json.loads(lines[-1])
print(lines[-1])
for key in ("tick_ms_p50", "tick_ms_p99", "floor_ms", "rss_mb", "bytes_per_client_s", "kills", "pickups", "reloads",
            "errors"):
    if key not in result:
        sys.exit(f"the result has no {key}")
if result["errors"] != 0:
    sys.exit(f"the run had {result['errors']} errors")
if not (result["tick_ms_p50"] > 0 and result["floor_ms"] > 0 and result["rss_mb"] > 0):
    sys.exit("the run measured nothing")
if result["bytes_per_client_s"] <= 0:
    sys.exit("the bots received nothing")
# Each cell's spawn area covers the cell, so every spot it draws is good at once.
if result.get("zombies_placed_at_start") != 20:
    sys.exit(f"{result.get('zombies_placed_at_start')} of 20 zombies were placed at once")
if not result.get("moving_in_sight", 0) > 0:
    sys.exit("the bots saw nothing move")
if not result["pickups"] > 0:
    sys.exit("no bot picked anything up")
if not result["reloads"] > 0:
    sys.exit("no bot reloaded")
