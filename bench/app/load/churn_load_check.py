# Runs a short churn through bench_load (bots leaving and joining, dying, changing maps) and checks that it worked:
# the JSON is there with the host's object counts, the bots left, came back and changed maps, and nothing failed.
import json
import subprocess
import sys

run = subprocess.run([sys.argv[1], "--players", "6", "--zombies", "30", "--seconds", "20", "--churn",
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
if result["map_changes"] < 1:
    sys.exit("the game did not change maps")
if result["leaves"] < 1 or result["joins"] < 1:
    sys.exit("no bot left and came back")
