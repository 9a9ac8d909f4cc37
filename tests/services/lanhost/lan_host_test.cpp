#include "lan_game_fixture.h"
#include "services/lanhost/lan_rpg_server_guild_message_handlers.h"

#include "game/character/persistent_character_files.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/character/storage_ids.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/network_ui_interfaces.h"
#include "game/rules/default_gameplay_rule.h"
#include "game/rules/guild_data.h"
#include "game/rules/party_data.h"
#include "services/lanhost/save_file_commit.h"
#include "services/lanhost/storage_save_data.h"
#include "support/logged_errors.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <set>

namespace lan_host_test {

/// The global message dialog, recording what it is asked to show.
class RecordingDialog : public Engine::Component, public Korvane::IMessageDialog {
public:
    std::vector<std::string> shown;
    void ShowMessageDialog(const std::string& title, const std::string& description) override
    {
        shown.push_back(title + ": " + description);
    }
};

using namespace lan_host_fixture;
using Korvane::GameStartType;
using lan_host_fixture::LanGameTest;

/// A second map, "yard", of the same scene as `field`, for the host to warp to.
Engine::Ref<Korvane::MapInfo> AddYard(const Korvane::MapInfo& field)
{
    auto yard = Engine::DataAsset::Create<Korvane::MapInfo>("yard");
    yard->SetId("yard");
    yard->scene = field.scene;
    Korvane::GameInstance::MapInfos().insert_or_assign("yard", yard);
    return yard;
}

TEST_F(LanGameTest, HostAndGuestSelectEnterAndAreSpawnedWhereTheyBelong)
{
    // The guest was saved on another map, at coordinates that mean nothing here; both carry group ids of an
    // earlier session.
    SaveCharacter("host1", "field", {7, 0, 8}, 4, 2);
    SaveCharacter("guest1", "far_away", {500, 0, 500}, 1, 1);
    StartBoth();
    host->enableGmCommands = Korvane::EnableGmCommandType::HostOnly;
    // The guest is the first to be spawned, and still gets no GM rights.
    Select(*guest, "guest1");
    Select(*host, "host1");
    ASSERT_EQ(guest->selectedCharacter->UserId(), "guest1");
    EnterGame();
    EXPECT_TRUE(host->IsGame());
    EXPECT_EQ(Korvane::BaseGameNetworkManager::CurrentMapInfo(), field);

    const auto hostEntity = Registered(*host, "host1");
    const auto guestEntity = Registered(*host, "guest1");
    EXPECT_EQ(hostEntity->CurrentPosition(), glm::vec3(7, 0, 8));
    EXPECT_EQ(guestEntity->CurrentPosition(), glm::vec3(3, 0, 4));
    EXPECT_EQ(hostEntity->UserLevel, 1);
    EXPECT_EQ(guestEntity->UserLevel, 0);
    EXPECT_EQ(guestEntity->UserId(), "guest1");
    // No group of this session lists them.
    for (const auto& entity : {hostEntity, guestEntity}) {
        EXPECT_EQ(entity->GuildId(), 0);
        EXPECT_EQ(entity->PartyId(), 0);
    }
    EXPECT_EQ(SpawnedPlayers(), 2u);
    EXPECT_EQ(host->PendingSpawnCount(), 0u);
    EXPECT_EQ(host->LocalPlayerCharacterEntity(), hostEntity);
}

TEST_F(LanGameTest, ReadyDataThatNamesAnotherPlayerOrRepeatsChangesNothing)
{
    EnterBoth();
    const Engine::ConnectionId guestConnection = GuestConnection();
    const Engine::ConnectionId stranger = 999;

    struct Case {
        const char* what;
        Engine::ConnectionId from;
        std::string characterId;
    };
    for (const Case& c :
         {Case{"a second report of the guest, naming the host's character", guestConnection, "host1"},
          Case{"a second report of the guest", guestConnection, "guest1"}, Case{"an empty id", stranger, ""},
          Case{"the host's character from a stranger", stranger, "host1"}}) {
        SCOPED_TRACE(c.what);
        Korvane::PlayerCharacterData claimed;
        claimed.SetId(c.characterId);
        claimed.SetCharacterName("impostor");
        claimed.SetDataId(survivor->DataId());
        claimed.SetEntityId(PlayerAsset);
        claimed.SetCurrentHp(100);
        Engine::BinaryWriter writer;
        Korvane::PlayerCharacterDataExtensions::SerializeCharacterData(claimed, writer);
        writer.PutInt(0);
        writer.PutInt(0);
        auto accepted = host->DeserializeClientReadyData({}, c.from, writer.TakeData());
        StepFrame();
        EXPECT_EQ(SpawnedPlayers(), 2u);
        EXPECT_EQ(host->ServerUserHandlers->PlayerCharactersCount(), 2u);
        EXPECT_EQ(Registered(*host, "host1")->CharacterName(), "name of host1");
    }
    // A report that ends early is refused the same way.
    const std::vector<std::uint8_t> truncated{1, 2, 3};
    auto refused = host->DeserializeClientReadyData({}, stranger, truncated);
    StepFrame();
    EXPECT_EQ(SpawnedPlayers(), 2u);
}

TEST_F(LanGameTest, ReadyReportsBeforePlayersMaySpawnKeepTheFirstCharacterAndItsStorage)
{
    SaveCharacter("host1", "field", {7, 0, 8});
    SaveCharacter("guest1", "field", {1, 0, 1});
    StartBoth();
    Select(*guest, "guest1");
    Select(*host, "host1");
    Answer<Korvane::ResponseEnterGameMessage> answer;
    ASSERT_TRUE(host->ClientLobbyHandlers->RequestEnterGame({}, answer.Callback()));
    ASSERT_TRUE(Answered(answer));
    host->EnterGame(answer.response);
    ASSERT_TRUE(StepUntil([&] { return host->IsGame(); }));
    ASSERT_FALSE(host->IsServerReadyToInstantiatePlayers());

    // Two connections that are not (or no longer) there, reporting while the scene still spawns its entities.
    const auto report = [&](Engine::ConnectionId from, const std::string& id, std::int32_t itemDataId) {
        Korvane::PlayerCharacterData claimed;
        claimed.SetId(id);
        claimed.SetCharacterName("name of " + id);
        claimed.SetDataId(survivor->DataId());
        claimed.SetEntityId(PlayerAsset);
        Engine::BinaryWriter writer;
        Korvane::PlayerCharacterDataExtensions::SerializeCharacterData(claimed, writer);
        writer.PutInt(0);
        writer.PutInt(1);
        Korvane::CharacterItem item;
        item.id = "item-" + std::to_string(itemDataId);
        item.dataId = itemDataId;
        item.amount = 1;
        item.Serialize(writer);
        auto accepted = host->DeserializeClientReadyData({}, from, writer.TakeData());
    };
    const auto storedDataIds = [&](const std::string& id) {
        std::vector<std::int32_t> ids;
        for (const Korvane::CharacterItem& item :
             host->ServerStorageHandlers->GetStorageItems(Korvane::StorageId(Korvane::StorageType::Player, id)))
            ids.push_back(item.dataId);
        return ids;
    };
    const std::size_t pendingBefore = host->PendingSpawnCount();
    report(901, "stranger1", 11);
    EXPECT_EQ(host->PendingSpawnCount(), pendingBefore + 1);
    report(902, "stranger1", 22);  // another connection's pending character
    report(901, "stranger2", 33);  // a second report of a connection already waiting
    EXPECT_EQ(host->PendingSpawnCount(), pendingBefore + 1);
    EXPECT_EQ(storedDataIds("stranger1"), std::vector<std::int32_t>{11});
    EXPECT_TRUE(storedDataIds("stranger2").empty());

    ASSERT_TRUE(StepUntil([&] { return Registered(*host, "guest1") && Registered(*host, "host1"); }));
    StepFrame();
    EXPECT_EQ(SpawnedPlayers(), 2u) << "a pending character whose connection is gone is not spawned";
    EXPECT_EQ(host->PendingSpawnCount(), 0u);
}

TEST_F(LanGameTest, AGuestWhoseReadyReportComesWhileTheHostChangesSceneIsSpawnedForItself)
{
    SaveCharacter("host1", "field", {7, 0, 8});
    SaveCharacter("guest1", "field", {1, 0, 1});
    StartBoth();
    Select(*guest, "guest1");
    Select(*host, "host1");
    Answer<Korvane::ResponseEnterGameMessage> answer;
    ASSERT_TRUE(host->ClientLobbyHandlers->RequestEnterGame({}, answer.Callback()));
    ASSERT_TRUE(Answered(answer));
    host->EnterGame(answer.response);
    // The guest follows the host's scene change and reports ready while the host still spawns the map.
    const Engine::ConnectionId guestConnection = GuestConnection();
    bool heldWhileSpawning = false;
    ASSERT_TRUE(StepUntil([&] {
        if (host->IsGame() && !host->IsServerReadyToInstantiatePlayers() && host->PendingSpawnCount() > 0 &&
            host->IsReady(guestConnection))
            heldWhileSpawning = true;
        return Registered(*host, "guest1") && Registered(*host, "host1");
    }));
    EXPECT_TRUE(heldWhileSpawning) << "the guest's report did not arrive during the host's scene change";
    EXPECT_EQ(host->PendingSpawnCount(), 0u);
    // The guest has its own character, and the host has one entity for it.
    ASSERT_TRUE(StepUntil([&] { return guest->LocalPlayerCharacterEntity() != nullptr; }));
    EXPECT_EQ(guest->LocalPlayerCharacterEntity()->Id(), "guest1");
    StepFrames(30);
    EXPECT_EQ(SpawnedPlayers(), 2u);
    EXPECT_EQ(Registered(*host, "guest1")->CurrentPosition(), glm::vec3(1, 0, 1));
}

TEST_F(LanGameTest, SavesOnlyTheSelectedCharacterFromItsOwnEntity)
{
    EnterBoth();
    Registered(*host, "host1")->SetLevel(9);

    // A new selection whose entity has not arrived must not receive the old entity's progress.
    auto other = std::make_shared<Korvane::PlayerCharacterData>();
    other->SetId("other1");
    host->selectedCharacter = other;
    host->Save({}, true, true);
    SaveSystem().WaitForWrites();
    EXPECT_FALSE(std::filesystem::exists(folder / "other1.sav"));
    EXPECT_EQ(other->Level(), 0);

    auto back = std::make_shared<Korvane::PlayerCharacterData>();
    back->SetId("host1");
    host->selectedCharacter = back;
    host->Save({}, true, true);
    SaveSystem().WaitForWrites();
    std::int32_t savedLevel = 0;
    for (const auto& character : SaveSystem().LoadCharacters())
        if (character && character->Id() == "host1")
            savedLevel = character->Level();
    EXPECT_EQ(savedLevel, 9);
}

TEST_F(LanGameTest, TheLookChosenAtCreationTravelsIntoTheGameAndIsSavedAgain)
{
    SaveCharacter("host1", "field", {0, 0, 0});
    SaveCharacter("guest1", "field", {1, 0, 1});
    for (const auto& character : SaveSystem().LoadCharacters()) {
        Korvane::PlayerCharacterDataExtensions::SetPublicInt32(*character, 11, 2);
        Korvane::PlayerCharacterDataExtensions::SetPublicFloat32(*character, 12, 0.5f);
        SaveSystem().SaveCharacter(*character);
    }
    SaveSystem().WaitForWrites();
    StartBoth();
    Select(*guest, "guest1");
    Select(*host, "host1");
    EnterGame();
    for (const char* id : {"host1", "guest1"}) {
        SCOPED_TRACE(id);
        const auto entity = Registered(*host, id);
        EXPECT_EQ(entity->PublicInts().ToVector(), (std::vector<Korvane::CharacterDataInt32>{{11, 2}}));
        EXPECT_EQ(entity->PublicFloats().ToVector(), (std::vector<Korvane::CharacterDataFloat32>{{12, 0.5f}}));
    }
    host->Save({}, true, true);
    SaveSystem().WaitForWrites();
    for (const auto& character : SaveSystem().LoadCharacters())
        if (character && character->Id() == "host1")
            EXPECT_EQ(character->PublicInts().ToVector(), (std::vector<Korvane::CharacterDataInt32>{{11, 2}}))
                << "the entity's copy is what the next save writes";
}

TEST_F(LanGameTest, AGuildIsAsItWasLeftAfterTheHostRestarts)
{
    EnterBoth();
    Korvane::SocialCharacterData leader;
    leader.id = "host1";
    auto guild = std::make_shared<Korvane::GuildData>(
        5, "Wardens", leader,
        std::vector<Korvane::GuildRoleData>{
            {"Leader", true, true, true, 0}, {"Recruiter", true, false, false, 0}, {"Member", false, false, false, 0}});
    Korvane::SocialCharacterData member;
    member.id = "guest1";
    guild->AddMember(member, 1);
    guild->options = R"({"iconDataId":77})";
    host->ServerGuildHandlers->SetGuild(5, guild);
    const auto joinRequests = [&]() -> Korvane::GuildJoinRequests& {
        return host->ServerGuildMessageHandlers.As<Korvane::LanRpgServerGuildMessageHandlers>()->JoinRequests();
    };
    joinRequests().Add(5, Korvane::SocialCharacterData{.id = "drifter", .characterName = "Drifter"});
    host->Save({}, true, true);
    SaveSystem().WaitForWrites();
    guest->StopClient();
    host->StopHost();
    host->ServerGuildHandlers->ClearGuild();  // the guild tables are the process's: a restart starts without them
    joinRequests().Clear();
    StepFrames(5, 1.0 / 30);

    StartBoth();
    Select(*guest, "guest1");
    Select(*host, "host1");
    EnterGame();
    std::shared_ptr<Korvane::GuildData> loaded;
    ASSERT_TRUE(host->ServerGuildHandlers->TryGetGuild(5, loaded));
    EXPECT_EQ(loaded->guildName, "Wardens");
    EXPECT_EQ(loaded->options, R"({"iconDataId":77})");
    EXPECT_EQ(loaded->GetRole(1).roleName, "Recruiter");
    EXPECT_EQ(Registered(*host, "guest1")->GuildId(), 5) << "the member is in it again";
    EXPECT_EQ(Registered(*host, "guest1")->GuildRole(), 1);
    EXPECT_GT(Korvane::LanRpgServerGuildMessageHandlers::Id, 4) << "a new guild takes a new id";
    ASSERT_TRUE(StepUntil([] { return Korvane::GameInstance::JoinedGuild() != nullptr; }, 30))
        << "an entering member is sent its guild";
    EXPECT_EQ(Korvane::GameInstance::JoinedGuild()->guildName, "Wardens");
    ASSERT_EQ(joinRequests().Of(5).size(), 1u) << "the request waits still";
    EXPECT_EQ(joinRequests().Of(5)[0].characterName, "Drifter");
}

TEST_F(LanGameTest, TheAutosaveWritesTheHostsProgressEveryTwoSeconds)
{
    EnterBoth();
    const auto savedLevel = [&] {
        SaveSystem().WaitForWrites();
        for (const auto& character : SaveSystem().LoadCharacters())
            if (character && character->Id() == "host1")
                return character->Level();
        return -1;
    };
    StepFrames(70, 1.0 / 30);  // one autosave has passed since the spawn
    Registered(*host, "host1")->SetLevel(6);
    EXPECT_TRUE(StepUntil([&] { return savedLevel() == 6; }, 75)) << "saved within 2.5 s";
}

/// Hunger that hurts shows on its owner's screen like a hit over time from nobody, about once a second: on a guest's
/// and on the host's own, whose character is the server's and its owner's at once. A fed character and a dead one
/// get no hint, and no screen hints at a character it does not own.
TEST_F(LanGameTest, AHungryCharacterHintsOnItsOwnersScreenTheHostsOwnToo)
{
    survivor->stats.baseStats.food = 100;
    survivor->stats.baseStats.water = 100;
    Korvane::GameInstance::AddCharacters(std::vector<Engine::Ref<Korvane::BaseCharacter>>{survivor});
    EnterBoth();
    instance->gameplayRule = Engine::DataAsset::Create<Korvane::DefaultGameplayRule>("rule");
    const auto hostsOwn = Registered(*host, "host1");
    const auto guestsOwn = Registered(*host, "guest1");
    ASSERT_TRUE(hostsOwn && guestsOwn);
    ASSERT_EQ(hostsOwn->MaxFood(), 100);
    int onHost = 0;
    int onGuest = 0;
    host->onHitFromSomeoneNotify.AddListener(*host, [&](glm::vec3, std::uint32_t attacker, bool overTime) {
        EXPECT_EQ(attacker, 0u);
        EXPECT_TRUE(overTime);
        ++onHost;
    });
    guest->onHitFromSomeoneNotify.AddListener(*guest, [&](glm::vec3, std::uint32_t, bool) { ++onGuest; });
    const auto hintsOver = [&](int seconds) {
        onHost = onGuest = 0;
        StepFrames(seconds * 30, 1.0 / 30);
        return std::pair{onHost, onGuest};
    };

    for (const auto& character : {hostsOwn, guestsOwn}) {
        character->SetCurrentFood(100);
        character->SetCurrentWater(100);
    }
    EXPECT_EQ(hintsOver(3), (std::pair{0, 0})) << "fed characters get no hint";

    hostsOwn->SetCurrentFood(10);
    const auto [hostHints, noGuestHints] = hintsOver(3);
    EXPECT_GE(hostHints, 2) << "the host's own hungry character hints about once a second";
    EXPECT_LE(hostHints, 4);
    EXPECT_EQ(noGuestHints, 0) << "the guest does not own the host's character";
    EXPECT_LT(hostsOwn->CurrentHp(), 100) << "the hunger hurts";

    hostsOwn->SetCurrentFood(100);
    guestsOwn->SetCurrentFood(10);
    const auto [noHostHints, guestHints] = hintsOver(3);
    EXPECT_EQ(noHostHints, 0);
    EXPECT_GE(guestHints, 2) << "a guest's hungry character hints on the guest's screen";

    guestsOwn->SetCurrentFood(100);
    hostsOwn->SetCurrentFood(10);
    hostsOwn->SetCurrentHp(0);
    EXPECT_EQ(hintsOver(2).first, 0) << "the dead get no hint";
}

TEST_F(LanGameTest, SpawnedCharactersTakeTheGroupsThatListThem)
{
    SaveCharacter("host1", "field", {7, 0, 8}, 8, 8);
    SaveCharacter("guest1", "field", {1, 0, 1});
    auto guild = std::make_shared<Korvane::GuildData>();
    guild->id = 3;
    guild->leaderId = "someone";
    Korvane::SocialCharacterData member;
    member.id = "host1";
    guild->AddMember(member);
    auto party = std::make_shared<Korvane::PartyData>();
    party->id = 2;
    party->AddMember(member);
    StartBoth();
    host->ServerGuildHandlers->SetGuild(guild->id, guild);
    host->ServerPartyHandlers->SetParty(party->id, party);
    Select(*guest, "guest1");
    Select(*host, "host1");
    EnterGame();
    EXPECT_EQ(Registered(*host, "host1")->GuildId(), 3);
    // A plain member, not the leader's role 0 that the saved record carries.
    EXPECT_EQ(Registered(*host, "host1")->GuildRole(), guild->GetMemberRole("host1"));
    EXPECT_NE(Registered(*host, "host1")->GuildRole(), Korvane::GuildData::LeaderRole);
    EXPECT_EQ(Registered(*host, "host1")->PartyId(), 2);
    EXPECT_EQ(Registered(*host, "guest1")->GuildId(), 0);
    host->ServerGuildHandlers->ClearGuild();
    host->ServerPartyHandlers->ClearParty();
}

TEST_F(LanGameTest, AClientWithoutASelectionStopsInsteadOfReportingReady)
{
    Engine::Testing::ExpectLoggedError("No character is selected");
    SaveCharacter("host1", "field", {7, 0, 8});
    StartBoth();
    Select(*host, "host1");
    EnterGameAsTheGuestStops();
    EXPECT_EQ(SpawnedPlayers(), 1u);
    EXPECT_EQ(host->ServerUserHandlers->PlayerCharactersCount(), 1u);
}

TEST_F(LanGameTest, AGuestThatComesWhileTheHostPlaysChoosesInTheLobbyAndThenFollowsTheMap)
{
    Engine::Testing::ExpectLoggedError("a routine cannot start on a component that is not active");
    Engine::Testing::ExpectLoggedError("scenes/.json");
    SaveCharacter("host1", "field", {7, 0, 8});
    SaveCharacter("guest1", "field", {1, 0, 1});
    host = &MakeManager("host", GameStartType::Host);
    host->StartLobby();
    ASSERT_TRUE(StepUntil([&] { return host->IsReady(host->LocalClientConnectionId()); }));
    Select(*host, "host1");
    Answer<Korvane::ResponseEnterGameMessage> hostEnters;
    ASSERT_TRUE(host->ClientLobbyHandlers->RequestEnterGame({}, hostEnters.Callback()));
    ASSERT_TRUE(Answered(hostEnters));
    host->EnterGame(hostEnters.response);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Registered(*host, "host1")); }));
    // The game is still announced, now under the host's character and the lobby's id.
    ASSERT_TRUE(host->CacheDiscovery()->IsAnnouncing());
    const auto announced = Korvane::DiscoveryData::FromJson(host->CacheDiscovery()->AnnouncementText());
    ASSERT_TRUE(announced);
    EXPECT_EQ(announced->characterName, "name of host1");
    EXPECT_EQ(announced->id.rfind("lobby-", 0), 0u);

    // The guest connects to a host in its game: it reports nobody and waits for its player's choice.
    guest = &MakeManager("guest", GameStartType::Client);
    guest->StartLobby();
    ASSERT_TRUE(StepUntil([&] { return guest->IsChoosingCharacterToJoin(); }));
    for (int frame = 0; frame < 10; ++frame)
        StepFrame();
    EXPECT_EQ(SpawnedPlayers(), 1u);
    EXPECT_TRUE(guest->IsClientConnected());
    // Its choice is taken, but nothing is kept on the host until its ready report; then it follows the host's map.
    Select(*guest, "guest1");
    EXPECT_FALSE(host->ServerStorageHandlers->GetAllStorageItems().contains(
        Korvane::StorageId(Korvane::StorageType::Player, "guest1")));
    Answer<Korvane::ResponseEnterGameMessage> guestEnters;
    ASSERT_TRUE(guest->ClientLobbyHandlers->RequestEnterGame({}, guestEnters.Callback()));
    ASSERT_TRUE(Answered(guestEnters));
    guest->EnterGame(guestEnters.response);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Registered(*host, "guest1")); }));
    EXPECT_FALSE(guest->IsChoosingCharacterToJoin());
    EXPECT_EQ(SpawnedPlayers(), 2u);
    // Once it plays, it cannot choose again.
    Answer<Korvane::ResponseSelectCharacterMessage> again;
    ASSERT_TRUE(guest->ClientLobbyHandlers->RequestSelectCharacter({"guest1"}, again.Callback()));
    ASSERT_TRUE(Answered(again));
    EXPECT_EQ(again.code, Engine::ResponseCode::Error);
}

TEST_F(LanGameTest, AGuestThatLosesItsHostStopsItsClient)
{
    EnterBoth();
    ASSERT_NE(guest->Client(), nullptr);
    host->StopHost();
    // Stopped, not merely cut off: its player is told the client stopped, and the home screen follows from that.
    ASSERT_TRUE(StepUntil([&] { return guest->Client() == nullptr; }));
    EXPECT_FALSE(guest->IsClient());
}

TEST_F(LanGameTest, TheHostRefusesASelectionOutsideTheLobbyOrWithoutAnId)
{
    SaveCharacter("host1", "field", {7, 0, 8});
    SaveCharacter("guest1", "field", {1, 0, 1});
    StartBoth();
    // A character without an id cannot be selected on the host: the client sends one made by hand.
    Answer<Korvane::ResponseSelectCharacterMessage> noId;
    Korvane::PlayerCharacterData nameless;
    ASSERT_TRUE(
        (guest->ClientSendRequest<Korvane::RequestSelectCharacterMessage, Korvane::ResponseSelectCharacterMessage>(
            190, {""}, noId.Callback(), 30000, [&](Engine::BinaryWriter& writer) {
                Korvane::PlayerCharacterDataExtensions::SerializeCharacterData(nameless, writer);
                writer.PutInt(0);
            })));
    ASSERT_TRUE(Answered(noId));
    EXPECT_EQ(noId.code, Engine::ResponseCode::Error);
    EXPECT_EQ(noId.response.message, Korvane::UITextKeys::UI_ERROR_INVALID_DATA);

    Select(*guest, "guest1");
    Select(*host, "host1");
    EnterGame();
    Answer<Korvane::ResponseSelectCharacterMessage> inGame;
    ASSERT_TRUE(guest->ClientLobbyHandlers->RequestSelectCharacter({"host1"}, inGame.Callback()));
    ASSERT_TRUE(Answered(inGame));
    EXPECT_EQ(inGame.code, Engine::ResponseCode::Error);
    EXPECT_EQ(inGame.response.message, Korvane::UITextKeys::UI_ERROR_INVALID_DATA);
}

TEST_F(LanGameTest, TheHostWarpsToAnotherMapWithItsCharacterAndPlayerStorageSavedFirst)
{
    ASSERT_FALSE(field->scene.empty());
    const auto yard = AddYard(*field);
    EnterBoth();
    const auto before = Registered(*host, "host1");
    // An item just moved into the player storage, reported back by the host.
    Korvane::CharacterItem moved;
    moved.id = "moved1";
    moved.dataId = 11;
    moved.level = 1;
    moved.amount = 2;
    host->selectedCharacterStorageItems = {moved};

    host->WarpCharacter(*before, "yard", {20, 0, 30}, false, {});
    EXPECT_EQ(Korvane::BaseGameNetworkManager::CurrentMapInfo(), yard);
    SaveSystem().WaitForWrites();
    bool saved = false;
    for (const auto& character : SaveSystem().LoadCharacters())
        if (character && character->Id() == "host1") {
            saved = true;
            EXPECT_EQ(character->CurrentMapName(), "yard");
            EXPECT_EQ(character->CurrentPosition(), glm::vec3(20, 0, 30));
        }
    EXPECT_TRUE(saved);
    const Korvane::PlayerCharacterData* hostRecord = host->selectedCharacter.get();
    const std::vector<Korvane::CharacterItem> stored = SaveSystem().LoadPlayerStorage(hostRecord);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, "moved1");

    // Every player comes back on the new map where the host warped to; the guest too, although the record it
    // reports was saved on the map it left (which would put it at the new map's start).
    ASSERT_TRUE(StepUntil([&] {
        const auto after = Registered(*host, "host1");
        return after && after != before && Registered(*host, "guest1");
    }));
    EXPECT_EQ(Registered(*host, "host1")->CurrentPosition(), glm::vec3(20, 0, 30));
    const auto guestAfter = Registered(*host, "guest1");
    EXPECT_EQ(guestAfter->CurrentPosition(), glm::vec3(20, 0, 30));
    EXPECT_EQ(guestAfter->CurrentMapName(), "yard");
}

// How the save folder's files were put in place, read from the folder's renames: a commit of several files is its
// journal moved in, its files renamed over their targets, then the journal removed; a file alone is renamed over
// its target without a journal.
struct FolderCommits {
    std::vector<std::set<std::string>> together;  // the targets of each journal, in order
    std::vector<std::string> alone;               // targets replaced outside any journal

    static FolderCommits Read(int watch)
    {
        FolderCommits commits;
        bool inJournal = false;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t length; (length = ::read(watch, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                const std::string name = event->len > 0 ? event->name : "";
                if (name == Korvane::SaveFileCommit::JournalName) {
                    inJournal = (event->mask & IN_MOVED_TO) != 0;
                    if (inJournal)
                        commits.together.emplace_back();
                } else if ((event->mask & IN_MOVED_TO) && !name.starts_with('.')) {
                    if (inJournal)
                        commits.together.back().insert(name);
                    else
                        commits.alone.push_back(name);
                }
            }
        }
        return commits;
    }
};

// A map change saves the world, the world storages, the character and the player storage: an item moved between the
// bag and a box or the locker just before it is on both sides of them, so they reach the disk as one commit (a crash
// between two commits would lose or double it).
TEST_F(LanGameTest, AWarpsSaveReachesTheDiskAsOneCommit)
{
    const auto yard = AddYard(*field);
    EnterBoth();
    const auto before = Registered(*host, "host1");
    ASSERT_TRUE(before);
    // One item just went into a box of the map, another into the player storage.
    Korvane::CharacterItem boxed;
    boxed.id = "boxed1";
    boxed.dataId = 12;
    boxed.level = 1;
    boxed.amount = 1;
    host->ServerStorageHandlers->SetStorageItems(Korvane::StorageId(Korvane::StorageType::Building, "box1"), {boxed});
    Korvane::CharacterItem locked = boxed;
    locked.id = "locked1";
    host->selectedCharacterStorageItems = {locked};
    ASSERT_TRUE(SaveSystem().WaitForWrites());

    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO | IN_DELETE), 0);
    host->WarpCharacter(*before, "yard", {20, 0, 30}, false, {});
    ASSERT_TRUE(SaveSystem().WaitForWrites());
    const FolderCommits commits = FolderCommits::Read(watch);
    ::close(watch);

    EXPECT_TRUE(commits.alone.empty()) << commits.alone.front() << " was written outside the warp's commit";
    ASSERT_EQ(commits.together.size(), 1u) << "the warp's files were committed apart";
    const std::set<std::string>& files = commits.together.front();
    // The files whose content changed (the map's world and the summon buffs, when they did, are in it as well).
    for (const std::string& name :
         {Korvane::PlayerCharacterDataExtensions::PersistentCharacterFileName("host1"),
          Korvane::StorageSaveData::FileName("host1"), Korvane::StorageSaveData::FileName("host1_world")})
        EXPECT_TRUE(files.contains(name)) << name << " is not in the warp's commit";
    // What the files hold is the warp's state: the character on the new map, both items where they went.
    for (const auto& character : SaveSystem().LoadCharacters())
        if (character && character->Id() == "host1")
            EXPECT_EQ(character->CurrentMapName(), "yard");
    const std::vector<Korvane::CharacterItem> stored = SaveSystem().LoadPlayerStorage(host->selectedCharacter.get());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, "locked1");
}

TEST_F(LanHostTest, AnOfflineGameAnnouncesNothingAndAHostedOneAnnouncesItsLobby)
{
    TestLanManager& offline = MakeManager("offline", GameStartType::SinglePlayer);
    offline.StartLobby();
    EXPECT_TRUE(offline.IsServer());
    EXPECT_FALSE(offline.CacheDiscovery()->IsAnnouncing());
    offline.StopHost();

    TestLanManager& hosted = MakeManager("hosted", GameStartType::Host);
    hosted.networkPort = 1234;
    hosted.StartLobby();
    EXPECT_EQ(hosted.networkPort, TestPort);
    const auto announced = Korvane::DiscoveryData::FromJson(hosted.CacheDiscovery()->AnnouncementText());
    ASSERT_TRUE(announced);
    EXPECT_EQ(announced->characterName, "LOBBY");
    EXPECT_EQ(announced->level, 1);
    ASSERT_EQ(announced->id.size(), 6u + 32u);
    EXPECT_EQ(announced->id.substr(0, 6), "lobby-");
    EXPECT_EQ(announced->id.find_first_not_of("0123456789abcdef", 6), std::string::npos);
    EXPECT_EQ(hosted.CacheDiscovery()->AnnouncementText().find("{\"id\":"), 0u);
}

/// Guests may still come once the host plays: its game is announced under the host's character, with the lobby's
/// id, so that a list that showed the lobby keeps one entry for it.
TEST_F(LanGameTest, AHostThatPlaysIsAnnouncedUnderItsCharacterAsTheLobbysEntry)
{
    SaveCharacter("host1", "field", {7, 0, 8});
    SaveCharacter("guest1", "field", {1, 0, 1});
    StartBoth();
    const auto lobby = Korvane::DiscoveryData::FromJson(host->CacheDiscovery()->AnnouncementText());
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->characterName, "LOBBY");
    Select(*guest, "guest1");
    Select(*host, "host1");
    host->selectedCharacter->SetLevel(9);
    EnterGame();
    ASSERT_TRUE(host->CacheDiscovery()->IsAnnouncing());
    const auto playing = Korvane::DiscoveryData::FromJson(host->CacheDiscovery()->AnnouncementText());
    ASSERT_TRUE(playing) << host->CacheDiscovery()->AnnouncementText();
    EXPECT_EQ(playing->id, lobby->id);
    EXPECT_EQ(playing->characterName, "name of host1");
    EXPECT_EQ(playing->level, 9);
    EXPECT_FALSE(guest->CacheDiscovery()->IsAnnouncing()) << "a guest tells nobody of the game it joined";
}

TEST_F(LanHostTest, AHostListensOnEveryAddressAndAnnouncesItselfUnlessItsSettingKeepsItToOne)
{
    struct Case {
        std::string bindAddress;
        bool announceOnLan;
        std::vector<std::string> announcedTo;  // when announced
    };
    // The fixture's network broadcast is 127.0.0.1, so that tests stay on this machine.
    const std::vector<std::string> network = {"127.0.0.1", "127.255.255.255"};
    const std::vector<std::string> loopback = {"127.255.255.255"};
    for (const Case& c : {Case{"", true, network}, Case{"127.0.0.1", false, {}}, Case{"127.0.0.1", true, loopback}}) {
        SCOPED_TRACE("bind address '" + c.bindAddress + "', announced " + std::to_string(c.announceOnLan));
        instance->networkSetting->bindAddress = c.bindAddress;
        instance->networkSetting->announceOnLan = c.announceOnLan;
        TestLanManager& hosted = MakeManager("hosted", GameStartType::Host);
        hosted.bindAddress = "10.0.0.7";  // what the setting says wins
        hosted.StartLobby();
        ASSERT_TRUE(hosted.IsServer());
        EXPECT_EQ(hosted.bindAddress, c.bindAddress);
        EXPECT_EQ(hosted.CacheDiscovery()->IsAnnouncing(), c.announceOnLan);
        if (c.announceOnLan)
            EXPECT_EQ(hosted.CacheDiscovery()->AnnouncementAddresses(), c.announcedTo);
        hosted.StopHost();
    }
}

TEST_F(LanHostTest, AGameThatCannotBeHostedSaysSoInTheMessageDialogAndAnnouncesNothing)
{
    auto& dialog = Engine::CreateObject("Dialog").AddComponent<RecordingDialog>();
    Korvane::GameNetworkingReponseUtils::SetMessageDialog(Engine::Ref<Korvane::IMessageDialog>(dialog, dialog));
    TestLanManager& first = MakeManager("first", GameStartType::Host);
    first.StartLobby();
    ASSERT_TRUE(first.IsServer());
    EXPECT_TRUE(dialog.shown.empty());

    TestLanManager& second = MakeManager("second", GameStartType::Host);
    Engine::Testing::ExpectLoggedError("could not be hosted on port");
    second.StartLobby();
    EXPECT_FALSE(second.IsServer());
    EXPECT_FALSE(second.CacheDiscovery()->IsAnnouncing());
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(dialog.shown[0], "Error: The game could not be hosted on port " + std::to_string(TestPort) +
                                   ": another program may be using it.");
    Korvane::GameNetworkingReponseUtils::SetMessageDialog({});
    first.StopHost();
}

TEST_F(LanGameTest, ASelectionReplacesTheConnectionsLobbyCharacter)
{
    SaveCharacter("guest1", "field", {1, 0, 1});
    SaveCharacter("guest2", "field", {2, 0, 2});
    StartBoth();
    ASSERT_TRUE(host->IsLobby());
    const auto lobbyCharacter = [&](Engine::ConnectionId connectionId) {
        Engine::Ref<Korvane::IPlayerCharacterData> character;
        host->ServerUserHandlers->TryGetPlayerCharacter(connectionId, character);
        return character;
    };
    const auto lobbyCharacterOf = [&](Engine::ConnectionId connectionId) {
        const auto character = lobbyCharacter(connectionId);
        return character ? character->Id() : std::string();
    };
    Select(*guest, "guest1");
    EXPECT_EQ(lobbyCharacterOf(GuestConnection()), "guest1");
    EXPECT_EQ(SpawnedPlayers(), 1u);
    Select(*guest, "guest2");
    ASSERT_TRUE(StepUntil([&] { return SpawnedPlayers() == 1u; }));
    EXPECT_EQ(lobbyCharacterOf(GuestConnection()), "guest2");

    // A character that names groups of an earlier session, which nobody here holds, comes without them.
    Korvane::PlayerCharacterData grouped;
    Korvane::PlayerCharacterDataExtensions::CloneTo(*guest->selectedCharacter, grouped);
    grouped.SetGuildId(3);
    grouped.SetGuildRole(2);
    grouped.SetPartyId(5);
    Answer<Korvane::ResponseSelectCharacterMessage> answer;
    ASSERT_TRUE(
        (guest->ClientSendRequest<Korvane::RequestSelectCharacterMessage, Korvane::ResponseSelectCharacterMessage>(
            190, {"guest2"}, answer.Callback(), 30000, [&](Engine::BinaryWriter& writer) {
                Korvane::PlayerCharacterDataExtensions::SerializeCharacterData(grouped, writer);
                writer.PutInt(0);
            })));
    ASSERT_TRUE(Answered(answer));
    ASSERT_EQ(answer.code, Engine::ResponseCode::Success);
    const auto character = lobbyCharacter(GuestConnection());
    ASSERT_TRUE(character);
    EXPECT_EQ(character->GuildId(), 0);
    EXPECT_EQ(character->GuildRole(), 0);
    EXPECT_EQ(character->PartyId(), 0);
}

}  // namespace lan_host_test

DESCRIBE(lan_host_fixture::TestPlayer, Korvane::PlayerCharacterEntity);
