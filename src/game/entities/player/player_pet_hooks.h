#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <cstdint>
#include <memory>

namespace Korvane {

class BaseGameEntity;
class BasePlayerCharacterEntity;
class CalculatedBuff;
class IUnlockableGameData;
class PetEntity;

/// The gameplay screen's pet emote panel, which the player's controller hands to the pet it targets; the title's.
class PetEmoteController {
public:
    virtual ~PetEmoteController() = default;
};

/// What the framework needs of a player's pet companion, whose class belongs to the title. The title installs its
/// hooks when the program starts; with none installed no pet is made and a pet adds nothing.
class IPlayerPetHooks {
public:
    virtual ~IPlayerPetHooks() = default;
    /// The pet registered under `petDataId`, made beside `owner` and given it; empty for an unknown id, or when the
    /// owner died meanwhile. It is shown by the player's pet-appearance setting.
    virtual Engine::Task<Engine::Ref<PetEntity>> CreatePet(Engine::Ref<BasePlayerCharacterEntity> owner,
                                                           std::int32_t petDataId) = 0;
    /// Destroys the pet's object; an empty or destroyed pet is skipped.
    virtual void DestroyPet(const Engine::Ref<PetEntity>& pet) = 0;
    virtual bool IsPetActive(const Engine::Ref<PetEntity>& pet) const = 0;
    virtual void SetPetActive(const Engine::Ref<PetEntity>& pet, bool active) = 0;
    /// The pet's buff; null for no pet.
    virtual const CalculatedBuff* PetBuff(const Engine::Ref<PetEntity>& pet) = 0;
    virtual bool IsPet(const BaseGameEntity& entity) const = 0;
    /// The pet registered under a hash asset id as unlockable content; null when there is none.
    virtual const IUnlockableGameData* PetContent(std::int32_t hashAssetId) = 0;
    /// Binds the emote panel to the pet, when it has none yet.
    virtual void SetEmoteController(BaseGameEntity& pet, const Engine::Ref<PetEmoteController>& panel) = 0;

    static void Install(std::shared_ptr<IPlayerPetHooks> hooks);
    static const std::shared_ptr<IPlayerPetHooks>& Installed();
};

}  // namespace Korvane
