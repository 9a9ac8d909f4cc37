"""Two windows on one machine: one hosts a LAN game and plays in it, the other starts at the home screen, joins the
host's address from the LAN panel, makes its character there and enters the host's map, driven by key and mouse
alone. Both play a copy of the content whose LAN games are hosted on a port of their own, so the join must use the
configured port. Each sees the other move and shoot. Killing the host shows the guest the disconnect dialog and then the home
screen. No error may be logged by either."""

import os

import _peers
import _play
import _windows
import controls_play

HOST_NAME = "Hana"
GUEST_NAME = "Gus"


def host_script():
    """From the host's first frame in the map: a report every two seconds, and every eight a step forward and a
    shot, a step back and another shot, so that a guest arriving at any time sees it move and fire."""
    lines = [f"{2 * i} report host-{i}" for i in range(150)]
    for cycle in range(37):
        at = 4 + 8 * cycle
        lines += [f"{at:.1f} key-down w", f"{at + 0.8:.1f} key-up w", f"{at + 1.2:.1f} mouse-down 0",
                  f"{at + 1.3:.1f} mouse-up 0", f"{at + 4:.1f} key-down s", f"{at + 4.8:.1f} key-up s",
                  f"{at + 5.2:.1f} mouse-down 0", f"{at + 5.3:.1f} mouse-up 0"]
    lines.append("300 quit")
    return "\n".join(lines) + "\n"


# Where a new character stands is the map's choice, and the camp, where some start, is a safe area in which
# nobody fires. Each side first makes its character and reports where it stands, then plays out of the camp; the
# walk goes on a while past its edge so that the steps back and forth that follow stay outside.
MADE = "1.0 report made\n1.2 quit\n"
BEYOND_CAMP = 2.0

def join(shots=""):
    """From the home screen to the host's map: the LAN panel, whose address is the setting's, and joining it;
    screenshots named with `shots` first."""
    return f"""
0 await SinglePlayer
0.5 click Multiplayer
0 await JoinRow/Join
0.5 screenshot {shots}guest_lan_panel.png
0.8 click JoinRow/Join
"""


GUEST_MAKES = join("made_") + f"""0 await Form/Name
0.5 click Form/Name
0.9 type {GUEST_NAME}
1.3 click Form/Create
0 await Survivors/Start
0.8 click Survivors/Start
0 await MenuButton
""" + MADE

GUEST_ENTERS = join() + """0 await Survivors/Start
0.5 screenshot guest_list.png
0.8 click Survivors/Start
0 await MenuButton
"""

# Out and back again on both axes, so that the shots are fired where the walk began, outside the camp.
GUEST_PLAYS = """0.5 report guest-before
0.7 key-down w
1.9 key-up w
2.1 key-down s
3.3 key-up s
3.5 key-down d
4.5 key-up d
4.7 key-down a
5.7 key-up a
6.0 mouse-down 0
6.1 mouse-up 0
6.8 mouse-down 0
6.9 mouse-up 0
7.6 mouse-down 0
7.7 mouse-up 0
8.3 report guest-after
""" + "\n".join(f"{9 + 2 * i} report guest-sees-{i}" for i in range(6)) + """
18.5 screenshot guest_sees_host.png
"""

GUEST_LEAVES = """0 await MessageDialog/Window/Buttons/Okay
0.5 screenshot guest_disconnected.png
0.8 click MessageDialog/Window/Buttons/Okay
0 await SinglePlayer
0.5 screenshot guest_home.png
1 quit
"""


class LanPlay(_windows.WindowedPeers):
    def assert_sees_moving_and_shooting(self, reports, name, who):
        seen = [r["others"][name] for r in reports.values() if name in r.get("others", {})]
        self.assertGreater(len(seen), 1, f"{who} sees {name}")
        moved = max(abs(a[0] - b[0]) + abs(a[1] - b[1]) for a in seen for b in seen)
        self.assertGreater(moved, 0.5, f"{who} sees {name} move")
        self.assertLess(min(s[2] for s in seen), max(s[2] for s in seen), f"{who} sees {name} shoot")

    def test_one_hosts_the_other_finds_and_joins_it_each_sees_the_other_play_and_a_lost_host_sends_the_guest_home(self):
        self.logs = {}
        self.addCleanup(self.keep_shots)
        displays = [d for d in os.environ.get("DRAVEL_LAN_DISPLAYS", "").split(",") if d]
        host_display, guest_display = displays if len(displays) == 2 else ("", "")
        # The host listens on 127.0.0.1 alone and announces nothing; the guest joins that address, the setting's.
        content = ["--content", str(_play.content_hosting_on(self.folder, _peers.free_port()))]
        host_options = ["--host", "--character", HOST_NAME, *content]
        host_made = self.made_report("host-made", MADE, host_options, host_display, "host")
        host, host_lines = self.start_window(
            "host", controls_play.leave_camp(host_made, host_script(), beyond=BEYOND_CAMP), host_options, host_display)
        self.assertTrue(self.wait_for(host_lines, "Report 'host-0'", 90), self.failure_text("".join(host_lines)))
        guest_made = self.made_report("guest-made", GUEST_MAKES, content, guest_display, "guest")
        guest_script = GUEST_ENTERS + controls_play.leave_camp(guest_made, GUEST_PLAYS, beyond=BEYOND_CAMP)
        guest, guest_lines = self.start_window("guest", guest_script + GUEST_LEAVES, content, guest_display)
        self.assertTrue(self.wait_for(guest_lines, "Report 'guest-sees-5'", 150),
                        self.failure_text("".join(guest_lines), 4000))
        host_log, guest_log = "".join(host_lines), "".join(guest_lines)
        with self.explained(host_log + guest_log):
            self.assertIn(f"Character '{GUEST_NAME}' entered map", host_log)
            self.assert_sees_moving_and_shooting(self.reports(host_lines), GUEST_NAME, "the host")
            self.assert_sees_moving_and_shooting(self.reports(guest_lines), HOST_NAME, "the guest")

        # A lost host: the guest is told, goes home, and quits in order from there.
        self.kill_window(host)
        self.wait_window(guest, guest_lines, "the guest", 120)
        guest_log = "".join(guest_lines)
        self.assertEqual(guest.returncode, 0, self.failure_text(guest_log))
        self.assertIn("The input script quits the game", guest_log, self.failure_text(guest_log))
        after = guest_log.split("Report 'guest-sees-5'")[1]
        self.assertIn("wait for 'MessageDialog/Window/Buttons/Okay' is met", after, after[-3000:])
        self.assertIn("wait for 'SinglePlayer' is met", after.split("'MessageDialog/Window/Buttons/Okay' is met")[1])
        self.assert_no_logged_error(host_log, "the host")
        self.assert_no_logged_error(guest_log, "the guest")
        for shot in ("guest_lan_panel", "guest_list", "guest_sees_host", "guest_disconnected", "guest_home"):
            self.assert_picture(self.folder / f"{shot}.png", least_colours=8)


if __name__ == "__main__":
    _play.main()
