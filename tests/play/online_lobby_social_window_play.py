"""The online lobby's Chat, Party and Guild buttons in a real window, by pointer, against the stand-in services on
loopback: a guest with a survivor signs in and the lobby opens on its character list, where all three stand
uncovered; Chat opens the lobby chat and closes again, Guild opens the guild's panel and closes again, and Party
goes to the party match-making page, whose Back leads to the list. Once at 1280 x 720 and once at 960 x 540, with
screenshots for a person to look at."""

import json
import time

import _online
import _play
import _real_x

# Places on the 1280 x 720 window, from the authored layout; 960 x 540 scales them.
GUEST = (640, 458)
CHAT, PARTY, GUILD = (1176, 288), (1176, 348), (1176, 408)
CHAT_CLOSE = (400, 162)
GUILD_CLOSE = (1022, 619)
PARTY_BACK = (982, 106)

# What the game's input script waits for, in this order; it sends no input, and logs each wait as met once that
# widget shows and a click at its middle reaches it.
WAITS = ["Guest", "OpenChat", "OpenPartyMatchMaking", "OpenGuild", "LobbyChat/Header/Back", "GuildServices/Buttons/Close",
         "PartyMatchMaking/Header/Back", "CharacterList/Survivors/Start"]


class OnlineLobbySocialWindowPlay(_real_x.RealWindow, _online.OnlineScenario):
    SETTLE = 0
    REPORT_FOR = 30

    def play(self, size, suffix):
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        service, url = self.start_service(lobby_port, game_port)
        # The guest who signs in is u1; with a survivor of its own, the lobby opens on the list.
        self.seed_character(service, "u1-marlow", "u1", "Marlow")
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))
        lobby = self.map_server("lobby" + suffix, content, url, 0, lobby_port, "-channelId", "lobby-1")
        self.assertIsNotNone(lobby.wait_for(r"map server '.*' is listening on port", 60), lobby.text())

        self.start_game("--online", "--content", str(content), offline=False, size=size,
                        setup=[f"0 await {widget}" for widget in WAITS])
        self.met("Guest")
        time.sleep(1)
        self.press(GUEST)
        for button in ("OpenChat", "OpenPartyMatchMaking", "OpenGuild"):
            self.met(button)
        time.sleep(2)
        self.screenshot("online_lobby_social_list" + suffix)

        self.press(CHAT, 2)
        self.met("LobbyChat/Header/Back")
        self.screenshot("online_lobby_social_chat" + suffix)
        self.press(CHAT_CLOSE)
        self.press(GUILD, 2)
        self.met("GuildServices/Buttons/Close")
        self.screenshot("online_lobby_social_guild" + suffix)
        self.press(GUILD_CLOSE)
        self.press(PARTY, 3)
        self.met("PartyMatchMaking/Header/Back")
        self.screenshot("online_lobby_social_party" + suffix)
        self.press(PARTY_BACK, 3)
        self.met("CharacterList/Survivors/Start")
        self.screenshot("online_lobby_social_back" + suffix)
        self.assert_no_error_logged()

    def test_chat_party_and_guild_open_from_the_character_list(self):
        self.play(None, "")

    def test_the_same_at_960_by_540(self):
        self.play((960, 540), "_960")


if __name__ == "__main__":
    _play.main()
