/*
 * Gives the engine's description macros the field names of small value records and of two graph
 * calculators, and the value names of three enums. The types themselves are declared in the
 * included headers, and nothing here computes anything. The names are passed as bare identifiers,
 * so a member renamed in its header has to be renamed in its list here as well.
 */
#include "engine/base/describe.h"
#include "game/core/gameplay_utils.h"
#include "game/core/graph_calculator.h"
#include "game/core/incremental_values.h"
#include "game/core/inspector_fields.h"
#include "game/core/min_max.h"
#include "game/core/movement_state.h"

namespace Korvane {

DESCRIBE_RECORD(MinMaxFloat, FIELDS(min, max));
DESCRIBE_RECORD(MinMaxInt, FIELDS(min, max));

DESCRIBE_RECORD(IncrementalFloatByLevel, FIELDS(minLevel, amountIncreaseEachLevel));
// Each Incremental record lists the same three fields, and the ByLevel record above it the same
// two. The number types differ, the names do not.
DESCRIBE_RECORD(IncrementalFloat, FIELDS(baseAmount, amountIncreaseEachLevel, amountIncreaseEachLevelByLevels));
DESCRIBE_RECORD(IncrementalIntByLevel, FIELDS(minLevel, amountIncreaseEachLevel));
DESCRIBE_RECORD(IncrementalInt, FIELDS(baseAmount, amountIncreaseEachLevel, amountIncreaseEachLevelByLevels));
DESCRIBE_RECORD(IncrementalShortByLevel, FIELDS(minLevel, amountIncreaseEachLevel));
DESCRIBE_RECORD(IncrementalShort, FIELDS(baseAmount, amountIncreaseEachLevel, amountIncreaseEachLevelByLevels));
DESCRIBE_RECORD(IncrementalMinMaxFloatByLevel, FIELDS(minLevel, amountIncreaseEachLevel));
DESCRIBE_RECORD(IncrementalMinMaxFloat, FIELDS(baseAmount, amountIncreaseEachLevel, amountIncreaseEachLevelByLevels));
DESCRIBE_RECORD(IncrementalMinMaxIntByLevel, FIELDS(minLevel, amountIncreaseEachLevel));
DESCRIBE_RECORD(IncrementalMinMaxInt, FIELDS(baseAmount, amountIncreaseEachLevel, amountIncreaseEachLevelByLevels));

// The field lists sit on the template instance, described with void in the base position. The
// named calculator below gives that instance as its base and adds no fields of its own, so the
// instance comes first.
DESCRIBE(GraphCalculator<int32_t>, void, FIELDS(minValue, maxValue, growth));
DESCRIBE(Int32GraphCalculator, GraphCalculator<int32_t>);
DESCRIBE(GraphCalculator<float>, void, FIELDS(minValue, maxValue, growth));
DESCRIBE(SingleGraphCalculator, GraphCalculator<float>);

DESCRIBE_RECORD(LayerField, FIELDS(layerIndex));
DESCRIBE_RECORD(TagField, FIELDS(tag));
DESCRIBE_RECORD(SceneAssetField, FIELDS(sceneAsset, sceneName));

DESCRIBE_ENUM(MovementState, None, Forward, Backward, Left, Right, IsGrounded, IsUnderWater, IsJump, IsTeleport, Up,
              Down, IsClimbing, IsDash, IsEvenStep, IsStarting, IsEnding);
DESCRIBE_ENUM(DirectionType2D, Down, Up, Left, Right, DownLeft, UpLeft, DownRight, UpRight);
DESCRIBE_ENUM(DimensionType, Dimension3D, Dimension2D);

}  // namespace Korvane
