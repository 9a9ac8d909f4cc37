#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/data/items/equipment_records.h"
#include "game/instance/ui_locale_key_setting.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Camera;
class SceneObject;
class Toggle;
class Transform;
struct ResponseHandlerData;
enum class ResponseCode : std::uint8_t;
}  // namespace Engine

namespace Korvane {

class BaseCharacterModel;
class IPlayerCharacterData;
class LobbyCharacterModel;
class PlayerCharacterData;
class TextWrapper;
class UICharacter;
class UICharacterPresetManager;
class UICharacterPresetOptions;
class UICharacterPresetUnlock;
class UICharacterSelectionManager;
class UIList;
struct PresetLocation;
struct ResponseCharactersFromPresetMessage;

/// One place of the current preset page: who stands there (or nobody) and whether it is still locked. Clicking an
/// unlocked one opens the manager's picker for its location.
class UICharacterPreset : public UIBase {
public:
    Engine::Ref<UICharacter> uiCharacter;  ///< Optional.
    std::vector<Engine::Ref<Engine::SceneObject>> hasCharacterObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> noCharacterObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> lockedObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> unlockedObjects;
    Engine::Ref<UICharacterPresetUnlock> uiPresetUnlock;  ///< Optional.

    int Location = 0;
    Engine::Ref<UICharacterPresetManager> Manager;
    bool IsLocked() const { return _isLocked; }
    const std::shared_ptr<IPlayerCharacterData>& PlayerCharacter() const { return _playerCharacter; }

    void SetData(bool isLocked, std::shared_ptr<IPlayerCharacterData> playerCharacter);
    void ResetView();
    void OnClickSelect();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _isLocked = true;
    std::shared_ptr<IPlayerCharacterData> _playerCharacter;
};

/// The price of a locked place and the button that pays it. A place past the authored requirements shows no price.
class UICharacterPresetUnlock : public UIBase {
public:
    UILocaleKeySetting formatKeyRequireSoftCurrency{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyRequireHardCurrency{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<Engine::SceneObject> textRequireSoftCurrencyRoot;  ///< Optional.
    Engine::Ref<Engine::SceneObject> textRequireHardCurrencyRoot;  ///< Optional.
    Engine::Ref<TextWrapper> textRequireSoftCurrency;              ///< Optional.
    Engine::Ref<TextWrapper> textRequireHardCurrency;              ///< Optional.
    Engine::Ref<Engine::Button> buttonUnlock;                      ///< Optional.

    int Location = 0;
    Engine::Ref<UICharacterPreset> Preset;

    void SetData();
    void OnClickUnlock();

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

/// Sits on a stage model; a click on the model makes its character the playing one and reloads the page.
class UISelectCharacterFromPreset : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> selectedObjects;
    Engine::AuthoredEvent<> onClickSelect;

    int Location = 0;
    Engine::Ref<UICharacterPresetManager> Manager;

    /// Nothing for the character that is selected now.
    void OnClickSelect();
    void SetupSelectedState(bool isSelected);

protected:
    void Start() override;
};

/// Sits on a stage place's empty sign; a click only raises onClickSelect.
class UISelectEmptyCharacterFromPreset : public Engine::Component {
public:
    Engine::AuthoredEvent<> onClickSelect;

    int Location = 0;
    Engine::Ref<UICharacterPresetManager> Manager;

    void OnClickSelect() { onClickSelect.Invoke(); }
};

/// The character picker of one location: choosing a character puts it there (swapping with the occupant when the
/// chosen one stood elsewhere); choosing the one already there, or Remove, takes it off the stage. The lobby holds
/// the assignment; the page reloads after each accepted change.
class UICharacterPresetOptions : public UIBase {
public:
    Engine::Ref<UICharacter> uiCharacterPrefab;
    Engine::Ref<Engine::Transform> uiCharacterContainer;
    Engine::Ref<Engine::Button> buttonRemove;                  ///< Optional.
    Engine::Ref<Engine::Transform> buttonRemoveHideContainer;  ///< Defaults to this object.
    bool removeOnSelectSameLocation = true;
    Engine::AuthoredEvent<> eventOnNoCharacter;

    int Location = 0;
    Engine::Ref<UICharacterPresetManager> Manager;

    UIList& CharacterList();
    UICharacterSelectionManager& CharacterSelectionManager();
    const tsl::ordered_map<std::string, std::shared_ptr<PlayerCharacterData>>& ListedCharacters() const
    {
        return _listed;
    }

    void LoadCharacters();
    void ChangeCharacter(int location, const std::string& id);
    std::vector<PresetLocation> GetUpdatPresetLocations(int location, std::string id) const;
    void OnClickRemove();

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnSelectEntry(Engine::Ref<UICharacter> entry);

    Engine::Ref<UIList> _list;
    Engine::Ref<UICharacterSelectionManager> _selectionManager;
    tsl::ordered_map<std::string, std::shared_ptr<PlayerCharacterData>> _listed;
};

/// A badge in a picker entry: the page and place (both from 1) where that character stands, if anywhere.
class UICharacterPresetStatus : public Engine::Component {
public:
    Engine::Ref<TextWrapper> textPage;      ///< Optional.
    Engine::Ref<TextWrapper> textLocation;  ///< Optional.
    std::vector<Engine::Ref<Engine::SceneObject>> statusObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> removeObjects;

    void Setup(UICharacterPresetOptions& options, const std::string& characterId);

protected:
    /// Hides both groups, then shows again what the last Setup gave: a picker that fills its list while it is
    /// being switched on sets its badges up before they are enabled.
    void OnEnable() override;
    void OnDisable() override { HideAll(); }

private:
    void HideAll();

    Engine::Ref<UICharacterPresetOptions> _options;
    std::string _characterId;
};

/// The character preset page: the account's characters standing on numbered places of a stage, in pages of the
/// game instance's characterPresetsEachPage. It reads and changes the lobby's assignment and unlocked places; with
/// proceedCharacterSelection the front place shows the selected character, which a click on another stage model
/// replaces. Pitfall: IsLoaded guards only selections against overlapping requests; loads may overlap.
class UICharacterPresetManager : public UIBase {
public:
    std::vector<Engine::Ref<UICharacterPreset>> presets;
    std::vector<Engine::Ref<Engine::Transform>> characterContainers;
    std::vector<Engine::Ref<Engine::SceneObject>> emptySigns;
    bool proceedCharacterSelection = false;
    Engine::Ref<Engine::Camera> characterSelectionCamera;  ///< Optional: the main camera.
    float raycastDistance = 100.0f;
    bool enableLobbyCharacterModel = false;
    std::string characterMainHandContainer = "WEAPON_R";
    std::vector<EquipmentModel> characterObjectEachStates;
    /// Copied onto every stage model; a UISelectCharacterFromPreset among them (or on the model) takes its clicks.
    std::vector<Engine::Ref<Engine::SceneObject>> characterObjectPrefabs;
    Engine::Ref<UICharacterPresetOptions> uiPresetOptions;  ///< Optional.

    static constexpr const char* PagePreference = "CHARACTER_PRESET_PAGE";
    static constexpr const char* SelectedIndexPreference = "SELECTED_CHARACTER_INDEX";

    bool ReloadOnSelected = false;
    /// The lobby showcase behaviour of each stage place, by its visual position; written, never cleared.
    tsl::ordered_map<int, Engine::Ref<LobbyCharacterModel>> LobbyCharacterModelsByIndexes;

    int Page() const { return _page; }
    /// Saves the page preference and refills the page.
    void SetPage(int value);
    int SelectedCharacterIndex() const { return _selectedCharacterIndex; }
    /// Saves the preference.
    void SetSelectedCharacterIndex(int value);
    bool IsLoaded() const { return _isLoaded; }

    const tsl::ordered_map<std::string, std::shared_ptr<PlayerCharacterData>>& CreatedCharacters() const
    {
        return _createdCharacters;
    }
    const tsl::ordered_map<int, std::string>& CharacterIdsByLocation() const { return _characterIdsByLocation; }
    const tsl::ordered_map<std::string, int>& LocationsByCharacterId() const { return _locationsByCharacterId; }
    const std::set<int>& UnlockedPresetLocations() const { return _unlockedPresetLocations; }
    const tsl::ordered_map<int, int>& IndexesByLocations() const { return _indexesByLocations; }

    static int EachPage();
    static int GetLocation(int page, int index);
    int GetLocation(int index) const { return GetLocation(_page, index); }
    void Load();
    bool IsLocked(int location) const;
    void SelectLocation(int location);
    /// Nothing for a location that is not an occupied one of the current page, nor while a request is out unless
    /// forced.
    void SelectCharacter(int location, bool force);
    void SetupModel(int visualIndex, int location, BaseCharacterModel& model);
    void OnPageUpdated();
    void OnLoaded(Engine::ResponseCode code, const ResponseCharactersFromPresetMessage& response);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ClearStage();
    void HandleStageClicks();

    int _page = 1;
    int _selectedCharacterIndex = 0;
    bool _isLoaded = true;
    tsl::ordered_map<std::string, std::shared_ptr<PlayerCharacterData>> _createdCharacters;
    tsl::ordered_map<int, std::string> _characterIdsByLocation;
    tsl::ordered_map<std::string, int> _locationsByCharacterId;
    std::set<int> _unlockedPresetLocations;
    tsl::ordered_map<int, int> _indexesByLocations;
    Engine::Ref<Engine::SceneObject> _pressedMarker;
};

/// Shows its objects while the manager waits for the lobby.
class UICharacterPresetManagerPreloader : public Engine::Component {
public:
    Engine::Ref<UICharacterPresetManager> manager;
    std::vector<Engine::Ref<Engine::SceneObject>> preloaders;

protected:
    void Update() override;
};

/// One page switch: switched on, it opens its page; it shows on for the saved page.
class UICharacterPresetPageToggle : public Engine::Component {
public:
    Engine::Ref<UICharacterPresetManager> manager;
    int page = 1;

    void OnToggle(bool isOn);

protected:
    void OnEnable() override;
};

}  // namespace Korvane
