/*
 * Ties a pet's parts together: the owner goes to the follow behaviour, a skin to the model
 * controller, skill levels into a cached buff, and activation to the emote panel. Skins, skills
 * and emote buttons come from the pet database, so it has to be set before SetPetSkin(), SetBuff()
 * and SetEmoteController() are called. The activity and model components are looked up on awake,
 * and their accessors look again while a reference is empty.
 */
#include "title/gameplay/pet_entity.h"

#include "title/gameplay/pet_activity_component.h"
#include "title/gameplay/pet_model_controller.h"

#include "game/assets/remote_assets_manager.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/calculated_buff.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/render/render_assets.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"

#include <algorithm>

namespace Korvane {

PetEntity::PetEntity() = default;
PetEntity::~PetEntity() = default;

void PetEntity::EntityAwake()
{
    BaseGameEntity::EntityAwake();
    _petModelController = GetComponent<Dravel::PetModelController>();
    _activityController = GetComponent<Dravel::PetActivityComponent>();
    // The pet takes the tag and layer that the game instance holds for vehicles. Without an
    // instance the object keeps its own.
    if (const Engine::Ref<GameInstance> instance = GameInstance::Singleton()) {
        Owner().SetTag(instance->vehicleTag.Tag());
        Owner().SetLayer(instance->vehicleLayer.LayerIndex());
    }
}

void PetEntity::SetOwner(Engine::Ref<BaseGameEntity> player)
{
    // Stored before the call below, because ActivityController() reads PetOwner when it has to
    // look the component up.
    PetOwner = std::move(player);
    if (const Engine::Ref<Dravel::PetActivityComponent> activity = ActivityController())
        activity->SetPlayerEntity(PetOwner.As<BasePlayerCharacterEntity>());
}

Engine::Ref<Dravel::PetActivityComponent> PetEntity::ActivityController()
{
    // A component already cached, as by EntityAwake(), is returned as it is; it gets its owner
    // from SetOwner(). Only a component found by the lookup below is given the owner here.
    if (_activityController)
        return _activityController;
    _activityController = GetComponent<Dravel::PetActivityComponent>();
    if (_activityController) {
        _activityController->SetPlayerEntity(PetOwner.As<BasePlayerCharacterEntity>());
        Engine::Log::Error("PetEntity", "Is Set Entity done? : {}", !_activityController->PlayerEntity());
    }
    return _activityController;
}

Engine::Ref<Dravel::PetModelController> PetEntity::ModelController()
{
    if (!_petModelController)
        _petModelController = GetComponent<Dravel::PetModelController>();
    return _petModelController;
}

void PetEntity::SetBuff(std::vector<Dravel::PetEXPData> values)
{
    // The entries are kept even when no level is above 0, so after levels 2, 0 and then 0, 0 the
    // field holds the zeros while the buff is still the one built from 2, 0.
    skillExpData = std::move(values);
    const bool anyLevel =
        std::any_of(skillExpData.begin(), skillExpData.end(), [](const Dravel::PetEXPData& e) { return e.level > 0; });
    if (!anyLevel)
        return;
    std::vector<Engine::Ref<BaseSkill>> skills;
    std::vector<std::int32_t> levels;
    if (_petDatabase) {
        // Skills and levels are paired by position and both lists end up the same length. Three
        // skills with entries of level 2 and 1 give the levels 2, 1, 0; entries beyond the last
        // skill are ignored.
        for (std::size_t i = 0; i < _petDatabase->skills.size(); ++i) {
            skills.push_back(_petDatabase->skills[i].skill);
            levels.push_back(i < skillExpData.size() ? skillExpData[i].level : 0);
        }
    }
    // A new object takes the place of the cached one, so callers should ask GetBuff() again after
    // SetBuff() and not hold on to an earlier reference.
    _cacheBuff = Engine::MakeShared<CalculatedBuff>();
    _cacheBuff->Build(std::move(skills), std::move(levels));
}

const CalculatedBuff& PetEntity::GetBuff()
{
    // The empty buff is built on the first request and then kept, until SetBuff() replaces it.
    if (!_cacheBuff) {
        _cacheBuff = Engine::MakeShared<CalculatedBuff>();
        _cacheBuff->Build(nullptr, 0);
    }
    return *_cacheBuff;
}

void PetEntity::SetPetSkin(std::int32_t dataId)
{
    if (!_petDatabase)
        return;
    const Dravel::PetSkin* skin = nullptr;
    // Tested before the search, so a listed skin whose id is 0 is not reached through this method.
    if (dataId == 0) {
        skin = &_petDatabase->defaultSkin;
    } else {
        const auto found = std::find_if(_petDatabase->skins.begin(), _petDatabase->skins.end(),
                                        [dataId](const Dravel::PetSkin& s) { return s.dataId == dataId; });
        if (found == _petDatabase->skins.end())
            return;
        skin = &*found;
    }
    if (const Engine::Ref<Dravel::PetModelController> controller = ModelController())
        controller->SetSkin(*skin);
}

void PetEntity::SetPetIsInLobby(bool isInLobby)
{
    _isInLobby = isInLobby;
    // Leaving the lobby only clears the flag; the destroyed follow behaviour is not made again
    // here.
    if (!isInLobby)
        return;
    // Asks for the component directly: ActivityController() would also hand the owner to a
    // component that is about to be destroyed.
    if (const Engine::Ref<Dravel::PetActivityComponent> activity = GetComponent<Dravel::PetActivityComponent>())
        Engine::Destroy(*activity);
    // Dropped so that ActivityController() looks again and does not return the destroyed
    // component.
    _activityController.Reset();
}

void PetEntity::SetEmoteController(Engine::Ref<IPetEmotePanel> panel)
{
    // A null panel is ignored and leaves the place open for a later one.
    if (_emoteController || !panel)
        return;
    _emoteController = std::move(panel);
    // The buttons are set up once, from the database of this moment; without a database the panel
    // gets an empty list.
    _emoteController->SetUpAllEmoteButton(_petDatabase ? _petDatabase->affinities : std::vector<Dravel::PetAffinity>());
}

void PetEntity::OnActivate()
{
    // CanActivate() is true even without a panel, in which case activation does nothing.
    if (_emoteController)
        _emoteController->TogglePanel();
}

float PetEntity::GetActivatableDistance() const
{
    // The pet's own distance wins when positive: 2 gives 2, while 0 with a conversation distance
    // of 3 gives 3. Without a game instance the result is 0.
    if (activatableDistance > 0)
        return activatableDistance;
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance ? instance->conversationDistance : 0.0f;
}

Engine::Task<Engine::Ref<Engine::TextureAsset>> PetEntity::GetUnlockableContentIcon() const
{
    return RemoteAssetsManager::GetOrLoadObjectAsync<Engine::TextureAsset>(RemoteUnlockableContentIcon);
}

// The view holds no data: its methods ask the enclosing entity at each call, so later changes to
// the entity show through it.
std::int32_t PetEntity::UnlockableView::HashedDataId() const
{
    return _entity.HashedDataId();
}

std::string PetEntity::UnlockableView::UnHashedDataId() const
{
    return _entity.UnHashedDataId();
}

std::string PetEntity::UnlockableView::Title() const
{
    return _entity.Title();
}

const Korvane::UnlockRequirement& PetEntity::UnlockableView::UnlockRequirement() const
{
    return _entity.UnlockRequirement();
}

Engine::Task<Engine::Ref<Engine::TextureAsset>> PetEntity::UnlockableView::GetUnlockableContentIcon() const
{
    return _entity.GetUnlockableContentIcon();
}

DESCRIBE(PetEntity, BaseGameEntity,
         FIELDS(skillExpData, affinityExpData, unlockRequirement, RemoteUnlockableContentIcon, activatableDistance),
         PROPERTIES((petDatabase, PetDatabase, SetPetDatabase)));

}  // namespace Korvane
