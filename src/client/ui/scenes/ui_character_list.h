#pragma once

#include "client/ui/character/ui_unlockable_content.h"
#include "client/ui/framework/ui_base.h"
#include "engine/base/authored_event.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "game/character/player_character_data.h"
#include "game/character/unlockable_content.h"
#include "game/data/game_data.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
class PlayerCharacter;
class UICharacter;
class UICharacterSelectionManager;
class UIList;
struct ResponseCharactersMessage;
struct ResponseEnterGameMessage;

/// The lobby's character page: the account's characters, then one placeholder ("LOCKED_" + entity id) per kind the
/// account may still create or unlock, with a hidden preview model per entry under characterModelContainer. A
/// selection must be confirmed with the lobby before Start and Delete show; they show only while the confirmed
/// record is still the selected one; Delete then deletes it at once. Start enters with the game instance's selected
/// character id (the lobby already holds the confirmed one). Every enable reloads the list and remakes the models;
/// only the latest load builds entries.
class UICharacterList : public UIBase {
public:
    static constexpr std::string_view LOCKED_ID_PREFIX = "LOCKED_";

    Engine::Ref<UICharacter> uiCharacterPrefab;
    Engine::Ref<Engine::Transform> uiCharacterContainer;
    Engine::Ref<Engine::Transform> characterModelContainer;
    Engine::Ref<Engine::Button> buttonStart;   ///< Optional.
    Engine::Ref<Engine::Button> buttonDelete;  ///< Optional.
    std::vector<Engine::Ref<Engine::SceneObject>> selectedCharacterObjects;
    Engine::AuthoredEvent<> eventOnNoCharacter;
    Engine::AuthoredEvent<std::shared_ptr<PlayerCharacterData>> eventOnSelectCharacter;
    Engine::Event<const UIUnlockableContentData&> eventOnSelectUnlockableContent;
    Engine::Event<const UIUnlockableContentData&> eventOnSelectLockedContent;
    Engine::Event<const UIUnlockableContentData&> eventOnSelectUnlockedContent;
    Engine::Event<const Engine::Ref<BaseCharacterModel>&> eventOnBeforeUpdateAnimation;
    Engine::Event<const Engine::Ref<BaseCharacterModel>&> eventOnAfterUpdateAnimation;
    Engine::Event<const Engine::Ref<BaseCharacterModel>&> eventOnShowInstantiatedCharacter;

    UIList& CharacterList();
    UICharacterSelectionManager& CharacterSelectionManager();
    const Engine::Ref<BaseCharacterModel>& SelectedModel() const { return _selectedModel; }
    const std::shared_ptr<PlayerCharacterData>& SelectedPlayerCharacterData() const { return _selectedData; }
    const tsl::ordered_map<std::string, Engine::Ref<BaseCharacterModel>>& CharacterModels() const
    {
        return _modelsById;
    }
    /// The id whose selection the lobby accepted last; empty until then.
    const std::string& ConfirmedCharacterId() const { return _confirmedId; }

    virtual void LoadCharacters();
    /// One template record per character kind, from the game data; fills the classes and requirements by kind.
    virtual Engine::Task<std::vector<std::shared_ptr<PlayerCharacterData>>> GetCreatableCharacters();
    virtual void OnClickConfirmSelection();
    virtual void OnClickStart();
    /// Asks, then deletes the confirmed character: the button shows only while it is the chosen one. Once the last
    /// survivor is gone the lobby opens the creation page, as for an account that never had one.
    virtual void OnClickDelete();
    /// Joins the map that the answer names, asking for the channel password first when it has one.
    static void EnterGame(const ResponseEnterGameMessage& response);

    void OnRequestedCharacters(Engine::ResponseHandlerData& handler, Engine::ResponseCode code,
                               const ResponseCharactersMessage& response);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class KindGroup : std::uint8_t { None, Unlockable, Unlocked, Locked };

    void DeleteConfirmed(const std::string& characterId);
    Engine::Task<void> BuildListRoutine(ResponseCharactersMessage response, int generation);
    std::vector<std::shared_ptr<PlayerCharacterData>> SortIntoGroups(
        const std::vector<std::shared_ptr<PlayerCharacterData>>& creatable);
    void SetUpEntry(const std::shared_ptr<PlayerCharacterData>& record, const Engine::Ref<Engine::SceneObject>& entry);
    void OnSelectCharacterEntry(Engine::Ref<UICharacter> entry);
    KindGroup GroupOf(std::int32_t entityId) const;
    void DestroyModels();
    void ShowButtons(bool shown);
    void SetButtonsInteractable(bool interactable);
    bool IsStillSelected(const std::string& characterId) const;

    Engine::Ref<UIList> _characterList;
    Engine::Ref<UICharacterSelectionManager> _selectionManager;
    tsl::ordered_map<std::string, Engine::Ref<BaseCharacterModel>> _modelsById;
    tsl::ordered_map<std::string, std::shared_ptr<PlayerCharacterData>> _recordsById;
    tsl::ordered_map<std::int32_t, std::vector<Engine::Ref<PlayerCharacter>>> _classesByEntityId;
    tsl::ordered_map<std::int32_t, UnlockRequirement> _requirementsByEntityId;
    tsl::ordered_map<std::int32_t, UnlockableContent> _contentsByEntityId;
    tsl::ordered_map<std::int32_t, UIUnlockableContentData> _unlockableGroup;
    tsl::ordered_map<std::int32_t, UIUnlockableContentData> _unlockedGroup;
    tsl::ordered_map<std::int32_t, UIUnlockableContentData> _lockedGroup;
    std::vector<std::string> _createdIds;
    std::vector<std::int32_t> _ownedEntityIds;
    std::shared_ptr<PlayerCharacterData> _selectedData;
    Engine::Ref<BaseCharacterModel> _selectedModel;
    std::string _confirmedId;
    int _loadGeneration = 0;
    int _confirmationRequest = 0;
};

}  // namespace Korvane
