/*
 * Passes a hit report to the server and hands it, with this entity, to the hit registration
 * manager found for the entity.
 */
#include "game/entities/base_game_entity.h"
#include "game/entities/combat/hit_register_data.h"
#include "game/entities/combat/hit_registration_lookup.h"
#include "game/entities/combat/hit_registration_manager.h"

#include "engine/base/log.h"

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
    // When no manager is found, the report is dropped without a message.
    Engine::Ref<IHitRegistrationManager> hitRegistration = FindHitRegistrationManager(*this);
    if (hitRegistration)
        hitRegistration->PerformValidation(Engine::Ref<BaseGameEntity>(*this), hitData);
}

}  // namespace Korvane
