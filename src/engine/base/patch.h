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

/// What a resolver may also tell an export: whether it can name objects of a class at all. A list of references to
/// a class that it cannot name (engine objects beside named data) is left out of an export, not written empty.
class NamedClasses {
public:
    virtual ~NamedClasses() = default;
    virtual bool NamesClass(const TypeInfo& type) const = 0;
};

Value Export(Instance source, ReferenceResolver* resolver = nullptr);
/// Returns false (and changes nothing) for a record without the patching mark. References are resolved through
/// `resolver` by their "__ID"; without one they are left unchanged. A value of the wrong shape is skipped.
bool Apply(Instance target, const Value& record, ReferenceResolver* resolver = nullptr);

}  // namespace Patch

}  // namespace Engine
