/*
 * Provides the shared behaviour of dialog nodes: the actions run on entering a dialog, the
 * conditions that show or hide menu entries, and the steps that make a dialog current. On the
 * server a candidate goes through GetValidatedDialogOrNull and then SetServerCurrentDialog, which
 * tests the enter actions, runs them and stores the result on the user. Actions split into IsPass,
 * which tests, and DoAction, which changes the user without testing again, so the test has to come
 * first. Nodes and actions keep no state of a conversation; the INpcDialogUser carries it.
 */
#include "game/data/world/npc_dialog_base.h"

#include "engine/audio/audio_clip.h"
#include "engine/base/describe.h"
#include "engine/base/type.h"
#include "engine/render/render_assets.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/character/player_character_data.h"
#include "game/core/generic_utils.h"
#include "game/data/faction.h"
#include "game/data/items/base_item.h"
#include "game/data/world/map_info.h"
#include "game/data/world/npc_dialog_user.h"
#include "game/data/world/player_character.h"
#include "game/data/world/quest.h"
#include "game/instance/ui_text_keys.h"

#include <any>
#include <stdexcept>

namespace Korvane {

namespace NpcDialogBaseDetail {

// The loop goes on after a failure so that each failing action can send its own message to the
// player. Empty slots are skipped, and an empty list passes.
bool AllPass(std::vector<std::unique_ptr<BaseNpcDialogAction>>& actions, INpcDialogUser& user)
{
    bool pass = true;
    for (const std::unique_ptr<BaseNpcDialogAction>& action : actions) {
        if (action && !action->IsPass(user))
            pass = false;
    }
    return pass;
}

// Runs the actions in authored order without testing them, so callers must have had a pass from
// AllPass first.
void DoAll(std::vector<std::unique_ptr<BaseNpcDialogAction>>& actions, INpcDialogUser& user)
{
    for (const std::unique_ptr<BaseNpcDialogAction>& action : actions) {
        if (action)
            action->DoAction(user);
    }
}

// Turns the authored list into the map form that the item checks and removals take.
ItemAmountMap Combined(const std::vector<ItemAmount>& items)
{
    ItemAmountMap result;
    GameDataHelpers::CombineItems(items, result);
    return result;
}

}  // namespace NpcDialogBaseDetail

// Receiving currency has no requirement to meet.
bool IncreaseGoldDialogAction::IsPass(INpcDialogUser&)
{
    return true;
}

void IncreaseGoldDialogAction::DoAction(INpcDialogUser& user)
{
    user.ChangeSoftCurrency(softCurrency);
}

// Holding exactly the amount is enough: 50 passes for a cost of 50. Unlike the item actions, a
// refusal here sends no message.
bool DecreaseGoldDialogAction::IsPass(INpcDialogUser& user)
{
    return user.SoftCurrency() >= softCurrency;
}

void DecreaseGoldDialogAction::DoAction(INpcDialogUser& user)
{
    user.ChangeSoftCurrency(-softCurrency);
}

// Tests for room before anything is given. The message goes out only when the user is a player
// character entity, but the refusal holds either way.
bool IncreaseItemDialogAction::IsPass(INpcDialogUser& user)
{
    if (!user.IncreasingItemsWillOverwhelming(itemAmounts))
        return true;
    if (user.IsPlayerCharacterEntity())
        user.SendGameMessage(UITextKeys::UI_ERROR_WILL_OVERWHELMING);
    return false;
}

void IncreaseItemDialogAction::DoAction(INpcDialogUser& user)
{
    user.IncreaseItems(itemAmounts);
}

// The inventory check itself supplies the reason for a refusal through `message`, which is passed
// on to player character entities only.
bool DecreaseItemDialogAction::IsPass(INpcDialogUser& user)
{
    UITextKeys message = UITextKeys::NONE;
    if (user.HasEnoughNonEquipItemAmounts(NpcDialogBaseDetail::Combined(itemAmounts), message))
        return true;
    if (user.IsPlayerCharacterEntity())
        user.SendGameMessage(message);
    return false;
}

void DecreaseItemDialogAction::DoAction(INpcDialogUser& user)
{
    user.DecreaseItems(NpcDialogBaseDetail::Combined(itemAmounts));
}

// Calls the operation by name through the engine's type information. A missing target or an
// unknown name throws instead of counting as a failed condition, so an authoring mistake is not
// mistaken for a hidden menu entry.
bool NpcDialogConditionData::Invoke(const std::string& characterId) const
{
    if (!target)
        throw std::logic_error("the NPC dialog condition callback has no target");
    const Engine::MethodInfo* method = Engine::TypeOf(*target).FindMethod(operation);
    if (method == nullptr)
        throw std::logic_error("the NPC dialog condition callback names no operation \"" + operation + "\"");
    // The method receives the character's id as its one argument, not the character. It must
    // return exactly bool, since any_cast throws std::bad_any_cast for another type.
    std::any arguments[] = {std::any(characterId)};
    return std::any_cast<bool>(method->Invoke(*target, arguments));
}

bool NpcDialogCondition::IsPass(INpcDialogUser& user) const
{
    const IPlayerCharacterData& character = user.Character();
    bool hasRecord = false;
    bool isComplete = false;
    bool allTasksDone = false;
    // Gathers the quest flags once for the four quest cases below. Without a quest or a matching
    // record they all stay false, so QuestNotStarted passes and the other three fail.
    if (quest) {
        const IRecordList<CharacterQuest>& quests = character.Quests();
        for (int i = 0; i < quests.Count(); ++i) {
            const CharacterQuest record = quests.Get(i);
            if (record.dataId == quest->DataId()) {
                hasRecord = true;
                isComplete = record.isComplete;
                allTasksDone = user.IsAllQuestTasksDone(record);
                // The first matching record decides, and the task check runs for that record
                // alone.
                break;
            }
        }
    }
    switch (conditionType) {
        // Both level tests include the bound: with `level` 10, a level 10 character passes either
        // one.
        case NpcDialogConditionType::LevelMoreThanOrEqual:
            return character.Level() >= level;
        case NpcDialogConditionType::LevelLessThanOrEqual:
            return character.Level() <= level;
        case NpcDialogConditionType::QuestNotStarted:
            return !hasRecord;
        case NpcDialogConditionType::QuestOngoing:
            return hasRecord && !isComplete;
        // This is a narrower form of QuestOngoing, so a quest with its tasks done but not yet
        // handed in passes both.
        case NpcDialogConditionType::QuestTasksCompleted:
            return hasRecord && !isComplete && allTasksDone;
        case NpcDialogConditionType::QuestCompleted:
            return hasRecord && isComplete;
        // This and the next two cases need their reference and throw without it. Faction and class
        // are compared by data id, not by object identity.
        case NpcDialogConditionType::FactionIs:
            if (!faction)
                throw std::logic_error("the FactionIs condition has no faction");
            return character.FactionId() == faction->DataId();
        case NpcDialogConditionType::PlayerCharacterIs:
            if (!playerCharacter)
                throw std::logic_error("the PlayerCharacterIs condition has no playerCharacter");
            return character.DataId() == playerCharacter->DataId();
        case NpcDialogConditionType::CustomByDataObject:
            if (!customConditionDataObject)
                throw std::logic_error("the CustomByDataObject condition has no customConditionDataObject");
            return customConditionDataObject->IsPass(character);
        case NpcDialogConditionType::CustomByCallback:
            return customConditionCallback.Invoke(character.Id());
        // A condition type outside the listed values does not hide the entry.
        default:
            return true;
    }
}

BaseNpcDialog::BaseNpcDialog() = default;
BaseNpcDialog::~BaseNpcDialog() = default;

// Computed from the id on each call and not stored, so it follows any change of the id.
std::int32_t BaseNpcDialog::DataId() const
{
    return MakeDataId(Id());
}

std::string BaseNpcDialog::Title() const
{
    return Language::GetText(titles, title);
}

std::string BaseNpcDialog::Description() const
{
    return Language::GetText(descriptions, description);
}

Engine::Ref<BaseNpcDialog> BaseNpcDialog::GetValue(const NpcDialogPort& port) const
{
    return port.node;
}

// While connections are being swapped, neither this nor the removal callback touches the dialog
// references.
void BaseNpcDialog::OnCreateConnection(const NpcDialogPort& from, const NpcDialogPort& to, bool swapping)
{
    if (!swapping)
        SetDialogByPort(from, &to);
}

// Passing a null target makes the node clear the reference behind this port.
void BaseNpcDialog::OnRemoveConnection(const NpcDialogPort& port, bool swapping)
{
    if (!swapping)
        SetDialogByPort(port, nullptr);
}

// Moves the single-action fields to the end of their lists, because the enter checks and runs read
// only the lists. The move leaves the fields empty, so a second call changes nothing and returns
// false; true means the data was altered.
bool BaseNpcDialog::Validate()
{
    bool moved = false;
    if (enterDialogActionOnClient) {
        enterDialogActionsOnClient.push_back(std::move(enterDialogActionOnClient));
        moved = true;
    }
    if (enterDialogActionOnServer) {
        enterDialogActionsOnServer.push_back(std::move(enterDialogActionOnServer));
        moved = true;
    }
    return moved;
}

// Default for nodes that have no reason to hide the entry leading to them; NpcDialog overrides it
// for quests.
bool BaseNpcDialog::IsPassMenuCondition(INpcDialogUser&)
{
    return true;
}

bool BaseNpcDialog::IsPassEnterDialogActionConditionsOnServer(INpcDialogUser& user)
{
    return NpcDialogBaseDetail::AllPass(enterDialogActionsOnServer, user);
}

bool BaseNpcDialog::IsPassEnterDialogActionConditionsOnClient(INpcDialogUser& user)
{
    return NpcDialogBaseDetail::AllPass(enterDialogActionsOnClient, user);
}

void BaseNpcDialog::DoEnterDialogActionsOnServer(INpcDialogUser& user)
{
    NpcDialogBaseDetail::DoAll(enterDialogActionsOnServer, user);
}

void BaseNpcDialog::DoEnterDialogActionsOnClient(INpcDialogUser& user)
{
    NpcDialogBaseDetail::DoAll(enterDialogActionsOnClient, user);
}

std::int32_t BaseNpcDialog::MakeDataId(const std::string& id)
{
    return GenericUtils::GenerateHashId(id);
}

// An empty result covers both a missing dialog and one that fails its own validation, so callers
// handle a single case.
Engine::Ref<BaseNpcDialog> BaseNpcDialog::GetValidatedDialogOrNull(const Engine::Ref<BaseNpcDialog>& dialog,
                                                                   INpcDialogUser& user)
{
    if (!dialog || !dialog->ValidateDialog(user))
        return {};
    return dialog;
}

// Expects a dialog that is already validated, or none. The enter actions run before the user's
// current dialog is replaced.
void BaseNpcDialog::SetServerCurrentDialog(INpcDialogUser& user, Engine::Ref<Engine::Object> npc,
                                           Engine::Ref<BaseNpcDialog> dialog)
{
    if (dialog && !dialog->enterDialogActionsOnServer.empty()) {
        // One failing condition drops the dialog before any action has run, so nothing is given or
        // taken. The user is still updated below, with the NPC and an empty dialog.
        if (!dialog->IsPassEnterDialogActionConditionsOnServer(user))
            dialog = {};
        else
            dialog->DoEnterDialogActionsOnServer(user);
    }
    user.SetCurrentNpcAndDialog(std::move(npc), std::move(dialog));
}

// Renames the nodes on every call: a graph named "Guard" gives "Guard 0", "Guard 1" and so on.
std::vector<Engine::Ref<BaseNpcDialog>> NpcDialogGraph::GetDialogs()
{
    std::vector<Engine::Ref<BaseNpcDialog>> result;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i])
            nodes[i]->SetName(Name() + " " + std::to_string(i));
        // Empty nodes are kept so that positions in the result match those in `nodes`; callers
        // must expect empty references.
        result.push_back(nodes[i]);
    }
    return result;
}

// Returns a task because the texture may still have to be loaded; the caller has to await it.
Engine::Task<Engine::Ref<Engine::TextureAsset>> BaseNpcDialog::GetIcon() const
{
    return RemoteAssetsManager::GetOrLoadObjectAsync<Engine::TextureAsset>(remoteIcon);
}

Engine::Task<Engine::Ref<Engine::AudioClip>> BaseNpcDialog::GetVoice() const
{
    return RemoteAssetsManager::GetOrLoadObjectAsync<Engine::AudioClip>(remoteVoice);
}

DESCRIBE(BaseNpcDialogAction, void);
DESCRIBE(IncreaseGoldDialogAction, BaseNpcDialogAction, FIELDS(softCurrency));
DESCRIBE(DecreaseGoldDialogAction, BaseNpcDialogAction, FIELDS(softCurrency));
DESCRIBE(IncreaseItemDialogAction, BaseNpcDialogAction, FIELDS(itemAmounts));
DESCRIBE(DecreaseItemDialogAction, BaseNpcDialogAction, FIELDS(itemAmounts));
DESCRIBE(BaseCustomNpcDialogCondition, Engine::DataAsset);
DESCRIBE_RECORD(NpcDialogConditionData, FIELDS(target, operation));
DESCRIBE_ENUM(NpcDialogConditionType, LevelMoreThanOrEqual, LevelLessThanOrEqual, QuestNotStarted, QuestOngoing,
              QuestTasksCompleted, QuestCompleted, FactionIs, PlayerCharacterIs, CustomByDataObject, CustomByCallback);
DESCRIBE_RECORD(NpcDialogCondition, FIELDS(conditionType, playerCharacter, faction, quest, level,
                                           customConditionDataObject, customConditionCallback));
DESCRIBE(BaseNpcDialog, Engine::DataAsset,
         FIELDS(title, titles, description, descriptions, remoteIcon, remoteVoice, enterDialogActionOnClient,
                enterDialogActionsOnClient, enterDialogActionOnServer, enterDialogActionsOnServer));
DESCRIBE(NpcDialogGraph, Engine::DataAsset, FIELDS(nodes));
DESCRIBE_RECORD(Npc, FIELDS(remoteEntityPrefab, position, rotation, title, startDialog, graph));
DESCRIBE_RECORD(Npcs, FIELDS(mapInfo, npcs));
DESCRIBE(NpcDatabase, Engine::DataAsset, FIELDS(maps));

}  // namespace Korvane
