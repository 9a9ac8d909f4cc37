#pragma once

#include "engine/net/network_types.h"
#include "game/assets/typed_asset_references.h"
#include "game/character/player_value_records.h"
#include "game/entities/game_entity_component.h"
#include "game/instance/language.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class SkinnedMeshRenderer;
}

namespace Korvane {

class BasePlayerCharacterEntity;

/// Sliders that shape the character's body through named blend shapes of one skinned mesh. Each value is kept as a
/// public float of the character under the hash of its setting id (prefix + blend shape name) and reaches the mesh
/// at the next entity update. Without a mesh the component does nothing at all.
class PlayerCharacterBlendshapeComponent : public BaseGameEntityComponent<BasePlayerCharacterEntity> {
public:
    struct BlendshapeOption {
        std::string defaultTitle;
        std::vector<LanguageData> languageSpecificTitles;
        AssetReferenceSprite icon;
        std::string blendshapeName;
        float defaultValue = 0;
        float minValue = -1;  ///< The slider's range; values are not clamped here.
        float maxValue = 1;

        std::string Title() const;
    };

    std::string settingIdPrefix;
    Engine::Ref<Engine::SkinnedMeshRenderer> skinnedMeshRenderer;
    std::vector<BlendshapeOption> options;

    std::string GetSettingId(const BlendshapeOption& option) const;
    int32_t GetHashedSettingId(const BlendshapeOption& option) const;
    /// Ignored out of range or when not set up.
    void SetData(int32_t optionIndex, float value);
    /// 0 out of range or when not set up.
    float GetData(int32_t optionIndex) const;
    void Apply();
    bool IsSetupProperly() const { return _setupProperly; }

    /// Takes the values saved under the options' keys; on a preview, shapes the mesh at once.
    void RestoreSavedValues(const std::vector<CharacterDataFloat32>& publicFloats);

    void EntityAwake() override;
    void EntityUpdate() override;
    void EntityOnDestroy() override;

private:
    void OnSavedFloatsOperation(Engine::ListOperation operation, int index);

    bool _setupProperly = false;
    bool _applying = false;
    std::vector<float> _currentValues;
    tsl::ordered_map<int32_t, BlendshapeOption> _optionsByHashedId;
    tsl::ordered_map<std::string, int> _blendshapeIndexesByName;
};

}  // namespace Korvane
