// Runs the user web service stand-in until standard input closes or a quit signal comes.
//   dravel_stand_ins [--port N] [--secret TEXT] [--channel lobby|game:ID:PORT[:MAP[:PASSWORD[:TAG]]]]... [--rooms]
//                    [--database]
// Prints "listening on http://127.0.0.1:PORT" once it answers. The secret defaults to the environment's
// userAppSecret, else the built-in default. With --rooms it also runs the room service, prints
// "rooms on 127.0.0.1:PORT", and each map server's registration in the gate room as it comes
// ("gate-room: registered CHANNEL"). Lines on standard input act on it:
//   cut ROOM              drops the links of that room's members, as a lost network would
//   garbage ROOM          sends that room's members a number where messages 1 to 8 carry another kind of value
//   mail USER TITLE...    gives USER a mail and notifies USER's clients in the user notification room
//   clock MILLISECONDS    sets the service's clock (milliseconds since 1970 UTC), by which day rewards open
//   received PATH         prints "received-body PATH BODY" for each request the service received on PATH (its query
//                         left aside), then "received PATH N"
//   row TABLE JSON        adds a row to one of the service's tables (a gacha category, a shop item, a reward day)
//                         or, for "characters", "summonBuffs", "userHandles", "userCurrencies" (a user's
//                         balances added to) and "userLevels" (a user's level set), to the database's
//   asked PREFIX          prints "asked PREFIX N": the requests of the service whose method and target, joined by
//                         a space, begin with PREFIX
// With --database it also runs the database service stand-in (its secret: the environment's dbAppSecret, else the
// built-in default), whose user handles the user service answers, and prints "database on http://127.0.0.1:PORT/".
// Its lines:
//   show TABLE KEY        prints "TABLE KEY: JSON" for a database row ("characters" by id, "userHandles" and
//                         "userCurrencies" by user id), or "TABLE KEY: none"
//   count PATH            prints "count PATH N": the requests the database received on that operation path

#include "support/services/database_service.h"
#include "support/services/room_service.h"
#include "support/services/user_service_stand_in.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace stand_ins_main_cpp {

std::atomic<bool> quit{false};

void OnSignal(int)
{
    quit = true;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

/// Acts on one line of standard input.
void Command(const std::string& line, Engine::Testing::UserServiceStandIn& service, Engine::Testing::RoomService* rooms,
             Korvane::Testing::DatabaseServiceStandIn* database)
{
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "cut" && rooms != nullptr) {
        std::string room;
        words >> room;
        rooms->CutLinks(room);
        std::printf("cut the links of %s\n", room.c_str());
    } else if (verb == "garbage" && rooms != nullptr) {
        std::string room;
        words >> room;
        for (int type = 1; type <= 8; ++type)
            rooms->SendToMembers(room, Engine::RoomMessageType(type), Engine::RoomValue(std::int64_t{5}));
        std::printf("sent garbage to %s\n", room.c_str());
    } else if (verb == "mail") {
        Engine::Testing::StandInMail mail;
        words >> mail.receiverId;
        std::getline(words >> std::ws, mail.title);
        mail.senderId = "system";
        mail.senderName = "System";
        mail.content = "A mail for " + mail.receiverId;
        const std::uint64_t id = service.AddMail(mail);
        if (rooms != nullptr)
            rooms->SendToMembers("user-notification", Engine::RoomMessageType(0), Engine::RoomValue(mail.receiverId),
                                 mail.receiverId);
        std::printf("mail %llu for %s\n", static_cast<unsigned long long>(id), mail.receiverId.c_str());
    } else if (verb == "clock") {
        long long milliseconds = 0;
        words >> milliseconds;
        service.SetClock(milliseconds);
        std::printf("clock %lld\n", milliseconds);
    } else if (verb == "row") {
        std::string table;
        std::string json;
        words >> table;
        std::getline(words >> std::ws, json);
        try {
            if (database != nullptr && (table == "characters" || table == "summonBuffs" || table == "userHandles" ||
                                        table == "userCurrencies" || table == "userLevels"))
                database->AddRow(table, json);
            else
                service.AddRow(table, json);
            std::printf("row added to %s\n", table.c_str());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "dravel_stand_ins: bad row: %s\n", error.what());
        }
    } else if (verb == "received") {
        std::string path;
        words >> path;
        std::size_t count = 0;
        for (const Engine::Testing::StandInRequest& request : service.Requests())
            if (request.target.substr(0, request.target.find('?')) == path) {
                ++count;
                std::printf("received-body %s %s\n", path.c_str(), request.body.c_str());
            }
        std::printf("received %s %zu\n", path.c_str(), count);
    } else if (verb == "show" && database != nullptr) {
        std::string table;
        std::string key;
        words >> table >> key;
        const std::optional<std::string> row = database->Row(table, key);
        std::printf("%s %s: %s\n", table.c_str(), key.c_str(), row ? row->c_str() : "none");
    } else if (verb == "count" && database != nullptr) {
        std::string path;
        words >> path;
        std::printf("count %s %zu\n", path.c_str(), database->CountRequests(path));
    } else if (verb == "asked") {
        // How many requests the user service took whose method and target begin so ("POST /guild-donation").
        std::string prefix;
        std::getline(words >> std::ws, prefix);
        std::size_t count = 0;
        for (const Engine::Testing::StandInRequest& request : service.Requests())
            if ((request.method + " " + request.target).starts_with(prefix))
                ++count;
        std::printf("asked %s %zu\n", prefix.c_str(), count);
    } else if (!verb.empty()) {
        std::fprintf(stderr, "dravel_stand_ins: unknown command '%s'\n", verb.c_str());
    }
    std::fflush(stdout);
}

/// Prints the registrations that the gate room received since the last call.
void PrintRegistrations(const Engine::Testing::RoomService& rooms, std::size_t& seen)
{
    const std::vector<Engine::Testing::RoomServiceReceived> received = rooms.Received();
    for (; seen < received.size(); ++seen)
        if (received[seen].roomName == "gate-room" && received[seen].type == Engine::RoomMessageType(0) &&
            received[seen].value.GetKind() == Engine::RoomValue::Kind::Record) {
            std::printf("gate-room: registered %s\n", received[seen].value.TextAt("channelId").c_str());
            std::fflush(stdout);
        }
}

}  // namespace stand_ins_main_cpp

int main(int argc, char** argv)
{
    using namespace stand_ins_main_cpp;
    int port = 0;
    const char* environmentSecret = std::getenv("userAppSecret");
    std::string secret = environmentSecret != nullptr && *environmentSecret != '\0' ? environmentSecret : "plomby";
    std::vector<Engine::Testing::StandInChannel> channels;
    bool withRooms = false;
    bool withDatabase = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            port = std::atoi(argv[++i]);
        } else if (arg == "--secret" && hasValue) {
            secret = argv[++i];
        } else if (arg == "--rooms") {
            withRooms = true;
        } else if (arg == "--database") {
            withDatabase = true;
        } else if (arg == "--channel" && hasValue) {
            const std::vector<std::string> parts = Split(argv[++i], ':');
            if (parts.size() < 3 || (parts[0] != "lobby" && parts[0] != "game")) {
                std::fprintf(stderr, "dravel_stand_ins: --channel lobby|game:ID:PORT[:MAP[:PASSWORD[:TAG]]]\n");
                return 2;
            }
            Engine::Testing::StandInChannel channel;
            channel.type = parts[0] == "game" ? 1 : 0;
            channel.channelId = parts[1];
            channel.title = parts[1];
            channel.publicPort = std::atoi(parts[2].c_str());
            channel.maxPlayers = 100;
            if (parts.size() > 3)
                channel.mapId = parts[3];
            if (parts.size() > 4)
                channel.password = parts[4];
            if (parts.size() > 5)
                channel.tag = parts[5];
            channels.push_back(channel);
        } else {
            std::fprintf(stderr, "dravel_stand_ins: unknown argument '%s'\n", arg.c_str());
            return 2;
        }
    }
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    Engine::Testing::UserServiceStandIn service(secret);
    for (const Engine::Testing::StandInChannel& channel : channels)
        service.AddChannel(channel);
    service.Start(port);
    std::printf("listening on %s\n", service.Url().c_str());
    std::unique_ptr<Engine::Testing::RoomService> rooms;
    if (withRooms) {
        Engine::Testing::RoomService::Settings settings;
        settings.appSecret = secret;
        // A room member is the user whose access token it presents.
        settings.userOfToken = [&service](const std::string& token) { return service.UserOfAccessToken(token); };
        rooms = std::make_unique<Engine::Testing::RoomService>(std::move(settings));
        rooms->Start();
        std::printf("rooms on %s\n", rooms->Address().c_str());
    }
    std::unique_ptr<Korvane::Testing::DatabaseServiceStandIn> database;
    if (withDatabase) {
        const char* databaseSecret = std::getenv("dbAppSecret");
        database = std::make_unique<Korvane::Testing::DatabaseServiceStandIn>(
            databaseSecret != nullptr && *databaseSecret != '\0' ? databaseSecret : "plomby");
        // The chat's sender view reads the handle that the lobby made in the database.
        service.UseHandlesOf([&database](const std::string& userId) { return database->Row("userHandles", userId); });
        std::printf("database on %s\n", database->ApiUrl().c_str());
    }
    std::fflush(stdout);
    pollfd input{STDIN_FILENO, POLLIN, 0};
    std::string pending;
    std::size_t registrations = 0;
    while (!quit) {
        if (rooms)
            PrintRegistrations(*rooms, registrations);
        if (poll(&input, 1, 100) > 0) {
            char buffer[256];
            const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
            if (count <= 0)
                break;  // standard input closed: the starter is gone
            pending.append(buffer, static_cast<std::size_t>(count));
            for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                Command(pending.substr(0, end), service, rooms.get(), database.get());
                pending.erase(0, end + 1);
            }
        }
    }
    // The service asks the database for handles: it stops first.
    rooms.reset();
    service.Stop();
    database.reset();
    return 0;
}
