"""Two windows on one machine, a LAN host and its guest, on a clock that runs a day in two minutes. The host's
window is pictured at noon, at dusk and at midnight: the sky, the ambient light and the sun change from one to the
next. At noon the host puts on a flashlight and night-vision goggles from its bag by clicks; at midnight it presses
L and N. The guest, turned towards the host, sees the host's beam, and its own screen stays without night vision,
while the host sees its own beam through its night vision. The host announces nothing: the guest joins it by its
address. No error may be logged."""

import json
import re
import signal
import time

import _peers
import _play
import _windows
import lan_play

HOST_NAME, GUEST_NAME = lan_play.HOST_NAME, lan_play.GUEST_NAME
# A game day of two minutes: 5 seconds a game hour, so that the 4-second blend of a stage ends within its hour.
SECONDS_TO_ONE_DAY = 120
NIGHT = re.compile(
    r"Night '(?P<label>[^']*)': hour (?P<hour>-?[\d.]+), stage (?P<stage>-?\d+), (?P<half>day|night), "
    r"ambient \((?P<r>[\d.]+), (?P<g>[\d.]+), (?P<b>[\d.]+)\), sun (?P<sun>on|off), flashlight (?P<flashlight>on|off) "
    r"beam (?P<beam>on|off), night vision (?P<vision>on|off) weight (?P<weight>[\d.]+), others \[(?P<others>[^\]]*)\]")

# Where the host stands, in the camp's open ground some metres from each spawn point: a guest that came in at the
# host's own spawn point would stand against it, too close for its view to be turned onto it.
HOST_AT = (11, -8)

# The host steps off its spawn point, waits for noon, puts both items on from the bag, then waits for dusk and
# midnight, where it switches both on with their keys. It stays until the guest has looked, and the test ends it.
HOST = f"""0 await MenuButton
0.5 say /add_item flashlight 1
0.8 say /add_item night_vision_goggles 1
1.0 say /warp_character {HOST_NAME} abandoned_town {HOST_AT[0]} 0 {HOST_AT[1]}
0 await hour 12
1.0 screenshot host_noon.png
1.1 report host-noon
1.5 tap i
0 await Flashlight
0.5 click Flashlight
0 await Buttons/Equip
0.5 click Buttons/Equip
1.5 click Night-Vision Goggles
0 await Buttons/Equip
0.5 click Buttons/Equip
1.5 tap i
2.0 report host-equipped
0 await hour 20
1.0 screenshot host_dusk.png
1.1 report host-dusk
0 await hour 0.1
1.0 screenshot host_midnight.png
1.1 report host-midnight
2.0 tap l
2.5 tap n
4.0 screenshot host_night_vision.png
4.1 report host-lit
"""

# The guest turns towards the host once the host has switched its lights on, and pictures what it sees.
GUEST = """0 await MenuButton
0.5 report guest-0
0 await hour 1.2
0.2 aim player
1.0 screenshot guest_host_beam.png
1.1 report guest-sees
2.0 quit
"""


def set_clock(content, hour):
    """Makes the day of `content` run in SECONDS_TO_ONE_DAY and stand at about `hour` now: the game's clock starts
    from the machine's local time, so the start hour is chosen for it (a whole hour, so within half an hour)."""
    now = time.localtime()
    seconds = now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec
    hour_now = (seconds / (SECONDS_TO_ONE_DAY / 24.0)) % 24
    (content / "settings/test_clock.json").write_text(json.dumps(
        {"$type": "Korvane.DefaultDayNightTimeUpdater", "secondsToOneDay": SECONDS_TO_ONE_DAY,
         "startHourOfDay": round(hour - hour_now) % 24}))
    _play._set_instance_field(content, "dayNightTimeUpdater", "settings/test_clock.json")


class NightWindowPlay(_windows.WindowedPeers):
    DAYLIGHT = False

    def night(self, lines, label):
        found = [m for m in NIGHT.finditer("".join(lines)) if m["label"] == label]
        self.assertTrue(found, f"no night report '{label}'")
        return found[-1]

    @staticmethod
    def brightness(report):
        return float(report["r"]) + float(report["g"]) + float(report["b"])

    def test_dusk_and_night_fall_and_the_guest_sees_the_hosts_beam_but_not_its_night_vision(self):
        self.logs = {}
        self.addCleanup(self.keep_shots)
        hosted = _play.content_hosting_on(self.folder, _peers.free_port())
        content = ["--content", str(hosted)]
        host_options = ["--host", "--character", HOST_NAME, *content]
        self.made_report("host-made", lan_play.MADE, host_options, "", "host")
        # Set once the character is made, so that the host enters the map in the morning, whatever making it took.
        set_clock(hosted, 9.5)
        host, host_lines = self.start_window("host", HOST, host_options, "")
        self.assertTrue(self.wait_for(host_lines, "Report 'host-noon'", 240), self.failure_text("".join(host_lines)))
        guest_options = ["--join", "127.0.0.1", "--character", GUEST_NAME, *content]
        guest, guest_lines = self.start_window("guest", GUEST, guest_options, "")
        self.wait_window(guest, guest_lines, "the guest", seconds=420)
        # The guest has looked (or given up): the host quits as a closed window does.
        host.send_signal(signal.SIGTERM)
        self.wait_window(host, host_lines, "the host", seconds=60)
        host_log, guest_log = "".join(host_lines), "".join(guest_lines)
        with self.explained(host_log + guest_log):
            noon, dusk, midnight = (self.night(host_lines, f"host-{t}") for t in ("noon", "dusk", "midnight"))
            self.assertEqual((noon["half"], noon["stage"]), ("day", "3"))
            self.assertEqual((dusk["half"], dusk["stage"]), ("night", "5"))
            self.assertEqual((midnight["half"], midnight["stage"]), ("night", "0"))
            self.assertGreater(self.brightness(noon), self.brightness(dusk), "dusk is no darker than noon")
            self.assertGreater(self.brightness(dusk), self.brightness(midnight), "midnight is no darker than dusk")
            self.assertEqual(noon["vision"], "off")
            self.assertEqual(midnight["beam"], "off", "the flashlight shone before it was switched on")

            self.assertEqual(self.reports(host_lines)["host-equipped"]["worn"].count("flashlight"), 1)
            self.assertIn("night_vision_goggles", self.reports(host_lines)["host-equipped"]["worn"])
            lit = self.night(host_lines, "host-lit")
            self.assertEqual((lit["flashlight"], lit["beam"]), ("on", "on"), "the host's own beam")
            self.assertEqual(lit["vision"], "on", "the host's night vision")
            self.assertGreater(float(lit["weight"]), 0.9, "the night-vision look faded in")

            sees = self.night(guest_lines, "guest-sees")
            self.assertEqual(sees["half"], "night")
            self.assertIn(f"{HOST_NAME} flashlight on beam on", sees["others"], "the guest sees no beam on the host")
            self.assertEqual((sees["vision"], float(sees["weight"])), ("off", 0.0),
                             "the host's night vision reached the guest")
            self.assert_no_logged_error(guest_log, "the guest")
            self.assert_no_logged_error(host_log, "the host")
            self.assertEqual((guest.returncode, host.returncode), (0, 0))
        for shot in ("host_noon", "host_dusk", "host_midnight", "host_night_vision", "guest_host_beam"):
            self.assert_picture(self.folder / f"{shot}.png", least_colours=8)


if __name__ == "__main__":
    _play.main()
