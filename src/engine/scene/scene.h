#pragma once

#include "engine/base/object.h"
#include "engine/base/ref.h"

#include <string>
#include <vector>

namespace Engine {

class SceneObject;

namespace Detail {
class SceneRuntime;
}

/// A set of root objects, with everything below them. SceneManager owns every scene; unloading one destroys its
/// objects and disposes it, so hold it as Ref<Scene>.
class Scene final : public Object {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene() override;

    const std::string& Name() const noexcept { return _name; }
    /// The content path it was loaded from; empty for a scene made at run time.
    const std::string& Path() const noexcept { return _path; }
    /// True once its objects are in place and woken, until it starts to unload.
    bool IsLoaded() const noexcept { return _loaded; }
    /// The scenes its file names to load beside it ("additiveScenes"). Loading this scene does not load them: a
    /// caller that wants the whole place (the network manager's online scene) loads them after it.
    const std::vector<std::string>& AdditiveScenes() const noexcept { return _additiveScenes; }
    /// The scene that was active when this one was loaded additively beside it; empty for a single load, a scene
    /// made at run time, or once that scene is gone. Services of one world (physics) are shared with it.
    Ref<Scene> LoadedBeside() const noexcept { return _loadedBeside; }

    std::size_t RootCount() const noexcept { return _roots.size(); }
    std::vector<Ref<SceneObject>> RootObjects() const;
    /// Fills `roots` (cleared first), so that a caller can reuse one list.
    void RootObjects(std::vector<Ref<SceneObject>>& roots) const;

    std::string DebugName() const override;

private:
    friend class SceneObject;
    friend class Transform;
    friend class Detail::SceneRuntime;

    Scene(std::string name, std::string path);

    std::string _name;
    std::string _path;
    bool _loaded = false;
    bool _unloading = false;
    std::vector<SceneObject*> _roots;      ///< Owned, in sibling order.
    std::vector<std::string> _heldAssets;  ///< Keys of catalog loads its objects refer to; released at unload.
    std::vector<std::string> _additiveScenes;
    Ref<Scene> _loadedBeside;
};

}  // namespace Engine
