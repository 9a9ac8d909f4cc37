#pragma once

#include "engine/animation/animation_clip.h"

#include <string>
#include <string_view>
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

/// Reads the clips of a .glb or .gltf file, or of a clip file written in content (.json: see FromJson). Throws
/// AssetLoadError naming the file when it is missing or damaged.
std::vector<Ref<AnimationClip>> FromFile(const std::string& path);

/// The clips of a content clip file: `{"clips": [{"name", "length", "curves": [{"path", "target", "times",
/// "values"}]}]}`, targets Position, Rotation (x, y, z, w) or Scale, keys linear, for objects such as screens that
/// come from no model; a clip without a length lasts to its last key. As with model clips, the controller that
/// plays them decides whether they loop. Read strictly: an unknown member, a missing name, or values that do not
/// fill every key throw std::invalid_argument naming the clip and the member.
std::vector<Ref<AnimationClip>> FromJson(std::string_view text);

}  // namespace ClipImport
}  // namespace Engine
