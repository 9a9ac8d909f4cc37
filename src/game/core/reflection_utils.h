#pragma once

#include "engine/base/type.h"

#include <memory>
#include <typeindex>
#include <unordered_set>
#include <vector>

namespace Korvane {

/// The base of every marker attached to a described field or type (named apart from the character attribute data,
/// Korvane::Attribute). Markers are attached at start-up beside the class's DESCRIBE with
/// ReflectionUtils::AddFieldAttribute / AddTypeAttribute, and only read afterwards.
class ReflectionAttribute {
public:
    virtual ~ReflectionAttribute() = default;
};

/// One hit of the field search by type.
struct FieldSourceInfo {
    const Engine::FieldInfo* Field = nullptr;
    Engine::Instance Source;
};

/// One hit of the field search by attribute.
template <class T>
struct FieldAttributeInfo {
    const Engine::FieldInfo* Field = nullptr;
    Engine::Instance Source;
    std::shared_ptr<const T> AttributeInstance;
};

namespace ReflectionUtils {

/// The fields of the class and then of each base in turn, each level's in the order its DESCRIBE lists them.
std::vector<const Engine::FieldInfo*> GetAllFields(const Engine::TypeInfo& type);

void AddFieldAttribute(const Engine::TypeInfo& type, std::string_view fieldName,
                       std::shared_ptr<const ReflectionAttribute> attribute);
void AddTypeAttribute(const Engine::TypeInfo& type, std::shared_ptr<const ReflectionAttribute> attribute);
/// The attributes declared on the field itself, in the order added.
std::span<const std::shared_ptr<const ReflectionAttribute>> FieldAttributes(const Engine::FieldInfo& field);
/// The type's own attributes, and with `inherit` those of its bases after them.
std::vector<std::shared_ptr<const ReflectionAttribute>> TypeAttributes(const Engine::TypeInfo& type, bool inherit);

template <class T>
bool HasAttribute(const Engine::FieldInfo& field, bool /*inherit: fields carry their own only*/ = false)
{
    for (const std::shared_ptr<const ReflectionAttribute>& attribute : FieldAttributes(field))
        if (dynamic_cast<const T*>(attribute.get()) != nullptr)
            return true;
    return false;
}
template <class T>
bool HasAttribute(const Engine::TypeInfo& type, bool inherit)
{
    for (const std::shared_ptr<const ReflectionAttribute>& attribute : TypeAttributes(type, inherit))
        if (dynamic_cast<const T*>(attribute.get()) != nullptr)
            return true;
    return false;
}

/// Whether objects of the type implement T. Pitfall: answered by making one, so only described Object classes that
/// can be made answer true; an abstract class answers false.
template <class T>
bool HasInterface(const Engine::TypeInfo& type)
{
    if (type.IsAbstract() || !type.IsObject())
        return false;
    Engine::Ref<Engine::Object> made = type.NewShared();
    return made.As<T>() != nullptr;
}

namespace Detail {
using FieldVisitor = bool (*)(void* state, const Engine::FieldInfo& field, Engine::Instance source);
/// Walks the object graph below `instance`: each object once (by address), texts never entered. For every field,
/// in GetAllFields order, `visit` says whether the field is a hit; hits are not entered, other fields are: records,
/// held subclasses, live references, and the elements of lists and map values.
void Walk(Engine::Instance instance, FieldVisitor visit, void* state, std::unordered_set<const void*>& visited);
}  // namespace Detail

/// Every field below `instance` that carries a T, with the object holding it; tagged fields are not entered.
template <class T>
void FindFieldsWithAttributeRecursive(Engine::Instance instance, std::vector<FieldAttributeInfo<T>>& matchingFields,
                                      std::unordered_set<const void*>* visited = nullptr)
{
    if (!instance)
        return;
    std::unordered_set<const void*> own;
    auto* list = &matchingFields;
    Detail::Walk(
        instance,
        [](void* state, const Engine::FieldInfo& field, Engine::Instance source) {
            for (const std::shared_ptr<const ReflectionAttribute>& attribute : FieldAttributes(field))
                if (auto cast = std::dynamic_pointer_cast<const T>(attribute)) {
                    static_cast<std::vector<FieldAttributeInfo<T>>*>(state)->push_back({&field, source, cast});
                    return true;
                }
            return false;
        },
        list, visited != nullptr ? *visited : own);
}
template <class T>
std::vector<FieldAttributeInfo<T>> FindFieldsWithAttribute(Engine::Instance instance)
{
    std::vector<FieldAttributeInfo<T>> found;
    FindFieldsWithAttributeRecursive<T>(instance, found);
    return found;
}
/// Every field below `instance` whose declared type (a record, held subclass or reference) derives from
/// `targetType`, the type itself excluded, with the object holding it; such fields are not entered. A list field is
/// listed once per element whose own class is exactly `targetType`; its other elements are searched.
void FindFieldsOfTypeRecursive(Engine::Instance instance, const Engine::TypeInfo& targetType,
                               std::vector<FieldSourceInfo>& matchingFields,
                               std::unordered_set<const void*>* visited = nullptr);
template <class T>
std::vector<FieldSourceInfo> FindFieldsOfType(Engine::Instance instance)
{
    std::vector<FieldSourceInfo> found;
    FindFieldsOfTypeRecursive(instance, Engine::TypeOf<T>(), found);
    return found;
}

}  // namespace ReflectionUtils

}  // namespace Korvane
