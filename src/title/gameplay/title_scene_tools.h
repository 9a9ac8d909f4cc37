#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

namespace Engine {
class Camera;
class MaterialAsset;
class MeshAsset;
class SceneObject;
class SkinnedMeshRenderer;
class Transform;
}  // namespace Engine

namespace Dravel {

/// The choices of a zombie model: its body material, whether its eyes glow, and (kinds D and E) its hair.
namespace ZombieLook {
enum class BodyType : int { V1 = 0, V2 = 1, V3 = 2, V4 = 3 };
enum class EyesGlow : int { No = 0, Yes = 1 };
enum class HairType : int { V1 = 0, V2 = 1 };
}  // namespace ZombieLook

/// Picks a zombie model's body material and glowing eyes. Body materials are shared assets: the keyword and the
/// exposure weight set on one reach every model that uses it.
class ZombieCustomization : public Engine::Component {
public:
    using BodyType = ZombieLook::BodyType;
    using EyesGlow = ZombieLook::EyesGlow;

    int bodyTyp = 0;
    int eyesTyp = 0;
    Engine::Ref<Engine::SceneObject> partsParent;
    std::vector<Engine::Ref<Engine::MaterialAsset>> BodyMaterials;
    BodyType bodyType = BodyType::V1;
    EyesGlow eyesGlow = EyesGlow::No;

    /// Every active renderer on and below `partsParent` gets BodyMaterials[body]; nothing for a body out of range.
    void charCustomize(int body, int eyes);
};

/// A zombie model that also picks its hair; the hair renderer gets its own copy of HairMaterials[hair].
class ZombieHairCustomization : public ZombieCustomization {
public:
    using HairType = ZombieLook::HairType;

    int hairTyp = 0;
    Engine::Ref<Engine::SceneObject> hairObject;
    std::vector<Engine::Ref<Engine::MaterialAsset>> HairMaterials;
    HairType hairType = HairType::V1;

    using ZombieCustomization::charCustomize;
    void charCustomize(int body, int hair, int eyes);
};

class ZombieA_Customization final : public ZombieCustomization {};
class ZombieB_Customization final : public ZombieCustomization {};
class ZombieC_Customization final : public ZombieCustomization {};
class ZombieD_Customization final : public ZombieHairCustomization {};
class ZombieE_Customization final : public ZombieHairCustomization {};

/// Places a copy of a zombie model template where this object stands when it starts, and applies its choices to
/// the copy's customisation of its own kind (none applied when the copy has none).
class ZombieInstantiate : public Engine::Component {
public:
    int bodyTyp = 0;
    int eyesTyp = 0;
    Engine::Ref<Engine::SceneObject> templateObject;
    ZombieLook::BodyType bodyType = ZombieLook::BodyType::V1;
    ZombieLook::EyesGlow eyesGlow = ZombieLook::EyesGlow::No;

    /// The copy, or none before start or without a template.
    const Engine::Ref<Engine::SceneObject>& Spawned() const noexcept { return _spawned; }

protected:
    void Start() override;
    /// Copies the choices into the integer fields and applies them to the copy.
    virtual void Customize(Engine::SceneObject& copy);

    Engine::Ref<Engine::SceneObject> _spawned;
};

class ZombieHairInstantiate : public ZombieInstantiate {
public:
    int hairTyp = 0;
    ZombieLook::HairType hairType = ZombieLook::HairType::V1;

protected:
    void Customize(Engine::SceneObject& copy) override;
};

class ZombieA_Instantiate final : public ZombieInstantiate {
protected:
    void Customize(Engine::SceneObject& copy) override;
};
class ZombieB_Instantiate final : public ZombieInstantiate {
protected:
    void Customize(Engine::SceneObject& copy) override;
};
class ZombieC_Instantiate final : public ZombieInstantiate {
protected:
    void Customize(Engine::SceneObject& copy) override;
};
class ZombieD_Instantiate final : public ZombieHairInstantiate {
protected:
    void Customize(Engine::SceneObject& copy) override;
};
class ZombieE_Instantiate final : public ZombieHairInstantiate {
protected:
    void Customize(Engine::SceneObject& copy) override;
};

/// Shows one object of a list at a time; Next and Back step round it. An empty list does nothing.
class SimpleShowcase : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> showingObjects;
    int index = 0;

    void Next();
    void Back();

private:
    void Show(int next);
};

/// Places a copy of the selected template where the ray from the camera through the mouse meets the scene.
class TemplateSpawner : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> templates;
    Engine::Ref<Engine::Camera> sceneCamera;
    /// Kept equal to the selected template's name.
    std::string nameOfTheTemplate;
    int index = 0;

    /// The copy placed, or none (no hit, no camera or no template).
    Engine::Ref<Engine::SceneObject> SpawnTemplate();
    /// The next (true) or previous template, round the list.
    void ChangeTemplateIntex(bool bo);

protected:
    void Start() override;
    void Update() override;

private:
    void UpdateName();
};

/// Gives every material slot of a skinned mesh the same material when it starts.
class SingleMaterialApplier : public Engine::Component {
public:
    Engine::Ref<Engine::SkinnedMeshRenderer> skinnedMesh;
    Engine::Ref<Engine::MaterialAsset> materialToUse;

protected:
    void Start() override;
};

/// Renames this object's descendants, depth-first in child order: in every name that holds `oldPartName`, each
/// occurrence becomes `newPartName`. The object itself keeps its name.
class ReplaceObjectName : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> parentObject;
    std::string oldPartName = "OldPart";
    std::string newPartName = "NewPart";

    void BeginReplace();

private:
    void Replace(Engine::Transform& parent);
};

/// Settings of authoring-time tools, with no behaviour in the game.
class GenericRigger : public Engine::Component {
public:
    Engine::Ref<Engine::SkinnedMeshRenderer> sourceRenderer;
    Engine::Ref<Engine::SkinnedMeshRenderer> targetRenderer;
    Engine::Ref<Engine::MeshAsset> sourceMesh;
    Engine::Ref<Engine::MeshAsset> targetMesh;
    Engine::Ref<Engine::Transform> sourceBone;
    Engine::Ref<Engine::Transform> targetBone;
};
class MassAssignMeshMaterial : public Engine::Component {};
class MassCopyCollider2NavMesh : public Engine::Component {};

}  // namespace Dravel
