#pragma once

#include "game/assets/typed_asset_references.h"
#include "game/character/character_item.h"
#include "game/data/items/equipment_records.h"
#include "game/entities/game_entity_component.h"
#include "game/instance/language.h"

#include "engine/base/color.h"
#include "engine/net/network_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class MaterialAsset;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseCharacterModel;
class BaseEquipmentEntity;
class EquipmentInstantiatedObjectGroup;
struct EquipmentContainer;
struct EquipmentModelsUpdate;
struct EquipmentUpdateCancellation;
using EquipmentUpdateCancellationSource = std::shared_ptr<EquipmentUpdateCancellation>;
class BasePlayerCharacterEntity;
struct CharacterDataInt32;

/// One body part (hair, say) chosen from model options, each with colour options. The chosen model is shown by the
/// character models as equipment on a fake position, so each model and colour pair is a distinct fake item; the
/// colour swaps the materials of what is shown. Both indexes are public ints of the character under the hashes of
/// modelSettingId and colorSettingId. Several of these may sit on one character, told apart by modelSettingId.
class PlayerCharacterBodyPartComponent : public BaseGameEntityComponent<BasePlayerCharacterEntity> {
public:
    struct MaterialGroup {
        std::vector<Engine::Ref<Engine::MaterialAsset>> materials;
    };
    struct ModelColorSetting {
        std::vector<Engine::Ref<Engine::MaterialAsset>> materials;  ///< For the shown model object.
        std::vector<MaterialGroup> materialGroups;                  ///< Per object of an activated group.
    };
    struct ColorOption {
        std::string defaultTitle;
        std::vector<LanguageData> languageSpecificTitles;
        AssetReferenceSprite icon;
        Engine::Color iconColor{1.0f, 1.0f, 1.0f, 1.0f};
        std::vector<ModelColorSetting> ModelColorSettings;  ///< By index of the model option's models.

        std::string Title() const;
    };
    struct ModelOption {
        std::string defaultTitle;
        std::vector<LanguageData> languageSpecificTitles;
        AssetReferenceSprite icon;
        std::vector<EquipmentModel> models;
        std::vector<ColorOption> colors;

        std::string Title() const;
    };

    std::string modelSettingId;
    std::string colorSettingId;
    std::vector<ModelOption> options;

    const std::vector<ModelOption>& ModelOptions() const { return options; }
    int32_t MaxModelOptions() const { return static_cast<int32_t>(options.size()); }
    /// Those of the current model option; none without model options.
    const std::vector<ColorOption>& ColorOptions() const;
    int32_t MaxColorOptions() const { return static_cast<int32_t>(ColorOptions().size()); }

    /// Ignored out of range; the colour goes back to 0.
    void SetModel(int32_t index);
    int32_t GetModel() const { return _currentModelIndex; }
    /// Ignored unless valid for the current model option.
    void SetColor(int32_t index);
    int32_t GetColor() const { return _currentColorIndex; }
    int32_t GetHashedModelSettingId() const;
    int32_t GetHashedColorSettingId() const;

    /// Both indexes from saved public ints (absent ones are 0), checked as ApplyModelAndColorBySavedData(m, c).
    void ApplyModelAndColorBySavedData(const std::vector<CharacterDataInt32>& publicInts);
    /// Out-of-range indexes become 0, the model first.
    void ApplyModelAndColorBySavedData(int32_t modelIndex, int32_t colorIndex);
    void ApplyModelAndColorBySavedData() {}

    void SetupCharacterModelEvents(BaseCharacterModel& model);
    void ClearCharacterModelEvents(BaseCharacterModel& model);
    /// Gives one shown object of the body part the current colour's materials.
    virtual void OnShowEquipmentModel(const EquipmentModel& model, Engine::Ref<Engine::SceneObject> modelObject,
                                      Engine::Ref<BaseEquipmentEntity> equipmentEntity,
                                      Engine::Ref<EquipmentInstantiatedObjectGroup> instantiatedObjectGroup,
                                      const EquipmentContainer& equipmentContainer);
    /// Adds the current model option, as the fake item, to the model's equipment rebuild; not awaited.
    void OnBeforeUpdateEquipmentModels(EquipmentUpdateCancellationSource source, Engine::Ref<BaseCharacterModel> model,
                                       std::shared_ptr<EquipmentModelsUpdate> update);

    std::string CreateFakeEquipPosition() const;
    int32_t CreateFakeItemDataId() const;
    CharacterItem CreateFakeCharacterItem() const;
    void OnPublicIntsOperation(int operation, int index) {}

    void EntityStart() override;
    void EntityOnDestroy() override;

private:
    void StoreAndMark(bool storeModel);
    /// The saved model and colour indexes (0 for an absent key), unchecked.
    void SavedIndexes(const std::vector<CharacterDataInt32>& publicInts, int32_t& modelIndex,
                      int32_t& colorIndex) const;
    /// Shows the saved choice when it differs from the current one.
    void RestoreSavedChoice(const std::vector<CharacterDataInt32>& publicInts);
    void OnSavedIntsOperation(Engine::ListOperation operation, int index);

    int32_t _currentModelIndex = 0;
    int32_t _currentColorIndex = 0;
    bool _storing = false;
    std::vector<Engine::Ref<BaseCharacterModel>> _models;
};

}  // namespace Korvane
