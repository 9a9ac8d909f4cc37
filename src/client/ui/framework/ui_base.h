#pragma once

#include "engine/base/authored_event.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Korvane {

class UIBase;

/// Raised with the panel that was shown or hidden.
class UIBaseEvent : public Engine::AuthoredEvent<Engine::Ref<UIBase>> {};

/// The base of every panel, dialog and data view: one visibility and one show/hide protocol. Visibility is never
/// stored: it is the root's own active flag, or the answer of `overrideIsVisible`. Every show raises, in order,
/// onShow, onShowWithObject, OnShow() and the extension hook "Show" (hide likewise); at creation the panel raises
/// exactly one such set, for the state it ends in (hidden with hideOnAwake, else shown).
/// Pitfall: show and hide only through Show/Hide (or SetVisible/Toggle); activating the root by hand skips the
/// notifications. Derived panels call the base of every handler they override.
class UIBase : public Engine::Component {
public:
    bool hideOnAwake = false;
    /// On show the root becomes the last of its siblings, so that it draws above them.
    bool moveToLastSiblingOnShow = false;
    /// What Show/Hide switch on and off; left empty, the component's own object on first use.
    Engine::Ref<Engine::SceneObject> root;
    Engine::AuthoredEvent<> onShow;
    Engine::AuthoredEvent<> onHide;
    UIBaseEvent onShowWithObject;
    UIBaseEvent onHideWithObject;

    /// Replaces activating the root on show. Another component (e.g. a popup animator) adds its callback bound to
    /// itself when created, and removes it (RemoveListeners(itself)) when destroyed; all added callbacks run.
    Engine::Event<Engine::Ref<UIBase>> overrideShow;
    /// Replaces deactivating the root on hide; as overrideShow.
    Engine::Event<Engine::Ref<UIBase>> overrideHide;
    /// When any is added, the panel's visibility is what they write into the flag; the last one added wins.
    Engine::Event<Engine::Ref<UIBase>, bool&> overrideIsVisible;

    /// Runs once: an empty root becomes the own object.
    virtual void CacheComponents();
    bool AlreadyCachedComponents() const noexcept { return _alreadyCachedComponents; }
    const Engine::Ref<Engine::SceneObject>& CacheRoot();

    /// The root's own active flag (not whether its parents are active), unless overrideIsVisible answers.
    virtual bool IsVisible();
    /// Nothing when already visible; otherwise activates the root (or runs overrideShow), moves it last among
    /// its siblings when asked, then raises the show notifications.
    virtual void Show();
    /// Nothing when already hidden; otherwise deactivates the root (or runs overrideHide), then the hide
    /// notifications.
    virtual void Hide();
    void CallShowEvents();
    void CallHideEvents();
    void SetVisible(bool isVisible);
    void Toggle();

protected:
    UIBase() = default;

    /// The creation step: one set of notifications, then the state hideOnAwake asks for.
    void Awake() override;
    /// Drops the root and every listener of the four events; raises nothing.
    void OnDestroy() override;
    virtual void OnShow() {}
    virtual void OnHide() {}

private:
    /// Activates the root before the creation step has run, so that the engine runs it.
    void EnsureAwakened();

    bool _isAwaken = false;
    bool _alreadyCachedComponents = false;
};

}  // namespace Korvane
