#pragma once

#include "game/entities/activatable_entity.h"
#include "game/entities/base_game_entity.h"

#include "engine/base/ref.h"

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

namespace Korvane {

class BaseNpcDialog;
class BasePlayerCharacterEntity;
class IPlayerCharacterData;
class NpcDialogGraph;
class NpcQuestIndicator;
struct CharacterQuest;

/// A non-player character placed in a map that players activate to talk. It names the first dialog of its
/// conversation, registers its dialogs so that clients find them by data id, and answers which of a player's quests
/// it has marks for. The conversation itself runs in the player's NPC action component.
class NpcEntity : public BaseGameEntity, public IActivatableEntity {
public:
    static constexpr std::string_view LogTag = "NpcEntity";

    NpcEntity();
    ~NpcEntity() override;

    float activatableDistance = 0;  ///< 0 or less: the game instance's conversation distance.
    Engine::Ref<BaseNpcDialog> startDialog;
    Engine::Ref<NpcDialogGraph> graph;  ///< When not empty, its first node replaces startDialog.
    /// Where the name plate, the minimap marks and the quest indicator go; none: the entity's own transform, which is
    /// at the feet.
    Engine::Ref<Engine::Transform> characterUiTransform;
    Engine::Ref<Engine::Transform> miniMapUiTransform;
    Engine::Ref<Engine::Transform> questIndicatorContainer;

    /// The graph's first node when the graph has nodes (none unless it is a dialog), else startDialog.
    Engine::Ref<BaseNpcDialog> StartDialog() const;
    void SetStartDialog(Engine::Ref<BaseNpcDialog> value) { startDialog = std::move(value); }
    const Engine::Ref<NpcDialogGraph>& Graph() const { return graph; }
    void SetGraph(Engine::Ref<NpcDialogGraph> value) { graph = std::move(value); }
    /// The authored anchors, else (remembered from then on) the own transform.
    Engine::Transform& CharacterUiTransform();
    Engine::Transform& MiniMapUiTransform();
    Engine::Transform& QuestIndicatorContainer();
    /// Client: replaces the indicator by a copy of `indicatorTemplate` under the container, made for this NPC.
    void InstantiateQuestIndicator(const NpcQuestIndicator& indicatorTemplate);
    const Engine::Ref<NpcQuestIndicator>& QuestIndicator() const { return _questIndicator; }

    bool ShouldBeAttackTarget() const override { return false; }
    bool ShouldNotActivateAfterFollowed() const override { return false; }
    bool CanActivate() const override { return true; }
    /// Client: asks the server, through the playing character, to talk.
    void OnActivate() override;
    float GetActivatableDistance() const override;
    bool ShouldClearTargetAfterActivated() const override { return false; }

    /// Adds the data id of every quest reachable from `dialog` for the player; walks each dialog once, and does not
    /// pass a menu entry whose conditions fail.
    void FindQuestFromDialog(BasePlayerCharacterEntity& player, std::set<int32_t>& questIds,
                             const Engine::Ref<BaseNpcDialog>& dialog,
                             std::vector<Engine::Ref<BaseNpcDialog>>& foundDialogs);
    /// The quest questions of the indicator; false without a player.
    bool HaveTasksDoneQuests(const Engine::Ref<BasePlayerCharacterEntity>& player);
    bool HaveInProgressQuests(const Engine::Ref<BasePlayerCharacterEntity>& player);
    bool HaveNewQuests(const Engine::Ref<BasePlayerCharacterEntity>& player);

    /// All tasks done, and a talk task that completes the quest is one at `npc` (none: no such task may exist).
    static bool IsAllTasksDoneAndIsCompletingTarget(const IPlayerCharacterData& character, const CharacterQuest& record,
                                                    const Engine::Ref<NpcEntity>& npc);

    void PrepareRelatesData() override;
    void OnSetup() override;

protected:
    void EntityAwake() override;
    void EntityStart() override;
    void Clean() override;

private:
    void RegisterDialogs();
    std::set<int32_t> FindQuests(BasePlayerCharacterEntity& player);

    Engine::Ref<NpcQuestIndicator> _questIndicator;
};

}  // namespace Korvane
