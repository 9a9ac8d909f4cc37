/*
 * Turns pointer clicks into onClick events on world objects. A button's Start makes sure that a
 * manager exists, and the manager's Update follows a press and its release, casts a ray through
 * the release point and invokes the buttons it hits. The current manager sits in a process-wide
 * slot, filled by SetupInstance or Awake and emptied by OnDestroy or the process reset.
 */
#include "client/components/raycast_button_3d.h"

#include "client/control/input/input_manager.h"
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"
#include "game/core/physic_utils.h"

#include <algorithm>

DESCRIBE(Korvane::RaycastButton3D, Engine::Component, FIELDS(onClick), METHODS(InvokeOnClick));
DESCRIBE(Korvane::RaycastButtonManager3D, Engine::Component,
         FIELDS(targetCamera, allocSize, maxDistance, clickDetectDuration, clickDetectDistance));

namespace Korvane {
namespace raycast_button_3d {

Engine::Ref<RaycastButtonManager3D>& Instance()
{
    static Engine::Ref<RaycastButtonManager3D> instance;
    return instance;
}

void Reset()
{
    Instance() = {};
}

const Engine::ProcessReset::Registration registration{"raycast button manager", &Reset};

}  // namespace raycast_button_3d

void RaycastButton3D::Start()
{
    if (const Engine::Ref<Engine::Collider> collider = GetComponent<Engine::Collider>())
        collider->SetIsTrigger(true);
    RaycastButtonManager3D::SetupInstance();
}

Engine::Ref<RaycastButtonManager3D> RaycastButtonManager3D::Instance()
{
    SetupInstance();
    return raycast_button_3d::Instance();
}

void RaycastButtonManager3D::SetupInstance()
{
    Engine::Ref<RaycastButtonManager3D>& instance = raycast_button_3d::Instance();
    if (instance)
        return;
    instance = Engine::CreateObject("_RaycastButtonManager3D").AddComponent<RaycastButtonManager3D>();
}

void RaycastButtonManager3D::Awake()
{
    Engine::Ref<RaycastButtonManager3D>& instance = raycast_button_3d::Instance();
    // A manager that wakes while the slot is empty registers itself, so SetupInstance then finds
    // it and creates no second one.
    if (!instance)
        instance = Engine::Ref<RaycastButtonManager3D>(*this);
    // The hit buffer is sized only here, so a later change of allocSize has no effect; a negative
    // size gives an empty buffer.
    _hits.assign(static_cast<std::size_t>(std::max(allocSize, 0)), Engine::RaycastHit{});
}

void RaycastButtonManager3D::OnEnable()
{
    _cacheTransform = Engine::Ref<Engine::Transform>(GetTransform());
    SetupCamera();
}

void RaycastButtonManager3D::SetupCamera()
{
    if (!targetCamera)
        targetCamera = Engine::Camera::Main();
}

void RaycastButtonManager3D::OnDestroy()
{
    Engine::Ref<RaycastButtonManager3D>& instance = raycast_button_3d::Instance();
    // Another manager may hold the slot, and its registration must survive the end of this one.
    if (instance.Get() == this)
        instance = {};
}

void RaycastButtonManager3D::Update()
{
    // Repeated each frame, so a camera that appears late or replaces a destroyed one is picked up.
    SetupCamera();
    if (!targetCamera)
        return;
    const glm::vec2 pointer(InputManager::MousePosition());
    // A press counts only while no countdown runs; a further press inside the window keeps the
    // first position and time.
    if (InputManager::GetMouseButtonDown(0) && _pressCountDown <= 0.0f) {
        _pressCountDown = clickDetectDuration;
        _pressPosition = pointer;
    }
    if (_pressCountDown <= 0.0f)
        return;
    // The time is taken off before the release is tested, so a release in the frame that uses up
    // the window still counts: 0.010 s left minus 0.016 s is below zero, yet the click goes on.
    _pressCountDown -= Engine::Time::UnscaledDeltaTime();
    if (!InputManager::GetMouseButtonUp(0))
        return;
    // The limit itself is excluded: with 10, a move of (6, 8) is exactly 10 pixels and no click,
    // while (6, 7) is about 9.2 and passes.
    if (!(glm::distance(_pressPosition, pointer) < clickDetectDistance))
        return;
    _pressCountDown = 0.0f;
    const Engine::Ray ray = targetCamera->ScreenPointToRay(pointer);
    // Triggers must be included, because Start turned the buttons' own colliders into triggers.
    const int count =
        PhysicUtils::SortedRaycastNonAlloc3D(ray, _hits, maxDistance, 0xFFFFFFFFu, TriggerInteraction::Collide);
    // Buttons are gathered before any is invoked, because an onClick handler may destroy objects
    // or reach code that reuses the hit buffer. Each reference is tested again just before its
    // call for the same reason.
    std::vector<Engine::Ref<RaycastButton3D>> buttons;
    for (int i = 0; i < count; ++i)
        if (_hits[static_cast<std::size_t>(i)].collider)
            if (const auto button = _hits[static_cast<std::size_t>(i)].collider->GetComponent<RaycastButton3D>())
                buttons.push_back(button);
    for (const Engine::Ref<RaycastButton3D>& button : buttons)
        if (button)
            button->InvokeOnClick();
}

}  // namespace Korvane
