/*
 * Compares the playing character entity's HP with the state of the previous frame and sets the
 * respawn dialog's visibility from the result. The listed panels are closed on the first dead
 * frame; after that, an open one holds the dialog back. The storage button is a separate path,
 * which tests for death again at the click.
 */
#include "client/ui/scenes/ui_respawn_dialog_manager.h"

#include "client/ui/framework/ui_base.h"
#include "client/ui/scenes/ui_respawn_dialog.h"
#include "engine/base/describe.h"
#include "engine/ui/button.h"
#include "game/character/storage_ids.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/storage_request_records.h"

DESCRIBE(Korvane::UIRespawnDialogManager, Engine::Component,
         FIELDS(doNotShowIfAnyUIsVisible, respawnDialog, openStorageButton), METHODS(OnClickOpenPlayerStorage));

namespace Korvane {

namespace ui_respawn_dialog_manager_cpp {

bool IsPlayingCharacterDead()
{
    // Having no entity counts as not dead, which keeps the dialog hidden and the storage button
    // without effect.
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    return playing && playing->CurrentHp() <= 0;
}

}  // namespace ui_respawn_dialog_manager_cpp

void UIRespawnDialogManager::Start()
{
    if (openStorageButton)
        openStorageButton->onClick.AddListener(*this, &UIRespawnDialogManager::OnClickOpenPlayerStorage);
}

void UIRespawnDialogManager::OnDestroy()
{
    if (openStorageButton)
        openStorageButton->onClick.RemoveListeners(*this);
}

void UIRespawnDialogManager::Update()
{
    const bool isDead = ui_respawn_dialog_manager_cpp::IsPlayingCharacterDead();
    bool show = isDead;
    // From the second dead frame on the panels win: one opened after death hides the dialog until
    // it is closed again.
    if (isDead && _prevIsDead) {
        for (const Engine::Ref<UIBase>& ui : doNotShowIfAnyUIsVisible)
            if (ui && ui->IsVisible())
                show = false;
    } else if (isDead) {
        for (const Engine::Ref<UIBase>& ui : doNotShowIfAnyUIsVisible)
            if (ui && ui->IsVisible())
                ui->Hide();
    }
    if (respawnDialog)
        respawnDialog->SetVisible(show);
    // Written last, because the branches above need the previous value. A living frame resets it,
    // so the next death closes the panels anew.
    _prevIsDead = isDead;
}

void UIRespawnDialogManager::OnClickOpenPlayerStorage()
{
    if (!ui_respawn_dialog_manager_cpp::IsPlayingCharacterDead())
        return;
    const Engine::Ref<IClientStorageHandlers>& senders = GameInstance::ClientStorageHandlers();
    if (!senders)
        return;
    RequestOpenStorageMessage request;
    request.storageType = StorageType::Player;
    senders->RequestOpenStorage(request, &ClientStorageActions::ResponseOpenStorage);
}

}  // namespace Korvane
