"""Two windows on one machine, by key and mouse alone: the host opens a shop of two lines dragged from its bag and
priced by hand, and the guest, who arrives beside it, clicks the shop's sign over the host's head, sees the shop and
buys its second line. The town is a copy of the game's content where both arrive at one spot, no zombie walks, a
new survivor starts with a hundred dollars, and the game is hosted on a port of its own, free on this machine. No
error may be logged by either."""

import json
import os
import re
import shutil
import signal
import subprocess
import threading
import time

import _peers
import _play
import _scripted

SELLER, BUYER = "Sella", "Byron"
POINT_AND_CLICK = "templates/control/default_controller.json"


def drag(at, start, end, steps=4):
    """A drag of the left button from `start` to `end` (pixels from the bottom left), a frame or so a step."""
    lines = [f"{at:.1f} mouse-move {start[0]} {start[1]}", f"{at + 0.2:.1f} mouse-down 0"]
    for i in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * i // steps
        y = start[1] + (end[1] - start[1]) * i // steps
        lines.append(f"{at + 0.2 + 0.1 * i:.1f} mouse-move {x} {y}")
    lines.append(f"{at + 0.4 + 0.1 * steps:.1f} mouse-up 0")
    return "\n".join(lines) + "\n"


# The set-up (B) beside the bag (I): the bandages are dragged from the bag onto the set-up, the beans put on sale
# from their detail, which shows over the set-up; each whole stack is confirmed, each line's price typed into its own
# field, then the shop is named and opened. The bag's slots and the lines' price fields stand where the HUD lays them
# out in a 1280x720 window.
BANDAGE_SLOT, BEANS_SLOT, SET_UP = (407, 456), (495, 544), (850, 340)
FIRST_PRICE, SECOND_PRICE = (842, 443), (842, 349)
# Each script starts when its character is known, which may be a moment before the map and its HUD are up: it waits
# for the HUD's menu button first.
SELLER_SCRIPT = ("""0.2 report seller-start
0 await MenuButton
1.0 report seller-arrived
1.2 tap b
1.6 tap i
""" + drag(2.4, BANDAGE_SLOT, SET_UP) + f"""3.6 click InputDialog/Window/Buttons/Confirm
4.2 mouse-move {BEANS_SLOT[0]} {BEANS_SLOT[1]}
4.3 mouse-down 0
4.4 mouse-up 0
4.8 screenshot seller_beans_detail.png
5.0 click Put on sale
5.6 click InputDialog/Window/Buttons/Confirm
6.4 mouse-move {FIRST_PRICE[0]} {FIRST_PRICE[1]}
6.5 mouse-down 0
6.6 mouse-up 0
6.8 tap backspace
6.9 type 10
7.3 mouse-move {SECOND_PRICE[0]} {SECOND_PRICE[1]}
7.4 mouse-down 0
7.5 mouse-up 0
7.7 tap backspace
7.8 type 25
8.2 click StartVending/ShopTitle
8.5 type Sella's Stall
9.0 screenshot seller_set_up.png
9.2 click StartVending/Actions/Start
0 await MessageDialog/Window/Buttons/Yes
0.4 click MessageDialog/Window/Buttons/Yes
1.5 report seller-open
1.6 screenshot seller_open.png
""" + "\n".join(f"{3 + 2 * i} report seller-{i}" for i in range(60)) + "\n125 quit\n")

# The guest waits for the sign over the host, clicks it, picks the shop's second line and buys it.
BUYER_SCRIPT = """0.2 report buyer-start
0 await MenuButton
1.0 report buyer-arrived
0 await VendingSign/Sign
0.5 screenshot buyer_sign.png
0.8 click VendingSign/Sign
0 await Vending/Detail/Buy
1.0 screenshot buyer_shop.png
1.2 click Sell Price: 25
1.8 screenshot buyer_second_line.png
2.0 click Vending/Detail/Buy
4.0 report buyer-bought
4.2 screenshot buyer_bought.png
4.5 quit
"""


class ShopLanPlay(_scripted.ScriptedPlay):
    def town(self):
        """The game's content where every survivor arrives at one spot in the open by the camp, no zombie is spawned,
        a new survivor carries a hundred dollars and the LAN game is hosted on a free port of 127.0.0.1 alone,
        announced to nobody (the buyer joins it by address)."""
        content = self.folder / "content"
        shutil.copytree(_play.SOURCE_DIR / "content", content)
        town = content / "data/maps/abandoned_town.json"
        map_info = json.loads(town.read_text())
        map_info["spawnPoints"] = [{"x": 12, "y": 0, "z": -4}]
        town.write_text(json.dumps(map_info))
        world_file = content / "scenes/test_town_world.json"
        world = json.loads(world_file.read_text())
        world["objects"] = [thing for thing in world["objects"]
                            if "Korvane.MonsterSpawnArea" not in [c.get("$type") for c in thing.get("components", [])]]
        world_file.write_text(json.dumps(world))
        (content / "settings/shop_network.json").write_text(json.dumps(_play.network_setting(_peers.free_port())))
        init_file = content / "scenes/init.json"
        init = init_file.read_text()
        init = re.sub(r'("\$type": "Korvane.GameInstance",)',
                      r'\1 "startSoftCurrency": 100, "networkSetting": "settings/shop_network.json",', init, count=1)
        init_file.write_text(init)
        return content

    def start_window(self, name, script, options):
        path = self.folder / f"{name}.txt"
        path.write_text(script)
        env = self.window_environment(SDL_AUDIODRIVER="dummy")
        command = [str(_play.BINARY), *self.in_daylight(options), "--data-dir", str(self.folder / f"{name}-data"),
                   "--input-script", str(path)]
        self.on_virtual_screen(env)
        process = subprocess.Popen(command, cwd=self.folder, env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                   start_new_session=True)
        lines = []
        reader = threading.Thread(target=lambda: lines.extend(iter(process.stderr.readline, "")), daemon=True)
        reader.start()

        def end():
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            reader.join(5)
            process.stderr.close()
        self.addCleanup(end)
        return process, lines

    def keep_shots(self, logs):
        shots = os.environ.get("DRAVEL_SCREENSHOTS", "")
        if shots:
            os.makedirs(shots, exist_ok=True)
            for shot in self.folder.glob("*.png"):
                shutil.copy(shot, os.path.join(shots, shot.name))
            for name, lines in logs.items():
                with open(os.path.join(shots, f"{name}.log"), "w") as log:
                    log.write("".join(lines))

    @staticmethod
    def errors(log):
        return [line for line in log.splitlines() if _scripted.LOGGED_ERROR.match(line)]

    def test_one_opens_a_shop_and_the_other_clicks_its_sign_and_buys_the_second_line(self):
        content = self.town()
        common = ["--content", str(content)]
        seller, seller_lines = self.start_window(
            "seller", SELLER_SCRIPT, ["--host", "--guests", "1", "--character", SELLER, *common])
        deadline = time.monotonic() + 90
        while "Waiting in the lobby" not in "".join(seller_lines) and time.monotonic() < deadline:
            self.assertIsNone(seller.poll(), "the host ended:\n" + "".join(seller_lines)[-3000:])
            time.sleep(0.25)
        self.assertIn("Waiting in the lobby", "".join(seller_lines), "".join(seller_lines)[-3000:])
        buyer, buyer_lines = self.start_window(
            "buyer", BUYER_SCRIPT, ["--join", "127.0.0.1", "--character", BUYER, "--controller", POINT_AND_CLICK,
                                    *common])
        self.addCleanup(self.keep_shots, {"seller": seller_lines, "buyer": buyer_lines})
        buyer.wait(timeout=240)
        # The seller reports every two seconds until the test closes its window: two reports after the buyer has
        # gone, it quits as a closed window does.
        reported = "".join(seller_lines).count("Report 'seller-")
        deadline = time.monotonic() + 30
        while "".join(seller_lines).count("Report 'seller-") < reported + 2 and time.monotonic() < deadline:
            if seller.poll() is not None:
                break
            time.sleep(0.25)
        if seller.poll() is None:
            seller.send_signal(signal.SIGTERM)
        seller.wait(timeout=60)
        seller_log, buyer_log = "".join(seller_lines), "".join(buyer_lines)
        with self.explained(seller_log + buyer_log):
            self.assertEqual(buyer.returncode, 0, buyer_log[-3000:])
            self.assertEqual(seller.returncode, 0, seller_log[-3000:])
            self.assertEqual(self.errors(buyer_log), [], "the buyer logged errors")
            self.assertEqual(self.errors(seller_log), [], "the seller logged errors")
            seller_reports = {m["label"]: _scripted.Report(m) for m in _scripted.REPORT.finditer(seller_log)}
            buyer_reports = {m["label"]: _scripted.Report(m) for m in _scripted.REPORT.finditer(buyer_log)}
            before, bought = buyer_reports["buyer-arrived"], buyer_reports["buyer-bought"]
            self.assertEqual(bought["carried"].get("canned_beans", 0), before["carried"].get("canned_beans", 0) + 2,
                             "the second line, both cans of beans, was bought")
            self.assertEqual(bought["carried"].get("bandage"), before["carried"].get("bandage"),
                             "the first line stayed in the shop")
            after = seller_reports[max((label for label in seller_reports if label.startswith("seller-")
                                        and label[7:].isdigit()), key=lambda label: int(label[7:]))]
            self.assertNotIn("canned_beans", after["carried"], "the seller's beans went to the buyer")
            self.assertEqual(after["carried"].get("bandage"), 3)
        for shot in ("seller_beans_detail", "seller_set_up", "seller_open", "buyer_sign", "buyer_shop", "buyer_second_line", "buyer_bought"):
            self.assert_picture(self.folder / f"{shot}.png", least_colours=8)


if __name__ == "__main__":
    _play.main()
