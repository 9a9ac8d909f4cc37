#pragma once

#include "game/character/character_item.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/base_game_entity.h"
#include "game/instance/ui_locale_key_setting.h"
#include "game/rules/gameplay_rule_types.h"

#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/net/sync_field.h"
#include "engine/net/sync_list.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvane {

/// A container of many items on the ground, such as a corpse, run by the server. A player opens it and takes out
/// entries (the character's container commands change Items and then call PickedUp); it is removed once empty or when
/// its appear time runs out. Looters may take at once, anybody else after the game's loot lock time.
class ItemsContainerEntity : public BaseGameEntity, public virtual IActivatableEntity {
public:
    static constexpr std::string_view LogTag = "ItemsContainerEntity";
    static constexpr float GROUND_DETECTION_Y_OFFSETS = 3.0f;

    ItemsContainerEntity();
    ~ItemsContainerEntity() override;

    // Authored on the template.
    float destroyDelay = 0;
    UILocaleKeySetting formatKeyCorpseTitle{UIFormatKeys::UI_FORMAT_CORPSE_TITLE};
    Engine::AuthoredEvent<> onPickedUp;

    // Server state.
    RewardGivenType GivenType = RewardGivenType::None;
    /// Character ids without repeats; absent counts as empty.
    std::optional<std::vector<std::string>> Looters;

    const std::string& DropperTitle() const { return _dropperTitle.Value(); }
    void SetDropperTitle(std::string value) { _dropperTitle = std::move(value); }
    int32_t DropperEntityId() const { return _dropperEntityId.Value(); }
    void SetDropperEntityId(int32_t value) { _dropperEntityId = value; }
    Engine::SyncList<CharacterItem>& Items() { return _items; }
    const Engine::SyncList<CharacterItem>& Items() const { return _items; }
    bool IsDestroyed() const { return _isDestroyed; }

    /// At the dropper's pose; with randomPosition within dropDistance (and 3 up in 3D), with randomRotation a random
    /// yaw. Not grounded: a corpse lies exactly where the body was.
    static Engine::Ref<ItemsContainerEntity> DropItems(const Engine::Ref<ItemsContainerEntity>& prefab,
                                                       BaseGameEntity& dropper, RewardGivenType givenType,
                                                       const std::vector<CharacterItem>& items,
                                                       const std::vector<std::string>& looters, float appearDuration,
                                                       bool randomPosition, bool randomRotation);
    /// Spawns it on the server with no owner; none without a template or a server.
    static Engine::Ref<ItemsContainerEntity> DropItems(const Engine::Ref<ItemsContainerEntity>& prefab,
                                                       BaseGameEntity* dropper, Engine::Vec3 position,
                                                       Engine::Quat rotation, RewardGivenType givenType,
                                                       const std::vector<CharacterItem>& items,
                                                       const std::vector<std::string>& looters, float appearDuration,
                                                       bool findGround);
    /// Waits for the corpse template (the player's or the monster's) and drops the items where the body is. The
    /// pose is read before the wait.
    static Engine::Task<Engine::Ref<ItemsContainerEntity>> DropCorpse(Engine::Ref<BaseGameEntity> dropper,
                                                                      bool isPlayer, RewardGivenType givenType,
                                                                      std::vector<CharacterItem> items,
                                                                      std::vector<std::string> looters,
                                                                      float appearDuration);

    bool IsAbleToLoot(const BaseCharacterEntity& character) const;
    /// Server: an emptied container is removed after destroyDelay; one that still holds entries stays.
    void PickedUp();

    bool ShouldBeAttackTarget() const override { return false; }
    bool ShouldNotActivateAfterFollowed() const override { return false; }
    bool CanActivate() const override { return true; }
    void OnActivate() override;
    float GetActivatableDistance() const override;
    bool ShouldClearTargetAfterActivated() const override { return false; }
    std::string EntityTitle() const override;

    void CallRpcOnPickedUp();
    void OnSetup() override;

protected:
    void SetupNetElements() override;
    void Clean() override;
    virtual void RpcOnPickedUp();

private:
    Engine::SyncField<std::string> _dropperTitle{*this};
    Engine::SyncField<int32_t> _dropperEntityId{*this};
    Engine::SyncList<CharacterItem> _items{*this};
    bool _isDestroyed = false;
    float _dropTime = 0;
    float _appearDuration = 0;
};

}  // namespace Korvane
