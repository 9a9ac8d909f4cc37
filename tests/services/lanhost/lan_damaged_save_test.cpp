#include "lan_game_fixture.h"

#include "services/lanhost/storage_save_data.h"

#include "game/character/persistent_character_files.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/save_files.h"
#include "game/character/save_surrogates.h"
#include "game/character/storage_ids.h"
#include "game/character/summon_buffs_save_data.h"
#include "support/logged_errors.h"

#include <fstream>
#include <iterator>

namespace lan_damaged_save_test {

using namespace lan_host_fixture;

class LanDamagedSaveTest : public LanGameTest {
protected:
    std::vector<char> Bytes(const std::string& name) const
    {
        std::ifstream in(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    /// A player storage of `id` holding one item, written whole and then cut in half as a crash or a bad disk
    /// leaves it; gives the bytes the file is left with.
    std::vector<char> DamagedStorage(const std::string& id)
    {
        Korvane::StorageSaveData storage;
        Korvane::CharacterItem item;
        item.id = "kept-" + id;
        item.dataId = 11;
        item.level = 1;
        item.amount = 5;
        storage.storageItems.push_back({Korvane::StorageType::Player, id, item});
        storage.SavePersistentData(id);
        return CutInHalf(Korvane::StorageSaveData::FileName(id));
    }

    /// Cut in half, with no good copy left beside it.
    std::vector<char> CutInHalf(const std::string& name)
    {
        std::vector<char> bytes = Bytes(name);
        bytes.resize(bytes.size() / 2);
        std::ofstream(folder / name, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
        std::filesystem::remove(Korvane::SaveFiles::LastGoodCopyOf(folder / name));
        return bytes;
    }

    /// The file of `id` given another id inside, under its old name.
    void RenameCharacter(const std::string& id, const std::string& newId)
    {
        Korvane::PlayerCharacterData character;
        const std::string name = Korvane::PlayerCharacterDataExtensions::PersistentCharacterFileName(id);
        Korvane::PlayerCharacterDataExtensions::LoadPersistentCharacterData(character, (folder / name).string());
        character.SetId(newId);
        Korvane::SurrogateSelector selector;
        Korvane::SurrogateSelectorExtension::AddAllEngineValueSurrogates(selector);
        Korvane::PlayerCharacterDataExtensions::AddAllCharacterRelatesDataSurrogate(selector);
        Korvane::SaveFiles::Write(folder / name, Korvane::SerializeSaveFile(character, selector));
    }

    /// A summon buffs file of `id` that is not one.
    std::vector<char> DamagedSummonBuffs(const std::string& id)
    {
        const std::string name = Korvane::SummonBuffsSaveData::FileName(id);
        std::ofstream(folder / name, std::ios::binary) << "not a save file";
        return Bytes(name);
    }
};

/// A character whose storage or summon buffs file cannot be read, or whose disk cannot tell whether they are there, is
/// refused with the lobby's error; the selection before it stays, the files stay as they were through the game and
/// its saves, and the character chosen before plays.
TEST_F(LanDamagedSaveTest, AChoiceWhoseFilesCannotBeReadIsRefusedAndTheFilesAreLeftAsTheyAre)
{
    Engine::Testing::ExpectLoggedError("Cannot load");
    SaveCharacter("host1", "field", {7, 0, 8});
    SaveCharacter("guest1", "field", {1, 0, 1});
    SaveCharacter("bram1", "field", {2, 0, 2});
    SaveCharacter("cole1", "field", {2, 0, 2});
    // A character file may hold any id: this one's storage and summon buffs names are too long for the disk, which
    // then cannot tell whether they are there.
    const std::string longId(250, 'd');
    SaveCharacter("long1", "field", {2, 0, 2});
    RenameCharacter("long1", longId);
    const std::vector<char> storage = DamagedStorage("bram1");
    const std::vector<char> buffs = DamagedSummonBuffs("cole1");
    StartBoth();
    Select(*guest, "guest1");
    Select(*host, "host1");
    for (const std::string& id : {std::string("bram1"), std::string("cole1"), longId}) {
        SCOPED_TRACE(id);
        Answer<Korvane::ResponseSelectCharacterMessage> refused;
        ASSERT_TRUE(host->ClientLobbyHandlers->RequestSelectCharacter({id}, refused.Callback()));
        ASSERT_TRUE(Answered(refused));
        EXPECT_EQ(refused.code, Engine::ResponseCode::Error);
        EXPECT_EQ(refused.response.message, Korvane::UITextKeys::UI_ERROR_INVALID_DATA);
        ASSERT_TRUE(host->selectedCharacter);
        EXPECT_EQ(host->selectedCharacter->Id(), "host1");
    }
    EnterGame();
    StepFrames(70, 1.0 / 30);  // an autosave
    host->Save({}, true, true);
    guest->Save({}, true, true);
    SaveSystem().WaitForWrites();
    EXPECT_EQ(Bytes(Korvane::StorageSaveData::FileName("bram1")), storage);
    EXPECT_EQ(Bytes(Korvane::SummonBuffsSaveData::FileName("cole1")), buffs);
}

/// A player storage that stops reading between the choice and the ready report (the report reads it again) stops
/// that client, as one with nothing to report does, instead of leaving it waiting; its file is not written.
TEST_F(LanDamagedSaveTest, AGuestWhoseStorageCannotBeReadWhenItEntersStopsAndTheFileIsLeft)
{
    Engine::Testing::ExpectLoggedError("Cannot load");
    Engine::Testing::ExpectLoggedError("cannot report ready");
    SaveCharacter("host1", "field", {7, 0, 8});
    SaveCharacter("guest1", "field", {1, 0, 1});
    StartBoth();
    Select(*guest, "guest1");
    Select(*host, "host1");
    const std::vector<char> storage = DamagedStorage("guest1");
    EnterGameAsTheGuestStops();
    EXPECT_EQ(SpawnedPlayers(), 1u);
    host->Save({}, true, true);
    SaveSystem().WaitForWrites();
    EXPECT_EQ(Bytes(Korvane::StorageSaveData::FileName("guest1")), storage);
}

/// A world storage file that cannot be read, with no good copy beside it, stops the host with the reason rather than
/// leaving it on its way into the map for ever; the file is not written over by the stopping host's saves.
TEST_F(LanDamagedSaveTest, AWorldThatCannotBeLoadedStopsTheHostAndIsLeftAsItIs)
{
    Engine::Testing::ExpectLoggedError("Cannot load");
    Engine::Testing::ExpectLoggedError("The saved world of map 'field' cannot be loaded");
    SaveCharacter("host1", "field", {7, 0, 8});
    SaveCharacter("guest1", "field", {1, 0, 1});
    const std::string name = Korvane::StorageSaveData::FileName("host1_world");
    std::ofstream(folder / name, std::ios::binary) << "not a save file";
    const std::vector<char> damaged = Bytes(name);
    StartBoth();
    Select(*guest, "guest1");
    Select(*host, "host1");
    struct Listener : Engine::Component {
        std::string reason;
        void OnFailed(const std::string& why) { reason = why; }
    };
    Listener& listener = Engine::CreateObject("listener").AddComponent<Listener>();
    host->onWorldLoadFailed.AddListener(listener, &Listener::OnFailed);
    Answer<Korvane::ResponseEnterGameMessage> answer;
    ASSERT_TRUE(host->ClientLobbyHandlers->RequestEnterGame({}, answer.Callback()));
    ASSERT_TRUE(Answered(answer));
    host->EnterGame(answer.response);
    ASSERT_TRUE(StepUntil([&] { return !listener.reason.empty(); }));
    EXPECT_TRUE(StepUntil([&] { return !host->IsServer() && !guest->IsClient(); }));
    EXPECT_EQ(SpawnedPlayers(), 0u);
    SaveSystem().WaitForWrites();
    EXPECT_EQ(Bytes(name), damaged);
}

}  // namespace lan_damaged_save_test
