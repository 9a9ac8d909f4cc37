"""The online road's account screens in a real window, by pointer and keys, against the stand-in services on
loopback: a new player registers, signs in by name and password and reaches the lobby, opens the account panel with
the profile, links a Google account (the provider's kit answers from a file) and logs out back to the login panel with
the refresh token gone from the device; a wrong password is refused with the service's own text; signed in again, the
player disables the account, and its next sign-in is refused."""

import json
import re
import time

import _online
import _play
import _real_x

# Places on the 1280 x 720 window, from the authored layout (both panels are centred).
USERNAME, PASSWORD, SIGN_IN = (640, 204), (640, 268), (640, 332)
CREATE_ACCOUNT = (640, 520)
REG_USERNAME, REG_PASSWORD, REG_CONFIRM = (640, 154), (640, 282), (640, 346)
GENDER_NEXT, REGISTER = (824, 468), (640, 530)
ACCOUNT = (1176, 48)
LINK_GOOGLE = (905, 364)
LOGOUT, DISABLE = (938, 426), (1134, 426)
DIALOG_YES = (812, 404)
# The disabling question takes two lines, which lowers the dialog's buttons by half a line.
DISABLE_YES = (812, 418)


class OnlineLoginWindowPlay(_real_x.RealWindow, _online.OnlineScenario, _online.WindowSteps):
    SETTLE = 0
    REPORT_FOR = 120

    def environment(self, **extra):
        # The desktop has no provider kits: the game's scripted one answers Google sign-ins with this token.
        return super().environment(DRAVEL_SIGN_IN_ANSWERS=str(self.folder / "sign_in.json"), **extra)

    def type(self, at, text):
        self.click(*at)
        time.sleep(0.3)
        self.xdotool("type", "--delay", "40", text)
        time.sleep(0.3)

    def test_register_sign_in_reach_the_lobby_and_log_out_by_hand(self):
        (self.folder / "sign_in.json").write_text(json.dumps({"Google": {"token": "google-marlow"}}))
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        service, url = self.start_service(lobby_port, game_port)
        # The account registered first is u1; with a survivor of its own, the lobby opens on the list.
        self.seed_character(service, "u1-ada", "u1", "Ada")
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))
        lobby = self.map_server("lobby", content, url, 0, lobby_port, "-channelId", "lobby-1")
        self.assertIsNotNone(lobby.wait_for(r"map server '.*' is listening on port", 60), lobby.text())

        self.start_game("--online", "--content", str(content), offline=False)
        self.assertTrue(self.wait_log(r"The login panel is shown", 60), self.log()[-3000:])
        time.sleep(1)
        self.screenshot("online_login")

        self.click(*CREATE_ACCOUNT)
        time.sleep(1)
        self.type(REG_USERNAME, "marlow")
        self.type(REG_PASSWORD, "Secret1")
        self.type(REG_CONFIRM, "Secret1")
        self.click(*GENDER_NEXT)
        time.sleep(0.5)
        self.screenshot("online_register")
        self.click(*REGISTER)
        self.assertTrue(self.wait_log(r"The login panel is shown", 20, count=2), self.log()[-3000:])
        time.sleep(1)

        # A wrong password first: the service's own refusal, nothing signed in.
        self.type(USERNAME, "marlow")
        self.type(PASSWORD, "wrong")
        self.click(*SIGN_IN)
        time.sleep(2)
        self.screenshot("online_wrong_password")
        self.assertNotIn("Connecting to the lobby", self.log())
        self.click(*DIALOG_YES)  # the dialog's OK sits where Yes does
        time.sleep(1)

        self.click(*PASSWORD)
        time.sleep(0.3)
        self.xdotool("key", "End")
        self.xdotool("key", "--repeat", "8", "--delay", "60", "BackSpace")
        self.type(PASSWORD, "Secret1")
        self.screenshot("online_password_again")
        self.click(*SIGN_IN)
        self.assertTrue(self.wait_log(r"Connecting to the lobby at 127\.0\.0\.1:" + str(lobby_port), 30),
                        self.log()[-3000:])
        self.assertTrue(self.wait_log(r"In the lobby", 60), self.log()[-3000:])
        token_files = list(self.data_dir.rglob("*.secret"))
        time.sleep(3)
        self.click(*ACCOUNT)
        time.sleep(2)
        _, _, rows = self.screenshot("online_account")
        # The open panel covers the lobby buttons under its top edge ("Lucky box", "Account"): one flat colour there.
        covered = {rows[y][x * 3:x * 3 + 3] for y in range(40, 58) for x in range(1000, 1200)}
        self.assertEqual(len(covered), 1, "the lobby shows through the account panel")
        self.click(*LINK_GOOGLE)
        time.sleep(1)
        self.screenshot("online_link_confirm")
        self.click(*DIALOG_YES)
        self.assertTrue(self.wait_log(r"The Google account is linked", 20), self.log()[-3000:])
        time.sleep(1)
        self.screenshot("online_linked")
        self.click(*LOGOUT)
        time.sleep(1)
        self.screenshot("online_logout_confirm")
        self.click(*DIALOG_YES)
        self.assertTrue(self.wait_log(r"The login panel is shown", 60, count=3), self.log()[-3000:])
        time.sleep(1)
        self.screenshot("online_logged_out")
        # Every lobby request was answered before the logout: no dialog stands over the login panel, which takes
        # the sign-in at once.
        # Signed in again, the account is disabled from the same panel: its next sign-in is refused.
        self.type(USERNAME, "marlow")
        self.type(PASSWORD, "Secret1")
        self.click(*SIGN_IN)
        time.sleep(2)
        self.screenshot("online_sign_in_again")
        self.assertTrue(self.wait_log(r"In the lobby", 60, count=2), self.log()[-3000:])
        time.sleep(3)
        self.click(*ACCOUNT)
        time.sleep(2)
        self.click(*DISABLE)
        time.sleep(1)
        self.screenshot("online_disable_confirm")
        self.click(*DISABLE_YES)
        self.assertTrue(self.wait_log(r"The login panel is shown", 60, count=4), self.log()[-3000:])
        time.sleep(1)
        self.type(USERNAME, "marlow")
        self.type(PASSWORD, "Secret1")
        self.click(*SIGN_IN)
        time.sleep(2)
        self.screenshot("online_disabled_refused")
        self.assertEqual(len(re.findall(r"Connecting to the lobby", self.log())), 2, "no lobby after the refusal")
        for secret in token_files:
            self.assertFalse(secret.exists() and secret.read_text().strip(), f"{secret} still holds a token")
        self.assertEqual(re.findall(r"^[\d:.]+ error .*$", self.log(), re.M), [])


if __name__ == "__main__":
    _play.main()
