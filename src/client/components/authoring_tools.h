#pragma once

#include "engine/scene/component.h"

namespace Korvane {

// Components that scene authors place to help while building a level: they make a plain mesh renderer from a
// skinned one, highlight an object's pivot and draw its transform's axes in the editing tools. The game has no
// editing tools, so they do nothing while it runs; they exist so that scenes naming them load.

class CreateMeshRendererFromSkinnedMesh : public Engine::Component {};

class PivotHighlighter : public Engine::Component {};

class TransformArrowDrawer : public Engine::Component {};

}  // namespace Korvane
