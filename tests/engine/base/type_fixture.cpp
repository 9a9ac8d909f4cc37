/*
 * Registers the fixture's types with the describe macros, a derived type naming its base and a
 * FIELDS list choosing which members are described.
 */
#include "engine/base/describe.h"

#include "type_fixture.h"

namespace TypesFixture {

DESCRIBE_ENUM(Rarity, Common, Rare, Legendary);
DESCRIBE_RECORD(Stat, FIELDS(name, amount));
DESCRIBE(Part, void, FIELDS(weight));
DESCRIBE(Scope, Part, FIELDS(zoom));
DESCRIBE(Barrel, Part, FIELDS(length));
// Gives void as its base although the class derives from Engine::Object.
DESCRIBE(Item, void, FIELDS(title, price, serial, rarity, stats, counts, part, related, onUsed),
         METHODS(Use, Reset, Rename, Twice, Sum, Collect));
DESCRIBE(Weapon, Item, FIELDS(damage, ammo, clip, forged, offset, bonus));
DESCRIBE(Effect, void, FIELDS(level));

}  // namespace TypesFixture
