# Runs a small load twice, first as it is, then with one more bot that floods the host with the valid calls,
# messages and requests of an entered player, and checks that the flooder really flooded (it sent at a flood's pace
# for a good part of the run; the host may drop it, which is the host defending itself) and that the others played
# on through the flood as they did without it: all of them spawned and kept their links, their hits were taken, and
# the host logged no error; and, judged against the run without the flooder (by generous bounds, which a machine's
# load from run to run stays within), the host kept its frame rate and its tick time, and the others received the
# game and saw it move.
import json
import subprocess
import sys

# The flooded run's least share of the baseline's frames, of what each player received a second and of the entities
# it saw move; and the most its median tick may take, as a factor of the baseline's and a margin in ms.
LEAST_SHARE = {"ticks": 0.8, "bytes_per_client_s": 0.5, "moving_in_sight": 0.5}
TICK_FACTOR, TICK_MARGIN_MS = 3.0, 2.0
# The flooder sends about 4000 calls, messages and requests a second while it is in the game; one that flooded for
# less than a quarter of the run at that pace did not flood it.
SECONDS, FLOOD_LEAST_PER_S = 10, 1000


def load(flooders):
    run = subprocess.run([sys.argv[1], "--players", "4", "--zombies", "20", "--seconds", str(SECONDS), "--flooders",
                          str(flooders)], capture_output=True, text=True, timeout=140)
    sys.stderr.write(run.stderr)
    lines = [line for line in run.stdout.splitlines() if line.strip()]
    if not lines:
        sys.exit("bench_load printed nothing")
    print(lines[-1])
    result = json.loads(lines[-1])
    for key in ("ticks", "tick_ms_p50", "hits", "bytes_per_client_s", "moving_in_sight", "errors"):
        if key not in result:
            sys.exit(f"the result has no {key}")
    if result["errors"] != 0:
        sys.exit(f"the run with {flooders} flooders had {result['errors']} errors")
    if result["hits"] <= 0 or result["bytes_per_client_s"] <= 0 or result["moving_in_sight"] <= 0:
        sys.exit(f"the players did not play in the run with {flooders} flooders")
    return result


baseline = load(0)
flooded = load(1)
for key in ("flood_messages", "flooders_lost"):
    if key not in flooded:
        sys.exit(f"the flooded run's result has no {key}")
if flooded["flood_messages"] < FLOOD_LEAST_PER_S * SECONDS:
    sys.exit(f"the flooder sent only {flooded['flood_messages']} messages (at least {FLOOD_LEAST_PER_S * SECONDS} "
             f"were expected)")
for key, share in LEAST_SHARE.items():
    if flooded[key] < share * baseline[key]:
        sys.exit(f"under the flood {key} fell to {flooded[key]:.1f} from {baseline[key]:.1f} without it "
                 f"(at least {share:.0%} of it was expected)")
most = TICK_FACTOR * baseline["tick_ms_p50"] + TICK_MARGIN_MS
if flooded["tick_ms_p50"] > most:
    sys.exit(f"under the flood the host's median tick took {flooded['tick_ms_p50']:.2f} ms against "
             f"{baseline['tick_ms_p50']:.2f} ms without it (at most {most:.2f} ms was expected)")
print(f"flooded against the baseline: ticks {flooded['ticks']} / {baseline['ticks']}, median tick "
      f"{flooded['tick_ms_p50']:.2f} / {baseline['tick_ms_p50']:.2f} ms, received "
      f"{flooded['bytes_per_client_s']:.0f} / {baseline['bytes_per_client_s']:.0f} B/s, moving in sight "
      f"{flooded['moving_in_sight']:.1f} / {baseline['moving_in_sight']:.1f}, hits {flooded['hits']} / "
      f"{baseline['hits']}, flood messages {flooded['flood_messages']}")
