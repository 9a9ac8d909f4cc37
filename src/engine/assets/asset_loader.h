#pragma once

#include "engine/base/object.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace Engine {

/// Ends a catalog-owned object with Dispose rather than delete.
struct DisposeObject {
    void operator()(Object* object) const noexcept { Dispose(*object); }
};
using OwnedObject = std::unique_ptr<Object, DisposeObject>;

/// Turns one kind of file (".glb", ".png", ".wav") into an object; registered with the catalog by extension by the
/// module that understands the format. Runs on the main thread. Throws to fail; the catalog reports it as an
/// AssetError naming the file.
class AssetLoader {
public:
    virtual ~AssetLoader() = default;
    virtual OwnedObject Load(const std::filesystem::path& file, std::string_view key) = 0;
    /// What stands in for a file of this kind that cannot be read where content names it (a silent sound, a marker
    /// model), so that one damaged file does not fail the scene or data that names it. Null: the failure stands.
    virtual OwnedObject StandIn(std::string_view key)
    {
        (void)key;
        return nullptr;
    }
};

}  // namespace Engine
