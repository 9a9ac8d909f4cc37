/*
 * Checks the server's registry of online characters by itself, then the inventory requests that
 * rely on it. The registry tests call DefaultServerUserHandlers directly and start no server. The
 * request tests run a server and a client, send through the stock client handlers and step frames
 * until the answer arrives. The server finds the requesting character by its connection, so a test
 * must register one under that connection before a request can succeed. Results are then checked
 * twice: in the answer, and on the registered character, which the server changes in place.
 */
#include "network_fixture.h"

#include "engine/assets/data_asset.h"
#include "game/data/damage_element.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_item.h"
#include "game/entities/combat/default_character_reload_component.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client/default_client_request_handlers.h"
#include "game/network/server/default_server_inventory_message_handlers.h"
#include "game/network/server/default_server_user_handlers.h"
#include "game/network/server_user_handlers_extensions.h"
#include "game/rules/default_inventory_manager.h"

#include <gtest/gtest.h>

#include <optional>

namespace Korvane::Testing {

namespace {

// Sets a level and positive HP besides the three identity fields. Tests pass an empty name or user
// id to get an incomplete character.
Engine::Ref<TestCharacter> MakeCharacter(std::string id, std::string userId, std::string name)
{
    Engine::Ref<TestCharacter> character = Engine::MakeShared<TestCharacter>();
    character->SetId(std::move(id));
    character->SetUserId(std::move(userId));
    character->SetCharacterName(std::move(name));
    character->SetLevel(1);
    character->SetCurrentHp(100);
    return character;
}

// The registry takes the interface. The result refers to the same object, so a test sees through
// its own reference what the server changed.
Engine::Ref<IPlayerCharacterData> AsData(const Engine::Ref<TestCharacter>& character)
{
    return character.As<IPlayerCharacterData>();
}

}  // namespace

class OnlineRegistryTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        users = &Engine::CreateObject("services").AddComponent<DefaultServerUserHandlers>();
        // The counts and lookups below assume an empty registry, so it is cleared before each
        // test.
        users->ClearUsersAndPlayerCharacters();
    }

    DefaultServerUserHandlers* users = nullptr;
};

TEST_F(OnlineRegistryTest, RefusesIncompleteCharactersAndASecondCharacterOnOneConnection)
{
    // The three calls lack a name, a user id and the character itself. The count of 0 afterwards
    // shows that a refused call leaves no entry behind.
    EXPECT_FALSE(users->AddPlayerCharacter(1, AsData(MakeCharacter("c1", "u1", ""))));
    EXPECT_FALSE(users->AddPlayerCharacter(1, AsData(MakeCharacter("c1", "", "Ann"))));
    EXPECT_FALSE(users->AddPlayerCharacter(1, {}));
    EXPECT_EQ(users->PlayerCharactersCount(), 0u);

    Engine::Ref<TestCharacter> ann = MakeCharacter("c1", "u1", "Ann");
    EXPECT_TRUE(users->AddPlayerCharacter(1, AsData(ann)));
    // Connection 1 already holds Ann, and a second character is refused, not swapped in. The
    // refusal must also come before the name is indexed, or the lookup of Bob below would succeed.
    EXPECT_FALSE(users->AddPlayerCharacter(1, AsData(MakeCharacter("c2", "u2", "Bob"))));
    Engine::Ref<IPlayerCharacterData> found;
    ASSERT_TRUE(users->TryGetPlayerCharacter(1, found));
    EXPECT_EQ(found->Id(), "c1");
    EXPECT_FALSE(users->TryGetPlayerCharacterByName("Bob", found));

    // Starts at 99, a value that neither lookup gives, to show that a miss writes 0 and does not
    // just leave the variable alone.
    Engine::ConnectionId connectionId = 99;
    EXPECT_FALSE(users->TryGetConnectionId("  ", connectionId));
    EXPECT_EQ(connectionId, 0);
    EXPECT_TRUE(users->TryGetConnectionId("c1", connectionId));
    EXPECT_EQ(connectionId, 1);
}

// A second connection sharing the first's user id and name must not unregister the first when it leaves, and the
// first leaving clears only the entries that held it.
TEST_F(OnlineRegistryTest, LeavingRemovesOnlyTheEntriesThatHoldTheLeavingCharacter)
{
    // The ids differ but the user id and name are equal, so both characters compete for the same
    // entries in those two lookups.
    Engine::Ref<TestCharacter> first = MakeCharacter("c1", "u1", "Ann");
    Engine::Ref<TestCharacter> second = MakeCharacter("c2", "u1", "Ann");
    ASSERT_TRUE(users->AddPlayerCharacter(1, AsData(first)));
    ASSERT_TRUE(users->AddPlayerCharacter(2, AsData(second)));

    std::string characterId, userId;
    ASSERT_TRUE(users->RemovePlayerCharacter(2, characterId, userId));
    EXPECT_EQ(characterId, "c2");
    EXPECT_EQ(userId, "u1");
    Engine::Ref<IPlayerCharacterData> found;
    ASSERT_TRUE(users->TryGetPlayerCharacterByUserId("u1", found));
    // Compares references, because the user id and name are the same for both characters and could
    // not tell them apart.
    EXPECT_EQ(found, AsData(first));
    ASSERT_TRUE(users->TryGetPlayerCharacterByName("Ann", found));
    EXPECT_EQ(found, AsData(first));
    EXPECT_TRUE(users->TryGetPlayerCharacterById("c1", found));

    ASSERT_TRUE(users->RemovePlayerCharacter(1, characterId, userId));
    EXPECT_FALSE(users->TryGetPlayerCharacterByUserId("u1", found));
    EXPECT_FALSE(users->TryGetPlayerCharacterByName("Ann", found));
    // A second removal finds nothing and also empties characterId, which still held "c1" from the
    // call before.
    EXPECT_FALSE(users->RemovePlayerCharacter(1, characterId, userId));
    EXPECT_TRUE(characterId.empty());
}

TEST_F(OnlineRegistryTest, UserIdsStandApartAndCurrencyChangesReachTheOnlineCharacter)
{
    // A user id can be held for a connection before it has a character, which is why the character
    // count stays 0. A second id for the same connection is refused and the first one stays.
    EXPECT_TRUE(users->AddUserId(5, "u5"));
    EXPECT_FALSE(users->AddUserId(5, "other"));
    std::string userId;
    ASSERT_TRUE(users->TryGetUserId(5, userId));
    EXPECT_EQ(userId, "u5");
    EXPECT_EQ(users->PlayerCharactersCount(), 0u);

    Engine::Ref<TestCharacter> rich = MakeCharacter("c5", "u5", "Rich");
    users->AddPlayerCharacter(5, AsData(rich));
    // The character is found by user id and the amount is added to its balance. There is no floor
    // at zero: 0 - 3 gives -3. An unknown user such as "nobody" is passed over without an
    // exception.
    users->ChangeUserHardCurrency("u5", 7);
    users->ChangeUserSoftCurrency("u5", -3);
    users->ChangeUserHardCurrency("nobody", 100);
    EXPECT_EQ(rich->UserCurrencies().hardCurrency, 7);
    EXPECT_EQ(rich->UserCurrencies().softCurrency, -3);

    // Rich is still registered on connection 5 here, so a user id can be removed while its
    // character stays online.
    ASSERT_TRUE(users->RemoveUserId(5, userId));
    EXPECT_FALSE(users->RemoveUserId(5, userId));
    // The default handlers do not support muting by name, and throw even though the named
    // character is online.
    EXPECT_THROW(users->MuteCharacterByName("Rich", 5), std::logic_error);
}

// The typed lookups answer only for a character of the asked kind; the name lookup ends at the character's connection.
TEST_F(OnlineRegistryTest, TypedLookupsFindOnlyTheAskedKind)
{
    // This character is a plain record and not an entity, so one registration can show both
    // outcomes: a lookup for the record type succeeds and one for the entity type fails.
    Engine::Ref<TestCharacter> ann = MakeCharacter("c1", "u1", "Ann");
    ASSERT_TRUE(users->AddPlayerCharacter(7, AsData(ann)));
    Engine::Ref<TestCharacter> asRecord;
    Engine::Ref<BasePlayerCharacterEntity> asEntity;
    EXPECT_TRUE(ServerUserHandlersExtensions::TryGetPlayerCharacter(*users, 7, asRecord));
    EXPECT_EQ(asRecord, ann);
    EXPECT_FALSE(ServerUserHandlersExtensions::TryGetPlayerCharacter(*users, 7, asEntity));
    EXPECT_FALSE(ServerUserHandlersExtensions::TryGetPlayerCharacter(*users, 8, asRecord));
    // The reference held ann until the lookup on connection 8 missed, so a miss clears it.
    EXPECT_FALSE(asRecord);
    EXPECT_TRUE(ServerUserHandlersExtensions::TryGetPlayerCharacterById(*users, "c1", asRecord));
    EXPECT_FALSE(ServerUserHandlersExtensions::TryGetPlayerCharacterById(*users, "", asRecord));
    EXPECT_FALSE(ServerUserHandlersExtensions::TryGetPlayerCharacterByName(*users, "Ann", asEntity));
    EXPECT_TRUE(ServerUserHandlersExtensions::TryGetPlayerCharacterByName(*users, "Ann", asRecord));

    Engine::ConnectionId connectionId = 0;
    EXPECT_TRUE(ServerUserHandlersExtensions::TryGetConnectionIdByName(*users, "Ann", connectionId));
    EXPECT_EQ(connectionId, 7);
    EXPECT_FALSE(ServerUserHandlersExtensions::TryGetConnectionIdByName(*users, "Nobody", connectionId));
    // A miss by name gives -1, whereas TryGetConnectionId gives 0. Callers of the two must not
    // test for the same value.
    EXPECT_EQ(connectionId, -1);
    // Set back to 0 so that the -1 checked next must come from the call with the empty name.
    connectionId = 0;
    EXPECT_FALSE(ServerUserHandlersExtensions::TryGetConnectionIdByName(*users, "", connectionId));
    EXPECT_EQ(connectionId, -1);
}

// A real client sends its inventory requests through the stock sender; the stock handlers answer over the wire.
class InventoryRequestsTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        physical = Engine::DataAsset::Create<DamageElement>("physical");
        physical->GenerateDefaultDamageElement({});
        instance->defaultDamageElement = physical;
        instance->inventoryManager = Engine::DataAsset::Create<DefaultInventoryManager>("inventory_manager");
        // Takes carried weight out of the rules, so that it cannot be the cause of a refusal.
        instance->noInventoryWeightLimit = true;
        auto oneHand = Engine::DataAsset::Create<WeaponType>("one_hand");
        sword = Engine::DataAsset::Create<WeaponItem>("sword");
        sword->weaponType = oneHand;
        std::vector<Engine::Ref<BaseItem>> items{sword};
        // A carried item refers to its definition by data id, so the sword is registered with the
        // game before any character holds one.
        GameInstance::AddItems(items);

        // The callback adds the handlers to the server's own object and sets users and inventory,
        // so both pointers are usable only once MakeServer has returned.
        TestNetworkManager& manager = MakeServer(GameServerType::Game, [&](Engine::SceneObject& object) {
            users = &object.AddComponent<DefaultServerUserHandlers>();
            inventory = &object.AddComponent<DefaultServerInventoryMessageHandlers>();
        });
        users->ClearUsersAndPlayerCharacters();
        manager.ServerUserHandlers = Engine::Ref<IServerUserHandlers>(*users, *users);
        manager.ServerInventoryMessageHandlers = Engine::Ref<IServerInventoryMessageHandlers>(*inventory, *inventory);
        ASSERT_TRUE(manager.StartServer());
        manager.SetMapInfo("field");
        TestNetworkManager& client = MakeClient(
            [&](Engine::SceneObject& object) { sender = &object.AddComponent<DefaultClientInventoryHandlers>(); });
        // The count from before the client starts lets the wait recognise the new connection. The
        // size test stands first, so LastConnection() is asked only once there is one.
        const std::size_t before = server->ConnectionIds().size();
        ASSERT_TRUE(client.StartClient("local", port));
        ASSERT_TRUE(
            StepUntil([&] { return server->ConnectionIds().size() > before && server->IsReady(LastConnection()); }));
        // Kept as the key under which the tests register the character that the client plays.
        connection = LastConnection();
    }

    // Sends a request through the given function, then steps frames until the callback has stored
    // the response code and message key. If no answer comes in time the result is empty, so
    // callers assert on it before reading it. It works for response types that have a message
    // field.
    template <class Response>
    std::optional<std::pair<Engine::ResponseCode, UITextKeys>> Await(
        const std::function<bool(Engine::ResponseHandler<Response>)>& send)
    {
        std::optional<std::pair<Engine::ResponseCode, UITextKeys>> answer;
        EXPECT_TRUE(send([&](Engine::ResponseHandlerData&, Engine::ResponseCode code, const Response& response) {
            answer.emplace(code, response.message);
        }));
        StepUntil([&] { return answer.has_value(); });
        return answer;
    }

    // Asks for the item at index 0 of the carried items to go into the given weapon set. The final
    // false picks the right hand, which is where the test then finds the sword.
    std::optional<std::pair<Engine::ResponseCode, UITextKeys>> EquipSword(std::uint8_t set)
    {
        return Await<ResponseEquipWeaponMessage>([&](Engine::ResponseHandler<ResponseEquipWeaponMessage> callback) {
            return sender->RequestEquipWeapon({0, set, false}, std::move(callback));
        });
    }

    Engine::Ref<DamageElement> physical;
    Engine::Ref<WeaponItem> sword;
    DefaultServerUserHandlers* users = nullptr;
    DefaultServerInventoryMessageHandlers* inventory = nullptr;
    DefaultClientInventoryHandlers* sender = nullptr;
    Engine::ConnectionId connection = Engine::NoConnection;
};

TEST_F(InventoryRequestsTest, EquippingByRequestMovesTheWeaponIntoTheHandOnTheServer)
{
    // The connection is up but no character is registered for it yet. The server answers with an
    // error and does not leave the client waiting.
    auto anonymous = EquipSword(0);
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(anonymous->first, Engine::ResponseCode::Error);
    EXPECT_EQ(anonymous->second, UITextKeys::UI_ERROR_NOT_LOGGED_IN);

    Engine::Ref<TestCharacter> survivor = MakeCharacter("c1", "u1", "Survivor");
    survivor->SetNonEquipItems({CharacterItem::Create(*sword)});
    ASSERT_TRUE(users->AddPlayerCharacter(connection, AsData(survivor)));

    auto equipped = EquipSword(0);
    ASSERT_TRUE(equipped);
    EXPECT_EQ(equipped->first, Engine::ResponseCode::Success);
    EXPECT_EQ(equipped->second, UITextKeys::NONE);
    // Read from the test's own reference, which shows that the server changed the registered
    // character and did not merely report success.
    EXPECT_EQ(survivor->EquipWeapons().rightHand.dataId, sword->DataId());

    // Nothing left at index 0 to equip: the rule's refusal comes back as an error with its key.
    auto again = EquipSword(0);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->first, Engine::ResponseCode::Error);
    EXPECT_NE(again->second, UITextKeys::NONE);
}

TEST_F(InventoryRequestsTest, WeaponSetSwitchFallsBackToTheFirstSetAndGrowsTheSets)
{
    Engine::Ref<TestCharacter> survivor = MakeCharacter("c1", "u1", "Survivor");
    ASSERT_TRUE(users->AddPlayerCharacter(connection, AsData(survivor)));
    const auto switchTo = [&](std::uint8_t set) {
        return Await<ResponseSwitchEquipWeaponSetMessage>(
            [&](Engine::ResponseHandler<ResponseSwitchEquipWeaponSetMessage> callback) {
                return sender->RequestSwitchEquipWeaponSet({set}, std::move(callback));
            });
    };
    auto one = switchTo(1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->first, Engine::ResponseCode::Success);
    EXPECT_EQ(survivor->EquipWeaponSet(), 1);
    // Set 1 is the second set, counted from 0, so at least two must exist after the switch.
    EXPECT_GE(survivor->SelectableWeaponSets().Count(), 2u);
    // Set 5 is out of range, and the switch goes to set 0 instead of staying on set 1. The answer
    // is still Success, so the code alone does not tell a client which set it ended up with.
    auto five = switchTo(5);
    ASSERT_TRUE(five);
    EXPECT_EQ(five->first, Engine::ResponseCode::Success);
    EXPECT_EQ(survivor->EquipWeaponSet(), 0);
}

/// A reload that runs until it is cancelled.
class EndlessReload : public DefaultCharacterReloadComponent {
public:
    bool reloading = true;
    int cancels = 0;
    bool IsReloading() const override { return reloading; }
    // Clears the flag that IsReloading returns, so the switch can go on after the cancel and a
    // later switch finds no reload running. The counter tells one cancel from several.
    void CancelReload() override
    {
        ++cancels;
        reloading = false;
        DefaultCharacterReloadComponent::CancelReload();
    }
};

TEST_F(InventoryRequestsTest, ASwitchOfWeaponSetsCancelsARunningReloadFirst)
{
    Engine::SceneObject& body = Engine::CreateObject("survivor");
    // The reload goes onto the body before the entity does, and the assertion on ReloadComponent
    // below confirms that the entity took this one.
    auto& reload = body.AddComponent<EndlessReload>();
    auto& survivor = body.AddComponent<PlayerCharacterEntity>();
    survivor.SetId("c1");
    survivor.SetUserId("u1");
    survivor.SetCharacterName("Survivor");
    ASSERT_EQ(survivor.ReloadComponent.Get(), static_cast<ICharacterReloadComponent*>(&reload));
    // An entity is registered here in place of a record, as this test needs a character with a
    // reload component.
    ASSERT_TRUE(users->AddPlayerCharacter(connection, Engine::RefTo<IPlayerCharacterData>(survivor)));
    const auto switchTo = [&](std::uint8_t set) {
        return Await<ResponseSwitchEquipWeaponSetMessage>(
            [&](Engine::ResponseHandler<ResponseSwitchEquipWeaponSetMessage> callback) {
                return sender->RequestSwitchEquipWeaponSet({set}, std::move(callback));
            });
    };
    auto first = switchTo(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->first, Engine::ResponseCode::Success) << "the cancelled reload no longer blocks the switch";
    EXPECT_EQ(survivor.EquipWeaponSet(), 1);
    EXPECT_EQ(reload.cancels, 1);
    // The first switch left reloading false, so this one must succeed without another call to
    // CancelReload, and the count stays at 1.
    auto second = switchTo(0);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->first, Engine::ResponseCode::Success);
    EXPECT_EQ(reload.cancels, 1) << "nothing to cancel";
}

TEST_F(InventoryRequestsTest, SellingNothingIsRefusedBeforeAnyRuleRuns)
{
    Engine::Ref<TestCharacter> survivor = MakeCharacter("c1", "u1", "Survivor");
    survivor->SetNonEquipItems({CharacterItem::Create(*sword)});
    ASSERT_TRUE(users->AddPlayerCharacter(connection, AsData(survivor)));
    auto answer = Await<ResponseSellItemMessage>([&](Engine::ResponseHandler<ResponseSellItemMessage> callback) {
        // Index 0 does hold the sword, so the amount of 0 is the only thing left to refuse.
        return sender->RequestSellItem({0, 0}, std::move(callback));
    });
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->first, Engine::ResponseCode::Error);
    // The error carries no message key, unlike the refused equip above, whose key comes from the
    // rule.
    EXPECT_EQ(answer->second, UITextKeys::NONE);
    EXPECT_EQ(survivor->NonEquipItems().Count(), 1u);
}

}  // namespace Korvane::Testing
