# Runs a short churn through bench_load (bots leaving and joining, dying, changing maps) and checks that it worked:
# the JSON is there with the host's object counts, the bots left, came back, died, respawned and changed maps, and
# nothing failed.
import json
import subprocess
import sys

PLAYERS = 6
run = subprocess.run([sys.argv[1], "--players", str(PLAYERS), "--zombies", "30", "--seconds", "30", "--churn",
                      "--map-change-seconds", "24"], capture_output=True, text=True, timeout=240)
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
# The host changes maps at 24 s of the 30 s run, which the bots see.
if result["map_changes"] < 1:
    sys.exit("the game did not change maps")
# Each of the three bots that shoot leaves within its 15 s stay and comes back 3 s later, some of them twice; the three
# that walk into danger leave once they have been killed and respawned (runs gave 9 to 12 leaves and 8 to 12 joins).
# Half of the bots is the bound.
if result["leaves"] < PLAYERS // 2 or result["joins"] < PLAYERS // 2:
    sys.exit(f"only {result['leaves']} leaves and {result['joins']} joins (at least {PLAYERS // 2} of each were "
             "expected)")
# The three bots that walk into danger enter wounded beside their cell's pack of zombies, whose blows kill them
# together about 5 s or 11 s in; each asks to respawn 4 s after its death, before the map change, and one that has
# respawned and left comes back wounded. Runs gave 3 to 6 deaths and 3 or 4 respawns; one of each is the bound.
if result["deaths"] < 1 or result["respawns"] < 1:
    sys.exit(f"only {result['deaths']} deaths and {result['respawns']} respawns (at least one of each was expected)")
if result["respawns"] > result["deaths"]:
    sys.exit(f"{result['respawns']} respawns after only {result['deaths']} deaths")
