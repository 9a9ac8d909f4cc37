/*
 * Small, mostly independent scene components: some poll game state in Update, others act when a
 * bound method is called. Two references are shared across objects through static holders, the
 * shooter controller for the minimap followers and the current rotation manager, and a registered
 * reset clears both. Optional references are tested before use, so a component with nothing
 * assigned or found does nothing.
 */
#include "title/gameplay/title_scene_components.h"

#include "client/components/simple_fade.h"
#include "client/control/camera/camera_controller_interfaces.h"
#include "client/control/shooter/shooter_player_character_controller.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/base/triangle_mesh.h"
#include "engine/net/net_client.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_data.h"
#include "game/core/generic_utils_scene.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "services/rest/rest_client.h"

DESCRIBE(Dravel::CharacterDeadEvent, Engine::Component, FIELDS(onCharacterDead, onCharacterRespawn));
DESCRIBE(Dravel::CharacterReload, Engine::Component, FIELDS(isLeftHand), METHODS(OnClickReload));
DESCRIBE(Dravel::FindSimpleFadeAndDoFade, Engine::Component,
         METHODS(FadeIn, FadeOut, PrepareToFadeIn, PrepareToFadeOut));
DESCRIBE(Dravel::FollowMiniMapCameraYPosition, Engine::Component, FIELDS(yOffsets));
DESCRIBE(Dravel::NonNetworkingDeactivator, Engine::Component, FIELDS(nonNetworkingObjects));
DESCRIBE(Dravel::PreLoaderEnabler, Engine::Component,
         FIELDS(preloaderObject, doNotEnableByRestClient, doNotEnableByLobbyRequest));
DESCRIBE(Dravel::RotateObjectArea, Engine::Component, FIELDS(rotatingTransform, rotateSpeed, defaultRotation),
         METHODS(ResetRotation));
DESCRIBE(Dravel::RotateObjectManager, Engine::Component, FIELDS(rotatedObjects), METHODS(ResetRotation));
DESCRIBE(Dravel::ResetRotatedObject, Engine::Component, FIELDS(rotatedObjects),
         METHODS(ResetRotation, ResetRotationByManager));
DESCRIBE(Dravel::SimpleTweenPosition, Engine::Component,
         FIELDS(tweeningTransform, targetPosition, duration, delay, ease), METHODS(PlayTween));
DESCRIBE(Dravel::SimpleTweenRotation, Engine::Component, FIELDS(tweeningTransform, targetAngles, duration, delay, ease),
         METHODS(PlayTween));
DESCRIBE(Dravel::AddColliderToMeshRenderer, Engine::Component, METHODS(AddCollider));

namespace Dravel {
namespace title_scene_components {

// Returns the holder by reference so that a caller can fill it; one successful search then serves
// every follower. As a function-local static it is built on first use, independent of the order in
// which globals are initialised.
Engine::Ref<Korvane::ShooterPlayerCharacterController>& MinimapController()
{
    static Engine::Ref<Korvane::ShooterPlayerCharacterController> controller;
    return controller;
}

Engine::Ref<RotateObjectManager>& RotateManager()
{
    static Engine::Ref<RotateObjectManager> manager;
    return manager;
}

// Empties both holders, so references to scene objects do not outlive a process reset.
void Reset()
{
    MinimapController() = {};
    RotateManager() = {};
}

// Constructing this object is what registers Reset; nothing else here calls it.
const Engine::ProcessReset::Registration registration{"title scene components", &Reset};

// Looks the fade up on each call and keeps no reference, so a fade replaced along with its scene
// causes no trouble. Without one, the operation is not run.
template <class F>
void WithFade(F&& operation)
{
    if (Engine::Ref<Korvane::SimpleFade> fade = Engine::FindObjectOfType<Korvane::SimpleFade>())
        operation(*fade);
}

/// The renderer's mesh as collision triangles, every sub-mesh merged; none without a mesh.
std::shared_ptr<const Engine::TriangleMesh> TrianglesOf(const Engine::MeshRenderer& renderer)
{
    if (!renderer.mesh || !renderer.mesh->Mesh())
        return nullptr;
    const Engine::Mesh& mesh = *renderer.mesh->Mesh();
    auto triangles = std::make_shared<Engine::TriangleMesh>();
    triangles->vertices = mesh.Vertices();
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        const std::vector<std::uint32_t>& indices = mesh.Triangles(subMesh);
        // Indices are appended unchanged because the whole vertex array was copied above and the
        // sub-meshes are taken to index into it. Sub-meshes of 6 and 3 indices give 9, which is
        // three triangles.
        triangles->indices.insert(triangles->indices.end(), indices.begin(), indices.end());
    }
    return triangles;
}

}  // namespace title_scene_components

void CharacterDeadEvent::Update()
{
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> character = Korvane::GameInstance::PlayingCharacterEntity();
    // No playing character counts as not dead, so a dead character that disappears also raises the
    // respawn event.
    const bool isDead = character && character->CurrentHp() < 1;
    if (isDead == dirtyIsDead)
        return;
    // Stored before the event is raised, so each transition is announced once, even if a listener
    // leads back into this method.
    dirtyIsDead = isDead;
    if (isDead)
        onCharacterDead.Invoke();
    else
        onCharacterRespawn.Invoke();
}

void CharacterReload::OnClickReload()
{
    if (const Engine::Ref<Korvane::BasePlayerCharacterEntity> character =
            Korvane::GameInstance::PlayingCharacterEntity())
        character->Reload(isLeftHand);
}

void FindSimpleFadeAndDoFade::FadeIn()
{
    title_scene_components::WithFade([](Korvane::SimpleFade& fade) { fade.FadeIn(); });
}

void FindSimpleFadeAndDoFade::FadeOut()
{
    title_scene_components::WithFade([](Korvane::SimpleFade& fade) { fade.FadeOut(); });
}

void FindSimpleFadeAndDoFade::PrepareToFadeIn()
{
    title_scene_components::WithFade([](Korvane::SimpleFade& fade) { fade.PrepareToFadeIn(); });
}

void FindSimpleFadeAndDoFade::PrepareToFadeOut()
{
    title_scene_components::WithFade([](Korvane::SimpleFade& fade) { fade.PrepareToFadeOut(); });
}

const Engine::Ref<Korvane::ShooterPlayerCharacterController>& FollowMiniMapCameraYPosition::CachedController()
{
    return title_scene_components::MinimapController();
}

void FollowMiniMapCameraYPosition::Update()
{
    // Spaces out the scene search: after a failure the counter is 3, the next three updates count
    // it down, and the fourth searches again.
    if (_recheckCounter > 0) {
        --_recheckCounter;
        return;
    }
    // This is a reference to the shared holder, so the assignment below also serves the other
    // followers.
    Engine::Ref<Korvane::ShooterPlayerCharacterController>& controller = title_scene_components::MinimapController();
    if (!controller)
        controller = Engine::FindObjectOfType<Korvane::ShooterPlayerCharacterController>();
    if (!controller) {
        _recheckCounter = 3;
        return;
    }
    const Engine::Ref<Korvane::IMinimapCameraController>& minimap = controller->CacheMinimapCameraController;
    // A controller without a minimap camera is tested again on the next update, since reading the
    // field costs little compared with the search.
    if (!minimap)
        return;
    const Engine::Ref<Engine::Transform> camera = minimap->CameraTransform();
    if (!camera)
        return;
    Engine::Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();
    // Height alone follows the camera: with the camera at y 50 and an offset of -5 the object sits
    // at y 45, while x and z keep their values.
    transform.SetPosition({position.x, camera->Position().y + yOffsets, position.z});
}

void NonNetworkingDeactivator::Awake()
{
    // With a network manager present the listed objects keep their authored state; without one
    // they are switched on. The test runs once, so a manager created later changes nothing.
    if (Korvane::BaseGameNetworkManager::Singleton())
        return;
    for (const Engine::Ref<Engine::SceneObject>& object : nonNetworkingObjects) {
        if (object)
            object->SetActive(true);
    }
}

bool PreLoaderEnabler::ShouldShow() const
{
    // Each flag turns off one source. REST loads are asked first and are enough on their own, even
    // when lobby requests are excluded.
    if (!doNotEnableByRestClient && Korvane::RestClient::LoadCount() > 0)
        return true;
    if (doNotEnableByLobbyRequest)
        return false;
    const Engine::Ref<Korvane::BaseGameNetworkManager> manager = Korvane::BaseGameNetworkManager::Singleton();
    // The request count matters just while connected to a lobby, and the client must exist before
    // it is read below.
    if (!manager || !manager->IsClientConnected() || !manager->IsLobby() || !manager->Client())
        return false;
    return manager->Client()->PendingRequestCount() > 0;
}

void PreLoaderEnabler::Update()
{
    if (!preloaderObject)
        return;
    const bool show = ShouldShow();
    // Compares before setting, so the object is touched when the answer changes and not on every
    // frame.
    if (preloaderObject->ActiveSelf() != show)
        preloaderObject->SetActive(show);
}

void RotateObjectArea::OnDrag(Engine::PointerEventData& eventData)
{
    if (!rotatingTransform)
        return;
    // The horizontal part of the drag turns the object and the vertical part is ignored. A delta
    // of 10 at speed 50 in a frame of 0.02 s gives 10 degrees.
    const float degrees = eventData.delta.x * rotateSpeed * Engine::Time::DeltaTime();
    rotatingTransform->SetEulerAngles(rotatingTransform->EulerAngles() + glm::vec3(0.0f, 1.0f, 0.0f) * degrees);
}

void RotateObjectArea::ResetRotation()
{
    if (rotatingTransform)
        rotatingTransform->SetEulerAngles(defaultRotation);
}

// The reference is empty until a manager has run Awake, so callers must test it.
const Engine::Ref<RotateObjectManager>& RotateObjectManager::Instance()
{
    return title_scene_components::RotateManager();
}

void RotateObjectManager::Awake()
{
    // The manager that wakes last replaces the earlier one.
    title_scene_components::RotateManager() = Engine::Ref<RotateObjectManager>(*this);
}

void RotateObjectManager::ResetRotation()
{
    // Empty entries are skipped, so an area removed from the scene does not stop the others from
    // resetting.
    for (const Engine::Ref<RotateObjectArea>& area : rotatedObjects) {
        if (area)
            area->ResetRotation();
    }
}

// Resets this component's own list, whereas ResetRotationByManager resets the list held by the
// current manager.
void ResetRotatedObject::ResetRotation()
{
    for (const Engine::Ref<RotateObjectArea>& area : rotatedObjects) {
        if (area)
            area->ResetRotation();
    }
}

void ResetRotatedObject::ResetRotationByManager()
{
    // Does nothing when no manager has registered itself.
    if (const Engine::Ref<RotateObjectManager>& manager = RotateObjectManager::Instance())
        manager->ResetRotation();
}

void SimpleTweenPosition::PlayTween()
{
    if (!tweeningTransform)
        return;
    // The target is in the parent's space, so the same numbers lead elsewhere under a moved
    // parent.
    Engine::Tweens::LocalMove(*tweeningTransform, targetPosition, duration)->SetEase(ease).SetDelay(delay);
}

void SimpleTweenRotation::PlayTween()
{
    // The tween call below dereferences the transform, so an unassigned one has to end the call
    // here.
    if (!tweeningTransform)
        return;
    Engine::Tweens::LocalRotate(*tweeningTransform, targetAngles, duration)->SetEase(ease).SetDelay(delay);
}

void AddColliderToMeshRenderer::AddCollider()
{
    for (const Engine::Ref<Engine::MeshRenderer>& renderer : GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        if (!renderer)
            continue;
        Korvane::GenericUtils::GetOrAddComponent<Engine::MeshCollider>(
            &renderer->Owner(), [&renderer](Engine::MeshCollider& collider) {
                // A renderer without a mesh passes null here, because TrianglesOf returns no
                // triangles for it.
                collider.SetMesh(title_scene_components::TrianglesOf(*renderer));
            });
    }
    // Logged once per call, even when no renderer was found.
    Engine::Log::Info("AddColliderToMeshRenderer", "Added mesh colliders to mesh renderers");
}

}  // namespace Dravel
