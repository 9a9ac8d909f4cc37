"""The Esc menu on the real window: offline it stops the world (the clock stands, also in the settings opened from it,
and goes on once they are shut) and says "Paused"; on a LAN host with a guest the world goes on for the guest's sake and the menu says only "Menu"."""

import time

import _peers
import _play
import _real_x

# Where the HUD's clock and the menu's title are drawn at 1280x720, as parts of the screen.
CLOCK = (0.02, 0.03, 0.105, 0.08)
TITLE_ROW = (0.2, 0.26, 0.8, 0.32)


class PausePlay(_real_x.RealWindow):
    # The game's clock must run here, whatever light that gives.
    DAYLIGHT = False

    def clock(self, name):
        _, _, rows = self.screenshot(name)
        return _real_x.region(rows, CLOCK, self.screen_size()), rows

    def title_end(self, rows):
        """How far right the menu's title reaches, as a part of the screen: "Paused" is longer than "Menu"."""
        left, top, right, bottom = TITLE_ROW
        width, height = self.screen_size()
        light = [x for row in rows[int(top * height):int(bottom * height)]
                 for x in range(int(left * width), int(right * width)) if min(row[x * 3:x * 3 + 3]) > 200]
        self.assertTrue(light, "the menu shows a title")
        return max(light) / width

    def test_offline_the_menu_stops_the_world_and_says_paused(self):
        self.start_game("--content", str(self.town((18, -10))))
        self.wait_for_play()
        self.tap("Escape")
        time.sleep(1.0)
        paused, rows = self.clock("pause_offline_menu")
        self.assertGreater(self.title_end(rows), 0.29, "the title is \"Paused\"")
        time.sleep(5.0)
        still, _ = self.clock("pause_offline_still")
        self.assertEqual(paused, still, "the clock stood while the menu was open")
        self.click(0.309, 0.699)  # Settings, opened from the menu, keep the world still
        time.sleep(3.0)
        settings, _ = self.clock("pause_offline_settings")
        self.assertEqual(still, settings, "the clock stood while the settings were open")
        self.click(0.735, 0.879)  # Close, back to play
        time.sleep(5.0)
        later, _ = self.clock("pause_offline_resumed")
        self.assertNotEqual(still, later, "the clock goes on once the menu is shut")
        self.quit_game()

    def test_a_lan_host_with_a_guest_plays_on_and_says_menu(self):
        port = _peers.free_port()
        content = _play.content_hosting_on(self.folder, port)
        self.start_game("--host", "--guests", "1", "--content", str(content), "--character", "Hostess",
                        offline=False)
        deadline = time.monotonic() + 60
        while "Waiting in the lobby" not in self.log() and time.monotonic() < deadline:
            time.sleep(0.2)
        guest = _peers.Peer(self, "Guest", "--join", "127.0.0.1", port=port)
        self.assertIsNotNone(guest.event("ready", timeout=90, success=True), guest.log()[-3000:])
        self.wait_until(lambda r: r["map"] == "abandoned_town", 60, "the host in the town")
        self.tap("Escape")
        time.sleep(1.0)
        shown, rows = self.clock("pause_host_menu")
        self.assertLess(self.title_end(rows), 0.29, "the title is \"Menu\", not \"Paused\"")
        time.sleep(5.0)
        later, _ = self.clock("pause_host_menu_later")
        self.assertNotEqual(shown, later, "the clock goes on for the guest")
        self.quit_game()


if __name__ == "__main__":
    _real_x._play.main()
