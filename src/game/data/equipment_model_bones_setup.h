#pragma once

#include "engine/assets/data_asset.h"
#include "engine/base/ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Animator;
class SceneObject;
class SkinnedMeshRenderer;
}  // namespace Engine

namespace Korvane {

/// What a bone set-up reads of the character model that wears an equipment model and of the attachment point.
struct EquipmentBonesSetupSource {
    std::string characterModelName;  ///< For messages.
    bool offersSkinnedMesh = false;  ///< The model is one with a skinned mesh (which may still be empty).
    Engine::Ref<Engine::SkinnedMeshRenderer> skinnedMesh;
    bool offersAnimator = false;  ///< The model is one with an animator (which may still be empty).
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::SceneObject> defaultModel;  ///< The container's own model at that point, if any.
};

/// How a worn skinned model is bound to the character's skeleton rather than to its own bones. Authored data with no
/// fields, shared by many items; it keeps no state (the binding lives in the equipment object). 3D games only.
class BaseEquipmentModelBonesSetupManager : public Engine::DataAsset {
public:
    /// In a 3D game: sets up `instantiatedObject`, then every object of `groupObjects` (when given), in order.
    void SetupObjects(const EquipmentBonesSetupSource& source, Engine::SceneObject* instantiatedObject,
                      const std::vector<Engine::Ref<Engine::SceneObject>>* groupObjects) const;
    // The character model fills the source from itself and the socket's container after placing an equipment
    // model (OnInstantiatedEquipment), then calls SetupObjects.

protected:
    /// One object; nothing for none.
    virtual void SetupForObject(const EquipmentBonesSetupSource& source, Engine::SceneObject* object) const = 0;
    /// "[manager] Cannot setup bones for "object", character model "model" is not a model with <what>".
    static void WarnNotAModelWith(std::string_view manager, const Engine::SceneObject& object,
                                  const EquipmentBonesSetupSource& source, std::string_view what);
};

/// Each bone of the worn mesh takes the node of the same name: the container's default model first, then the
/// character's skeleton; a bone found in neither is left empty (warned). The root bone stays as it was.
class EquipmentModelBonesSetupByBoneNamesManager : public BaseEquipmentModelBonesSetupManager {
protected:
    void SetupForObject(const EquipmentBonesSetupSource& source, Engine::SceneObject* object) const override;
};

/// The worn mesh takes the character mesh's bone list and root bone, or the default model's when it has a mesh.
class EquipmentModelBonesSetupByBonesListReplacingManager : public BaseEquipmentModelBonesSetupManager {
protected:
    void SetupForObject(const EquipmentBonesSetupSource& source, Engine::SceneObject* object) const override;
};

/// The worn model keeps its own skeleton, which copies the pose of the character's humanoid bones every frame
/// (through an EquipmentModelBonesSetupByHumanBodyBonesUpdater on it).
class EquipmentModelBonesSetupByHumanBodyBonesManager : public BaseEquipmentModelBonesSetupManager {
protected:
    void SetupForObject(const EquipmentBonesSetupSource& source, Engine::SceneObject* object) const override;
};

}  // namespace Korvane
