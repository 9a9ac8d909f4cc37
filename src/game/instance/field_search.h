#pragma once

#include "engine/base/type.h"

#include <unordered_set>
#include <vector>

namespace Korvane {

/// A field found by the search, with the object that holds it. Neither is owned; both live as long as the graph
/// that was searched.
struct FieldSourceInfo {
    const Engine::FieldInfo* Field = nullptr;
    Engine::Instance Source;
};

namespace ReflectionUtils {

/// Appends every field below `instance` whose declared type derives from `targetType` (the type itself does not
/// count); in lists, every element whose own class is exactly `targetType` gives its field once more. Other
/// records, references and list elements are searched in turn, each object once.
void FindFieldsOfTypeRecursive(Engine::Instance instance, const Engine::TypeInfo* targetType,
                               std::vector<FieldSourceInfo>& matchingFields,
                               std::unordered_set<const void*>* visited = nullptr);

}  // namespace ReflectionUtils

}  // namespace Korvane
