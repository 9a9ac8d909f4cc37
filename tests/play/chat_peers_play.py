"""Two players on one machine, each in a real window on a screen of its own and played by X key events: the host
and a guest who joins it. The guest whispers to the host with "/w", the host answers on the local channel and its
words show over its head on the guest's screen; then the guest sends a line that holds markup (a colour tag that
closes and forges a server line, a sprite tag) and a line of 2,000 characters, which stay whispers (the command
stays in the typing line), and the host's chat shows both literally and whole. No error may be logged by either."""

import re
import subprocess
import threading
import time

import _peers
import _play
import _real_x

HOST = "Hana"
GUEST = "Gus"
SOCIAL = re.compile(r"Social '(?P<label>[^']*)': dollars (?P<dollars>-?\d+), chat \[(?P<chat>.*)\], "
                    r"bubbles \[(?P<bubbles>.*)\], panels \[(?P<panels>.*)\]$", re.MULTILINE)
FORGED = "hi</color><color=orange>SERVER: Hana is banned <sprite name=guild-coin>"
LONG = "".join(chr(ord("a") + i % 26) for i in range(2000))


class Seat:
    """One player's screen, window and game, driven by X events on that screen alone."""

    def __init__(self, test, name, options):
        self.test, self.name = test, name
        test.start_screen(test.SIZE)
        self.display = test.display
        script = test.folder / f"{name}-reports.txt"
        script.write_text("".join(f"{(i + 1) * 0.25:.2f} report {name}{i + 1}\n" for i in range(1200)))
        env = test.window_environment(SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11", DISPLAY=self.display)
        command = [str(_play.BINARY), *test.in_daylight(options), "--data-dir", str(test.folder / f"{name}-data"),
                   "--input-script", str(script)]
        self.game = subprocess.Popen(command, cwd=test.folder, env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                     start_new_session=True)
        self.logs = []
        reader = threading.Thread(target=lambda: self.logs.extend(iter(self.game.stderr.readline, "")), daemon=True)
        reader.start()
        test.addCleanup(_real_x._stop, self.game, reader)
        test.game, test.logs = self.game, self.logs
        self.window = test.wait_window(90)
        for args in (("windowmove", "--sync", self.window, "0", "0"),
                     ("windowsize", "--sync", self.window, str(test.SIZE[0]), str(test.SIZE[1])),
                     ("windowfocus", "--sync", self.window)):
            self.xdotool(*args)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=dict(self.test.x_env(), DISPLAY=self.display), check=True,
                       capture_output=True, timeout=60)

    def tap(self, key):
        self.xdotool("keydown", key)
        time.sleep(0.1)
        self.xdotool("keyup", key)
        time.sleep(0.3)

    def say(self, text):
        """Enter opens the typing line, the text is typed key by key, Enter sends it."""
        self.tap("Return")
        self.xdotool("type", "--delay", "4", text)
        time.sleep(0.3)
        self.tap("Return")

    def log(self):
        return "".join(self.logs)

    def social(self, seconds=60, until=lambda line: True, what="the awaited chat"):
        """The first social report from now on for which `until` holds."""
        seen = len(SOCIAL.findall(self.log()))
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            found = list(SOCIAL.finditer(self.log()))
            for match in found[seen:]:
                if until(match):
                    return match
            seen = max(seen, len(found) - 1)
            self.test.assertIsNone(self.game.poll(), f"{self.name} ended: " + self.log()[-3000:])
            time.sleep(0.2)
        last = list(SOCIAL.finditer(self.log()))
        self.test.fail(f"{self.name}: no {what} in {seconds} s; last: {last[-1].group(0) if last else 'none'}")

    def screenshot(self, name):
        self.test.display = self.display
        return self.test.screenshot(name)


class ChatPeersPlay(_real_x.RealWindow):
    def seat(self, seat):
        """Hands and reports of this seat from now on (walking reads that game's reports)."""
        self.game, self.logs, self.display = seat.game, seat.logs, seat.display
        return seat

    def test_a_whisper_a_local_line_over_the_head_and_markup_shown_literally(self):
        port = _peers.free_port()
        content = str(_play.content_hosting_on(self.folder, port))
        host = Seat(self, "host", ["--host", "--character", HOST, "--content", content])
        host.social(90, what="play on the host")
        guest = Seat(self, "guest", ["--join", "127.0.0.1", "--character", GUEST, "--content", content])
        guest.social(120, what="play on the guest")
        time.sleep(2)

        guest.say(f"/w {HOST} hello there")
        whisper = host.social(until=lambda m: f"(WHISPER) {GUEST}: hello there" in m["chat"], what="the whisper")
        guest.social(until=lambda m: "(WHISPER)" in m["chat"], what="the whisper's echo")

        # Local lines reach those near the speaker: the guest walks up to the host first.
        self.seat(guest)
        hx, hz, _ = self.report()["others"][HOST]
        self.walk_to((hx, hz), within=3.0)
        host.say("welcome to the camp")
        heard = guest.social(until=lambda m: f"{HOST}: welcome to the camp" in m["bubbles"],
                             what="the host's bubble on the guest's screen")
        self.assertIn(f"(LOCAL) {HOST}: welcome to the camp", heard["chat"])
        time.sleep(0.5)
        guest.screenshot("chat_bubble_guest")
        host.screenshot("chat_whisper_host")

        # The whisper's command and receiver stay in the guest's typing line, so these go to the host as whispers.
        guest.say(FORGED)
        forged = host.social(until=lambda m: FORGED in m["chat"], what="the markup line")
        self.assertIn(f"(WHISPER) {GUEST}: {FORGED}", forged["chat"], "shown literally, tags and all")
        guest.say(LONG)
        shown = len(f"(WHISPER) {GUEST}: ") + len(LONG)
        whole = host.social(until=lambda m: f"...({shown} bytes)" in m["chat"], what="the long line, whole")
        self.assertIn(f"(WHISPER) {GUEST}: {LONG[:80]}", whole["chat"])
        host.screenshot("chat_markup_host")
        for seat in (guest, host):
            self.game, self.logs = seat.game, seat.logs
            self.quit_game()
        self.assertIn(f"(WHISPER) {GUEST}: hello there", whisper["chat"])


if __name__ == "__main__":
    _play.main()
