#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Which transforms a layer may move: humanoid bone ids and transform paths (a path includes everything below it,
/// "Survivor/Hips/Spine" is the whole upper body). An empty mask masks nothing out. Authored in content.
struct BodyMask {
    std::vector<int> humanBones;
    std::vector<std::string> transformPaths;

    bool IsEmpty() const noexcept { return humanBones.empty() && transformPaths.empty(); }
    /// `humanBone` is the transform's humanoid bone id, or -1.
    bool Allows(int humanBone, std::string_view path) const;

    /// The shared empty mask.
    static const BodyMask& Blank();
};

}  // namespace Engine
