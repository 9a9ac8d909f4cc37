/*
 * Converts and copies composite fields: enums, lists, maps, optionals, described records, owned
 * subclasses, object references and authored events. The base classes hold the walk over the data
 * and reach the concrete storage through type-erased hooks such as At, Slot, ForEach and Held,
 * then pass each part on to the Element or Key codec. The context travels along and decides how
 * strict a read is and how references turn into keys and back. Copies that empty their target
 * before filling it first return if target and source are the same object.
 */
#include "engine/base/authored_event.h"
#include "engine/base/codec.h"
#include "engine/base/object_copy.h"
#include "engine/base/object_io.h"

#include <fmt/core.h>

#include <charconv>
#include <mutex>
#include <unordered_map>

namespace Engine {
namespace {

[[noreturn]] void FailContainerKind(ReadContext& context, std::string_view wanted, const Value& value)
{
    context.Fail(fmt::format("expected {}, got {}", wanted, DescribeKind(value.Kind())));
}

// A map key as it appears in a record's member name.
Value MapKeyFromText(const Codec& keyCodec, const std::string& text)
{
    // A key arrives as text, but a numeric key codec wants a number. For Plain codecs the text
    // becomes a number only if all of it parses: "12" gives 12, while "2024-01-01" stops at the
    // dash and stays text, as the date codec needs.
    if (keyCodec.Kind() == FieldKind::Plain) {
        std::int64_t signedValue = 0;
        const char* end = text.data() + text.size();
        if (auto [ptr, error] = std::from_chars(text.data(), end, signedValue); error == std::errc() && ptr == end)
            return Value(signedValue);
        // Reached when the signed parse fails, for instance by overflow: "18446744073709551615" is
        // too large for std::int64_t but fits here.
        std::uint64_t unsignedValue = 0;
        if (auto [ptr, error] = std::from_chars(text.data(), end, unsignedValue); error == std::errc() && ptr == end)
            return Value(unsignedValue);
    }
    return Value(text);
}

// Turns a written key into a member name. Integers print as plain decimals, the form that
// MapKeyFromText parses back.
std::string MapKeyToText(const Value& key)
{
    switch (key.Kind()) {
        case ValueKind::String:
            return *key.TryString();
        case ValueKind::Int:
            return fmt::format("{}", key.AsInt64());
        case ValueKind::UInt:
            return fmt::format("{}", key.AsUInt64());
        case ValueKind::Double:
            return fmt::format("{}", key.AsDouble());
        case ValueKind::Bool:
            return key.AsBool() ? "true" : "false";
        default:
            return {};
    }
}

// Has three outcomes: an object to store, null to store, or `assign` set to false, which tells the
// caller to leave the field alone. Callers must check the flag, as the returned pointer is null in
// the last two cases.
Ref<Object> ResolveReferenceKey(const Value& value, ReadContext& context, bool& assign)
{
    assign = true;
    if (value.IsNull())
        return nullptr;
    const std::string* key = value.TryString();
    if (key == nullptr)
        FailContainerKind(context, "a reference", value);
    if (key->empty())
        return nullptr;
    ReferenceResolver* resolver = context.Resolver();
    // Without a resolver a key cannot be judged right or wrong, so a lenient read keeps the
    // field's present value instead of clearing it.
    if (resolver == nullptr) {
        if (context.IsStrict())
            context.Fail(fmt::format("cannot resolve '{}' here: no references can be read", *key));
        assign = false;
        return nullptr;
    }
    // An unknown key fails in strict mode. In lenient mode null is returned with `assign` still
    // true, so the field is cleared.
    Ref<Object> found = resolver->Resolve(*key);
    if (!found && context.IsStrict())
        context.Fail(fmt::format("no such {} '{}'", resolver->Noun(), *key));
    return found;
}

Value WriteReferenceKey(const Ref<Object>& target, WriteContext& context)
{
    if (!target || context.Resolver() == nullptr)
        return Value();
    std::string key = context.Resolver()->KeyOf(*target);
    // An object without a key is written like a null reference; ResolveReferenceKey reads an empty
    // key as null as well.
    if (key.empty())
        return Value();
    return Value(std::move(key));
}

}  // namespace

namespace Detail {

// Accepts a name, a number written as text, or a number. Names are tried first, with exact case in
// strict mode and any case otherwise.
std::int64_t ReadEnumValue(const EnumInfo& info, const Value& value, ReadContext& context)
{
    if (const std::string* name = value.TryString()) {
        const auto found = context.IsStrict() ? info.ValueOf(*name) : info.ValueOfIgnoreCase(*name);
        if (found)
            return *found;
        std::int64_t number = 0;
        const char* end = name->data() + name->size();
        // The whole text has to be a number. Strict mode also demands that the enum defines it,
        // while a lenient read lets an undefined number through, the same rule as for real numbers
        // below.
        if (auto [ptr, error] = std::from_chars(name->data(), end, number);
            error == std::errc() && ptr == end && (!context.IsStrict() || info.IsDefined(number)))
            return number;
        context.Fail(fmt::format("no value '{}' in {}", *name, info.FullName()));
    }
    const auto number = value.TryInt64();
    if (!number)
        FailContainerKind(context, fmt::format("a name of {}", info.FullName()), value);
    if (context.IsStrict() && !info.IsDefined(*number))
        context.Fail(fmt::format("no value {} in {}", *number, info.FullName()));
    return *number;
}

Value WriteEnumValue(const EnumInfo& info, std::int64_t value, WriteContext& context)
{
    // Names are used only in Content mode. A value that has no name falls through and is written
    // as its number in every mode.
    if (context.Mode() == ReadMode::Content)
        if (const std::string_view name = info.NameOf(value); !name.empty())
            return Value(name);
    return Value(value);
}

void ListCodecBase::Read(void* target, const Value& value, ReadContext& context) const
{
    if (!value.IsArray())
        FailContainerKind(context, "a list", value);
    const Value::Array& elements = value.AsArray();
    // Shrinking to zero first discards the old elements, so each slot starts from its default.
    // Without it, reading [1, null] over [5, 6] in lenient mode would leave the old 6 in place of
    // the null.
    Resize(target, 0);
    Resize(target, elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        ReadContext::Step step(context, i);
        // For subclass and reference elements null is a real value that their codec must see in
        // order to clear the slot. In strict mode each null goes to the element codec, which may
        // reject it, as the integer codec does.
        if (elements[i].IsNull() && !context.IsStrict() && Element()->Kind() != FieldKind::Subclass &&
            Element()->Kind() != FieldKind::Reference)
            continue;  // a null element keeps its default
        Element()->Read(At(target, i), elements[i], context);
    }
}

Value ListCodecBase::Write(const void* source, WriteContext& context) const
{
    Value list = Value::MakeArray();
    Value::Array& elements = list.MutableArray();
    const std::size_t size = Size(source);
    elements.reserve(size);
    // At only takes a mutable address; the elements are just read through it.
    void* mutableSource = const_cast<void*>(source);
    for (std::size_t i = 0; i < size; ++i) {
        const void* element = At(mutableSource, i);
        // An absent element still takes up an entry, so the others keep their index.
        elements.push_back(Element()->IsAbsent(element) ? Value() : Element()->Write(element, context));
    }
    return list;
}

void ListCodecBase::Copy(void* target, const void* source, CopyContext& context) const
{
    // Resizing the target to zero would destroy the source if both were the same list.
    if (target == source)
        return;
    const std::size_t size = Size(source);
    Resize(target, 0);
    Resize(target, size);
    void* mutableSource = const_cast<void*>(source);
    for (std::size_t i = 0; i < size; ++i)
        Element()->Copy(At(target, i), At(mutableSource, i), context);
}

// std::vector<bool> packs its elements into bits, so there is no bool address to hand to an
// element codec. This codec therefore works through a local bool or by value instead of using
// ListCodecBase.
BoolListCodec::BoolListCodec() : Codec(FieldKind::List, typeid(std::vector<bool>), &CodecFor<bool>()) {}

void BoolListCodec::Read(void* target, const Value& value, ReadContext& context) const
{
    if (!value.IsArray())
        FailContainerKind(context, "a list", value);
    auto& list = *static_cast<std::vector<bool>*>(target);
    list.assign(value.Size(), false);
    for (std::size_t i = 0; i < value.Size(); ++i) {
        ReadContext::Step step(context, i);
        bool element = false;
        // In lenient mode a null leaves the local at false; in strict mode it goes to the bool
        // codec.
        if (!value[i].IsNull() || context.IsStrict())
            Element()->Read(&element, value[i], context);
        list[i] = element;
    }
}

Value BoolListCodec::Write(const void* source, WriteContext&) const
{
    Value list = Value::MakeArray();
    for (const bool element : *static_cast<const std::vector<bool>*>(source))
        list.Push(Value(element));
    return list;
}

void BoolListCodec::Copy(void* target, const void* source, CopyContext&) const
{
    *static_cast<std::vector<bool>*>(target) = *static_cast<const std::vector<bool>*>(source);
}

void MapCodecBase::Read(void* target, const Value& value, ReadContext& context) const
{
    if (!value.IsObject())
        FailContainerKind(context, "a record of entries", value);
    Clear(target);
    for (const auto& [name, member] : value.AsObject()) {
        ReadContext::Step step(context, name);
        // The key type is unknown here, so MakeKey supplies a key inside a std::any and KeyAddress
        // gives the key codec the address to read into.
        std::any key = MakeKey();
        Key()->Read(KeyAddress(key), MapKeyFromText(*Key(), name), context);
        // A null member adds no entry at all in lenient mode, for reference and subclass elements
        // too, unlike in a list. The key has been read by then, so a malformed key still fails.
        if (member.IsNull() && !context.IsStrict())
            continue;
        Element()->Read(Slot(target, KeyAddress(key)), member, context);
    }
}

Value MapCodecBase::Write(const void* source, WriteContext& context) const
{
    // The callback given to ForEach has no captures, so everything it needs travels through the
    // untyped pointer to this struct.
    struct State {
        const MapCodecBase* codec;
        WriteContext* context;
        Value record;
    } state{this, &context, Value::MakeObject()};
    ForEach(
        source,
        [](void* raw, const void* key, const void* value) {
            auto& s = *static_cast<State*>(raw);
            const std::string name = MapKeyToText(s.codec->Key()->Write(key, *s.context));
            s.record.Set(name,
                         s.codec->Element()->IsAbsent(value) ? Value() : s.codec->Element()->Write(value, *s.context));
        },
        &state);
    // The record is a member of a local, which the language does not move from on return by
    // itself; without std::move the whole record would be copied.
    return std::move(state.record);
}

void MapCodecBase::Copy(void* target, const void* source, CopyContext& context) const
{
    if (target == source)
        return;
    struct State {
        const MapCodecBase* codec;
        CopyContext* context;
        void* target;
    } state{this, &context, target};
    Clear(target);
    ForEach(
        source,
        [](void* raw, const void* key, const void* value) {
            auto& s = *static_cast<State*>(raw);
            // The source key is const and stays with its own map, so a new key is made and filled
            // through the key codec before Slot looks up the place for its value.
            std::any copiedKey = s.codec->MakeKey();
            s.codec->Key()->Copy(s.codec->KeyAddress(copiedKey), key, *s.context);
            s.codec->Element()->Copy(s.codec->Slot(s.target, s.codec->KeyAddress(copiedKey)), value, *s.context);
        },
        &state);
}

void OptionalCodecBase::Read(void* target, const Value& value, ReadContext& context) const
{
    if (value.IsNull()) {
        Reset(target);
        return;
    }
    // Emplace comes first because the element codec needs the address of an existing object to
    // read into.
    Element()->Read(Emplace(target), value, context);
}

Value OptionalCodecBase::Write(const void* source, WriteContext& context) const
{
    const void* held = Held(source);
    return held == nullptr ? Value() : Element()->Write(held, context);
}

void OptionalCodecBase::Copy(void* target, const void* source, CopyContext& context) const
{
    if (target == source)
        return;
    const void* held = Held(source);
    // Emptying the target matters here, or it would keep an old value that the source does not
    // have.
    if (held == nullptr)
        Reset(target);
    else
        Element()->Copy(Emplace(target), held, context);
}

// The answer depends on whether the type is described: until Type finds a description the codec
// reports Opaque, afterwards Record.
FieldKind RecordCodecBase::Kind() const noexcept
{
    return Type() != nullptr ? FieldKind::Record : FieldKind::Opaque;
}

const TypeInfo* RecordCodecBase::Type() const
{
    // Only a successful lookup is kept. A null result is looked up again on the next call, so a
    // type described later is still found.
    if (_type == nullptr)
        _type = Types::Find(CppType());
    return _type;
}

// Read, Write and Copy go through this check, so using a record without a description throws
// TypeError, whereas Kind and Type merely report that it is missing.
const TypeInfo& RecordCodecBase::Described() const
{
    if (const TypeInfo* type = Type())
        return *type;
    throw TypeError(fmt::format("type {} is not described", CppType().name()));
}

void RecordCodecBase::Read(void* target, const Value& value, ReadContext& context) const
{
    ReadFields(Instance{target, &Described()}, value, context);
}

Value RecordCodecBase::Write(const void* source, WriteContext& context) const
{
    // Instance holds a mutable address, hence the cast; the source is meant to be read only.
    return WriteFields(Instance{const_cast<void*>(source), &Described()}, context);
}

void RecordCodecBase::Copy(void* target, const void* source, CopyContext& context) const
{
    const TypeInfo& type = Described();
    CopyFields(Instance{target, &type}, Instance{const_cast<void*>(source), &type}, context);
}

// Looks up the declared base type, not the type of the object held, which may be derived from it.
const TypeInfo* SubclassCodecBase::Type() const
{
    return Types::Find(_baseType);
}

void SubclassCodecBase::Read(void* target, const Value& value, ReadContext& context) const
{
    if (value.IsNull()) {
        Reset(target);
        return;
    }
    const TypeInfo* base = Type();
    if (base == nullptr)
        throw TypeError(fmt::format("type {} is not described", _baseType.name()));
    const Instance made = ReadNew(*base, value, context);
    // The new object's address is that of its own type. With multiple inheritance the base part
    // can lie at an offset inside it, so the address must be converted before Adopt gets it.
    Adopt(target, made.type->Upcast(made.address, *base));
}

Value SubclassCodecBase::Write(const void* source, WriteContext& context) const
{
    const Instance held = HeldInstance(source);
    return held ? WriteWithType(held, context) : Value();
}

void SubclassCodecBase::Copy(void* target, const void* source, CopyContext& context) const
{
    if (target == source)
        return;
    const Instance held = HeldInstance(source);
    if (!held) {
        Reset(target);
        return;
    }
    const TypeInfo* base = Type();
    // Copies by the held object's actual type, so a derived object is not cut down to its base.
    const Instance copy = CopyNew(held, context);
    Adopt(target, base != nullptr ? copy.type->Upcast(copy.address, *base) : copy.address);
}

void ReferenceCodecBase::Read(void* target, const Value& value, ReadContext& context) const
{
    bool assign = false;
    const Ref<Object> found = ResolveReferenceKey(value, context, assign);
    // The reference could not be judged, so the field keeps what it holds.
    if (!assign)
        return;
    // Assign returns false if the object's type does not fit the field. The message dereferences
    // `found`, so Assign has to accept null.
    if (!Assign(target, found)) {
        const TypeInfo* wanted = Type();
        context.Fail(fmt::format("'{}' is a {}, not a {}", value.AsString(), TypeOf(*found).FullName(),
                                 wanted != nullptr ? wanted->FullName() : std::string_view("fitting object")));
    }
}

Value ReferenceCodecBase::Write(const void* source, WriteContext& context) const
{
    return WriteReferenceKey(Held(source), context);
}

void ReferenceCodecBase::Copy(void* target, const void* source, CopyContext& context) const
{
    const Ref<Object> held = Held(source);
    // Stores the object that the copy context substitutes for the held one. If that one does not
    // fit the field's type, the original reference is kept.
    if (!Assign(target, context.Remap(held)))
        Assign(target, held);
}

bool ReferenceCodecBase::IsAbsent(const void* source) const
{
    return !Held(source);
}

namespace {

// Bindings are written as [{"target": key, "operation": name, "value": constant}], "value" only for a constant.
class AuthoredEventCodecImpl final : public Codec {
public:
    // `toBase` turns the address of the concrete event into that of its AuthoredEventBase part.
    // The concrete type is not known here, so a direct cast from void* could not adjust the
    // address.
    AuthoredEventCodecImpl(AuthoredEventBase* (*toBase)(void*), std::type_index cppType)
        : Codec(FieldKind::Event, cppType), _toBase(toBase)
    {}

    void Read(void* target, const Value& value, ReadContext& context) const override
    {
        AuthoredEventBase& event = *_toBase(target);
        if (!value.IsArray())
            FailContainerKind(context, "a list of bindings", value);
        // The list replaces the existing bindings; without this, reading twice would bind
        // everything twice.
        event.ClearBindings();
        for (std::size_t i = 0; i < value.Size(); ++i) {
            ReadContext::Step step(context, i);
            const Value& entry = value[i];
            if (!entry.IsObject())
                FailContainerKind(context, "a binding record", entry);
            EventBinding binding;
            for (const auto& [name, member] : entry.AsObject()) {
                // Member names must match exactly in strict mode. A lenient read also takes
                // "Target" for "target" and skips names it does not know.
                const auto is = [&](std::string_view wanted) {
                    return context.IsStrict() ? name == wanted : Detail::EqualsIgnoreAsciiCase(name, wanted);
                };
                if (is("target")) {
                    ReadContext::Step memberStep(context, name);
                    bool assign = false;
                    // The flag can be ignored because the binding is new: when there is nothing to
                    // assign the function returns null, so the target is simply empty.
                    binding.target = ResolveReferenceKey(member, context, assign);
                } else if (is("operation")) {
                    if (!member.IsString()) {
                        ReadContext::Step memberStep(context, name);
                        FailContainerKind(context, "an operation name", member);
                    }
                    binding.operation = *member.TryString();
                } else if (is("value"))
                    binding.constant = member;
                else if (context.IsStrict())
                    context.Fail(fmt::format("no member `{}` in an event binding", name));
            }
            // Required in both modes, and an empty name counts as missing.
            if (binding.operation.empty())
                context.Fail("a binding names no operation");
            event.Bind(std::move(binding), context);
        }
    }

    Value Write(const void* source, WriteContext& context) const override
    {
        const AuthoredEventBase& event = *_toBase(const_cast<void*>(source));
        Value list = Value::MakeArray();
        for (const EventBinding& binding : event.Bindings()) {
            Value entry = Value::MakeObject();
            // The target is written even when it is null or has no key, so the entry then carries
            // an empty Value there.
            entry.Set("target", WriteReferenceKey(binding.target, context));
            entry.Set("operation", Value(binding.operation));
            if (binding.constant)
                entry.Set("value", *binding.constant);
            list.Push(std::move(entry));
        }
        return list;
    }

    void Copy(void* target, const void* source, CopyContext& context) const override
    {
        if (target == source)
            return;
        AuthoredEventBase& copy = *_toBase(target);
        const AuthoredEventBase& original = *_toBase(const_cast<void*>(source));
        copy.ClearBindings();
        // Targets go through Remap so that the copied event refers to the objects the context
        // substitutes; the operation and constant are taken over unchanged.
        for (const EventBinding& binding : original.Bindings())
            copy.Bind(EventBinding{context.Remap(binding.target), binding.operation, binding.constant});
    }

    bool IsAbsent(const void* source) const override { return !_toBase(const_cast<void*>(source))->HasBindings(); }

private:
    AuthoredEventBase* (*_toBase)(void*);
};

}  // namespace

// Keeps one codec per event type, created on first request. The first `toBase` given for a type is
// the one kept, so callers must pass an equivalent function each time. Entries are never removed,
// which keeps the returned reference valid after the lock is released.
const Codec& AuthoredEventCodec(AuthoredEventBase* (*toBase)(void*), std::type_index cppType)
{
    static std::mutex lock;
    static std::unordered_map<std::type_index, std::unique_ptr<AuthoredEventCodecImpl>> codecs;
    const std::lock_guard guard(lock);
    auto& codec = codecs[cppType];
    if (!codec)
        codec = std::make_unique<AuthoredEventCodecImpl>(toBase, cppType);
    return *codec;
}

void FailOpaque(ReadContext& context, std::type_index type)
{
    // The text of type.name() is up to the compiler, so the message can differ between platforms.
    context.Fail(fmt::format("a {} cannot be read from content", type.name()));
}

}  // namespace Detail

}  // namespace Engine
