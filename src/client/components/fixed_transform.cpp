/*
 * Pins a transform's rotation or scale: two components rewrite theirs in every LateUpdate, and the
 * third writes once on waking.
 */
#include "client/components/fixed_transform.h"

#include "engine/base/describe.h"
#include "engine/scene/transform.h"

DESCRIBE(Korvane::FixRotation, Engine::Component, FIELDS(eulerAngles));
DESCRIBE(Korvane::FixScale, Engine::Component, FIELDS(scale, lossyScale));
DESCRIBE(Korvane::SetScaleOnAwake, Engine::Component, FIELDS(scale));

namespace Korvane {

void FixRotation::LateUpdate()
{
    GetTransform().SetEulerAngles(eulerAngles);
}

void FixScale::Awake()
{
    lossyScale = GetTransform().LossyScale();
}

void FixScale::LateUpdate()
{
    // With a scale of 1 and a waking world scale of 2, the local scale becomes 0.5. No axis may
    // have been 0 at waking.
    GetTransform().SetLocalScale(scale / lossyScale);
}

void SetScaleOnAwake::Awake()
{
    GetTransform().SetLocalScale(scale);
}

}  // namespace Korvane
