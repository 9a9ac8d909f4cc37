#pragma once

#include "engine/base/object_io.h"

namespace Engine {

/// Field records for patching data after it was loaded. An export holds every field by name: plain values as they
/// are, nested records as records, references as { "__TYPE": class, "__ID": key } through the resolver, and
/// "__PATCHING": true. Applying takes such a record and writes the fields it names; unknown names are skipped, and a
/// record without "__PATCHING" changes nothing.
namespace Patch {

inline constexpr std::string_view PatchingMember = "__PATCHING";
inline constexpr std::string_view TypeMember = "__TYPE";
inline constexpr std::string_view IdMember = "__ID";

Value Export(Instance source, ReferenceResolver* resolver = nullptr);
/// Returns false (and changes nothing) for a record without the patching mark. References are resolved through
/// `resolver` by their "__ID"; without one they are left unchanged. A value of the wrong shape is skipped.
bool Apply(Instance target, const Value& record, ReferenceResolver* resolver = nullptr);

}  // namespace Patch

}  // namespace Engine
