"""The program's command line, as a player or a script meets it."""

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

        (self.folder / "content").mkdir()
        found = self.run_dravel("--headless", "--content", "content", "-seed", "7")
        self.assertEqual(found.returncode, 0, found.stderr)
        self.assertEqual(found.stderr, "")

        # Started from anywhere, the program finds its own checkout's content folder.
        default = self.run_dravel("--headless", cwd=self.folder / "content")
        if (_play.SOURCE_DIR / "content").is_dir():
            self.assertEqual(default.returncode, 0, default.stderr)
        else:
            self.assertEqual(default.returncode, 1, default.stderr)


if __name__ == "__main__":
    _play.main()
