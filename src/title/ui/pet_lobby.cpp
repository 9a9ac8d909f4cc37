/*
 * Runs the lobby's pet page: it builds the list of pets and their models, tracks the one selected,
 * and lets the player unlock, rename, reskin and equip it. Selecting an entry copies its record
 * into the page's current record, and the panels and pop-ups edit that record by copying it,
 * changing the copy and passing it to SetCurrentPetCharacter. That call refreshes the panels but
 * hands the entry the outgoing record, so code that wants the list to show an edit at once must
 * update the entry afterwards. Listing runs as a coroutine that adds pets one at a time as their
 * models are instantiated.
 */
#include "title/ui/pet_lobby.h"

#include "title/gameplay/pet_entity.h"
#include "title/gameplay/pet_model_controller.h"
#include "title/ui/pet_attributes.h"
#include "title/ui/pet_screen_parts.h"

#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/scenes/lobby_scene.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/wait.h"
#include "engine/render/render_assets.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_sprite.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/network/client_handlers.h"
#include "game/network/records/lobby_records.h"
#include "services/lanhost/lan_rpg_network_manager.h"

#include <fmt/format.h>

#include <algorithm>

DESCRIBE_ENUM(Dravel::PetAppearancePart, FashionSet);
DESCRIBE(Dravel::UIPopUpPanel, Engine::Component,
         FIELDS(backBgButton, closeButton, thisPanelCanvas, onOpenPopUp, onClosePopUp), METHODS(OpenPopUp, ClosePopUp));
DESCRIBE(Dravel::UIExchangePopUp, Dravel::UIPopUpPanel, FIELDS(goToExchangeButton), METHODS(GoToExchangeScene));
DESCRIBE(Dravel::UIPetChangeNamePopUp, Dravel::UIPopUpPanel,
         FIELDS(exchangePopUp, nameInputField, oldNameText, itemAmountText, itemAmountButtonText, confirmButton,
                petLobbyManager),
         METHODS(ConfirmChangeName));
DESCRIBE_UI_SELECTION_ENTRY(Dravel::UISubPickPetPanel,
                            FIELDS(imageIcon, shardPanel, lockObject, equipedObject, shardText));
DESCRIBE_UI_SELECTION_ENTRY(Dravel::UISubPickPetSkinPanel,
                            FIELDS(buttonPanel, lockObject, skinIcon, skinNameText, skinNumberText));
DESCRIBE_UI_SELECTION_MANAGER(Dravel::UIPetSelectionManager);
DESCRIBE_UI_SELECTION_MANAGER(Dravel::UIPetSkinSelectionManager);
DESCRIBE(Dravel::UIPetLockManager, Engine::Component,
         FIELDS(lockCanvas, shardAmountText, notEnoughShardColor, haveEnoughShardColor, descriptionText, unlockButton,
                petLobbyManager),
         METHODS(UnlockByShard));
DESCRIBE(Dravel::UIPetLobbyManager, Korvane::UIBase,
         FIELDS(selectedPart, uiPetPrefab, uiPetContainer, characterModelContainer, uiSkinPrefab, uiSkinContainer,
                selectedCharacterObjects, eventOnNoCharacter, attributeManager, lockCanvasManager, attributeCanvasGroup,
                skinCanvasGroup, attributeToggle, equipButton, equipButtonText, saveWhenSelected),
         METHODS(EquipButton, OnToggleInfoPage, ShowSelectedPart, ShowFashionSet, LoadCharacters));
DESCRIBE(Dravel::UIPetLobbyLoader, Engine::Component, FIELDS(page));

namespace Dravel {
namespace pet_lobby_cpp {

using namespace PetScreenParts;

constexpr std::string_view LogTag = "Dravel.UIPetLobbyManager";

/// The equip button's words: whether the record shown is the pet that goes out.
std::string EquipWord(bool equipped)
{
    return equipped ? Korvane::LanguageManager::GetText("UI_LABEL_PET_SELECTED", "SELECTED")
                    : Korvane::LanguageManager::GetText("UI_LABEL_PET_SELECT", "SELECT");
}

// Keys a pet's model by its data id in decimal, so id 42 becomes "42". Two records with the same
// data id share one key, and the model added later takes the place of the earlier one in the map.
std::string ModelKey(const PetCharacterData& record)
{
    return std::to_string(record.DataId());
}

/// The character whose pet the page chooses: the one played, or on a LAN lobby's page, where its character stands
/// on the character list alone, the one selected there.
std::shared_ptr<Korvane::IPlayerCharacterData> ChoosingCharacter()
{
    if (const std::shared_ptr<Korvane::IPlayerCharacterData>& playing = Korvane::GameInstance::PlayingCharacter())
        return playing;
    const Engine::Ref<Korvane::LanRpgNetworkManager> lan =
        Korvane::BaseGameNetworkManager::Singleton().As<Korvane::LanRpgNetworkManager>();
    // A null result is a normal case for the callers: ListGamePets then marks no pet as chosen,
    // and EquipButton sends an empty character id and stores nothing on a character.
    return lan && lan->IsLobby() ? lan->selectedCharacter : nullptr;
}

}  // namespace pet_lobby_cpp

namespace UIExt {
// Switches visibility without deactivating the scene object, so components under a hidden group
// stay enabled and keep their listeners. A null group is accepted and handed back. The result is a
// reference to the argument itself, so it must not be kept when a temporary was passed in.
const Engine::Ref<Engine::CanvasGroup>& SetCanvasGroupState(const Engine::Ref<Engine::CanvasGroup>& canvasGroup,
                                                            bool isOn)
{
    if (canvasGroup) {
        canvasGroup->SetBlocksRaycasts(isOn);
        canvasGroup->SetAlpha(isOn ? 1.0f : 0.0f);
        canvasGroup->SetInteractable(isOn);
    }
    return canvasGroup;
}
}  // namespace UIExt

// ---- Pop-ups

void UIPopUpPanel::OnEnable()
{
    // Both buttons bind a pointer to the virtual ClosePopUp, so a derived pop-up that overrides it
    // gets its own version called.
    if (backBgButton)
        backBgButton->onClick.AddListener(*this, &UIPopUpPanel::ClosePopUp);
    if (closeButton)
        closeButton->onClick.AddListener(*this, &UIPopUpPanel::ClosePopUp);
}

void UIPopUpPanel::OnDisable()
{
    if (backBgButton)
        backBgButton->onClick.RemoveListeners(*this);
    if (closeButton)
        closeButton->onClick.RemoveListeners(*this);
}

// Listeners of onOpenPopUp run before the panel becomes visible, so what they fill in is already
// there when it appears. ClosePopUp keeps the same order: its listeners run while the panel is
// still shown.
void UIPopUpPanel::OpenPopUp()
{
    onOpenPopUp.Invoke();
    UIExt::SetCanvasGroupState(thisPanelCanvas, true);
}

void UIPopUpPanel::ClosePopUp()
{
    onClosePopUp.Invoke();
    UIExt::SetCanvasGroupState(thisPanelCanvas, false);
}

void UIExchangePopUp::OnEnable()
{
    // The override replaces the base method, so the base has to be called here and in OnDisable;
    // without it the background and close buttons would never be connected or released.
    UIPopUpPanel::OnEnable();
    if (goToExchangeButton)
        goToExchangeButton->onClick.AddListener(*this, &UIExchangePopUp::GoToExchangeScene);
}

void UIExchangePopUp::OnDisable()
{
    UIPopUpPanel::OnDisable();
    if (goToExchangeButton)
        goToExchangeButton->onClick.RemoveListeners(*this);
}

// Does nothing when there is no lobby scene. The pop-up is not closed here, so its canvas group
// stays as it was after the shop opens.
void UIExchangePopUp::GoToExchangeScene()
{
    if (const Engine::Ref<Korvane::UISceneLobby>& lobby = Korvane::UISceneLobby::Singleton())
        lobby->GoToShop();
}

// The confirm button stays connected from Awake to OnDestroy, while the inherited close buttons
// are connected only between OnEnable and OnDisable.
void UIPetChangeNamePopUp::Awake()
{
    if (confirmButton)
        confirmButton->onClick.AddListener(*this, &UIPetChangeNamePopUp::ConfirmChangeName);
}

void UIPetChangeNamePopUp::OnDestroy()
{
    if (confirmButton)
        confirmButton->onClick.RemoveListeners(*this);
}

// Prepares the pop-up afresh at each opening: the typed name is cleared, the amount is set again
// and the labels are rebuilt from the page's current record. The base call comes first, so
// onOpenPopUp listeners run before these values are in place.
void UIPetChangeNamePopUp::OpenPopUp()
{
    UIPopUpPanel::OpenPopUp();
    if (nameInputField)
        nameInputField->SetText("");
    _nameChangeItemAmount = 1;
    const std::string name = petLobbyManager ? petLobbyManager->CurrentPetCharacter().petName : std::string();
    pet_lobby_cpp::SetText(
        oldNameText,
        Engine::Strings::Format(Korvane::LanguageManager::GetText("UI_FORMAT_PET_OLD_NAME", "NAME: {0}"), name));
    // With an amount of 1 this gives "X<#BCBEC0> 1", where the part in angle brackets is a colour
    // tag inside the text, and the button below reads "X 1".
    pet_lobby_cpp::SetText(itemAmountText, "X" + fmt::format("<#BCBEC0> {0}", _nameChangeItemAmount));
    pet_lobby_cpp::SetText(itemAmountButtonText, "X " + std::to_string(_nameChangeItemAmount));
}

void UIPetChangeNamePopUp::ConfirmChangeName()
{
    // The amount is 0 until OpenPopUp has run once, so confirming before then leads to the
    // exchange pop-up and leaves the name alone. This pop-up closes in either case.
    if (_nameChangeItemAmount < 1) {
        if (exchangePopUp)
            exchangePopUp->OpenPopUp();
    } else if (petLobbyManager) {
        // CurrentPetCharacter gives read access only, so the rename works on a copy.
        // SetCurrentPetCharacter first writes the record with the old name to the list entry; the
        // new name reaches that entry with the next call, for example when another pet is
        // selected.
        PetCharacterData renamed = petLobbyManager->CurrentPetCharacter();
        renamed.petName = nameInputField ? nameInputField->Text() : std::string();
        petLobbyManager->SetCurrentPetCharacter(std::move(renamed));
    }
    ClosePopUp();
}

// ---- Entries

void UISubPickPetPanel::UpdateData()
{
    const PetCharacterData& record = Data();
    if (imageIcon)
        Korvane::UIComponentExtensions::SetImageGameDataIcon(imageIcon, record.PetClass().As<Korvane::BaseGameData>());
    pet_lobby_cpp::SetActive(lockObject, record.isLocked);
    pet_lobby_cpp::SetActive(shardPanel, record.isLocked);
    // The shard text is written for locked pets only. An unlocked pet keeps whatever text was
    // there, hidden along with the shard panel.
    if (record.isLocked)
        pet_lobby_cpp::SetText(shardText, fmt::format("{0}/{1}", record.shard.currentShard, record.shard.maxShard));
    pet_lobby_cpp::SetActive(equipedObject, record.isEquiped);
}

// Switches the marker alone and leaves the entry's record untouched. A later UpdateData sets the
// marker from isEquiped again, so the record must catch up for the change to last.
void UISubPickPetPanel::SetEquipState(bool state)
{
    pet_lobby_cpp::SetActive(equipedObject, state);
}

// Swaps the record for an emptied one, so the destroyed entry no longer holds on to what its pet
// record refers to.
void UISubPickPetPanel::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    PetCharacterData empty;
    empty.SetEmpty();
    _data = std::move(empty);
}

void UISubPickPetSkinPanel::UpdateData()
{
    const PetSkin& skin = Data();
    pet_lobby_cpp::SetActive(lockObject, skin.isLocked);
    pet_lobby_cpp::SetText(skinNameText, skin.skinName);
    pet_lobby_cpp::ShowIcon(skinIcon, skin, false);
    if (buttonPanel)
        buttonPanel->SetInteractable(!skin.isLocked);
}

void UISubPickPetSkinPanel::SetUpNumber(int number)
{
    pet_lobby_cpp::SetText(skinNumberText, std::to_string(number));
}

// ---- Lock panel

void UIPetLockManager::OnEnable()
{
    if (unlockButton)
        unlockButton->onClick.AddListener(*this, &UIPetLockManager::UnlockByShard);
}

void UIPetLockManager::OnDisable()
{
    if (unlockButton)
        unlockButton->onClick.RemoveListeners(*this);
}

// Called from the page whenever the current record changes. The unlock button is set for every
// record, but the texts only for a locked one; for an unlocked pet the early return leaves the old
// texts in place, invisible because the canvas has just been hidden.
void UIPetLockManager::UpdateLockState(const PetCharacterData& petData)
{
    UIExt::SetCanvasGroupState(lockCanvas, petData.isLocked);
    const bool enough = petData.shard.IsHasEnoughShard();
    if (unlockButton)
        unlockButton->SetInteractable(enough);
    if (!petData.isLocked)
        return;
    // Shows gathered against needed shards, so 3 of 10 reads "3/10".
    pet_lobby_cpp::SetText(shardAmountText, fmt::format("{0}/{1}", petData.shard.currentShard, petData.shard.maxShard));
    if (descriptionText) {
        descriptionText->SetColor(enough ? haveEnoughShardColor : notEnoughShardColor);
        descriptionText->SetText(
            enough
                ? Korvane::LanguageManager::GetText("UI_LABEL_PET_PRESS_TO_UNLOCK", "Press to unlock")
                : Korvane::LanguageManager::GetText("UI_LABEL_PET_COLLECT_MORE_TO_UNLOCK", "Collect more to unlock."));
    }
}

// Repeats the shard check that also drives the button, because the method can be called without a
// click. It does not test isLocked.
void UIPetLockManager::UnlockByShard()
{
    if (!petLobbyManager || !petLobbyManager->CurrentPetCharacter().shard.IsHasEnoughShard())
        return;
    UIPetLobbyManager& page = *petLobbyManager;
    PetCharacterData unlocked = page.CurrentPetCharacter();
    // The count is set to zero rather than lowered by maxShard, so any surplus above the needed
    // number is not kept.
    unlocked.shard.currentShard = 0;
    unlocked.isLocked = false;
    page.SetCurrentPetCharacter(unlocked);
    Engine::Log::Error(pet_lobby_cpp::LogTag, "PetDataId: {0}", unlocked.DataId());
    // SetCurrentPetCharacter has just given the entry the outgoing record, which is still locked.
    // This loop must therefore come after it, so that the entry receives the unlocked record and
    // drops its lock and shard panel. It stops at the first entry with the same data id.
    for (const Engine::Ref<UISubPickPetPanel>& entry : page.PetSelectionManager().GetAllUIs())
        if (entry && entry->Data().DataId() == unlocked.DataId()) {
            entry->SetData(unlocked);
            break;
        }
    // While the pet was locked both info canvases were hidden; this shows the one that the toggle
    // asks for, now that the current record is unlocked.
    page.OnToggleInfoPage(page.IsAttributeCanvasOn());
}

// ---- The page

Korvane::UIList& UIPetLobbyManager::PetList()
{
    if (!_petList) {
        Korvane::UIList& list = Owner().AddComponent<Korvane::UIList>();
        if (uiPetPrefab && uiPetContainer) {
            list.uiPrefab = Engine::Ref<Engine::SceneObject>(uiPetPrefab->Owner());
            list.uiContainer = uiPetContainer;
        }
        _petList = Engine::RefTo(list);
    }
    return *_petList;
}

Korvane::UIList& UIPetLobbyManager::SkinList()
{
    if (!_skinList) {
        Korvane::UIList& list = Owner().AddComponent<Korvane::UIList>();
        if (uiSkinPrefab && uiSkinContainer) {
            list.uiPrefab = Engine::Ref<Engine::SceneObject>(uiSkinPrefab->Owner());
            list.uiContainer = uiSkinContainer;
        }
        _skinList = Engine::RefTo(list);
    }
    return *_skinList;
}

UIPetSelectionManager& UIPetLobbyManager::PetSelectionManager()
{
    if (!_petSelectionManager)
        _petSelectionManager = Engine::RefTo(Owner().AddComponent<UIPetSelectionManager>());
    // The mode is set again on each access, so a different mode set elsewhere on this manager
    // lasts only until the next call.
    _petSelectionManager->selectionMode = Korvane::UISelectionMode::Toggle;
    return *_petSelectionManager;
}

UIPetSkinSelectionManager& UIPetLobbyManager::SkinSelectionManager()
{
    if (!_skinSelectionManager)
        _skinSelectionManager = Engine::RefTo(Owner().AddComponent<UIPetSkinSelectionManager>());
    _skinSelectionManager->selectionMode = Korvane::UISelectionMode::Toggle;
    return *_skinSelectionManager;
}

std::vector<Engine::Ref<UISubPickPetPanel>> UIPetLobbyManager::PetEntries()
{
    return PetSelectionManager().GetAllUIs();
}

// Makes value the current record and refreshes the panels. The write-back keeps edits when the
// selection moves on: with pet 7 current and pet 9 passed in, entries for 7 receive the page's
// edited record before 9 replaces it. When value is an edited copy of pet 7 itself, its entry
// receives the version from before the edit.
void UIPetLobbyManager::SetCurrentPetCharacter(PetCharacterData value)
{
    const std::int32_t current = _currentSelectedPetData.DataId();
    for (const Engine::Ref<UISubPickPetPanel>& entry : PetEntries())
        if (entry && entry->Data().DataId() == current)
            entry->SetData(_currentSelectedPetData);
    _currentSelectedPetData = std::move(value);
    UpdateCurrentPetData();
}

void UIPetLobbyManager::UpdateCurrentPetData()
{
    const PetCharacterData& current = _currentSelectedPetData;
    pet_lobby_cpp::SetText(equipButtonText, pet_lobby_cpp::EquipWord(current.isEquiped));
    // A pet can be equipped only when it is unlocked and not already the chosen one, so after
    // equipping the button goes inactive.
    if (equipButton)
        equipButton->SetInteractable(!current.isLocked && !current.isEquiped);
    if (lockCanvasManager)
        lockCanvasManager->UpdateLockState(current);
    if (attributeManager)
        attributeManager->UpdateData(current);
}

// Starts the page from an empty list. OnDisable leaves the two selection listeners connected, so
// each is removed before it is added; otherwise reopening the page would make one selection run
// its handler twice. The equip button needs no such step, as OnDisable disconnects it.
void UIPetLobbyManager::OnEnable()
{
    UIBase::OnEnable();
    PetSelectionManager().eventOnSelect.RemoveListener(*this, &UIPetLobbyManager::OnSelectCharacter);
    PetSelectionManager().eventOnSelect.AddListener(*this, &UIPetLobbyManager::OnSelectCharacter);
    PetSelectionManager().Clear();
    PetList().HideAll();
    SkinSelectionManager().eventOnSelect.RemoveListener(*this, &UIPetLobbyManager::OnSelectAppearance);
    SkinSelectionManager().eventOnSelect.AddListener(*this, &UIPetLobbyManager::OnSelectAppearance);
    SkinSelectionManager().Clear();
    SkinList().HideAll();
    if (equipButton)
        equipButton->onClick.AddListener(*this, &UIPetLobbyManager::EquipButton);
    LoadCharacters();
}

void UIPetLobbyManager::OnDisable()
{
    UIBase::OnDisable();
    if (characterModelContainer)
        for (std::size_t i = 0; i < characterModelContainer->ChildCount(); ++i)
            Engine::Destroy(characterModelContainer->GetChild(i).Owner());
    if (equipButton)
        equipButton->onClick.RemoveListeners(*this);
}

void UIPetLobbyManager::OnDestroy()
{
    UIBase::OnDestroy();
    _petList = nullptr;
    _skinList = nullptr;
    selectedCharacterObjects.clear();
    eventOnNoCharacter.RemoveAllListeners();
    eventOnSelectCharacter.RemoveAllListeners();
    eventOnBeforeUpdateAnimation.RemoveAllListeners();
    eventOnAfterUpdateAnimation.RemoveAllListeners();
    eventOnShowInstantiatedCharacter.RemoveAllListeners();
    _characterModelById.clear();
    _petDataById.clear();
    _currentSelectedPetData.SetEmpty();
}

// Empties the list and the records AddPet builds it from. The reply to the request is ignored, so
// entries appear only through AddPet.
void UIPetLobbyManager::LoadCharacters()
{
    PetSelectionManager().Clear();
    PetList().HideAll();
    _petRecords.clear();
    const Engine::Ref<Korvane::IClientLobbyHandlers>& handlers = Korvane::GameInstance::ClientLobbyHandlers();
    if (handlers)
        handlers->RequestCharacters(
            {}, [](Engine::ResponseHandlerData&, Engine::ResponseCode, const Korvane::ResponseCharactersMessage&) {});
}

// A null model is allowed and gives a pet that can be selected but shows nothing in the model
// container. A given model is deactivated here, and OnSelectCharacter activates it.
void UIPetLobbyManager::AddPet(const PetCharacterData& record, Engine::Ref<Korvane::PetEntity> model)
{
    if (model) {
        if (characterModelContainer)
            model->GetTransform().SetParent(characterModelContainer.Get(), false);
        model->SetPetIsInLobby(true);
        model->Owner().SetActive(false);
        _characterModelById[pet_lobby_cpp::ModelKey(record)] = model;
    }
    _petDataById[pet_lobby_cpp::ModelKey(record)] = record;
    _petRecords.push_back(record);
    // The whole list is generated again for each added pet, so adding a third one fills three
    // entries. The selection manager is cleared first because the callback registers every entry
    // anew, which also means that adding a pet resets the selection.
    PetSelectionManager().Clear();
    PetList().Generate(
        _petRecords, [this](int, const PetCharacterData& data, const Engine::Ref<Engine::SceneObject>& entry) {
            const Engine::Ref<UISubPickPetPanel> ui = entry ? entry->GetComponent<UISubPickPetPanel>() : nullptr;
            if (!ui)
                return;
            ui->SetData(data);
            PetSelectionManager().Add(ui);
        });
}

// Suspends once at the start and again for each model, and the page may be destroyed during any of
// these waits. For that reason self is tested after each await before a member is touched.
Engine::Task<> UIPetLobbyManager::ListGamePets()
{
    const Engine::Ref<UIPetLobbyManager> self(*this);
    // The page's panels wake after it in its scene: the list waits for them.
    co_await Engine::Wait::NextFrame();
    if (!self)
        co_return;
    const std::shared_ptr<Korvane::IPlayerCharacterData> playing = pet_lobby_cpp::ChoosingCharacter();
    // Zero stands for no chosen pet. The test below excludes it explicitly, so without a choosing
    // character no record is marked, not even one whose data id is 0.
    const std::int32_t chosen = playing ? playing->PetDataId() : 0;
    // The references are copied out first because the loop suspends while models load, and a
    // change to the game's collection in the meantime would otherwise disturb the iteration.
    std::vector<Korvane::AssetReferencePetEntity> pets;
    for (const auto& [hashAssetId, reference] : Korvane::GameInstance::RemotePetEntities())
        pets.push_back(reference);
    for (const Korvane::AssetReferencePetEntity& reference : pets) {
        PetCharacterData record;
        record.petEntity = reference;
        if (const Engine::Ref<PetCharacter> petClass = record.PetClass())
            record.petName = petClass->Title();
        record.isEquiped = chosen != 0 && record.DataId() == chosen;
        Engine::Ref<Korvane::PetEntity> model =
            co_await reference.InstantiateAsync(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        if (!self) {
            // The page went away while this model was being made, so nothing has taken it over and
            // it must be destroyed here.
            if (model)
                Engine::Destroy(model->Owner());
            co_return;
        }
        AddPet(record, model);
    }
}

// At most one of the two canvases is on: attributes with the toggle on, skins with it off, and
// neither for a locked pet.
void UIPetLobbyManager::ShowCanvases(bool locked)
{
    const bool attributes = IsAttributeCanvasOn();
    UIExt::SetCanvasGroupState(attributeCanvasGroup, !locked && attributes);
    UIExt::SetCanvasGroupState(skinCanvasGroup, !locked && !attributes);
}

// Without a selected model the attribute panel is not called at all, so it never receives a null
// controller from here.
void UIPetLobbyManager::HandModelToAffinity()
{
    if (attributeManager && _selectedModel)
        attributeManager->UpdateCurrentPetModel(_selectedModel->ModelController());
}

// Brings the page over to the picked entry: current record first, then canvases, model and skin
// list. The later steps read _currentSelectedPetData and _selectedModel, so this order matters.
void UIPetLobbyManager::OnSelectCharacter(Engine::Ref<UISubPickPetPanel> uiPickPet)
{
    if (!uiPickPet)
        return;
    // The old id has to be read before SetCurrentPetCharacter overwrites it. Comparing the two
    // sends the attribute panel to the Ability tab only for a different, unlocked pet; picking the
    // same pet again keeps the open tab.
    const std::int32_t previous = _currentSelectedPetData.DataId();
    SetCurrentPetCharacter(uiPickPet->Data());
    _currentPickPetUI = uiPickPet;
    const PetCharacterData& record = _currentSelectedPetData;
    if (record.DataId() != previous && !record.isLocked && attributeManager)
        attributeManager->SetCurrentShowTab(PetAttributeType::Ability);
    ShowCanvases(record.isLocked);
    if (lockCanvasManager)
        lockCanvasManager->UpdateLockState(record);
    // Every model under the container is hidden before one is shown, so the previous pet's model
    // cannot stay visible, even if the new pet has none.
    if (characterModelContainer)
        for (std::size_t i = 0; i < characterModelContainer->ChildCount(); ++i)
            characterModelContainer->GetChild(i).Owner().SetActive(false);
    _selectedModel = nullptr;
    const auto found = _characterModelById.find(pet_lobby_cpp::ModelKey(record));
    if (found != _characterModelById.end() && found->second) {
        _selectedModel = found->second;
        _selectedModel->Owner().SetActive(true);
        eventOnShowInstantiatedCharacter.Invoke(_selectedModel);
        HandModelToAffinity();
    }
    pet_lobby_cpp::SetText(equipButtonText, pet_lobby_cpp::EquipWord(record.isEquiped));
    if (equipButton)
        equipButton->SetInteractable(!record.isLocked && !record.isEquiped);
    if (record.isLocked) {
        UIExt::SetCanvasGroupState(attributeCanvasGroup, false);
        UIExt::SetCanvasGroupState(skinCanvasGroup, false);
    }
    eventOnSelectCharacter.Invoke(_currentSelectedPetData);
    for (const Engine::Ref<Engine::SceneObject>& object : selectedCharacterObjects)
        pet_lobby_cpp::SetActive(object, true);
    // Skins come from the model's pet class, so without a model the skin list is not regenerated.
    if (selectedPart == PetAppearancePart::FashionSet && _selectedModel)
        GeneratePartUIs();
}

// Rebuilds the skin list from the selected model's class and reselects the skin named in the
// current record. With no model or class the list comes out empty.
void UIPetLobbyManager::GeneratePartUIs()
{
    _showingList.clear();
    const Engine::Ref<PetCharacter> petClass = _selectedModel ? _selectedModel->PetDatabase() : nullptr;
    if (petClass) {
        _showingList.push_back(petClass->defaultSkin);
        if (selectedPart == PetAppearancePart::FashionSet) {
            std::vector<PetSkin> skins = petClass->skins;
            // The default skin stays first and only the others are sorted. Skins with ids 30, 10
            // and 20 are shown as default, 10, 20, 30 and numbered 1 to 4. The sort runs on a
            // copy, which leaves the class's own order unchanged.
            std::stable_sort(skins.begin(), skins.end(),
                             [](const PetSkin& a, const PetSkin& b) { return a.dataId < b.dataId; });
            _showingList.insert(_showingList.end(), skins.begin(), skins.end());
        }
    }
    // While this is false, OnSelectAppearance still puts the skin on the model but saves nothing,
    // so the automatic selection below cannot count as a choice by the player. It must therefore
    // turn true only after Select or DeselectAll.
    _appearanceListGenerated = false;
    UIPetSkinSelectionManager& selection = SkinSelectionManager();
    selection.Clear();
    selection.interactable = false;
    int selectedIndex = -1;
    const Engine::Ref<UIPetLobbyManager> self(*this);
    SkinList().Generate(_showingList, [&](int index, const PetSkin& skin,
                                          const Engine::Ref<Engine::SceneObject>& entry) {
        const Engine::Ref<UISubPickPetSkinPanel> ui = entry ? entry->GetComponent<UISubPickPetSkinPanel>() : nullptr;
        // If several skins carry the saved id, the last one wins; if none does, the index stays -1
        // and nothing is selected.
        if (skin.dataId == _currentSelectedPetData.skinId)
            selectedIndex = index;
        if (!ui)
            return;
        ui->SetPetLobbyManager(self);
        ui->SetData(skin);
        ui->SetUpNumber(index + 1);
        selection.Add(ui);
    });
    selection.interactable = true;
    if (selectedIndex >= 0)
        selection.Select(selectedIndex);
    else
        selection.DeselectAll();
    _appearanceListGenerated = true;
}

// Dresses the model in the picked skin at once, whether or not it is saved. The record changes
// only when saveWhenSelected is on, the list has finished building and the skin differs from the
// saved one; with saving off, the skin is a preview.
void UIPetLobbyManager::OnSelectAppearance(Engine::Ref<UISubPickPetSkinPanel> skinUI)
{
    if (!skinUI)
        return;
    const std::int32_t skinId = skinUI->Data().dataId;
    if (_selectedModel) {
        _selectedModel->SetPetSkin(skinId);
        HandModelToAffinity();
    }
    if (saveWhenSelected && _appearanceListGenerated && skinId != _currentSelectedPetData.skinId) {
        PetCharacterData changed = _currentSelectedPetData;
        changed.skinId = skinId;
        SetCurrentPetCharacter(std::move(changed));
    }
}

// The argument is ignored; the state is read from attributeToggle, so callers may pass any value.
void UIPetLobbyManager::OnToggleInfoPage(bool)
{
    ShowCanvases(_currentSelectedPetData.isLocked);
}

// A missing toggle counts as off, which makes the skin canvas the one shown for an unlocked pet.
bool UIPetLobbyManager::IsAttributeCanvasOn() const
{
    return attributeToggle && attributeToggle->IsOn();
}

void UIPetLobbyManager::ShowSelectedPart()
{
    if (selectedPart == PetAppearancePart::FashionSet)
        GeneratePartUIs();
}

void UIPetLobbyManager::ShowFashionSet()
{
    selectedPart = PetAppearancePart::FashionSet;
    GeneratePartUIs();
}

// Makes the current pet the chosen one in three places: the records, the request to the server and
// the character object.
void UIPetLobbyManager::EquipButton()
{
    if (_currentSelectedPetData.isLocked)
        return;
    // At most one pet may carry the mark, so it is taken off the entries before the current record
    // receives it.
    for (const Engine::Ref<UISubPickPetPanel>& entry : PetEntries())
        if (entry && entry->Data().isEquiped) {
            PetCharacterData record = entry->Data();
            record.isEquiped = false;
            entry->SetData(std::move(record));
        }
    PetCharacterData chosen = _currentSelectedPetData;
    chosen.isEquiped = true;
    SetCurrentPetCharacter(std::move(chosen));
    // SetCurrentPetCharacter has just given this entry the outgoing record, which is not yet
    // marked as equipped. The marker is therefore switched on by hand, and the entry's record
    // follows when another pet becomes current.
    if (_currentPickPetUI)
        _currentPickPetUI->SetEquipState(true);
    pet_lobby_cpp::SetText(equipButtonText, pet_lobby_cpp::EquipWord(true));
    const std::int32_t dataId = _currentSelectedPetData.DataId();
    const std::shared_ptr<Korvane::IPlayerCharacterData> playing = pet_lobby_cpp::ChoosingCharacter();
    if (const Engine::Ref<Korvane::IClientLobbyHandlers>& handlers = Korvane::GameInstance::ClientLobbyHandlers()) {
        Korvane::RequestSetPetDataIdMessage request;
        request.characterId = playing ? playing->Id() : std::string();
        request.dataId = dataId;
        handlers->RequestSetPetDataId(request, [](Engine::ResponseHandlerData&, Engine::ResponseCode,
                                                  const Korvane::ResponseSetPetDataIdMessage&) {});
    }
    // Applied without waiting for a reply, so the next ListGamePets finds this id on the character
    // and marks the same pet.
    if (playing)
        playing->SetPetDataId(dataId);
}

// ListGamePets waits a frame before it adds anything, so a page enabled in the same frame as this
// loader has already emptied its list and records by then.
void UIPetLobbyLoader::OnEnable()
{
    if (page)
        StartRoutine(page->ListGamePets());
}

}  // namespace Dravel
