#pragma once

#include "game/assets/typed_asset_references.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/base_game_entity.h"
#include "game/rules/gameplay_rule_types.h"
#include "game/world/drop_life.h"

#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/net/sync_field.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Korvane {

class BaseItem;
class Currency;
class GameSpawnArea;

/// A pickup that carries experience, gold or one currency instead of an item, run by the server. The amount is
/// credited through the gameplay rule at pick-up time (so its rates apply then) and reported to the receiver; a pet or
/// summon that picks it up credits its player summoner. Looters may take it at once, others after the loot lock time.
class BaseRewardDropEntity : public BaseGameEntity, public virtual IPickupActivatableEntity {
public:
    static constexpr float GROUND_DETECTION_Y_OFFSETS = 3.0f;

    /// The look shown from `amount` upwards, until the next setting's amount.
    struct AppearanceSetting {
        int32_t amount = 0;
        std::vector<Engine::Ref<Engine::SceneObject>> activatingObjects;
    };

    BaseRewardDropEntity();
    ~BaseRewardDropEntity() override;

    // Authored on the template.
    std::vector<AppearanceSetting> appearanceSettings;
    float destroyDelay = 0;
    float destroyRespawnDelay = 5;
    Engine::AuthoredEvent<> onPickedUp;
    /// The item under which the nearby-items list shows this drop.
    Engine::Ref<BaseItem> baseItemData;

    // Server state of one life, passed unchanged to the gameplay rule.
    float Multiplier = 1;
    RewardGivenType GivenType = RewardGivenType::None;
    int32_t GiverLevel = 1;
    int32_t SourceLevel = 1;
    std::vector<std::string> Looters;
    Engine::Ref<GameSpawnArea> SpawnArea;
    AssetReferenceBaseRewardDropEntity SpawnRemotePrefab;
    int32_t SpawnLevel = 0;
    Engine::Vec3 SpawnPosition{0.0f};

    int32_t Amount() const { return amount.Value(); }
    void SetAmount(int32_t value) { amount = value; }

    /// Around the dropper (3 up in 3D), grounded.
    static Engine::Ref<BaseRewardDropEntity> Drop(const Engine::Ref<BaseRewardDropEntity>& prefab, Engine::Vec3 origin,
                                                  float multiplier, RewardGivenType givenType, int32_t giverLevel,
                                                  int32_t sourceLevel, int32_t dropAmount,
                                                  const std::vector<std::string>& looters, float appearDuration);
    /// Spawns it on the server with no owner; none without a template or a server.
    static Engine::Ref<BaseRewardDropEntity> Drop(const Engine::Ref<BaseRewardDropEntity>& prefab,
                                                  Engine::Vec3 position, Engine::Quat rotation, float multiplier,
                                                  RewardGivenType givenType, int32_t giverLevel, int32_t sourceLevel,
                                                  int32_t dropAmount, const std::vector<std::string>& looters,
                                                  float appearDuration, bool findGround);

    /// Called by a spawn area over reward drops (GameSpawnAreaOf<BaseRewardDropEntity, ...>) before Init; that area
    /// is asked for the replacement when the drop is picked up.
    virtual void SetSpawnArea(Engine::Ref<GameSpawnArea> spawnArea, const AssetReferenceBaseRewardDropEntity& prefab,
                              int32_t level, Engine::Vec3 position);
    virtual void Init();
    bool IsAbleToLoot(const BaseCharacterEntity& character) const;
    bool ProceedPickingUpAtServer(BaseCharacterEntity& character, UITextKeys& message) override;
    void PickedUp();
    bool IsPickedUp() const { return _life.IsPickedUp(); }
    /// The picker, or the player summoner of a picking monster.
    static BaseCharacterEntity& Receiver(BaseCharacterEntity& picker);
    /// The objects shown for an amount: those of the last setting whose amount is not above it.
    const std::vector<Engine::Ref<Engine::SceneObject>>* LookFor(int32_t forAmount) const;

    bool CanPickupActivate() const override { return true; }
    void OnPickupActivate() override;
    float GetActivatableDistance() const override;
    bool ShouldClearTargetAfterActivated() const override { return true; }
    bool SetAsTargetInOneClick() const override { return true; }
    /// The amount with grouped thousands.
    std::string EntityTitle() const override;

    void CallRpcOnPickedUp();
    void OnSetup() override;

protected:
    void EntityAwake() override;
    void EntityOnDestroy() override;
    void SetupNetElements() override;
    void Clean() override;
    virtual void RpcOnPickedUp();
    virtual void OnAmountChange(bool isInitial, const int32_t& value);
    virtual bool ProceedPickingUpAtServer_Implementation(BaseCharacterEntity& character, UITextKeys& message) = 0;
    static Engine::Ref<BaseRewardDropEntity> SpawnFrom(const Engine::Ref<BaseRewardDropEntity>& prefab,
                                                       Engine::Vec3 position, Engine::Quat rotation);

    Engine::SyncField<int32_t> amount{*this};

private:
    DropLife _life;
    std::vector<Engine::Ref<Engine::SceneObject>> _allActivatingObjects;
};

class ExpDropEntity : public BaseRewardDropEntity {
public:
    static Engine::Task<Engine::Ref<ExpDropEntity>> Drop(Engine::Ref<BaseGameEntity> dropper, float multiplier,
                                                         RewardGivenType givenType, int32_t giverLevel,
                                                         int32_t sourceLevel, int32_t dropAmount,
                                                         std::vector<std::string> looters);

protected:
    bool ProceedPickingUpAtServer_Implementation(BaseCharacterEntity& character, UITextKeys& message) override;
};

class GoldDropEntity : public BaseRewardDropEntity {
public:
    static Engine::Task<Engine::Ref<GoldDropEntity>> Drop(Engine::Ref<BaseGameEntity> dropper, float multiplier,
                                                          RewardGivenType givenType, int32_t giverLevel,
                                                          int32_t sourceLevel, int32_t dropAmount,
                                                          std::vector<std::string> looters);

protected:
    bool ProceedPickingUpAtServer_Implementation(BaseCharacterEntity& character, UITextKeys& message) override;
};

/// Carries one currency, synchronised by data id, with a look per currency beside the look by amount.
class CurrencyDropEntity : public BaseRewardDropEntity {
public:
    struct CurrencyAppearanceSetting {
        Engine::Ref<Korvane::Currency> currency;
        std::vector<Engine::Ref<Engine::SceneObject>> activatingObjects;
    };

    std::vector<CurrencyAppearanceSetting> currencyAppearanceSettings;

    /// The currency is set after the spawn, so clients get its id as a field change.
    static Engine::Task<Engine::Ref<CurrencyDropEntity>> Drop(Engine::Ref<BaseGameEntity> dropper, float multiplier,
                                                              RewardGivenType givenType, int32_t giverLevel,
                                                              int32_t sourceLevel,
                                                              Engine::Ref<Korvane::Currency> currency,
                                                              int32_t dropAmount, std::vector<std::string> looters);

    const Engine::Ref<Korvane::Currency>& Currency() const { return _currency; }
    void SetCurrency(Engine::Ref<Korvane::Currency> value);
    int32_t CurrencyDataId() const { return currencyDataId.Value(); }
    void SetCurrencyDataId(int32_t value) { currencyDataId = value; }
    void OnSetup() override;

protected:
    void SetupNetElements() override;
    void EntityOnDestroy() override;
    void Clean() override;
    virtual void OnCurrencyDataIdChange(bool isInitial, const int32_t& dataId);
    bool ProceedPickingUpAtServer_Implementation(BaseCharacterEntity& character, UITextKeys& message) override;

    Engine::SyncField<int32_t> currencyDataId{*this};

private:
    Engine::Ref<Korvane::Currency> _currency;
    std::vector<Engine::Ref<Engine::SceneObject>> _allCurrencyActivatingObjects;
    tsl::ordered_map<int32_t, CurrencyAppearanceSetting> _currencyAppearanceSettings;
};

}  // namespace Korvane
