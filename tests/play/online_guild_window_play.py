"""A guild member's donation and guild reward in a real window, by pointer, against the stand-in services on loopback:
a guest whose survivor belongs to a guild of level 2 signs in, opens the guild's panel from the lobby's character list
and sees the guild's activity; a donation is confirmed and the activity numbers grow by what it gives, the row counting
one of its three; a guild reward of level 1 is claimed and shows as claimed, the level 3 one stays locked. Once at
1280 x 720 and once at 960 x 540, with screenshots for a person to look at."""

import json
import re
import time

import _online
import _play
import _real_x

# Places on the 1280 x 720 window, from the authored layout (the panel is centred); 960 x 540 scales them.
GUEST = (640, 458)
GUILD = (1176, 408)
DONATE = (547, 195)
CLAIM = (1007, 195)
DIALOG_YES, DIALOG_OKAY = (811, 404), (811, 404)

GUILD_ID = 7
CHARACTER = "u1-marlow"
# What the game's input script waits for, in this order; it sends no input, and logs each wait as met once that
# widget shows and a click at its middle reaches it.
WAITS = ["Guest", "OpenGuild", "GuildServices/Buttons/Close", "DonationRow (Clone)/Donate", "Buttons/Yes", "Buttons/Okay",
         "RewardRow (Clone)/Open/Claim", "Buttons/Okay"]


class OnlineGuildWindowPlay(_real_x.RealWindow, _online.OnlineScenario):
    SETTLE = 0
    REPORT_FOR = 30


    def asked(self, service, prefix):
        """How many requests the user service stand-in took whose method and target begin with `prefix`."""
        seen = sum(1 for line in list(service.lines) if line.startswith(f"asked {prefix} "))
        service.send(f"asked {prefix}")
        line = service.wait_for(f"^asked {re.escape(prefix)} \\d+$", 10, count=seen + 1)
        self.assertIsNotNone(line, service.text())
        return int(line.split()[-1])

    def play(self, size, suffix):
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        service, url = self.start_service(lobby_port, game_port)
        # The guest who signs in is u1; with a survivor of its own, the lobby opens on the list.
        self.seed_character(service, CHARACTER, "u1", "Marlow", GuildId=GUILD_ID)
        self.add_rows(service, "character-guild-activity",
                      [{"characterId": CHARACTER, "guildId": GUILD_ID, "sharedGuildExp": 1250,
                        "guildContribution": 40, "guildFund": 15}])
        self.add_rows(service, "guild-activity", [{"id": GUILD_ID, "guildContribution": 12000, "guildFund": 3400}])
        self.add_rows(service, "guild-level", [{"guildId": GUILD_ID, "level": 2}])
        self.add_rows(service, "guild-donation",
                      [{"currencyType": 0, "currencyAmount": 1000, "guildContribution": 10, "guildFund": 5,
                        "perDayLimit": 3, "softCurrency": 20}])
        self.add_rows(service, "guild-reward",
                      [{"tableId": "guild", "guildLevel": 1, "title": "Founders' crate", "softCurrency": 500},
                       {"tableId": "guild", "guildLevel": 3, "title": "Veterans' crate", "softCurrency": 900}])
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))
        lobby = self.map_server("lobby" + suffix, content, url, 0, lobby_port, "-channelId", "lobby-1")
        self.assertIsNotNone(lobby.wait_for(r"map server '.*' is listening on port", 60), lobby.text())

        self.start_game("--online", "--content", str(content), offline=False, size=size,
                        setup=[f"0 await {widget}" for widget in WAITS])
        self.met("Guest")
        time.sleep(1)
        self.press(GUEST)
        self.met("OpenGuild")
        time.sleep(2)
        self.press(GUILD, 2)
        self.met("GuildServices/Buttons/Close")
        time.sleep(2)
        self.screenshot("online_guild_opened" + suffix)
        self.met("DonationRow (Clone)/Donate")

        self.press(DONATE)
        self.met("Buttons/Yes")
        self.screenshot("online_guild_donate_confirm" + suffix)
        self.press(DIALOG_YES)
        self.met("Buttons/Okay")
        self.screenshot("online_guild_donated" + suffix)
        self.press(DIALOG_OKAY, 2)
        self.screenshot("online_guild_activity_after_donation" + suffix)
        self.assertEqual(self.asked(service, "POST /guild-donation/donate"), 1)

        self.met("RewardRow (Clone)/Open/Claim")
        self.press(CLAIM)
        self.met("Buttons/Okay", count=2)
        self.screenshot("online_guild_claimed" + suffix)
        self.press(DIALOG_OKAY, 2)
        self.screenshot("online_guild_reward_claimed" + suffix)
        self.assertEqual(self.asked(service, "POST /guild-rewardining/claim"), 1)
        self.assert_no_error_logged()

    def test_a_member_donates_and_claims_a_guild_reward(self):
        self.play(None, "")

    def test_the_same_at_960_by_540(self):
        self.play((960, 540), "_960")


if __name__ == "__main__":
    _play.main()
