#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_controller_hooks.h"
#include "game/entities/player/player_pet_hooks.h"

#include "engine/scene/scene_manager.h"
#include "game/core/ui_setting_toggle_utils.h"
#include "game/instance/game_instance.h"
#include "game/instance/user_web_services.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/records/server_info_records.h"

#include "engine/device/preferences.h"

namespace Korvane {

void BasePlayerCharacterEntity::EntityOnSetOwnerClient()
{
    BaseCharacterEntity::EntityOnSetOwnerClient();
    Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    const bool isLobby = manager && manager->ServerType() == GameServerType::Lobby;
    if (IsOwnerClient() && isLobby) {
        // The online lobby's pages are scenes of their own: the character that they buy, claim and change for
        // stands through every page until the lobby takes it away or the connection ends. A LAN lobby, signed in to
        // no service, is left behind with its scene when its game starts.
        const std::optional<std::string>& token = GameInstance::AccessToken();
        if (token && !token->empty())
            Engine::SceneManager::KeepAcrossLoads(Owner());
        GameInstance::SetPlayingCharacterAsEntity(Engine::Ref<BasePlayerCharacterEntity>(*this));
        GameInstance::OpenedStorages().clear();
    }
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (IsOwnerClient() && manager && !isLobby) {
        CreateControllerRoutine().Forget();
        if (instance)
            AddClientDecorations(instance->owningCharacterObjects, instance->owningCharacterMiniMapObjects,
                                 instance->owningCharacterUI);
        return;
    }
    // The owner's own character in the lobby stands in no world that a plate could float in (the lobby shows a
    // preview model instead), so only a foreign player's character is decorated here.
    if (IsClient() && instance && !(IsOwnerClient() && isLobby))
        AddClientDecorations(instance->nonOwningCharacterObjects, instance->nonOwningCharacterMiniMapObjects,
                             instance->nonOwningCharacterUI);
}

Engine::Task<> BasePlayerCharacterEntity::CreateControllerRoutine()
{
    const std::shared_ptr<IPlayerCharacterControllerHooks> hooks = IPlayerCharacterControllerHooks::Installed();
    if (!hooks)
        co_return;
    Engine::Ref<BasePlayerCharacterController> controller =
        co_await hooks->CreateController(Engine::Ref<BasePlayerCharacterEntity>(*this));
    _controller = std::move(controller);
}

Engine::Task<> BasePlayerCharacterEntity::BasePlayerCharacterEntity_onSetOwnerClient()
{
    if (!IsOwnerClient())
        co_return;
    // Without an online client (a LAN or offline game) nothing is asked and the benefits stay.
    const std::shared_ptr<IUserWebServices> services = IUserWebServices::Installed();
    if (!services)
        co_return;
    Engine::Ref<Korvane::UserBenefits> benefits = co_await services->GetUserBenefits(UserId());
    if (benefits)
        SetUserBenefits(std::move(benefits));
}

void BasePlayerCharacterEntity::OnPetDataIdChange(bool isInitial, int32_t value)
{
    // Every change supersedes a pet load still under way.
    ++_petLoadSerial;
    LoadPetRoutine(value, _petLoadSerial).Forget();
}

Engine::Task<> BasePlayerCharacterEntity::LoadPetRoutine(int32_t value, uint64_t loadSerial)
{
    if (IsClient()) {
        Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
        if (manager && manager->ServerType() == GameServerType::Lobby)
            co_return;
        DestroyPet();
        if (const std::shared_ptr<IPlayerPetHooks> hooks = IPlayerPetHooks::Installed(); hooks && value != 0) {
            const Engine::Ref<BasePlayerCharacterEntity> self(*this);
            Engine::Ref<Korvane::PetEntity> pet = co_await hooks->CreatePet(self, value);
            // A later change, or the owner's end, supersedes this pet.
            if (!self || loadSerial != _petLoadSerial) {
                hooks->DestroyPet(pet);
                co_return;
            }
            PetEntity = std::move(pet);
        }
    }
    // The setting is stored from now on; a device that never chose keeps pets shown (on), not hidden.
    const std::string petKey = UISettingToggleUtils::GetSaveKey(UISettingToggleEnumKey::UI_PET_APPEARANCE);
    if (!Engine::Preferences::Shared().HasKey(petKey))
        UISettingToggleUtils::SetValue(UISettingToggleEnumKey::UI_PET_APPEARANCE, 1);
    else
        UISettingToggleUtils::Load(UISettingToggleEnumKey::UI_PET_APPEARANCE);
    MarkRecachingFlag();
    onPetDataIdChange.Invoke(value);
    co_return;
}

void BasePlayerCharacterEntity::DestroyPet()
{
    if (const std::shared_ptr<IPlayerPetHooks>& hooks = IPlayerPetHooks::Installed())
        hooks->DestroyPet(PetEntity);
    PetEntity = {};
}

}  // namespace Korvane
