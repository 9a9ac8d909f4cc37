"""Two players in one party match-making room, each in a real window of their own (Ada's at 1280 x 720, Ben's at
960 x 540), driven by pointer and keys against the stand-in services and the room service on loopback. Ben opens a room
on the lobby's party page, goes back to his character list, opens Invite, finds Ada by name and invites her; Ada, on
her party page, joins, and both pages list both. A share setting that Ben turns on shows on both pages; Ada leaves, her
page goes back to her list and Ben's drops her; invited again, she joins again, and Ben's start sends both into the
game map (each window's log says so). Screenshots for a person to look at."""

import re
import time

import _online
import _play
import _real_x

# Places on the 1280 x 720 window, from the authored layout (the panels are centred).
GUEST = (640, 458)
PARTY, INVITE = (1176, 348), (1176, 468)
# The party page.
BACK = (982, 106)
SHARE_EXP = (253, 158)
NEW_ROOM, LEAVE, START = (446, 564), (800, 564), (966, 564)
OPEN_ROOM = (771, 432)
JOIN_ROOM = (751, 358)
# A point of the member list's second row, and one of the list below its fourth.
SECOND_MEMBER, EMPTY_LIST = (400, 304), (400, 500)
# The invite panel's player search, its first row's Invite, and its Close.
FIND_NAME, FIND_GO, FOUND_INVITE, CLOSE_INVITE = (595, 367), (841, 367), (947, 413), (941, 494)

SEAT = ("display", "game", "window", "_size", "logs", "data_dir")


class OnlinePartyRoomWindowsPlay(_real_x.RealWindow, _online.OnlineScenario, _online.WindowSteps):
    SETTLE = 0
    REPORT_FOR = 300

    def setUp(self):
        super().setUp()
        self.seats = {}
        self.seated = None

    def sit(self, name):
        """Makes the window of `name` the one that the next steps drive and read (a new one starts empty)."""
        if self.seated == name:
            return
        if self.seated:
            self.seats[self.seated] = {field: getattr(self, field) for field in SEAT}
        self.seated = name
        kept = self.seats.get(name, {"display": None, "game": None, "window": None, "_size": self.SIZE, "logs": [],
                                     "data_dir": self.folder / f"{name}_data"})
        for field, value in kept.items():
            setattr(self, field, value)

    def type_at(self, point, text):
        self.press(point, 0.3)
        self.xdotool("type", "--delay", "40", text)
        time.sleep(0.3)

    def shot(self, name):
        return self.screenshot(f"online_room_{self.seated}_{name}")

    def second_member_shown(self):
        return self.lit(self.shot("members"), SECOND_MEMBER)

    def checked(self, shot):
        """Whether the page's "Shares experience" box shows its mark (bright where an empty box is dark)."""
        return max(self.lit(shot, (SHARE_EXP[0] + dx, SHARE_EXP[1] + dy)) for dx in range(-6, 7, 3)
                   for dy in range(-6, 7, 3)) > 300

    def lists_two(self, shot):
        """Whether the page's member list shows a second row (its colour differs from the empty list below)."""
        return self.lit(shot, SECOND_MEMBER) != self.lit(shot, EMPTY_LIST)

    def sign_in_to_the_party_page(self, name, size, *awaits):
        self.sit(name)
        waits = ["Guest", "OpenPartyMatchMaking", *awaits]
        self.start_game("--online", "--content", str(self.content), offline=False, size=size,
                        setup=[f"0 await {widget}" for widget in waits])
        self.met("Guest")
        time.sleep(1)
        self.press(GUEST)
        self.assertTrue(self.wait_log(r"In the lobby", 60), self.told())
        self.met("OpenPartyMatchMaking")
        time.sleep(2)
        self.press(PARTY, 3)

    def invite_ada(self, count):
        """Ben, on his party page in a room, invites Ada from his character list and comes back."""
        self.sit("ben")
        self.press(BACK, 3)
        self.press(INVITE, 2)
        # The search's name field is empty each time the panel opens.
        self.type_at(FIND_NAME, "Ada")
        self.press(FIND_GO, 2)
        self.shot(f"found_{count}")
        self.press(FOUND_INVITE, 2)
        self.press(CLOSE_INVITE, 1)
        self.press(PARTY, 3)
        self.sit("ada")
        self.met("PartyInvitation/Buttons/Accept", count)
        time.sleep(1)
        self.shot(f"invitation_{count}")
        self.press(JOIN_ROOM, 3)

    def test_two_windows_share_a_room_and_start_into_the_game(self):
        # Ada's window signs in first (u1), Ben's second (u2).
        self.content, _ = self.start_rooms_lobby_and_game(("u1-ada", "u1", "Ada"), ("u2-ben", "u2", "Ben"))
        # Ada's script waits for the invitation, for her list once she has left, and for the second invitation.
        self.sign_in_to_the_party_page("ada", (1280, 720), "PartyInvitation/Buttons/Accept",
                                       "CharacterList/Survivors/Start", "PartyInvitation/Buttons/Accept")
        self.sign_in_to_the_party_page("ben", (960, 540))
        self.press(NEW_ROOM, 1)
        self.shot("new_room")
        self.press(OPEN_ROOM, 2)
        self.invite_ada(1)
        for name in ("ada", "ben"):
            self.sit(name)
            self.assertTrue(self.lists_two(self.shot("both")), f"{name}'s page lists both members")
            self.assertFalse(self.checked(self.shot("shares_nothing")))

        self.sit("ben")
        self.press(SHARE_EXP, 2)
        for name in ("ben", "ada"):
            self.sit(name)
            self.assertTrue(self.checked(self.shot("shares_exp")), f"{name}'s page shows the shared experience")

        self.sit("ada")
        self.press(LEAVE, 3)
        self.shot("left")
        self.sit("ben")
        time.sleep(1)
        self.assertFalse(self.lists_two(self.shot("without_ada")), "Ben's page drops Ada")
        self.assertTrue(self.checked(self.shot("without_ada")), "and keeps the room's setting")

        self.sit("ada")
        self.press(PARTY, 3)
        self.invite_ada(2)
        self.assertTrue(self.lists_two(self.shot("back_in_the_room")), "Ada is in the room again")
        self.sit("ben")
        self.assertTrue(self.lists_two(self.shot("ada_back")))
        self.press(START, 1)
        for name in ("ben", "ada"):
            self.sit(name)
            self.assertTrue(self.wait_log(r"In the game on map server", 90), self.told())
            time.sleep(3)
            self.shot("in_the_game")
        self.sit("ben")
        self.assert_no_error_logged()
        # Ada's page, opened again outside any room, shows the setting she last knew, and its toggle's listener sends
        # that to a room she is not in: the room manager drops it and says so. Nothing else may go wrong.
        self.sit("ada")
        self.assertEqual([line.split(None, 2)[2] for line in re.findall(r"^[\d:.]+ error .*$", self.log(), re.M)],
                         ["[RoomManager] Cannot send message, not connected to server yet."])


if __name__ == "__main__":
    _play.main()
