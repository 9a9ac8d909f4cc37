#pragma once

#include "title/gameplay/pet_data.h"

#include "game/assets/asset_reference_kinds.h"
#include "game/data/game_data.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/player/player_pet_hooks.h"

#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <memory>
#include <vector>

namespace Dravel {
class PetActivityComponent;
class PetModelController;
}  // namespace Dravel

namespace Korvane {

class CalculatedBuff;

/// What a pet opens when a player activates it: its emote panel, with one button per affinity stage of the pet.
class IPetEmotePanel : public PetEmoteController {
public:
    virtual void TogglePanel() = 0;
    virtual void SetUpAllEmoteButton(const std::vector<Dravel::PetAffinity>& allAffinities) = 0;
};

/// A companion beside its owner's character: every client makes it for each player character it sees, from the
/// character's pet data id, and moves and animates it itself. Its skills make a buff that counts for the owner.
class PetEntity : public BaseGameEntity, public IActivatableEntity {
public:
    PetEntity();
    ~PetEntity() override;

    std::vector<Dravel::PetEXPData> skillExpData;
    Dravel::PetEXPData affinityExpData;
    Korvane::UnlockRequirement unlockRequirement;
    AssetReferenceSprite RemoteUnlockableContentIcon;
    Engine::Ref<BaseGameEntity> PetOwner;
    float activatableDistance = 0;  ///< 0 or less: the game instance's conversation distance.

    bool IsInLobby() const { return _isInLobby; }
    const Engine::Ref<Dravel::PetCharacter>& PetDatabase() const { return _petDatabase; }
    void SetPetDatabase(Engine::Ref<Dravel::PetCharacter> value) { _petDatabase = std::move(value); }

    /// The follow behaviour is given the owner only when it is a player character.
    void SetOwner(Engine::Ref<BaseGameEntity> player);
    Engine::Ref<Dravel::PetActivityComponent> ActivityController();
    Engine::Ref<Dravel::PetModelController> ModelController();
    /// Rebuilds the buff when some entry has a level above 0; otherwise the buff stays.
    void SetBuff(std::vector<Dravel::PetEXPData> values);
    /// The buff, an empty one before any SetBuff; never null.
    const CalculatedBuff& GetBuff();
    /// 0 shows the class's default skin; an id that no skin has changes nothing.
    void SetPetSkin(std::int32_t dataId);
    /// A lobby pet stands still: its follow behaviour is destroyed.
    void SetPetIsInLobby(bool isInLobby);
    /// Binds the emote panel that activation opens; the first bound stays.
    void SetEmoteController(Engine::Ref<IPetEmotePanel> panel);
    const Engine::Ref<IPetEmotePanel>& EmoteController() const { return _emoteController; }

    const IUnlockableGameData& AsUnlockableGameData() const { return _unlockableView; }
    const Korvane::UnlockRequirement& UnlockRequirement() const { return unlockRequirement; }
    Engine::Task<Engine::Ref<Engine::TextureAsset>> GetUnlockableContentIcon() const;

    bool ShouldBeAttackTarget() const override { return false; }
    bool ShouldNotActivateAfterFollowed() const override { return false; }
    bool CanActivate() const override { return true; }
    void OnActivate() override;
    float GetActivatableDistance() const override;
    bool ShouldClearTargetAfterActivated() const override { return false; }

protected:
    void EntityAwake() override;

private:
    class UnlockableView final : public IUnlockableGameData {
    public:
        explicit UnlockableView(const PetEntity& entity) : _entity(entity) {}
        std::int32_t HashedDataId() const override;
        std::string UnHashedDataId() const override;
        std::string Title() const override;
        const Korvane::UnlockRequirement& UnlockRequirement() const override;
        Engine::Task<Engine::Ref<Engine::TextureAsset>> GetUnlockableContentIcon() const override;

    private:
        const PetEntity& _entity;  // the enclosing entity: same lifetime
    };

    UnlockableView _unlockableView{*this};
    bool _isInLobby = false;
    Engine::Ref<Dravel::PetCharacter> _petDatabase;
    Engine::Ref<Dravel::PetActivityComponent> _activityController;
    Engine::Ref<Dravel::PetModelController> _petModelController;
    Engine::Ref<CalculatedBuff> _cacheBuff;
    Engine::Ref<IPetEmotePanel> _emoteController;
};

}  // namespace Korvane
