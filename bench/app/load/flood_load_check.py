# Runs a small load with one more bot that floods the host with the valid calls, messages and requests of an entered
# player, and checks that the others played on: all of them spawned and kept their links, their hits were taken,
# they received the game, and the host logged no error.
import json
import subprocess
import sys

run = subprocess.run([sys.argv[1], "--players", "4", "--zombies", "20", "--seconds", "10", "--flooders", "1"],
                     capture_output=True, text=True, timeout=240)
sys.stderr.write(run.stderr)
lines = [line for line in run.stdout.splitlines() if line.strip()]
if not lines:
    sys.exit("bench_load printed nothing")
result = json.loads(lines[-1])
print(lines[-1])
for key in ("flood_messages", "hits", "bytes_per_client_s", "errors"):
    if key not in result:
        sys.exit(f"the result has no {key}")
if result["errors"] != 0:
    sys.exit(f"the run had {result['errors']} errors")
if result["flood_messages"] <= 0:
    sys.exit("the flooder sent nothing")
if result["hits"] <= 0 or result["bytes_per_client_s"] <= 0:
    sys.exit("the other players did not play on")
