/*
 * Takes scenes from opening and building through waking to disposal, either in one call or spread
 * over frames. Spread-out work waits in the runtime's `loads` as SceneLoad records; AdvanceLoads
 * moves these forward and erases the finished ones, while LoadSceneNow runs the same steps without
 * the queue. Successful loads on both paths go through ActivateScene, and scenes leave through
 * DisposeScene, which also chooses the next active scene. The SceneManager functions mostly
 * forward to the one SceneRuntime. Listeners and object callbacks run in the middle of these steps
 * and may dispose of scenes, so flags are set before callbacks and Refs are tested after them.
 */
#include "engine/scene/scene_manager.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_runtime.h"
#include "engine/scene/transform.h"

#include <fmt/core.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

DESCRIBE_RECORD(Engine::SceneReference, FIELDS(path));

namespace Engine {

namespace Detail {

// One queued request. A set `unloading` makes it an unload, which goes from Open straight to Done;
// otherwise it is a load and passes through the stages in order.
struct SceneLoad {
    // Ready means built but still asleep, waiting for its turn and for permission to activate.
    // Done entries stay in the queue until AdvanceLoads erases them.
    enum class Stage : std::uint8_t { Open, Build, Ready, Done };

    Ref<SceneOperation> operation;
    std::string path;
    LoadSceneMode mode = LoadSceneMode::Single;
    Stage stage = Stage::Open;
    std::unique_ptr<SceneFileBuilder> builder;
    // The scene is already in the runtime's list while it builds, so it can be disposed of between
    // frames; test this Ref before each use.
    Ref<Scene> scene;
    Ref<Scene> unloading;  ///< Set for an unload.
};

}  // namespace Detail

namespace Detail {
namespace scene_manager {

// Building fills the span between these two values: a builder that reports 0.5 gives 0.1 + 0.8 *
// 0.5 = 0.5. Only activation sets 1.
constexpr float openedProgress = 0.1f;
constexpr float builtProgress = 0.9f;

}  // namespace scene_manager

// Set the error, scene and progress before calling this, because listeners run inside it. The done
// flag goes up before they run, so a nested or repeated call returns early and `completed` is
// raised once.
void SceneRuntime::CompleteOperation(SceneOperation& operation)
{
    if (operation.IsDone())
        return;
    operation._done = true;
    operation.completed.Invoke(operation);
}

// The half-built scene goes first, which also gives back the asset loads it holds. For an unload
// `scene` is empty, so nothing is disposed of here.
void SceneRuntime::FailLoad(SceneLoad& load, const std::string& error)
{
    Log::Error("scene", "{}", error);
    if (Scene* scene = load.scene.Get())
        DisposeScene(*scene);
    load.stage = SceneLoad::Stage::Done;
    load.operation->_error = error;
    load.operation->_scene = nullptr;
    CompleteOperation(*load.operation);
}

// Wakes a fully built scene: in single mode the others go first (objects kept across loads stay).
void SceneRuntime::ActivateScene(Scene& scene, LoadSceneMode mode)
{
    // Must come before SetActiveScene, which refuses a scene that is not loaded.
    scene._loaded = true;
    const Ref<Scene> alive(scene);
    // Records the scene that was active when this one joined it, before any callback can change
    // that.
    if (mode == LoadSceneMode::Additive && activeScene != nullptr && activeScene != &scene)
        scene._loadedBeside = Ref<Scene>(*activeScene);
    if (mode == LoadSceneMode::Single || activeScene == nullptr)
        SetActiveScene(scene);
    if (mode == LoadSceneMode::Single) {
        // A copy, because DisposeScene erases from `scenes`. Scenes still being built are not
        // loaded yet and are passed over. The new scene is already active here, so disposing of
        // the old ones does not set off a search for a replacement.
        const std::vector<Scene*> others = scenes;
        for (Scene* other : others)
            if (other != &scene && other->IsLoaded())
                DisposeScene(*other);
    }
    // Destroy callbacks and listeners above may have disposed of this very scene.
    if (!alive)
        return;
    for (const Ref<SceneObject>& root : scene.RootObjects())
        if (SceneObject* object = root.Get())
            Refresh(*object);
    if (alive)
        sceneLoaded.Invoke(scene, mode);
}

// Runs one load as far as it can go this frame. Returns false while it must wait.
bool SceneRuntime::AdvanceLoad(SceneLoad& load, bool first)
{
    SceneRuntime& runtime = *this;
    try {
        // Opening is a whole frame's work for this load; building starts on the next call.
        if (load.stage == SceneLoad::Stage::Open) {
            load.builder = Detail::OpenSceneFile(load.path);
            load.scene = Ref<Scene>(runtime.NewScene(load.builder->Name(), load.path));
            load.operation->_scene = load.scene;
            load.stage = SceneLoad::Stage::Build;
            load.operation->_progress = scene_manager::openedProgress;
            return false;
        }
        if (load.stage == SceneLoad::Stage::Build) {
            // Thrown rather than handled here so that it ends in the same FailLoad as a content
            // error.
            if (!load.scene)
                throw std::runtime_error(fmt::format("{}: the scene was unloaded while it loaded", load.path));
            const float done = load.builder->Step(*load.scene);
            load.operation->_progress =
                scene_manager::openedProgress + (scene_manager::builtProgress - scene_manager::openedProgress) * done;
            if (done < 1.0f)
                return false;
            // Control falls through to Ready, so the first load in the queue can wake in the same
            // call that finishes its build.
            load.builder.reset();
            load.stage = SceneLoad::Stage::Ready;
        }
    } catch (const std::exception& error) {
        FailLoad(load, error.what());
        return true;
    }
    if (load.stage == SceneLoad::Stage::Ready) {
        // Loads activate in the order they were asked for.
        if (!first || !load.operation->AllowSceneActivation())
            return false;
        // Set before waking, so that an object or listener that tries to cancel this load now is
        // refused by CancelLoad.
        load.stage = SceneLoad::Stage::Done;
        if (Scene* scene = load.scene.Get()) {
            ActivateScene(*scene, load.mode);
            load.operation->_progress = 1.0f;
            CompleteOperation(*load.operation);
        } else
            FailLoad(load, fmt::format("{}: the scene was unloaded while it loaded", load.path));
        return true;
    }
    return true;
}

// Runs only when no unfinished request stands ahead of it. The scene may have gone while the
// request waited, and the operation then completes with an error.
bool SceneRuntime::AdvanceUnload(SceneLoad& load)
{
    SceneRuntime& runtime = *this;
    load.stage = SceneLoad::Stage::Done;
    Scene* scene = load.unloading.Get();
    if (scene == nullptr) {
        FailLoad(load, "the scene to unload is already gone");
        return true;
    }
    runtime.DisposeScene(*scene);
    load.operation->_progress = 1.0f;
    CompleteOperation(*load.operation);
    return true;
}

// Returns false for an unload, a finished load or an operation that is not queued. The entry is
// only marked Done, not erased, so the index walk in AdvanceLoads stays valid when a callback
// cancels something.
bool SceneRuntime::CancelLoad(SceneOperation& operation)
{
    for (const std::shared_ptr<SceneLoad>& load : loads) {
        if (load->operation.Get() != &operation)
            continue;
        if (load->stage == SceneLoad::Stage::Done || !load->unloading.IsEmpty())
            return false;
        load->stage = SceneLoad::Stage::Done;
        load->builder.reset();
        // Destroy callbacks may add to `loads` and move its storage, so `load` is not touched
        // after this.
        if (Scene* scene = load->scene.Get())
            DisposeScene(*scene);
        operation._scene = nullptr;
        operation._error = "cancelled";
        CompleteOperation(operation);
        return true;
    }
    return false;
}

// Leaves out scenes still being built and those being disposed of. StartUnload uses it to refuse
// the last loaded scene.
std::size_t SceneRuntime::LoadedCount() const
{
    return static_cast<std::size_t>(std::count_if(
        scenes.begin(), scenes.end(), [](const Scene* scene) { return scene->IsLoaded() && !scene->_unloading; }));
}

Scene& SceneRuntime::EnsureActiveScene()
{
    if (activeScene == nullptr) {
        Scene& scene = NewScene("Untitled", "");
        scene._loaded = true;
        SetActiveScene(scene);
    }
    return *activeScene;
}

// The scene starts not loaded, though it is already listed; callers set the flag when it is ready.
// The runtime owns it until DisposeScene frees it.
Scene& SceneRuntime::NewScene(std::string name, std::string path)
{
    auto* scene = new Scene(std::move(name), std::move(path));
    scenes.push_back(scene);
    return *scene;
}

// The unloading flag stops a destroy callback from disposing of the same scene again.
void SceneRuntime::DisposeScene(Scene& scene)
{
    if (scene._unloading)
        return;
    scene._unloading = true;
    const Ref<Scene> previous(scene);
    // Taken out of the scene first, so that each root does not search the list; objects made by destroy
    // callbacks land in the emptied list (never woken: the scene is unloading) and go in the next round.
    while (!scene._roots.empty()) {
        const std::vector<SceneObject*> roots = std::move(scene._roots);
        scene._roots.clear();
        for (SceneObject* root : roots)
            DestroyNow(*root);
    }
    ReleaseAssets(scene._heldAssets);
    // A scene dropped before it was ever loaded raises no sceneUnloaded.
    const bool wasLoaded = scene._loaded;
    scene._loaded = false;
    // Unlisted before the event, so listeners no longer find it by name or index, yet the
    // reference they receive is still valid.
    std::erase(scenes, &scene);
    if (keptScene == &scene)
        keptScene = nullptr;
    if (wasLoaded)
        sceneUnloaded.Invoke(scene);
    // Read after sceneUnloaded: if a listener has already made another scene active, no
    // replacement is chosen here.
    const bool wasActive = activeScene == &scene;
    if (wasActive) {
        activeScene = nullptr;
        // The earliest listed loaded scene takes over. With none, the active scene stays null
        // until something sets one, such as EnsureActiveScene.
        for (Scene* other : scenes)
            if (other->_loaded) {
                activeScene = other;
                break;
            }
    }
    Free(scene);
    if (wasActive)
        activeSceneChanged.Invoke(previous, activeScene != nullptr ? Ref<Scene>(*activeScene) : Ref<Scene>());
}

std::vector<std::string>& SceneRuntime::HeldAssetsOf(Scene& scene) noexcept
{
    return scene._heldAssets;
}

std::vector<std::string>& SceneRuntime::AdditiveScenesOf(Scene& scene) noexcept
{
    return scene._additiveScenes;
}

// `first` stays true until an unfinished request is met. With A building, B ready and C an unload,
// B and C wait; if A finishes in this pass, B may activate in the same pass.
void SceneRuntime::AdvanceLoads()
{
    bool first = true;
    // Walks by index and holds its own shared pointer because callbacks may append to `loads`;
    // requests added that way are reached in this pass too.
    for (std::size_t i = 0; i < loads.size(); ++i) {
        const std::shared_ptr<SceneLoad> load = loads[i];
        if (load->stage == SceneLoad::Stage::Done)
            continue;
        if (load->unloading.IsEmpty())
            AdvanceLoad(*load, first);
        else if (first)
            AdvanceUnload(*load);
        if (load->stage != SceneLoad::Stage::Done)
            first = false;
    }
    std::erase_if(loads, [](const std::shared_ptr<SceneLoad>& load) { return load->stage == SceneLoad::Stage::Done; });
}

void SceneRuntime::ResetLoads()
{
    loads.clear();
}

// Setting the scene that is already active succeeds without raising the event.
bool SceneRuntime::SetActiveScene(Scene& scene)
{
    SceneRuntime& runtime = *this;
    if (!scene.IsLoaded() || scene._unloading || &scene == runtime.keptScene) {
        Log::Error("scene", "{}: only a loaded scene can be made active", scene.DebugName());
        return false;
    }
    if (runtime.activeScene == &scene)
        return true;
    const Ref<Scene> previous = runtime.activeScene != nullptr ? Ref<Scene>(*runtime.activeScene) : Ref<Scene>();
    // Stored before the event, so listeners that ask for the active scene get the new one.
    runtime.activeScene = &scene;
    runtime.activeSceneChanged.Invoke(previous, Ref<Scene>(scene));
    return true;
}

Scene& SceneRuntime::CreateScene(std::string name)
{
    SceneRuntime& runtime = *this;
    // The list also holds scenes still being built, so their names count as taken.
    for (const Scene* scene : runtime.scenes)
        if (scene->Name() == name)
            throw std::invalid_argument(fmt::format("a scene named '{}' is already loaded", name));
    Scene& scene = runtime.NewScene(std::move(name), "");
    scene._loaded = true;
    if (runtime.activeScene == nullptr)
        SetActiveScene(scene);
    return scene;
}

// Skips the queue, so this scene wakes ahead of loads asked for earlier. A missing or malformed
// file throws before any scene exists.
Scene& SceneRuntime::LoadSceneNow(std::string_view nameOrPath, LoadSceneMode mode)
{
    SceneRuntime& runtime = *this;
    const std::string path = Detail::SceneContentPath(nameOrPath);
    std::unique_ptr<Detail::SceneFileBuilder> builder = Detail::OpenSceneFile(path);
    Scene& scene = runtime.NewScene(builder->Name(), path);
    try {
        while (builder->Step(scene) < 1.0f) {}
    } catch (...) {
        // Gives back the assets taken so far and unlists the scene before the error reaches the
        // caller.
        runtime.DisposeScene(scene);
        throw;
    }
    builder.reset();
    const Ref<Scene> alive(scene);
    ActivateScene(scene, mode);
    if (!alive)
        throw std::runtime_error(fmt::format("{}: the scene was unloaded while it woke", path));
    return scene;
}

// A refused request is completed before it is returned and is never queued, so callers should
// check IsDone as well as listen.
Ref<SceneOperation> SceneRuntime::StartUnload(Scene& scene)
{
    auto load = std::make_shared<Detail::SceneLoad>();
    load->operation = MakeShared<SceneOperation>();
    load->operation->_scene = Ref<Scene>(scene);
    if (!scene.IsLoaded() || scene._unloading || LoadedCount() <= 1) {
        load->stage = SceneLoad::Stage::Done;
        load->operation->_error = scene.IsLoaded()
                                      ? fmt::format("{}: the last loaded scene cannot be unloaded", scene.Name())
                                      : fmt::format("{}: is not loaded", scene.Name());
        Log::Error("scene", "{}", load->operation->_error);
        CompleteOperation(*load->operation);
        return load->operation;
    }
    load->unloading = Ref<Scene>(scene);
    load->path = scene.Path();
    loads.push_back(load);
    return load->operation;
}

// Moves the whole tree, since only roots belong to a scene's root list; passing a child keeps its
// root and siblings too.
void SceneRuntime::KeepAcrossLoads(SceneObject& object)
{
    SceneRuntime& runtime = *this;
    SceneObject& root = object.GetTransform().Root().Owner();
    if (root.IsTemplate()) {
        Log::Error("scene", "{}: a template's object cannot be kept across loads", root.DebugName());
        return;
    }
    if (runtime.keptScene == nullptr) {
        // Made without NewScene, so it never enters `scenes`: single-mode loads do not dispose of
        // it, and it is not counted or found by name.
        runtime.keptScene = new Scene("KeptAcrossLoads", "");
        runtime.keptScene->_loaded = true;
    }
    if (root._scene == runtime.keptScene)
        return;
    runtime.RemoveRoot(root);
    runtime.SetSceneOf(root, runtime.keptScene);
    runtime.AddRoot(*runtime.keptScene, root, runtime.keptScene->_roots.size());
    runtime.Refresh(root);
}

}  // namespace Detail

namespace SceneManager {

using Detail::SceneRuntime;

Scene& ActiveScene()
{
    return SceneRuntime::Get().EnsureActiveScene();
}

bool SetActiveScene(Scene& scene)
{
    return SceneRuntime::Get().SetActiveScene(scene);
}

Scene& CreateScene(std::string name)
{
    return SceneRuntime::Get().CreateScene(std::move(name));
}

// Includes scenes still being built, so it can exceed the number of loaded ones.
std::size_t SceneCount()
{
    return SceneRuntime::Get().scenes.size();
}

// Disposing of a scene shifts the later indexes down by one.
Scene& SceneAt(std::size_t index)
{
    const auto& scenes = SceneRuntime::Get().scenes;
    if (index >= scenes.size())
        throw std::out_of_range(fmt::format("no scene at {}", index));
    return *scenes[index];
}

// The first match in creation order wins, and it may still be building.
Ref<Scene> FindScene(std::string_view nameOrPath)
{
    for (Scene* scene : SceneRuntime::Get().scenes)
        if (scene->Name() == nameOrPath || (!scene->Path().empty() && scene->Path() == nameOrPath))
            return Ref<Scene>(*scene);
    return {};
}

Scene& LoadScene(std::string_view nameOrPath, LoadSceneMode mode)
{
    return SceneRuntime::Get().LoadSceneNow(nameOrPath, mode);
}

Scene& LoadScene(const SceneReference& scene, LoadSceneMode mode)
{
    return LoadScene(scene.path, mode);
}

// Reads nothing yet: a missing file shows up later as an error on the operation, not as an
// exception here.
Ref<SceneOperation> LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode)
{
    auto load = std::make_shared<Detail::SceneLoad>();
    load->operation = MakeShared<SceneOperation>();
    load->path = Detail::SceneContentPath(nameOrPath);
    load->mode = mode;
    SceneRuntime::Get().loads.push_back(load);
    return load->operation;
}

Ref<SceneOperation> LoadSceneAsync(const SceneReference& scene, LoadSceneMode mode)
{
    return LoadSceneAsync(scene.path, mode);
}

bool CancelLoad(SceneOperation& operation)
{
    return SceneRuntime::Get().CancelLoad(operation);
}

std::size_t CancelPendingLoads(LoadSceneMode mode)
{
    SceneRuntime& runtime = SceneRuntime::Get();
    // Taken first: a listener of a cancelled operation may ask for another load.
    std::vector<Ref<SceneOperation>> pending;
    for (const std::shared_ptr<Detail::SceneLoad>& load : runtime.loads)
        if (load->stage != Detail::SceneLoad::Stage::Done && load->unloading.IsEmpty() && load->mode == mode)
            pending.push_back(load->operation);
    std::size_t cancelled = 0;
    // A listener may have finished or cancelled a later entry meanwhile; CancelLoad then returns
    // false and it is not counted.
    for (const Ref<SceneOperation>& operation : pending)
        if (operation && runtime.CancelLoad(*operation))
            ++cancelled;
    return cancelled;
}

Ref<SceneOperation> UnloadSceneAsync(Scene& scene)
{
    return SceneRuntime::Get().StartUnload(scene);
}

void KeepAcrossLoads(SceneObject& object)
{
    SceneRuntime::Get().KeepAcrossLoads(object);
}

Event<Scene&, LoadSceneMode>& SceneLoaded()
{
    return SceneRuntime::Get().sceneLoaded;
}

Event<Scene&>& SceneUnloaded()
{
    return SceneRuntime::Get().sceneUnloaded;
}

Event<Ref<Scene>, Ref<Scene>>& ActiveSceneChanged()
{
    return SceneRuntime::Get().activeSceneChanged;
}

}  // namespace SceneManager
}  // namespace Engine
