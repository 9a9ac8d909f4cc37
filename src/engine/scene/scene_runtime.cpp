/*
 * Drives the life of scene objects and their components: waking, enabling, starting, per-frame
 * calls, timers and destruction. Refresh decides whether an object should be active and passes a
 * change to Activate or Deactivate, which call Enable and Disable; those keep the sorted update
 * lists and the queue of pending starts. Callbacks may change the hierarchy at any of these
 * points, so loops run over snapshots or by index, and flags are set before the callback that
 * could come back to them. Destroyed objects are disposed at once, but their memory is pinned in
 * the graveyard until ReleaseGraveyard.
 */
#include "engine/scene/scene_runtime.h"

#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace Engine::Detail {
namespace scene_runtime {

// A snapshot, so callbacks can add or remove components while the caller loops. A component
// destroyed meanwhile shows as an empty Ref, and one added meanwhile is not in the list: Attach
// has it woken separately.
std::vector<Ref<Component>> ComponentsOf(const SceneObject& object)
{
    std::vector<Ref<Component>> components;
    const std::size_t count = object.ComponentCount();
    components.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        components.emplace_back(object.ComponentAt(i));
    return components;
}

std::vector<Ref<SceneObject>> ChildrenOf(const SceneObject& object)
{
    std::vector<Ref<SceneObject>> children;
    const Transform& transform = object.GetTransform();
    children.reserve(transform.ChildCount());
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        children.emplace_back(transform.GetChild(i).Owner());
    return children;
}

// Pre-order, so parents come before their children. The pointers are raw and good only while none
// of these objects is freed.
void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& all)
{
    all.push_back(&object);
    const Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        CollectSubtree(transform.GetChild(i).Owner(), all);
}

const ProcessReset::Registration resetRegistration{"scene", &SceneRuntime::Reset, ProcessReset::SchedulerOrder - 100};

}  // namespace scene_runtime

// An exception ends here in the log, so one failing component does not stop the loop that is
// calling the others.
void ComponentCallbacks::Call(Component& component, Callback callback, std::string_view where)
{
    // A callback may destroy its own component (a click that loads another scene at once): the pin keeps the
    // memory until the callback has returned.
    const Pin running(component);
    try {
        (component.*callback)();
    } catch (...) {
        Log::Exception(&component, where);
    }
}

ComponentCallbacks::Callback ComponentCallbacks::FrameCallback(ComponentClass::Callback which)
{
    switch (which) {
        case ComponentClass::Callback::FixedUpdate:
            return &Component::FixedUpdate;
        case ComponentClass::Callback::Update:
            return &Component::Update;
        default:
            return &Component::LateUpdate;
    }
}

// ---- UpdateList

void UpdateList::Add(Component& component, std::int32_t order, std::uint64_t serial)
{
    // Sorted by execution order, then by enable serial. With (0,1), (0,4) and (10,2) in the list,
    // (0,5) goes in before (10,2). During a walk the entry waits in _added, because an insertion
    // would shift the entries under Dispatch's index.
    const Entry entry{order, serial, &component};
    if (_walking) {
        _added.push_back(entry);
        return;
    }
    auto at = std::upper_bound(_entries.begin(), _entries.end(), entry, [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });
    _entries.insert(at, entry);
}

void UpdateList::Remove(const Component& component, std::int32_t order, std::uint64_t serial) noexcept
{
    // The serial is new for each enabling, so order and serial together find one entry. They must
    // be the values it was added with. The entry is emptied, not erased: a walk keeps its index,
    // and the sort keys stay in place for later searches.
    const Entry key{order, serial, nullptr};
    auto at = std::lower_bound(_entries.begin(), _entries.end(), key, [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });
    if (at != _entries.end() && at->component == &component) {
        at->component = nullptr;
        _holes = true;
        return;
    }
    for (Entry& added : _added)
        if (added.component == &component)
            added.component = nullptr;
}

void UpdateList::RemoveClass(const ComponentClass& componentClass, ComponentClass::Callback which) noexcept
{
    auto drop = [&](Entry& entry) {
        if (entry.component != nullptr && entry.component->_class == &componentClass) {
            // With the mark cleared, a later Disable does not search this list for an entry that
            // is gone.
            entry.component->_listed[static_cast<int>(which)] = false;
            entry.component = nullptr;
            _holes = true;
        }
    };
    for (Entry& entry : _entries)
        drop(entry);
    for (Entry& entry : _added)
        drop(entry);
}

void UpdateList::Dispatch(ComponentClass::Callback which)
{
    const ComponentCallbacks::Callback callback = ComponentCallbacks::FrameCallback(which);
    static constexpr std::string_view names[] = {"FixedUpdate", "Update", "LateUpdate"};
    const std::string_view where = names[static_cast<int>(which)];
    // Each entry's component is read cold (the frame has been through many others since): the loads of a few
    // entries ahead are started while the current one runs.
    constexpr std::size_t prefetchAhead = 4;
    _walking = true;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (i + prefetchAhead < _entries.size()) {
            if (const Component* ahead = _entries[i + prefetchAhead].component) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(&ahead->_started);
            }
        }
        Component* component = _entries[i].component;
        // A component is listed as soon as it is enabled, but gets no frame callback until
        // RunStarts has marked it started.
        if (component == nullptr || !component->_started)
            continue;
        // Taken before the call, since the callback may destroy its component and the class is
        // still needed afterwards.
        ComponentClass& componentClass = *component->_class;
        if (componentClass.OverridesOf(which) == ComponentClass::Overrides::Unknown) {
            // The first call for a class tells whether it has its own body: the default one marks that it ran.
            TakeDefaultCallbackReached();
            ComponentCallbacks::Call(*component, callback, where);
            const bool isDefault = TakeDefaultCallbackReached();
            componentClass.SetOverrides(which,
                                        isDefault ? ComponentClass::Overrides::No : ComponentClass::Overrides::Yes);
            // From here on Enable no longer lists components of this class for this callback. The
            // entries already listed are emptied now, which is allowed during the walk.
            if (isDefault)
                RemoveClass(componentClass, which);
            continue;
        }
        ComponentCallbacks::Call(*component, callback, where);
    }
    // Must be cleared before Merge: Merge adds through Add, which would otherwise push back into
    // _added while it is being looped over.
    _walking = false;
    Merge();
}

void UpdateList::Merge()
{
    if (_holes) {
        std::erase_if(_entries, [](const Entry& entry) { return entry.component == nullptr; });
        _holes = false;
    }
    for (const Entry& entry : _added)
        if (entry.component != nullptr)
            Add(*entry.component, entry.order, entry.serial);
    _added.clear();
}

void UpdateList::Clear() noexcept
{
    _entries.clear();
    _added.clear();
    _holes = false;
    _walking = false;
}

// ---- SceneRuntime: state

SceneRuntime& SceneRuntime::Get()
{
    static SceneRuntime& runtime = *new SceneRuntime();  // outlives static destruction, which may still log
    return runtime;
}

void SceneRuntime::Reset()
{
    SceneRuntime& runtime = Get();
    // Listeners first: the teardown below must not call back into a test that has ended.
    for (Event<>& phase : runtime.phases)
        phase.RemoveAllListeners();
    runtime.sceneLoaded.RemoveAllListeners();
    runtime.sceneUnloaded.RemoveAllListeners();
    runtime.activeSceneChanged.RemoveAllListeners();
    for (Routine& routine : runtime.routines) {
        routine.task.Cancel();
        routine.task.Forget();
    }
    runtime.routines.clear();
    // Copies of the scene list here and of the template list below, because the teardown changes
    // the originals: RemoveRoot, for one, erases a destroyed template from templates.
    std::vector<Scene*> scenes = runtime.scenes;
    if (runtime.keptScene != nullptr)
        scenes.push_back(runtime.keptScene);
    for (Scene* scene : scenes)
        runtime.DisposeScene(*scene);
    const std::vector<SceneObject*> templates = runtime.templates;
    for (SceneObject* object : templates)
        runtime.DestroyNow(*object);
    runtime.templates.clear();
    runtime.templateFiles.clear();
    ReleaseAssets(runtime.templateAssets);
    runtime.scenes.clear();
    runtime.activeScene = nullptr;
    runtime.keptScene = nullptr;
    for (UpdateList& list : runtime.updates)
        list.Clear();
    runtime.starts.clear();
    runtime.destroys.clear();
    runtime.timers.clear();
    runtime.nextEnableSerial = 1;
    runtime.inFrame = false;
    runtime.startedRaised = false;
    // Comes after the scenes and templates are torn down, since that is what fills the graveyard.
    runtime.ReleaseGraveyard();
    runtime.ResetLoads();
}

void SceneRuntime::ReleaseGraveyard() noexcept
{
    // The pins are released from a local list, so an object freed by a destructor on the way lands
    // in the member list without disturbing the loop. The second swap moves such late arrivals
    // into the local list, and they are released when this returns.
    std::vector<Pin> released;
    released.swap(graveyard);
    released.clear();
    graveyard.swap(released);  // keep the capacity, so a steady frame does not allocate
    graveyard.clear();
}

// ---- Objects

SceneObject& SceneRuntime::NewObject(std::string name, Scene* scene, Transform* parent)
{
    auto* object = new SceneObject(std::move(name), scene);
    // A parent decides the scene, whatever was passed in. With neither parent nor scene the object
    // becomes the root of a template. It is linked before Refresh, which reads the parent or the
    // scene to decide whether to wake it.
    if (parent != nullptr) {
        object->_scene = parent->Owner()._scene;
        parent->Adopt(*object->_transform, parent->ChildCount());
    } else if (scene != nullptr)
        AddRoot(*scene, *object, scene->_roots.size());
    else
        templates.push_back(object);
    Refresh(*object);
    return *object;
}

// An index past the end appends. Only this object's scene pointer is set; SetSceneOf does it for a
// whole subtree.
void SceneRuntime::AddRoot(Scene& scene, SceneObject& object, std::size_t index)
{
    object._scene = &scene;
    scene._roots.insert(scene._roots.begin() + static_cast<std::ptrdiff_t>(std::min(index, scene._roots.size())),
                        &object);
}

void SceneRuntime::RemoveRoot(SceneObject& object) noexcept
{
    // The scene pointer selects the list to erase from, so this must run before the pointer is
    // changed.
    if (object._scene != nullptr)
        std::erase(object._scene->_roots, &object);
    else
        std::erase(templates, &object);
}

void SceneRuntime::SetSceneOf(SceneObject& object, Scene* scene) noexcept
{
    std::vector<SceneObject*> all;
    scene_runtime::CollectSubtree(object, all);
    for (SceneObject* each : all)
        each->_scene = scene;
}

// The parent's flag already sums up everything above it, so one level is enough. A root needs a
// scene that is loaded and not unloading, which is why a template's objects stay inactive. Nothing
// is called when the state does not change: switching on an object below an inactive parent only
// stores its flag.
void SceneRuntime::Refresh(SceneObject& object)
{
    bool wanted = object._activeSelf && !object._destroying;
    if (wanted) {
        if (const Transform* parent = object._transform->Parent())
            wanted = parent->Owner()._activeInHierarchy;
        else
            wanted = object._scene != nullptr && object._scene->_loaded && !object._scene->_unloading;
    }
    if (wanted == object._activeInHierarchy)
        return;
    if (wanted)
        Activate(object);
    else
        Deactivate(object);
}

void SceneRuntime::Activate(SceneObject& object)
{
    // Set before any callback, so code run from Awake sees the object as active, and a component
    // attached there is woken by ActivateAttached.
    object._activeInHierarchy = true;
    for (const Ref<Component>& each : scene_runtime::ComponentsOf(object)) {
        if (!object._activeInHierarchy)
            return;  // deactivated or destroyed inside a callback: that call has done the rest
        Component* component = each.Get();
        if (component == nullptr || component->_destroyed)
            continue;
        // Awake runs once, also for a component that is not enabled. The mark is set first so that
        // a nested activation does not run it again.
        if (!component->_awoken) {
            component->_awoken = true;
            ComponentCallbacks::Awake(*component);
            if (!object._activeInHierarchy || !each)
                continue;
        }
        // Awake may have enabled the component itself through SetEnabled; the _active test keeps
        // it from being enabled twice.
        if (component->_enabled && !component->_active && !component->_destroyed)
            Enable(*component);
    }
    if (!object._activeInHierarchy)
        return;
    for (const Ref<SceneObject>& each : scene_runtime::ChildrenOf(object)) {
        if (!object._activeInHierarchy)
            return;
        SceneObject* child = each.Get();
        // A child that a callback has moved to another parent is left out here.
        if (child != nullptr && child->_transform->Parent() == object._transform)
            Refresh(*child);
    }
}

void SceneRuntime::Deactivate(SceneObject& object)
{
    object._activeInHierarchy = false;
    for (const Ref<Component>& each : scene_runtime::ComponentsOf(object)) {
        if (object._activeInHierarchy)
            return;  // activated again inside a callback
        Component* component = each.Get();
        if (component == nullptr)
            continue;
        // Routines stop when the object is deactivated, even those of components that are not
        // enabled. Timers are left running; only destruction cancels them here.
        StopRoutines(*component);
        if (component->_active)
            Disable(*component);
    }
    // A callback may have destroyed the object, which clears its transform; there are then no
    // children to visit.
    if (object._activeInHierarchy || object._transform == nullptr)
        return;
    for (const Ref<SceneObject>& each : scene_runtime::ChildrenOf(object)) {
        if (object._activeInHierarchy)
            return;
        SceneObject* child = each.Get();
        if (child != nullptr && child->_activeInHierarchy && child->_transform->Parent() == object._transform)
            Deactivate(*child);
    }
}

void SceneRuntime::Enable(Component& component)
{
    component._active = true;
    // A Transform only carries the flag: it is put in no update list, has no queued start and gets
    // no OnEnable.
    if (&component == component._owner->_transform)
        return;
    // A fresh serial on each enabling makes components of equal execution order run in the order
    // they were enabled; switching one off and on moves it behind its equals.
    component._enableSerial = nextEnableSerial++;
    ComponentClass& componentClass = *component._class;
    for (int i = 0; i < static_cast<int>(ComponentClass::Callback::Count); ++i) {
        const auto which = static_cast<ComponentClass::Callback>(i);
        // Classes whose override is still unknown are listed too, so that Dispatch can find out
        // with a first call.
        if (componentClass.OverridesOf(which) == ComponentClass::Overrides::No)
            continue;
        updates[i].Add(component, componentClass.ExecutionOrder(), component._enableSerial);
        component._listed[i] = true;
    }
    if (!component._started && !component._startQueued) {
        starts.push_back({component.AnchorOf(), &component});
        component._startQueued = true;
    }
    // Last, so that an OnEnable that disables its own component finds the list entries and marks
    // that Disable has to undo.
    ComponentCallbacks::OnEnable(component);
}

void SceneRuntime::Disable(Component& component)
{
    component._active = false;
    if (component._owner != nullptr && &component == component._owner->_transform)
        return;
    for (int i = 0; i < static_cast<int>(ComponentClass::Callback::Count); ++i)
        if (component._listed[i]) {
            // Uses the serial from the last Enable, so it must run before another Enable
            // overwrites it.
            updates[i].Remove(component, component._class->ExecutionOrder(), component._enableSerial);
            component._listed[i] = false;
        }
    ComponentCallbacks::OnDisable(component);
}

void SceneRuntime::ActivateAttached(Component& component)
{
    SceneObject& owner = *component._owner;
    // Nothing is lost on an inactive object: Activate wakes the component when the object becomes
    // active.
    if (!owner._activeInHierarchy)
        return;
    // Awake may destroy the component, and this Ref tells afterwards whether it did.
    const Ref<Component> alive(component);
    if (!component._awoken) {
        component._awoken = true;
        ComponentCallbacks::Awake(component);
    }
    if (alive && owner._activeInHierarchy && component._enabled && !component._active && !component._destroyed)
        Enable(component);
}

void SceneRuntime::SetEnabled(Component& component, bool enabled)
{
    if (component._owner != nullptr && &component == component._owner->_transform)
        return;
    if (component._enabled == enabled)
        return;
    component._enabled = enabled;
    if (component._destroyed || component._owner == nullptr)
        return;
    // On an inactive object, or before Awake, only the flag is stored, and Activate reads it
    // later.
    if (enabled && !component._active && component._awoken && component._owner->_activeInHierarchy)
        Enable(component);
    else if (!enabled && component._active)
        Disable(component);
}

// ---- Destruction

void SceneRuntime::Free(Object& object) noexcept
{
    // The pin keeps the memory after disposal. Callers further up the stack, such as Activate,
    // still read the object's flags once the callback that destroyed it has returned.
    graveyard.emplace_back(object);
    Dispose(object);
}

void SceneRuntime::DestroyNow(Object& object)
{
    if (!object.IsAlive())
        return;
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
        DestroyObject(*sceneObject);
        return;
    }
    auto* component = dynamic_cast<Component*>(&object);
    if (component == nullptr) {
        Log::Error("scene", "{}: only scene objects and components can be destroyed", object.DebugName());
        return;
    }
    if (dynamic_cast<Transform*>(component) != nullptr) {
        Log::Error("scene", "{}: a Transform cannot be destroyed alone; destroy its object", object.DebugName());
        return;
    }
    DestroyComponent(*component);
}

void SceneRuntime::DestroyLater(Object& object, float delaySeconds)
{
    if (!object.IsAlive())
        return;
    const double delay = delaySeconds > 0.0f ? delaySeconds : 0.0;
    destroys.push_back({object.AnchorOf(), &object, Time::Seconds() + delay});
    // Only a destroy without delay sets the mark that makes RunStarts pass the object over. With a
    // delay of 2 at time 10 it is due at 12 and may still start before then.
    if (delay > 0.0)
        return;
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&object))
        sceneObject->_destroyQueued = true;
    else if (auto* component = dynamic_cast<Component*>(&object))
        component->_destroyQueued = true;
}

void SceneRuntime::DestroyComponent(Component& component)
{
    if (component._destroyed)
        return;
    // Set first, so a callback that destroys the same component again returns at once. OnDisable
    // and OnDestroy then run while it is still attached, so they can reach the object and its
    // other components.
    component._destroyed = true;
    StopRoutines(component);
    CancelTimers(component);
    if (component._active)
        Disable(component);
    if (component._awoken)
        ComponentCallbacks::OnDestroy(component);
    if (component._owner != nullptr) {
        std::erase(component._owner->_components, &component);
        MovedList::NoteObjectChange(*component._owner->_transform);
    }
    component._owner = nullptr;
    component._transform = nullptr;
    Free(component);
}

void SceneRuntime::DestroyObject(SceneObject& object)
{
    if (object._destroying)
        return;
    std::vector<SceneObject*> all;
    scene_runtime::CollectSubtree(object, all);
    // Marked before any callback. From here SetActive is ignored, Refresh cannot reactivate these
    // objects, added components stay unwoken, and a nested destroy of one of them returns at once,
    // which also keeps the pointers in the list good.
    for (SceneObject* each : all)
        each->_destroying = true;
    if (object._activeInHierarchy)
        Deactivate(object);
    // Needed although Deactivate stops routines: it leaves timers alone, and it is skipped when
    // the object was already inactive.
    for (SceneObject* each : all)
        for (Component* component : each->_components) {
            StopRoutines(*component);
            CancelTimers(*component);
        }
    // All OnDestroy calls are made, parents first, before anything in the subtree is detached or
    // freed here, so each can still reach the rest of it. Components that were never woken get no
    // call.
    for (SceneObject* each : all)
        for (const Ref<Component>& ref : scene_runtime::ComponentsOf(*each)) {
            Component* component = ref.Get();
            if (component == nullptr || component->_destroyed)
                continue;
            component->_destroyed = true;
            if (component->_awoken)
                ComponentCallbacks::OnDestroy(*component);
        }

    if (Transform* parent = object._transform->Parent())
        parent->Release(*object._transform);
    else
        RemoveRoot(object);

    // Objects made below it by the destroy callbacks go with it, never woken.
    all.clear();
    scene_runtime::CollectSubtree(object, all);
    // Backwards through the pre-order list, so children are freed before their parents, and each
    // object's Transform after its other components.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        SceneObject& each = **it;
        each._destroying = true;
        each._activeInHierarchy = false;
        for (auto c = each._components.rbegin(); c != each._components.rend(); ++c) {
            Component& component = **c;
            StopRoutines(component);
            CancelTimers(component);
            component._destroyed = true;
            component._active = false;
            component._owner = nullptr;
            component._transform = nullptr;
            Free(component);
        }
        each._components.clear();
        each._transform = nullptr;
        Free(each);
    }
}

void SceneRuntime::RunDestroys()
{
    const double now = Time::Seconds();
    // By index with the size read each time, because destroy callbacks may queue more. A new entry
    // that is already due is handled in this same pass.
    for (std::size_t i = 0; i < destroys.size(); ++i) {
        if (destroys[i].anchor->object == nullptr || destroys[i].due > now)
            continue;
        Object* object = destroys[i].object;
        // An empty anchor marks the entry as handled for the clean-up below. Entries whose object
        // died some other way are dropped there too, without their pointer being used.
        destroys[i].anchor.reset();
        DestroyNow(*object);
    }
    std::erase_if(destroys, [](const PendingDestroy& pending) {
        return pending.anchor == nullptr || pending.anchor->object == nullptr;
    });
}

// ---- Frame work

void SceneRuntime::RunStarts()
{
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // Copied, because Start may enable other components and so grow the list; those are
        // started in this same pass.
        const PendingStart pending = starts[i];
        if (pending.anchor->object == nullptr)
            continue;
        Component& component = *pending.component;
        // Cleared even when the start is skipped, so that a component which is disabled now is
        // queued again by its next Enable.
        component._startQueued = false;
        if (!component._active || component._started || component._destroyQueued)
            continue;
        bool queued = false;
        for (const SceneObject* object = component._owner; object != nullptr && !queued;
             object = object->ParentObject())
            queued = object->_destroyQueued;
        if (queued)
            continue;
        // Set before the call, so that a Start which switches its component off and on does not
        // queue a second one.
        component._started = true;
        ComponentCallbacks::Start(component);
    }
    starts.clear();
}

void SceneRuntime::RunTimers()
{
    // Routines that ended on their own leave the list here.
    std::erase_if(routines, [](Routine& routine) {
        if (!routine.task.IsDone())
            return false;
        // The owner may be gone while its routine is still listed, so the anchor is checked before
        // the pointer is used.
        if (routine.anchor->object != nullptr)
            --routine.owner->_routineCount;
        return true;
    });

    const double now = Time::Seconds();
    // Fixed before the loop: a timer made by one of these calls waits for the next run, even when
    // it is already due.
    const std::size_t count = timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer& timer = timers[i];
        if (timer.cancelled || timer.anchor->object == nullptr || timer.due > now)
            continue;
        Component* owner = timer.owner;
        // The owner and the function are held locally, because the call may add timers and move
        // the list; the entry is not touched after it.
        const std::shared_ptr<const std::function<void()>> call = timer.call;
        // A negative interval means a single call. The timer is retired and uncounted before it
        // runs. A repeating one moves on from its due time, not from now: due at 1.0 with interval
        // 0.5 and run at 1.2, it is next due at 1.5. When late by several intervals it still gets
        // one call per run.
        if (timer.interval < 0.0f) {
            timer.cancelled = true;
            --owner->_timerCount;
        } else
            timer.due += timer.interval;
        try {
            (*call)();
        } catch (...) {
            Log::Exception(owner, "Invoke");
        }
    }
    std::erase_if(timers, [](const Timer& timer) { return timer.cancelled || timer.anchor->object == nullptr; });
}

void SceneRuntime::RunPhase(Phase phase)
{
    phases[static_cast<int>(phase)].Invoke();
}

void SceneRuntime::StopRoutines(Component& component) noexcept
{
    if (component._routineCount == 0)
        return;
    // The tasks are taken out and the count is reset before any is cancelled, so whatever
    // cancelling sets off finds the list already settled.
    std::vector<Task<void>> stopped;
    for (auto it = routines.begin(); it != routines.end();)
        if (it->owner == &component) {
            stopped.push_back(std::move(it->task));
            it = routines.erase(it);
        } else
            ++it;
    component._routineCount = 0;
    for (Task<void>& task : stopped) {
        task.Cancel();
        task.Forget();
    }
}

void SceneRuntime::CancelTimers(Component& component) noexcept
{
    if (component._timerCount == 0)
        return;
    // Only marked, since this may be called from inside RunTimers, which erases marked timers
    // after its loop.
    for (Timer& timer : timers)
        if (timer.owner == &component)
            timer.cancelled = true;
    component._timerCount = 0;
}

void SceneRuntime::VisitAllComponents(const std::function<void(Component&)>& visit)
{
    std::vector<Scene*> allScenes = scenes;
    if (keptScene != nullptr)
        allScenes.push_back(keptScene);
    // Everything is gathered before the first visit, so a visit may create or destroy objects:
    // components destroyed by then are skipped and new ones are not visited. Inactive objects are
    // included, templates are not.
    std::vector<Ref<Component>> all;
    for (Scene* scene : allScenes)
        for (SceneObject* root : scene->_roots) {
            std::vector<SceneObject*> objects;
            scene_runtime::CollectSubtree(*root, objects);
            for (SceneObject* object : objects)
                for (Component* component : object->_components)
                    all.emplace_back(*component);
        }
    for (const Ref<Component>& component : all)
        if (component)
            visit(*component.Get());
}

}  // namespace Engine::Detail
