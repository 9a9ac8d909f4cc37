/*
 * Makes an NPC a thing players can activate, talk to and get quests from. At preparation and start
 * it registers its dialogs with the game instance; on a client, setup also adds the attached
 * objects, the nameplate and the quest indicator. The three Have...Quests methods answer what an
 * indicator needs to know about one player: each walks the dialogs that player can reach, collects
 * the quest ids, and compares them with the player's quest records. Nothing is cached between
 * these calls, so the answers follow the player's state but cost a full walk each time.
 */
#include "game/entities/npc/npc_entity.h"

#include "game/character/character_quest.h"
#include "game/data/world/npc_dialog.h"
#include "game/data/world/quest.h"
#include "game/entities/entity_nameplates.h"
#include "game/entities/npc/npc_quest_indicator.h"
#include "game/entities/npc/player_character_npc_action_component.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include "engine/base/describe.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace Korvane {

namespace NpcEntityQuests {
// Searches all player entities in the scene and returns the first one this client owns. The result
// is empty when there is none, for example before the player has spawned, so callers test it.
Engine::Ref<BasePlayerCharacterEntity> LocalPlayer()
{
    for (const Engine::Ref<BasePlayerCharacterEntity>& player : Engine::FindObjectsOfType<BasePlayerCharacterEntity>())
        if (player && player->IsOwnerClient())
            return player;
    return {};
}

// Asks the quest whether one of its tasks is a talk with this NPC. The dialog belonging to the
// task is dropped; completeAfterTalked and taskIndex have meaning for the callers only when the
// result is true.
bool IsTalkCompletingTask(const IPlayerCharacterData& character, const Quest& quest, const CharacterQuest& record,
                          int32_t npcEntityId, bool& completeAfterTalked, int32_t& taskIndex)
{
    Engine::Ref<BaseNpcDialog> dialog;
    completeAfterTalked = false;
    return quest.HaveToTalkToNpc(character, npcEntityId, record.randomTasksIndex, taskIndex, dialog,
                                 completeAfterTalked);
}
}  // namespace NpcEntityQuests

NpcEntity::NpcEntity() = default;
NpcEntity::~NpcEntity() = default;

// A graph with nodes wins over startDialog, and its first node is the entry, so the order of the
// nodes matters.
Engine::Ref<BaseNpcDialog> NpcEntity::StartDialog() const
{
    if (graph && !graph->nodes.empty())
        return graph->nodes.front();
    return startDialog;
}

// Runs for the local player and opens nothing itself: it sends the object id through the player's
// NpcAction component, which takes the activation from there.
void NpcEntity::OnActivate()
{
    Engine::Ref<BasePlayerCharacterEntity> player = NpcEntityQuests::LocalPlayer();
    if (player && player->NpcAction)
        player->NpcAction->CallCmdNpcActivate(GetObjectId());
}

float NpcEntity::GetActivatableDistance() const
{
    // Zero or less means that the NPC has no distance of its own. A value of 3 is used as it is; 0
    // gives the conversationDistance of the game instance, or 1 if there is no instance.
    if (activatableDistance > 0)
        return activatableDistance;
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance ? instance->conversationDistance : 1.0f;
}

// Registers startDialog as well as the graph's dialogs, although StartDialog() begins with only
// one of them. It is called from both PrepareRelatesData and EntityStart, so the same dialogs can
// be handed over more than once.
void NpcEntity::RegisterDialogs()
{
    std::vector<Engine::Ref<BaseNpcDialog>> dialogs;
    if (startDialog)
        dialogs.push_back(startDialog);
    if (graph)
        for (const Engine::Ref<BaseNpcDialog>& dialog : graph->GetDialogs())
            if (dialog)
                dialogs.push_back(dialog);
    if (!dialogs.empty())
        GameInstance::AddNpcDialogs(dialogs);
}

void NpcEntity::PrepareRelatesData()
{
    BaseGameEntity::PrepareRelatesData();
    RegisterDialogs();
}

void NpcEntity::EntityAwake()
{
    BaseGameEntity::EntityAwake();
    if (Engine::Ref<GameInstance> instance = GameInstance::Singleton()) {
        Owner().SetTag(instance->npcTag.Tag());
        Owner().SetLayer(instance->npcLayer.LayerIndex());
    }
}

void NpcEntity::EntityStart()
{
    BaseGameEntity::EntityStart();
    RegisterDialogs();
}

void NpcEntity::OnSetup()
{
    BaseGameEntity::OnSetup();
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // Everything below is for display, so a server without a client stops here.
    if (!IsClient() || !instance)
        return;
    Engine::Transform& self = GetTransform();
    for (const Engine::Ref<Engine::SceneObject>& object : instance->npcObjects)
        if (object)
            Engine::Instantiate(*object, self.Position(), self.Rotation(), self);
    Engine::Transform& miniMap = MiniMapUiTransform();
    for (const Engine::Ref<Engine::SceneObject>& object : instance->npcMiniMapObjects)
        if (object)
            Engine::Instantiate(*object, miniMap.Position(), miniMap.Rotation(), miniMap);
    if (instance->npcUI)
        if (const std::shared_ptr<IEntityNameplates>& nameplates = IEntityNameplates::Installed())
            nameplates->MakeNpcNameplate(*this, CharacterUiTransform(), instance->npcUI);
    if (instance->npcQuestIndicator)
        InstantiateQuestIndicator(*instance->npcQuestIndicator);
}

// An unset field is filled with the NPC's own transform on first use, so the caller always gets a
// valid reference and later calls return the same one. The two methods below work alike.
Engine::Transform& NpcEntity::CharacterUiTransform()
{
    if (!characterUiTransform)
        characterUiTransform = Engine::Ref<Engine::Transform>(GetTransform());
    return *characterUiTransform;
}

Engine::Transform& NpcEntity::MiniMapUiTransform()
{
    if (!miniMapUiTransform)
        miniMapUiTransform = Engine::Ref<Engine::Transform>(GetTransform());
    return *miniMapUiTransform;
}

Engine::Transform& NpcEntity::QuestIndicatorContainer()
{
    if (!questIndicatorContainer)
        questIndicatorContainer = Engine::Ref<Engine::Transform>(GetTransform());
    return *questIndicatorContainer;
}

void NpcEntity::InstantiateQuestIndicator(const NpcQuestIndicator& indicatorTemplate)
{
    // Removes the previous indicator first, so that a repeated setup does not leave two on the
    // NPC.
    if (_questIndicator)
        Engine::Destroy(_questIndicator->Owner());
    NpcQuestIndicator& indicator = Engine::Instantiate(indicatorTemplate, QuestIndicatorContainer());
    _questIndicator = Engine::Ref<NpcQuestIndicator>(indicator);
    // The indicator must know its NPC before UpdateStatus runs, since the status is about this
    // NPC's quests.
    indicator.npcEntity = Engine::Ref<NpcEntity>(*this);
    indicator.UpdateStatus();
}

void NpcEntity::Clean()
{
    // Only references are released here, after the base class has done its part; the objects they
    // point to are not destroyed by this method.
    BaseGameEntity::Clean();
    startDialog = {};
    graph = {};
    characterUiTransform = {};
    miniMapUiTransform = {};
    questIndicatorContainer = {};
    _questIndicator = {};
}

// Walks the dialogs depth first and adds the id of each quest it meets. An empty reference, or a
// dialog that is not an NpcDialog, ends that branch.
void NpcEntity::FindQuestFromDialog(BasePlayerCharacterEntity& player, std::set<int32_t>& questIds,
                                    const Engine::Ref<BaseNpcDialog>& dialog,
                                    std::vector<Engine::Ref<BaseNpcDialog>>& foundDialogs)
{
    Engine::Ref<NpcDialog> npcDialog = dialog.As<NpcDialog>();
    if (!npcDialog)
        return;
    // Dialogs may lead back to each other, such as a declined quest that returns to the first
    // menu. Without this test, and the entry made before going deeper, the recursion would not
    // end.
    if (std::find(foundDialogs.begin(), foundDialogs.end(), dialog) != foundDialogs.end())
        return;
    foundDialogs.push_back(dialog);
    INpcDialogUser* user = player.NpcAction ? static_cast<INpcDialogUser*>(player.NpcAction.Get()) : nullptr;
    auto walk = [&](const Engine::Ref<BaseNpcDialog>& next) {
        FindQuestFromDialog(player, questIds, next, foundDialogs);
    };
    switch (npcDialog->type) {
        case NpcDialogType::Normal:
            // The loop runs over a copy, so it stays valid even if the dialog's own menus change
            // while conditions are tested or deeper dialogs are walked.
            for (const NpcDialogMenu& menu : std::vector<NpcDialogMenu>(npcDialog->menus)) {
                if (menu.isCloseMenu)
                    continue;
                // Only menus open to this player are followed, which is why two players can get
                // different quests from one NPC. With no NpcAction there is nobody to test
                // against, and no menu is followed.
                if (user && menu.IsPassConditions(*user))
                    walk(menu.dialog);
            }
            break;
        case NpcDialogType::Quest:
            if (npcDialog->quest)
                questIds.insert(npcDialog->quest->DataId());
            // All four outcomes are followed whatever the state of the quest, so quests that lie
            // behind any of them are found too.
            walk(npcDialog->questAcceptedDialog);
            walk(npcDialog->questDeclinedDialog);
            walk(npcDialog->questAbandonedDialog);
            walk(npcDialog->questCompletedDialog);
            break;
        case NpcDialogType::CraftItem:
            walk(npcDialog->craftNotMeetRequirementsDialog);
            walk(npcDialog->craftDoneDialog);
            walk(npcDialog->craftCancelDialog);
            break;
        case NpcDialogType::SaveRespawnPoint:
            walk(npcDialog->saveRespawnConfirmDialog);
            walk(npcDialog->saveRespawnCancelDialog);
            break;
        case NpcDialogType::Warp:
            walk(npcDialog->warpCancelDialog);
            break;
        case NpcDialogType::RefineItem:
            walk(npcDialog->refineItemCancelDialog);
            break;
        case NpcDialogType::PlayerStorage:
        case NpcDialogType::GuildStorage:
            walk(npcDialog->storageCancelDialog);
            break;
        case NpcDialogType::DismantleItem:
            walk(npcDialog->dismantleItemCancelDialog);
            break;
        case NpcDialogType::RepairItem:
            walk(npcDialog->repairItemCancelDialog);
            break;
        case NpcDialogType::Shop:
            // A shop names no dialog to go on with, so the branch ends here.
            break;
    }
}

std::set<int32_t> NpcEntity::FindQuests(BasePlayerCharacterEntity& player)
{
    std::set<int32_t> questIds;
    std::vector<Engine::Ref<BaseNpcDialog>> foundDialogs;
    FindQuestFromDialog(player, questIds, StartDialog(), foundDialogs);
    return questIds;
}

bool NpcEntity::IsAllTasksDoneAndIsCompletingTarget(const IPlayerCharacterData& character, const CharacterQuest& record,
                                                    const Engine::Ref<NpcEntity>& npc)
{
    return record.IsAllTasksDoneAndIsCompletingTarget(&character, npc);
}

// True in two cases: the player can finish a quest by talking to this NPC, or a quest with its
// tasks done that completes here is also in this NPC's dialogs.
bool NpcEntity::HaveTasksDoneQuests(const Engine::Ref<BasePlayerCharacterEntity>& player)
{
    if (!player)
        return false;
    const std::set<int32_t> npcQuests = FindQuests(*player);
    const Engine::Ref<NpcEntity> self(*this);
    std::set<int32_t> remembered;
    const IRecordList<CharacterQuest>& quests = player->Quests();
    for (int32_t i = 0; i < quests.Count(); ++i) {
        const CharacterQuest record = quests.Get(i);
        Engine::Ref<Quest> quest = record.GetQuest();
        if (!quest || record.isComplete || !IsAllTasksDoneAndIsCompletingTarget(*player, record, self))
            continue;
        bool completeAfterTalked = false;
        int32_t taskIndex = 0;
        if (NpcEntityQuests::IsTalkCompletingTask(*player, *quest, record, EntityId(), completeAfterTalked,
                                                  taskIndex) &&
            completeAfterTalked)
            return true;
        remembered.insert(record.dataId);
    }
    // With dialogs offering quests 3 and 7, a remembered 7 gives true, while a remembered 9 alone
    // gives false.
    return std::any_of(npcQuests.begin(), npcQuests.end(), [&](int32_t id) { return remembered.contains(id); });
}

bool NpcEntity::HaveInProgressQuests(const Engine::Ref<BasePlayerCharacterEntity>& player)
{
    if (!player)
        return false;
    const std::set<int32_t> npcQuests = FindQuests(*player);
    std::set<int32_t> remembered;
    const IRecordList<CharacterQuest>& quests = player->Quests();
    for (int32_t i = 0; i < quests.Count(); ++i) {
        const CharacterQuest record = quests.Get(i);
        Engine::Ref<Quest> quest = record.GetQuest();
        // There is no test for finished tasks, so a quest that is ready to hand in also counts as
        // in progress. The method can therefore be true together with HaveTasksDoneQuests.
        if (!quest || record.isComplete)
            continue;
        bool completeAfterTalked = false;
        int32_t taskIndex = 0;
        // A talk with this NPC counts while it is still to be done: it must not be the kind that
        // completes the quest, and its index must be absent from completedTasks. If task 2 is the
        // talk and completedTasks holds 0 and 2, the search finds it and the record is only
        // remembered.
        if (NpcEntityQuests::IsTalkCompletingTask(*player, *quest, record, EntityId(), completeAfterTalked,
                                                  taskIndex) &&
            !completeAfterTalked &&
            std::find(record.completedTasks.begin(), record.completedTasks.end(), taskIndex) ==
                record.completedTasks.end())
            return true;
        remembered.insert(record.dataId);
    }
    return std::any_of(npcQuests.begin(), npcQuests.end(), [&](int32_t id) { return remembered.contains(id); });
}

bool NpcEntity::HaveNewQuests(const Engine::Ref<BasePlayerCharacterEntity>& player)
{
    if (!player)
        return false;
    const std::set<int32_t> npcQuests = FindQuests(*player);
    std::set<int32_t> inProgress;
    const IRecordList<CharacterQuest>& quests = player->Quests();
    for (int32_t i = 0; i < quests.Count(); ++i) {
        const CharacterQuest record = quests.Get(i);
        // Completed quests are left out on purpose of this set, so whether one can be taken again
        // is decided by CanReceiveQuest below.
        if (record.GetQuest() && !record.isComplete)
            inProgress.insert(record.dataId);
    }
    const auto& registry = GameInstance::Quests();
    for (int32_t id : npcQuests) {
        if (inProgress.contains(id))
            continue;
        auto found = registry.find(id);
        // An id from the dialogs may have no entry in the registry, or an empty one; it is passed
        // over and the next id is tried.
        if (found != registry.end() && found->second && found->second->CanReceiveQuest(*player))
            return true;
    }
    return false;
}

// _questIndicator is not listed, because it is made at setup by InstantiateQuestIndicator and is
// not a setting of the NPC.
DESCRIBE(NpcEntity, BaseGameEntity,
         FIELDS(activatableDistance, startDialog, graph, characterUiTransform, miniMapUiTransform,
                questIndicatorContainer));

}  // namespace Korvane
