#include "game/entities/base_game_entity.h"
#include "game/entities/combat/hit_register_data.h"
#include "game/entities/combat/hit_registration_manager.h"

#include "engine/base/log.h"
#include "engine/net/network_manager.h"

namespace Korvane {

void BaseGameEntity::CallCmdPerformHitRegValidation(const HitRegisterData& hitData)
{
    Call(&BaseGameEntity::CmdPerformHitRegValidation, hitData);
}

void BaseGameEntity::CmdPerformHitRegValidation(HitRegisterData hitData)
{
    if (!IsServer()) {
        Engine::Log::Warning("BaseGameEntity", "Hit reports are validated on the server only");
        return;
    }
    // TODO(game/network): reach the hit registration through the game network manager once it is merged.
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    Engine::Ref<IHitRegistrationManager> hitRegistration =
        manager ? manager->GetComponent<IHitRegistrationManager>() : Engine::Ref<IHitRegistrationManager>();
    if (hitRegistration)
        hitRegistration->PerformValidation(Engine::Ref<BaseGameEntity>(*this), hitData);
}

}  // namespace Korvane
