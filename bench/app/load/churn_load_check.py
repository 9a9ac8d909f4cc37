# Runs a short churn through bench_load (bots leaving and joining, dying, changing maps) and checks that it worked:
# the JSON is there with the host's object counts, the bots left, came back and changed maps, and nothing failed.
import json
import subprocess
import sys

PLAYERS = 6
run = subprocess.run([sys.argv[1], "--players", str(PLAYERS), "--zombies", "30", "--seconds", "20", "--churn",
                      "--map-change-seconds", "7"], capture_output=True, text=True, timeout=240)
sys.stderr.write(run.stderr)
lines = [line for line in run.stdout.splitlines() if line.strip()]
if not lines:
    sys.exit("bench_load printed nothing")
result = json.loads(lines[-1])
print(lines[-1])
for key in ("objects_start", "objects_end", "objects_per_min", "entities_start", "host_rss_mb_start",
            "host_rss_mb_per_min", "joins", "leaves", "deaths", "respawns", "map_changes", "hits", "errors"):
    if result.get(key) is None:
        sys.exit(f"the result has no {key}")
if result["errors"] != 0:
    sys.exit(f"the run had {result['errors']} errors")
# The host changes maps at 7 s and 14 s of the 20 s run; the bots see at least the first.
if result["map_changes"] < 1:
    sys.exit("the game did not change maps")
# Each of the six bots leaves within its 10 s stay and comes back 3 s later, some of them twice or three times (runs
# give about 11 leaves and 7 joins); half of that is the bound.
if result["leaves"] < PLAYERS // 2 or result["joins"] < PLAYERS // 2:
    sys.exit(f"only {result['leaves']} leaves and {result['joins']} joins (at least {PLAYERS // 2} of each were "
             "expected)")
# A bot respawns only when it is dead. Deaths themselves are not asked for: runs of this size had none (five as here,
# and with 60 zombies one of 30 s and one of 45 s whose bots stayed up to 30 s and 60 s); the ten-minute churn in the
# performance notes has them.
if result["respawns"] > result["deaths"]:
    sys.exit(f"{result['respawns']} respawns after only {result['deaths']} deaths")
