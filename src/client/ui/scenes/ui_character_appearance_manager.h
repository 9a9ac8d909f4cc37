#pragma once

#include "client/ui/character/ui_game_data_elements.h"
#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager_own_events.h"
#include "engine/base/authored_event.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "game/character/player_character_data.h"
#include "game/character/player_value_records.h"
#include "game/character/unlockable_content.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class SceneObject;
class Transform;
struct ResponseHandlerData;
enum class ResponseCode : std::uint8_t;
}  // namespace Engine

namespace Korvane {

class BaseCharacterModel;
class CharacterAppearance;
class UICharacter;
class UICharacterSelectionManager;
class UIList;
struct ResponseAvailableContentsMessage;
struct ResponseCharactersMessage;
struct ResponseCustomizeCharacterMessage;

enum class AppearancePart : std::int32_t {
    Head = 0,
    HeadAccessory = 1,
    FaceAccessory = 2,
    Upper = 3,
    Lower = 4,
    Shoes = 5
};

struct UICharacterAppearanceData {
    Engine::Ref<CharacterAppearance> appearance;
    UnlockableContent unlockableContent;
};

/// One appearance option of the selected part; a locked skin shows its lock mark and takes no click.
class UICharacterAppearance : public UISelectionEntry<UICharacterAppearanceData> {
public:
    UIGameDataElements uiGameDataElements;            ///< The option's title, description and icon.
    Engine::Ref<Engine::SceneObject> unlockedObject;  ///< Optional: active while the option is locked.
    Engine::Ref<Engine::Button> selectButton;         ///< Optional.

    bool IsLocked() const;

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

class UICharacterAppearanceSelectionManager
    : public UISelectionManager<UICharacterAppearanceData, UICharacterAppearance> {};

/// The lobby page on which existing characters change their look: one hidden preview per listable character, the
/// options of one part at a time for the selected character's kind, applied to the preview at once and, with
/// saveWhenSelected, saved once the part has changed on the preview. A choice keeps the character, model and part
/// it was made for, whatever is selected while it waits. Neither list takes selections while a save is out.
class UICharacterAppearanceManager : public UIBase {
public:
    AppearancePart selectedPart = AppearancePart::HeadAccessory;
    Engine::Ref<UICharacter> uiCharacterPrefab;
    Engine::Ref<Engine::Transform> uiCharacterContainer;
    Engine::Ref<Engine::Transform> characterModelContainer;
    Engine::Ref<UICharacterAppearance> uiAppearancePrefab;
    Engine::Ref<Engine::Transform> uiAppearanceContainer;
    std::vector<Engine::Ref<Engine::SceneObject>> selectedCharacterObjects;
    Engine::AuthoredEvent<> eventOnNoCharacter;
    Engine::Event<const std::shared_ptr<PlayerCharacterData>&> eventOnSelectCharacter;
    Engine::Event<const Engine::Ref<BaseCharacterModel>&> eventOnBeforeUpdateAnimation;
    Engine::Event<const Engine::Ref<BaseCharacterModel>&> eventOnAfterUpdateAnimation;
    Engine::Event<const Engine::Ref<BaseCharacterModel>&> eventOnShowInstantiatedCharacter;
    bool saveWhenSelected = true;

    UIList& CharacterList();
    UIList& AppearanceList();
    UICharacterSelectionManager& CharacterSelectionManager();
    UICharacterAppearanceSelectionManager& AppearanceSelectionManager();
    const Engine::Ref<BaseCharacterModel>& SelectedModel() const { return _selectedModel; }
    const std::shared_ptr<PlayerCharacterData>& SelectedPlayerCharacterData() const { return _selectedData; }
    const Engine::Ref<Engine::Transform>& SelectedModelBone() const { return _selectedModelBone; }
    const tsl::ordered_map<std::int32_t, UnlockableContent>& SkinUnlockables() const { return _skinUnlockableList; }
    const tsl::ordered_map<std::string, Engine::Ref<BaseCharacterModel>>& CharacterModels() const
    {
        return _characterModelById;
    }

    void LoadCharacters();
    void OnRequestedCharacters(Engine::ResponseHandlerData& handler, Engine::ResponseCode code,
                               const ResponseCharactersMessage& response);
    void LoadCharacterSkinUnlockable();
    virtual void ResponseCharacterSkinUnlockable(Engine::ResponseHandlerData& handler, Engine::ResponseCode code,
                                                 const ResponseAvailableContentsMessage& response);
    void OnSelectCharacter(Engine::Ref<UICharacter> ui);
    void ShowHead();
    void ShowHeadAccessory();
    void ShowFaceAccessory();
    void ShowUpper();
    void ShowLower();
    void ShowShoes();
    void ShowSelectedPart();
    void GeneratePartUIs();
    void OnSelectAppearance(Engine::Ref<UICharacterAppearance> ui);
    void OnDeselectAppearance(Engine::Ref<UICharacterAppearance> ui);
    /// Waits 0.1 s, then saves the appearances onto the given character unless the option list is being built.
    void ProceedCharacterCustomization(std::string characterId, CharacterAppearances appearances);
    void OnCharacterCustomized(Engine::ResponseHandlerData& handler, Engine::ResponseCode code,
                               const ResponseCustomizeCharacterMessage& response);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// What a choice was made for, taken when it was made.
    struct Choice {
        std::shared_ptr<PlayerCharacterData> record;
        Engine::Ref<BaseCharacterModel> model;
        AppearancePart part = AppearancePart::Head;
        std::int32_t dataId = 0;
        int serial = 0;
    };

    void ShowPart(AppearancePart part, int humanBone);
    void StartChoice(std::int32_t dataId, bool waitFrame);
    Engine::Task<> ApplyChoiceRoutine(Choice choice, bool waitFrame);
    Engine::Task<> CustomizeRoutine(std::string characterId, CharacterAppearances appearances);
    void SetSelectable(bool selectable);
    void DestroyModels();

    Engine::Ref<UIList> _characterList;
    Engine::Ref<UIList> _appearanceList;
    Engine::Ref<UICharacterSelectionManager> _characterSelection;
    Engine::Ref<UICharacterAppearanceSelectionManager> _appearanceSelection;
    tsl::ordered_map<std::string, Engine::Ref<BaseCharacterModel>> _characterModelById;
    tsl::ordered_map<std::string, std::shared_ptr<PlayerCharacterData>> _playerCharacterDataById;
    tsl::ordered_map<std::int32_t, UnlockableContent> _skinUnlockableList;
    std::shared_ptr<PlayerCharacterData> _selectedData;
    Engine::Ref<BaseCharacterModel> _selectedModel;
    Engine::Ref<Engine::Transform> _selectedModelBone;
    bool _apearanceListGenerated = false;
    /// The latest choice for each character's part ("id/part"): an earlier one still waiting is dropped.
    tsl::ordered_map<std::string, int> _latestChoiceByPart;
    int _choiceSerial = 0;
};

/// Part toggles of the appearance page: each handler opens its part when its toggle is switched on; the head toggle
/// opens the head accessories.
class UICharacterAppearanceToggleEvents : public Engine::Component {
public:
    Engine::Ref<UICharacterAppearanceManager> manager;

    void OnToggleHead(bool isOn);
    void OnToggleHeadAccessory(bool isOn);
    void OnToggleFace(bool isOn);
    void OnToggleUpper(bool isOn);
    void OnToggleLower(bool isOn);
    void OnToggleShoes(bool isOn);
};

}  // namespace Korvane
