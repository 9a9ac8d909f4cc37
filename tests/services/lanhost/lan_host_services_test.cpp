/*
 * Exercises the storage, guild, party, bank, cash shop and gacha services of a LAN host with one
 * host player and one guest. Requests go out through the client handlers of either side, frames
 * are stepped until the answer arrives, and the answer is then compared with the state the server
 * holds. Play has to run first in a test, because it brings both players in and fills the two
 * entity references. Those references are the server's view of the players, so a change made on
 * them still has to travel before the guest's own copy shows it. Some tests write straight into
 * the server's storage or request tables to reach states that would take many messages to build.
 */
#include "lan_game_fixture.h"

#include "services/lanhost/lan_rpg_server_currency_message_handlers.h"
#include "services/lanhost/lan_rpg_server_guild_message_handlers.h"
#include "services/lanhost/lan_rpg_server_party_message_handlers.h"
#include "services/lanhost/lan_rpg_server_storage_handlers.h"

#include "game/character/persistent_character_files.h"

#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/character/storage_ids.h"
#include "game/data/items/cash_shop.h"
#include "game/data/items/usable_items.h"
#include "game/entities/npc/npc_entity.h"
#include "game/entities/npc/player_character_npc_action_component.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/records/guild_request_records.h"
#include "game/network/records/party_request_records.h"
#include "game/network/records/shop_request_records.h"
#include "game/network/records/storage_request_records.h"
#include "game/rules/default_gameplay_rule.h"
#include "game/rules/guild_data.h"
#include "game/rules/inventory_type.h"
#include "game/rules/party_data.h"
#include "game/rules/social_system_setting.h"
#include "game/world/safe_area.h"
#include "game/world/storage_entity.h"

#include "engine/net/network_identity.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"

#include <set>
#include <utility>

namespace lan_host_services_test {

using namespace lan_host_fixture;
using Engine::ResponseCode;
using Korvane::UITextKeys;
namespace Soft = Korvane::PlayerCharacterDataExtensions;

/// A character record with an identity, as the user handlers keep it.
class PlainCharacter : public Engine::Object, public Korvane::PlayerCharacterData {};

/// Host and guest spawned on the field, with one stackable item in the data and free guild creation.
class LanServicesTest : public LanGameTest {
protected:
    // The base set-up comes first because it provides the game instance whose settings are changed
    // here.
    void SetUp() override
    {
        LanGameTest::SetUp();
        // With no weight limit, a move or reward cannot be refused for weight, which leaves the
        // rule under test as the reason for a refusal.
        instance->noInventoryWeightLimit = true;
        social = Engine::DataAsset::Create<Korvane::SocialSystemSetting>("social");
        // Characters can found a guild without being given currency first, so the bank amounts in
        // the guild test start from known numbers.
        social->createGuildRequiredSoftCurrency = 0;
        instance->socialSystemSetting = social;
        instance->gameplayRule = Engine::DataAsset::Create<Korvane::DefaultGameplayRule>("rule");
        scrap = Engine::DataAsset::Create<Korvane::JunkItem>("scrap");
        // The usual test amount of 5 fits into a single stack, which is why the tests can read
        // slot 0 and expect the whole amount there.
        scrap->maxStack = 10;
        Korvane::GameInstance::Items().insert_or_assign(scrap->DataId(), scrap);
    }

    void TearDown() override
    {
        // The managers stop inside the base tear-down while the item tables are still filled. The
        // tables are static and are emptied afterwards so that the next test starts without these
        // entries.
        LanGameTest::TearDown();
        Korvane::GameInstance::Items().clear();
        Korvane::GameInstance::CashShopItems().clear();
        Korvane::GameInstance::Gachas().clear();
    }

    void Play()
    {
        // Both characters must be registered on the host before they are looked up; earlier, the
        // lookups would give empty references.
        EnterBoth();
        hostEntity = Registered(*host, "host1");
        guestEntity = Registered(*host, "guest1");
    }

    /// Sends one request and waits for its answer.
    template <class Response, class Send>
    std::pair<std::optional<ResponseCode>, Response> Ask(const Send& send)
    {
        // Uses EXPECT rather than ASSERT because the function returns a value. When no answer
        // arrives within the frame limit, the code stays empty, so a later comparison with Success
        // or Error fails as well.
        Answer<Response> answer;
        EXPECT_TRUE(send(answer.Callback()));
        EXPECT_TRUE(Answered(answer));
        return {answer.code, answer.response};
    }

    Korvane::LanRpgServerStorageHandlers& Storages()
    {
        // The cast reaches members of the concrete service, such as the two tables of open
        // storages, which the tests read and fill directly.
        return *host->ServerStorageHandlers.As<Korvane::LanRpgServerStorageHandlers>();
    }

    // Gives null when the guild is unknown, which is how the tests see that it was disbanded. A
    // pointer obtained earlier refers to the server's own object and shows later changes such as
    // deposits.
    std::shared_ptr<Korvane::GuildData> Guild(std::int32_t id)
    {
        std::shared_ptr<Korvane::GuildData> guild;
        host->ServerGuildHandlers->TryGetGuild(id, guild);
        return guild;
    }

    Korvane::RequestMoveItemToStorageMessage MoveToStorage(Korvane::StorageType type, const std::string& owner)
    {
        Korvane::RequestMoveItemToStorageMessage request;
        request.storageType = type;
        request.storageOwnerId = owner;
        // Takes 2 items from slot 0, so a test must have put at least that many there. With 5 in
        // the slot, a successful move leaves 3 behind. The storage index of -1 names no particular
        // slot on the receiving side.
        request.inventoryItemIndex = 0;
        request.inventoryItemAmount = 2;
        request.storageItemIndex = -1;
        request.inventoryType = Korvane::InventoryType::NonEquipItems;
        return request;
    }

    Engine::Ref<Korvane::SocialSystemSetting> social;
    Engine::Ref<Korvane::JunkItem> scrap;
    Engine::Ref<Korvane::BasePlayerCharacterEntity> hostEntity;
    Engine::Ref<Korvane::BasePlayerCharacterEntity> guestEntity;
};

TEST_F(LanServicesTest, StoragesOpenByTheAccessRuleAndItemsMoveOnlyIntoStoragesThePlayerMayUse)
{
    using Korvane::StorageType;
    // First shows a refused opening, then a repeated one, then moves by both players. The host's
    // own protected storage is the permitted case, and the guest's four attempts are the forbidden
    // ones.
    Play();
    auto& clientStorage = host->ClientStorageHandlers;
    // The host plays as a client of its own server, and the storage service lists its open
    // storages under this connection id.
    const Engine::ConnectionId hostConnection = host->LocalClientConnectionId();

    // A player storage outside a safe area: the answer itself is the refusal, and nothing is opened.
    auto [refusedCode, refused] = Ask<Korvane::ResponseOpenStorageMessage>(
        [&](auto callback) { return clientStorage->RequestOpenStorage({StorageType::Player}, callback); });
    EXPECT_EQ(refusedCode, ResponseCode::Error);
    EXPECT_EQ(refused.message, UITextKeys::UI_ERROR_CANNOT_ACCESS_STORAGE);
    EXPECT_FALSE(Storages().IsStorageOpenFor(hostConnection, {StorageType::Player, "host1"}));

    // The client names just the type when opening; the server completes it with the requesting
    // character's id. The test builds the full id itself to look into the server's tables.
    const Korvane::StorageId hostStorage(StorageType::Protected, "host1");
    for (int i = 0; i < 2; ++i) {
        auto [code, opened] = Ask<Korvane::ResponseOpenStorageMessage>(
            [&](auto callback) { return clientStorage->RequestOpenStorage({StorageType::Protected}, callback); });
        EXPECT_EQ(code, ResponseCode::Success) << static_cast<int>(opened.message);
    }
    // Opened twice, listed once.
    EXPECT_EQ(Storages().userUsingStorages[hostConnection].size(), 1u);
    // The service keeps open storages twice, by connection and by storage. Both lists must agree,
    // since a double entry in one of them would survive a single close.
    EXPECT_EQ(Storages().usingStorageClients[hostStorage].size(), 1u);

    // Five pieces go in and the request moves two, so the storage must hold 2 and the inventory 3
    // afterwards.
    hostEntity->NonEquipItems().Add(Korvane::CharacterItem::Create(scrap->DataId(), 1, 5));
    auto [movedCode, moved] = Ask<Korvane::ResponseMoveItemToStorageMessage>([&](auto callback) {
        return clientStorage->RequestMoveItemToStorage(MoveToStorage(StorageType::Protected, "host1"), callback);
    });
    // Stops the test on failure, because the next check reads the first storage item and an empty
    // list has none.
    ASSERT_EQ(movedCode, ResponseCode::Success) << static_cast<int>(moved.message);
    EXPECT_EQ(Storages().GetStorageItems(hostStorage).front().amount, 2);
    EXPECT_EQ(hostEntity->NonEquipItems().Get(0).amount, 3);

    // The guest may touch neither the host's storages, nor its own player storage outside a safe area, nor a
    // building storage it did not open through the building.
    guestEntity->NonEquipItems().Add(Korvane::CharacterItem::Create(scrap->DataId(), 1, 5));
    struct Case {
        StorageType type;
        std::string owner;
    };
    // The second and third cases share a type but differ in owner: one fails on ownership, the
    // other because the guest stands outside a safe area. The last names a building that was never
    // opened for this connection.
    for (const Case& c : {Case{StorageType::Protected, "host1"}, Case{StorageType::Player, "host1"},
                          Case{StorageType::Player, "guest1"}, Case{StorageType::Building, "b1"}}) {
        // Names the owner and type in a failure message, since all four cases run through the same
        // checks.
        SCOPED_TRACE(c.owner + " " + std::to_string(static_cast<int>(c.type)));
        auto [code, answer] = Ask<Korvane::ResponseMoveItemToStorageMessage>([&](auto callback) {
            return guest->ClientStorageHandlers->RequestMoveItemToStorage(MoveToStorage(c.type, c.owner), callback);
        });
        EXPECT_EQ(code, ResponseCode::Error);
        EXPECT_EQ(answer.message, UITextKeys::UI_ERROR_CANNOT_ACCESS_STORAGE);
    }
    // Still 5 after four refusals. A request that took the items before checking access would show
    // 3 or less here.
    EXPECT_EQ(guestEntity->NonEquipItems().Get(0).amount, 5);

    // The request carries no storage id. Only the protected storage is open for the host at this
    // point, and it has to be closed by the server's own record of it.
    auto [closeCode, closed] = Ask<Korvane::ResponseCloseStorageMessage>(
        [&](auto callback) { return clientStorage->RequestCloseStorage({}, callback); });
    EXPECT_EQ(closeCode, ResponseCode::Success);
    // One more frame passes after the answer before the table is read, so closing work that runs
    // with the frame is done too.
    StepFrame();
    EXPECT_TRUE(Storages().userUsingStorages[hostConnection].empty());
    EXPECT_FALSE(Storages().IsStorageOpenFor(hostConnection, hostStorage));
}

TEST_F(LanServicesTest, AChangedPlayerStorageReachesItsOwnerAlsoWhenNotOpen)
{
    // Shows that access to a player storage depends on the safe area and not on having opened it,
    // and that the owner is sent the new contents all the same.
    Play();
    // The guest's connection holds a plain record that stands in a safe area.
    const Engine::ConnectionId guestConnection = GuestConnection();
    std::string removedId, removedUser;
    // The spawned entity must leave the user table first, so that the plain record can take over
    // the same connection.
    ASSERT_TRUE(host->ServerUserHandlers->RemovePlayerCharacter(guestConnection, removedId, removedUser));
    Engine::Ref<PlainCharacter> record = Engine::MakeShared<PlainCharacter>();
    // The ids equal those of the guest, so the owner named in the move request matches the
    // character that the server finds for the connection.
    record->SetId("guest1");
    record->SetUserId("guest1");
    record->SetCharacterName("name of guest1");
    record->SetCurrentHp(100);
    // For a plain record the area is just a name, and setting it is enough to count as standing in
    // a safe area.
    record->SetCurrentSafeArea("camp");
    record->NonEquipItems().Add(Korvane::CharacterItem::Create(scrap->DataId(), 1, 5));
    ASSERT_TRUE(
        host->ServerUserHandlers->AddPlayerCharacter(guestConnection, record.As<Korvane::IPlayerCharacterData>()));

    auto [code, answer] = Ask<Korvane::ResponseMoveItemToStorageMessage>([&](auto callback) {
        return guest->ClientStorageHandlers->RequestMoveItemToStorage(
            MoveToStorage(Korvane::StorageType::Player, "guest1"), callback);
    });
    ASSERT_EQ(code, ResponseCode::Success) << static_cast<int>(answer.message);
    // The move leaves the storage closed. The items that reach the guest next therefore do not
    // come from being listed as someone who has it open.
    EXPECT_FALSE(Storages().IsStorageOpenFor(guestConnection, {Korvane::StorageType::Player, "guest1"}));
    // The guest saves this copy with its character, whose inventory now lacks the two moved items.
    ASSERT_TRUE(StepUntil([&] { return !guest->selectedCharacterStorageItems.empty(); }));
    // Two of five moved: the guest's copy of the storage shows 2 and the record on the server
    // keeps 3.
    EXPECT_EQ(guest->selectedCharacterStorageItems.front().amount, 2);
    EXPECT_EQ(record->NonEquipItems().Get(0).amount, 3);
}

TEST_F(LanServicesTest, AStorageOpenedThroughItsBuildingClosesWhenThePlayerWalksAwayOrTheBuildingGoes)
{
    // Compares three open storages: one whose building moves out of reach, one whose building is
    // destroyed and one without any building. Only the last may remain open.
    Play();
    const Engine::ConnectionId hostConnection = host->LocalClientConnectionId();
    // Builds a storage entity and enters it as open for the host without sending a request. The
    // entry goes into both tables, by storage and by connection, because the service expects them
    // to mirror each other.
    const auto openThrough = [&](const std::string& id, glm::vec3 at) {
        Engine::SceneObject& object = Engine::CreateObject("box " + id);
        object.AddComponent<Engine::NetworkIdentity>();
        auto& box = object.AddComponent<Korvane::StorageEntity>();
        box.SetId(id);
        // The reach is 3, so a box at distance 1 is usable and one at distance 10 is not.
        box.activatableDistance = 3;
        object.GetTransform().SetPosition(at);
        const Engine::Ref<Korvane::IActivatableEntity> entity(box);
        const Korvane::StorageId storageId(Korvane::StorageType::Building, id);
        Korvane::UserUsingStorageData entry;
        entry.Id = storageId;
        // Marks the entry as bound to its building, so that the service closes it when the entity
        // is gone or out of reach. Without this mark the later checks for closing would have
        // nothing to act on.
        entry.RequireEntity = true;
        entry.Entity = entity;
        Storages().usingStorageClients[storageId].push_back(hostConnection);
        Storages().userUsingStorages[hostConnection].push_back(entry);
        return Engine::Ref<Korvane::StorageEntity>(box);
    };
    const glm::vec3 here = hostEntity->CurrentPosition();
    const Engine::Ref<Korvane::StorageEntity> near = openThrough("near", here + glm::vec3(1, 0, 0));
    const Engine::Ref<Korvane::StorageEntity> doomed = openThrough("doomed", here + glm::vec3(0, 0, 1));
    // A storage opened by request has no building and stays open however far the player goes.
    const Korvane::StorageId own(Korvane::StorageType::Protected, "host1");
    // The empty entity reference is what makes this storage independent of distance.
    Storages().OpenStorage(hostConnection, *hostEntity, {}, own);
    ASSERT_TRUE(Storages().IsStorageOpenFor(hostConnection, own));

    // Both boxes stay in reach for 60 frames and must remain open. This shows that the closing
    // seen later comes from the change and not simply from time passing.
    StepFrames(60);
    EXPECT_TRUE(Storages().IsStorageOpenFor(hostConnection, {Korvane::StorageType::Building, "near"}));
    EXPECT_TRUE(Storages().IsStorageOpenFor(hostConnection, {Korvane::StorageType::Building, "doomed"}));

    // The whole scene object is destroyed, which leaves the stored entity reference pointing at
    // something that no longer exists.
    Engine::Destroy(doomed->Owner());
    // Moving the box stands in for the player walking off: the distance grows from 1 to 10, past
    // the reach of 3.
    near->Owner().GetTransform().SetPosition(here + glm::vec3(10, 0, 0));
    StepFrames(60);
    EXPECT_FALSE(Storages().IsStorageOpenFor(hostConnection, {Korvane::StorageType::Building, "near"}));
    EXPECT_FALSE(Storages().IsStorageOpenFor(hostConnection, {Korvane::StorageType::Building, "doomed"}));
    EXPECT_TRUE(Storages().IsStorageOpenFor(hostConnection, own));
    // The closed entries are removed from the list, not merely reported as closed, so one of three
    // is left.
    EXPECT_EQ(Storages().userUsingStorages[hostConnection].size(), 1u);
}

/// What the host changes in a guest's holdings (a pick-up, a drop, a move into the guest's lockers) is in the guest's
/// own character file as soon as the guest has it, not only at the next save of the timer: a guest cut off then does
/// not come back with what the host took or gave.
TEST_F(LanServicesTest, AGuestSavesItsCharacterAsSoonAsTheHostChangesWhatItHolds)
{
    // Changes the guest's inventory on the host twice, up to 5 and down to 2, and compares the
    // guest's file with what the guest holds each time.
    Play();
    guest->autoSaveDuration = 1e9f;  // only the change itself saves
    SaveSystem().WaitForWrites();
    // Reads the character anew from disk at each call, after pending writes are finished, so it
    // never reports a value held in memory. Amounts are summed over all stacks of the item.
    const auto scrapInFile = [&] {
        SaveSystem().WaitForWrites();
        Korvane::PlayerCharacterData saved;
        Soft::LoadPersistentCharacterDataById(saved, "guest1");
        int amount = 0;
        for (const Korvane::CharacterItem& item : saved.NonEquipItems().ToVector())
            amount += item.dataId == scrap->DataId() ? item.amount : 0;
        return amount;
    };
    // Counts on the guest's own copy of its character, not on the host's entity. When the guest
    // has no character at the moment, the empty list gives 0 instead of a failure.
    const auto scrapHeld = [&] {
        const Engine::Ref<Korvane::BasePlayerCharacterEntity> own = guest->LocalPlayerCharacterEntity();
        int amount = 0;
        for (const Korvane::CharacterItem& item :
             own ? own->NonEquipItems().ToVector() : std::vector<Korvane::CharacterItem>())
            amount += item.dataId == scrap->DataId() ? item.amount : 0;
        return amount;
    };
    // Confirms the starting point, so a later 5 in the file can come from nothing but the change
    // below.
    ASSERT_EQ(scrapInFile(), 0);
    // The item is added on the host's side and has to be synchronised before the guest can save
    // it.
    guestEntity->NonEquipItems().Add(Korvane::CharacterItem::Create(scrap->DataId(), 1, 5));
    // No further frames are stepped between this wait and the file check. The save must therefore
    // have been started by the time the guest is seen to hold the items.
    ASSERT_TRUE(StepUntil([&] { return scrapHeld() == 5; }));
    EXPECT_EQ(scrapInFile(), 5) << "picked up";
    // Works on a copy, so lowering its amount changes nothing yet. Writing it back with Set is
    // what puts the change into the synchronised list.
    Korvane::CharacterItem fewer = guestEntity->NonEquipItems().Get(0);
    fewer.amount = 2;
    guestEntity->NonEquipItems().Set(0, fewer);
    ASSERT_TRUE(StepUntil([&] { return scrapHeld() == 2; }));
    EXPECT_EQ(scrapInFile(), 2) << "dropped";
}

TEST_F(LanServicesTest, AnNpcOpensThePlayerStorageThroughTheStorageServiceWhichSendsWhatItHolds)
{
    // Follows one storage through refusal, opening and closing, looking at both the server's table
    // and what the client has been shown.
    Play();
    const Engine::ConnectionId hostConnection = host->LocalClientConnectionId();
    Korvane::StorageId lockers;
    // The id is worked out from the character by the same component that later asks to open the
    // storage, so both refer to one storage.
    ASSERT_TRUE(hostEntity->NpcAction->TryGetStorageId(Korvane::StorageType::Player, lockers));
    // The items are placed while the storage is closed, so the client can learn of them only
    // through the opening.
    Storages().SetStorageItems(lockers, {Korvane::CharacterItem::Create(scrap->DataId(), 1, 4)});
    Engine::SceneObject& object = Engine::CreateObject("lockers keeper");
    object.AddComponent<Engine::NetworkIdentity>();
    auto& keeper = object.AddComponent<Korvane::NpcEntity>();
    // As with the boxes, a reach of 3 makes distance 1 usable and distance 10 too far.
    keeper.activatableDistance = 3;
    const glm::vec3 here = hostEntity->CurrentPosition();
    object.GetTransform().SetPosition(here + glm::vec3(1, 0, 0));
    const Engine::Ref<Engine::Object> npc = Engine::Ref<Korvane::NpcEntity>(keeper);
    // Returns null while the client has no such storage open and a list, possibly empty, once it
    // has. The entry can vanish with any step, so the pointer is fetched again for each check and
    // not kept.
    const auto shown = [&]() -> const std::vector<Korvane::CharacterItem>* {
        const auto& opened = Korvane::GameInstance::OpenedStorages();
        const auto found = opened.find(lockers.GetId());
        return found == opened.end() ? nullptr : &found->second.second;
    };

    // Outside a safe area the service refuses and the client is shown nothing.
    hostEntity->NpcAction->OpenStorage(npc, lockers);
    // Gives a message to the client time to arrive, so finding nothing shown means that nothing
    // was sent and not that it is still on its way.
    StepFrames(10);
    EXPECT_FALSE(Storages().IsStorageOpenFor(hostConnection, lockers));
    EXPECT_EQ(shown(), nullptr);

    // In the camp it opens for this connection, bound to the NPC, and the client holds its items.
    Engine::SceneObject& camp = Engine::CreateObject("camp");
    // The entity gets a real safe area component here, while the plain record in an earlier test
    // needs only the area's name.
    hostEntity->SetSafeArea(Engine::Ref<Korvane::SafeArea>(camp.AddComponent<Korvane::SafeArea>()));
    hostEntity->NpcAction->OpenStorage(npc, lockers);
    // Checked without stepping a frame: the server opens the storage within the call. The client's
    // view needs frames and is waited for below.
    EXPECT_TRUE(Storages().IsStorageOpenFor(hostConnection, lockers));
    // Both parts are needed, since the storage may be shown as open before its items have arrived.
    ASSERT_TRUE(StepUntil([&] { return shown() && !shown()->empty(); }));
    EXPECT_EQ(shown()->front().dataId, scrap->DataId());
    EXPECT_EQ(shown()->front().amount, 4);

    // Walking away from the NPC closes it on both sides.
    object.GetTransform().SetPosition(here + glm::vec3(10, 0, 0));
    // Waits for the client's view to close first; by then the server must have dropped its entry
    // too.
    ASSERT_TRUE(StepUntil([&] { return shown() == nullptr; }));
    EXPECT_FALSE(Storages().IsStorageOpenFor(hostConnection, lockers));
}

TEST_F(LanServicesTest, ConversionConsumesInputsAndReturnsProductsThatDoNotFit)
{
    // Runs three conversions in a row on 4 pieces of scrap. The order matters, because each one
    // works with what the one before it left.
    Play();
    auto bolt = Engine::DataAsset::Create<Korvane::JunkItem>("bolt");
    bolt->maxStack = 10;
    Korvane::GameInstance::Items().insert_or_assign(bolt->DataId(), bolt);
    const Korvane::StorageId storage(Korvane::StorageType::Protected, "host1");
    Storages().SetStorageItems(storage, {Korvane::CharacterItem::Create(scrap->DataId(), 1, 4)});

    // Each entry reads as input item, input amount, product, product amount. The first wants 9 of
    // 4 and is passed over, leaving 4. The second turns 3 into 2 bolts and leaves 1. The third
    // uses up that last piece for an id that no item has.
    auto task = Storages().ConvertStorageItems(storage, {{scrap->DataId(), 9, bolt->DataId(), 1},
                                                         {scrap->DataId(), 3, bolt->DataId(), 2},
                                                         {scrap->DataId(), 1, 999999, 1}});
    StepFrame();
    ASSERT_TRUE(task.IsDone());
    // The result holds products that found no room. Two bolts fit into the storage, so it is
    // empty, and the unknown product does not appear in it either.
    EXPECT_TRUE(task.GetResult().empty());
    // Nine were missing, three became two bolts, and the last input went for an item that does not exist.
    std::int32_t scraps = 0, bolts = 0;
    // Adds up amounts by item instead of reading fixed slots, so the check does not depend on
    // where the products were placed or on emptied slots.
    for (const auto& item : Storages().GetStorageItems(storage)) {
        if (item.dataId == scrap->DataId())
            scraps += item.amount;
        if (item.dataId == bolt->DataId())
            bolts += item.amount;
    }
    EXPECT_EQ(scraps, 0);
    EXPECT_EQ(bolts, 2);
}

TEST_F(LanServicesTest, AGuildIsCreatedJoinedBankedHandedOverAndDisbanded)
{
    // Takes one guild through its whole life. The steps build on each other: the guest's role, the
    // bank balance and above all who leads the guild carry over from one part to the next.
    Play();
    auto [shortCode, tooShort] = Ask<Korvane::ResponseCreateGuildMessage>(
        [&](auto callback) { return host->ClientGuildHandlers->RequestCreateGuild({"W"}, callback); });
    EXPECT_EQ(tooShort.message, UITextKeys::UI_ERROR_GUILD_NAME_TOO_SHORT);
    auto [createCode, created] = Ask<Korvane::ResponseCreateGuildMessage>(
        [&](auto callback) { return host->ClientGuildHandlers->RequestCreateGuild({"Wolves"}, callback); });
    ASSERT_EQ(createCode, ResponseCode::Success) << static_cast<int>(created.message);
    const std::int32_t guildId = hostEntity->GuildId();
    // The service numbers guilds with a static counter, which after a creation stands at the id
    // just given out.
    EXPECT_EQ(guildId, Korvane::LanRpgServerGuildMessageHandlers::Id);
    // Role 0 is the leader's, and the founder receives it.
    EXPECT_EQ(hostEntity->GuildRole(), 0);

    // The invitation must be on record at the server before the guest accepts, as the acceptance
    // refers to it by guild and inviter.
    auto [inviteCode, invited] = Ask<Korvane::ResponseSendGuildInvitationMessage>(
        [&](auto callback) { return host->ClientGuildHandlers->RequestSendGuildInvitation({"guest1"}, callback); });
    ASSERT_EQ(inviteCode, ResponseCode::Success);
    Korvane::RequestAcceptGuildInvitationMessage accept;
    accept.guildId = guildId;
    accept.inviterId = "host1";
    auto [acceptCode, accepted] = Ask<Korvane::ResponseAcceptGuildInvitationMessage>(
        [&](auto callback) { return guest->ClientGuildHandlers->RequestAcceptGuildInvitation(accept, callback); });
    EXPECT_EQ(acceptCode, ResponseCode::Success);
    EXPECT_EQ(accepted.message, UITextKeys::UI_GUILD_INVITATION_ACCEPTED);
    // Kept for the rest of the test. It is the server's own object, so balance and roles read
    // through it are always current.
    const auto guild = Guild(guildId);
    ASSERT_TRUE(guild);
    EXPECT_EQ(guestEntity->GuildId(), guildId);
    // The new member holds the member role, not the leader's.
    EXPECT_EQ(guestEntity->GuildRole(), guild->LowestMemberRole());
    EXPECT_NE(guestEntity->GuildRole(), 0);

    // Any member may use the bank, up to what is there.
    Soft::SetCharacterSoftCurrency(*guestEntity, 100);
    Korvane::RequestDepositGuildSoftCurrencyMessage deposit;
    deposit.softCurrency = 40;
    auto [depositCode, deposited] = Ask<Korvane::ResponseDepositGuildSoftCurrencyMessage>(
        [&](auto callback) { return guest->ClientBankHandlers->RequestDepositGuildSoftCurrency(deposit, callback); });
    EXPECT_EQ(depositCode, ResponseCode::Success);
    EXPECT_EQ(guild->softCurrency, 40);
    EXPECT_EQ(Soft::GetCharacterSoftCurrency(*guestEntity), 60);
    // The order matters: 41 is one more than the bank holds and is refused without taking
    // anything, so 40 can still be withdrawn in full and brings the balance to 0.
    for (std::int64_t amount : {41, 40}) {
        Korvane::RequestWithdrawGuildSoftCurrencyMessage withdraw;
        withdraw.softCurrency = amount;
        auto [code, answer] = Ask<Korvane::ResponseWithdrawGuildSoftCurrencyMessage>([&](auto callback) {
            return host->ClientBankHandlers->RequestWithdrawGuildSoftCurrency(withdraw, callback);
        });
        EXPECT_EQ(answer.message,
                  amount == 41 ? UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY_TO_WITHDRAW : UITextKeys::NONE);
    }
    EXPECT_EQ(guild->softCurrency, 0);
    EXPECT_EQ(Soft::GetCharacterSoftCurrency(*hostEntity), 40);

    // A member whose role may not use the storage can neither open it nor move items into it.
    Korvane::GuildRoleData memberRole = guild->GetRole(guild->LowestMemberRole());
    memberRole.canUseStorage = false;
    guild->SetRole(guild->LowestMemberRole(), memberRole);
    // The guest is put into a safe area so that its role is the remaining reason for the refusals
    // that follow.
    guestEntity->SetCurrentSafeArea("camp");
    guestEntity->NonEquipItems().Add(Korvane::CharacterItem::Create(scrap->DataId(), 1, 5));
    auto [openCode, opened] = Ask<Korvane::ResponseOpenStorageMessage>([&](auto callback) {
        return guest->ClientStorageHandlers->RequestOpenStorage({Korvane::StorageType::Guild}, callback);
    });
    EXPECT_EQ(opened.message, UITextKeys::UI_ERROR_CANNOT_ACCESS_STORAGE);
    auto [moveCode, moved] = Ask<Korvane::ResponseMoveItemToStorageMessage>([&](auto callback) {
        return guest->ClientStorageHandlers->RequestMoveItemToStorage(
            MoveToStorage(Korvane::StorageType::Guild, std::to_string(guildId)), callback);
    });
    // The move is refused separately from the opening, since a client could send it without
    // opening the storage first.
    EXPECT_EQ(moved.message, UITextKeys::UI_ERROR_CANNOT_ACCESS_STORAGE);

    // Handing over the lead moves both characters' own roles with it.
    auto [leaderCode, leader] = Ask<Korvane::ResponseChangeGuildLeaderMessage>(
        [&](auto callback) { return host->ClientGuildHandlers->RequestChangeGuildLeader({"guest1"}, callback); });
    ASSERT_EQ(leaderCode, ResponseCode::Success);
    EXPECT_EQ(guestEntity->GuildRole(), 0);
    // The former leader does not lose its place in the guild but drops to the lowest member role.
    EXPECT_EQ(hostEntity->GuildRole(), guild->LowestMemberRole());

    // A share percentage above the setting's maximum is stored as the maximum.
    Korvane::RequestChangeGuildRoleMessage role;
    role.guildRole = 1;
    role.guildRoleData.roleName = "Scout";
    role.guildRoleData.shareExpPercentage = 255;
    // Sent by the guest, who has been the leader since the handover.
    auto [roleCode, roleAnswer] = Ask<Korvane::ResponseChangeGuildRoleMessage>(
        [&](auto callback) { return guest->ClientGuildHandlers->RequestChangeGuildRole(role, callback); });
    ASSERT_EQ(roleCode, ResponseCode::Success);
    EXPECT_EQ(guild->GetRole(1).shareExpPercentage, social->maxShareExpPercentage);

    // The search finds by a part of the name, case aside, and fills only the fields asked for.
    Korvane::RequestFindGuildsMessage find;
    find.guildName = "wol";
    // The limit lies far above the number of guilds, so the single result comes from the name and
    // not from the limit.
    find.limit = 1000;
    find.fieldOptions = Korvane::GuildListFieldOptions::CurrentMembers;
    auto [findCode, found] = Ask<Korvane::ResponseFindGuildsMessage>(
        [&](auto callback) { return host->ClientGuildHandlers->RequestFindGuilds(find, callback); });
    ASSERT_EQ(findCode, ResponseCode::Success);
    ASSERT_EQ(found.guilds.size(), 1u);
    EXPECT_EQ(found.guilds[0].GuildName, "Wolves");
    EXPECT_EQ(found.guilds[0].CurrentMembers, guild->CountMember());
    // The field is left at its default because the request asked for the current member count
    // alone.
    EXPECT_EQ(found.guilds[0].MaxMembers, 0) << "not asked for";
    find.guildName = "bears";
    auto [noneCode, none] = Ask<Korvane::ResponseFindGuildsMessage>(
        [&](auto callback) { return host->ClientGuildHandlers->RequestFindGuilds(find, callback); });
    // Finding no guild is a successful answer with an empty list, not an error.
    EXPECT_EQ(noneCode, ResponseCode::Success);
    EXPECT_TRUE(none.guilds.empty());
    auto [infoCode, info] = Ask<Korvane::ResponseGetGuildInfoMessage>(
        [&](auto callback) { return host->ClientGuildHandlers->RequestGetGuildInfo({guildId}, callback); });
    EXPECT_EQ(infoCode, ResponseCode::Success);
    EXPECT_EQ(info.guild.GuildName, "Wolves");

    // The leader leaving disbands the guild for every online member.
    auto [leaveCode, left] = Ask<Korvane::ResponseLeaveGuildMessage>(
        [&](auto callback) { return guest->ClientGuildHandlers->RequestLeaveGuild({}, callback); });
    EXPECT_EQ(leaveCode, ResponseCode::Success);
    EXPECT_FALSE(Guild(guildId));
    EXPECT_EQ(hostEntity->GuildId(), 0);
    EXPECT_EQ(guestEntity->GuildId(), 0);
}

TEST_F(LanServicesTest, AJoinRequestWaitsForAnAnswerByTheGuildsRulesAndJoinsTheRequester)
{
    using Korvane::SocialCharacterData;
    // Covers a request from asking to answering: repeated, declined, refused for lack of room,
    // accepted, made by someone offline, and taken automatically. The host leads the guild
    // throughout, and the guest is the one who asks.
    Play();
    auto& hostGuilds = host->ClientGuildHandlers;
    auto& guestGuilds = guest->ClientGuildHandlers;
    // Gives direct access to the server's store of open requests, which lets the test add some for
    // characters that have no connection.
    Korvane::GuildJoinRequests& requests =
        host->ServerGuildMessageHandlers.As<Korvane::LanRpgServerGuildMessageHandlers>()->JoinRequests();
    auto [createCode, created] = Ask<Korvane::ResponseCreateGuildMessage>(
        [&](auto callback) { return hostGuilds->RequestCreateGuild({"Wolves"}, callback); });
    ASSERT_EQ(createCode, ResponseCode::Success);
    const std::int32_t guildId = hostEntity->GuildId();
    const auto guild = Guild(guildId);
    const auto ask = [&](std::int32_t id) {
        return Ask<Korvane::ResponseSendGuildRequestMessage>(
            [&](auto callback) { return guestGuilds->RequestSendGuildRequest({id}, callback); });
    };
    // Accepting and declining use different message types; this returns just the message of
    // either, so that both can be compared in the same way.
    const auto answer = [&](bool accept, const std::string& requesterId) {
        Korvane::RequestAcceptGuildRequestMessage request;
        request.requesterId = requesterId;
        if (accept)
            return Ask<Korvane::ResponseAcceptGuildRequestMessage>(
                       [&](auto callback) { return hostGuilds->RequestAcceptGuildRequest(request, callback); })
                .second.message;
        Korvane::RequestDeclineGuildRequestMessage decline;
        decline.requesterId = requesterId;
        return Ask<Korvane::ResponseDeclineGuildRequestMessage>(
                   [&](auto callback) { return hostGuilds->RequestDeclineGuildRequest(decline, callback); })
            .second.message;
    };
    // Takes the sending side as a parameter, because the same question must give the leader a list
    // and the guest a refusal.
    const auto pending = [&](auto& sender) {
        return Ask<Korvane::ResponseGetGuildRequestsMessage>(
            [&](auto callback) { return sender->RequestGetGuildRequests({0, 50}, callback); });
    };
    // Asks the server for the number of waiting requests as the host sees it.
    const auto badge = [&] {
        return Ask<Korvane::ResponseGuildRequestNotificationMessage>(
                   [&](auto callback) { return hostGuilds->RequestGuildRequestNotification({}, callback); })
            .second.notificationCount;
    };

    // No guild has been created under this id, so the request fails before anything is stored.
    EXPECT_EQ(ask(guildId + 100).second.message, UITextKeys::UI_ERROR_GUILD_NOT_FOUND);
    auto [askCode, asked] = ask(guildId);
    EXPECT_EQ(askCode, ResponseCode::Success);
    EXPECT_EQ(asked.message, UITextKeys::UI_GUILD_REQUESTED);
    // Asking twice is an error and must not store a second request, which is why the count below
    // stays at 1.
    auto [againCode, again] = ask(guildId);
    EXPECT_EQ(againCode, ResponseCode::Error);
    EXPECT_EQ(again.message, UITextKeys::UI_ERROR_GUILD_REQUEST_ALREADY_SENT);
    EXPECT_EQ(guestEntity->GuildId(), 0) << "asking is not joining";
    EXPECT_EQ(badge(), 1);
    auto [listCode, list] = pending(hostGuilds);
    ASSERT_EQ(listCode, ResponseCode::Success);
    ASSERT_EQ(list.guildRequests.size(), 1u);
    EXPECT_EQ(list.guildRequests[0].id, "guest1");
    EXPECT_EQ(pending(guestGuilds).second.message, UITextKeys::UI_ERROR_GUILD_NOT_FOUND) << "not the guest's guild";

    // A decline removes the request; answering it again finds none.
    EXPECT_EQ(answer(false, "guest1"), UITextKeys::UI_GUILD_REQUEST_DECLINED);
    EXPECT_EQ(badge(), 0);
    EXPECT_EQ(answer(false, "guest1"), UITextKeys::UI_ERROR_GUILD_REQUEST_NOT_FOUND);
    // Accepting after a decline finds nothing either, so a declined character cannot be let in by
    // a late answer.
    EXPECT_EQ(answer(true, "guest1"), UITextKeys::UI_ERROR_GUILD_REQUEST_NOT_FOUND);

    // A full guild may decline but not accept; with room again the same request is taken.
    EXPECT_EQ(ask(guildId).second.message, UITextKeys::UI_GUILD_REQUESTED);
    // The host alone already fills a guild of one. The limit is read when a request is answered,
    // so changing it here affects the guild that already exists.
    social->maxGuildMember = 1;
    EXPECT_EQ(badge(), 1) << "a full guild still sees its requests";
    EXPECT_EQ(answer(true, "guest1"), UITextKeys::UI_ERROR_GUILD_MEMBER_REACHED_LIMIT);
    // That the decline succeeds also shows that the refused acceptance left the request in place.
    EXPECT_EQ(answer(false, "guest1"), UITextKeys::UI_GUILD_REQUEST_DECLINED);
    EXPECT_EQ(badge(), 0);
    // A declined character may ask again. With the limit back at 50, the request made while the
    // guild was full is then accepted.
    EXPECT_EQ(ask(guildId).second.message, UITextKeys::UI_GUILD_REQUESTED);
    social->maxGuildMember = 50;
    EXPECT_EQ(answer(true, "guest1"), UITextKeys::UI_GUILD_REQUEST_ACCEPTED);
    EXPECT_EQ(guestEntity->GuildId(), guildId);
    EXPECT_EQ(guestEntity->GuildRole(), guild->LowestMemberRole());
    EXPECT_TRUE(guild->IsMember("guest1"));
    // Accepting removes the request, so it cannot be answered a second time.
    EXPECT_TRUE(requests.Of(guildId).empty());
    // The guest now belongs to a guild, and asking even that same guild is refused on this ground.
    EXPECT_EQ(ask(guildId).second.message, UITextKeys::UI_ERROR_JOINED_ANOTHER_GUILD);
    // The member's role may not invite: it neither sees nor answers requests.
    EXPECT_EQ(pending(guestGuilds).second.message, UITextKeys::UI_ERROR_CANNOT_DECLINE_GUILD_REQUEST);

    // Requests of characters who are not online: one joined another guild since, the other joins when accepted.
    auto other = std::make_shared<Korvane::GuildData>(guildId + 1, "Bears", "bear",
                                                      Korvane::SocialSystemSetting::DefaultGuildMemberRoles());
    // This character belongs to the second guild while its request to the first is still open, as
    // happens when someone joins elsewhere in the meantime.
    other->AddMember(SocialCharacterData{.id = "taken"});
    host->ServerGuildHandlers->SetGuild(other->id, other);
    // Stored directly because neither character has a connection to send a request from. One of
    // them asks both guilds, so that accepting it in one can be seen to clear the other.
    requests.Add(guildId, SocialCharacterData{.id = "taken"});
    requests.Add(guildId, SocialCharacterData{.id = "drifter", .characterName = "Drifter"});
    requests.Add(other->id, SocialCharacterData{.id = "drifter"});
    EXPECT_EQ(answer(true, "taken"), UITextKeys::UI_ERROR_CHARACTER_JOINED_ANOTHER_GUILD);
    // The request is dropped although the acceptance failed, as it could not succeed while the
    // character stays in the other guild.
    EXPECT_FALSE(requests.Has(guildId, "taken"));
    EXPECT_EQ(answer(true, "drifter"), UITextKeys::UI_GUILD_REQUEST_ACCEPTED);
    EXPECT_TRUE(guild->IsMember("drifter"));
    EXPECT_FALSE(requests.Has(other->id, "drifter")) << "its requests elsewhere go";

    // A guild that takes anyone who asks takes the requester at once.
    auto [leaveCode, left] = Ask<Korvane::ResponseLeaveGuildMessage>(
        [&](auto callback) { return guestGuilds->RequestLeaveGuild({}, callback); });
    ASSERT_EQ(leaveCode, ResponseCode::Success);
    auto [autoCode, autoSet] = Ask<Korvane::ResponseChangeGuildAutoAcceptRequestsMessage>(
        [&](auto callback) { return hostGuilds->RequestChangeGuildAutoAcceptRequests({true}, callback); });
    ASSERT_EQ(autoCode, ResponseCode::Success);
    // The answer says accepted instead of requested, and the guild id is set without the host
    // doing anything.
    EXPECT_EQ(ask(guildId).second.message, UITextKeys::UI_GUILD_REQUEST_ACCEPTED);
    EXPECT_EQ(guestEntity->GuildId(), guildId);

    // The leader leaving disbands the guild, and its requests with it.
    requests.Add(guildId, SocialCharacterData{.id = "late"});
    auto [disbandCode, disbanded] = Ask<Korvane::ResponseLeaveGuildMessage>(
        [&](auto callback) { return hostGuilds->RequestLeaveGuild({}, callback); });
    ASSERT_EQ(disbandCode, ResponseCode::Success);
    EXPECT_TRUE(requests.Of(guildId).empty());
}

TEST_F(LanServicesTest, APartyIsJoinedKickedFromAndDisbanded)
{
    // Takes a party through joining, kicking and disbanding, and ends with an invitation that
    // outlives its party.
    Play();
    // The counter is static and may already have moved in earlier tests of the same process, so
    // the new id is compared with the value read here and not with a fixed number.
    const std::int32_t before = Korvane::LanRpgServerPartyMessageHandlers::Id;
    // The two values set the sharing of experience and of items. They differ so that a mix-up
    // between them would show below.
    auto [createCode, created] = Ask<Korvane::ResponseCreatePartyMessage>(
        [&](auto callback) { return host->ClientPartyHandlers->RequestCreateParty({true, false}, callback); });
    ASSERT_EQ(createCode, ResponseCode::Success) << static_cast<int>(created.message);
    const std::int32_t partyId = hostEntity->PartyId();
    EXPECT_EQ(partyId, before + 1);
    std::shared_ptr<Korvane::PartyData> party;
    // The pointer refers to the server's party and is used again after the kick to see that the
    // member is gone.
    ASSERT_TRUE(host->ServerPartyHandlers->TryGetParty(partyId, party));
    EXPECT_TRUE(party->shareExp);
    EXPECT_FALSE(party->shareItem);

    // The acceptance names the party and the inviter, both of which must fit the invitation sent
    // just before it.
    const auto inviteAndAccept = [&] {
        auto [inviteCode, invited] = Ask<Korvane::ResponseSendPartyInvitationMessage>(
            [&](auto callback) { return host->ClientPartyHandlers->RequestSendPartyInvitation({"guest1"}, callback); });
        EXPECT_EQ(inviteCode, ResponseCode::Success);
        Korvane::RequestAcceptPartyInvitationMessage accept;
        accept.partyId = partyId;
        accept.inviterId = "host1";
        return Ask<Korvane::ResponseAcceptPartyInvitationMessage>(
            [&](auto callback) { return guest->ClientPartyHandlers->RequestAcceptPartyInvitation(accept, callback); });
    };
    auto [acceptCode, accepted] = inviteAndAccept();
    EXPECT_EQ(accepted.message, UITextKeys::UI_PARTY_INVITATION_ACCEPTED);
    EXPECT_EQ(guestEntity->PartyId(), partyId);

    Korvane::RequestKickMemberFromPartyMessage kick;
    // The guest tries to remove the leader first. The refusal names the leader as the reason, and
    // the party stays as it was for the kick that follows.
    kick.memberId = "host1";
    auto [selfCode, self] = Ask<Korvane::ResponseKickMemberFromPartyMessage>(
        [&](auto callback) { return guest->ClientPartyHandlers->RequestKickMemberFromParty(kick, callback); });
    EXPECT_EQ(self.message, UITextKeys::UI_ERROR_CANNOT_KICK_PARTY_LEADER);
    kick.memberId = "guest1";
    auto [kickCode, kicked] = Ask<Korvane::ResponseKickMemberFromPartyMessage>(
        [&](auto callback) { return host->ClientPartyHandlers->RequestKickMemberFromParty(kick, callback); });
    EXPECT_EQ(kickCode, ResponseCode::Success);
    // A kick has to clear both sides: the party id on the character and the entry in the member
    // list.
    EXPECT_EQ(guestEntity->PartyId(), 0);
    EXPECT_FALSE(party->IsMember("guest1"));

    // Disbanded before the invitation is answered: the party is gone.
    auto [inviteCode, invited] = Ask<Korvane::ResponseSendPartyInvitationMessage>(
        [&](auto callback) { return host->ClientPartyHandlers->RequestSendPartyInvitation({"guest1"}, callback); });
    EXPECT_EQ(inviteCode, ResponseCode::Success);
    // The host leads the party, so its leaving disbands it while the guest's invitation is still
    // unanswered.
    auto [leaveCode, left] = Ask<Korvane::ResponseLeavePartyMessage>(
        [&](auto callback) { return host->ClientPartyHandlers->RequestLeaveParty({}, callback); });
    EXPECT_EQ(leaveCode, ResponseCode::Success);
    EXPECT_EQ(hostEntity->PartyId(), 0);
    Korvane::RequestAcceptPartyInvitationMessage late;
    // Uses the id remembered from the creation, as the host's own party id is already 0.
    late.partyId = partyId;
    late.inviterId = "host1";
    auto [lateCode, lateAnswer] = Ask<Korvane::ResponseAcceptPartyInvitationMessage>(
        [&](auto callback) { return guest->ClientPartyHandlers->RequestAcceptPartyInvitation(late, callback); });
    EXPECT_EQ(lateAnswer.message, UITextKeys::UI_ERROR_PARTY_NOT_FOUND);
}

TEST_F(LanServicesTest, TheUserBankChecksAmountsBeforeAnythingAndCanBeSwitchedOff)
{
    // Moves currency between the character and its user account, starting with 70 on the
    // character.
    Play();
    Soft::SetCharacterSoftCurrency(*guestEntity, 70);
    // Gives just the message of the answer, with NONE standing for a deposit that went through.
    const auto deposit = [&](std::int64_t amount) {
        Korvane::RequestDepositUserSoftCurrencyMessage request;
        request.softCurrency = amount;
        return Ask<Korvane::ResponseDepositUserSoftCurrencyMessage>([&](auto callback) {
                   return guest->ClientBankHandlers->RequestDepositUserSoftCurrency(request, callback);
               })
            .second.message;
    };
    // Zero and negative amounts get a different message than an amount that is too large. The sign
    // is checked before the balance, since a deposit of -5 would otherwise pass a plain comparison
    // with 70.
    EXPECT_EQ(deposit(0), UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY);
    EXPECT_EQ(deposit(-5), UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY);
    // One more than the character has is refused, and the exact 70 goes through below, which fixes
    // the limit at the full balance.
    EXPECT_EQ(deposit(71), UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY_TO_DEPOSIT);
    EXPECT_EQ(deposit(70), UITextKeys::NONE);
    EXPECT_EQ(Soft::GetCharacterSoftCurrency(*guestEntity), 0);
    EXPECT_EQ(Soft::GetUserSoftCurrency(*guestEntity), 70);

    Korvane::RequestWithdrawUserSoftCurrencyMessage withdraw;
    withdraw.softCurrency = 30;
    EXPECT_EQ(Ask<Korvane::ResponseWithdrawUserSoftCurrencyMessage>([&](auto callback) {
                  return guest->ClientBankHandlers->RequestWithdrawUserSoftCurrency(withdraw, callback);
              }).second.message,
              UITextKeys::NONE);
    // Of the 70 in the account, 30 come back to the character.
    EXPECT_EQ(Soft::GetCharacterSoftCurrency(*guestEntity), 30);

    // The character still has 30 and could afford a deposit of 10, so the refusal comes from the
    // switched mode. The mode is read with each request and works without restarting the host.
    instance->softCurrencyStoreMode = Korvane::SoftCurrencyStoreMode::UserSoftCurrencyOnly;
    EXPECT_EQ(deposit(10), UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE);
}

TEST_F(LanServicesTest, CashShopPurchasesPayOnceGiveEveryUnitAndRefuseWhatCannotBeRight)
{
    // Tries four purchases that must cost nothing, then one of three units whose price and rewards
    // are counted.
    Play();
    auto offer = Engine::DataAsset::Create<Korvane::CashShopItem>("offer");
    // One unit costs 2 hard currency and gives 50 soft currency and one piece of scrap. No soft
    // price is set, which one of the refusals relies on.
    offer->sellPriceHardCurrency = 2;
    offer->receiveSoftCurrency = 50;
    offer->receiveItems.push_back({scrap, 1, 1});
    Korvane::GameInstance::CashShopItems().insert_or_assign(offer->DataId(), offer);
    // Plenty for each case: even 20000 units at 2 would cost 40000. None of the refusals can
    // therefore be due to a lack of currency.
    Korvane::PlayerCharacterDataExtensions::SetUserHardCurrency(*guestEntity, 1000000);

    const auto buy = [&](Korvane::CashShopItemCurrencyType type, std::int32_t amount) {
        Korvane::RequestCashShopBuyMessage request;
        request.dataId = offer->DataId();
        request.currencyType = type;
        request.amount = amount;
        return Ask<Korvane::ResponseCashShopBuyMessage>(
            [&](auto callback) { return guest->ClientCashShopHandlers->RequestCashShopBuy(request, callback); });
    };
    using Type = Korvane::CashShopItemCurrencyType;
    struct Refusal {
        const char* what;
        Type type;
        std::int32_t amount;
        UITextKeys expected;
    };
    // The currency types differ on purpose: 7 is no known type, while soft currency is a known
    // type that this offer has no price for. That is why the two give different messages.
    for (const Refusal& r :
         {Refusal{"no units", Type::HardCurrency, 0, UITextKeys::UI_ERROR_INVALID_DATA},
          Refusal{"a currency type that does not exist", static_cast<Type>(7), 1, UITextKeys::UI_ERROR_INVALID_DATA},
          Refusal{"no soft price", Type::SoftCurrency, 1, UITextKeys::UI_ERROR_INVALID_ITEM_DATA},
          Refusal{"more units than one purchase may make", Type::HardCurrency, 20000,
                  UITextKeys::UI_ERROR_INVALID_DATA}}) {
        SCOPED_TRACE(r.what);
        auto [code, answer] = buy(r.type, r.amount);
        EXPECT_EQ(code, ResponseCode::Error);
        EXPECT_EQ(answer.message, r.expected);
        // Checked after each case, so a charge made before a refusal is found at the case that
        // caused it.
        EXPECT_EQ(guestEntity->UserCurrencies().hardCurrency, 1000000);
    }

    auto [code, bought] = buy(Type::HardCurrency, 3);
    ASSERT_EQ(code, ResponseCode::Success);
    // The answer carries the soft currency of one unit, 50, while the character is credited for
    // all three, as the last check shows.
    EXPECT_EQ(bought.rewardSoftCurrency, 50);
    // Each unit is listed as an item of its own and not merged into one stack of three.
    ASSERT_EQ(bought.rewardItems.size(), 3u);
    std::set<std::int32_t> seeds;
    for (const auto& item : bought.rewardItems)
        seeds.insert(item.randomSeed);
    // A set keeps equal values once, so three entries mean three different seeds. Items copied
    // from a single one would share theirs.
    EXPECT_EQ(seeds.size(), 3u);
    // Three units at 2 each cost 6, charged once.
    EXPECT_EQ(guestEntity->UserCurrencies().hardCurrency, 1000000 - 6);
    // Three times 50 soft currency makes 150.
    EXPECT_EQ(Soft::GetCharacterSoftCurrency(*guestEntity), 150);
}

TEST_F(LanServicesTest, AMultipleGachaCostsItsPriceOnceForAllItsDraws)
{
    // Opens ten draws for a single price and then tries again with too little left.
    Play();
    auto gacha = Engine::DataAsset::Create<Korvane::Gacha>("gacha");
    // The price of 900 covers all ten draws. Charged per draw it would come to 9000, far more than
    // the 1000 the host is given.
    gacha->multipleModeOpenPrice = 900;
    gacha->multipleModeOpenCount = 10;
    // With a single entry each draw yields the same item, so the number of rewards does not depend
    // on chance.
    Korvane::ItemRandomByWeight entry;
    entry.item = scrap;
    entry.maxAmount = 1;
    entry.randomWeight = 1;
    gacha->randomItems.push_back(entry);
    Korvane::GameInstance::Gachas().insert_or_assign(gacha->DataId(), gacha);
    Korvane::PlayerCharacterDataExtensions::SetUserHardCurrency(*hostEntity, 1000);

    Korvane::RequestOpenGachaMessage request;
    request.dataId = gacha->DataId();
    request.openMode = Korvane::GachaOpenMode::Multiple;
    auto [code, opened] = Ask<Korvane::ResponseOpenGachaMessage>(
        [&](auto callback) { return host->ClientGachaHandlers->RequestOpenGacha(request, callback); });
    ASSERT_EQ(code, ResponseCode::Success);
    // Ten rewards are listed for ten draws, although ten pieces would fit into one stack.
    EXPECT_EQ(opened.rewardItems.size(), 10u);
    EXPECT_EQ(hostEntity->UserCurrencies().hardCurrency, 100);
    auto [poorCode, poor] = Ask<Korvane::ResponseOpenGachaMessage>(
        [&](auto callback) { return host->ClientGachaHandlers->RequestOpenGacha(request, callback); });
    EXPECT_EQ(poor.message, UITextKeys::UI_ERROR_NOT_ENOUGH_HARD_CURRENCY);
    // The remaining 100 is below the price of 900, and the refused attempt leaves it untouched.
    EXPECT_EQ(hostEntity->UserCurrencies().hardCurrency, 100);
}

}  // namespace lan_host_services_test
