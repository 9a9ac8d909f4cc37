/*
 * Ties the selectable on its object to a group. Start joins the group, Update reports when this
 * object holds the selection or has moved among its siblings, and OnDestroy leaves the group.
 */
#include "client/ui/framework/navigation_child.h"

#include "client/ui/framework/navigation_group.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"

DESCRIBE(Korvane::NavigationChild, Engine::Component, FIELDS(group, shouldBeFirstSelected, vertical, horizontal));

namespace Korvane {

namespace navigation_child {

// Searches the parent's children by address. A transform without a parent gives 0, the same as a
// first child.
int SiblingIndexOf(const Engine::Transform& transform)
{
    const Engine::Transform* parent = transform.Parent();
    if (parent == nullptr)
        return 0;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i)
        if (&parent->GetChild(i) == &transform)
            return static_cast<int>(i);
    return 0;
}

}  // namespace navigation_child

void NavigationChild::Awake()
{
    _selectable = GetComponent<Engine::Selectable>();
}

void NavigationChild::Start()
{
    if (!group)
        group = GetComponentInParent<NavigationGroup>();
    if (group)
        group->AddChild(*this);
}

void NavigationChild::Update()
{
    // The group may be gone before its children, and there may be no event system at all.
    if (!group)
        return;
    const Engine::Ref<Engine::EventSystem> system = Engine::EventSystem::Current();
    if (system && system->CurrentSelectedGameObject().Get() == &Owner())
        group->SetLastSelectedChild(*this);
    const int index = navigation_child::SiblingIndexOf(GetTransform());
    // The stored index starts at 0, so a child first seen at place 3 flags the group once, while
    // one at place 0 flags nothing until it moves.
    if (index != _dirtySiblingIndex) {
        _dirtySiblingIndex = index;
        group->forceUpdateChildNavigation = true;
    }
}

void NavigationChild::OnDestroy()
{
    // Must come before _selectable is cleared, because RemoveChild reads it to learn whether this
    // child held the selection.
    if (group)
        group->RemoveChild(*this);
    group = nullptr;
    _selectable = nullptr;
}

}  // namespace Korvane
