/*
 * Answers the clients' inventory requests, from moving and equipping to repairing, selling,
 * sorting and ammo. Most handlers are one call to ServerRequestFrame::Serve, given the entity
 * check that may refuse, the key for that refusal, a lambda that applies the rule, and the key for
 * success. Switching weapon sets, selling and sorting need steps of their own, so they find the
 * character, test and answer by hand; there each path out sends one answer. The item rules come
 * from CharacterInventoryExtensions, while this code picks the check, the arguments and the reply.
 */
#include "game/network/server/default_server_inventory_message_handlers.h"

#include "engine/base/describe.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_item_sort.h"
#include "game/data/world/npc_dialog.h"
#include "game/entities/combat/character_action_components.h"
#include "game/entities/npc/player_character_npc_action_component.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/server/server_request_frame.h"
#include "game/rules/character_equipment.h"
#include "game/rules/character_item_enhancement.h"
#include "game/rules/character_storage.h"
#include "game/rules/character_weapon_ammo.h"

#include <algorithm>

namespace Korvane {

namespace default_server_inventory_message_handlers {

using Character = IPlayerCharacterData;
using Entity = BasePlayerCharacterEntity;
// Stands both for a refusal without a stated reason and for plain success, so it is the success
// flag and not the key that tells the two apart.
constexpr UITextKeys kNone = UITextKeys::NONE;
constexpr UITextKeys kCannotEquip = UITextKeys::UI_ERROR_CANNOT_EQUIP;

}  // namespace default_server_inventory_message_handlers

// The three equipping requests answer a refused gate with UI_ERROR_CANNOT_EQUIP, every other gate with NONE; where
// the table names NONE as the success key the rule's own key is not passed on.

void DefaultServerInventoryMessageHandlers::HandleRequestSwapOrMergeItem(
    Engine::RequestHandlerData& requestHandler, const RequestSwapOrMergeItemMessage& request,
    Engine::RequestResponder<ResponseSwapOrMergeItemMessage> result)
{
    using namespace default_server_inventory_message_handlers;
    // The arguments run in this order: gate, key for a refused gate, rule, key for success. The
    // gate is a member pointer, so it can be asked of whichever entity belongs to the request.
    ServerRequestFrame::Serve(
        requestHandler, result, &Entity::CanMoveItem, kNone,
        [&](Character& character, UITextKeys& message) {
            // The rule reports in two ways: its result says whether it worked, and message takes
            // the key that explains it.
            return CharacterInventoryExtensions::SwapOrMergeItem(character, request.fromIndex, request.toIndex,
                                                                 message);
        },
        kNone);
}

void DefaultServerInventoryMessageHandlers::HandleRequestEquipWeapon(
    Engine::RequestHandlerData& requestHandler, const RequestEquipWeaponMessage& request,
    Engine::RequestResponder<ResponseEquipWeaponMessage> result)
{
    using namespace default_server_inventory_message_handlers;
    // Weapons and armour go through the same CanEquipItem gate, so an entity that may not equip is
    // refused for both.
    ServerRequestFrame::Serve(
        requestHandler, result, &Entity::CanEquipItem, kCannotEquip,
        [&](Character& character, UITextKeys& message) {
            // The source is one index among the items not equipped, while the target takes two
            // values: the weapon set and the hand.
            return CharacterInventoryExtensions::EquipWeapon(character, request.nonEquipIndex, request.equipWeaponSet,
                                                             request.isLeftHand, message);
        },
        kNone);
}

void DefaultServerInventoryMessageHandlers::HandleRequestEquipArmor(
    Engine::RequestHandlerData& requestHandler, const RequestEquipArmorMessage& request,
    Engine::RequestResponder<ResponseEquipArmorMessage> result)
{
    using namespace default_server_inventory_message_handlers;
    ServerRequestFrame::Serve(
        requestHandler, result, &Entity::CanEquipItem, kCannotEquip,
        [&](Character& character, UITextKeys& message) {
            // Armour needs a single slot index where a weapon needs a set and a hand.
            return CharacterInventoryExtensions::EquipArmor(character, request.nonEquipIndex, request.equipSlotIndex,
                                                            message);
        },
        kNone);
}

void DefaultServerInventoryMessageHandlers::HandleRequestUnEquipWeapon(
    Engine::RequestHandlerData& requestHandler, const RequestUnEquipWeaponMessage& request,
    Engine::RequestResponder<ResponseUnEquipWeaponMessage> result)
{
    using namespace default_server_inventory_message_handlers;
    // Taking off has a gate of its own, so an entity can be allowed to unequip while it is not
    // allowed to equip, or the reverse.
    ServerRequestFrame::Serve(
        requestHandler, result, &Entity::CanUnEquipItem, kNone,
        [&](Character& character, UITextKeys& message) {
            // Filled by the rule through a reference and not used afterwards. It exists because
            // the call needs a variable to write to, and -1 gives it a defined start.
            std::int32_t unEquippedIndex = -1;
            return CharacterInventoryExtensions::UnEquipWeapon(character, request.equipWeaponSet, request.isLeftHand,
                                                               false, message, unEquippedIndex, request.nonEquipIndex,
                                                               true);
        },
        kNone);
}

void DefaultServerInventoryMessageHandlers::HandleRequestUnEquipArmor(
    Engine::RequestHandlerData& requestHandler, const RequestUnEquipArmorMessage& request,
    Engine::RequestResponder<ResponseUnEquipArmorMessage> result)
{
    using namespace default_server_inventory_message_handlers;
    ServerRequestFrame::Serve(
        requestHandler, result, &Entity::CanUnEquipItem, kNone,
        [&](Character& character, UITextKeys& message) {
            std::int32_t unEquippedIndex = -1;
            // The equipped piece is named by one index, and request.nonEquipIndex passes on the
            // place the client asked for.
            return CharacterInventoryExtensions::UnEquipArmor(character, request.equipIndex, false, message,
                                                              unEquippedIndex, request.nonEquipIndex, true);
        },
        kNone);
}

// Done by hand because a running reload has to be stopped before the gate is asked, and because
// the requested set is adjusted before use.
void DefaultServerInventoryMessageHandlers::HandleRequestSwitchEquipWeaponSet(
    Engine::RequestHandlerData& requestHandler, const RequestSwitchEquipWeaponSetMessage& request,
    Engine::RequestResponder<ResponseSwitchEquipWeaponSetMessage> result)
{
    using namespace default_server_inventory_message_handlers;
    Engine::Ref<Character> character = ServerRequestFrame::FindCharacter(requestHandler.connectionId);
    // The character is used without further tests below, so a connection that has none must be
    // answered and left here.
    if (!character) {
        ServerRequestFrame::Answer(result, false, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
        return;
    }
    // A character that is not an entity gives an empty Ref here and skips both the reload step and
    // the gate.
    if (Engine::Ref<Entity> entity = character.As<Entity>()) {
        // Also when the switch is then refused.
        if (entity->ReloadComponent && entity->ReloadComponent->IsReloading())
            entity->ReloadComponent->CancelReload();
        if (!entity->CanEquipItem()) {
            ServerRequestFrame::Answer(result, false, kCannotEquip);
            // Without this return the set would still be changed and the request answered a second
            // time.
            return;
        }
    }
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // Without a game instance the limit falls back to two sets, which are the indexes 0 and 1.
    const std::uint8_t maxSets = instance ? instance->maxEquipWeaponSet : 2;
    // An index beyond the limit selects the first set instead of failing the request: with a limit
    // of 2, a request for 1 stays 1, while 2 or 7 becomes 0.
    const std::uint8_t equipWeaponSet = request.equipWeaponSet < maxSets ? request.equipWeaponSet : 0;
    // Runs before the set is selected, so the character does not point at a set that has yet to be
    // filled in. It gets the adjusted index, not the raw one from the request, which keeps the
    // fill within the limit.
    CharacterDataExtensions::FillWeaponSetsIfNeeded(*character, equipWeaponSet);
    character->SetEquipWeaponSet(equipWeaponSet);
    ServerRequestFrame::Answer(result, true, kNone);
}

void DefaultServerInventoryMessageHandlers::HandleRequestDismantleItem(
    Engine::RequestHandlerData& requestHandler, const RequestDismantleItemMessage& request,
    Engine::RequestResponder<ResponseDismantleItemMessage> result)
{
    using namespace default_server_inventory_message_handlers;
    // Passing std::nullopt in place of a success key lets the key written by the rule reach the
    // client on success as well. The other dismantling, enhancing, refining and repairing requests
    // do the same.
    ServerRequestFrame::Serve(
        requestHandler, result, &Entity::CanDismentleItem, kNone,
        [&](Character& character, UITextKeys& message) {
            return CharacterInventoryExtensions::DismantleItem(character, request.index, request.amount, message);
        },
        std::nullopt);
}

void DefaultServerInventoryMessageHandlers::HandleRequestDismantleItems(
    Engine::RequestHandlerData& requestHandler, const RequestDismantleItemsMessage& request,
    Engine::RequestResponder<ResponseDismantleItemsMessage> result)
{
    using namespace default_server_inventory_message_handlers;
    ServerRequestFrame::Serve(
        requestHandler, result, &Entity::CanDismentleItem, kNone,
        [&](Character& character, UITextKeys& message) {
            // Takes only indexes and no amounts, unlike the single request, where the client also
            // says how many to dismantle.
            return CharacterInventoryExtensions::DismantleItems(character, request.selectedIndexes, message);
        },
        std::nullopt);
}

void DefaultServerInventoryMessageHandlers::HandleRequestEnhanceSocketItem(
    Engine::RequestHandlerData& requestHandler, const RequestEnhanceSocketItemMessage& request,
    Engine::RequestResponder<ResponseEnhanceSocketItemMessage> result)
{
    using namespace default_server_inventory_message_handlers;
    ServerRequestFrame::Serve(
        requestHandler, result, &Entity::CanEnhanceSocketItem, kNone,
        [&](Character& character, UITextKeys& message) {
            // The inventory type and the index together name the item, since an index alone could
            // mean a different item in each inventory. The enhancer is given by id and the socket
            // by index.
            return CharacterInventoryExtensions::EnhanceSocketItem(character, request.inventoryType, request.index,
                                                                   request.enhancerId, request.socketIndex, message);
        },
        std::nullopt);
}

void DefaultServerInventoryMessageHandlers::HandleRequestRefineItem(
    Engine::RequestHandlerData& requestHandler, const RequestRefineItemMessage& request,
    Engine::RequestResponder<ResponseRefineItemMessage> result)
{
    using namespace default_server_inventory_message_handlers;
    ServerRequestFrame::Serve(
        requestHandler, result, &Entity::CanRefineItem, kNone,
        [&](Character& character, UITextKeys& message) {
            // The enhancers come as a list of data ids, so one refine can use several, while
            // socket enhancing takes a single id.
            return CharacterInventoryExtensions::RefineItem(character, request.inventoryType, request.index,
                                                            request.enhancerDataIds, message);
        },
        std::nullopt);
}

void DefaultServerInventoryMessageHandlers::HandleRequestRemoveEnhancerFromItem(
    Engine::RequestHandlerData& requestHandler, const RequestRemoveEnhancerFromItemMessage& request,
    Engine::RequestResponder<ResponseRemoveEnhancerFromItemMessage> result)
{
    using namespace default_server_inventory_message_handlers;
    ServerRequestFrame::Serve(
        requestHandler, result, &Entity::CanRemoveEnhancerFromItem, kNone,
        [&](Character& character, UITextKeys& message) {
            // Names the socket and not the enhancer, so it stays clear which one is meant when two
            // sockets hold the same kind.
            return CharacterInventoryExtensions::RemoveEnhancerFromItem(character, request.inventoryType, request.index,
                                                                        request.socketIndex, message);
        },
        std::nullopt);
}

void DefaultServerInventoryMessageHandlers::HandleRequestRepairItem(
    Engine::RequestHandlerData& requestHandler, const RequestRepairItemMessage& request,
    Engine::RequestResponder<ResponseRepairItemMessage> result)
{
    using namespace default_server_inventory_message_handlers;
    // Shares its gate with HandleRequestRepairEquipItems, so a change to CanRepairItem affects
    // both kinds of repair.
    ServerRequestFrame::Serve(
        requestHandler, result, &Entity::CanRepairItem, kNone,
        [&](Character& character, UITextKeys& message) {
            return CharacterInventoryExtensions::RepairItem(character, request.inventoryType, request.index, message);
        },
        std::nullopt);
}

// The request has no content, hence the unnamed parameter: the connection identifies the
// character, and the rule needs nothing else.
void DefaultServerInventoryMessageHandlers::HandleRequestRepairEquipItems(
    Engine::RequestHandlerData& requestHandler, const EmptyMessage&,
    Engine::RequestResponder<ResponseRepairEquipItemsMessage> result)
{
    using namespace default_server_inventory_message_handlers;
    ServerRequestFrame::Serve(
        requestHandler, result, &Entity::CanRepairItem, kNone,
        [&](Character& character, UITextKeys& message) {
            return CharacterInventoryExtensions::RepairEquipItems(character, message);
        },
        std::nullopt);
}

namespace default_server_inventory_message_handlers {

/// Selling needs the entity's leave and an open shop dialog. A character without an NPC action component cannot
/// have one open, so it cannot sell.
bool MaySell(const Engine::Ref<Character>& character)
{
    // A character that is not an entity has neither a gate nor an NPC action component to ask, so
    // it passes at once.
    Engine::Ref<Entity> entity = character.As<Entity>();
    if (!entity)
        return true;
    if (!entity->CanSellItem())
        return false;
    // Needed only as an output argument. What counts is whether a shop dialog is open, not which
    // one.
    Engine::Ref<NpcDialog> dialog;
    return entity->NpcAction && entity->NpcAction->AccessingNpcShopDialog(dialog);
}

}  // namespace default_server_inventory_message_handlers

// Done by hand because selling has two conditions more than an entity gate can express: a positive
// amount and an open shop dialog.
void DefaultServerInventoryMessageHandlers::HandleRequestSellItem(
    Engine::RequestHandlerData& requestHandler, const RequestSellItemMessage& request,
    Engine::RequestResponder<ResponseSellItemMessage> result)
{
    using namespace default_server_inventory_message_handlers;
    Engine::Ref<Character> character = ServerRequestFrame::FindCharacter(requestHandler.connectionId);
    if (!character) {
        ServerRequestFrame::Answer(result, false, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
        return;
    }
    // The amount is tested first, so a request for 0 or -5 is refused without asking the entity.
    // It must stay ahead of SellItem, as nothing later in this handler looks at the amount.
    if (request.amount < 1 || !MaySell(character)) {
        ServerRequestFrame::Answer(result, false, kNone);
        return;
    }
    // Starts as NONE, so a rule that leaves it alone produces a plain answer with no special key.
    UITextKeys message = kNone;
    const bool sold = CharacterInventoryExtensions::SellItem(*character, request.index, request.amount, message);
    // The rule's key is passed on for success and failure alike.
    ServerRequestFrame::Answer(result, sold, message);
}

void DefaultServerInventoryMessageHandlers::HandleRequestSellItems(
    Engine::RequestHandlerData& requestHandler, const RequestSellItemsMessage& request,
    Engine::RequestResponder<ResponseSellItemsMessage> result)
{
    using namespace default_server_inventory_message_handlers;
    Engine::Ref<Character> character = ServerRequestFrame::FindCharacter(requestHandler.connectionId);
    if (!character) {
        ServerRequestFrame::Answer(result, false, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
        return;
    }
    // The request lists indexes without amounts, so MaySell is the only test before the rule runs.
    if (!MaySell(character)) {
        ServerRequestFrame::Answer(result, false, kNone);
        return;
    }
    UITextKeys message = kNone;
    // One result and one key stand for the whole list, so the answer does not say which item
    // caused a failure.
    const bool sold = CharacterInventoryExtensions::SellItems(*character, request.selectedIndexes, message);
    ServerRequestFrame::Answer(result, sold, message);
}

void DefaultServerInventoryMessageHandlers::HandleRequestSortItems(
    Engine::RequestHandlerData& requestHandler, const RequestSortItemsMessage& request,
    Engine::RequestResponder<ResponseSortItemsMessage> result)
{
    using namespace default_server_inventory_message_handlers;
    Engine::Ref<Character> character = ServerRequestFrame::FindCharacter(requestHandler.connectionId);
    if (!character) {
        ServerRequestFrame::Answer(result, false, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
        return;
    }
    // A plain record is sorted the same way: its item list takes the one assignment just as the entity's does.
    std::vector<CharacterItem> items = character->NonEquipItems().ToVector();
    // A stable sort keeps items that compare as equal in the order they had, so sorting an already
    // sorted list upwards changes nothing.
    std::stable_sort(items.begin(), items.end(), CharacterItemSort());
    // Descending order is the ascending result turned round, which also turns round equal items:
    // B1, A, B2 becomes A, B1, B2 when ascending and B2, B1, A when descending.
    if (!request.asc)
        std::reverse(items.begin(), items.end());
    // The character's list is replaced only after the copy is fully ordered, so it is never seen
    // half sorted. The copy is moved in and must not be used after this.
    character->SetNonEquipItems(std::move(items));
    ServerRequestFrame::Answer(result, true, kNone);
}

void DefaultServerInventoryMessageHandlers::HandleRequestChangeAmmoItem(
    Engine::RequestHandlerData& requestHandler, const RequestChangeAmmoItemMessage& request,
    Engine::RequestResponder<ResponseChangeAmmoItemMessage> result)
{
    using namespace default_server_inventory_message_handlers;
    ServerRequestFrame::Serve(
        requestHandler, result, &Entity::CanChangeAmmoItem, kNone,
        [&](Character& character, UITextKeys& message) {
            // Loaded ammo has to come out before another kind goes in. With 12 rounds loaded,
            // RemoveAmmoFromItem runs first, and if it fails the request ends with its key; with 0
            // loaded the removal is skipped, because there is nothing to take out.
            if (CharacterInventoryExtensions::GetAmmo(character, request.inventoryType, request.index) >= 1 &&
                !CharacterInventoryExtensions::RemoveAmmoFromItem(character, request.inventoryType, request.index,
                                                                  message))
                return false;
            // Reached only with the old ammo out of the way, and its result becomes the result of
            // the whole change.
            return CharacterInventoryExtensions::PutAmmoToItem(character, request.inventoryType, request.index,
                                                               request.ammoItemId, message);
        },
        kNone);
}

void DefaultServerInventoryMessageHandlers::HandleRequestRemoveAmmoFromItem(
    Engine::RequestHandlerData& requestHandler, const RequestRemoveAmmoFromItemMessage& request,
    Engine::RequestResponder<ResponseRemoveAmmoFromItemMessage> result)
{
    using namespace default_server_inventory_message_handlers;
    ServerRequestFrame::Serve(
        requestHandler, result, &Entity::CanRemoveAmmoFromItem, kNone,
        [&](Character& character, UITextKeys& message) {
            // The same rule that clears a weapon when ammo is changed, but here it runs without
            // asking first whether any is loaded, so an empty weapon is left to the rule to judge.
            return CharacterInventoryExtensions::RemoveAmmoFromItem(character, request.inventoryType, request.index,
                                                                    message);
        },
        kNone);
}

}  // namespace Korvane

// Only Engine::Component is given as a base; the handler interface is not part of the description.
DESCRIBE(Korvane::DefaultServerInventoryMessageHandlers, Engine::Component);
