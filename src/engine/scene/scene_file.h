#pragma once

// Internal to the scene module: reading scene and template files (see docs/content.md).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;
class SceneObject;

namespace Detail {

/// A parsed scene file that builds its objects a step at a time into a scene that is not yet loaded (so nothing
/// wakes). Throws ContentError (naming the file and field) from any step; the caller then drops the scene.
class SceneFileBuilder {
public:
    virtual ~SceneFileBuilder() = default;
    virtual const std::string& Name() const = 0;
    /// Builds a little more; returns the fraction done, 1 when every object is made and every field read (the
    /// scene then holds the asset loads its references took).
    virtual float Step(Scene& scene) = 0;
};

/// The content path of a scene named `nameOrPath`: a path ending in ".json" is taken as it is, a bare name is
/// looked for under "scenes/".
std::string SceneContentPath(std::string_view nameOrPath);
/// Reads and parses the file. Throws ContentError when it is missing or malformed.
std::unique_ptr<SceneFileBuilder> OpenSceneFile(const std::string& contentPath);

/// The dormant object of a template file, read once and kept by the template store.
SceneObject& LoadTemplate(const std::string& contentPath);

/// Gives back catalog loads that a scene or template held (nothing when the catalog is gone) and clears the list.
void ReleaseAssets(std::vector<std::string>& keys) noexcept;

}  // namespace Detail
}  // namespace Engine
