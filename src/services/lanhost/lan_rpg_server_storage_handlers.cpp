/*
 * Keeps the item lists of storages in memory and records which connection has which storage open.
 * Two maps mirror each other, one from a storage to its connections and one from a connection to
 * its open storages, and opening or closing changes both. Opening checks access, records the
 * viewer, fills the slots and sends the items; a later change is stored first and then sent to the
 * viewers. About once a second a sweep closes storages whose entity is gone or too far from the
 * player.
 */
#include "services/lanhost/lan_rpg_server_storage_handlers.h"

#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/scene/application.h"
#include "engine/scene/transform.h"
#include "game/character/building_save_data.h"
#include "game/character/character_data_queries.h"
#include "game/character/player_character_data.h"
#include "game/entities/activatable_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/server/server_game_message_handlers_extensions.h"
#include "game/network/server/server_storage_handlers_extensions.h"
#include "game/rules/character_item_stacking.h"

#include <algorithm>
#include <cctype>

#include <glm/geometric.hpp>

namespace Korvane {

namespace lan_rpg_server_storage_handlers_cpp {

bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The entity must be valid, as it is dereferenced at once; the sweep tests it before calling this.
float DistanceTo(const IPlayerCharacterData& character, const Engine::Ref<IActivatableEntity>& entity)
{
    return glm::distance(character.CurrentPosition(), entity->EntityTransform().Position());
}

}  // namespace lan_rpg_server_storage_handlers_cpp

// Only an entity that is also a building has a storage id of its own, made from the building's id.
// Any other entity gives the empty id.
StorageId LanRpgServerStorageHandlers::StorageIdOfEntity(const Engine::Ref<IActivatableEntity>& storageEntity)
{
    Engine::Ref<IBuildingSaveData> building = storageEntity.As<IBuildingSaveData>();
    if (!building)
        return StorageId::Empty;
    return StorageId(StorageType::Building, building->Id());
}

// On a refusal uiTextKeys carries the reason, which OpenStorage sends to the player.
bool LanRpgServerStorageHandlers::CanAccessStorage(const IPlayerCharacterData& playerCharacter,
                                                   const Engine::Ref<IActivatableEntity>& storageEntity,
                                                   const StorageId& storageId, UITextKeys& uiTextKeys) const
{
    return ServerStorageHandlersExtensions::CanAccessStorageHere(playerCharacter, storageEntity, storageId, uiTextKeys);
}

void LanRpgServerStorageHandlers::OpenStorage(Engine::ConnectionId connectionId, IPlayerCharacterData& playerCharacter,
                                              Engine::Ref<IActivatableEntity> storageEntity, const StorageId& storageId)
{
    const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers();
    UITextKeys refusal = UITextKeys::NONE;
    if (!CanAccessStorage(playerCharacter, storageEntity, storageId, refusal)) {
        if (messages)
            messages->SendGameMessage(connectionId, refusal);
        return;
    }
    // Looking up with the index operator creates the viewer list on the first opening. A
    // connection is added once, however often it opens the storage, so an update is not sent to it
    // twice.
    std::vector<Engine::ConnectionId>& clients = usingStorageClients[storageId];
    if (std::find(clients.begin(), clients.end(), connectionId) == clients.end())
        clients.push_back(connectionId);
    std::vector<UserUsingStorageData>& using_ = userUsingStorages[connectionId];
    UserUsingStorageData entry;
    entry.Id = storageId;
    // Whether an entity was given is kept apart from the reference, because the reference can turn
    // empty later. The sweep can then tell a storage that never had an entity from one whose
    // entity has gone.
    entry.RequireEntity = static_cast<bool>(storageEntity);
    entry.Entity = storageEntity;
    if (std::find(using_.begin(), using_.end(), entry) == using_.end())
        using_.push_back(std::move(entry));

    Engine::ObjectId objectId = 0;
    const Storage storage = ServerStorageHandlersExtensions::GetStorage(storageId, objectId);
    RecordList<CharacterItem> items(GetStorageItems(storageId));
    // A slot limit of 0 or less means unlimited, and then no filling up to a limit is asked for.
    CharacterDataExtensions::FillEmptySlots(items, storage.slotLimit > 0, storage.slotLimit);
    // The filled list is stored before it is sent, so the host and the client agree on which slot
    // holds what.
    storageItems[storageId] = items.Values();
    if (!messages)
        return;
    // The opening notice, with the limits, goes before the items, so the client knows the storage
    // by the time its contents arrive.
    messages->NotifyStorageOpened(connectionId, storageId.storageType, storageId.storageOwnerId,
                                  static_cast<std::uint32_t>(objectId), storage.weightLimit, storage.slotLimit);
    messages->NotifyStorageItems(connectionId, storageId.storageType, storageId.storageOwnerId, items.Values());
}

// A storage that nobody has opened has no entry, and the call then ends without a notice. The
// viewer list stays in the map when its last connection leaves, so other methods have to test for
// an empty list as well as a missing one.
void LanRpgServerStorageHandlers::CloseStorage(Engine::ConnectionId connectionId, const StorageId& storageId)
{
    auto clients = usingStorageClients.find(storageId);
    if (clients == usingStorageClients.end())
        return;
    std::vector<Engine::ConnectionId>& set = clients.value();
    set.erase(std::remove(set.begin(), set.end(), connectionId), set.end());
    auto using_ = userUsingStorages.find(connectionId);
    if (using_ != userUsingStorages.end()) {
        std::vector<UserUsingStorageData>& list = using_.value();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (it->Id == storageId) {
                // A reverse iterator's base lies one element further on, so the next one's base is
                // the element itself. In a list of three, the iterator at index 2 has base 3, and
                // the next one has base 2, which is what gets erased.
                list.erase(std::next(it).base());
                // Erasing invalidates the iterators, so the loop must stop here. One call removes
                // at most one entry, the latest with this id.
                break;
            }
        }
    }
    if (const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers())
        messages->NotifyStorageClosed(connectionId, storageId.storageType, storageId.storageOwnerId);
}

Engine::Task<> LanRpgServerStorageHandlers::CloseAllStorages(Engine::ConnectionId connectionId)
{
    auto using_ = userUsingStorages.find(connectionId);
    if (using_ != userUsingStorages.end()) {
        // Closing shortens the list, so walk a copy from the end.
        const std::vector<UserUsingStorageData> open = using_.value();
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            CloseStorage(connectionId, it->Id);
    }
    // While quitting no further frame comes, and a routine left waiting for one would never end.
    if (!Engine::Application::IsQuitting())
        co_await Engine::Wait::NextFrame();
}

// Turns stored items into others on a working copy, so the storage changes once, at the end. The
// result lists the products that found no room, and the caller has to place them, because the
// items they were made from are already taken. For an entry of 5 units giving 2, five are removed
// and then a stack of 2 is added or returned.
Engine::Task<std::vector<CharacterItem>> LanRpgServerStorageHandlers::ConvertStorageItems(
    StorageId storageId, std::vector<StorageConvertItemsEntry> convertItems)
{
    Engine::ObjectId objectId = 0;
    const Storage storage = ServerStorageHandlersExtensions::GetStorage(storageId, objectId);
    const bool limitSlot = storage.slotLimit > 0;
    const bool limitWeight = storage.weightLimit > 0;
    RecordList<CharacterItem> working(GetStorageItems(storageId));
    std::vector<CharacterItem> notFit;
    for (const StorageConvertItemsEntry& entry : convertItems) {
        // An entry whose items cannot be removed is skipped and yields nothing; the others still
        // go on.
        if (!CharacterDataExtensions::DecreaseItems(working, entry.dataId, entry.amount, limitSlot))
            continue;
        // With no product, as when convertedAmount is 0 or the item is unknown, the entry only
        // removes its source items.
        if (entry.convertedAmount < 1 || !GameInstance::Items().contains(entry.convertedDataId))
            continue;
        const CharacterItem product = CharacterItem::Create(entry.convertedDataId, 1, entry.convertedAmount);
        // The weight is counted anew for each product, since earlier entries have already removed
        // and added items in the working copy.
        if (CharacterDataExtensions::IncreasingItemsWillOverwhelming(
                working, product.dataId, product.amount, limitWeight, static_cast<float>(storage.weightLimit),
                CharacterDataExtensions::GetTotalItemWeight(working), limitSlot, storage.slotLimit))
            notFit.push_back(product);
        else
            CharacterDataExtensions::IncreaseItems(working, product);
    }
    CharacterDataExtensions::FillEmptySlots(working, limitSlot, storage.slotLimit);
    SetStorageItems(storageId, working.Values());
    // This has to follow SetStorageItems, because the notice reads the stored list and not the
    // working copy.
    NotifyStorageItemsUpdated(storageId.storageType, storageId.storageOwnerId);
    co_return notFit;
}

// Returns a copy, so a change counts only when it is given back through SetStorageItems. An
// unknown id gets an empty list entered in the map, which is why the method is not const.
std::vector<CharacterItem> LanRpgServerStorageHandlers::GetStorageItems(const StorageId& storageId)
{
    auto found = storageItems.find(storageId);
    if (found == storageItems.end())
        found = storageItems.emplace(storageId, std::vector<CharacterItem>{}).first;
    return found->second;
}

// Replaces the whole list and tells nobody; viewers see the change when NotifyStorageItemsUpdated
// is called afterwards.
void LanRpgServerStorageHandlers::SetStorageItems(const StorageId& storageId, std::vector<CharacterItem> items)
{
    storageItems[storageId] = std::move(items);
}

bool LanRpgServerStorageHandlers::IsStorageEntityOpen(const Engine::Ref<IActivatableEntity>& storageEntity) const
{
    if (!storageEntity)
        return false;
    auto found = usingStorageClients.find(StorageIdOfEntity(storageEntity));
    // The second test matters because the entry outlives its last viewer.
    return found != usingStorageClients.end() && !found->second.empty();
}

std::vector<CharacterItem> LanRpgServerStorageHandlers::GetStorageEntityItems(
    const Engine::Ref<IActivatableEntity>& storageEntity)
{
    if (!storageEntity)
        return {};
    return GetStorageItems(StorageIdOfEntity(storageEntity));
}

// The viewer maps are cleared together, as one without the other would leave connections and
// storages that no longer match.
void LanRpgServerStorageHandlers::ClearStorage()
{
    storageItems.clear();
    usingStorageClients.clear();
    userUsingStorages.clear();
}

void LanRpgServerStorageHandlers::NotifyStorageItemsUpdated(StorageType storageType, const std::string& storageOwnerId)
{
    const StorageId storageId(storageType, storageOwnerId);
    auto clients = usingStorageClients.find(storageId);
    if (clients == usingStorageClients.end() || clients->second.empty())
        return;
    const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers();
    if (!messages)
        return;
    // The connections are copied first, so the list being sent to stays the same even if a storage
    // is closed meanwhile.
    const std::vector<Engine::ConnectionId> connections = clients->second;
    ServerGameMessageHandlersExtensions::NotifyStorageItemsToClients(*messages, connections, storageType,
                                                                     storageOwnerId, GetStorageItems(storageId));
}

// Uses find and not the index operator, so that asking leaves no empty viewer list behind.
bool LanRpgServerStorageHandlers::IsStorageOpenFor(Engine::ConnectionId connectionId, const StorageId& storageId) const
{
    auto clients = usingStorageClients.find(storageId);
    return clients != usingStorageClients.end() &&
           std::find(clients->second.begin(), clients->second.end(), connectionId) != clients->second.end();
}

void LanRpgServerStorageHandlers::Update()
{
    // Unscaled time keeps the sweep running at the same pace when the game's time is slowed or
    // stopped. After a sweep at 10.0, a frame at 10.6 returns and one at 11.1 sweeps, and the next
    // second counts from 11.1.
    const float now = static_cast<float>(Engine::Time::UnscaledSeconds());
    if (now - _lastUpdateTime < 1)
        return;
    _lastUpdateTime = now;
    SweepFarStorages();
}

void LanRpgServerStorageHandlers::SweepFarStorages()
{
    const Engine::Ref<IServerUserHandlers>& users = GameInstance::ServerUserHandlers();
    // The connection ids are collected first, so the closing below does not work on the map while
    // it is being walked.
    std::vector<Engine::ConnectionId> connections;
    for (const auto& [connectionId, list] : userUsingStorages)
        connections.push_back(connectionId);
    for (Engine::ConnectionId connectionId : connections) {
        Engine::Ref<IPlayerCharacterData> character;
        // A connection without a character loses all its open storages, including those that need
        // no entity, since there is no position left to measure from.
        if (!users || !users->TryGetPlayerCharacter(connectionId, character) || !character) {
            CloseAllStorages(connectionId).Forget();
            continue;
        }
        // CloseStorage erases from the original list, so the walk needs its own copy.
        const std::vector<UserUsingStorageData> open = userUsingStorages[connectionId];
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            // A storage opened without an entity has no place in the world, so distance does not
            // close it.
            if (!it->RequireEntity)
                continue;
            // The entity is tested before its distance is taken, as it may have been destroyed
            // since the opening. The limit itself still counts as near: with a distance of 5, a
            // player at 5.0 keeps the storage open and one at 5.1 loses it.
            if (!it->Entity || lan_rpg_server_storage_handlers_cpp::DistanceTo(*character, it->Entity) >
                                   it->Entity->GetActivatableDistance())
                CloseStorage(connectionId, it->Id);
        }
    }
}

}  // namespace Korvane
