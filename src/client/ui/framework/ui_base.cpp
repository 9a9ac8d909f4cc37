/*
 * Switches a panel between shown and hidden. Show and Hide test IsVisible, activate the root if
 * Awake has not run yet, then switch the root or leave that to the override listeners, and raise
 * the notifications last. Awake ends in the same two methods, and _isAwaken keeps its work from
 * running twice.
 */
#include "client/ui/framework/ui_base.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/dev_ext_utils.h"

#include <limits>

DESCRIBE(Korvane::UIBase, Engine::Component,
         FIELDS(hideOnAwake, moveToLastSiblingOnShow, root, onShow, onHide, onShowWithObject, onHideWithObject),
         METHODS(Show, Hide, Toggle, SetVisible));

namespace Korvane {

void UIBase::CacheComponents()
{
    // The root is resolved once: after OnDestroy empties it, a panel that has already cached stays
    // without one, and IsVisible then answers false unless an override listener answers.
    if (_alreadyCachedComponents)
        return;
    if (!root)
        root = Engine::Ref<Engine::SceneObject>(Owner());
    _alreadyCachedComponents = true;
}

const Engine::Ref<Engine::SceneObject>& UIBase::CacheRoot()
{
    CacheComponents();
    return root;
}

bool UIBase::IsVisible()
{
    if (overrideIsVisible.ListenerCount() > 0) {
        // Starts as false, so the panel counts as hidden if no listener writes to it.
        bool visible = false;
        overrideIsVisible.Invoke(Engine::RefTo(*this), visible);
        return visible;
    }
    const Engine::Ref<Engine::SceneObject>& shown = CacheRoot();
    return shown && shown->ActiveSelf();
}

void UIBase::EnsureAwakened()
{
    if (_isAwaken)
        return;
    if (const Engine::Ref<Engine::SceneObject>& shown = CacheRoot())
        shown->SetActive(true);
}

void UIBase::Show()
{
    if (IsVisible())
        return;
    EnsureAwakened();
    CacheComponents();
    // Needed even after EnsureAwakened, because an Awake run by that activation hides the root
    // again when hideOnAwake is set.
    if (overrideShow.ListenerCount() > 0)
        overrideShow.Invoke(Engine::RefTo(*this));
    else if (root)
        root->SetActive(true);
    if (moveToLastSiblingOnShow && root)
        root->SetSiblingIndex(std::numeric_limits<int>::max());
    CallShowEvents();
}

void UIBase::Hide()
{
    if (!IsVisible())
        return;
    EnsureAwakened();
    CacheComponents();
    if (overrideHide.ListenerCount() > 0)
        overrideHide.Invoke(Engine::RefTo(*this));
    else if (root)
        root->SetActive(false);
    CallHideEvents();
}

void UIBase::CallShowEvents()
{
    onShow.Invoke();
    onShowWithObject.Invoke(Engine::RefTo(*this));
    OnShow();
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "Show");
}

void UIBase::CallHideEvents()
{
    onHide.Invoke();
    onHideWithObject.Invoke(Engine::RefTo(*this));
    OnHide();
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "Hide");
}

void UIBase::SetVisible(bool isVisible)
{
    const bool visible = IsVisible();
    if (isVisible && !visible)
        Show();
    else if (!isVisible && visible)
        Hide();
}

void UIBase::Toggle()
{
    if (IsVisible())
        Hide();
    else
        Show();
}

void UIBase::Awake()
{
    if (_isAwaken)
        return;
    // Set before Hide or Show below, so that their EnsureAwakened returns at once instead of
    // activating the root.
    _isAwaken = true;
    // Show and Hide return early when the state already matches, so that case raises its events
    // here. With hideOnAwake and an inactive root, CallHideEvents runs now and Hide does nothing;
    // with an active root, only Hide raises them.
    const bool visible = IsVisible();
    if (!visible && hideOnAwake)
        CallHideEvents();
    else if (visible && !hideOnAwake)
        CallShowEvents();
    if (hideOnAwake)
        Hide();
    else
        Show();
}

void UIBase::OnDestroy()
{
    root = nullptr;
    for (Engine::AuthoredEvent<>* event : {&onShow, &onHide}) {
        event->RemoveAllListeners();
        event->ClearBindings();
    }
    // These events carry an argument and so have another type, which is why they need a loop of
    // their own.
    for (UIBaseEvent* event : {&onShowWithObject, &onHideWithObject}) {
        event->RemoveAllListeners();
        event->ClearBindings();
    }
}

}  // namespace Korvane
