/*
 * Holds one cast's buff data from Setup and gives the buff to characters passed to ApplyBuffTo,
 * which does nothing until a skill has been set. Each question about the network role looks the
 * manager up again, so no role is cached in the object. Effects follow the pool: taking an
 * instance plays them, pushing it back stops them, and a play requested while inactive waits for
 * OnEnable.
 */
#include "game/entities/combat/base_buff_entity.h"

#include "game/character/character_item.h"
#include "game/data/buff_type.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/character/base_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/effects/fx_collection.h"

#include "engine/base/describe.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"

namespace Korvane {

// Defined here because the header only forward-declares FxCollection, and the unique_ptr member
// needs the full type to delete it.
BaseBuffEntity::BaseBuffEntity() = default;
BaseBuffEntity::~BaseBuffEntity() = default;

Engine::Ref<GameInstance> BaseBuffEntity::CurrentGameInstance() const
{
    return GameInstance::Singleton();
}

Engine::Ref<Engine::NetworkManager> BaseBuffEntity::CurrentGameManager() const
{
    if (Engine::Ref<Engine::NetworkIdentity> identity = GetComponent<Engine::NetworkIdentity>())
        if (Engine::Ref<Engine::NetworkManager> manager = identity->Manager())
            return manager;
    // Reached when the object has no identity or its identity has no manager; with several
    // managers running, the first one found decides the role.
    std::vector<Engine::Ref<Engine::NetworkManager>> managers = Engine::FindObjectsOfType<Engine::NetworkManager>();
    return managers.empty() ? Engine::Ref<Engine::NetworkManager>() : managers.front();
}

bool BaseBuffEntity::IsServer() const
{
    Engine::Ref<Engine::NetworkManager> manager = CurrentGameManager();
    return manager && manager->IsServer();
}

bool BaseBuffEntity::IsClient() const
{
    Engine::Ref<Engine::NetworkManager> manager = CurrentGameManager();
    return manager && manager->IsClient();
}

void BaseBuffEntity::Setup(EntityInfo buffApplier, Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                           bool applyBuffToEveryone)
{
    _buffApplier = std::move(buffApplier);
    _skill = std::move(skill);
    _skillLevel = skillLevel;
    _applyBuffToEveryone = applyBuffToEveryone;
}

void BaseBuffEntity::ApplyBuffTo(BaseCharacterEntity* target)
{
    if (!IsServer() || target == nullptr || target->IsDead() || !_skill)
        return;
    if (!_applyBuffToEveryone && !target->IsAlly(_buffApplier))
        return;
    // The item argument is empty because this object keeps no weapon; the buff is identified by
    // the skill's id and level.
    target->ApplyBuff(_skill->DataId(), BuffType::SkillBuff, _skillLevel, _buffApplier, CharacterItem::Empty);
}

Korvane::FxCollection& BaseBuffEntity::FxCollection()
{
    if (!_fxCollection)
        _fxCollection = std::make_unique<Korvane::FxCollection>(Owner());
    return *_fxCollection;
}

void BaseBuffEntity::PlayFx()
{
    if (!Owner().ActiveInHierarchy()) {
        _playFxOnEnable = true;
        return;
    }
    // Cleared before playing so that the next OnEnable does not start the effects again.
    _playFxOnEnable = false;
    FxCollection().Play();
}

void BaseBuffEntity::StopFx()
{
    FxCollection().Stop();
}

void BaseBuffEntity::InitPrefab()
{
    FxCollection().InitPrefab();
    PoolDescriptor::InitPrefab();
}

void BaseBuffEntity::OnGetInstance()
{
    PlayFx();
    PoolDescriptor::OnGetInstance();
}

void BaseBuffEntity::OnPushBack()
{
    StopFx();
    PoolDescriptor::OnPushBack();
}

void BaseBuffEntity::Awake()
{
    _cacheTransform = Engine::Ref<Engine::Transform>(GetTransform());
}

void BaseBuffEntity::OnEnable()
{
    if (_playFxOnEnable)
        PlayFx();
}

void BaseBuffEntity::OnDestroy()
{
    _skill = nullptr;
    _cacheTransform = nullptr;
    // A later FxCollection() call would build a new collection from the owner, so nothing should
    // ask for effects after this.
    _fxCollection.reset();
}

DESCRIBE(Korvane::BaseBuffEntity, Korvane::PoolDescriptor);

}  // namespace Korvane
