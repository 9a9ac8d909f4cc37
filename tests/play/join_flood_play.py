"""While a peer holds the LAN host's table as a hostile script would (connection requests that never complete, ten
a second, and eight links that complete the transport's handshake and then only acknowledge, four of them after a
hello, each opened again as soon as the host lets it go), the small 2D game's guest still joins within 10 s and
plays, and the host says once of each cause that its table was full or a peer too slow to join."""

import json
import os
import re
import subprocess

import _play
import flood_play
import two_d_play

PEER = os.environ.get("DRAVEL_NET_PEER", "build/release/tests/net_test_peer")
FLOOD_SECONDS = 90
JOIN_MOST_S = 10
# The host's warnings of the network layer, with the connections' numbers taken out: each cause (of each address) is
# said once, however long the flood goes on, and these causes at least.
NET_WARNING = re.compile(r"^[\d:.]+ warning \[net\] (.*)$", re.MULTILINE)
CAUSES = ("half-open connections from 127.0.0.2 are over its share", "which has not entered, gives its slot")


class JoinFlood:
    def __init__(self):
        self._process = subprocess.Popen([PEER, "join-flood", str(two_d_play.PORT), str(FLOOD_SECONDS)],
                                         stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True)

    def stop(self):
        if self._process.poll() is None:
            self._process.terminate()
        out, _ = self._process.communicate(timeout=30)
        return out


class JoinFloodPlay(flood_play.FloodedGame):
    def start_flood(self):
        flood = JoinFlood()
        self.addCleanup(flood.stop)
        return flood

    def check_flood(self, flood, seconds, host_log):
        self._host_log = host_log
        reports = [line for line in flood.stop().splitlines() if line.startswith("{")]
        self.assertTrue(reports, "the flood did not run")
        done = json.loads(reports[-1])
        print(f"flood: {done}")
        self.assertGreater(done["asked"], 12 + 5 * seconds, "the flood did not ask often enough")
        self.assertGreaterEqual(done["links"], 8, "the flood's links did not come up")

    def test_a_guest_joins_and_plays_while_a_peer_holds_the_table(self):
        played = self.play("flooded", flooded=True)
        print(f"joined in {played['joining']:.2f} s under the flood")
        self.assertLessEqual(played["joining"], JOIN_MOST_S)
        said = NET_WARNING.findall(self._host_log.text)
        print("the host said:\n  " + "\n  ".join(said))
        for cause in CAUSES:
            self.assertTrue(any(cause in line for line in said), f"no '{cause}' in {said}")
        warnings = [re.sub(r"\bconnection \d+", "connection N", line) for line in said]
        for line in set(warnings):
            self.assertEqual(warnings.count(line), 1, f"'{line}' said more than once")

if __name__ == "__main__":
    _play.main()
