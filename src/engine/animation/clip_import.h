#pragma once

#include "engine/animation/animation_clip.h"

#include <string>
#include <vector>

namespace Engine {

struct ModelDescription;

namespace ClipImport {

/// The path of a model node from the model's top ("Survivor/Hips/Spine"), as clip curves name transforms made
/// from that model.
std::string NodePath(const ModelDescription& model, int node);

/// Every clip of a loaded model as a clip of curves by node path. Channels naming no node are dropped; clips do not
/// loop (glTF has no such flag: whoever plays them decides). A weights channel keys only the blend shapes it moves
/// away from the node's initial weights; the shapes it holds there are left to the game.
std::vector<Ref<AnimationClip>> FromModel(const ModelDescription& model);

/// Reads the clips of a .glb or .gltf file. Throws AssetLoadError naming the file when it is missing or damaged.
std::vector<Ref<AnimationClip>> FromFile(const std::string& path);

}  // namespace ClipImport
}  // namespace Engine
