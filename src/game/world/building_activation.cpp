/*
 * Sends the local player's request to open a building, with a password step in between when the
 * building is locked. The owned player's building component is looked up first; the request then
 * goes out at once or later, from the dialog's callback. Both routes ignore the command's result.
 */
#include "game/world/building_activation.h"

#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_building_component.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/network_ui_interfaces.h"
#include "game/world/building_entity.h"

#include "engine/scene/find_objects.h"

namespace Korvane::BuildingActivation {

Engine::Ref<PlayerCharacterBuildingComponent> LocalBuildingComponent()
{
    for (const Engine::Ref<BasePlayerCharacterEntity>& player : Engine::FindObjectsOfType<BasePlayerCharacterEntity>())
        if (player && player->IsOwnerClient())
            return player->Building;
    return {};
}

void OpenWithPassword(BuildingEntity& building, OpenCommand open)
{
    Engine::Ref<PlayerCharacterBuildingComponent> component = LocalBuildingComponent();
    if (!component)
        return;
    // A building that is not lockable skips the dialog even if its locked flag is set.
    if (!building.Lockable() || !building.IsLocked()) {
        ((*component).*open)(building.GetObjectId(), {});
        return;
    }
    const Engine::Ref<IPasswordDialog>& dialog = IPasswordDialog::Current();
    if (!dialog)
        return;
    // The callback keeps the id, not the building reference, because the building may be gone when
    // the player answers; the component is tested again there too.
    const Engine::ObjectId objectId = building.GetObjectId();
    dialog->ShowPasswordDialog(
        LanguageManager::GetText(KeyName(UITextKeys::UI_ENTER_BUILDING_PASSWORD)),
        LanguageManager::GetText(KeyName(UITextKeys::UI_ENTER_BUILDING_PASSWORD_DESCRIPTION)),
        [component, objectId, open](const std::string& password) {
            if (component)
                ((*component).*open)(objectId, password);
        },
        building.PasswordContentType(), building.PasswordLength(),
        LanguageManager::GetText(KeyName(UITextKeys::UI_ENTER_BUILDING_PASSWORD)));
}

}  // namespace Korvane::BuildingActivation
