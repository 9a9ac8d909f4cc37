#pragma once

#include "game/character/player_value_records.h"
#include "game/core/inspector_fields.h"
#include "game/entities/player/appearance/part_preparer.h"

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Animator;
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseCharacterModel;
class BasePlayerCharacterEntity;
struct CharacterItem;

/// A request made before the component was bound to its entity.
enum class PendingMode : int32_t {
    None = 0,
    UseBase = 1,
    UseDefault = 2,
    Changes = 3,
};

/// Shows a player character's look as six interchangeable parts (head, head accessory, face accessory, upper body,
/// lower body, shoes). It sits on the character model's object; each part is an instance of its own template, under one
/// container, and follows the model's bones every frame (not on a server, where nobody sees them). After Start, every
/// change of the entity's synchronised appearances re-applies the six parts (unchanged ones are left alone). Before
/// Start it only records the request, the last one winning. The options of each part come from the entity kind's
/// metadata, else from these settings.
/// Pitfall: the head, head-accessory and face-accessory changes mark the given settings' default as naked, and those
/// settings may be a metadata's, shared by every user of it.
class PlayerCharacterAppearancesComponent : public Engine::Component {
public:
    PlayerCharacterAppearancesComponent();
    ~PlayerCharacterAppearancesComponent() override;

    CharacterAppearances CurrentAppearances;
    Engine::Ref<Engine::Transform> objectContainer;  ///< Optional: one is made at wake.
    bool isFps = false;
    PartSettings headSettings;
    PartSettings headAccessorySettings;
    PartSettings faceAccessorySettings;
    PartSettings upperSettings;
    PartSettings lowerSettings;
    PartSettings shoesSettings;
    LayerField layer{17};
    bool updateWhenOffScreen = false;
    Engine::Ref<Engine::Animator> sourceAnimator;  ///< Optional: without it no bone is copied.
    std::vector<int> excludeBones{21, 22};         ///< The eyes.
    /// (part type, requested data id, the new part object).
    Engine::Event<CharacterPartType, int32_t, Engine::Ref<Engine::SceneObject>> onInstantiatedAppearanceObject;

    const LayerField& Layer() const { return layer; }
    void SetLayer(LayerField value) { layer = value; }
    bool UpdateWhenOffScreen() const { return updateWhenOffScreen; }
    void SetUpdateWhenOffScreen(bool value) { updateWhenOffScreen = value; }
    PendingMode PendingRequest() const { return _pendingMode; }

    PartSettings& GetHeadSettings(int32_t metaDataId);
    PartSettings& GetHeadAccessorySettings(int32_t metaDataId);
    PartSettings& GetFaceAccessorySettings(int32_t metaDataId);
    PartSettings& GetUpperSettings(int32_t metaDataId);
    PartSettings& GetLowerSettings(int32_t metaDataId);
    PartSettings& GetShoesSettings(int32_t metaDataId);

    void UseBases(int32_t metaDataId);
    void UseDefaults(int32_t metaDataId);
    void ChangeAllParts(int32_t metaDataId, const CharacterAppearances& appearances, bool force);
    void ChangeAllParts(int32_t metaDataId, const CharacterAppearances& appearances);
    /// The entity's change handler: its own metadata, without force.
    void ChangeAllParts(const CharacterAppearances& appearances);

    // One part each; they start the change and return at once.
    void ChangeHead(PartSettings& settings, int32_t dataId, bool force);
    void ChangeHeadAccessory(PartSettings& settings, int32_t dataId, bool force);
    void ChangeFaceAccessory(PartSettings& settings, int32_t dataId, bool force);
    void ChangeUpper(PartSettings& settings, int32_t dataId, bool force);
    void ChangeLower(PartSettings& settings, int32_t dataId, bool force);
    void ChangeShoes(PartSettings& settings, int32_t dataId, bool force);

    /// Shows every part, then hides those that equipped armour replaces; none shows all.
    void CheckExcludeParts(const std::vector<CharacterItem>* equipItems);
    /// Every option of the six parts, in part order.
    std::vector<Engine::Ref<CharacterAppearance>> GetAllAppearances(int32_t metaDataId);
    /// Writes CurrentAppearances into the entity's synchronised appearances.
    void ApplyChanges();

    Engine::Ref<PartPreparer> GetPartPreparer(CharacterPartType partType) const;
    void SetPartActiveState(CharacterPartType partType, bool state);
    void SetActiveStateToAllParts(bool state);
    void TrySetPartState(const std::vector<Engine::Ref<CharacterAppearance>>& options, CharacterPartType partType,
                         bool state);

    /// Called by a preparer when it shows a new part object.
    void RaiseInstantiated(CharacterPartType partType, int32_t dataId, Engine::Ref<Engine::SceneObject> object);

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool IsBound() const;
    void ChangePart(CharacterPartType partType, PartSettings& settings, int32_t dataId, bool force);
    static Engine::Task<> ChangePartRoutine(Engine::Ref<PlayerCharacterAppearancesComponent> self,
                                            Engine::Ref<PartPreparer> preparer, CharacterPartType partType,
                                            int32_t dataId, bool force);
    const PartSettings* MetaDataSettings(int32_t metaDataId, CharacterPartType partType) const;
    void CopyBones();
    void CleanPreparers();
    const std::vector<CharacterItem>* ModelEquipItems() const;

    Engine::Ref<BaseCharacterModel> _model;
    Engine::Ref<BasePlayerCharacterEntity> _entity;
    std::vector<int> _sourceBoneLocations;
    std::vector<Engine::Ref<Engine::Transform>> _sourceBones;
    Engine::Ref<PartPreparer> _headPreparer;
    Engine::Ref<PartPreparer> _headAccessoryPreparer;
    Engine::Ref<PartPreparer> _faceAccessoryPreparer;
    Engine::Ref<PartPreparer> _upperPreparer;
    Engine::Ref<PartPreparer> _lowerPreparer;
    Engine::Ref<PartPreparer> _shoesPreparer;
    PendingMode _pendingMode = PendingMode::None;
    CharacterAppearances _pendingData;
    bool _started = false;
};

}  // namespace Korvane
