/*
 * Exercises the lobby and user-content handlers of a manager started offline as a single-player
 * game. A request goes out through a handler with an Answer callback, frames are stepped until the
 * callback has run, and the test then checks the response, the manager's selected character and,
 * for saved data, what the save system or the data folder holds. Character saves may still be
 * pending when an answer arrives, so tests wait for writes before reading them back. Tests that
 * fill the static GameInstance tables clear them again, so that later tests in the same process
 * don't see the entries.
 */
#include "lan_host_fixture.h"

#include "services/lanhost/lan_rpg_user_content_handlers.h"

#include "services/lanhost/guild_save_data.h"
#include "services/lanhost/storage_save_data.h"

#include "game/character/persistent_character_files.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/save_files.h"
#include "game/character/storage_ids.h"
#include "game/character/summon_buffs_save_data.h"
#include "game/character/unlockable_content.h"
#include "game/character/world_save_data.h"
#include "game/data/player_cosmetics.h"
#include "game/network/records/shop_request_records.h"

#include <map>
#include <set>

namespace lan_lobby_test {

using namespace lan_host_fixture;
using Korvane::GameStartType;

class LanLobbyTest : public LanHostTest {
protected:
    // Leaves every test with a connected client. If an assertion fails here, GoogleTest skips the
    // test body, so the tests can use `manager` and `lobby` without checking them for null.
    void SetUp() override
    {
        LanHostTest::SetUp();
        manager = &MakeManager("offline", GameStartType::SinglePlayer);
        manager->StartLobby();
        ASSERT_TRUE(StepUntil([&] { return manager->IsClientConnected(); }));
        lobby = manager->ClientLobbyHandlers.Get();
    }

    // Asks for the character list and returns the ids in the order of the answer, also handing out
    // the selected id when a pointer is given. It uses EXPECT rather than ASSERT because a fatal
    // assertion can't be used in a function that returns a value; a request without an answer
    // therefore shows up as a failure plus an empty list.
    std::vector<std::string> ListedIds(std::string* selected = nullptr)
    {
        Answer<Korvane::ResponseCharactersMessage> answer;
        EXPECT_TRUE(lobby->RequestCharacters({}, answer.Callback()));
        EXPECT_TRUE(Answered(answer));
        std::vector<std::string> ids;
        for (const auto& character : answer.response.characters)
            ids.push_back(character->Id());
        if (selected)
            *selected = answer.response.selectedCharacterId;
        return ids;
    }

    TestLanManager* manager = nullptr;
    Korvane::IClientLobbyHandlers* lobby = nullptr;
};

// Sends the same creation twice and then saves one character with an unusable body. Three
// characters end up in the save system, but the list may hold only the two created ones.
TEST_F(LanLobbyTest, CreatedCharactersAreListedWhileUnusableFilesAreLeftOut)
{
    Korvane::RequestCreateCharacterMessage create;
    create.characterName = "Ash";
    create.dataId = survivor->DataId();
    create.entityId = PlayerAsset;
    for (int i = 0; i < 2; ++i) {
        Answer<Korvane::ResponseCreateCharacterMessage> answer;
        ASSERT_TRUE(lobby->RequestCreateCharacter(create, answer.Callback()));
        EXPECT_FALSE(answer.code) << "answers come on the next frame, never inside the call";
        ASSERT_TRUE(Answered(answer));
        EXPECT_EQ(answer.code, Engine::ResponseCode::Success);
        // Success comes without the character itself; the test learns the new ids from the list
        // request further down.
        EXPECT_FALSE(answer.response.characterData);
    }
    SaveSystem().WaitForWrites();
    // A file whose body no template serves any more.
    Korvane::PlayerCharacterData stray;
    stray.SetId("stray");
    stray.SetDataId(survivor->DataId());
    // The data id stays a valid one, so the entity id, one past the known player asset, is the
    // only reason to leave this character out.
    stray.SetEntityId(PlayerAsset + 1);
    SaveSystem().SaveCharacter(stray);
    SaveSystem().WaitForWrites();

    std::string selected;
    const std::vector<std::string> ids = ListedIds(&selected);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);
    // The request carries no id, and both characters share a name, so distinct 32-character ids
    // must be made while the request is handled.
    for (const std::string& id : ids)
        EXPECT_EQ(id.size(), 32u);
    // Loads everything, the stray included, which proves that the file exists and was filtered out
    // of the list rather than never written. The selected id is compared with the first of these
    // three, not with the first of the two listed.
    const auto all = SaveSystem().LoadCharacters();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(selected, all.front()->Id());

    Answer<Korvane::ResponseCharactersFromPresetMessage> presets;
    ASSERT_TRUE(lobby->RequestAllCharactersAndPresets({}, presets.Callback()));
    ASSERT_TRUE(Answered(presets));
    // Locations count from zero in list order: the second character sits at location 1, and two
    // characters give the unlocked locations 0 and 1.
    ASSERT_EQ(presets.response.presetLocations.size(), 2u);
    EXPECT_EQ(presets.response.presetLocations[1].characterId, ids[1]);
    EXPECT_EQ(presets.response.presetLocations[1].location, 1);
    EXPECT_EQ(presets.response.unlockedPresetLocations, (std::vector<std::int32_t>{0, 1}));
}

// Follows the appearance, the whole numbers and the fractions of one creation request through the
// save and back out of the character list.
TEST_F(LanLobbyTest, ChoicesMadeOnTheCreationPageAreSavedWithTheCharacter)
{
    Korvane::RequestCreateCharacterMessage create;
    create.characterName = "Wren";
    create.dataId = survivor->DataId();
    create.entityId = PlayerAsset;
    create.appearances.head = 7;
    // The page keeps one entry a key, but a repeated key must not make two saved entries.
    create.publicInts = {{101, 2}, {102, 1}, {101, 3}};
    // Both values are exact in binary floating point, so the comparison at the end can ask for
    // equality without a tolerance.
    create.publicFloats = {{201, 0.25f}, {202, -0.5f}};
    Answer<Korvane::ResponseCreateCharacterMessage> answer;
    ASSERT_TRUE(lobby->RequestCreateCharacter(create, answer.Callback()));
    ASSERT_TRUE(Answered(answer));
    ASSERT_EQ(answer.code, Engine::ResponseCode::Success);
    SaveSystem().WaitForWrites();

    Answer<Korvane::ResponseCharactersMessage> listed;
    ASSERT_TRUE(lobby->RequestCharacters({}, listed.Callback()));
    ASSERT_TRUE(Answered(listed));
    // Fatal on purpose: calling front() on an empty vector is undefined.
    ASSERT_EQ(listed.response.characters.size(), 1u);
    // The reference points into the answer, so `listed` has to outlive it.
    const Korvane::PlayerCharacterData& character = *listed.response.characters.front();
    EXPECT_EQ(character.Appearances().head, 7);
    std::vector<Korvane::CharacterDataInt32> ints;
    for (int i = 0; i < character.PublicInts().Count(); ++i)
        ints.push_back(character.PublicInts().Get(i));
    // Key 101 was sent with 2 and later with 3. It comes back once, with the later value, and
    // still ahead of 102.
    EXPECT_EQ(ints, (std::vector<Korvane::CharacterDataInt32>{{101, 3}, {102, 1}}));
    std::vector<Korvane::CharacterDataFloat32> floats;
    for (int i = 0; i < character.PublicFloats().Count(); ++i)
        floats.push_back(character.PublicFloats().Get(i));
    EXPECT_EQ(floats, (std::vector<Korvane::CharacterDataFloat32>{{201, 0.25f}, {202, -0.5f}}));
}

// Walks through a selection that fails, one that succeeds, and then the deletion of both
// characters while a save is still pending.
TEST_F(LanLobbyTest, SelectingAndDeletingKeepTheSelectionTrue)
{
    SaveCharacter("keep1", "field", {0, 0, 0});
    SaveCharacter("gone1", "field", {0, 0, 0});

    Answer<Korvane::ResponseSelectCharacterMessage> missing;
    ASSERT_TRUE(lobby->RequestSelectCharacter({"nobody"}, missing.Callback()));
    ASSERT_TRUE(Answered(missing));
    EXPECT_EQ(missing.code, Engine::ResponseCode::Error);
    EXPECT_EQ(missing.response.message, Korvane::UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND);
    // A failed selection must leave the manager with no selected character, not with an empty one.
    EXPECT_FALSE(manager->selectedCharacter);

    Answer<Korvane::ResponseSelectCharacterMessage> chosen;
    ASSERT_TRUE(lobby->RequestSelectCharacter({"gone1"}, chosen.Callback()));
    ASSERT_TRUE(Answered(chosen));
    EXPECT_EQ(chosen.code, Engine::ResponseCode::Success);
    ASSERT_TRUE(manager->selectedCharacter);
    EXPECT_EQ(manager->selectedCharacter->Id(), "gone1");

    // Deleting another character keeps the selection; deleting the selected one ends it with its storage list.
    manager->selectedCharacterStorageItems.resize(2);
    // A save of the character that has not reached the disk yet must not bring its file back after the deletion.
    Korvane::PlayerCharacterData late;
    // Works on a clone so that raising the level doesn't alter the manager's own selected
    // character.
    Korvane::PlayerCharacterDataExtensions::CloneTo(*manager->selectedCharacter, late);
    late.SetLevel(late.Level() + 1);
    // The save set stays open across both deletions, which keeps the late save pending until
    // EndSaveSet. The list is asked for only after that, when a wrongly kept save would have
    // brought "gone1" back.
    SaveSystem().BeginSaveSet();
    SaveSystem().SaveCharacter(late);
    // The order matters: "gone1" is selected, so deleting "keep1" first must leave the selection
    // in place, and deleting "gone1" second must end it.
    for (const char* id : {"keep1", "gone1"}) {
        Answer<Korvane::ResponseDeleteCharacterMessage> deleted;
        ASSERT_TRUE(lobby->RequestDeleteCharacter({id, ""}, deleted.Callback()));
        ASSERT_TRUE(Answered(deleted));
        EXPECT_EQ(deleted.code, Engine::ResponseCode::Success);
        EXPECT_EQ(static_cast<bool>(manager->selectedCharacter), std::string(id) == "keep1");
    }
    SaveSystem().EndSaveSet();
    EXPECT_TRUE(manager->selectedCharacterStorageItems.empty());
    EXPECT_TRUE(ListedIds().empty());
}

/// Deleting a character takes its own file with its last good copy and nothing else: its storage, summon buffs and
/// worlds stay, a character whose id starts with the deleted one's keeps all of its own, and an id that would reach
/// outside the data folder deletes nothing.
TEST_F(LanLobbyTest, DeletingACharacterRemovesItsOwnFileOnly)
{
    // Names the files that may belong to one id: the character itself, its storage, summon buffs,
    // two worlds, the storage under the id with "_world" added, and the guild file.
    const auto filesOf = [](const std::string& id) {
        return std::vector<std::string>{Korvane::PlayerCharacterDataExtensions::PersistentCharacterFileName(id),
                                        Korvane::StorageSaveData::FileName(id),
                                        Korvane::SummonBuffsSaveData::FileName(id),
                                        Korvane::WorldSaveData::FileName(id, "field"),
                                        Korvane::WorldSaveData::FileName(id, "town"),
                                        Korvane::StorageSaveData::FileName(id + "_world"),
                                        Korvane::GuildSaveData::FileName(id)};
    };
    for (const std::string id : {"gone1", "gone10", "keep1"}) {
        SaveCharacter(id, "field", {0, 0, 0});
        // SaveCharacter has already written a real character file, so only the missing names are
        // filled with three dummy bytes. Overwriting the real file would make the character
        // unreadable and spoil the count of listed characters at the end.
        for (const std::string& name : filesOf(id))
            if (!std::filesystem::exists(folder / name))
                Korvane::SaveFiles::WriteWithCopy(Korvane::SaveFiles::PathOf(name), {1, 2, 3});
    }
    // Only the last good copy of this one is left, as after a save cut short.
    std::filesystem::remove(folder / Korvane::StorageSaveData::FileName("gone1"));
    // Outside the data folder, where a crafted id would point.
    const std::filesystem::path outside = folder.parent_path() / (folder.filename().string() + "-outside.sav");
    Korvane::SaveFiles::WriteWithCopy(outside, {1});

    // With a data folder called `data`, the file outside is `data-outside.sav` beside it and the
    // second id is `../data-outside`, which would lead there if it were joined to the folder
    // unchecked.
    for (const std::string& id : {std::string("gone1"), "../" + folder.filename().string() + "-outside"}) {
        Answer<Korvane::ResponseDeleteCharacterMessage> deleted;
        ASSERT_TRUE(lobby->RequestDeleteCharacter({id, ""}, deleted.Callback()));
        ASSERT_TRUE(Answered(deleted));
        // The answer is Success for both ids, even though the second deletes nothing, so only the
        // files on disk tell the two apart.
        EXPECT_EQ(deleted.code, Engine::ResponseCode::Success) << id;
    }

    // Comparing the full set of names catches a file too many as well as a file too few.
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        left.insert(entry.path().filename().string());
    std::set<std::string> expected;
    for (const std::string id : {"gone1", "gone10", "keep1"})
        for (const std::string& name : filesOf(id)) {
            expected.insert(name);
            expected.insert(Korvane::SaveFiles::LastGoodCopyOf(name).string());
        }
    const std::string gone = Korvane::PlayerCharacterDataExtensions::PersistentCharacterFileName("gone1");
    expected.erase(gone);
    expected.erase(Korvane::SaveFiles::LastGoodCopyOf(gone).string());
    // Only the main name is taken out, because the test removed that file itself; its last good
    // copy must survive the deletion and so stays expected.
    expected.erase(Korvane::StorageSaveData::FileName("gone1"));
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(std::filesystem::exists(outside));
    // This file and its copy lie beside the data folder, not in it, so the test removes them
    // itself.
    std::filesystem::remove(outside);
    std::filesystem::remove(Korvane::SaveFiles::LastGoodCopyOf(outside));
    // "gone10" and "keep1" are left, and both must still load as characters.
    EXPECT_EQ(ListedIds().size(), 2u);
}

/// A new look is written to the named character's own file, and to no other; an id this device does not hold is
/// refused and nothing is written.
TEST_F(LanLobbyTest, ACustomisedLookIsSavedOntoTheNamedCharacterOnly)
{
    SaveCharacter("ada1", "field", {0, 0, 0});
    SaveCharacter("bram1", "field", {0, 0, 0});
    // The selection is set directly to a bare object with just an id. A matching id is thus enough
    // for the new look to reach the selected character in memory as well as the file.
    manager->selectedCharacter = std::make_shared<Korvane::PlayerCharacterData>();
    manager->selectedCharacter->SetId("bram1");

    Korvane::RequestCustomizeCharacterMessage customize;
    customize.characterId = "bram1";
    customize.appearances.headAccessory = 41;
    customize.appearances.upper = 42;
    Answer<Korvane::ResponseCustomizeCharacterMessage> saved;
    ASSERT_TRUE(lobby->RequestCustomizeCharacter(customize, saved.Callback()));
    ASSERT_TRUE(Answered(saved));
    EXPECT_EQ(saved.code, Engine::ResponseCode::Success);
    EXPECT_EQ(manager->selectedCharacter->Appearances().headAccessory, 41) << "the selection is saved again later";

    for (const std::string id : {"nobody", ""}) {
        customize.characterId = id;
        // A value of its own for the refused requests: if one of them were written, 99 would
        // replace the 41 expected for "bram1" or the 0 expected for "ada1".
        customize.appearances.headAccessory = 99;
        Answer<Korvane::ResponseCustomizeCharacterMessage> refused;
        ASSERT_TRUE(lobby->RequestCustomizeCharacter(customize, refused.Callback()));
        ASSERT_TRUE(Answered(refused));
        EXPECT_EQ(refused.code, Engine::ResponseCode::Error) << id;
        EXPECT_EQ(refused.response.message, Korvane::UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND) << id;
    }
    SaveSystem().WaitForWrites();
    std::map<std::string, Korvane::CharacterAppearances> looks;
    for (const auto& character : SaveSystem().LoadCharacters())
        looks[character->Id()] = character->Appearances();
    // Two entries show that no file was made for "nobody" or the empty id. The check comes before
    // the lookups because operator[] would add a blank look for a missing id.
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks["bram1"].headAccessory, 41);
    EXPECT_EQ(looks["bram1"].upper, 42);
    EXPECT_EQ(looks["ada1"].headAccessory, 0);
}

/// A pet is kept in the named character's own file, and only for a character of this device and a pet of the game;
/// refused choices leave every file as it was.
TEST_F(LanLobbyTest, APetChoiceIsSavedOntoTheNamedCharacterOnlyAndOnlyForAPetOfTheGame)
{
    constexpr std::int32_t Dog = 7301;
    // Makes this one id known as a pet of the game; the refused ids below are absent from the
    // table.
    Korvane::GameInstance::RemotePetEntities().insert_or_assign(
        Dog, Korvane::AssetReferencePetEntity("templates/pets/dog.json"));
    SaveCharacter("ada1", "field", {0, 0, 0});
    SaveCharacter("bram1", "field", {0, 0, 0});
    manager->selectedCharacter = std::make_shared<Korvane::PlayerCharacterData>();
    manager->selectedCharacter->SetId("bram1");
    // Waits for the answer before returning, because the callback fills the local `answer`.
    const auto ask = [&](const std::string& characterId, std::int32_t dataId) {
        Answer<Korvane::ResponseSetPetDataIdMessage> answer;
        EXPECT_TRUE(lobby->RequestSetPetDataId({characterId, dataId}, answer.Callback()));
        EXPECT_TRUE(Answered(answer));
        return answer;
    };
    // Reads the pets back from the saved characters, after pending writes, so the checks don't
    // rest on the selected character in memory.
    const auto savedPets = [&] {
        SaveSystem().WaitForWrites();
        std::map<std::string, std::int32_t> pets;
        for (const auto& character : SaveSystem().LoadCharacters())
            pets[character->Id()] = character->PetDataId();
        return pets;
    };

    // Each row breaks one condition and keeps the other valid, so the message shows which check
    // refused it. The negated id guards against a lookup that ignores the sign.
    const struct {
        const char* characterId;
        std::int32_t dataId;
        Korvane::UITextKeys message;
    } refusals[] = {
        {"bram1", 9999, Korvane::UITextKeys::UI_ERROR_CONTENT_NOT_AVAILABLE},  // no such pet in the game
        {"bram1", -Dog, Korvane::UITextKeys::UI_ERROR_CONTENT_NOT_AVAILABLE},
        {"nobody", Dog, Korvane::UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND},  // not a character of this device
        {"", Dog, Korvane::UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(testing::Message() << refusal.characterId << " " << refusal.dataId);
        const auto answer = ask(refusal.characterId, refusal.dataId);
        EXPECT_EQ(answer.code, Engine::ResponseCode::Error);
        EXPECT_EQ(answer.response.message, refusal.message);
    }
    // Neither the selection in memory nor a saved file may have changed after the four refusals.
    EXPECT_EQ(manager->selectedCharacter->PetDataId(), 0);
    EXPECT_EQ(savedPets(), (std::map<std::string, std::int32_t>{{"ada1", 0}, {"bram1", 0}}));

    EXPECT_EQ(ask("bram1", Dog).code, Engine::ResponseCode::Success);
    EXPECT_EQ(manager->selectedCharacter->PetDataId(), Dog) << "the selection is saved again later";
    EXPECT_EQ(savedPets(), (std::map<std::string, std::int32_t>{{"ada1", 0}, {"bram1", Dog}}));

    // Zero means no pet and is accepted although the table has no entry for it.
    EXPECT_EQ(ask("bram1", 0).code, Engine::ResponseCode::Success) << "the pet is sent away";
    EXPECT_EQ(savedPets()["bram1"], 0);
    Korvane::GameInstance::RemotePetEntities().clear();
}

// Covers requests that a local game answers with fixed values, and one that it accepts but leaves
// unanswered.
TEST_F(LanLobbyTest, FixedLocalAnswers)
{
    Answer<Korvane::ResponseMapChannelsMessage> channels;
    // The map id is left empty and the tag is "eu": the single channel names the map "field" by
    // itself and hands the tag back.
    ASSERT_TRUE(lobby->RequestChannels({"", "eu"}, channels.Callback()));
    ASSERT_TRUE(Answered(channels));
    ASSERT_EQ(channels.response.channels.size(), 1u);
    EXPECT_EQ(channels.response.channels[0].mapId, "field");
    EXPECT_EQ(channels.response.channels[0].tag, "eu");
    EXPECT_EQ(channels.response.channels[0].maxConnections, 100);

    Answer<Korvane::ResponseUserHandleMessage> handle;
    ASSERT_TRUE(lobby->RequestUserHandle({}, handle.Callback()));
    ASSERT_TRUE(Answered(handle));
    EXPECT_EQ(handle.response.userHandleData.id, "LOCAL");
    EXPECT_EQ(handle.response.userHandleData.handleName, "Local Player");
    EXPECT_EQ(handle.response.userHandleData.level, 1);

    Answer<Korvane::ResponseMoveToSafeAreaMessage> safeArea;
    ASSERT_TRUE(lobby->RequestMoveToSafeArea(safeArea.Callback()));
    ASSERT_TRUE(Answered(safeArea));
    EXPECT_EQ(safeArea.response.message, Korvane::UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE);

    Answer<Korvane::ResponseCreateUserHandleMessage> never;
    // True here means only that the request was accepted. Other answers come on the next frame, so
    // five frames without a code show that the callback isn't going to run.
    EXPECT_TRUE(lobby->RequestCreateUserHandle({"me"}, never.Callback()));
    StepFrames(5);
    EXPECT_FALSE(never.code);
}

// Content counts as unlocked simply because the game data holds it: the icons registered here and
// the one character class of the fixture.
TEST_F(LanLobbyTest, EveryContentOfTheDataIsUnlocked)
{
    std::vector<Engine::Ref<Korvane::PlayerIcon>> icons;
    for (const char* name : {"skull", "star", "wolf"}) {
        icons.push_back(Engine::DataAsset::Create<Korvane::PlayerIcon>(name));
        Korvane::GameInstance::PlayerIcons().insert_or_assign(icons.back()->DataId(), icons.back());
    }
    auto* contents = manager->ClientUserContentHandlers.Get();
    Answer<Korvane::ResponseAvailableContentsMessage> iconAnswer;
    ASSERT_TRUE(contents->RequestAvailableContents({Korvane::UnlockableContentType::Icon}, iconAnswer.Callback()));
    EXPECT_FALSE(iconAnswer.code);
    ASSERT_TRUE(Answered(iconAnswer));
    ASSERT_EQ(iconAnswer.response.contents.size(), 3u);
    // Compares by position, so the answer has to keep the order in which the icons were created.
    for (std::size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(iconAnswer.response.contents[i].dataId, icons[i]->DataId());
        EXPECT_TRUE(iconAnswer.response.contents[i].unlocked);
        EXPECT_EQ(iconAnswer.response.contents[i].progression, 0);
    }
    // AvailableContents is static and returns at once, so these checks need no callback and no
    // frames. No presets or skins are offered, which gives empty lists rather than errors.
    for (auto type : {Korvane::UnlockableContentType::CharacterPreset, Korvane::UnlockableContentType::Skin})
        EXPECT_TRUE(Korvane::LanRpgClientUserContentHandlers::AvailableContents(type).empty());
    const auto classes =
        Korvane::LanRpgClientUserContentHandlers::AvailableContents(Korvane::UnlockableContentType::CharacterData);
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].dataId, survivor->DataId());

    Answer<Korvane::ResponseUnlockContentMessage> unlock;
    ASSERT_TRUE(contents->RequestUnlockContent({Korvane::UnlockableContentType::Icon, icons[0]->DataId(), ""},
                                               unlock.Callback()));
    ASSERT_TRUE(Answered(unlock));
    EXPECT_EQ(unlock.code, Engine::ResponseCode::Success);
    // An unlock request succeeds but returns a blank record with id 0 and not unlocked, so callers
    // can't read the icon's state from it.
    EXPECT_FALSE(unlock.response.unlockableContent.unlocked);
    EXPECT_EQ(unlock.response.unlockableContent.dataId, 0);
    Korvane::GameInstance::PlayerIcons().clear();
}

// A storage notification counts only when a character is selected, the storage is of the Player
// type and the owner id matches.
TEST_F(LanLobbyTest, OnlyTheSelectedCharactersOwnStorageNotificationIsTaken)
{
    std::vector<Korvane::CharacterItem> items(3);
    manager->NotifyStorageItemsUpdated(Korvane::StorageType::Player, "a1", items);
    EXPECT_TRUE(manager->selectedCharacterStorageItems.empty());
    manager->selectedCharacter = std::make_shared<Korvane::PlayerCharacterData>();
    manager->selectedCharacter->SetId("a1");
    // Each of these two calls gets one thing wrong, first the storage type and then the owner, so
    // each condition is tested alone.
    manager->NotifyStorageItemsUpdated(Korvane::StorageType::Guild, "a1", items);
    manager->NotifyStorageItemsUpdated(Korvane::StorageType::Player, "b2", items);
    EXPECT_TRUE(manager->selectedCharacterStorageItems.empty());
    manager->NotifyStorageItemsUpdated(Korvane::StorageType::Player, "a1", items);
    EXPECT_EQ(manager->selectedCharacterStorageItems.size(), 3u);
}

}  // namespace lan_lobby_test
