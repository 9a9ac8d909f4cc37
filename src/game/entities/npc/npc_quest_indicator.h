#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <memory>

namespace Engine {
class SceneObject;
}

namespace Korvane {

class BasePlayerCharacterEntity;
class IPlayerCharacterData;
class NpcEntity;

/// The client-side mark above an NPC: tasks done, in progress or a new quest for the playing character, at most one
/// at a time in that priority. It follows the playing character and recomputes on its quest changes and stat
/// recaching; requests during an update coalesce into one further run.
class NpcQuestIndicator : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> haveTasksDoneQuestsIndicator;
    Engine::Ref<Engine::SceneObject> haveInProgressQuestsIndicator;
    Engine::Ref<Engine::SceneObject> haveNewQuestsIndicator;
    Engine::Ref<NpcEntity> npcEntity;  ///< Set by the NPC; else the NpcEntity among the parents.

    /// Switches the character whose quest and recache events it follows (none: nobody), then updates.
    void SetPlayingCharacterEntity(Engine::Ref<BasePlayerCharacterEntity> entity);
    void UpdateStatus();
    int UpdateCount() const { return _updateCount; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPlayingCharacterChanged(const std::shared_ptr<IPlayerCharacterData>& character);
    static void SetMark(const Engine::Ref<Engine::SceneObject>& mark, bool active);

    Engine::Ref<BasePlayerCharacterEntity> _previousEntity;
    bool _isUpdating = false;
    bool _hasPendingUpdate = false;
    int _updateCount = 0;
};

}  // namespace Korvane
