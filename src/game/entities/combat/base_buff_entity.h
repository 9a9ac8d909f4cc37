#pragma once

#include "game/core/pool_descriptor.h"
#include "game/entities/entity_info.h"

#include "engine/base/ref.h"

#include <cstdint>
#include <memory>

namespace Engine {
class NetworkManager;
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseCharacterEntity;
class BaseSkill;
class FxCollection;
class GameInstance;

/// A pooled object that hands out a skill's buff. It keeps a snapshot of the caster, so it keeps giving the buff
/// after the caster has left. Only the server gives buffs; clients see them through the characters' buff lists.
class BaseBuffEntity : public PoolDescriptor {
public:
    BaseBuffEntity();
    ~BaseBuffEntity() override;

    Engine::Ref<GameInstance> CurrentGameInstance() const;
    /// The network manager that spawned this object, else the first one running.
    Engine::Ref<Engine::NetworkManager> CurrentGameManager() const;
    bool IsServer() const;
    bool IsClient() const;
    Engine::Ref<Engine::Transform> CacheTransform() const { return _cacheTransform; }
    /// The effects of this object and its children, gathered on first use.
    Korvane::FxCollection& FxCollection();
    const EntityInfo& BuffApplier() const { return _buffApplier; }
    const Engine::Ref<BaseSkill>& Skill() const { return _skill; }
    int32_t SkillLevel() const { return _skillLevel; }
    bool ApplyBuffToEveryone() const { return _applyBuffToEveryone; }

    virtual void Setup(EntityInfo buffApplier, Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                       bool applyBuffToEveryone);
    /// Server only: a living target gets the skill's buff, and unless the buff is for everyone only when it counts
    /// as an ally of the caster.
    virtual void ApplyBuffTo(BaseCharacterEntity* target);
    virtual void PlayFx();
    virtual void StopFx();

    void InitPrefab() override;
    void OnGetInstance() override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

protected:
    void OnPushBack() override;

    bool _applyBuffToEveryone = false;
    EntityInfo _buffApplier;
    Engine::Ref<BaseSkill> _skill;
    int32_t _skillLevel = 0;
    Engine::Ref<Engine::Transform> _cacheTransform;
    std::unique_ptr<Korvane::FxCollection> _fxCollection;
    bool _playFxOnEnable = false;
};

}  // namespace Korvane
