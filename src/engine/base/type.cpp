/*
 * Keeps the run-time descriptions of classes and enums and uses them to read, write, create and
 * call C++ objects by name. Descriptions enter one process-wide registry through Register and
 * RegisterEnum, and lookups by dotted name or C++ type return pointers into it. A class joins its
 * base's fields and operations to its own in Finish, which runs the first time a member list or
 * base is asked for and closes the class to additions. Access to an object starts from an
 * Instance, is moved by Upcast to the class that declared the member, and then goes through a
 * codec, a property's getter and setter, or an invoker.
 */
#include "engine/base/type.h"
#include "engine/base/codec.h"
#include "engine/base/object_io.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace Engine {
namespace {

// The two vectors of unique_ptr own the descriptions; the maps and `order` only point at them.
// Holding each one by pointer keeps its address fixed while the vectors grow, which the maps,
// derived types and FieldInfo::_declaring rely on.
struct TypeRegistry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    // Registration order, which All() exposes as a span. A later Register can reallocate this
    // vector, so such a span must not be kept across one.
    std::vector<const TypeInfo*> order;
    std::unordered_map<std::string, const TypeInfo*> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
    std::vector<std::unique_ptr<EnumInfo>> enums;
    std::unordered_map<std::string, const EnumInfo*> enumsByName;
    std::unordered_map<std::type_index, const EnumInfo*> enumsByType;
};

// Filled during static initialisation, from many sources: made on first use.
TypeRegistry& TypeRegistryInstance()
{
    static TypeRegistry registry;
    return registry;
}

// The result is a view into `fullName` and lives no longer than its text. "Game.Items.Sword" has
// its last dot at 10, so the part from 11, "Sword", is returned; a name without a dot comes back
// whole.
std::string_view LastDottedPart(std::string_view fullName) noexcept
{
    const std::size_t dot = fullName.rfind('.');
    return dot == std::string_view::npos ? fullName : fullName.substr(dot + 1);
}

}  // namespace

std::string_view FieldKindName(FieldKind kind) noexcept
{
    switch (kind) {
        case FieldKind::Plain:
            return "plain value";
        case FieldKind::Text:
            return "text";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::List:
            return "list";
        case FieldKind::Map:
            return "map";
        case FieldKind::Record:
            return "record";
        case FieldKind::Subclass:
            return "subclass";
        case FieldKind::Reference:
            return "reference";
        case FieldKind::Event:
            return "event";
        case FieldKind::Opaque:
            return "opaque";
    }
    // Reached only by a number cast to FieldKind that matches no enumerator.
    return "unknown";
}

EnumInfo::EnumInfo(std::string fullName, std::type_index cppType, std::vector<std::string> names,
                   std::vector<std::int64_t> values)
    : _fullName(std::move(fullName)), _cppType(cppType), _names(std::move(names)), _values(std::move(values))
{
    // Names and values are parallel lists: the lookups below search one and index the other with
    // the same position, so unequal lengths are refused here. The members are compared because the
    // parameters have already been moved from.
    if (_names.size() != _values.size())
        throw TypeError(fmt::format("enum {}: {} names for {} values", _fullName, _names.size(), _values.size()));
}

std::string_view EnumInfo::Name() const noexcept
{
    return LastDottedPart(_fullName);
}

// The view points into _names, so it is valid as long as this EnumInfo. When several names share a
// value, the one listed first wins.
std::string_view EnumInfo::NameOf(std::int64_t value) const noexcept
{
    for (std::size_t i = 0; i < _values.size(); ++i)
        if (_values[i] == value)
            return _names[i];
    return {};
}

std::optional<std::int64_t> EnumInfo::ValueOf(std::string_view name) const noexcept
{
    for (std::size_t i = 0; i < _names.size(); ++i)
        if (_names[i] == name)
            return _values[i];
    return std::nullopt;
}

std::optional<std::int64_t> EnumInfo::ValueOfIgnoreCase(std::string_view name) const noexcept
{
    // The exact match goes first so that names differing only in case stay distinguishable: with
    // "On" listed before "ON", asking for "ON" gives the value of "ON", while "on" gives that of
    // "On".
    if (auto exact = ValueOf(name))
        return exact;
    for (std::size_t i = 0; i < _names.size(); ++i)
        if (Detail::EqualsIgnoreAsciiCase(_names[i], name))
            return _values[i];
    return std::nullopt;
}

FieldInfo::FieldInfo(std::string_view name, const Codec& codec, std::ptrdiff_t offset)
    : _name(name), _codec(&codec), _offset(offset)
{}

FieldInfo::FieldInfo(std::string_view name, const Codec& codec, const PropertyAccess& property)
    : _name(name), _codec(&codec), _offset(0), _property(&property)
{}

FieldKind FieldInfo::Kind() const noexcept
{
    return _codec->Kind();
}

const TypeInfo* FieldInfo::ElementType() const noexcept
{
    // A codec without a described type reports that by throwing TypeError, which becomes null
    // here. Any other exception would end the process, as the function is noexcept.
    try {
        return _codec->Type();
    } catch (const TypeError&) {
        return nullptr;
    }
}

const Codec* FieldInfo::ElementCodec() const noexcept
{
    const FieldKind kind = _codec->Kind();
    return kind == FieldKind::List || kind == FieldKind::Map ? _codec->Element() : nullptr;
}

void* FieldInfo::Address(Instance instance) const
{
    if (!instance)
        throw TypeError(fmt::format("field `{}`: no object", _name));
    if (_property != nullptr)
        throw TypeError(fmt::format("field `{}` of {} is a property: it has no storage to point at", _name,
                                    _declaring->FullName()));
    // The offset counts from the start of the declaring class, so the address has to be moved to
    // that base first. If the base lies 16 bytes into the object and the field's offset is 8, the
    // result is 24 bytes past instance.address.
    return static_cast<char*>(instance.type->Upcast(instance.address, *_declaring)) + _offset;
}

// For a data member _address is the object's own storage and _self stays null. For a property
// _address is a scratch value that this object owns, filled from the getter, and _self is kept for
// the setter.
FieldValue::FieldValue(const FieldInfo& field, Instance instance) : _field(field), _self(nullptr), _address(nullptr)
{
    if (field._property == nullptr) {
        _address = field.Address(instance);
        return;
    }
    if (!instance)
        throw TypeError(fmt::format("field `{}`: no object", field._name));
    _self = instance.type->Upcast(instance.address, *field._declaring);
    _address = field._property->make();
    try {
        field._property->load(_self, _address);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the scratch value
        // has to be freed here when the getter fails.
        field._property->destroy(_address);
        throw;
    }
}

FieldValue::~FieldValue()
{
    // Only a property's scratch value is owned; a data member's address belongs to the object.
    // Destroying without Commit discards the changes to a property.
    if (_field._property != nullptr)
        _field._property->destroy(_address);
}

void FieldValue::Commit() const
{
    if (_field._property != nullptr)
        _field._property->store(_self, _address);
}

void FieldInfo::CheckType(std::type_index type) const
{
    // The match is exact: a base class or another integer width is refused, because As casts the
    // raw address to T straight afterwards.
    if (type != _codec->CppType())
        throw TypeError(fmt::format("field `{}` of {} is not a {}", _name, _declaring->FullName(), type.name()));
}

Value FieldInfo::Get(Instance instance, WriteContext& context) const
{
    // For a property this holds the getter's copy until the codec has written it out; nothing is
    // committed, so reading does not call the setter.
    const FieldValue value(*this, instance);
    return _codec->Write(value.Address(), context);
}

Value FieldInfo::Get(Instance instance) const
{
    WriteContext context(ReadMode::Lenient);
    return Get(instance, context);
}

void FieldInfo::Set(Instance instance, const Value& value, ReadContext& context) const
{
    ReadContext::Step step(context, _name);
    const FieldValue held(*this, instance);
    // If reading throws, Commit is skipped and a property's setter is not called. A data member
    // has no such buffer, since the codec reads directly into the object's storage.
    _codec->Read(held.Address(), value, context);
    held.Commit();
}

void FieldInfo::Set(Instance instance, const Value& value) const
{
    ReadContext context(ReadMode::Content);
    Set(instance, value, context);
}

// The result is worked out once and kept in _default, so later calls return the same Value without
// making another object.
const Value& FieldInfo::Default() const
{
    if (_default)
        return *_default;
    // Made from a fresh object of the declaring class, or of the first concrete class derived from it.
    const TypeInfo* concrete = nullptr;
    // A breadth-first search, taking from the front and adding derived types at the back, so the
    // concrete class nearest to the declaring one is chosen. Among equals, the search order
    // follows registration order.
    std::vector<const TypeInfo*> pending{_declaring};
    while (!pending.empty() && concrete == nullptr) {
        const TypeInfo* type = pending.front();
        pending.erase(pending.begin());
        if (!type->IsAbstract())
            concrete = type;
        else
            for (const TypeInfo* derived : type->DerivedTypes())
                pending.push_back(derived);
    }
    if (concrete == nullptr) {
        // With no concrete class there is nothing to make, and an empty Value is kept as the
        // answer, so the search is not repeated.
        _default = Value();
        return *_default;
    }
    const Instance fresh = concrete->New();
    try {
        WriteContext context(ReadMode::Content);
        _default = Get(fresh, context);
    } catch (...) {
        // The fresh object is owned here and has to be deleted on both paths. On failure _default
        // stays unset, so the next call tries again.
        concrete->Delete(fresh);
        throw;
    }
    concrete->Delete(fresh);
    return *_default;
}

MethodInfo::MethodInfo(std::string name, bool isStatic, std::vector<const Codec*> parameters, Invoker invoker)
    : _name(std::move(name)), _isStatic(isStatic), _parameters(std::move(parameters)), _invoker(invoker)
{}

std::any MethodInfo::Invoke(Instance self, std::span<std::any> arguments) const
{
    // The count is checked before the invoker runs, for static operations too, so an invoker may
    // index one argument per parameter.
    if (arguments.size() != _parameters.size())
        throw TypeError(fmt::format("operation {}.{} takes {} arguments, not {}", _declaring->FullName(), _name,
                                    _parameters.size(), arguments.size()));
    if (_isStatic)
        return _invoker(nullptr, arguments, *this);
    if (!self)
        throw TypeError(fmt::format("operation {}.{} needs an object", _declaring->FullName(), _name));
    // The invoker takes a bare pointer to the declaring class, so an object of a derived class is
    // moved to that base first. Passing *this gives it the operation's name and class for error
    // messages.
    return _invoker(self.type->Upcast(self.address, *_declaring), arguments, *this);
}

std::any MethodInfo::Invoke(Object& self, std::span<std::any> arguments) const
{
    return Invoke(InstanceOf(self), arguments);
}

// The box is created empty of content, then filled in place through its address. Fail must not
// return: the lines after each check use the index or the address without testing it again.
std::any MethodInfo::BoxArgument(std::size_t index, const Value& value, ReadContext& context) const
{
    if (index >= _parameters.size())
        context.Fail(fmt::format("operation `{}` takes {} arguments", _name, _parameters.size()));
    const Codec& codec = *_parameters[index];
    std::any box = codec.MakeBoxed();
    void* address = codec.BoxedAddress(box);
    // A null address marks a parameter type that content cannot express. The message counts from
    // one, so index 0 is reported as argument 1.
    if (address == nullptr)
        context.Fail(fmt::format("argument {} of operation `{}` cannot be given in content", index + 1, _name));
    codec.Read(address, value, context);
    return box;
}

namespace Detail {

void* ArgumentAddress(std::any& argument, std::type_index type, bool allowConst, const MethodInfo& method,
                      std::size_t index)
{
    (void)allowConst;
    const std::string given = argument.has_value() ? argument.type().name() : "nothing";
    throw TypeError(fmt::format("operation {}.{}: argument {} is {}, not {}", method.DeclaringType().FullName(),
                                method.Name(), index + 1, given, type.name()));
}

}  // namespace Detail

TypeInfo::TypeInfo(std::string fullName, std::type_index cppType, std::optional<std::type_index> base, Hooks hooks)
    : _fullName(std::move(fullName)), _cppType(cppType), _baseType(base), _hooks(hooks)
{}

std::string_view TypeInfo::Name() const noexcept
{
    return LastDottedPart(_fullName);
}

const TypeInfo* TypeInfo::Base() const
{
    Finish();
    return _base;
}

bool TypeInfo::IsA(const TypeInfo& base) const
{
    // Descriptions are compared by address, which works because the registry holds one TypeInfo
    // per full name. The walk starts at this type, so a type is also its own IsA.
    for (const TypeInfo* type = this; type != nullptr; type = type->Base())
        if (type == &base)
            return true;
    return false;
}

std::vector<const TypeInfo*> TypeInfo::DerivedTypes() const
{
    std::vector<const TypeInfo*> derived;
    // Scans the whole registry on each call, and Base() finishes every type it visits. An
    // undescribed base anywhere in the registry therefore makes this throw, and types visited here
    // accept no more fields or operations.
    for (const TypeInfo* type : Types::All())
        if (type->Base() == this)
            derived.push_back(type);
    return derived;
}

std::span<const FieldInfo* const> TypeInfo::Fields() const
{
    Finish();
    return _fields;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const
{
    // Inherited fields come first in the list, so if a derived class repeats a field name, the
    // base's field is found. FindMethod searches the other way.
    for (const FieldInfo* field : Fields())
        if (field->Name() == name)
            return field;
    return nullptr;
}

const FieldInfo* TypeInfo::FindFieldIgnoreCase(std::string_view name) const
{
    if (const FieldInfo* exact = FindField(name))
        return exact;
    const auto sameLetters = [name](std::string_view other) {
        // The lengths must be compared first: this form of std::equal reads as many characters
        // from `name` as `other` has. The characters are taken as unsigned char because
        // std::tolower is undefined for negative values other than EOF.
        return other.size() == name.size() &&
               std::equal(other.begin(), other.end(), name.begin(),
                          [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    };
    for (const FieldInfo* field : Fields())
        if (sameLetters(field->Name()))
            return field;
    return nullptr;
}

std::span<const MethodInfo* const> TypeInfo::Methods() const
{
    Finish();
    return _methods;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const
{
    const auto methods = Methods();
    // Searched from the back, where the most derived class's operations are, so one listed again
    // by a derived class hides the base's.
    for (std::size_t i = methods.size(); i-- > 0;)
        if (methods[i]->Name() == name)
            return methods[i];
    return nullptr;
}

Instance TypeInfo::New() const
{
    if (_hooks.make == nullptr)
        throw TypeError(fmt::format("{} is abstract and cannot be made", _fullName));
    return Instance{_hooks.make(), this};
}

// The instance must be of exactly this type, since this type's hooks interpret the address. An
// empty instance is ignored.
void TypeInfo::Delete(Instance instance) const
{
    if (!instance)
        return;
    if (IsObject())
        Dispose(*AsObject(instance.address));
    else if (_hooks.destroy != nullptr)
        _hooks.destroy(instance.address);
}

Ref<Object> TypeInfo::NewShared() const
{
    // Checked before New, so that an instance of a plain type is not created and then left without
    // an owner.
    if (!IsObject())
        throw TypeError(fmt::format("{} is no Object and cannot be a shared record", _fullName));
    Object* object = AsObject(New().address);
    // The anchor is marked as shared before the first Ref to the object exists.
    object->AnchorOf()->shared = true;
    return Ref<Object>(*object);
}

// Climbs one base at a time, letting each toBase hook adjust the pointer, since a base need not
// start at the same address as the class derived from it. Reaching the top without meeting `base`
// throws; asking for this type itself returns the address unchanged.
void* TypeInfo::Upcast(void* address, const TypeInfo& base) const
{
    const TypeInfo* type = this;
    while (type != &base) {
        if (type->_hooks.toBase == nullptr || type->Base() == nullptr)
            throw TypeError(fmt::format("{} does not derive from {}", _fullName, base.FullName()));
        address = type->_hooks.toBase(address);
        type = type->Base();
    }
    return address;
}

Object* TypeInfo::AsObject(void* address) const
{
    if (_hooks.toObject == nullptr)
        throw TypeError(fmt::format("{} is no Object", _fullName));
    return _hooks.toObject(address);
}

// The object's class is not checked here: the hook casts down to this type, so the object must
// really be one. The free InstanceOf ensures this by looking up the object's own class first.
Instance TypeInfo::InstanceOf(Object& object) const
{
    if (_hooks.fromObject == nullptr)
        throw TypeError(fmt::format("{} is no Object", _fullName));
    return Instance{_hooks.fromObject(&object), this};
}

void TypeInfo::AddField(FieldInfo field)
{
    if (_finished)
        throw TypeError(fmt::format("{}: fields are added while describing", _fullName));
    // Address, CheckType and the error messages dereference _declaring, so a field is usable only
    // once it has been added to a class.
    field._declaring = this;
    _ownFields.push_back(std::move(field));
}

void TypeInfo::AddMethod(MethodInfo method)
{
    if (_finished)
        throw TypeError(fmt::format("{}: operations are added while describing", _fullName));
    method._declaring = this;
    _ownMethods.push_back(std::move(method));
}

// Joining is put off until first use because classes register during static initialisation, where
// a derived class may come before its base. For a base with fields a and b and a class adding c,
// the list becomes a, b, c.
void TypeInfo::Finish() const
{
    // The quick path for finished types. The acquire pairs with the release store below, so a
    // thread that sees true also sees the completed lists.
    if (_finished.load(std::memory_order_acquire))
        return;
    // If the body throws, call_once leaves the flag unset and the next caller runs it again;
    // assign replaces anything an earlier attempt left. Asking the base for its fields finishes
    // the base first, under its own flag.
    std::call_once(_finishOnce, [this] {
        if (_baseType) {
            _base = Types::Find(*_baseType);
            if (_base == nullptr)
                throw TypeError(fmt::format("{}: its base {} is not described", _fullName, _baseType->name()));
            _fields.assign(_base->Fields().begin(), _base->Fields().end());
            _methods.assign(_base->Methods().begin(), _base->Methods().end());
        }
        // These pointers lead into _ownFields, so that vector must not grow afterwards; AddField
        // enforces this by refusing once _finished is set. The same holds for the operations.
        for (const FieldInfo& field : _ownFields)
            _fields.push_back(&field);
        for (const MethodInfo& method : _ownMethods)
            _methods.push_back(&method);
        _finished.store(true, std::memory_order_release);
    });
}

namespace Types {

TypeInfo& Register(std::unique_ptr<TypeInfo> type)
{
    TypeRegistry& registry = TypeRegistryInstance();
    const std::string name(type->FullName());
    if (registry.byName.contains(name))
        throw TypeError(fmt::format("{} is described twice", name));
    // Taken before the unique_ptr is moved into the registry. The move transfers ownership only,
    // so the reference stays valid for the caller to add fields and operations.
    TypeInfo& stored = *type;
    // Fields and operations know their class from the start, so they can be used before the type is finished.
    registry.byName.emplace(name, &stored);
    registry.byType.emplace(stored.CppType(), &stored);
    registry.order.push_back(&stored);
    registry.types.push_back(std::move(type));
    return stored;
}

EnumInfo& RegisterEnum(std::unique_ptr<EnumInfo> info)
{
    TypeRegistry& registry = TypeRegistryInstance();
    const std::string name(info->FullName());
    if (registry.enumsByName.contains(name))
        throw TypeError(fmt::format("enum {} is described twice", name));
    EnumInfo& stored = *info;
    registry.enumsByName.emplace(name, &stored);
    registry.enumsByType.emplace(stored.CppType(), &stored);
    registry.enums.push_back(std::move(info));
    return stored;
}

const TypeInfo* Find(std::string_view fullName) noexcept
{
    const TypeRegistry& registry = TypeRegistryInstance();
    const auto found = registry.byName.find(std::string(fullName));
    return found == registry.byName.end() ? nullptr : found->second;
}

const TypeInfo* Find(std::type_index type) noexcept
{
    // Finding a type in the registry hashes its whole name; the types found lately are kept by the address of that
    // name, which no other type shares. Described types are never removed, so a kept one stays right.
    struct Recent {
        const char* name = nullptr;
        const TypeInfo* info = nullptr;
    };
    // One table per thread, so no locking is needed. A name at address 0x1238 shifted by 3 is 583,
    // and 583 modulo 64 selects slot 7; two types landing in one slot replace each other, which
    // costs a registry lookup but does not change the answer.
    thread_local std::array<Recent, 64> recent{};
    const char* name = type.name();
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(name) >> 3) % recent.size()];
    if (slot.name == name)
        return slot.info;
    const TypeRegistry& registry = TypeRegistryInstance();
    const auto found = registry.byType.find(type);
    // A miss is not kept in the table, so a type registered later is still found.
    if (found == registry.byType.end())
        return nullptr;
    slot = {name, found->second};
    return found->second;
}

const EnumInfo* FindEnum(std::string_view fullName) noexcept
{
    const TypeRegistry& registry = TypeRegistryInstance();
    const auto found = registry.enumsByName.find(std::string(fullName));
    return found == registry.enumsByName.end() ? nullptr : found->second;
}

const EnumInfo* FindEnum(std::type_index type) noexcept
{
    const TypeRegistry& registry = TypeRegistryInstance();
    const auto found = registry.enumsByType.find(type);
    return found == registry.enumsByType.end() ? nullptr : found->second;
}

const TypeInfo& Get(std::type_index type)
{
    if (const TypeInfo* found = Find(type))
        return *found;
    throw TypeError(fmt::format("type {} is not described", type.name()));
}

const EnumInfo& GetEnum(std::type_index type)
{
    if (const EnumInfo* found = FindEnum(type))
        return *found;
    throw TypeError(fmt::format("enum {} is not described", type.name()));
}

std::span<const TypeInfo* const> All() noexcept
{
    return TypeRegistryInstance().order;
}

// In "Game::(anonymous namespace)::Item" the first "::" becomes a dot, then the anonymous part is
// skipped along with its own "::", giving "Game.Item" without a doubled dot.
std::string DottedName(std::string_view compilerName)
{
    std::string name;
    name.reserve(compilerName.size());
    constexpr std::string_view anonymous = "(anonymous namespace)::";
    for (std::size_t i = 0; i < compilerName.size();) {
        if (compilerName.substr(i, anonymous.size()) == anonymous)
            i += anonymous.size();
        else if (compilerName.substr(i, 2) == "::") {
            name += '.';
            i += 2;
        } else
            name += compilerName[i++];
    }
    return name;
}

}  // namespace Types

const TypeInfo& TypeOf(const Object& object)
{
    // The lookup is by the object's exact class: one that is not described itself throws, even if
    // its base is described.
    return Types::Get(typeid(object));
}

Instance InstanceOf(Object& object)
{
    return TypeOf(object).InstanceOf(object);
}

}  // namespace Engine
