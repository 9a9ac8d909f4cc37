/*
 * Applies authored layer pairs to both physics worlds on waking, before any Start of the same
 * object.
 */
#include "client/components/collision_ignore.h"

#include "engine/base/describe.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"

DESCRIBE_RECORD(Korvane::CollisionIgnore::CollisionIgnoreOption, FIELDS(layer1, layer2, ignore));
DESCRIBE(Korvane::CollisionIgnore, Engine::Component, FIELDS(ignoreOptions));

namespace Korvane {

void CollisionIgnore::Awake()
{
    // An option with `ignore` false is written too, so it can turn contacts back on. For a
    // repeated pair the last option wins.
    for (const CollisionIgnoreOption& option : ignoreOptions) {
        Engine::Physics::IgnoreLayerCollision(option.layer1.LayerIndex(), option.layer2.LayerIndex(), option.ignore);
        Engine::Physics2D::IgnoreLayerCollision(option.layer1.LayerIndex(), option.layer2.LayerIndex(), option.ignore);
    }
}

}  // namespace Korvane
