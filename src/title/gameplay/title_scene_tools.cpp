/*
 * Runs small scene tools: dressing zombie models, stepping through showcases and templates, and
 * changing the materials or names of objects. For a zombie, Start copies the template and calls
 * the virtual Customize, which turns the enum choices into integers and hands them to
 * charCustomize on the copy's component of the matching kind; that call swaps the materials. The
 * showcase and the template spawner share Step to move their index round a list. Objects,
 * materials and templates come from public fields that may be unset, so the methods check for that
 * before they follow a reference.
 */
#include "title/gameplay/title_scene_tools.h"

#include "engine/base/describe.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <glm/gtc/quaternion.hpp>

DESCRIBE_ENUM(Dravel::ZombieLook::BodyType, V1, V2, V3, V4);
DESCRIBE_ENUM(Dravel::ZombieLook::EyesGlow, No, Yes);
DESCRIBE_ENUM(Dravel::ZombieLook::HairType, V1, V2);
DESCRIBE(Dravel::ZombieCustomization, Engine::Component,
         FIELDS(bodyTyp, eyesTyp, partsParent, BodyMaterials, bodyType, eyesGlow));
DESCRIBE(Dravel::ZombieHairCustomization, Dravel::ZombieCustomization,
         FIELDS(hairTyp, hairObject, HairMaterials, hairType));
// Kinds A to E add no fields, so their lists are empty; they are separate types so that each
// instantiator can ask the copy for its own kind.
DESCRIBE(Dravel::ZombieA_Customization, Dravel::ZombieCustomization, FIELDS());
DESCRIBE(Dravel::ZombieB_Customization, Dravel::ZombieCustomization, FIELDS());
DESCRIBE(Dravel::ZombieC_Customization, Dravel::ZombieCustomization, FIELDS());
DESCRIBE(Dravel::ZombieD_Customization, Dravel::ZombieHairCustomization, FIELDS());
DESCRIBE(Dravel::ZombieE_Customization, Dravel::ZombieHairCustomization, FIELDS());
DESCRIBE(Dravel::ZombieInstantiate, Engine::Component, FIELDS(bodyTyp, eyesTyp, templateObject, bodyType, eyesGlow));
DESCRIBE(Dravel::ZombieHairInstantiate, Dravel::ZombieInstantiate, FIELDS(hairTyp, hairType));
DESCRIBE(Dravel::ZombieA_Instantiate, Dravel::ZombieInstantiate, FIELDS());
DESCRIBE(Dravel::ZombieB_Instantiate, Dravel::ZombieInstantiate, FIELDS());
DESCRIBE(Dravel::ZombieC_Instantiate, Dravel::ZombieInstantiate, FIELDS());
DESCRIBE(Dravel::ZombieD_Instantiate, Dravel::ZombieHairInstantiate, FIELDS());
DESCRIBE(Dravel::ZombieE_Instantiate, Dravel::ZombieHairInstantiate, FIELDS());
DESCRIBE(Dravel::SimpleShowcase, Engine::Component, FIELDS(showingObjects, index), METHODS(Next, Back));
DESCRIBE(Dravel::TemplateSpawner, Engine::Component, FIELDS(templates, sceneCamera, nameOfTheTemplate, index),
         METHODS(SpawnTemplate, ChangeTemplateIntex));
DESCRIBE(Dravel::SingleMaterialApplier, Engine::Component, FIELDS(skinnedMesh, materialToUse));
DESCRIBE(Dravel::ReplaceObjectName, Engine::Component, FIELDS(parentObject, oldPartName, newPartName),
         METHODS(BeginReplace));
DESCRIBE(Dravel::GenericRigger, Engine::Component,
         FIELDS(sourceRenderer, targetRenderer, sourceMesh, targetMesh, sourceBone, targetBone));
DESCRIBE(Dravel::MassAssignMeshMaterial, Engine::Component, FIELDS());
DESCRIBE(Dravel::MassCopyCollider2NavMesh, Engine::Component, FIELDS());

namespace Dravel {

namespace title_scene_tools_cpp {

/// The entry at `index`, or none out of range.
Engine::Ref<Engine::MaterialAsset> At(const std::vector<Engine::Ref<Engine::MaterialAsset>>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : nullptr;
}

// Only slot 0 changes, so a renderer with several materials keeps the rest; an empty list grows to
// one slot instead of being indexed.
void SetFirstMaterial(Engine::BaseMeshRenderer& renderer, const Engine::Ref<Engine::MaterialAsset>& material)
{
    if (renderer.materials.empty())
        renderer.materials.push_back(material);
    else
        renderer.materials[0] = material;
}

/// One step round a list of `count`: forward or back, wrapping at both ends.
int Step(int index, int count, bool forward)
{
    // An empty list yields 0, which is no valid index there, so callers still have to check for
    // it.
    if (count <= 0)
        return 0;
    const int next = forward ? index + 1 : index - 1;
    // With a count of 3, forward from 2 gives 3 and wraps to 0, and back from 0 gives -1 and wraps
    // to 2. An index that was already outside the list also lands on one of its ends.
    return next >= count ? 0 : next < 0 ? count - 1 : next;
}

}  // namespace title_scene_tools_cpp

void ZombieCustomization::charCustomize(int body, int eyes)
{
    namespace self = title_scene_tools_cpp;
    // Stored before the checks, so the choices are remembered even when no material can be
    // applied.
    bodyTyp = body;
    eyesTyp = eyes;
    if (!partsParent)
        return;
    const Engine::Ref<Engine::MaterialAsset> material = self::At(BodyMaterials, body);
    if (!material)
        return;
    const std::shared_ptr<Engine::Material>& shared = material->Material();
    // Any nonzero value counts as glowing. When two models share a body material the last call
    // decides for both, so the else branch has to undo both settings or an earlier glow would
    // remain.
    if (eyes != 0) {
        shared->EnableKeyword("_EMISSION");
        shared->SetFloat("_EmissiveExposureWeight", 0.0f);
    } else {
        shared->DisableKeyword("_EMISSION");
        shared->SetFloat("_EmissiveExposureWeight", 1.0f);
    }
    for (const Engine::Ref<Engine::BaseMeshRenderer>& renderer :
         partsParent->GetComponentsInChildren<Engine::BaseMeshRenderer>())
        self::SetFirstMaterial(*renderer, material);
}

void ZombieHairCustomization::charCustomize(int body, int hair, int eyes)
{
    namespace self = title_scene_tools_cpp;
    // The body goes first: if the hair object lies below partsParent, this call can put the body
    // material on it too, and the hair material set afterwards has to win. An early return in the
    // base does not stop the hair.
    ZombieCustomization::charCustomize(body, eyes);
    hairTyp = hair;
    // Both hair kinds apply their hair: a choice that shows nothing would only puzzle whoever sets it.
    const Engine::Ref<Engine::MaterialAsset> material = self::At(HairMaterials, hair);
    if (!hairObject || !material)
        return;
    if (const Engine::Ref<Engine::BaseMeshRenderer> renderer = hairObject->GetComponent<Engine::BaseMeshRenderer>()) {
        self::SetFirstMaterial(*renderer, material);
        // The result is dropped; the call is made to give the renderer its own copy of slot 0, so
        // it has to follow the assignment above.
        renderer->Material(0);
    }
}

void ZombieInstantiate::Start()
{
    if (!templateObject)
        return;
    const Engine::Transform& here = Owner().GetTransform();
    Engine::SceneObject& copy = Engine::Instantiate(*templateObject, here.Position(), here.Rotation());
    // Stored before Customize, so an override can already rely on Spawned().
    _spawned = copy;
    Customize(copy);
}

// The overrides call this first because they then read the integers it fills. With bodyType V3 and
// eyesGlow Yes it gives 2 and 1, and kind A goes on to charCustomize(2, 1), which picks
// BodyMaterials[2].
void ZombieInstantiate::Customize(Engine::SceneObject&)
{
    bodyTyp = static_cast<int>(bodyType);
    eyesTyp = static_cast<int>(eyesGlow);
}

void ZombieHairInstantiate::Customize(Engine::SceneObject& copy)
{
    ZombieInstantiate::Customize(copy);
    hairTyp = static_cast<int>(hairType);
}

namespace title_scene_tools_cpp {

// The template argument chooses the kind: a copy that carries only another kind's customisation is
// left as it is.
template <class T>
void Apply(Engine::SceneObject& copy, int body, int eyes)
{
    if (const Engine::Ref<T> customization = copy.GetComponent<T>())
        customization->charCustomize(body, eyes);
}

// Told apart from the version above by its third integer. The order is body, hair, eyes, and since
// all are plain ints, swapping two would still compile.
template <class T>
void Apply(Engine::SceneObject& copy, int body, int hair, int eyes)
{
    if (const Engine::Ref<T> customization = copy.GetComponent<T>())
        customization->charCustomize(body, hair, eyes);
}

}  // namespace title_scene_tools_cpp

void ZombieA_Instantiate::Customize(Engine::SceneObject& copy)
{
    ZombieInstantiate::Customize(copy);
    title_scene_tools_cpp::Apply<ZombieA_Customization>(copy, bodyTyp, eyesTyp);
}

void ZombieB_Instantiate::Customize(Engine::SceneObject& copy)
{
    ZombieInstantiate::Customize(copy);
    title_scene_tools_cpp::Apply<ZombieB_Customization>(copy, bodyTyp, eyesTyp);
}

void ZombieC_Instantiate::Customize(Engine::SceneObject& copy)
{
    ZombieInstantiate::Customize(copy);
    title_scene_tools_cpp::Apply<ZombieC_Customization>(copy, bodyTyp, eyesTyp);
}

// Both base levels run first, so all three integers are set before Apply reads them; HairType V2
// arrives as 1.
void ZombieD_Instantiate::Customize(Engine::SceneObject& copy)
{
    ZombieHairInstantiate::Customize(copy);
    title_scene_tools_cpp::Apply<ZombieD_Customization>(copy, bodyTyp, hairTyp, eyesTyp);
}

void ZombieE_Instantiate::Customize(Engine::SceneObject& copy)
{
    ZombieHairInstantiate::Customize(copy);
    title_scene_tools_cpp::Apply<ZombieE_Customization>(copy, bodyTyp, hairTyp, eyesTyp);
}

void SimpleShowcase::Next()
{
    Show(title_scene_tools_cpp::Step(index, static_cast<int>(showingObjects.size()), true));
}

void SimpleShowcase::Back()
{
    Show(title_scene_tools_cpp::Step(index, static_cast<int>(showingObjects.size()), false));
}

void SimpleShowcase::Show(int next)
{
    // Step gives 0 for an empty list, so without this check the lookup below would read past the
    // end.
    if (showingObjects.empty())
        return;
    // Everything is hidden before one object is shown, so an object listed twice still ends up
    // active. Null entries are skipped, yet index can stop on one, and then nothing is shown.
    for (const Engine::Ref<Engine::SceneObject>& object : showingObjects)
        if (object)
            object->SetActive(false);
    index = next;
    if (const Engine::Ref<Engine::SceneObject>& shown = showingObjects[static_cast<std::size_t>(index)])
        shown->SetActive(true);
}

void TemplateSpawner::Start()
{
    UpdateName();
}

void TemplateSpawner::Update()
{
    // Repeated here because index and templates are public and can change without
    // ChangeTemplateIntex.
    UpdateName();
}

void TemplateSpawner::UpdateName()
{
    // The name keeps its last value while index is out of range or points at a null entry.
    if (index >= 0 && index < static_cast<int>(templates.size()) && templates[static_cast<std::size_t>(index)])
        nameOfTheTemplate = templates[static_cast<std::size_t>(index)]->Name();
}

Engine::Ref<Engine::SceneObject> TemplateSpawner::SpawnTemplate()
{
    if (!sceneCamera || index < 0 || index >= static_cast<int>(templates.size()) ||
        !templates[static_cast<std::size_t>(index)])
        return nullptr;
    const glm::vec3 mouse = Engine::Input::MousePosition();
    const Engine::Ray ray = sceneCamera->ScreenPointToRay({mouse.x, mouse.y});
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(ray.origin, ray.direction, hit))
        return nullptr;
    // glm takes w first, so this is the identity rotation; the slope of the surface that was hit
    // plays no part.
    return Engine::Instantiate(*templates[static_cast<std::size_t>(index)], hit.point, glm::quat(1, 0, 0, 0));
}

void TemplateSpawner::ChangeTemplateIntex(bool bo)
{
    index = title_scene_tools_cpp::Step(index, static_cast<int>(templates.size()), bo);
    // Brings the name up to date at once instead of at the next Update.
    UpdateName();
}

void SingleMaterialApplier::Start()
{
    if (!skinnedMesh)
        return;
    // Reusing the current size keeps the number of slots; a null materialToUse is written to them
    // as well.
    skinnedMesh->materials.assign(skinnedMesh->materials.size(), materialToUse);
}

void ReplaceObjectName::BeginReplace()
{
    // An empty search text is found at every position, so the loop in Replace would never end.
    if (!oldPartName.empty())
        Replace(Owner().GetTransform());
}

void ReplaceObjectName::Replace(Engine::Transform& parent)
{
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
        Engine::Transform& child = parent.GetChild(i);
        std::string name = child.Owner().Name();
        if (name.find(oldPartName) != std::string::npos) {
            // The search resumes behind the inserted text, so a new name that contains the old one
            // is not matched again: with Arm becoming ArmArm, Arm_L turns into ArmArm_L and the
            // search goes on from position 6.
            for (std::size_t at = name.find(oldPartName); at != std::string::npos;
                 at = name.find(oldPartName, at + newPartName.size()))
                name.replace(at, oldPartName.size(), newPartName);
            child.Owner().SetName(name);
        }
        // Outside the if, so the walk goes down through children whose own name did not match.
        Replace(child);
    }
}

}  // namespace Dravel
