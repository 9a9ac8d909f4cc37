#pragma once

#include "engine/animation/animation_clip.h"

#include <filesystem>
#include <string_view>

namespace Engine {

/// Finds clips for controllers by source: "models/survivor.glb#walk" names a clip in a model file found by the asset
/// catalog in use (so a downloaded copy comes first), else below one of the roots added here (searched in the order
/// added); a source without '#' names a clip added in code. Model files are read once and kept until Clear or the
/// process reset. Main thread only.
namespace ClipLibrary {

void AddRoot(std::filesystem::path root);
/// Makes `clip` findable under `source` (replacing an earlier one).
void Add(std::string source, Ref<AnimationClip> clip);
/// Throws AssetLoadError naming the file when it is missing or damaged, and std::invalid_argument naming the
/// source when the file has no such clip, the source names no added clip, or its path leaves the content roots.
Ref<AnimationClip> Find(std::string_view source);
/// Every clip of a model file below the roots, as Find reads it.
std::vector<Ref<AnimationClip>> ClipsOf(std::string_view file);
void Clear();

}  // namespace ClipLibrary
}  // namespace Engine
