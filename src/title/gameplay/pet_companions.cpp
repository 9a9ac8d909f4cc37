// The title's answer to the framework's pet hooks: pets are local objects that every client makes for each player
// character it sees.
#include "title/gameplay/pet_entity.h"

#include "game/assets/typed_asset_references.h"
#include "game/core/ui_setting_toggle_utils.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_pet_hooks.h"
#include "game/instance/game_instance.h"
#include "game/rules/base_gameplay_rule.h"

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Dravel {
namespace pet_companions_cpp {

// The arguments are taken by value because the coroutine suspends: its frame then keeps its own
// reference to the owner. An unknown pet id, a missing owner and a failed load all end in an empty
// reference, so the caller has one case to test.
Engine::Task<Engine::Ref<Korvane::PetEntity>> MakePet(Engine::Ref<Korvane::BasePlayerCharacterEntity> owner,
                                                      std::int32_t petDataId)
{
    using Korvane::PetEntity;
    const auto found = Korvane::GameInstance::RemotePetEntities().find(petDataId);
    if (!owner || found == Korvane::GameInstance::RemotePetEntities().end())
        co_return Engine::Ref<PetEntity>();
    // Copied out of the table, so the load below does not depend on the table entry staying in
    // place while it is suspended.
    const Korvane::AssetReferencePetEntity reference = found->second;
    glm::vec3 position = owner->GetTransform().Position();
    const Engine::Ref<Korvane::GameInstance> instance = Korvane::GameInstance::Singleton();
    // The gameplay rule chooses the spot when there is one; otherwise the pet appears at the
    // owner's own position.
    if (instance && instance->GameplayRule())
        position = instance->GameplayRule()->GetSummonPosition(*owner);
    Engine::Ref<PetEntity> pet = co_await reference.InstantiateAsync(position, owner->GetTransform().Rotation());
    if (!pet)
        co_return Engine::Ref<PetEntity>();
    // The owner can disappear while the template loads. The new pet then belongs to nobody, and
    // the whole scene object has to be destroyed here, since the caller receives no reference to
    // it.
    if (!owner) {
        Engine::Destroy(pet->Owner());
        co_return Engine::Ref<PetEntity>();
    }
    pet->SetOwner(owner.As<Korvane::BaseGameEntity>());
    // With the setting off the pet still exists, only inactive, so SetPetActive can show it later
    // without another load.
    pet->Owner().SetActive(
        Korvane::UISettingToggleUtils::IsEnabled(Korvane::UISettingToggleEnumKey::UI_PET_APPEARANCE, true));
    co_return pet;
}

using Korvane::PetEntity;

// Keeps no state of its own: each call works on the pet it is given, and an empty pet reference
// yields false, a null pointer or no action.
class PetCompanions final : public Korvane::IPlayerPetHooks {
public:
    Engine::Task<Engine::Ref<PetEntity>> CreatePet(Engine::Ref<Korvane::BasePlayerCharacterEntity> owner,
                                                   std::int32_t petDataId) override
    {
        return MakePet(std::move(owner), petDataId);
    }

    void DestroyPet(const Engine::Ref<PetEntity>& pet) override
    {
        if (pet)
            Engine::Destroy(pet->Owner());
    }

    bool IsPetActive(const Engine::Ref<PetEntity>& pet) const override { return pet && pet->Owner().ActiveSelf(); }

    void SetPetActive(const Engine::Ref<PetEntity>& pet, bool active) override
    {
        if (pet)
            pet->Owner().SetActive(active);
    }

    // Hands out the address of the pet's own buff object, not a copy.
    const Korvane::CalculatedBuff* PetBuff(const Engine::Ref<PetEntity>& pet) override
    {
        return pet ? &pet->GetBuff() : nullptr;
    }

    bool IsPet(const Korvane::BaseGameEntity& entity) const override
    {
        return dynamic_cast<const PetEntity*>(&entity) != nullptr;
    }

    // Reads the content from the loaded template, so no pet is spawned for the query. A null
    // pointer covers an unknown id, a key that is no .json template and a template without a pet
    // entity.
    const Korvane::IUnlockableGameData* PetContent(std::int32_t hashAssetId) override
    {
        const auto found = Korvane::GameInstance::RemotePetEntities().find(hashAssetId);
        if (found == Korvane::GameInstance::RemotePetEntities().end())
            return nullptr;
        const std::string& key = found->second.RuntimeKey();
        if (!key.ends_with(".json"))
            return nullptr;
        const Engine::SceneObject& original = Engine::SceneManager::LoadTemplateFile(key);
        const Engine::Ref<PetEntity> pet = original.GetComponent<PetEntity>();
        return pet ? &pet->AsUnlockableGameData() : nullptr;
    }

    void SetEmoteController(Korvane::BaseGameEntity& pet,
                            const Engine::Ref<Korvane::PetEmoteController>& panel) override
    {
        // An entity that is not a pet is passed over silently.
        if (auto* entity = dynamic_cast<PetEntity*>(&pet))
            entity->SetEmoteController(panel.As<Korvane::IPetEmotePanel>());
    }
};

// The variable exists for its initialiser, which installs the hooks during static initialisation
// without a call from elsewhere. The order between source files is unspecified at that stage, so
// the constructor of the hooks should not rely on other files' globals.
const bool installed = [] {
    Korvane::IPlayerPetHooks::Install(std::make_shared<PetCompanions>());
    return true;
}();

}  // namespace pet_companions_cpp
}  // namespace Dravel
