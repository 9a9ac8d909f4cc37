/*
 * Passes storage records to the view that matches their type and switches signs by whether a
 * storage is open. Enabling the page first replays the records that the lobby controller has kept
 * for the current user, then clears them and listens for new ones until the page is disabled. The
 * signs are set again on each update instead of following an event.
 */
#include "client/ui/scenes/lobby_player_storage_manager.h"

#include "client/ui/items/ui_storage_items.h"
#include "client/ui/scenes/lobby_scene.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "game/character/storage_ids.h"
#include "game/instance/game_instance.h"

DESCRIBE(Korvane::LobbyPlayerStorageManager, Engine::Component,
         FIELDS(protectedStorageItems, playerStorageItems, isInVaultSigns, notInVaultSigns));

namespace Korvane {

namespace lobby_player_storage_manager_cpp {

void ShowIn(const Engine::Ref<UIStorageItems>& view, const UISceneLobby::StorageShowData& data)
{
    if (view)
        view->Show(data.id.storageType, data.id.storageOwnerId, {}, data.weightLimit, data.slotLimit);
}

void ShowRecord(const LobbyPlayerStorageManager& self, const UISceneLobby::StorageShowData& data)
{
    if (data.id.storageType == StorageType::Protected)
        ShowIn(self.protectedStorageItems, data);
    else if (data.id.storageType == StorageType::Player)
        ShowIn(self.playerStorageItems, data);
}

}  // namespace lobby_player_storage_manager_cpp

void LobbyPlayerStorageManager::OnEnable()
{
    const Engine::Ref<UISceneLobby>& lobby = UISceneLobby::Singleton();
    if (!lobby)
        return;
    const std::string userId = GameInstance::UserId().value_or(std::string());
    for (const StorageType type : {StorageType::Protected, StorageType::Player}) {
        // The key is built from type and owner in the same way as in
        // UISceneLobby::ShowStorageDialog, so both sides must keep using StorageId.
        const auto found = lobby->ShowStorageDataList.find(StorageId(type, userId).GetId());
        if (found != lobby->ShowStorageDataList.end())
            lobby_player_storage_manager_cpp::ShowRecord(*this, found->second);
    }
    // Drops every kept record, also those of other types or owners. The lobby stores later records
    // as well as announcing them, so the next enable starts from those.
    lobby->ShowStorageDataList.clear();
    lobby->OnStorageShow.AddListener(*this, [this](const UISceneLobby::StorageShowData& data) {
        lobby_player_storage_manager_cpp::ShowRecord(*this, data);
    });
}

void LobbyPlayerStorageManager::OnDisable()
{
    if (const Engine::Ref<UISceneLobby>& lobby = UISceneLobby::Singleton())
        lobby->OnStorageShow.RemoveListeners(*this);
}

void LobbyPlayerStorageManager::Update()
{
    const bool inVault = !GameInstance::OpenedStorages().empty();
    for (const Engine::Ref<Engine::SceneObject>& sign : isInVaultSigns)
        if (sign)
            sign->SetActive(inVault);
    for (const Engine::Ref<Engine::SceneObject>& sign : notInVaultSigns)
        if (sign)
            sign->SetActive(!inVault);
}

}  // namespace Korvane
