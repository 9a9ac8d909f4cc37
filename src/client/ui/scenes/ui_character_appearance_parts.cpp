/*
 * Lets the player pick a look for one body part at a time, shows it on the preview model and, when
 * saveWhenSelected is set, saves it through the lobby. A Show method stores the selected part,
 * rebuilds the option list from that part's settings and moves the focus bone. Picking or dropping
 * an entry becomes a Choice with its own serial, and a routine applies it to the appearances
 * component, waits for a loading model and then sends the whole set of appearances. The routines
 * run across frames, so they look up the component again after a wait and compare serials to
 * notice a newer choice. The list flag _apearanceListGenerated is shared between the list build
 * and the delayed save.
 */
#include "client/ui/character/ui_character.h"
#include "client/ui/character/ui_game_data_entries.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/scenes/ui_character_appearance_manager.h"
#include "engine/animation/animator.h"
#include "engine/animation/humanoid.h"
#include "engine/base/log.h"
#include "engine/base/wait.h"
#include "engine/net/net_messages.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/data/character_appearance.h"
#include "game/data/world/player_character.h"
#include "game/entities/player/appearance/part_preparer.h"
#include "game/entities/player/appearance/player_character_appearances_component.h"
#include "game/instance/game_instance.h"
#include "game/models/base_character_model.h"
#include "game/models/model_interfaces.h"
#include "game/network/client_handlers.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/records/lobby_records.h"

namespace Korvane {

namespace ui_character_appearance_parts_cpp {

// Shoes leaves the switch by break so that the last return covers it and gives the function a
// result on all paths. A new part added to the enum without its own case would therefore get the
// shoes settings.
PartSettings& SettingsOf(PlayerCharacterAppearancesComponent& component, AppearancePart part, std::int32_t entityId)
{
    switch (part) {
        case AppearancePart::Head:
            return component.GetHeadSettings(entityId);
        case AppearancePart::HeadAccessory:
            return component.GetHeadAccessorySettings(entityId);
        case AppearancePart::FaceAccessory:
            return component.GetFaceAccessorySettings(entityId);
        case AppearancePart::Upper:
            return component.GetUpperSettings(entityId);
        case AppearancePart::Lower:
            return component.GetLowerSettings(entityId);
        case AppearancePart::Shoes:
            break;
    }
    return component.GetShoesSettings(entityId);
}

// The settings passed to the component must belong to the same part as the Change call, which is
// why both come from the same part value. A dataId of 0 is what a deselected or empty entry sends
// here.
void Change(PlayerCharacterAppearancesComponent& component, AppearancePart part, std::int32_t entityId,
            std::int32_t dataId)
{
    PartSettings& settings = SettingsOf(component, part, entityId);
    switch (part) {
        case AppearancePart::Head:
            return component.ChangeHead(settings, dataId, false);
        case AppearancePart::HeadAccessory:
            return component.ChangeHeadAccessory(settings, dataId, false);
        case AppearancePart::FaceAccessory:
            return component.ChangeFaceAccessory(settings, dataId, false);
        case AppearancePart::Upper:
            return component.ChangeUpper(settings, dataId, false);
        case AppearancePart::Lower:
            return component.ChangeLower(settings, dataId, false);
        case AppearancePart::Shoes:
            return component.ChangeShoes(settings, dataId, false);
    }
}

std::int32_t ValueOf(const CharacterAppearances& appearances, AppearancePart part)
{
    switch (part) {
        case AppearancePart::Head:
            return appearances.head;
        case AppearancePart::HeadAccessory:
            return appearances.headAccessory;
        case AppearancePart::FaceAccessory:
            return appearances.faceAccessory;
        case AppearancePart::Upper:
            return appearances.upper;
        case AppearancePart::Lower:
            return appearances.lower;
        case AppearancePart::Shoes:
            break;
    }
    return appearances.shoes;
}

// A missing model gives an empty reference, the same result as a model without the component, so
// callers need one test for both.
Engine::Ref<PlayerCharacterAppearancesComponent> AppearancesOf(const Engine::Ref<BaseCharacterModel>& model)
{
    return model ? model->Owner().GetComponent<PlayerCharacterAppearancesComponent>()
                 : Engine::Ref<PlayerCharacterAppearancesComponent>();
}

// Relies on both enums listing the parts in the same order, shifted by one: a part with value 2
// becomes part type 3. Reordering either enum makes IsChanging ask the wrong preparer.
CharacterPartType PartTypeOf(AppearancePart part)
{
    return static_cast<CharacterPartType>(static_cast<std::int32_t>(part) + 1);
}

/// Whether the part's change still waits for its model.
bool IsChanging(const PlayerCharacterAppearancesComponent& component, AppearancePart part)
{
    const Engine::Ref<PartPreparer> preparer = component.GetPartPreparer(PartTypeOf(part));
    // A part with no preparer counts as settled, which ends the wait in ApplyChoiceRoutine instead
    // of keeping it going.
    return preparer && preparer->IsChanging();
}

// Character "abc" and a part with value 3 give "abc/3", so choices on different parts or
// characters do not replace one another.
std::string ChoiceKey(const std::string& characterId, AppearancePart part)
{
    return characterId + "/" + std::to_string(static_cast<int>(part));
}

}  // namespace ui_character_appearance_parts_cpp

void UICharacterAppearanceManager::ShowHead()
{
    // The head and both accessories share the Head bone; the other parts each name a bone of their
    // own region.
    ShowPart(AppearancePart::Head, static_cast<int>(Engine::HumanBone::Head));
}

void UICharacterAppearanceManager::ShowHeadAccessory()
{
    ShowPart(AppearancePart::HeadAccessory, static_cast<int>(Engine::HumanBone::Head));
}

void UICharacterAppearanceManager::ShowFaceAccessory()
{
    ShowPart(AppearancePart::FaceAccessory, static_cast<int>(Engine::HumanBone::Head));
}

void UICharacterAppearanceManager::ShowUpper()
{
    ShowPart(AppearancePart::Upper, static_cast<int>(Engine::HumanBone::LeftUpperArm));
}

void UICharacterAppearanceManager::ShowLower()
{
    ShowPart(AppearancePart::Lower, static_cast<int>(Engine::HumanBone::Hips));
}

void UICharacterAppearanceManager::ShowShoes()
{
    ShowPart(AppearancePart::Shoes, static_cast<int>(Engine::HumanBone::LeftLowerLeg));
}

void UICharacterAppearanceManager::ShowSelectedPart()
{
    switch (selectedPart) {
        case AppearancePart::Head:
            return ShowHead();
        case AppearancePart::HeadAccessory:
            return ShowHeadAccessory();
        case AppearancePart::FaceAccessory:
            return ShowFaceAccessory();
        case AppearancePart::Upper:
            return ShowUpper();
        case AppearancePart::Lower:
            return ShowLower();
        case AppearancePart::Shoes:
            return ShowShoes();
    }
}

// selectedPart has to be set first, because GeneratePartUIs reads it to pick the options. When
// there is no model, no animator interface or no animator, _selectedModelBone keeps its previous
// value.
void UICharacterAppearanceManager::ShowPart(AppearancePart part, int humanBone)
{
    selectedPart = part;
    GeneratePartUIs();
    if (const auto* withAnimator =
            dynamic_cast<const IModelWithAnimator*>(_selectedModel ? _selectedModel.Get() : nullptr))
        if (const Engine::Ref<Engine::Animator> animator = withAnimator->Animator())
            _selectedModelBone = animator->GetBoneTransform(humanBone);
}

// Without a component or a selected record it returns before touching anything, so the entries and
// the flag from the last build stay as they were.
void UICharacterAppearanceManager::GeneratePartUIs()
{
    using ui_character_appearance_parts_cpp::AppearancesOf;
    using ui_character_appearance_parts_cpp::SettingsOf;
    using ui_character_appearance_parts_cpp::ValueOf;
    const Engine::Ref<PlayerCharacterAppearancesComponent> component = AppearancesOf(_selectedModel);
    if (!component || !_selectedData)
        return;
    std::vector<Engine::Ref<CharacterAppearance>> showing;
    for (const auto& [dataId, option] : SettingsOf(*component, selectedPart, _selectedData->EntityId()).Options())
        showing.push_back(option);
    const std::int32_t current = ValueOf(component->CurrentAppearances, selectedPart);
    // Position of the option the character wears now. With options 3, 7 and 9 and a current id of
    // 7 it ends as 1; it stays -1 when no option matches, and then nothing is selected.
    int inUse = -1;
    // Lowered for the time of the rebuild and raised on the last line; CustomizeRoutine gives up
    // its save while it is down.
    _apearanceListGenerated = false;
    UICharacterAppearanceSelectionManager& selection = AppearanceSelectionManager();
    selection.Clear();
    selection.interactable = false;
    // The callback writes inUse and reads locals by reference, and inUse is used right after the
    // call, so Generate has to run it before returning.
    AppearanceList().Generate(showing, [&](int index, const Engine::Ref<CharacterAppearance>& option,
                                           const Engine::Ref<Engine::SceneObject>& entry) {
        const Engine::Ref<UICharacterAppearance> view =
            entry ? entry->GetComponent<UICharacterAppearance>() : Engine::Ref<UICharacterAppearance>();
        UICharacterAppearanceData data;
        data.appearance = option;
        // Options that have no match in _skinUnlockableList keep the default unlockableContent.
        if (option)
            if (const auto found = _skinUnlockableList.find(option->DataId()); found != _skinUnlockableList.end())
                data.unlockableContent = found->second;
        if (option && option->DataId() == current)
            inUse = index;
        if (view) {
            view->SetData(data);
            selection.Add(view);
        }
    });
    selection.interactable = true;
    if (inUse >= 0)
        selection.Select(inUse);
    _apearanceListGenerated = true;
}

// An entry without an option counts as id 0, like a deselection, but is applied a frame later.
void UICharacterAppearanceManager::OnSelectAppearance(Engine::Ref<UICharacterAppearance> ui)
{
    const Engine::Ref<CharacterAppearance>& option = ui ? ui->Data().appearance : Engine::Ref<CharacterAppearance>();
    StartChoice(option ? option->DataId() : 0, true);
}

void UICharacterAppearanceManager::OnDeselectAppearance(Engine::Ref<UICharacterAppearance>)
{
    StartChoice(0, false);
}

void UICharacterAppearanceManager::StartChoice(std::int32_t dataId, bool waitFrame)
{
    // The character, preview and part are those of the moment of the choice, whatever is selected after it.
    Choice choice{_selectedData, _selectedModel, selectedPart, dataId, ++_choiceSerial};
    // The serial is recorded before the routine starts and before choice is moved away, so an
    // older routine still waiting on this part sees at its next check that it was replaced.
    if (choice.record)
        _latestChoiceByPart[ui_character_appearance_parts_cpp::ChoiceKey(choice.record->Id(), choice.part)] =
            choice.serial;
    StartRoutine(ApplyChoiceRoutine(std::move(choice), waitFrame));
}

// The choice is taken by value because the coroutine outlives its caller; a reference would dangle
// after the first co_await.
Engine::Task<> UICharacterAppearanceManager::ApplyChoiceRoutine(Choice choice, bool waitFrame)
{
    using ui_character_appearance_parts_cpp::AppearancesOf;
    using ui_character_appearance_parts_cpp::Change;
    using ui_character_appearance_parts_cpp::ChoiceKey;
    using ui_character_appearance_parts_cpp::ValueOf;
    if (waitFrame)
        co_await Engine::Wait::NextFrame();
    // Looked up only after the possible frame wait, since the preview may have gone by then.
    Engine::Ref<PlayerCharacterAppearancesComponent> component = AppearancesOf(choice.model);
    if (!component || !choice.record)
        co_return;
    Change(*component, choice.part, choice.record->EntityId(), choice.dataId);
    // Checked after the change, so the exclusion rules work with the new part in place.
    const std::vector<CharacterItem> equipItems = choice.record->EquipItems().ToVector();
    component->CheckExcludeParts(&equipItems);
    if (!saveWhenSelected)
        co_return;
    // A part whose model still loads holds the new data id only once it is shown; the save waits for that, and is
    // dropped when the preview goes or a later choice replaces this one on the same part. A change that settles on
    // another look (its model could not be loaded) saves the look the part shows.
    const std::string key = ChoiceKey(choice.record->Id(), choice.part);
    // Choosing id 12 while the part still shows 5 loops as long as the preparer is changing. If
    // choice 8 on the same part follows choice 7, routine 7 finds 8 in the map and leaves without
    // saving.
    while (ValueOf(component->CurrentAppearances, choice.part) != choice.dataId &&
           ui_character_appearance_parts_cpp::IsChanging(*component, choice.part)) {
        co_await Engine::Wait::NextFrame();
        component = AppearancesOf(choice.model);
        if (!component || _latestChoiceByPart[key] != choice.serial)
            co_return;
    }
    // Sends the looks of all parts as they stand now, not just the part that was chosen.
    ProceedCharacterCustomization(choice.record->Id(), component->CurrentAppearances);
}

void UICharacterAppearanceManager::ProceedCharacterCustomization(std::string characterId,
                                                                 CharacterAppearances appearances)
{
    StartRoutine(CustomizeRoutine(std::move(characterId), appearances));
}

// Both arguments are copies, so the request carries the looks as they were before the delay, even
// if the preview changes meanwhile.
Engine::Task<> UICharacterAppearanceManager::CustomizeRoutine(std::string characterId, CharacterAppearances appearances)
{
    co_await Engine::Wait::Seconds(0.1);
    if (!_apearanceListGenerated)
        co_return;
    const Engine::Ref<IClientLobbyHandlers>& handlers = GameInstance::ClientLobbyHandlers();
    if (!handlers) {
        Engine::Log::Error("Korvane.UICharacterAppearanceManager", "There are no lobby requests to save with");
        co_return;
    }
    // Selection stays off until OnCharacterCustomized turns it on again.
    SetSelectable(false);
    RequestCustomizeCharacterMessage request;
    request.characterId = std::move(characterId);
    request.appearances = appearances;
    // The answer can arrive after this manager is gone, hence the test of self before the call.
    handlers->RequestCustomizeCharacter(
        request, [self = Engine::RefTo(*this)](Engine::ResponseHandlerData& handler, Engine::ResponseCode code,
                                               const ResponseCustomizeCharacterMessage& response) {
            if (self)
                self->OnCharacterCustomized(handler, code, response);
        });
}

void UICharacterAppearanceManager::OnCharacterCustomized(Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                                         const ResponseCustomizeCharacterMessage& response)
{
    // Done whatever the response code, so a refused save does not leave the panel locked.
    SetSelectable(true);
    GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message);
}

}  // namespace Korvane
