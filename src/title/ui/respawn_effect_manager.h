#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace Engine {
class BaseMeshRenderer;
class Material;
class SceneObject;
class Texture;
class TextureAsset;
class Transform;
}  // namespace Engine

namespace Korvane {
class BaseCharacterModel;
class BaseEquipmentEntity;
class BasePlayerCharacterEntity;
class EquipmentInstantiatedObjectGroup;
class IPlayerCharacterData;
class PlayerCharacterAppearancesComponent;
struct EquipmentContainer;
struct EquipmentModel;
enum class CharacterPartType : std::int32_t;
}  // namespace Korvane

namespace Dravel {

class AnimatedTexture;

/// Holds the default reflection texture for every respawn glow; the first one made stays across scene loads.
class MatCapAssetManager : public Engine::Component {
public:
    Engine::Ref<Engine::TextureAsset> TextureMatCap;

    static Engine::Ref<MatCapAssetManager> Instance();

protected:
    void Awake() override;
};

/// Makes a player character glow while it is immune and outside a safe area: a rim light and a scrolling reflection
/// on every renderer of its model, equipment and appearance parts (the standard shader's rim, switched by the "RIM"
/// and "MATCAP" keywords). Sits on a character model; on the first-person hands model it follows the playing
/// character. Equipment and parts that appear later are processed when they are instantiated.
class RespawnEffectManager : public Engine::Component {
public:
    /// One renderer's materials (its own copies) and its scrolling reflection.
    struct AnimatedTextureData {
        Engine::Ref<Engine::BaseMeshRenderer> Renderer;
        std::vector<std::shared_ptr<Engine::Material>> Materials;
        Engine::Ref<AnimatedTexture> AnimateTexture;

        /// Gives the renderer its material list again.
        void UpdateMaterials();
    };

    float RimAmount = 10.0f;
    float RimContrast = 10.0f;
    float RimBlendMode = 2.0f;
    glm::vec4 RimColor{1.0f, 0.4f, 0.1f, 1.0f};
    Engine::Ref<Engine::TextureAsset> TextureMatCap;
    float MatCapBrightness = 10.0f;
    float MatCapContrast = 10.0f;
    float MatCapBlendMode = 3.0f;
    glm::vec4 MatCapColor{1.0f, 0.9f, 0.5f, 1.0f};
    glm::vec4 MatCapStaticRotation{-1.5f, 0.0f, 0.0f, 0.0f};

    void BuildEffectMaterialMap();
    void BuildEffectMaterialMap(Engine::SceneObject& gameObject);
    void BuildEffectMaterialMap(const std::vector<Engine::Ref<Engine::SceneObject>>& objects);
    void BuildEffectMaterialMap(const std::vector<Engine::Ref<Engine::Transform>>& transforms);
    /// A character that is immune and not in a safe area.
    bool IsEnableEffects() const;
    void UpdateEffects(bool isOn);
    void SetupMaterials(AnimatedTextureData& entry);
    void UpdateEffect(AnimatedTextureData& entry, bool isOn);

    const std::vector<AnimatedTextureData>& Entries() const { return _entries; }
    /// The state applied last; empty before the first frame.
    std::optional<bool> AppliedState() const { return _dirtyIsOn; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ApplyPlayingCharacter(const std::shared_ptr<Korvane::IPlayerCharacterData>& data);
    void SetCharacter(Engine::Ref<Korvane::BasePlayerCharacterEntity> entity);
    void OnInstantiatedEquipment(const Korvane::EquipmentModel& model, Engine::Ref<Engine::SceneObject> object,
                                 Engine::Ref<Korvane::BaseEquipmentEntity> entity,
                                 Engine::Ref<Korvane::EquipmentInstantiatedObjectGroup> group,
                                 const Korvane::EquipmentContainer& container);
    void OnInstantiatedAppearanceObject(Korvane::CharacterPartType type, std::int32_t dataId,
                                        Engine::Ref<Engine::SceneObject> object);
    void Reprocess(Engine::SceneObject& object);

    Engine::Ref<Korvane::BasePlayerCharacterEntity> _characterEntity;
    Engine::Ref<Korvane::PlayerCharacterAppearancesComponent> _appearance;
    Engine::Ref<Korvane::BaseCharacterModel> _model;
    bool _isFpsModel = false;
    std::optional<bool> _dirtyIsOn;
    std::unordered_set<std::int64_t> _lookupInstanceIds;
    std::vector<AnimatedTextureData> _entries;
};

}  // namespace Dravel
