/*
 * Walks an object graph through its type descriptions and collects fields by class. The search
 * takes a field's address and kind, asks HeldBy for the object behind it, and calls itself on that
 * object. Single fields are matched by their declared type, list elements by the class they really
 * have. The result list and the set of seen addresses are shared by the whole recursion, so
 * matches come out in depth-first field order.
 */
#include "game/instance/field_search.h"

#include "engine/base/codec.h"

namespace Korvane {

namespace field_search_cpp {

/// The object that a record, subclass or reference value holds, seen as its own class; empty when none.
Engine::Instance HeldBy(const Engine::Codec& codec, void* address)
{
    switch (codec.Kind()) {
        case Engine::FieldKind::Record:
            return codec.Type() != nullptr ? Engine::Instance{address, codec.Type()} : Engine::Instance{};
        case Engine::FieldKind::Subclass:
            return static_cast<const Engine::Detail::SubclassCodecBase&>(codec).HeldInstance(address);
        case Engine::FieldKind::Reference: {
            Engine::Ref<Engine::Object> held =
                static_cast<const Engine::Detail::ReferenceCodecBase&>(codec).Held(address);
            if (!held)
                return {};
            Engine::Object& object = *held;
            // Looked up by the object's dynamic type, so the fields of a derived class are
            // searched even when the reference is declared as its base. A class without type
            // information gives an empty instance, which ends that branch.
            const Engine::TypeInfo* type = Engine::Types::Find(typeid(object));
            return type != nullptr ? type->InstanceOf(object) : Engine::Instance{};
        }
        default:
            return {};
    }
}

}  // namespace field_search_cpp

namespace ReflectionUtils {

void FindFieldsOfTypeRecursive(Engine::Instance instance, const Engine::TypeInfo* targetType,
                               std::vector<FieldSourceInfo>& matchingFields, std::unordered_set<const void*>* visited)
{
    if (!instance || targetType == nullptr)
        return;
    std::unordered_set<const void*> own;
    // The outermost call may bring no set and then uses its own; nested calls receive this same
    // one.
    std::unordered_set<const void*>& seen = visited != nullptr ? *visited : own;
    // An address met before ends the branch, which keeps references that form a cycle from
    // recursing forever.
    if (!seen.insert(instance.address).second)
        return;
    for (const Engine::FieldInfo* field : instance.type->Fields()) {
        const Engine::Codec& codec = field->FieldCodec();
        void* address = field->Address(instance);
        const Engine::FieldKind kind = codec.Kind();
        if (kind == Engine::FieldKind::Record || kind == Engine::FieldKind::Subclass ||
            kind == Engine::FieldKind::Reference) {
            const Engine::TypeInfo* declared = codec.Type();
            // The held value plays no part in this match, so an empty reference is recorded too,
            // and a matched field is not searched further. A field declared as exactly the target
            // type falls through and has its content searched.
            if (declared != nullptr && declared != targetType && declared->IsA(*targetType)) {
                matchingFields.push_back({field, instance});
                continue;
            }
            // When nothing is held, HeldBy gives an empty instance and the nested call returns at
            // its first check.
            FindFieldsOfTypeRecursive(field_search_cpp::HeldBy(codec, address), targetType, matchingFields, &seen);
            continue;
        }
        if (kind != Engine::FieldKind::List || codec.Element() == nullptr)
            continue;
        const auto& list = static_cast<const Engine::Detail::ListCodecBase&>(codec);
        const Engine::Codec& element = *codec.Element();
        for (std::size_t i = 0; i < list.Size(address); ++i) {
            // HeldBy has no case for lists, so elements that are lists themselves come back empty
            // and are passed over.
            const Engine::Instance held = field_search_cpp::HeldBy(element, list.At(address, i));
            if (!held)
                continue;
            // Three elements of exactly the target class add the same field and owner three times;
            // an element of a derived class is searched instead.
            if (held.type == targetType)
                matchingFields.push_back({field, instance});
            else
                FindFieldsOfTypeRecursive(held, targetType, matchingFields, &seen);
        }
    }
}

}  // namespace ReflectionUtils

}  // namespace Korvane
