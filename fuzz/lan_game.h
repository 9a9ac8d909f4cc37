#pragma once
// A LAN host and one guest in one process over the in-process transport, both entered into the map "field"; made
// anew for each fuzz input. Shared by the fuzz targets that play one side as hostile. The game's data (items,
// currencies, the trader's shop and lockers, the cash shop's offers and the gachas, the gameplay rule) is the real
// content, read once per process; the guest enters with a stocked bag, worn and held equipment, a filled locker and
// money of every kind, and stands in the trader's shop. The field holds no monster, harvestable, quest or drop, so
// nothing there rightly makes wealth but a purchase (from the trader, the cash shop or a gacha).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include "engine/assets/asset_catalog.h"
#include "engine/base/clock.h"
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/device/data_folder.h"
#include "engine/device/preferences.h"
#include "engine/net/lan_discovery_component.h"
#include "engine/net/local_transport.h"
#include "engine/net/net_endpoint.h"
#include "engine/net/network_identity.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data.h"
#include "game/character/storage_ids.h"
#include "game/data/items/base_item.h"
#include "game/data/items/cash_shop.h"
#include "game/data/settings/network_setting.h"
#include "game/data/world/map_info.h"
#include "game/data/world/npc_dialog.h"
#include "game/data/world/player_character.h"
#include "game/entities/npc/player_character_npc_action_component.h"
#include "game/entities/player/player_character_dealing_component.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_database.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/records/lobby_records.h"
#include "game/network/server/server_storage_handlers_extensions.h"
#include "game/network/server_handlers.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/default_gm_commands.h"
#include "game/rules/default_inventory_manager.h"
#include "game/rules/guild_data.h"
#include "game/rules/inventory_type.h"
#include "game/world/item_drop_entity.h"
#include "game/world/safe_area.h"
#include "per_process.h"
#include "services/lanhost/default_game_save_system.h"
#include "services/lanhost/lan_rpg_network_manager.h"

// The ends of the section of edge counters that the fuzzing instrumentation fills; absent without it.
extern "C" {
extern std::uint8_t __start___sancov_cntrs __attribute__((weak));
extern std::uint8_t __stop___sancov_cntrs __attribute__((weak));
}

namespace fuzz_lan_game {

constexpr std::int32_t PlayerAsset = 931;

class FuzzPlayer : public Korvane::PlayerCharacterEntity {
public:
    int32_t MaxHp() const override { return 100; }
};

class FuzzLanManager : public Korvane::LanRpgNetworkManager {
public:
    // As the program hosts: game-master commands for the host's own player only.
    FuzzLanManager() { enableGmCommands = Korvane::EnableGmCommandType::HostOnly; }

    /// Called on the host with a character that the host is about to stop listing (its player left, or the map
    /// changes), while it still holds what the character takes along.
    std::function<void(const Korvane::IPlayerCharacterData&)> onLeaving;

protected:
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }

    void UnregisterPlayerCharacter(Engine::ConnectionId connectionId) override
    {
        Engine::Ref<Korvane::IPlayerCharacterData> character;
        if (onLeaving && ServerUserHandlers && ServerUserHandlers->TryGetPlayerCharacter(connectionId, character) &&
            character)
            onLeaving(*character);
        LanRpgNetworkManager::UnregisterPlayerCharacter(connectionId);
    }
};

/// The content folder: DRAVEL_CONTENT_DIR, else the checkout's, beside the build tree that holds the program
/// (build/<preset>/fuzz/<program>).
inline std::filesystem::path ContentRoot()
{
    if (const char* given = std::getenv("DRAVEL_CONTENT_DIR"))
        return given;
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path().parent_path() /
           "content";
}

/// The real content's data, read once per process and registered anew for every game.
class Content {
public:
    /// Made at the first use and never destroyed, so that nothing depends on the order of static destructors.
    static Content& Get()
    {
        static Content* const content = new Content();
        return *content;
    }

    Engine::Ref<Korvane::BaseItem> Item(const char* key) { return catalog.Load<Korvane::BaseItem>(key); }

    /// Registers the data lists a character's items and the shop need, after the registry was reset.
    void Register() const
    {
        using Korvane::GameInstance;
        GameInstance::AddAttributes(database->attributes);
        GameInstance::AddCurrencies(database->currencies);
        GameInstance::AddDamageElements(database->damageElements);
        GameInstance::AddItems(database->items);
        GameInstance::AddItemCraftFormulas(0, database->itemCraftFormulas);
        GameInstance::AddArmorTypes(database->armorTypes);
        GameInstance::AddWeaponTypes(database->weaponTypes);
        GameInstance::AddAmmoTypes(database->ammoTypes);
        GameInstance::AddSkills(database->skills);
        GameInstance::AddStatusEffects(database->statusEffects);
        GameInstance::AddCharacters(std::vector<Engine::Ref<Korvane::BaseCharacter>>(database->playerCharacters.begin(),
                                                                                     database->playerCharacters.end()));
        const std::vector<Engine::Ref<Korvane::BaseNpcDialog>> dialogs{shop, lockers};
        GameInstance::AddNpcDialogs(dialogs);
        // The offers of the cash shop that the content's game instance names, as it sets up purchasing (no item of the
        // content makes offers of its own).
        for (const Engine::Ref<Korvane::CashShopItem>& offer : cashShop->cashShopItems)
            if (offer)
                GameInstance::CashShopItems().insert_or_assign(offer->DataId(), offer);
        GameInstance::AddGachas(database->gachas);
    }

    /// What one unit of an item is worth in soft currency: at least what selling it pays and at most what the
    /// cheapest shop entry asks for it, and no more than its share of the soft price of a cash-shop offer that gives
    /// it, so that neither a sale nor a purchase at the content's prices adds worth. A price list where a unit sells
    /// for more than it costs is itself money from nothing, and shows as such. Items that neither sell nor are sold
    /// are worth 1, so that a copy of one still counts.
    std::int64_t ValueOf(std::int32_t dataId) const
    {
        const auto found = _values.find(dataId);
        return found != _values.end() ? found->second : 1;
    }
    /// What one unit of hard currency is worth in soft currency: the most that a unit buys in the cash shop or from a
    /// gacha at the values above, so that spending it there adds no worth.
    std::int64_t HardCurrencyValue() const { return _hardCurrencyValue; }
    /// Whether a right play can add units of this item: only a purchase can, in this world.
    bool CanBeBought(std::int32_t dataId) const { return _bought.contains(dataId); }

    Engine::AssetCatalog catalog;
    Engine::Ref<Korvane::GameDatabase> database;
    Engine::Ref<Korvane::BaseGameplayRule> rule;
    Engine::Ref<Korvane::NpcDialog> shop;
    Engine::Ref<Korvane::NpcDialog> lockers;
    Engine::Ref<Korvane::CashShopDatabase> cashShop;

private:
    Content() : catalog(std::vector<std::filesystem::path>{ContentRoot()})
    {
        database = catalog.Load<Korvane::GameDatabase>("settings/game_database.json");
        rule = catalog.Load<Korvane::BaseGameplayRule>("settings/survival_gameplay_rule.json");
        shop = catalog.Load<Korvane::NpcDialog>("data/npc_dialogs/marta_shop.json");
        lockers = catalog.Load<Korvane::NpcDialog>("data/npc_dialogs/marta_storage.json");
        cashShop = catalog.Load<Korvane::CashShopDatabase>("data/cash_shop/cash_shop.json");
        const float rate = rule->GetSellPriceRate();
        std::map<std::int32_t, std::int64_t> sold;
        for (const Engine::Ref<Korvane::BaseItem>& item : database->items)
            if (item)
                sold[item->DataId()] = _values[item->DataId()] = std::max<std::int64_t>(
                    1, static_cast<std::int64_t>(std::ceil(rate * static_cast<float>(rule->GetItemSellPrice(*item)))));
        std::map<std::int32_t, std::int64_t> cheapest;
        for (const Korvane::NpcSellItem& entry : shop->sellItems) {
            if (!entry.item)
                continue;
            const std::int64_t unit = entry.sellPrice / std::max<std::int32_t>(1, entry.amount);
            const auto [at, added] = cheapest.try_emplace(entry.item->DataId(), unit);
            if (!added)
                at->second = std::min(at->second, unit);
        }
        for (const auto& [dataId, unit] : cheapest) {
            _values[dataId] = std::max(_values[dataId], unit);
            _bought.insert(dataId);
        }
        ValueTheCashShop(sold);
    }

    /// Lowers the values of the items a cash-shop offer gives for soft currency, each in proportion, until the
    /// offer's items are worth no more than it costs (never below what selling them pays), and values hard currency.
    void ValueTheCashShop(const std::map<std::int32_t, std::int64_t>& sold)
    {
        const auto worth = [this](const std::vector<Korvane::ItemAmount>& items) {
            std::int64_t sum = 0;
            for (const Korvane::ItemAmount& entry : items)
                if (entry.item)
                    sum += ValueOf(entry.item->DataId()) * std::max<std::int64_t>(0, entry.amount);
            return sum;
        };
        for (const Engine::Ref<Korvane::CashShopItem>& offer : cashShop->cashShopItems) {
            if (!offer)
                continue;
            for (const Korvane::ItemAmount& entry : offer->receiveItems)
                if (entry.item)
                    _bought.insert(entry.item->DataId());
            const std::int64_t price =
                std::max<std::int64_t>(0, std::int64_t{offer->sellPriceSoftCurrency} - offer->receiveSoftCurrency);
            const std::int64_t given = worth(offer->receiveItems);
            if (offer->sellPriceSoftCurrency < 1 || given <= price)
                continue;
            for (const Korvane::ItemAmount& entry : offer->receiveItems)
                if (entry.item) {
                    const std::int32_t dataId = entry.item->DataId();
                    const auto floor = sold.find(dataId);
                    _values[dataId] =
                        std::max(floor != sold.end() ? floor->second : 1, ValueOf(dataId) * price / given);
                }
        }
        // A unit of hard currency buys at most this much worth: in an offer, or in the best draw of a gacha.
        const auto perUnit = [this](std::int64_t given, std::int64_t price) {
            if (price >= 1)
                _hardCurrencyValue = std::max(_hardCurrencyValue, (given + price - 1) / price);
        };
        for (const Engine::Ref<Korvane::CashShopItem>& offer : cashShop->cashShopItems)
            if (offer && offer->sellPriceHardCurrency >= 1)
                perUnit(worth(offer->receiveItems) + std::max(0, offer->receiveSoftCurrency),
                        offer->sellPriceHardCurrency);
        for (const Engine::Ref<Korvane::Gacha>& gacha : database->gachas) {
            if (!gacha)
                continue;
            std::int64_t best = 0;
            for (const Korvane::ItemRandomByWeight& entry : gacha->randomItems) {
                if (!entry.item || entry.randomWeight < 1)
                    continue;
                std::int32_t least = 0, most = 0;
                entry.GetMinMaxAmount(least, most);
                best = std::max(best, ValueOf(entry.item->DataId()) * std::max(0, most));
                _bought.insert(entry.item->DataId());
            }
            perUnit(best, gacha->singleModeOpenPrice);
            perUnit(best * std::max(0, gacha->multipleModeOpenCount), gacha->multipleModeOpenPrice);
        }
    }

    std::map<std::int32_t, std::int64_t> _values;
    std::set<std::int32_t> _bought;
    std::int64_t _hardCurrencyValue = 0;
};

/// What the guest owns: units of every item wherever they are (bag, worn, in either hand of any weapon set, loaded
/// into a weapon as ammunition or into its sockets, its locker, its guild's storage, a building's storage, on the
/// ground), soft currency on the character, the user and in its guild, and the other currencies apart. `worth` is
/// the items and the soft and hard currency, in soft currency.
struct Wealth {
    std::map<std::int32_t, std::int64_t> items;
    std::int64_t softCurrency = 0;
    std::int64_t hardCurrency = 0;
    std::int64_t friendCurrency = 0;
    std::int64_t worth = 0;

    void Add(const Korvane::CharacterItem& item)
    {
        if (item.dataId != 0 && item.amount > 0)
            items[item.dataId] += item.amount;
        if (item.ammoDataId != 0 && item.ammo > 0)
            items[item.ammoDataId] += item.ammo;
        for (const std::int32_t socket : item.sockets)
            if (socket != 0)
                items[socket] += 1;
    }

    void Add(const Wealth& other)
    {
        for (const auto& [dataId, amount] : other.items)
            items[dataId] += amount;
        softCurrency += other.softCurrency;
        hardCurrency += other.hardCurrency;
        friendCurrency += other.friendCurrency;
    }

    /// The first way in which `after` holds more than this, or empty when it holds no more.
    std::string GainIn(const Wealth& after) const
    {
        if (after.worth > worth)
            return "worth " + std::to_string(worth) + " -> " + std::to_string(after.worth);
        if (after.hardCurrency > hardCurrency || after.friendCurrency > friendCurrency)
            return "hard or friend currency";
        for (const auto& [dataId, amount] : after.items) {
            const auto was = items.find(dataId);
            if (amount > (was != items.end() ? was->second : 0) && !Content::Get().CanBeBought(dataId))
                return "item " + std::to_string(dataId) + " that no shop sells";
        }
        return {};
    }
};

/// What a character on the host holds itself: its bag, what it wears and holds, its money and its locker.
inline Wealth HoldingsOf(Korvane::LanRpgNetworkManager& host, const Korvane::IPlayerCharacterData& character)
{
    using namespace Korvane;
    Wealth wealth;
    for (const CharacterItem& item : character.NonEquipItems().ToVector())
        wealth.Add(item);
    for (const CharacterItem& item : character.EquipItems().ToVector())
        wealth.Add(item);
    for (const EquipWeapons& set : character.SelectableWeaponSets().ToVector()) {
        wealth.Add(set.rightHand);
        wealth.Add(set.leftHand);
    }
    const CharacterCurrencies own = character.CharacterCurrencies();
    const UserCurrencies user = character.UserCurrencies();
    wealth.softCurrency += own.softCurrency + user.softCurrency;
    wealth.hardCurrency += user.hardCurrency;
    wealth.friendCurrency += user.friendCurrency;
    StorageId locker;
    if (host.ServerStorageHandlers &&
        ServerStorageHandlersExtensions::GetStorageId(character, StorageType::Player, 0, locker))
        for (const CharacterItem& item : host.ServerStorageHandlers->GetStorageItems(locker))
            wealth.Add(item);
    return wealth;
}

/// What a character took along when the host stopped listing it: a copy made just before it left still counts.
struct LeftWith {
    Wealth holdings;
    std::int32_t guildId = 0;
};

/// The wealth of the characters named, together: what lies on the ground, a guild's money and storage and the
/// buildings' storages count once. A character the host no longer lists counts with what it took along (`left`).
inline Wealth WealthOf(Korvane::LanRpgNetworkManager& host, const std::map<std::string, LeftWith>& left,
                       std::initializer_list<std::string_view> ids)
{
    using namespace Korvane;
    Wealth wealth;
    std::set<std::int32_t> guilds;
    for (const std::string_view id : ids) {
        Engine::Ref<IPlayerCharacterData> character;
        if (host.ServerUserHandlers && host.ServerUserHandlers->TryGetPlayerCharacterById(std::string(id), character) &&
            character) {
            wealth.Add(HoldingsOf(host, *character));
            if (character->GuildId() > 0)
                guilds.insert(character->GuildId());
        } else if (const auto gone = left.find(std::string(id)); gone != left.end()) {
            wealth.Add(gone->second.holdings);
            if (gone->second.guildId > 0)
                guilds.insert(gone->second.guildId);
        }
    }
    for (const std::int32_t guildId : guilds) {
        std::shared_ptr<GuildData> guild;
        if (host.ServerGuildHandlers && host.ServerGuildHandlers->TryGetGuild(guildId, guild) && guild)
            wealth.softCurrency += guild->softCurrency;
        if (host.ServerStorageHandlers)
            for (const CharacterItem& item :
                 host.ServerStorageHandlers->GetStorageItems(StorageId(StorageType::Guild, std::to_string(guildId))))
                wealth.Add(item);
    }
    // The field starts without buildings: whatever a building stores, the players put there.
    if (host.ServerStorageHandlers)
        for (const auto& [storageId, items] : host.ServerStorageHandlers->GetAllStorageItems())
            if (storageId.storageType == StorageType::Building)
                for (const CharacterItem& item : items)
                    wealth.Add(item);
    // Nothing else in the field drops items, so whatever lies on the ground is the players' to pick up again.
    for (const Engine::Ref<Engine::NetworkIdentity>& identity : host.SpawnedObjects())
        if (const Engine::Ref<ItemDropEntity> drop =
                identity ? identity->GetComponent<ItemDropEntity>() : Engine::Ref<ItemDropEntity>())
            for (const CharacterItem& item : drop->DropItems)
                wealth.Add(item);
    wealth.worth = wealth.softCurrency + wealth.hardCurrency * Content::Get().HardCurrencyValue();
    for (const auto& [dataId, amount] : wealth.items)
        wealth.worth += amount * Content::Get().ValueOf(dataId);
    return wealth;
}

using fuzz_per_process::InputClock;

class Game {
public:
    explicit Game(const std::filesystem::path& folder) : _folder(folder)
    {
        Engine::ProcessReset::ResetAll();
        _clock = &InputClock::Start();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Engine::DataFolder::SetPath(folder);

        _instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(_instance);
        _instance->saveSystem = Engine::DataAsset::Create<Korvane::DefaultGameSaveSystem>("save_system");
        _instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
        _instance->networkSetting = Engine::DataAsset::Create<Korvane::NetworkSetting>("network_setting");
        _instance->networkSetting->networkPort = 4490;
        Content& content = Content::Get();
        content.Register();
        _instance->gameplayRule = content.rule;
        // Dropped items lie on the ground as the content's item drops until they are picked up again.
        Engine::SceneManager::UseAssetCatalog(&content.catalog);
        _instance->remoteItemDropEntityPrefab = Korvane::AssetReferenceItemDropEntity("templates/world/item_drop.json");
        _instance->pickUpItemDistance = 2.5f;
        _instance->gmCommands = Engine::DataAsset::Create<Korvane::DefaultGMCommands>("gm_commands");
        _survivor = content.database->playerCharacters.at(0);
        Korvane::GameInstance::PlayerCharacters().insert_or_assign(_survivor->DataId(), _survivor);
        Korvane::GameInstance::RemotePlayerCharacterEntities().insert_or_assign(
            PlayerAsset, Korvane::AssetReferenceBasePlayerCharacterEntity());
        _template = &Engine::CreateTemplate("player");
        _template->AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        // Shaped and layered as the content's player, so that a search for players nearby finds it.
        _template->SetLayer(17);
        auto& body = _template->AddComponent<Engine::CharacterController>();
        body.SetCenter(Engine::Vec3(0, 0.9f, 0));
        body.SetRadius(0.35f);
        body.SetHeight(1.8f);
        _template->AddComponent<FuzzPlayer>();
        _field = Engine::DataAsset::Create<Korvane::MapInfo>("field");
        _field->SetId("field");
        _field->scene = Engine::SceneManager::ActiveScene().Name();
        Korvane::GameInstance::MapInfos().insert_or_assign("field", _field);
        Save("host1", false);
        Save("guest1", true);
    }

    ~Game()
    {
        for (FuzzLanManager* manager : {host, guest})
            if (manager)
                manager->StopHost();
        Step(3);
        SaveSystem().WaitForWrites();
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo({});
        Korvane::GameInstance::MapInfos().clear();
        Korvane::GameInstance::PlayerCharacters().clear();
        Korvane::GameInstance::RemotePlayerCharacterEntities().clear();
        Korvane::GameInstance::SetSingleton({});
        Engine::DataFolder::SetPath({});
        Engine::SceneManager::UseAssetCatalog(nullptr);
        // The shared preferences would otherwise write themselves into the folder again at exit.
        Engine::Preferences::ResetShared();
        std::filesystem::remove_all(_folder);
        Engine::ProcessReset::ResetAll();
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            _clock->Advance(1.0 / 30);
            Engine::FrameLoop::Step();
            if (hostTrades)
                TradeAsTheHost();
        }
    }

    /// The player of the host itself, on the host.
    Engine::Ref<Korvane::BasePlayerCharacterEntity> HostOnHost() const { return OnHost("host1"); }
    /// The guest's entity on the host.
    Engine::Ref<Korvane::BasePlayerCharacterEntity> GuestOnHost() const { return OnHost("guest1"); }

    bool StepUntil(const std::function<bool()>& done, int frames = 300)
    {
        for (int i = 0; i < frames; ++i) {
            Step();
            if (done())
                return true;
        }
        return false;
    }

    FuzzLanManager& Make(const std::string& name, Korvane::GameStartType startType)
    {
        auto& manager = Engine::CreateObject(name).AddComponent<FuzzLanManager>();
        manager.startType = startType;
        manager.RegisterSpawnable(*_template);
        manager.CacheDiscovery()->broadcastAddress = "127.0.0.1";
        manager.CacheDiscovery()->port = 4491;
        return manager;
    }

    bool Select(FuzzLanManager& manager, const std::string& id)
    {
        bool answered = false;
        manager.ClientLobbyHandlers->RequestSelectCharacter(
            {id}, [&](Engine::ResponseHandlerData&, Engine::ResponseCode,
                      const Korvane::ResponseSelectCharacterMessage&) { answered = true; });
        return StepUntil([&] { return answered; });
    }

    bool Enter()
    {
        host = &Make("host", Korvane::GameStartType::Host);
        host->onLeaving = [this](const Korvane::IPlayerCharacterData& character) {
            _left[character.Id()] = {HoldingsOf(*host, character), character.GuildId()};
        };
        host->StartLobby();
        if (!StepUntil([&] { return host->IsClientConnected(); }))
            return Failed("host client");
        guest = &Make("guest", Korvane::GameStartType::Client);
        guest->StartLobby();
        if (!StepUntil([&] {
                const std::vector<Engine::ConnectionId> ids = host->ConnectionIds();
                return ids.size() == 2 && host->IsReady(ids[0] == host->LocalClientConnectionId() ? ids[1] : ids[0]);
            }))
            return Failed("guest connection");
        if (!Select(*guest, "guest1") || !Select(*host, "host1"))
            return Failed("select");
        std::optional<Korvane::ResponseEnterGameMessage> entered;
        host->ClientLobbyHandlers->RequestEnterGame(
            {}, [&](Engine::ResponseHandlerData&, Engine::ResponseCode, const Korvane::ResponseEnterGameMessage& r) {
                entered = r;
            });
        if (!StepUntil([&] { return entered.has_value(); }))
            return Failed("enter");
        host->EnterGame(*entered);
        Engine::Ref<Korvane::IPlayerCharacterData> character;
        if (!StepUntil([&] {
                return host->ServerUserHandlers &&
                       host->ServerUserHandlers->TryGetPlayerCharacterById("guest1", character);
            }))
            return Failed("guest character");
        return Stock(*character);
    }

    /// The wealth of the characters named, on the host: see WealthOf.
    Wealth WealthOf(std::initializer_list<std::string_view> ids) const
    {
        return fuzz_lan_game::WealthOf(*host, _left, ids);
    }

    FuzzLanManager* host = nullptr;
    FuzzLanManager* guest = nullptr;
    /// When set, the host's own player takes every trade the guest asks for, offers nothing and confirms once the
    /// guest has locked its offer, so that a trade runs to its end.
    bool hostTrades = false;

private:
    static bool Failed(const char* step)
    {
        std::fprintf(stderr, "the LAN game was not set up: %s\n", step);
        return false;
    }

    Korvane::DefaultGameSaveSystem& SaveSystem() { return *_instance->saveSystem.As<Korvane::DefaultGameSaveSystem>(); }

    Engine::Ref<Korvane::BasePlayerCharacterEntity> OnHost(const std::string& id) const
    {
        Engine::Ref<Korvane::IPlayerCharacterData> character;
        if (!host || !host->ServerUserHandlers || !host->ServerUserHandlers->TryGetPlayerCharacterById(id, character))
            return {};
        return character.As<Korvane::BasePlayerCharacterEntity>();
    }

    void TradeAsTheHost()
    {
        using Korvane::DealingState;
        const Engine::Ref<Korvane::BasePlayerCharacterEntity> self = HostOnHost();
        if (!self || !self->Dealing || !self->Dealing->DealingCharacter())
            return;
        const Engine::Ref<Korvane::BasePlayerCharacterEntity> partner = self->Dealing->DealingCharacter();
        const DealingState theirs = partner->Dealing ? partner->Dealing->DealingState() : DealingState::None;
        switch (self->Dealing->DealingState()) {
            case DealingState::None:
                self->Dealing->CallCmdAcceptDealingRequest();
                break;
            case DealingState::Dealing:
                if (theirs == DealingState::LockDealing)
                    self->Dealing->CallCmdLockDealing();
                break;
            case DealingState::LockDealing:
                if (theirs == DealingState::LockDealing || theirs == DealingState::ConfirmDealing)
                    self->Dealing->CallCmdConfirmDealing();
                break;
            default:
                break;
        }
    }

    /// Fills the guest's locker and opens the trader's shop to it, as if it had walked up and asked.
    bool Stock(Korvane::IPlayerCharacterData& character)
    {
        Content& content = Content::Get();
        host->ServerStorageHandlers->SetStorageItems(
            Korvane::StorageId(Korvane::StorageType::Player, character.Id()),
            {Korvane::CharacterItem::Create(*content.Item("data/items/water_bottle.json"), 1, 3),
             Korvane::CharacterItem::Create(*content.Item("data/items/canned_beans.json"), 1, 2),
             Korvane::CharacterItem::Create(*content.Item("data/weapons/patrol_rifle.json"), 1, 1)});
        const Engine::Ref<Korvane::BasePlayerCharacterEntity> entity = GuestOnHost();
        if (!entity || !entity->NpcAction)
            return Failed("guest entity");
        entity->NpcAction->SetCurrentNpcAndDialog({}, content.shop);
        // The trader's yard is a safe area, where a player may open its locker.
        Engine::CreateObject("trader").AddComponent<Korvane::SafeArea>().TriggerEnter(entity->Owner());
        return true;
    }

    void Save(const std::string& id, bool stocked)
    {
        Korvane::PlayerCharacterData character;
        character.SetId(id);
        character.SetCharacterName("name of " + id);
        character.SetDataId(_survivor->DataId());
        character.SetEntityId(PlayerAsset);
        character.SetLevel(1);
        character.SetCurrentHp(100);
        character.SetCurrentMapName("field");
        if (stocked) {
            using Korvane::CharacterItem;
            Content& content = Content::Get();
            // Stackable and not, two stacks of one item to merge, a weapon and armour to put on.
            std::vector<CharacterItem> bag{CharacterItem::Create(*content.Item("data/items/bandage.json"), 1, 5),
                                           CharacterItem::Create(*content.Item("data/items/rounds_9mm.json"), 1, 60),
                                           CharacterItem::Create(*content.Item("data/items/scrap_metal.json"), 1, 20),
                                           CharacterItem::Create(*content.Item("data/items/scrap_metal.json"), 1, 7),
                                           CharacterItem::Create(*content.Item("data/items/duct_tape.json"), 1, 3),
                                           CharacterItem::Create(*content.Item("data/weapons/machete.json"), 1, 1),
                                           CharacterItem::Create(*content.Item("data/armor/riot_vest.json"), 1, 1),
                                           CharacterItem::Create(*content.Item("data/items/storage_box.json"), 1, 1)};
            // Fixed ids, so that the seeds can name them.
            for (std::size_t i = 0; i < bag.size(); ++i)
                bag[i].id = "bag" + std::to_string(i);
            character.SetNonEquipItems(bag);
            CharacterItem helmet = CharacterItem::Create(*content.Item("data/armor/riot_helmet.json"), 1, 1);
            helmet.id = "worn0";
            character.SetEquipItems({helmet});
            Korvane::EquipWeapons held;
            held.rightHand = CharacterItem::Create(*content.Item("data/weapons/service_pistol.json"), 1, 1);
            held.rightHand.id = "held0";
            character.SetSelectableWeaponSets({held});
            character.SetCharacterCurrencies({.softCurrency = 1000});
            Korvane::UserCurrencies user;
            user.softCurrency = 200;
            user.hardCurrency = 50;
            character.SetUserCurrencies(user);
        }
        SaveSystem().SaveCharacter(character);
        SaveSystem().WaitForWrites();
    }

    std::filesystem::path _folder;
    std::map<std::string, LeftWith> _left;
    InputClock* _clock = nullptr;
    Engine::Ref<Korvane::GameInstance> _instance;
    Engine::Ref<Korvane::PlayerCharacter> _survivor;
    Engine::Ref<Korvane::MapInfo> _field;
    Engine::SceneObject* _template = nullptr;
};

/// The longest payload a record gives: a little past the largest datagram a peer takes, so that over-long messages
/// are tried too.
inline const std::size_t MaxRecordLength = Engine::NetSettings{}.maxMessageSize + 1024;

/// Appends a record as ForEachRecord reads it.
inline void AppendRecord(std::vector<std::uint8_t>& seed, std::uint8_t kind, std::uint16_t id,
                         std::span<const std::uint8_t> payload)
{
    seed.push_back(kind);
    seed.push_back(static_cast<std::uint8_t>(id & 0xFF));
    seed.push_back(static_cast<std::uint8_t>(id >> 8));
    for (std::size_t length = payload.size();; length >>= 7) {
        seed.push_back(static_cast<std::uint8_t>((length & 0x7F) | (length >= 0x80 ? 0x80 : 0)));
        if (length < 0x80)
            break;
    }
    seed.insert(seed.end(), payload.begin(), payload.end());
}

/// The bytes as "kind, id (two bytes, low first), length, payload" records: calls `send` for each, then steps the
/// frames that kind's high nibble asks for. The length takes one to three bytes of seven bits each, low first, a set
/// top bit saying that another follows (so up to 127 in one byte, 16,383 in two), and is cut to MaxRecordLength. A
/// record longer than the input left holds what is left, repeated to its length: a short input can send a large or
/// over-long message.
template <class Send>
void ForEachRecord(const uint8_t* data, size_t size, Game& game, const Send& send)
{
    std::size_t at = 0;
    while (at + 4 <= size) {
        const std::uint8_t kind = data[at];
        const auto id = static_cast<std::uint16_t>(data[at + 1] | (data[at + 2] << 8));
        at += 3;
        std::size_t length = 0;
        for (int shift = 0; shift < 21 && at < size; shift += 7) {
            const std::uint8_t byte = data[at++];
            length |= static_cast<std::size_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                break;
        }
        length = std::min(length, MaxRecordLength);
        const std::span<const std::uint8_t> given(data + at, std::min(length, size - at));
        at += given.size();
        std::shared_ptr<std::vector<std::uint8_t>> repeated;
        std::span<const std::uint8_t> payload = given;
        if (given.size() < length) {
            repeated = std::make_shared<std::vector<std::uint8_t>>(length);
            for (std::size_t i = 0; i < length && !given.empty(); ++i)
                (*repeated)[i] = given[i % given.size()];
            payload = *repeated;
        }
        const auto method =
            (kind & 2) != 0 ? Engine::DeliveryMethod::Unreliable : Engine::DeliveryMethod::ReliableOrdered;
        const Engine::PayloadWriter write = [payload, repeated](Engine::BinaryWriter& writer) {
            writer.PutRaw(payload);
        };
        send(kind, id, method, write);
        game.Step((kind >> 4) + 1);
    }
    game.Step(10);
}

/// Clears the counts of the edges run so far in this input, where the instrumentation keeps them (the linker names the
/// section's ends). The set-up runs the same edges for every input, some 18,000 of them, and the clearing up after
/// the checks most of another 9,000 (see EdgesLeftOut): counted, they told the fuzzer nothing, yet its bookkeeping of
/// rare features, which grows with the square of the features an input shows, took most of the time once the corpus
/// grew. A fault in either still stops the input; only the edges that the input's records and the frames after them
/// reach guide the fuzzer.
inline void ForgetTheSetUpsEdges()
{
    if (&__start___sancov_cntrs != nullptr && &__stop___sancov_cntrs != nullptr)
        std::memset(&__start___sancov_cntrs, 0,
                    static_cast<std::size_t>(&__stop___sancov_cntrs - &__start___sancov_cntrs));
}

/// While it lives, edges run are not counted for the input: it puts back the counts it found when made.
class EdgesLeftOut {
public:
    EdgesLeftOut()
    {
        if (&__start___sancov_cntrs != nullptr && &__stop___sancov_cntrs != nullptr)
            _counts.assign(&__start___sancov_cntrs, &__stop___sancov_cntrs);
    }
    ~EdgesLeftOut()
    {
        if (!_counts.empty())
            std::memcpy(&__start___sancov_cntrs, _counts.data(), _counts.size());
    }
    EdgesLeftOut(const EdgesLeftOut&) = delete;
    EdgesLeftOut& operator=(const EdgesLeftOut&) = delete;

private:
    std::vector<std::uint8_t> _counts;
};

using fuzz_per_process::FolderOf;

}  // namespace fuzz_lan_game

// Each fuzz program includes this header once.
DESCRIBE(fuzz_lan_game::FuzzPlayer, Korvane::PlayerCharacterEntity);
