#pragma once

// Internal to the scene module: the process-wide state behind objects, scenes and the frame loop.

#include "engine/base/event.h"
#include "engine/base/object.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;
class SceneObject;
class Transform;
class TypeInfo;

namespace Detail {

/// Calls one component callback, logging an exception with the component.
class ComponentCallbacks {
public:
    using Callback = void (Component::*)();

    static void Call(Component& component, Callback callback, std::string_view where);
    static void Awake(Component& c) { Call(c, &Component::Awake, "Awake"); }
    static void OnEnable(Component& c) { Call(c, &Component::OnEnable, "OnEnable"); }
    static void Start(Component& c) { Call(c, &Component::Start, "Start"); }
    static void OnDisable(Component& c) { Call(c, &Component::OnDisable, "OnDisable"); }
    static void OnDestroy(Component& c) { Call(c, &Component::OnDestroy, "OnDestroy"); }
    static void OnApplicationQuit(Component& c) { Call(c, &Component::OnApplicationQuit, "OnApplicationQuit"); }
    static void AddRequired(Component& c) { Call(c, &Component::AddRequiredComponents, "AddRequiredComponents"); }
    static Callback FrameCallback(ComponentClass::Callback which);
    static std::int32_t ExecutionOrderOf(const Component& c) { return c.ExecutionOrder(); }
};

/// A list of components to call each frame, in (execution order, order of enabling). Stable while it is walked:
/// additions wait in a side list, removals leave holes that are closed afterwards.
class UpdateList {
public:
    void Add(Component& component, std::int32_t order, std::uint64_t serial);
    void Remove(const Component& component, std::int32_t order, std::uint64_t serial) noexcept;
    /// RemoveClass drops every entry of one class (it turned out not to override the callback).
    void Dispatch(ComponentClass::Callback which);
    void RemoveClass(const ComponentClass& componentClass, ComponentClass::Callback which) noexcept;
    std::size_t Size() const noexcept { return _entries.size() + _added.size(); }
    void Clear() noexcept;

private:
    struct Entry {
        std::int32_t order;
        std::uint64_t serial;
        Component* component;  ///< Null once removed.
    };
    void Merge();

    std::vector<Entry> _entries;
    std::vector<Entry> _added;
    bool _walking = false;
    bool _holes = false;
};

struct Timer {
    std::shared_ptr<Anchor> anchor;
    Component* owner;
    MethodKey key;
    std::shared_ptr<const std::function<void()>> call;
    double due;
    float interval;  ///< Negative: once.
    bool cancelled = false;
};

struct Routine {
    std::shared_ptr<Anchor> anchor;
    Component* owner;
    std::uint64_t id;
    Task<void> task;
};

struct PendingDestroy {
    std::shared_ptr<Anchor> anchor;
    Object* object;
    double due;  ///< Scaled time; end of the frame when it is not later than now.
};

struct SceneLoad;

struct PendingStart {
    std::shared_ptr<Anchor> anchor;
    Component* component;
};

class SceneRuntime {
public:
    static SceneRuntime& Get();
    static void Reset();

    // Objects
    SceneObject& NewObject(std::string name, Scene* scene, Transform* parent);
    void AddRoot(Scene& scene, SceneObject& object, std::size_t index);
    void RemoveRoot(SceneObject& object) noexcept;
    /// Recomputes the active-in-hierarchy state below (and including) `object`, running callbacks where it changed.
    void Refresh(SceneObject& object);
    /// Wakes and enables a component that was just attached, when its object is active.
    void ActivateAttached(Component& component);
    void SetEnabled(Component& component, bool enabled);
    void DestroyNow(Object& object);
    void DestroyLater(Object& object, float delaySeconds);
    /// Moves `object` (with its subtree) to `scene` (null: dormant).
    void SetSceneOf(SceneObject& object, Scene* scene) noexcept;

    /// A dormant copy of `original` and everything below it, fields copied and inner references remapped.
    SceneObject& CopyDormant(const SceneObject& original);
    /// Puts a dormant root into `scene` (under `parent` when given); it wakes when that makes it active.
    void Place(SceneObject& root, Scene* scene, Transform* parent);
    Component& AddFromContent(SceneObject& object, const TypeInfo& type) { return object.AddComponentOf(type, false); }
    void SetEnabledFlag(Component& component, bool enabled) noexcept { component._enabled = enabled; }
    std::vector<std::string>& HeldAssetsOf(Scene& scene) noexcept;
    std::vector<std::string>& AdditiveScenesOf(Scene& scene) noexcept;
    /// Catalog loads taken by references in template files; released at the reset.
    std::vector<std::string> templateAssets;

    // Templates made at run time or read from files (by content path).
    std::vector<std::pair<std::string, Ref<SceneObject>>> templateFiles;
    std::vector<SceneObject*> templates;

    // Scenes
    std::vector<Scene*> scenes;  ///< Loaded and loading, in load order; owned.
    Scene* activeScene = nullptr;
    Scene* keptScene = nullptr;  ///< Objects kept across loads; made when first needed.
    Scene& EnsureActiveScene();
    Scene& NewScene(std::string name, std::string path);
    void DisposeScene(Scene& scene);
    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;
    Event<Ref<Scene>, Ref<Scene>> activeSceneChanged;

    // Frame work
    std::array<UpdateList, static_cast<int>(ComponentClass::Callback::Count)> updates;
    std::vector<PendingStart> starts;
    std::vector<PendingDestroy> destroys;
    std::vector<Timer> timers;
    std::vector<Routine> routines;
    std::uint64_t nextRoutineId = 1;
    std::uint64_t nextEnableSerial = 1;
    std::array<Event<>, static_cast<int>(Phase::Count)> phases;
    bool inFrame = false;
    bool startedRaised = false;

    /// Memory of objects destroyed since the last phase of the frame began: a callback, listener or routine on the
    /// stack may still be inside one of them.
    std::vector<Pin> graveyard;

    void RunStarts();
    void RunTimers();
    void RunDestroys();
    void RunPhase(Phase phase);
    void StopRoutines(Component& component) noexcept;
    void CancelTimers(Component& component) noexcept;
    void ReleaseGraveyard() noexcept;
    /// Every component of the loaded scenes (and those kept across loads), for quitting.
    void VisitAllComponents(const std::function<void(Component&)>& visit);

    // Scene loads in progress, oldest first (scene_manager.cpp).
    std::vector<std::shared_ptr<SceneLoad>> loads;
    void AdvanceLoads();
    void ResetLoads();
    bool AdvanceLoad(SceneLoad& load, bool first);
    bool AdvanceUnload(SceneLoad& load);
    void FailLoad(SceneLoad& load, const std::string& error);
    void CompleteOperation(SceneOperation& operation);
    void ActivateScene(Scene& scene, LoadSceneMode mode);
    std::size_t LoadedCount() const;
    bool SetActiveScene(Scene& scene);
    Scene& CreateScene(std::string name);
    Scene& LoadSceneNow(std::string_view nameOrPath, LoadSceneMode mode);
    Ref<SceneOperation> StartUnload(Scene& scene);
    bool CancelLoad(SceneOperation& operation);
    void KeepAcrossLoads(SceneObject& object);

private:
    void Activate(SceneObject& object);
    void Deactivate(SceneObject& object);
    void Enable(Component& component);
    void Disable(Component& component);
    void DestroyComponent(Component& component);
    void DestroyObject(SceneObject& object);
    void Free(Object& object) noexcept;
};

}  // namespace Detail
}  // namespace Engine
