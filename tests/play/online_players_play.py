"""Two windows on one machine: one hosts a LAN game, the other joins it. In the map the guest opens the players-online
panel by its key, finds the host listed beside itself, picks it and sees the host's figure drawn in the panel. No
error may be logged by either."""

import os

import _peers
import _play
import _scripted
import _windows
import lan_play

HOST_NAME = lan_play.HOST_NAME

# From the host's first frame in the map: it only stays, reporting, until the guest has looked.
HOST_STAYS = "0 await MenuButton\n" + "\n".join(f"{2 * i} report host-{i}" for i in range(120)) + "\n240 quit\n"

GUEST_LOOKS = f"""1.5 tap u
0 await {lan_play.GUEST_NAME}
0 await {HOST_NAME}
1.0 screenshot online_list.png
1.3 click {HOST_NAME}
5.0 screenshot online_figure.png
5.2 report guest-looked
5.5 quit
"""

# Where the selected player's figure is drawn in a 1280 by 720 window, as the panel lays it out.
FIGURE = (800, 160, 1020, 400)


def colours_in(rows, channels, box):
    left, top, right, bottom = box
    return {row[x * channels:x * channels + 3] for row in rows[top:bottom:4] for x in range(left, right, 4)}


class OnlinePlayersPlay(_windows.WindowedPeers):
    def test_a_guest_lists_the_players_online_and_sees_the_hosts_figure(self):
        self.logs = {}
        self.addCleanup(self.keep_shots)
        # The host listens on 127.0.0.1 of a port of its own and announces nothing; the guest joins that address.
        content = ["--content", str(_play.content_hosting_on(self.folder, _peers.free_port()))]
        host_options = ["--host", "--character", HOST_NAME, *content]
        self.made_report("host-made", lan_play.MADE, host_options, "", "host")
        host, host_lines = self.start_window("host", HOST_STAYS, host_options, "")
        self.assertTrue(self.wait_for(host_lines, "Report 'host-0'", 90), self.failure_text("".join(host_lines)))
        self.made_report("guest-made", lan_play.GUEST_MAKES, content, "", "guest")
        guest, guest_lines = self.start_window("guest", lan_play.GUEST_ENTERS + GUEST_LOOKS, content, "")
        self.wait_window(guest, guest_lines, "the guest")
        guest_log = "".join(guest_lines)
        self.assertEqual(guest.returncode, 0, self.failure_text(guest_log))
        listed = guest_log.split("The input script's wait for 'MenuButton' is met")[-1]
        for name in (lan_play.GUEST_NAME, HOST_NAME):
            self.assertIn(f"The input script's wait for '{name}' is met", listed, self.failure_text(guest_log))
        self.assertIn("Report 'guest-looked'", guest_log, self.failure_text(guest_log))
        self.assert_no_logged_error(guest_log, "the guest")
        self.assert_no_logged_error("".join(host_lines), "the host")

        self.assert_picture(self.folder / "online_list.png", least_colours=8)
        _, _, channels, rows = _scripted.read_png(self.folder / "online_figure.png")
        _, _, list_channels, list_rows = _scripted.read_png(self.folder / "online_list.png")
        # Before a pick the figure's place shows the panel over the dim world (a few dozen colours at most); after
        # it, a lit figure stands there (hundreds).
        before = len(colours_in(list_rows, list_channels, FIGURE))
        after = len(colours_in(rows, channels, FIGURE))
        self.assertGreater(after, before + 100, "no figure is drawn for the picked player")


if __name__ == "__main__":
    _play.main()
