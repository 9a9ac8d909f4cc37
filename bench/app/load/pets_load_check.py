# Runs a small load through bench_load with a pet beside every bot's character and checks that the host made them all
# and that they follow: they keep near their owners, who walk their cells at 3.5 m/s, and move with them. A pet that
# stands still falls behind within seconds (its owner walks out of reach), and one that only caught up by jumps would
# stand far off between them. More arguments are passed on to bench_load.
import json
import subprocess
import sys

PLAYERS = 10
run = subprocess.run([sys.argv[1], "--players", str(PLAYERS), "--zombies", "50", "--seconds", "15", "--pets",
                      *sys.argv[2:]], capture_output=True, text=True, timeout=240)
sys.stderr.write(run.stderr)
lines = [line for line in run.stdout.splitlines() if line.strip()]
if not lines:
    sys.exit("bench_load printed nothing")
result = json.loads(lines[-1])
print(lines[-1])
for key in ("pets", "pets_near", "pet_metres_per_s", "tick_ms_p50", "errors"):
    if key not in result:
        sys.exit(f"the result has no {key}")
if result["errors"] != 0:
    sys.exit(f"the run had {result['errors']} errors")
if result["pets"] != PLAYERS:
    sys.exit(f"{result['pets']} pets for {PLAYERS} bots")
# Runs gave every pet near its owner at every sample; a bot that stops to loot or shoot may leave its pet turning.
if result["pets_near"] < PLAYERS * 0.8:
    sys.exit(f"only {result['pets_near']} of {PLAYERS} pets kept near their owners")
# Runs gave 2.4 m/s: the bots stop now and then, and a pet waits while its owner stays near.
if result["pet_metres_per_s"] < 1.0:
    sys.exit(f"the pets moved {result['pet_metres_per_s']:.2f} m a second: they do not follow")
