#pragma once

#include "engine/base/event.h"
#include "engine/base/object.h"
#include "engine/base/ref.h"
#include "engine/base/wait.h"

#include <string>
#include <string_view>

namespace Engine {

class AssetCatalog;
class Scene;
class SceneObject;

class SceneOperation;

namespace Detail {
class SceneRuntime;
/// What a routine awaiting an operation waits for; holds the operation so it outlives the wait.
struct OperationDone {
    Ref<SceneOperation> operation;
    bool operator()() const;
};
}  // namespace Detail

enum class LoadSceneMode : std::uint8_t {
    Single,    ///< The other scenes unload when this one is activated (objects kept across loads stay).
    Additive,  ///< Beside the scenes already loaded.
};

/// An authored reference to a scene file, by content path (e.g. "scenes/harbour.json"); in content
/// `{"path": "scenes/harbour.json"}`.
struct SceneReference {
    std::string path;
};

/// A scene load or unload in progress. Progress goes from 0 to 1; a load waits at 0.9 while scene activation is
/// not allowed. `completed` is raised once, when it is done (also when it failed: then Error() says why and no
/// scene was added). Loads activate in the order they were asked for, so two loads may overlap.
class SceneOperation final : public Object {
public:
    float Progress() const noexcept { return _progress; }
    bool IsDone() const noexcept { return _done; }
    const std::string& Error() const noexcept { return _error; }
    bool AllowSceneActivation() const noexcept { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) noexcept { _allowActivation = allow; }
    /// The scene loaded or unloaded; empty until a load has made it, or after it is unloaded.
    Ref<Scene> GetScene() const { return _scene; }

    Event<SceneOperation&> completed;

    /// `co_await *operation` in a routine resumes at the first update phase after it is done (at once when it is).
    Detail::UntilAwaiter<Detail::OperationDone> operator co_await()
    {
        return Detail::UntilAwaiter<Detail::OperationDone>(Detail::OperationDone{Ref<SceneOperation>(*this)});
    }

private:
    friend class Detail::SceneRuntime;

    float _progress = 0.0f;
    bool _done = false;
    bool _allowActivation = true;
    std::string _error;
    Ref<Scene> _scene;
};

inline bool Detail::OperationDone::operator()() const
{
    return !operation || operation->IsDone();
}

/// The loaded scenes of the process. There is always an active scene (an empty one is made when needed); new objects
/// go there. Scene files are content JSON (see docs/content.md), found by name under "scenes/" or by content path.
namespace SceneManager {

Scene& ActiveScene();
/// Refused (false) for a scene that is not loaded.
bool SetActiveScene(Scene& scene);
/// A new empty scene beside the others, loaded at once. Throws std::invalid_argument when the name is taken.
Scene& CreateScene(std::string name);

std::size_t SceneCount();
/// The scenes loaded or being loaded, in load order (the one kept across loads is not among them); throws
/// std::out_of_range.
Scene& SceneAt(std::size_t index);
Ref<Scene> FindScene(std::string_view nameOrPath);

/// Loads now; the new scene is loaded and woken when this returns. Throws std::runtime_error naming the file and
/// the field when the content is bad, leaving the scenes as they were. In single mode the new scene becomes active.
Scene& LoadScene(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
Scene& LoadScene(const SceneReference& scene, LoadSceneMode mode = LoadSceneMode::Single);
/// Loads over the next frames; objects are built a few at a time, then activated together.
Ref<SceneOperation> LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
Ref<SceneOperation> LoadSceneAsync(const SceneReference& scene, LoadSceneMode mode = LoadSceneMode::Single);
/// Drops a load that has not activated yet: what it built goes without waking, and the operation completes with the
/// error "cancelled" (not logged). False, changing nothing, for a load that is done or for an unload.
bool CancelLoad(SceneOperation& operation);
/// Cancels, as CancelLoad does, every load in that mode that has not activated yet (unloads go on); returns how many.
/// For a scene change that overtakes what was asked for before it: a single load still running would replace it.
std::size_t CancelPendingLoads(LoadSceneMode mode);
/// Destroys the scene's objects (disable, then destroy callbacks) at the end of this frame; the last loaded scene
/// cannot be unloaded (refused: the operation fails with an error).
Ref<SceneOperation> UnloadSceneAsync(Scene& scene);

/// The folder that scene and template files are read from when no asset catalog is in use; "content" until set.
void SetContentDirectory(std::string directory);
const std::string& ContentDirectory();
/// Reads scene and template files from the catalog's content roots, and resolves the asset references in them
/// (content paths) through it: each scene holds one counted load of every asset it refers to until it unloads.
/// Not owned; null (or the catalog's end) goes back to the content folder, with no asset references.
void UseAssetCatalog(AssetCatalog* catalog);
/// The catalog given to UseAssetCatalog, or null.
AssetCatalog* AssetCatalogInUse();
/// The dormant object of a template file ("templates/crate.json"), read once and kept until the templates are
/// reset. Throws ContentError naming the file.
const SceneObject& LoadTemplateFile(const std::string& contentPath);

/// Moves the object's root (with everything below it) to the scene that survives single loads.
void KeepAcrossLoads(SceneObject& object);

/// Raised when a scene has been loaded and woken.
Event<Scene&, LoadSceneMode>& SceneLoaded();
/// Raised when a scene's objects are gone, just before the scene is disposed.
Event<Scene&>& SceneUnloaded();
/// (previous, now); the previous one may be empty or dead.
Event<Ref<Scene>, Ref<Scene>>& ActiveSceneChanged();

}  // namespace SceneManager
}  // namespace Engine
