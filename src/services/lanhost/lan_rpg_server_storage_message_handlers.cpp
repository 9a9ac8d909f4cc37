/*
 * Opens, closes and edits storages for a connected player, and sends one answer on every path. The
 * three item requests share one template: it finds the character, checks access, runs the
 * request's own rule on a copy of the storage's list, and stores and announces the list only when
 * the rule succeeds. Opening and closing skip the template and call the storage handlers directly.
 * Nothing is kept here between requests: the item lists and the record of who has what open belong
 * to the storage handlers, which are looked up in the game instance each time.
 */
#include "services/lanhost/lan_rpg_server_storage_message_handlers.h"

#include "services/lanhost/lan_rpg_server_storage_handlers.h"

#include "game/character/player_character_data.h"
#include "game/character/record_list.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/server/server_request_frame.h"
#include "game/network/server/server_storage_handlers_extensions.h"
#include "game/rules/character_storage.h"
#include "game/rules/guild_data.h"

namespace Korvane {

namespace lan_rpg_server_storage_message_handlers_cpp {

using ServerRequestFrame::Answer;

// False without a guild service, for a character whose guild is not found, and for a member the
// guild does not let in. The order of the tests matters: guild is filled by the lookup and must be
// tested before it is dereferenced.
bool GuildLetsUseStorage(const IPlayerCharacterData& character)
{
    const Engine::Ref<IServerGuildHandlers>& guilds = GameInstance::ServerGuildHandlers();
    std::shared_ptr<GuildData> guild;
    return guilds && guilds->TryGetGuild(character.GuildId(), guild) && guild && guild->CanUseStorage(character.Id());
}

/// Runs one item rule on a storage's list and stores the result; the request's own storage type and owner name it.
template <class Response, class Rule>
void ServeItemMove(Engine::RequestHandlerData& requestHandler, const Engine::RequestResponder<Response>& result,
                   StorageType storageType, const std::string& storageOwnerId, bool gateMoveItem,
                   UITextKeys (*checkAccess)(Engine::ConnectionId, const IPlayerCharacterData&, const StorageId&),
                   void (*store)(const StorageId&, std::vector<CharacterItem>), const Rule& rule)
{
    // Type and owner come straight from the request, so checkAccess has to pass before any item is
    // read or stored under this id.
    const StorageId storageId(storageType, storageOwnerId);
    Engine::Ref<IPlayerCharacterData> character = ServerRequestFrame::FindCharacter(requestHandler.connectionId);
    if (!character) {
        Answer(result, false, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
        return;
    }
    const UITextKeys refusal = checkAccess(requestHandler.connectionId, *character, storageId);
    if (refusal != UITextKeys::NONE) {
        Answer(result, false, refusal);
        return;
    }
    // Only the swap or merge request turns this gate on; the two moves between storage and
    // inventory pass false. A closed gate fails the request without a message key.
    if (gateMoveItem && !ServerRequestFrame::PassesGate(character, &BasePlayerCharacterEntity::CanMoveItem)) {
        Answer(result, false, UITextKeys::NONE);
        return;
    }
    const Engine::Ref<IServerStorageHandlers>& storages = GameInstance::ServerStorageHandlers();
    if (!storages) {
        Answer(result, false, UITextKeys::UI_ERROR_STORAGE_NOT_FOUND);
        return;
    }
    // The storage definition supplies the slot and weight limits for the rule. The object id is
    // there only because the call takes it; it is not read afterwards.
    Engine::ObjectId objectId = 0;
    const Storage storage = ServerStorageHandlersExtensions::GetStorage(storageId, objectId);
    // The handlers return the list by value, so the rule edits a private copy. When it fails, the
    // copy is dropped and the stored list stays as it was.
    RecordList<CharacterItem> items(storages->GetStorageItems(storageId));
    UITextKeys gameMessage = UITextKeys::NONE;
    // The rule gets the live character but only a copy of the list. Nothing here restores the
    // character after a false result, so a rule must finish its tests before its first change.
    if (!rule(*character, storageId, storage, items, gameMessage)) {
        Answer(result, false, gameMessage);
        return;
    }
    store(storageId, items.Values());
    Answer(result, true, UITextKeys::NONE);
}

}  // namespace lan_rpg_server_storage_message_handlers_cpp

// A building storage is judged by whether this very connection has it open, any other storage by
// the full access rule. With a building storage open for connection 3 alone, connection 4 is
// refused even if its character passes the first test. Every refusal gives the same key, whatever
// the reason.
UITextKeys LanRpgServerStorageMessageHandlers::CheckItemAccess(Engine::ConnectionId connectionId,
                                                               const IPlayerCharacterData& character,
                                                               const StorageId& storageId)
{
    constexpr UITextKeys refused = UITextKeys::UI_ERROR_CANNOT_ACCESS_STORAGE;
    // This test covers building storages too, so having one open is not enough by itself.
    if (!ServerStorageHandlersExtensions::CanAccessStorage(character, storageId))
        return refused;
    Engine::Ref<IServerStorageHandlers> storages = GameInstance::ServerStorageHandlers();
    if (!storages)
        return refused;
    if (storageId.storageType == StorageType::Building) {
        // Only LanRpgServerStorageHandlers can tell what a connection has open. With another kind
        // of storage handlers the cast is empty and every building storage is refused.
        Engine::Ref<LanRpgServerStorageHandlers> service = storages.As<LanRpgServerStorageHandlers>();
        return service && service->IsStorageOpenFor(connectionId, storageId) ? UITextKeys::NONE : refused;
    }
    UITextKeys key = UITextKeys::NONE;
    // No entity is passed, so the rule judges the character alone. The key it fills is dropped in
    // favour of the common refusal.
    if (!storages->CanAccessStorage(character, {}, storageId, key))
        return refused;
    if (storageId.storageType == StorageType::Guild &&
        !lan_rpg_server_storage_message_handlers_cpp::GuildLetsUseStorage(character))
        return refused;
    return UITextKeys::NONE;
}

// Expects the storage handlers to exist: ServeItemMove tests them before it calls this, and they
// are not tested again here.
void LanRpgServerStorageMessageHandlers::StoreAndNotify(const StorageId& storageId, std::vector<CharacterItem> items)
{
    const Engine::Ref<IServerStorageHandlers>& storages = GameInstance::ServerStorageHandlers();
    // The list is stored before the notification, which is given only type and owner and so
    // depends on the stored items being current. It is copied, not moved, because the owner's
    // message below may still need it.
    storages->SetStorageItems(storageId, items);
    storages->NotifyStorageItemsUpdated(storageId.storageType, storageId.storageOwnerId);
    if (storageId.storageType != StorageType::Player)
        return;
    // The owner keeps a copy of its player storage that it saves with its character: tell it even when it does not
    // have the storage open (a storage opened by request is, a storage of an NPC dialog may not be).
    const Engine::Ref<IServerUserHandlers>& users = GameInstance::ServerUserHandlers();
    const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers();
    Engine::Ref<IPlayerCharacterData> owner;
    Engine::ConnectionId ownerConnection = 0;
    // A player storage is owned by a user id, while connections are looked up by character id,
    // hence the two steps. An owner who is not online ends it here, with the items already stored.
    if (!users || !messages || !users->TryGetPlayerCharacterByUserId(storageId.storageOwnerId, owner) || !owner ||
        !users->TryGetConnectionId(owner->Id(), ownerConnection))
        return;
    // An owner who has the storage open is covered by the update above and gets no second message.
    // If the cast is empty, the open state is unknown and the list is sent regardless.
    Engine::Ref<LanRpgServerStorageHandlers> service = storages.As<LanRpgServerStorageHandlers>();
    if (service && service->IsStorageOpenFor(ownerConnection, storageId))
        return;
    messages->NotifyStorageItems(ownerConnection, storageId.storageType, storageId.storageOwnerId, items);
}

// The request names only a type; the owner is derived from the requester's character, so a client
// cannot ask for somebody else's storage by id.
void LanRpgServerStorageMessageHandlers::HandleRequestOpenStorage(
    Engine::RequestHandlerData& requestHandler, const RequestOpenStorageMessage& request,
    Engine::RequestResponder<ResponseOpenStorageMessage> result)
{
    using ServerRequestFrame::Answer;
    constexpr UITextKeys refused = UITextKeys::UI_ERROR_CANNOT_ACCESS_STORAGE;
    // Building storages are opened through their world object, never by this request, so they are
    // turned away before any lookup.
    if (request.storageType == StorageType::None || request.storageType == StorageType::Building) {
        Answer(result, false, refused);
        return;
    }
    Engine::Ref<IPlayerCharacterData> character = ServerRequestFrame::FindCharacter(requestHandler.connectionId);
    if (!character) {
        Answer(result, false, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
        return;
    }
    if (request.storageType == StorageType::Guild &&
        !lan_rpg_server_storage_message_handlers_cpp::GuildLetsUseStorage(*character)) {
        Answer(result, false, refused);
        return;
    }
    StorageId storageId;
    const Engine::Ref<IServerStorageHandlers>& storages = GameInstance::ServerStorageHandlers();
    if (!storages || !ServerStorageHandlersExtensions::GetStorageId(*character, request.storageType, 0, storageId)) {
        Answer(result, false, UITextKeys::UI_ERROR_STORAGE_NOT_FOUND);
        return;
    }
    // The access rule is asked first so that a refusal is the answer itself, not a success followed by a message.
    UITextKeys key = UITextKeys::NONE;
    // Unlike an item move, opening passes the rule's own key on, so the player learns the actual
    // reason.
    if (!storages->CanAccessStorage(*character, {}, storageId, key)) {
        Answer(result, false, key);
        return;
    }
    storages->OpenStorage(requestHandler.connectionId, *character, {}, storageId);
    Answer(result, true, UITextKeys::NONE);
}

// The message names no storage, so everything the connection has open is closed. The answer is a
// success even when nothing was open or no storage handlers exist.
void LanRpgServerStorageMessageHandlers::HandleRequestCloseStorage(
    Engine::RequestHandlerData& requestHandler, const EmptyMessage&,
    Engine::RequestResponder<ResponseCloseStorageMessage> result)
{
    using ServerRequestFrame::Answer;
    Engine::Ref<IPlayerCharacterData> character = ServerRequestFrame::FindCharacter(requestHandler.connectionId);
    if (!character) {
        Answer(result, false, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
        return;
    }
    // The task needs another frame to complete; Forget lets the answer go out without waiting for
    // it.
    if (const Engine::Ref<IServerStorageHandlers>& storages = GameInstance::ServerStorageHandlers())
        storages->CloseAllStorages(requestHandler.connectionId).Forget();
    Answer(result, true, UITextKeys::NONE);
}

void LanRpgServerStorageMessageHandlers::HandleRequestMoveItemFromStorage(
    Engine::RequestHandlerData& requestHandler, const RequestMoveItemFromStorageMessage& request,
    Engine::RequestResponder<ResponseMoveItemFromStorageMessage> result)
{
    // The rule may capture the request by reference because ServeItemMove runs it before
    // returning; it must not be kept for later.
    lan_rpg_server_storage_message_handlers_cpp::ServeItemMove(
        requestHandler, result, request.storageType, request.storageOwnerId, false, &CheckItemAccess, &StoreAndNotify,
        [&](IPlayerCharacterData& character, const StorageId& storageId, const Storage& storage,
            RecordList<CharacterItem>& items, UITextKeys& gameMessage) {
            // A limit travels as a flag and a number: a slotLimit of 40 is passed as true and 40,
            // a slotLimit of 0 as false and 0, meaning no limit.
            return CharacterInventoryExtensions::MoveItemFromStorage(
                character, storageId, storage.slotLimit > 0, storage.slotLimit, items, request.storageItemIndex,
                request.storageItemAmount, request.inventoryType, request.inventoryItemIndex,
                request.equipSlotIndexOrWeaponSet, gameMessage);
        });
}

void LanRpgServerStorageMessageHandlers::HandleRequestMoveItemToStorage(
    Engine::RequestHandlerData& requestHandler, const RequestMoveItemToStorageMessage& request,
    Engine::RequestResponder<ResponseMoveItemToStorageMessage> result)
{
    // This is the only one of the three moves that hands the weight limit to its rule. As with
    // slots, a weightLimit of 0 switches the limit off.
    lan_rpg_server_storage_message_handlers_cpp::ServeItemMove(
        requestHandler, result, request.storageType, request.storageOwnerId, false, &CheckItemAccess, &StoreAndNotify,
        [&](IPlayerCharacterData& character, const StorageId& storageId, const Storage& storage,
            RecordList<CharacterItem>& items, UITextKeys& gameMessage) {
            return CharacterInventoryExtensions::MoveItemToStorage(
                character, storageId, storage.weightLimit > 0, static_cast<float>(storage.weightLimit),
                storage.slotLimit > 0, storage.slotLimit, items, request.storageItemIndex, request.inventoryType,
                request.inventoryItemIndex, request.inventoryItemAmount, request.equipSlotIndexOrWeaponSet,
                gameMessage);
        });
}

void LanRpgServerStorageMessageHandlers::HandleRequestSwapOrMergeStorageItem(
    Engine::RequestHandlerData& requestHandler, const RequestSwapOrMergeStorageItemMessage& request,
    Engine::RequestResponder<ResponseSwapOrMergeStorageItemMessage> result)
{
    // Both indices refer to the same storage list, and true makes this the one request that must
    // also pass the character's CanMoveItem gate.
    lan_rpg_server_storage_message_handlers_cpp::ServeItemMove(
        requestHandler, result, request.storageType, request.storageOwnerId, true, &CheckItemAccess, &StoreAndNotify,
        [&](IPlayerCharacterData& character, const StorageId& storageId, const Storage& storage,
            RecordList<CharacterItem>& items, UITextKeys& gameMessage) {
            return CharacterInventoryExtensions::SwapOrMergeStorageItem(character, storageId, storage.slotLimit > 0,
                                                                        storage.slotLimit, items, request.fromIndex,
                                                                        request.toIndex, gameMessage);
        });
}

}  // namespace Korvane
