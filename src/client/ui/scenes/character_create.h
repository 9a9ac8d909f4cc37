/*
 * Gathers the player's choices for a new character and holds them in fields until the create
 * request is sent. A list entry or a SetSelect call picks a character, class or faction; the
 * Selected fields hold the result, and an event followed by a virtual hook announces it. The
 * entity id ties the parts together, since preview models and class lists sit in separate maps
 * under the same key. Loading runs in coroutines, so state can change between their steps, and a
 * generation number tells an old load from the current one. Derived pages alter the offers through
 * the virtual methods.
 */
#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/authored_event.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "game/character/player_character_data.h"
#include "game/character/player_value_records.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Button;
class Toggle;
class Transform;
struct ResponseHandlerData;
// Naming the underlying type makes this a complete type, so OnRequestedCreateCharacter can take
// the code by value without the full definition. The type given here must match the one in the
// definition.
enum class ResponseCode : std::uint8_t;
}  // namespace Engine

namespace Korvane {

class BaseCharacterModel;
class CharacterRace;
class Faction;
class InputFieldWrapper;
class PlayerCharacter;
class UICharacter;
class UICharacterClass;
class UICharacterClassSelectionManager;
class UICharacterSelectionManager;
class UIFaction;
class UIFactionSelectionManager;
class UIBlendshapeManager;
class UIBodyPartManager;
class UIList;
struct ResponseCreateCharacterMessage;

// Plain input for the race filter. Either Ref may be empty, so a pair has to be checked before it
// is used.
struct CharacterRaceTogglePair {
    Engine::Ref<CharacterRace> race;
    Engine::Ref<Engine::Toggle> toggle;
};

/// The lobby page on which a new character is made: one entry per creatable character kind (entity templates, then
/// unlocked metadata), a live preview of the selected kind, its classes and the factions, a name, and the create
/// request. One preview model per offered kind is made under characterModelContainer when the list is built;
/// selecting only switches which one shows. Kinds without a class are not offered. Only the latest list load
/// continues after its template loads. The page writes nothing but the request.
class UICharacterCreate : public UIBase {
public:
    Engine::Ref<Engine::Transform> characterModelContainer;
    // The raw list, which may hold unusable pairs or the same race twice. Read the filter through
    // RaceToggles() instead, whose map holds one toggle per race.
    std::vector<CharacterRaceTogglePair> raceToggles;
    Engine::Ref<UICharacter> uiCharacterPrefab;
    Engine::Ref<Engine::Transform> uiCharacterContainer;
    Engine::Ref<UICharacterClass> uiCharacterClassPrefab;
    Engine::Ref<Engine::Transform> uiCharacterClassContainer;
    Engine::Ref<UIFaction> uiFactionPrefab;
    Engine::Ref<Engine::Transform> uiFactionContainer;
    Engine::Ref<InputFieldWrapper> uiInputCharacterName;
    Engine::Ref<Engine::Button> buttonCreate;
    std::vector<Engine::Ref<UIBodyPartManager>> uiBodyPartManagers;
    Engine::Ref<UIBlendshapeManager> uiBlendshapeManager;  ///< Optional.
    bool isUnlocking = false;
    // Carries no arguments, so a listener learns only that it was raised.
    Engine::AuthoredEvent<> eventOnCreateCharacter;
    // The payloads here and below are references to the sender's pointer. A listener that keeps
    // the object past the call must copy the pointer itself, not the reference.
    Engine::Event<const std::shared_ptr<PlayerCharacterData>&> eventOnSelectCharacter;
    Engine::Event<const Engine::Ref<Faction>&> eventOnSelectFaction;
    Engine::Event<const Engine::Ref<PlayerCharacter>&> eventOnSelectCharacterClass;
    Engine::Event<const Engine::Ref<BaseCharacterModel>&> eventOnBeforeUpdateAnimation;
    Engine::Event<const Engine::Ref<BaseCharacterModel>&> eventOnAfterUpdateAnimation;
    Engine::Event<const Engine::Ref<BaseCharacterModel>&> eventOnShowInstantiatedCharacter;

    // Not const, so RaceFilterActive, which goes through it, cannot be const either. An empty map
    // means that no race filter applies.
    const tsl::ordered_map<Engine::Ref<CharacterRace>, Engine::Ref<Engine::Toggle>>& RaceToggles();
    // This and the next accessors return references, so callers have no null to test for. They
    // cannot be called on a const page.
    UIList& CharacterList();
    UIList& CharacterClassList();
    UIList& FactionList();
    UICharacterSelectionManager& CharacterSelectionManager();
    UICharacterClassSelectionManager& CharacterClassSelectionManager();
    UIFactionSelectionManager& FactionSelectionManager();

    /// The offer list in order; fills the class lists by entity id as it goes.
    virtual Engine::Task<std::vector<std::shared_ptr<PlayerCharacterData>>> GetCreatableCharacters();
    // Returns the list itself and not a task, so an override cannot await a load here and must
    // have its factions at hand.
    virtual std::vector<Engine::Ref<Faction>> GetSelectableFactions();
    virtual void LoadCharacters();
    virtual void LoadFactions();
    // The race comes by value, so the handler holds its own Ref even if the toggle map changes
    // during the call.
    virtual void OnRaceToggleUpdate(Engine::Ref<CharacterRace> race, bool isOn);
    virtual void OnClickCreate();
    /// Extension points for derived pages, run after the matching select event; they do nothing here.
    virtual void OnSelectCharacter(const std::shared_ptr<PlayerCharacterData>&) {}
    virtual void OnSelectCharacterClass(const Engine::Ref<PlayerCharacter>&) {}
    virtual void OnSelectFaction(const Engine::Ref<Faction>&) {}

    void SetSelectCharacter(const std::shared_ptr<PlayerCharacterData>& record);
    void SetSelectCharacterClass(const Engine::Ref<PlayerCharacter>& characterClass);
    void SetSelectFaction(const Engine::Ref<Faction>& faction);

    // These getters return references to the live fields, so what a caller sees through them
    // changes with the next selection. Copy the Ref, pointer or vector to keep the present choice.
    const Engine::Ref<BaseCharacterModel>& SelectedModel() const { return _selectedModel; }
    const std::vector<Engine::Ref<PlayerCharacter>>& SelectableCharacterClasses() const { return _selectableClasses; }
    const Engine::Ref<PlayerCharacter>& SelectedPlayerCharacter() const { return _selectedPlayerCharacter; }
    const std::shared_ptr<PlayerCharacterData>& SelectedPlayerCharacterData() const { return _selectedData; }
    const Engine::Ref<Faction>& SelectedFaction() const { return _selectedFaction; }
    // Iteration follows the order of insertion, not the order of the ids. Adding or removing
    // models invalidates iterators, so none should be held while a list load may run.
    const tsl::ordered_map<std::int32_t, Engine::Ref<BaseCharacterModel>>& CharacterModels() const
    {
        return _characterModelByEntityId;
    }

    /// The ids, looks and custom values the create request carries.
    std::int32_t SelectedEntityId() const { return _selectedEntityId; }
    // Stores the number and nothing else: no event is raised, and the selected record and model
    // stay as they were. The other setters in this group work in the same way. Use the SetSelect
    // methods to change the selection itself.
    void SetSelectedEntityId(std::int32_t value) { _selectedEntityId = value; }
    std::int32_t SelectedDataId() const { return _selectedDataId; }
    void SetSelectedDataId(std::int32_t value) { _selectedDataId = value; }
    std::int32_t SelectedFactionId() const { return _selectedFactionId; }
    void SetSelectedFactionId(std::int32_t value) { _selectedFactionId = value; }
    const CharacterAppearances& SelectedAppearances() const { return _selectedAppearances; }
    // Replaces the whole set. To change one part, copy SelectedAppearances(), edit the copy and
    // pass it back here.
    void SetSelectedAppearances(const CharacterAppearances& value) { _selectedAppearances = value; }
    const std::vector<CharacterDataBoolean>& PublicBools() const { return _publicBools; }
    // Taken by value and then moved, so a caller that passes a temporary or a moved vector pays
    // for no copy. The old list is replaced, not extended; an empty vector clears it.
    void SetPublicBools(std::vector<CharacterDataBoolean> value) { _publicBools = std::move(value); }
    const std::vector<CharacterDataInt32>& PublicInts() const { return _publicInts; }
    void SetPublicInts(std::vector<CharacterDataInt32> value) { _publicInts = std::move(value); }
    const std::vector<CharacterDataFloat32>& PublicFloats() const { return _publicFloats; }
    void SetPublicFloats(std::vector<CharacterDataFloat32> value) { _publicFloats = std::move(value); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<void> LoadListsRoutine();
    // The number is passed by value, so each run remembers which load it belongs to while
    // _loadGeneration moves on. For example, a run started with 3 that resumes when the field
    // holds 4 has been overtaken and must not touch the list.
    Engine::Task<void> LoadCharactersRoutine(int generation);
    void DestroyModels();
    void PointCustomisationAt(const Engine::Ref<BaseCharacterModel>& model);
    // Const, so making an offer leaves the page's fields alone. The shared pointer lets a list
    // entry and _selectedData hold the same record.
    std::shared_ptr<PlayerCharacterData> MakeOffer(const IPlayerCharacterData& entity, const std::string& name,
                                                   std::int32_t entityId) const;
    void OnSelectCharacterEntry(Engine::Ref<UICharacter> entry);
    void OnSelectCharacterClassEntry(Engine::Ref<UICharacterClass> entry);
    void OnSelectFactionEntry(Engine::Ref<UIFaction> entry);
    void OnRequestedCreateCharacter(Engine::ResponseHandlerData& handler, Engine::ResponseCode code,
                                    const ResponseCreateCharacterMessage& response);
    /// Only usable pairs (a race and a toggle) make a filter.
    bool RaceFilterActive() { return !RaceToggles().empty(); }
    bool IsRaceOffered(const Engine::Ref<CharacterRace>& race);

    tsl::ordered_map<Engine::Ref<CharacterRace>, Engine::Ref<Engine::Toggle>> _raceToggles;
    // Tells a map not yet built from one that was built and came out empty. Emptiness alone cannot
    // show this, because an empty map is a valid result.
    bool _raceTogglesBuilt = false;
    Engine::Ref<Engine::Toggle> _firstRaceToggle;
    // These Refs start empty. Go through the accessors above instead of reading them directly.
    Engine::Ref<UIList> _characterList;
    Engine::Ref<UIList> _characterClassList;
    Engine::Ref<UIList> _factionList;
    Engine::Ref<UICharacterSelectionManager> _characterSelectionManager;
    Engine::Ref<UICharacterClassSelectionManager> _characterClassSelectionManager;
    Engine::Ref<UIFactionSelectionManager> _factionSelectionManager;
    tsl::ordered_map<std::int32_t, Engine::Ref<BaseCharacterModel>> _characterModelByEntityId;
    // Uses the same entity ids as _characterModelByEntityId. Look ids up with find, since
    // operator[] would add an empty class list for an unknown id.
    tsl::ordered_map<std::int32_t, std::vector<Engine::Ref<PlayerCharacter>>> _playerCharactersByEntityId;
    std::vector<Engine::Ref<CharacterRace>> _selectedRaces;
    std::shared_ptr<PlayerCharacterData> _selectedData;
    Engine::Ref<BaseCharacterModel> _selectedModel;
    std::vector<Engine::Ref<PlayerCharacter>> _selectableClasses;
    Engine::Ref<PlayerCharacter> _selectedPlayerCharacter;
    Engine::Ref<Faction> _selectedFaction;
    // The three ids are 0 until a value is stored, so 0 alone does not show that a choice was
    // made.
    std::int32_t _selectedEntityId = 0;
    std::int32_t _selectedDataId = 0;
    std::int32_t _selectedFactionId = 0;
    CharacterAppearances _selectedAppearances;
    std::vector<CharacterDataBoolean> _publicBools;
    std::vector<CharacterDataInt32> _publicInts;
    std::vector<CharacterDataFloat32> _publicFloats;
    int _loadGeneration = 0;
};

}  // namespace Korvane
