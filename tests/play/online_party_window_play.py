"""A party match-making invitation in a real window, by pointer, against the stand-in services and the room service on
loopback: a guest with a survivor signs in and opens the lobby's party match-making page by its button; another
player, in the game, opens a room and invites the guest through its map server, the gate room and the lobby, and the
guest's page shows the invitation with the inviter's name and level. Screenshots for a person to look at."""

import time

import _online
import _play
import _real_x

# Places on the 1280 x 720 window, from the authored layout (the panels are centred).
GUEST = (640, 458)
PARTY = (1176, 348)

WAITS = ["Guest", "OpenPartyMatchMaking", "PartyMatchMaking/Header/Back", "PartyInvitation/Buttons/Accept"]


class OnlinePartyWindowPlay(_real_x.RealWindow, _online.OnlineScenario):
    SETTLE = 0
    REPORT_FOR = 30

    def test_an_invitation_from_the_game_shows_on_the_lobby_page(self):
        # The window's guest signs in first (u1), the inviter second (u2).
        content, _ = self.start_rooms_lobby_and_game(("u1-marlow", "u1", "Marlow"), ("ash-1", "u2", "Ash"))
        self.start_game("--online", "--content", str(content), offline=False,
                        setup=[f"0 await {widget}" for widget in WAITS])
        self.met("Guest")
        time.sleep(1)
        self.press(GUEST)
        self.met("OpenPartyMatchMaking")
        time.sleep(2)
        self.press(PARTY, 3)
        self.met("PartyMatchMaking/Header/Back")
        self.screenshot("online_party_page")

        inviter = self.client(content, "inviter", "--party-invite", "u1", "--character", "Ash", "-characterId",
                              "ash-1")
        opened = inviter.wait_for(r"Opened party match-making room (\S+)", 120)
        self.assertIsNotNone(opened, inviter.text())
        self.met("PartyInvitation/Buttons/Accept")
        time.sleep(1)
        self.screenshot("online_party_invited")
        self.assert_no_error_logged()


if __name__ == "__main__":
    _play.main()
