/*
 * Walks the described fields of an object graph, gathers those that match a class, and keeps the
 * markers attached to fields and types. Detail::Walk asks a visitor about each field of an
 * instance; a field the visitor declines goes to WalkValue, which finds the objects inside the
 * value and calls Walk on them, so the two recurse into each other. One set of visited addresses
 * is passed by reference through the whole recursion and ends it on cycles. The markers sit in one
 * process-wide table keyed by descriptor address, which is filled and read without a lock.
 */
#include "game/core/reflection_utils.h"

#include "engine/base/codec.h"

#include <unordered_map>

namespace Korvane::ReflectionUtils {

namespace reflection_utils {

// Keyed by the address of the descriptor, not by name, so a lookup must use the same FieldInfo or
// TypeInfo object that the marker was attached to.
struct Attributes {
    std::unordered_map<const Engine::FieldInfo*, std::vector<std::shared_ptr<const ReflectionAttribute>>> fields;
    std::unordered_map<const Engine::TypeInfo*, std::vector<std::shared_ptr<const ReflectionAttribute>>> types;
};

// The table is built on the first call, so a registration that runs during static initialisation
// of another source finds it ready, whatever the order.
Attributes& TheAttributes()
{
    static Attributes attributes;
    return attributes;
}

// Declared ahead because WalkElements and WalkValue call each other for nested containers.
void WalkValue(void* address, const Engine::Codec& codec, Detail::FieldVisitor visit, void* state,
               std::unordered_set<const void*>& visited);

// Enters list elements by index and map values through ForEach; map keys are not walked. The list
// size is read once before the loop, so a visitor must not shrink the list it is called under.
void WalkElements(void* address, const Engine::Codec& codec, Detail::FieldVisitor visit, void* state,
                  std::unordered_set<const void*>& visited)
{
    const Engine::Codec* element = codec.Element();
    if (element == nullptr)
        return;
    if (const auto* list = dynamic_cast<const Engine::Detail::ListCodecBase*>(&codec)) {
        const std::size_t size = list->Size(address);
        for (std::size_t i = 0; i < size; ++i)
            WalkValue(list->At(address, i), *element, visit, state, visited);
    } else if (const auto* map = dynamic_cast<const Engine::Detail::MapCodecBase*>(&codec)) {
        // The callback is a lambda without captures, so what it needs travels through the raw
        // pointer. The context points at this call's locals and is valid only until the call
        // returns.
        struct Context {
            const Engine::Codec* element;
            Detail::FieldVisitor visit;
            void* state;
            std::unordered_set<const void*>* visited;
        } context{element, visit, state, &visited};
        map->ForEach(
            address,
            [](void* raw, const void*, const void* value) {
                auto& c = *static_cast<Context*>(raw);
                WalkValue(const_cast<void*>(value), *c.element, c.visit, c.state, *c.visited);
            },
            &context);
    }
}

// Chooses how to enter a value by its kind. A record lies in place and is walked with its declared
// type, while a held subclass or a referenced object is walked with the class it really has, so
// fields added by a derived class are reached too.
void WalkValue(void* address, const Engine::Codec& codec, Detail::FieldVisitor visit, void* state,
               std::unordered_set<const void*>& visited)
{
    switch (codec.Kind()) {
        case Engine::FieldKind::Record:
            if (const Engine::TypeInfo* type = codec.Type())
                Detail::Walk({address, type}, visit, state, visited);
            break;
        case Engine::FieldKind::Subclass:
            if (const auto* holder = dynamic_cast<const Engine::Detail::SubclassCodecBase*>(&codec))
                Detail::Walk(holder->HeldInstance(address), visit, state, visited);
            break;
        case Engine::FieldKind::Reference:
            if (const auto* reference = dynamic_cast<const Engine::Detail::ReferenceCodecBase*>(&codec))
                if (Engine::Ref<Engine::Object> held = reference->Held(address)) {
                    // typeid applied to a reference yields the class of the object itself, not the
                    // declared one. An object whose class is not described is passed over, since
                    // there is no field list to walk.
                    Engine::Object& object = *held;
                    if (Engine::Types::Find(typeid(object)) != nullptr)
                        Detail::Walk(Engine::InstanceOf(object), visit, state, visited);
                }
            break;
        case Engine::FieldKind::List:
        case Engine::FieldKind::Map:
            WalkElements(address, codec, visit, state, visited);
            break;
        default:
            break;  // numbers, texts, enums and events hold no fields
    }
}

}  // namespace reflection_utils

// Returns pointers to the descriptors themselves, so OwnFields must refer to lasting storage.
// These are also the addresses by which FieldAttributes looks markers up.
std::vector<const Engine::FieldInfo*> GetAllFields(const Engine::TypeInfo& type)
{
    std::vector<const Engine::FieldInfo*> fields;
    for (const Engine::TypeInfo* level = &type; level != nullptr; level = level->Base())
        for (const Engine::FieldInfo& field : level->OwnFields())
            fields.push_back(&field);
    return fields;
}

namespace reflection_utils {

/// The object a list element holds, with its own class: a record, a held subclass or a referenced object; none for
/// an absent element and for values (numbers, texts, enums, lists).
Engine::Instance HeldElement(void* address, const Engine::Codec& codec)
{
    switch (codec.Kind()) {
        case Engine::FieldKind::Record:
            if (const Engine::TypeInfo* type = codec.Type())
                return {address, type};
            break;
        case Engine::FieldKind::Subclass:
            if (const auto* holder = dynamic_cast<const Engine::Detail::SubclassCodecBase*>(&codec))
                return holder->HeldInstance(address);
            break;
        case Engine::FieldKind::Reference:
            if (const auto* reference = dynamic_cast<const Engine::Detail::ReferenceCodecBase*>(&codec))
                if (Engine::Ref<Engine::Object> held = reference->Held(address)) {
                    Engine::Object& object = *held;
                    if (Engine::Types::Find(typeid(object)) != nullptr)
                        return Engine::InstanceOf(object);
                }
            break;
        default:
            break;
    }
    // An empty instance tells VisitForType that the element is no hit; it then hands the element
    // to WalkValue, so a list inside a list is still searched.
    return {};
}

// The state behind the visitor's void pointer. It carries the visited set because the visitor
// signature does not, and VisitForType needs the set to walk list elements itself.
struct TypeSearch {
    const Engine::TypeInfo* target;
    std::vector<FieldSourceInfo>* found;
    std::unordered_set<const void*>* visited;
};

// Returning true keeps Walk out of the field, either because it is a hit or because its elements
// were handled here; false lets Walk enter it.
bool VisitForType(void* state, const Engine::FieldInfo& field, Engine::Instance source)
{
    auto& search = *static_cast<TypeSearch*>(state);
    const Engine::FieldKind kind = field.Kind();
    if (kind == Engine::FieldKind::List) {
        // A list field is a hit once per element whose own class is exactly the target; other elements are searched.
        const Engine::Codec& codec = field.FieldCodec();
        const auto* list = dynamic_cast<const Engine::Detail::ListCodecBase*>(&codec);
        const Engine::Codec* element = codec.Element();
        if (list == nullptr || element == nullptr)
            return false;
        void* address = field.Address(source);
        const std::size_t size = list->Size(address);
        for (std::size_t i = 0; i < size; ++i) {
            void* at = list->At(address, i);
            const Engine::Instance held = HeldElement(at, *element);
            // With target T and a list holding T, T and a U derived from T, the same field and
            // source are pushed twice and U is walked. A hit is neither entered nor added to the
            // visited set, so an object held by two lists counts in both.
            if (held && held.type == search.target)
                search.found->push_back({&field, source});
            else
                WalkValue(at, *element, &VisitForType, state, *search.visited);
        }
        // True even without a hit: the elements have been walked already, and false would make
        // Walk enter the ones counted as hits.
        return true;
    }
    if (kind != Engine::FieldKind::Record && kind != Engine::FieldKind::Subclass &&
        kind != Engine::FieldKind::Reference)
        return false;
    // Decided by the declared class alone, so an empty reference can be a hit. For target Base, a
    // field declared as a derived class is a hit, while one declared as Base itself is entered.
    const Engine::TypeInfo* declared = field.ElementType();
    if (declared == nullptr || declared == search.target || !declared->IsA(*search.target))
        return false;
    search.found->push_back({&field, source});
    return true;
}

}  // namespace reflection_utils

void FindFieldsOfTypeRecursive(Engine::Instance instance, const Engine::TypeInfo& targetType,
                               std::vector<FieldSourceInfo>& matchingFields, std::unordered_set<const void*>* visited)
{
    if (!instance)
        return;
    // Used when the caller passes no set. A caller's own set carries over between searches, and an
    // instance whose address is already in it yields nothing.
    std::unordered_set<const void*> own;
    std::unordered_set<const void*>& seen = visited != nullptr ? *visited : own;
    reflection_utils::TypeSearch search{&targetType, &matchingFields, &seen};
    Detail::Walk(instance, &reflection_utils::VisitForType, &search, seen);
}

void AddFieldAttribute(const Engine::TypeInfo& type, std::string_view fieldName,
                       std::shared_ptr<const ReflectionAttribute> attribute)
{
    // An unknown name throws here, before anything is stored. Adding the same marker twice stores
    // it twice.
    const Engine::FieldInfo* field = type.FindField(fieldName);
    if (field == nullptr)
        throw Engine::TypeError(std::string(type.FullName()) + " has no field " + std::string(fieldName));
    reflection_utils::TheAttributes().fields[field].push_back(std::move(attribute));
}

void AddTypeAttribute(const Engine::TypeInfo& type, std::shared_ptr<const ReflectionAttribute> attribute)
{
    reflection_utils::TheAttributes().types[&type].push_back(std::move(attribute));
}

// The span views the stored vector, so attaching another marker to the same field can invalidate
// it.
std::span<const std::shared_ptr<const ReflectionAttribute>> FieldAttributes(const Engine::FieldInfo& field)
{
    const auto& fields = reflection_utils::TheAttributes().fields;
    const auto found = fields.find(&field);
    if (found == fields.end())
        return {};
    return found->second;
}

std::vector<std::shared_ptr<const ReflectionAttribute>> TypeAttributes(const Engine::TypeInfo& type, bool inherit)
{
    std::vector<std::shared_ptr<const ReflectionAttribute>> result;
    const auto& types = reflection_utils::TheAttributes().types;
    // Without `inherit` the step yields null, which ends the loop after the type's own level.
    for (const Engine::TypeInfo* level = &type; level != nullptr; level = inherit ? level->Base() : nullptr)
        if (const auto found = types.find(level); found != types.end())
            result.insert(result.end(), found->second.begin(), found->second.end());
    return result;
}

namespace Detail {

void Walk(Engine::Instance instance, FieldVisitor visit, void* state, std::unordered_set<const void*>& visited)
{
    // The address is inserted before the fields are visited. If A refers to B and B back to A, the
    // second walk of A fails the insert and returns; inserting later would recurse without end.
    if (!instance || !visited.insert(instance.address).second)
        return;
    for (const Engine::FieldInfo* field : GetAllFields(*instance.type)) {
        // The visitor comes before the text test, so a text field can still be a hit by its
        // marker.
        if (visit(state, *field, instance))
            continue;
        if (field->Kind() == Engine::FieldKind::Text)
            continue;
        reflection_utils::WalkValue(field->Address(instance), field->FieldCodec(), visit, state, visited);
    }
}

}  // namespace Detail

}  // namespace Korvane::ReflectionUtils
