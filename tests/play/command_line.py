"""The program's command line, as a player or a script meets it."""

import resource
import signal
import socket
import time

import _play


class CommandLine(_play.Scenario):
    def test_version_and_help(self):
        version = self.run_dravel("--version")
        self.assertEqual(version.returncode, 0, version.stderr)
        self.assertRegex(version.stdout, r"^dravel \d+\.\d+\.\d+\n$")
        help_text = self.run_dravel("--help")
        self.assertEqual(help_text.returncode, 0, help_text.stderr)
        for option in ("--help", "--version", "--data-dir", "--content", "--headless"):
            self.assertIn(option, help_text.stdout)

    def test_bad_arguments_exit_2_with_one_line(self):
        for args in (["--bogus"], ["stray"], ["--data-dir"], ["--headless=1"]):
            with self.subTest(args=args):
                result = self.run_dravel(*args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, "")
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertTrue(result.stderr.startswith("dravel: "), result.stderr)

    def test_content_folder(self):
        missing = self.run_dravel("--headless", "--content", str(self.folder / "nowhere"))
        self.assertEqual(missing.returncode, 1)
        self.assertEqual(len(missing.stderr.splitlines()), 1, missing.stderr)
        self.assertIn("nowhere", missing.stderr)

        # A folder without the first scene has nothing to play: the run says so and ends with a failing code.
        (self.folder / "content").mkdir()
        empty = self.run_dravel("--headless", "--content", "content", "-seed", "7")
        self.assertEqual(empty.returncode, 1)
        self.assertIn("The first scene did not open", empty.stdout + empty.stderr)

        # Started from anywhere, the program finds its own checkout's content folder.
        if (_play.SOURCE_DIR / "content").is_dir():
            self.assert_runs_then_quits(self.start_dravel("--headless", cwd=self.folder / "content"), signal.SIGTERM)
        else:
            self.assertEqual(self.run_dravel("--headless", cwd=self.folder / "content").returncode, 1)

    def test_headless_game_idles_and_quits_in_order_on_each_signal(self):
        for stop in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=stop.name):
                process = self.start_dravel("--headless", "--data-dir", str(self.data_dir))
                started = resource.getrusage(resource.RUSAGE_CHILDREN)
                self.assert_runs_then_quits(process, stop, seconds=2.0)
                used = resource.getrusage(resource.RUSAGE_CHILDREN)
                busy = (used.ru_utime - started.ru_utime) + (used.ru_stime - started.ru_stime)
                self.assertLess(busy, 1.0, "a headless game should idle at its frame rate, not spin")
                self.assertTrue((self.data_dir / "logs" / "dravel.info.log").exists())

    def test_a_lan_game_that_cannot_be_hosted_ends_a_run_that_nobody_plays(self):
        """Another program holds the game's port: a headless host, and a window that plays a script, say why and end
        with a failing code instead of staying on the home screen with nobody to pick another start."""
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as holder:
            holder.bind(("127.0.0.1", 0))
            port = holder.getsockname()[1]
            content = _play.content_hosting_on(self.folder, port)
            script = self.folder / "script.txt"
            script.write_text("1 report never\n2 quit\n")
            for name, extra in (("headless", ["--headless"]), ("scripted", ["--input-script", str(script)])):
                with self.subTest(name):
                    result = self.run_dravel("--host", "--character", "Hana", "--content", str(content),
                                             "--data-dir", str(self.folder / name), *extra, timeout=120,
                                             env=self.window_environment(SDL_AUDIODRIVER="dummy"))
                    self.assertEqual(result.returncode, 1, result.stderr[-3000:])
                    self.assertIn(f"The LAN game could not be hosted on port {port}", result.stderr)
                    self.assertIn("Play could not start: the lobby did not start", result.stderr)
                    self.assertNotIn("Report 'never'", result.stderr)

    def assert_runs_then_quits(self, process, stop, seconds=1.0):
        time.sleep(seconds)
        self.assertIsNone(process.poll(), "the game ended before it was asked to")
        process.send_signal(stop)
        out, err = process.communicate(timeout=15)
        self.assertEqual(process.returncode, 0, err)
        self.assertNotIn("[error]", err.lower())


if __name__ == "__main__":
    _play.main()
