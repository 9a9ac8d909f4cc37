/*
 * Describes three empty components, with no fields or methods to bind.
 */
#include "client/components/authoring_tools.h"

#include "engine/base/describe.h"

DESCRIBE(Korvane::CreateMeshRendererFromSkinnedMesh, Engine::Component);
DESCRIBE(Korvane::PivotHighlighter, Engine::Component);
DESCRIBE(Korvane::TransformArrowDrawer, Engine::Component);
