"""Two windows on one machine, a LAN host and its guest, each driven by the keys and clicks of its own input script.
The guest makes a party and invites the host from the players-online list; the host accepts, the guest hands the
lead to the host and leaves. Then the guest founds a guild, writes its message, takes the radio mast emblem,
invites the host and gives it the quartermaster's role; the host finds the guild in the guild search. Last the guest
picks an icon, a frame and a title, and the host sees the title in the guest's row of its players-online list. In a
second game the host founds a guild, the guest asks to join it from the guild search and the host takes the request;
both quit and start again, and each finds the guest in the guild. Each step waits on what the other window shows. No
error may be logged."""

import _peers
import _play
import _scripted
import _windows
import lan_play

HOST_NAME, GUEST_NAME = lan_play.HOST_NAME, lan_play.GUEST_NAME
GUILD = "Wardens"
MESSAGE = "Meet at the pharmacy"


# A step's seconds count from the start of the script or from the last wait met, so the seconds after a wait rise.
def waits_met(log, *names):
    """Whether each named wait of the script was met, in this order. A wait is met by a control that the pointer
    reaches, so a label is waited for through the row or field that shows it."""
    at = 0
    for name in names:
        found = log.find(f"The input script's wait for '{name}' is met", at)
        if found < 0:
            return False
        at = found
    return True


GUEST_PARTY = f"""1.0 tap h
0 await Make a party
0.3 click Make a party
0 await PartyCreate/Buttons/Confirm
0.3 click PartyCreate/Buttons/Confirm
0 await Party/Buttons/Leave
0.5 tap h
0.8 tap u
0 await {HOST_NAME}
0.4 click {HOST_NAME}
0 await Invite to party
0.4 click Invite to party
0.8 tap u
1.4 tap h
0 await {HOST_NAME}
0.6 screenshot guest_party.png
0.8 click {HOST_NAME}
0 await Make leader
0.4 click Make leader
0 await Yes
0.4 click Yes
1.5 screenshot guest_party_passed.png
1.8 click Leave party
0 await Yes
0.4 click Yes
0 await Make a party
0.6 screenshot guest_party_left.png
0.8 tap h
"""

GUEST_GUILD = f"""1.0 tap g
0 await Found a guild
0.3 click Found a guild
0 await GuildCreate/Name
0.3 click GuildCreate/Name
0.6 type {GUILD}
1.0 click Found guild
0 await Guild/Buttons/Leave
0.5 click Tabs/NotesTab
0 await MessagesPage/Message/Field
0.4 click MessagesPage/Message/Field
0.8 type {MESSAGE}
1.2 click MessagesPage/Message/Set
1.6 click Radio Mast
2.0 click Use emblem
3.0 screenshot guest_guild_notes.png
3.3 tap g
3.8 tap u
0 await {HOST_NAME}
0.4 click {HOST_NAME}
0 await Invite to guild
0.4 click Invite to guild
0.8 tap u
1.4 tap g
2.0 click Tabs/MembersTab
2.8 screenshot guest_guild_members.png
0 await {HOST_NAME}
0.6 click {HOST_NAME}
0 await Give a role
0.4 click Give a role
0 await Quartermaster
0.4 click Quartermaster
0.8 click Give role
2.0 screenshot guest_guild_roles.png
2.4 tap g
2.9 click MenuButton
0 await cosmeticsMenu
0.4 click cosmeticsMenu
0 await Night Watch
0.5 click Survivor
0.9 click Icons/Head/Use
1.3 click Barbed Wire
1.7 click Frames/Head/Use
2.1 click Night Watch
2.5 click Titles/Head/Use
3.2 screenshot guest_looks.png
3.5 click PlayerCosmetics/Buttons/Close
3.8 report guest-done
20.3 quit
"""

HOST_ANSWERS = f"""0 await MenuButton
1 report host-0
20 await Join party
0.5 click Join party
0.8 tap h
0 await Party/Buttons/Leave
0 await Party/Buttons/Leader
0.8 screenshot host_party_leader.png
1.2 tap h
5 await Join guild
0.5 click Join guild
0.8 tap g
0 await Guild/Buttons/Leave
0 await Quartermaster
1.0 screenshot host_guild.png
1.4 click Find guilds
0 await GuildList/Body/Guilds/GuildEntry (Clone)
0.5 click {GUILD}
1.5 screenshot host_guild_search.png
8.0 tap g
8.5 tap u
0 await Night Watch
1.0 screenshot host_sees_looks.png
1.3 tap u
2.0 screenshot host_sees_nameplate.png
2.5 report host-done
3.0 quit
"""

OPEN_GUILD = "Rangers"

# The request list shows what was asked when it was last loaded, so once the guest's character is in the map the host
# reloads it every two seconds for 30 s and then takes the guest's request; the guest, which asks some seconds after
# it enters, waits for its membership from 20 s after asking, within the minute that a wait may last.
ENTERED = "0 await MenuButton\n"

HOST_FOUNDS = f"""0 await MenuButton
0.5 tap g
0 await Found a guild
0.3 click Found a guild
0 await GuildCreate/Name
0.3 click GuildCreate/Name
0.6 type {OPEN_GUILD}
1.0 click Found guild
0 await Guild/Buttons/Leave
0.5 report host-guild
1.0 click Join requests
0 await-near player 200
""" + "".join(f"{2 + 2 * i} click GuildRequests/Buttons/Refresh\n" for i in range(15)) + f"""0 await {GUEST_NAME}
0.5 screenshot host_request.png
0.8 click Take
1.5 click GuildRequests/Buttons/Close
2.0 click Tabs/MembersTab
0 await {GUEST_NAME}
0.5 screenshot host_took.png
0.8 report host-took
30 quit
"""

GUEST_ASKS = f"""1.0 tap g
0 await Find guilds
0.3 click Find guilds
0 await GuildList/Body/Guilds/GuildEntry (Clone)
0.5 click {OPEN_GUILD}
0 await Ask to join
0.4 click Ask to join
0 await Yes
0.4 click Yes
1.2 screenshot guest_asked.png
20 click GuildList/Search/Close
0 await Guild/Buttons/Leave
1.0 screenshot guest_joined.png
1.3 report guest-joined
2.0 quit
"""

HOST_AGAIN = f"""0 await MenuButton
0.5 tap g
0 await {GUEST_NAME}
0.5 screenshot host_again.png
0.8 report host-again
75 quit
"""

GUEST_AGAIN = f"""1.0 tap g
0 await Guild/Buttons/Leave
0 await {HOST_NAME}
0.5 screenshot guest_again.png
0.8 report guest-again
1.5 quit
"""


class PartyGuildPlay(_windows.WindowedPeers):
    def test_a_party_and_a_guild_are_made_and_followed_in_two_windows(self):
        self.logs = {}
        self.addCleanup(self.keep_shots)
        content = ["--content", str(_play.content_hosting_on(self.folder, _peers.free_port()))]
        host_options = ["--host", "--character", HOST_NAME, *content]
        self.made_report("host-made", lan_play.MADE, host_options, "", "host")
        host, host_lines = self.start_window("host", HOST_ANSWERS, host_options, "")
        self.assertTrue(self.wait_for(host_lines, "Report 'host-0'", 90), self.failure_text("".join(host_lines)))
        # The guest's character is made in the host's lobby, while the host waits for the invitation.
        self.made_report("guest-made", lan_play.GUEST_MAKES, content, "", "guest")
        guest, guest_lines = self.start_window("guest", lan_play.GUEST_ENTERS + GUEST_PARTY + GUEST_GUILD, content, "")
        # The guest stays in the game until the host has seen its looks, then quits as a closed window does.
        self.wait_window(host, host_lines, "the host")
        self.close_window(guest, guest_lines, "the guest")
        guest_log, host_log = "".join(guest_lines), "".join(host_lines)
        with self.explained(host_log + guest_log):
            self.assertIn("Report 'guest-done'", guest_log, self.failure_text(guest_log))
            self.assertIn("Report 'host-done'", host_log, self.failure_text(host_log))
            self.assertTrue(waits_met(guest_log, "Party/Buttons/Leave", HOST_NAME, "Make leader", "Make a party"))
            self.assertTrue(waits_met(host_log, "Join party", "Party/Buttons/Leader", "Join guild", "Quartermaster",
                                      "GuildList/Body/Guilds/GuildEntry (Clone)", "Night Watch"))
            self.assert_no_logged_error(guest_log, "the guest")
            self.assert_no_logged_error(host_log, "the host")

        for shot in ("guest_party", "guest_guild_notes", "guest_guild_roles", "host_guild", "host_guild_search",
                     "guest_looks", "host_sees_looks", "host_sees_nameplate"):
            self.assert_picture(self.folder / f"{shot}.png", least_colours=8)
        # The guild's emblem in the panel's corner is the radio mast's green shield, not the first emblem's rust.
        _, _, channels, rows = _scripted.read_png(self.folder / "guest_guild_roles.png")
        corner = [rows[y][x * channels:x * channels + 3] for y in range(56, 82, 2) for x in range(118, 146, 2)]
        self.assertTrue(any(g > r + 10 and g > b + 20 for r, g, b in corner), "the emblem is the one chosen")

    def test_a_join_request_is_taken_and_the_membership_outlasts_a_restart_of_both(self):
        self.logs = {}
        self.addCleanup(self.keep_shots)
        content = ["--content", str(_play.content_hosting_on(self.folder, _peers.free_port()))]
        host_options = ["--host", "--character", HOST_NAME, *content]
        guest_options = ["--join", "127.0.0.1", "--character", GUEST_NAME, *content]
        host, host_lines = self.start_window("host", HOST_FOUNDS, host_options, "", "host")
        self.assertTrue(self.wait_for(host_lines, "Report 'host-guild'", 90), self.failure_text("".join(host_lines)))
        guest, guest_lines = self.start_window("guest", ENTERED + GUEST_ASKS, guest_options, "", "guest")
        self.wait_window(guest, guest_lines, "the guest")
        self.close_window(host, host_lines, "the host")
        host_log, guest_log = "".join(host_lines), "".join(guest_lines)
        with self.explained(host_log + guest_log):
            self.assertIn("Report 'guest-joined'", guest_log, self.failure_text(guest_log))
            self.assertIn("Report 'host-took'", host_log, self.failure_text(host_log))
            self.assertTrue(waits_met(guest_log, "Ask to join", "Yes", "Guild/Buttons/Leave"))
            self.assert_no_logged_error(guest_log, "the guest")
            self.assert_no_logged_error(host_log, "the host")

        # Both start again from their own folders: the guild is the host's file, the guest's character its own.
        host, host_lines = self.start_window("host-again", HOST_AGAIN, host_options, "", "host")
        self.assertTrue(self.wait_for(host_lines, "Report 'host-again'", 90), self.failure_text("".join(host_lines)))
        guest, guest_lines = self.start_window("guest-again", ENTERED + GUEST_AGAIN, guest_options, "", "guest")
        self.wait_window(guest, guest_lines, "the guest again")
        self.close_window(host, host_lines, "the host again")
        host_log, guest_log = "".join(host_lines), "".join(guest_lines)
        with self.explained(host_log + guest_log):
            self.assertIn("Report 'host-again'", host_log, self.failure_text(host_log))
            self.assertIn("Report 'guest-again'", guest_log, self.failure_text(guest_log))
            self.assertTrue(waits_met(guest_log, "Guild/Buttons/Leave", HOST_NAME))
            self.assert_no_logged_error(guest_log, "the guest again")
            self.assert_no_logged_error(host_log, "the host again")
        for shot in ("host_request", "guest_asked", "guest_joined", "host_took", "host_again", "guest_again"):
            self.assert_picture(self.folder / f"{shot}.png", least_colours=8)


if __name__ == "__main__":
    _play.main()
