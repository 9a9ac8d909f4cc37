#pragma once

#include "title/gameplay/pet_data.h"

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager_own_events.h"
#include "engine/base/authored_event.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"

#include <tsl/ordered_map.h>

#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class ImageGraphic;
class InputField;
class SceneObject;
class Toggle;
class Transform;
}  // namespace Engine

namespace Korvane {
class PetEntity;
class TextWrapper;
class UIList;
}  // namespace Korvane

namespace Dravel {

class PetModelController;
class UIPetAttributeManager;
class UIPetLobbyManager;

namespace UIExt {
/// On: blocks raycasts, opaque, interactable; off: none of these. Returns the group.
const Engine::Ref<Engine::CanvasGroup>& SetCanvasGroupState(const Engine::Ref<Engine::CanvasGroup>& canvasGroup,
                                                            bool isOn);
}  // namespace UIExt

/// A pop-up shown and hidden through its canvas group; the back background and the close button close it.
class UIPopUpPanel : public Engine::Component {
public:
    Engine::Ref<Engine::Button> backBgButton;  ///< Optional.
    Engine::Ref<Engine::Button> closeButton;   ///< Optional.
    Engine::Ref<Engine::CanvasGroup> thisPanelCanvas;
    Engine::AuthoredEvent<> onOpenPopUp;
    Engine::AuthoredEvent<> onClosePopUp;

    virtual void OpenPopUp();
    virtual void ClosePopUp();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Tells the player where name-change items are had.
class UIExchangePopUp : public UIPopUpPanel {
public:
    Engine::Ref<Engine::Button> goToExchangeButton;

    /// Opens the lobby's shop page, where the items are sold.
    void GoToExchangeScene();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Renames the page's current pet; without name-change items it opens the exchange pop-up instead. The item count
/// is not read from the inventory: one item is always offered.
class UIPetChangeNamePopUp : public UIPopUpPanel {
public:
    Engine::Ref<UIExchangePopUp> exchangePopUp;
    Engine::Ref<Engine::InputField> nameInputField;
    Engine::Ref<Korvane::TextWrapper> oldNameText;
    Engine::Ref<Korvane::TextWrapper> itemAmountText;
    Engine::Ref<Korvane::TextWrapper> itemAmountButtonText;
    Engine::Ref<Engine::Button> confirmButton;
    Engine::Ref<UIPetLobbyManager> petLobbyManager;

    void OpenPopUp() override;
    /// The name is taken as typed, also when empty.
    void ConfirmChangeName();
    std::int32_t NameChangeItemAmount() const { return _nameChangeItemAmount; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::int32_t _nameChangeItemAmount = 0;
};

/// One pet of the list: its class icon, lock and shards, and whether it is the chosen pet.
class UISubPickPetPanel : public Korvane::UISelectionEntry<PetCharacterData> {
public:
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::SceneObject> shardPanel;
    Engine::Ref<Engine::SceneObject> lockObject;
    Engine::Ref<Engine::SceneObject> equipedObject;
    Engine::Ref<Korvane::TextWrapper> shardText;

    void SetEquipState(bool state);

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

/// One skin of the shown pet; a locked skin takes no click.
class UISubPickPetSkinPanel : public Korvane::UISelectionEntry<PetSkin> {
public:
    Engine::Ref<Engine::Button> buttonPanel;
    Engine::Ref<Engine::SceneObject> lockObject;
    Engine::Ref<Engine::ImageGraphic> skinIcon;
    Engine::Ref<Korvane::TextWrapper> skinNameText;
    Engine::Ref<Korvane::TextWrapper> skinNumberText;

    const Engine::Ref<UIPetLobbyManager>& PetLobbyManager() const { return _petLobbyManager; }
    void SetPetLobbyManager(Engine::Ref<UIPetLobbyManager> manager) { _petLobbyManager = std::move(manager); }
    void SetUpNumber(int number);

protected:
    void UpdateData() override;

private:
    Engine::Ref<UIPetLobbyManager> _petLobbyManager;
};

class UIPetSelectionManager : public Korvane::UISelectionManager<PetCharacterData, UISubPickPetPanel> {};
class UIPetSkinSelectionManager : public Korvane::UISelectionManager<PetSkin, UISubPickPetSkinPanel> {};

/// The lock panel of the page: shards gathered and, with enough of them, the unlock button. Unlocking spends
/// nothing and sends nothing: it changes the page's record only.
class UIPetLockManager : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasGroup> lockCanvas;
    Engine::Ref<Korvane::TextWrapper> shardAmountText;
    glm::vec4 notEnoughShardColor{1.0f, 0.35f, 0.3f, 1.0f};
    glm::vec4 haveEnoughShardColor{0.45f, 0.85f, 0.4f, 1.0f};
    Engine::Ref<Korvane::TextWrapper> descriptionText;
    Engine::Ref<Engine::Button> unlockButton;
    Engine::Ref<UIPetLobbyManager> petLobbyManager;

    void UpdateLockState(const PetCharacterData& petData);
    void UnlockByShard();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

enum class PetAppearancePart : std::int32_t { FashionSet = 0 };

/// The lobby's pet page: the player's pets, the selected pet's model and skins, its lock panel and attribute panel,
/// and the button that chooses it. Every panel reads and changes one current record; only the choice goes to the
/// server (which refuses it) and is applied to the playing character anyway. The records live on this client only
/// and go with the page. Pitfall: records share their skillExpData lists.
class UIPetLobbyManager : public Korvane::UIBase {
public:
    PetAppearancePart selectedPart = PetAppearancePart::FashionSet;
    Engine::Ref<UISubPickPetPanel> uiPetPrefab;
    Engine::Ref<Engine::Transform> uiPetContainer;
    Engine::Ref<Engine::Transform> characterModelContainer;
    Engine::Ref<UISubPickPetSkinPanel> uiSkinPrefab;
    Engine::Ref<Engine::Transform> uiSkinContainer;
    std::vector<Engine::Ref<Engine::SceneObject>> selectedCharacterObjects;
    Engine::AuthoredEvent<> eventOnNoCharacter;
    Engine::Event<const PetCharacterData&> eventOnSelectCharacter;
    Engine::Event<const Engine::Ref<Korvane::PetEntity>&> eventOnBeforeUpdateAnimation;
    Engine::Event<const Engine::Ref<Korvane::PetEntity>&> eventOnAfterUpdateAnimation;
    Engine::Event<const Engine::Ref<Korvane::PetEntity>&> eventOnShowInstantiatedCharacter;
    Engine::Ref<UIPetAttributeManager> attributeManager;
    Engine::Ref<UIPetLockManager> lockCanvasManager;
    Engine::Ref<Engine::CanvasGroup> attributeCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> skinCanvasGroup;
    Engine::Ref<Engine::Toggle> attributeToggle;
    Engine::Ref<Engine::Button> equipButton;
    Engine::Ref<Korvane::TextWrapper> equipButtonText;
    bool saveWhenSelected = true;

    const PetCharacterData& CurrentPetCharacter() const { return _currentSelectedPetData; }
    /// Entries holding the current pet get the current record first, then the new one is stored and shown.
    void SetCurrentPetCharacter(PetCharacterData value);
    void UpdateCurrentPetData();
    void LoadCharacters();
    /// Adds one pet of the player: an entry with its record and, when given, its model, which goes under
    /// characterModelContainer, hidden and standing still until the pet is selected.
    void AddPet(const PetCharacterData& record, Engine::Ref<Korvane::PetEntity> model);
    /// Lists every pet of the game, each with a new record, made with its model; the playing character's pet is
    /// the chosen one. Returns once every model is made.
    Engine::Task<> ListGamePets();
    void OnSelectCharacter(Engine::Ref<UISubPickPetPanel> uiPickPet);
    void OnSelectAppearance(Engine::Ref<UISubPickPetSkinPanel> skinUI);
    void GeneratePartUIs();
    void EquipButton();
    void OnToggleInfoPage(bool isOn);
    bool IsAttributeCanvasOn() const;
    void ShowSelectedPart();
    void ShowFashionSet();

    const Engine::Ref<Korvane::PetEntity>& SelectedModel() const { return _selectedModel; }
    const Engine::Ref<UISubPickPetPanel>& CurrentPickPetUI() const { return _currentPickPetUI; }
    const tsl::ordered_map<std::string, Engine::Ref<Korvane::PetEntity>>& CharacterModels() const
    {
        return _characterModelById;
    }
    const std::vector<PetSkin>& ShowingSkins() const { return _showingList; }
    Korvane::UIList& PetList();
    Korvane::UIList& SkinList();
    UIPetSelectionManager& PetSelectionManager();
    UIPetSkinSelectionManager& SkinSelectionManager();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowCanvases(bool locked);
    void HandModelToAffinity();
    std::vector<Engine::Ref<UISubPickPetPanel>> PetEntries();

    Engine::Ref<Korvane::UIList> _petList;
    Engine::Ref<UIPetSelectionManager> _petSelectionManager;
    Engine::Ref<UISubPickPetPanel> _currentPickPetUI;
    Engine::Ref<Korvane::UIList> _skinList;
    Engine::Ref<UIPetSkinSelectionManager> _skinSelectionManager;
    tsl::ordered_map<std::string, Engine::Ref<Korvane::PetEntity>> _characterModelById;
    Engine::Ref<Korvane::PetEntity> _selectedModel;
    tsl::ordered_map<std::string, PetCharacterData> _petDataById;
    PetCharacterData _currentSelectedPetData;
    std::vector<PetSkin> _showingList;
    std::vector<PetCharacterData> _petRecords;
    bool _appearanceListGenerated = false;
};

/// Lists the game's pets on the pet page each time the page opens (the page's records start from nothing).
class UIPetLobbyLoader : public Engine::Component {
public:
    Engine::Ref<UIPetLobbyManager> page;

protected:
    void OnEnable() override;
};

}  // namespace Dravel
