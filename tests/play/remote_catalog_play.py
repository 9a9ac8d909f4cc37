"""A game started with --catalog downloads the remote catalog from a plain static web server before the first scene,
plays with the downloaded files in place of the local ones, and on the next start downloads nothing but the
manifest."""

import functools
import http.server
import json
import re
import signal
import subprocess
import sys
import threading

import _play

sys.path.insert(0, str(_play.SOURCE_DIR / "tools"))
import make_catalog  # noqa: E402


class Site(http.server.ThreadingHTTPServer):
    """Serves a folder on loopback and remembers the paths asked for."""

    def __init__(self, folder):
        self.paths = []
        handler = functools.partial(self.Handler, directory=str(folder))
        super().__init__(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.serve_forever, daemon=True)
        self.thread.start()

    class Handler(http.server.SimpleHTTPRequestHandler):
        def do_GET(self):
            self.server.paths.append(self.path.split("?")[0])
            super().do_GET()

        def log_message(self, *args):
            pass

    def url(self, path):
        return f"http://127.0.0.1:{self.server_address[1]}/{path}"

    def close(self):
        self.shutdown()
        self.server_close()


class RemoteCatalogPlay(_play.Scenario):
    def setUp(self):
        super().setUp()
        site = self.folder / "site"
        database = json.loads((_play.SOURCE_DIR / "content/settings/game_database.json").read_text())
        self.attributes = len(database["attributes"]) - 1
        database["attributes"] = database["attributes"][:-1]
        (site / "settings").mkdir(parents=True)
        (site / "settings/game_database.json").write_text(json.dumps(database, indent=1))
        (site / "data").mkdir()
        (site / "data/padding.bin").write_bytes(bytes(range(256)) * 4000)
        make_catalog.main([str(site)])
        self.site = Site(site)
        self.addCleanup(self.site.close)

    def start_and_reach_home(self):
        process = self.start_dravel("--headless", "--data-dir", str(self.data_dir), "--catalog",
                                    self.site.url("catalog.json"))
        log = ""
        for line in process.stderr:
            log += line
            if "The home scene 'home' is open" in line:
                break
        process.send_signal(signal.SIGINT)
        try:
            rest = process.communicate(timeout=15)[1]
        except subprocess.TimeoutExpired:
            process.kill()
            rest = process.communicate()[1]
        return log + rest

    def test_downloads_once_and_plays_the_downloaded_files(self):
        first = self.start_and_reach_home()
        self.assertIn("Start assets downloading...", first)
        loaded = re.search(r"Game data loaded: (\d+) attributes", first)
        self.assertIsNotNone(loaded, first)
        self.assertEqual(int(loaded.group(1)), self.attributes, "the downloaded game database is the one played")
        self.assertLess(first.index("Read remote asset download manager settings."), first.index("Game data loaded"))
        self.assertNotIn(" error ", first)
        self.assertEqual(sorted(self.site.paths),
                         ["/catalog.json", "/data/padding.bin", "/settings/game_database.json"])
        cached = self.data_dir / "catalog" / "files" / "data" / "padding.bin"
        self.assertEqual(cached.stat().st_size, 256 * 4000)

        self.site.paths.clear()
        second = self.start_and_reach_home()
        self.assertIn(f"Game data loaded: {self.attributes} attributes", second)
        self.assertEqual(self.site.paths, ["/catalog.json"], "the next start fetches only the manifest")
        self.assertNotIn(" error ", second)


if __name__ == "__main__":
    _play.main()
