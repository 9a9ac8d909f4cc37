#pragma once

#include "engine/base/object.h"
#include "engine/base/ref.h"
#include "engine/scene/frame_loop.h"

#include <functional>
#include <vector>

namespace Engine {

class Scene;

/// One service of a kind (the physics or the navigation of a scene) for each scene that needs one: made on first
/// use, disposed when its scene unloads or the process resets, and run once in each pass of one frame-loop phase, in
/// the order they were made. The list owns the services; what Of and Find return must not be kept.
/// With a share rule, a scene may use the service of another (one world for a place loaded as several scenes): the
/// service is run once and lives while any scene using it is loaded.
/// Pitfall: the frame loop and the scene events are hooked on the first Of, and unhooked by Reset. A pass that unloads
/// its own service's scene (a contact callback inside the physics step that changes the map) disposes that service at
/// once, but its memory stays until the pass returns.
class SceneServiceList final : public Object {
public:
    using Make = std::function<Object&(Scene&)>;
    using Run = std::function<void(Object&)>;
    /// Called for each scene that has loaded, once the list is hooked.
    using Loaded = void (*)(Scene& scene);
    /// The scene whose service `scene` uses instead of a service of its own, or null. Asked once, on its first Of.
    using SharedWith = Scene* (*)(Scene& scene);

    SceneServiceList(Phase phase, Make make, Run run, Loaded loaded = nullptr, SharedWith shared = nullptr);

    Object& Of(Scene& scene);
    /// Null for no scene (a template's object) or one without the service.
    Object* Find(const Scene* scene) const noexcept;
    /// Disposes every service and unhooks.
    void Reset() noexcept;

private:
    struct Entry {
        Ref<Scene> scene;
        Ref<Object> service;
    };

    void Hook();
    void Drop(const Scene& scene) noexcept;
    /// Disposes the service unless another scene still uses it.
    void Release(Ref<Object> service) noexcept;
    void RunAll();

    Phase _phase;
    Make _make;
    Run _run;
    Loaded _loaded;
    SharedWith _shared;
    bool _hooked = false;
    std::vector<Entry> _entries;
    std::vector<Ref<Object>> _running;  ///< Reused by each pass.
};

/// The typed face of a SceneServiceList, for a T (an Object made from `Scene&`) run by `run`. Meant to live in a
/// function-local static that is never destroyed, whose Reset is registered with ProcessReset.
template <class T>
class SceneServices {
public:
    SceneServices(Phase phase, void (*run)(T&), SceneServiceList::Loaded loaded = nullptr,
                  SceneServiceList::SharedWith shared = nullptr)
        : _list(*new SceneServiceList(
              phase, [](Scene& scene) -> Object& { return *new T(scene); },
              [run](Object& service) { run(static_cast<T&>(service)); }, loaded, shared))
    {}

    T& Of(Scene& scene) { return static_cast<T&>(_list.Of(scene)); }
    T* Find(const Scene* scene) const noexcept { return static_cast<T*>(_list.Find(scene)); }
    void Reset() noexcept { _list.Reset(); }

private:
    SceneServiceList& _list;
};

}  // namespace Engine
