"""The online layer's rooms on loopback, with real map servers and clients against the stand-ins. The operator's
view: an environment variable beats the server configuration file, both map servers register in the gate room and
register again after the room service cuts their links; messages of the wrong kind are dropped and the links live. A party: a client waits in the lobby; another, in the game,
opens a party match-making room and invites the first through its map server, the gate room and the lobby; the first
joins it by id and sees the inviter's look and the room's settings; the start sends both enter-game requests and both
end up in the game. Mail: a notice in the user notification room has a client read the list, read the mail and
delete it over HTTP. A game channel with a password refuses a client that enters without it."""

import json
import re

import _online
import _play
from _online import GAME_MAP


class OnlineRoomsPlay(_online.OnlineScenario):
    def test_the_gate_room_a_party_and_mail_between_two_clients(self):
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        service, url = self.start_service(lobby_port, game_port, "--rooms")
        rooms = service.wait_for(r"rooms on 127\.0\.0\.1:\d+", 10)
        self.assertIsNotNone(rooms, service.text())
        rooms = rooms.split()[-1]
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url, "realtimeServiceAddress": rooms}))

        # The lobby's operator wrote a file that names no room service and the wrong secret; the environment wins.
        config = self.folder / "lobby" / "Config"
        config.mkdir(parents=True)
        (config / "serverConfig.json").write_text(json.dumps(
            {"realtimeServiceAddress": "127.0.0.1:1", "userAppSecret": "not-the-secret"}))
        environment = {"realtimeServiceAddress": rooms, "userAppSecret": "plomby"}
        lobby = self.map_server("lobby", content, url, 0, lobby_port, "-channelId", "lobby-1", **environment)
        game = self.map_server("game", content, url, 1, game_port, "-channelId", "game-1", "-mapName", GAME_MAP,
                               **environment)
        for server in (lobby, game):
            self.assertIsNotNone(server.wait_for(r"map server '.*' is listening on port", 60), server.text())
        for channel in ("lobby-1", "game-1"):
            self.assertIsNotNone(service.wait_for(rf"gate-room: registered {channel}$", 30), service.text())
        # The file was the operator's and stays as it was.
        self.assertIn("not-the-secret", (config / "serverConfig.json").read_text())

        # A lost link: both rejoin after the reconnection delay and register again.
        service.send("cut gate-room")
        for channel in ("lobby-1", "game-1"):
            self.assertIsNotNone(service.wait_for(rf"gate-room: registered {channel}$", 30, count=2), service.text())
        self.assertIsNotNone(lobby.wait_for(r"Reconnecting within 3 seconds", 5), lobby.text())

        # Messages whose values are of the wrong kind are dropped, a line each, and the links live on (the
        # invitation below still comes through them).
        service.send("garbage gate-room")
        self.assertIsNotNone(lobby.wait_for(r"dropped message", 10), lobby.text())

        # The game map server plays only characters that the database holds for their users: the invitee signs in
        # first (u1), the inviter second (u2).
        self.seed_character(service, "birch-1", "u1", "Birch")
        self.seed_character(service, "ash-1", "u2", "Ash")
        invitee = self.client(content, "invitee", "--party-wait", "--character", "Birch", "--read-mail",
                              "-characterId", "birch-1")
        signed_in = invitee.wait_for(r"Signed in as user (u\d+)", 60)
        self.assertIsNotNone(signed_in, invitee.text())
        invitee_user = re.search(r"user (u\d+)", signed_in).group(1)
        self.assertIsNotNone(invitee.wait_for(r"Waiting in the lobby for a party invitation", 30), invitee.text())
        self.assertIsNotNone(invitee.wait_for(r"Listening for notices in the user notification room", 30),
                             invitee.text())

        # Mail: the notice has the client read the list, read the mail and delete it.
        service.send(f"mail {invitee_user} Welcome back")
        deleted = invitee.wait_for(r"Deleted mail \d+", 30)
        self.assertIsNotNone(deleted, invitee.text())
        self.assertIsNotNone(invitee.wait_for(r"The mail list holds 1 mails", 1), invitee.text())
        self.assertIsNotNone(invitee.wait_for(r"Read mail \d+ 'Welcome back' from System", 1), invitee.text())

        inviter = self.client(content, "inviter", "--party-invite", invitee_user, "--character", "Ash",
                              "-characterId", "ash-1")
        self.assertIsNotNone(inviter.wait_for(rf"In the game on map server 127\.0\.0\.1:{game_port}", 90),
                             inviter.text())
        opened = inviter.wait_for(r"Opened party match-making room (\S+)", 30)
        self.assertIsNotNone(opened, inviter.text())
        room_id = opened.split()[-1]
        inviter_user = re.search(r"Signed in as user (u\d+)", inviter.text()).group(1)

        # The invitation went from the game server through the gate room to the lobby and its client.
        self.assertIsNotNone(invitee.wait_for(rf"Invited by Ash \(level 1\) into party match-making room {room_id}",
                                              30), invitee.text())
        self.assertIsNotNone(invitee.wait_for(rf"Joined party match-making room {room_id}", 30), invitee.text())
        look = invitee.wait_for(rf"Party member 'Ash' of user {inviter_user} is in the room", 10)
        self.assertIsNotNone(look, invitee.text())
        self.assertRegex(look, r"look [^:;]+:Ash:-?\d+:-?\d+:1:")
        self.assertIsNotNone(invitee.wait_for(r"The party room's settings name channel 'game-1'", 10), invitee.text())

        # The start: both ask to enter channel game-1 and both play there.
        self.assertIsNotNone(inviter.wait_for(r"Starting the party match-making room", 30), inviter.text())
        for member in (inviter, invitee):
            self.assertIsNotNone(member.wait_for(r"The party match-making room starts: entering channel 'game-1'",
                                                 30), member.text())
        self.assertIsNotNone(invitee.wait_for(rf"In the game on map server 127\.0\.0\.1:{game_port}", 60),
                             invitee.text())
        self.assertIsNotNone(inviter.wait_for(rf"Switching to the map server at 127\.0\.0\.1:{game_port}", 60,
                                              count=2), inviter.text())
        self.assertLessEqual(len(re.findall(r"dropped message", lobby.text())), 8)
        self.assertIsNone(service.wait_for(r"gate-room: registered lobby-1$", 0, count=3), service.text())
        for member in (inviter, invitee):
            self.assertNotIn(" error ", member.text())
            self.assertNotIn("The online road failed", member.text())


    def test_a_game_channel_refuses_a_client_without_its_password(self):
        lobby_port, game_port = _online.free_port(), _online.free_port()
        content = _play.content_hosting_on(self.folder, _online.free_port())
        service = self.start([str(_online.STAND_INS), "--channel", f"lobby:lobby-1:{lobby_port}",
                              "--channel", f"game:game-1:{game_port}:{GAME_MAP}:sesame"], "service")
        line = service.wait_for(r"listening on http://127\.0\.0\.1:\d+", 10)
        self.assertIsNotNone(line, service.text())
        url = line.split()[-1]
        (content / "clientConfig.json").write_text(json.dumps({"userApiUrl": url}))
        lobby = self.map_server("lobby", content, url, 0, lobby_port, "-channelId", "lobby-1")
        game = self.map_server("game", content, url, 1, game_port, "-channelId", "game-1", "-mapName", GAME_MAP,
                               "-channelPassword", "sesame")
        for server in (lobby, game):
            self.assertIsNotNone(server.wait_for(r"map server '.*' is listening on port", 60), server.text())

        # The road enters with no password: the game server refuses it before it asks who the client is.
        player = self.client(content, "client")
        self.assertIsNotNone(game.wait_for(r"Refused connection \d+: wrong channel password", 60), game.text())
        self.assertIsNotNone(player.wait_for(r"The online road failed", 30), player.text())
        self.assertNotIn("In the game on map server", player.text())
        self.assertNotIn("access token is not valid", game.text())

if __name__ == "__main__":
    _play.main()
