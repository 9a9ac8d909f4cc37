#pragma once

#include "game/assets/typed_asset_references.h"
#include "game/character/character_item.h"
#include "game/data/items/item_drop.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/base_game_entity.h"
#include "game/rules/gameplay_rule_types.h"

#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class BinaryReader;
class BinaryWriter;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class ItemDropSpawnArea;

/// A pile of items on the ground, run by the server. A drop made by Drop shows its one item on a placeholder; a drop
/// placed in the scene or made by a spawn area draws its items from its own drop settings at every Init. The picker
/// takes the whole pile. Looters may take it at once, anybody else once the game's loot lock time has passed.
/// Every field that a life sets is set again at the start of the next, so a respawned scene drop starts afresh.
class ItemDropEntity : public BaseGameEntity, public virtual IPickupActivatableEntity {
public:
    static constexpr std::string_view LogTag = "ItemDropEntity";

    /// What clients see of a drop: whether the item's own model goes on the placeholder, and the item shown. Wire
    /// form: putOnPlaceholder as one byte, then the item in its own wire form.
    struct ItemDropData {
        bool putOnPlaceholder = false;
        CharacterItem characterItem;

        void Serialize(Engine::BinaryWriter& writer) const;
        void Deserialize(Engine::BinaryReader& reader);
        bool operator==(const ItemDropData& other) const;
    };

    ItemDropEntity();
    ~ItemDropEntity() override;

    // Authored on the template.
    /// Where the item's drop model goes; a child "_ModelContainer" is made when none (or the entity itself).
    Engine::Ref<Engine::Transform> modelContainer;
    float destroyDelay = 0;
    float destroyRespawnDelay = 5;
    Engine::AuthoredEvent<> onPickedUp;
    ItemDropManager itemDropManager;
    int32_t dropTestRound = 100;
    // Earlier authoring fields, moved into itemDropManager by MigrateItemDropData.
    uint8_t maxDropItems = 5;
    std::vector<ItemDrop> randomItems;
    Engine::Ref<ItemDropTable> itemDropTable;

    // Server state of one life.
    bool PutOnPlaceholder = false;
    RewardGivenType GivenType = RewardGivenType::None;
    /// Everything the pick-up gives; only the first entry is shown.
    std::vector<CharacterItem> DropItems;
    /// Character ids, in insertion order, without repeats.
    std::vector<std::string> Looters;
    Engine::Ref<ItemDropSpawnArea> SpawnArea;
    AssetReferenceItemDropEntity SpawnRemotePrefab;
    int32_t SpawnLevel = 0;
    Engine::Vec3 SpawnPosition{0.0f};

    /// Waits for the game instance's item drop template and drops the item around the dropper with the game's appear
    /// duration. The dropper's pose is read before the wait, so a dropper removed meanwhile still leaves its drop.
    static Engine::Task<Engine::Ref<ItemDropEntity>> Drop(Engine::Ref<BaseGameEntity> dropper,
                                                          RewardGivenType givenType, CharacterItem dropItem,
                                                          std::vector<std::string> looters);
    /// Around the dropper, grounded.
    static Engine::Ref<ItemDropEntity> Drop(const Engine::Ref<ItemDropEntity>& prefab, BaseGameEntity& dropper,
                                            RewardGivenType givenType, const CharacterItem& dropItem,
                                            const std::vector<std::string>& looters, float appearDuration);
    /// Spawns it on the server with no owner; a negative appear duration keeps it until picked up. None without a
    /// template or a server.
    static Engine::Ref<ItemDropEntity> Drop(const Engine::Ref<ItemDropEntity>& prefab, Engine::Vec3 position,
                                            Engine::Quat rotation, RewardGivenType givenType,
                                            const CharacterItem& dropItem, const std::vector<std::string>& looters,
                                            float appearDuration, bool findGround);
    /// The random spot around a dropper that Drop uses: within dropDistance in x and z (x and y in 2D).
    static void PlaceAround(Engine::Vec3 origin, Engine::Vec3& position, Engine::Quat& rotation);

    virtual void SetSpawnArea(Engine::Ref<ItemDropSpawnArea> spawnArea, const AssetReferenceItemDropEntity& prefab,
                              int32_t level, Engine::Vec3 position);
    /// Server: starts a life (drop time, and the drawn items of a scene or spawn-area drop).
    virtual void Init();
    bool IsAbleToLoot(const BaseCharacterEntity& character) const;
    bool ProceedPickingUpAtServer(BaseCharacterEntity& character, UITextKeys& message) override;
    /// Server, once per life: removal after destroyDelay, then a replacement or the scene object's return.
    void PickedUp();
    bool IsPickedUp() const { return _isPickedUp; }
    float DropTime() const { return _dropTime; }
    const ItemDropData& GetItemDropData() const { return itemDropData.Value(); }
    bool MigrateItemDropData();
    void ProceedDropTest();

    // Activation, on the client.
    bool CanPickupActivate() const override { return true; }
    void OnPickupActivate() override;
    float GetActivatableDistance() const override;
    bool ShouldClearTargetAfterActivated() const override { return true; }
    bool SetAsTargetInOneClick() const override { return true; }
    std::string EntityTitle() const override;
    Engine::Ref<Engine::Transform> ModelContainer();
    Engine::Ref<Engine::SceneObject> DropModel() const { return _dropModel; }

    void CallRpcOnPickedUp();
    void OnSetup() override;
    void PrepareRelatesData() override;

protected:
    void EntityAwake() override;
    void EntityOnDisable() override;
    void EntityOnDestroy() override;
    void SetupNetElements() override;
    void Clean() override;
    virtual void RpcOnPickedUp();
    virtual void OnItemDropDataChange(bool isInitial, const ItemDropData& data);

    Engine::SyncField<ItemDropData> itemDropData{*this};

private:
    Engine::Task<> ShowDropModel(ItemDropData data);
    Engine::Task<> RespawnRoutine(float delay);
    void SetModelContainerActive(bool active);

    Engine::Ref<Engine::SceneObject> _dropModel;
    bool _isModelContainerValidated = false;
    bool _isPickedUp = false;
    float _dropTime = 0;
    uint32_t _dropModelSerial = 0;
};

}  // namespace Korvane
