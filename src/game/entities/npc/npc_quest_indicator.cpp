/*
 * Keeps the quest mark above an NPC in step with the quests of the character being played. Awake
 * subscribes to changes of the playing character, and each change goes through
 * OnPlayingCharacterChanged to SetPlayingCharacterEntity, which moves the listeners from the old
 * entity to the new one. Those listeners run UpdateStatus, which asks the NPC its quest questions
 * and switches the marks.
 */
#include "game/entities/npc/npc_quest_indicator.h"

#include "game/entities/npc/npc_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"

namespace Korvane {

void NpcQuestIndicator::Awake()
{
    if (!npcEntity)
        npcEntity = GetComponentInParent<NpcEntity>();
    GameInstance::OnSetPlayingCharacterEvent().AddListener(
        *this,
        [this](const std::shared_ptr<IPlayerCharacterData>& character) { OnPlayingCharacterChanged(character); });
    // The listener hears only later changes, so a character set before this Awake has to be picked
    // up here.
    OnPlayingCharacterChanged(GameInstance::PlayingCharacter());
}

void NpcQuestIndicator::OnDestroy()
{
    GameInstance::OnSetPlayingCharacterEvent().RemoveListeners(*this);
    // Passing none just takes the listeners off the followed entity; it returns before
    // UpdateStatus, so no mark is touched during destruction.
    SetPlayingCharacterEntity({});
    npcEntity = {};
}

void NpcQuestIndicator::OnPlayingCharacterChanged(const std::shared_ptr<IPlayerCharacterData>& character)
{
    Engine::Ref<BasePlayerCharacterEntity> entity;
    // The cast yields null for an empty pointer and for character data that is not a player
    // entity; both end the following.
    if (auto* playerEntity = dynamic_cast<BasePlayerCharacterEntity*>(character.get()))
        entity = Engine::Ref<BasePlayerCharacterEntity>(*playerEntity);
    SetPlayingCharacterEntity(std::move(entity));
}

void NpcQuestIndicator::SetPlayingCharacterEntity(Engine::Ref<BasePlayerCharacterEntity> entity)
{
    // Leaving the old entity first means that setting the same entity twice still results in one
    // update per event.
    if (_previousEntity) {
        _previousEntity->onRecached.RemoveListeners(*this);
        _previousEntity->onQuestsOperation.RemoveListeners(*this);
    }
    _previousEntity = std::move(entity);
    if (!_previousEntity)
        return;
    _previousEntity->onRecached.AddListener(*this, [this] { UpdateStatus(); });
    _previousEntity->onQuestsOperation.AddListener(*this, [this](Engine::ListOperation, int32_t) { UpdateStatus(); });
    UpdateStatus();
}

void NpcQuestIndicator::SetMark(const Engine::Ref<Engine::SceneObject>& mark, bool active)
{
    if (mark && mark->ActiveSelf() != active)
        mark->SetActive(active);
}

void NpcQuestIndicator::UpdateStatus()
{
    if (_isUpdating) {
        _hasPendingUpdate = true;
        return;
    }
    _isUpdating = true;
    ++_updateCount;
    // A failed question ends the run; the flag is reset so that the next change is not lost.
    try {
        // Each question is asked only if the earlier ones said no, yet each mark is set, so an
        // outdated one goes off. With a quest in progress and a new one, the results are false,
        // true, false.
        bool shown = false;
        const bool tasksDone = npcEntity && npcEntity->HaveTasksDoneQuests(_previousEntity);
        shown = tasksDone;
        SetMark(haveTasksDoneQuestsIndicator, tasksDone);
        const bool inProgress = !shown && npcEntity && npcEntity->HaveInProgressQuests(_previousEntity);
        shown = shown || inProgress;
        SetMark(haveInProgressQuestsIndicator, inProgress);
        const bool isNew = !shown && npcEntity && npcEntity->HaveNewQuests(_previousEntity);
        SetMark(haveNewQuestsIndicator, isNew);
    } catch (...) {
        _isUpdating = false;
        _hasPendingUpdate = false;
        throw;
    }
    _isUpdating = false;
    // Several requests during one run leave a single flag, so they cost one extra run, which sees
    // the latest state.
    if (_hasPendingUpdate) {
        _hasPendingUpdate = false;
        UpdateStatus();
    }
}

}  // namespace Korvane

DESCRIBE(Korvane::NpcQuestIndicator, Engine::Component,
         FIELDS(haveTasksDoneQuestsIndicator, haveInProgressQuestsIndicator, haveNewQuestsIndicator, npcEntity));
