#pragma once

#include "engine/base/ref.h"
#include "engine/base/value.h"

#include <any>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

class Codec;
class TypeInfo;
class ReadContext;
class WriteContext;
class CopyContext;

/// What a described field holds, as loading, copying and patching see it.
enum class FieldKind : std::uint8_t {
    Plain,      ///< Number, bool, date, vector: a single JSON scalar or small record.
    Text,       ///< std::string.
    Enum,       ///< A described enum: a name in content, a number on the web.
    List,       ///< std::vector of any kind.
    Map,        ///< Text, integer or enum keys to any kind, in insertion order.
    Record,     ///< A described struct or class held by value.
    Subclass,   ///< std::unique_ptr to a described class: the JSON names the actual class ("$type").
    Reference,  ///< Ref<T> to an Object, by the key that the reader's resolver understands.
    Event,      ///< An AuthoredEvent: its bindings to (object, operation, argument).
    Opaque,     ///< Only for operation arguments of other types: boxed and passed, never read or written.
};

std::string_view FieldKindName(FieldKind kind) noexcept;

/// A described type used wrongly: an unknown name, an abstract type made, a bad argument for an operation.
class TypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An address with its exact described type: the object `address` points to is a `type` (its own class, not a base).
struct Instance {
    void* address = nullptr;
    const TypeInfo* type = nullptr;

    explicit operator bool() const noexcept { return address != nullptr && type != nullptr; }
};

/// Names and values of a described enum, both ways.
class EnumInfo {
public:
    EnumInfo(std::string fullName, std::type_index cppType, std::vector<std::string> names,
             std::vector<std::int64_t> values);

    std::string_view FullName() const noexcept { return _fullName; }
    std::string_view Name() const noexcept;
    std::type_index CppType() const noexcept { return _cppType; }
    std::span<const std::string> Names() const noexcept { return _names; }
    std::span<const std::int64_t> Values() const noexcept { return _values; }

    /// The first name given for this value, or empty when the value has none.
    std::string_view NameOf(std::int64_t value) const noexcept;
    std::optional<std::int64_t> ValueOf(std::string_view name) const noexcept;
    std::optional<std::int64_t> ValueOfIgnoreCase(std::string_view name) const noexcept;
    bool IsDefined(std::int64_t value) const noexcept { return !NameOf(value).empty(); }

private:
    std::string _fullName;
    std::type_index _cppType;
    std::vector<std::string> _names;
    std::vector<std::int64_t> _values;
};

/// How a property is reached: a scratch value of its type, filled from the getter and handed to the setter.
/// `self` is an object of the declaring class. Made once per property by describe.h; lives for the process.
struct PropertyAccess {
    void* (*make)() = nullptr;
    void (*destroy)(void* value) = nullptr;
    void (*load)(const void* self, void* value) = nullptr;
    void (*store)(void* self, void* value) = nullptr;
};

/// One described member of a class: a data member, or a property reached through a getter and a setter (for state
/// that must reach a library when it changes). Both read, write, copy and patch alike. Owned by the registry.
class FieldInfo {
public:
    /// `offset`: where the member lies in an object of the declaring class.
    FieldInfo(std::string_view name, const Codec& codec, std::ptrdiff_t offset);
    FieldInfo(std::string_view name, const Codec& codec, const PropertyAccess& property);

    std::string_view Name() const noexcept { return _name; }
    /// The class that lists this field (a base of the instance's class for inherited fields).
    const TypeInfo& DeclaringType() const noexcept { return *_declaring; }
    FieldKind Kind() const noexcept;
    const Codec& FieldCodec() const noexcept { return *_codec; }
    /// The described type of a record, subclass or reference field, or of a list's or map's elements; else null.
    const TypeInfo* ElementType() const noexcept;
    /// The codec of a list's or map's elements; null for other kinds.
    const Codec* ElementCodec() const noexcept;

    bool IsProperty() const noexcept { return _property != nullptr; }
    /// The field's storage in `instance`, whose type must be the declaring type or derive from it. A property has
    /// none (TypeError): reach it through FieldValue.
    void* Address(Instance instance) const;
    /// Typed access to a data member; throws TypeError when T is not the field's C++ type or it is a property.
    template <class T>
    T& As(Instance instance) const
    {
        CheckType(typeid(T));
        return *static_cast<T*>(Address(instance));
    }

    Value Get(Instance instance, WriteContext& context) const;
    /// Written with the lenient web form, references by the resolver's key when one is given.
    Value Get(Instance instance) const;
    void Set(Instance instance, const Value& value, ReadContext& context) const;
    /// Read strictly as content, with no resolver (a reference must then be null).
    void Set(Instance instance, const Value& value) const;
    /// The value a freshly made object of the declaring class holds (or of its first concrete subclass).
    const Value& Default() const;

private:
    friend class TypeInfo;
    void CheckType(std::type_index type) const;

    friend class FieldValue;

    std::string _name;
    const Codec* _codec;
    std::ptrdiff_t _offset;
    const PropertyAccess* _property = nullptr;
    const TypeInfo* _declaring = nullptr;
    mutable std::optional<Value> _default;
};

/// A field's value in one object, to read or to change in place: a data member's own storage, or for a property a
/// copy taken from its getter. Changes to a property's copy reach the object only through Commit.
class FieldValue {
public:
    FieldValue(const FieldInfo& field, Instance instance);
    FieldValue(const FieldValue&) = delete;
    FieldValue& operator=(const FieldValue&) = delete;
    ~FieldValue();

    void* Address() const noexcept { return _address; }
    /// Hands a property's copy to its setter; nothing to do for a data member.
    void Commit() const;

private:
    const FieldInfo& _field;
    void* _self;
    void* _address;
};

/// One operation callable by name. Arguments are boxed: each std::any holds the parameter's type by value, or a
/// std::reference_wrapper to it (for arguments that cannot be copied, such as a writer).
class MethodInfo {
public:
    using Invoker = std::any (*)(void* self, std::span<std::any> arguments, const MethodInfo& method);

    MethodInfo(std::string name, bool isStatic, std::vector<const Codec*> parameters, Invoker invoker);

    std::string_view Name() const noexcept { return _name; }
    const TypeInfo& DeclaringType() const noexcept { return *_declaring; }
    /// A static operation takes no object.
    bool IsStatic() const noexcept { return _isStatic; }
    std::size_t ArgumentCount() const noexcept { return _parameters.size(); }
    std::span<const Codec* const> Parameters() const noexcept { return _parameters; }

    /// Calls the operation on `self` (ignored for a static one). The result is boxed; empty for void or for results
    /// that cannot be copied. Throws TypeError when the count or a type of the arguments does not match.
    std::any Invoke(Instance self, std::span<std::any> arguments) const;
    std::any Invoke(Object& self, std::span<std::any> arguments) const;

    /// Turns a content constant into a boxed argument for parameter `index`, as a field of that type would read it.
    std::any BoxArgument(std::size_t index, const Value& value, ReadContext& context) const;

private:
    friend class TypeInfo;

    std::string _name;
    bool _isStatic;
    std::vector<const Codec*> _parameters;
    Invoker _invoker;
    const TypeInfo* _declaring = nullptr;
};

/// A described class or struct. Made once by DESCRIBE (describe.h), owned by the registry, never freed. Its base and
/// inherited members are joined on first use (safely from any thread); after that it is read-only.
/// Fields and methods include the inherited ones, base first, each class's in the order its DESCRIBE lists them.
class TypeInfo {
public:
    struct Hooks {
        void* (*make)() = nullptr;               ///< new T, or null for an abstract type.
        void (*destroy)(void*) = nullptr;        ///< delete (T*)p, for objects that are no Object.
        void* (*toBase)(void*) = nullptr;        ///< (Base*)(T*)p.
        void* (*fromObject)(Object*) = nullptr;  ///< (T*)object, for Objects.
        Object* (*toObject)(void*) = nullptr;    ///< (Object*)(T*)p, for Objects.
    };

    TypeInfo(std::string fullName, std::type_index cppType, std::optional<std::type_index> base, Hooks hooks);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    /// Namespaces and name joined by dots: "Korvane.WeaponItem". Fixed: it travels on the wire and in files.
    std::string_view FullName() const noexcept { return _fullName; }
    std::string_view Name() const noexcept;
    std::type_index CppType() const noexcept { return _cppType; }
    const TypeInfo* Base() const;
    bool IsAbstract() const noexcept { return _hooks.make == nullptr; }
    bool IsObject() const noexcept { return _hooks.toObject != nullptr; }
    /// This type or one derived from `base`.
    bool IsA(const TypeInfo& base) const;
    /// The types that derive from this one directly, in the order they were described.
    std::vector<const TypeInfo*> DerivedTypes() const;

    std::span<const FieldInfo* const> Fields() const;
    /// The fields this class lists itself.
    std::span<const FieldInfo> OwnFields() const noexcept { return _ownFields; }
    const FieldInfo* FindField(std::string_view name) const;
    /// The field named `name` without regard to ASCII case, when no name matches exactly.
    const FieldInfo* FindFieldIgnoreCase(std::string_view name) const;

    std::span<const MethodInfo* const> Methods() const;
    /// The most derived operation of this name (a derived class may list one again).
    const MethodInfo* FindMethod(std::string_view name) const;

    /// A default-constructed instance that the caller owns. An Object goes to its container (which ends it with
    /// Dispose), or is held as a shared record through AdoptShared. Throws TypeError for an abstract type.
    Instance New() const;
    /// Frees an instance from New (an Object is disposed).
    void Delete(Instance instance) const;
    /// New, for Objects, as a shared record held by the Ref.
    Ref<Object> NewShared() const;

    /// `address` (an instance of this type) seen as an instance of `base`, which this type must be or derive from.
    void* Upcast(void* address, const TypeInfo& base) const;
    Object* AsObject(void* address) const;
    Instance InstanceOf(Object& object) const;

    /// Data that a higher module attaches at description time (see TypeExtension in describe.h), one per type E.
    template <class E>
    void SetExtension(E value)
    {
        for (std::any& extension : _extensions)
            if (extension.type() == typeid(E)) {
                extension = std::move(value);
                return;
            }
        _extensions.emplace_back(std::move(value));
    }
    template <class E>
    const E* Extension() const noexcept
    {
        for (const std::any& extension : _extensions)
            if (const E* found = std::any_cast<E>(&extension))
                return found;
        return nullptr;
    }

    // Used while describing.
    void AddField(FieldInfo field);
    void AddMethod(MethodInfo method);

private:
    void Finish() const;

    std::string _fullName;
    std::type_index _cppType;
    std::optional<std::type_index> _baseType;
    Hooks _hooks;
    std::vector<FieldInfo> _ownFields;
    std::vector<MethodInfo> _ownMethods;
    std::vector<std::any> _extensions;

    mutable std::once_flag _finishOnce;
    mutable std::atomic<bool> _finished{false};
    mutable const TypeInfo* _base = nullptr;
    mutable std::vector<const FieldInfo*> _fields;
    mutable std::vector<const MethodInfo*> _methods;
};

/// The registry of described types and enums. Filled before main by DESCRIBE and DESCRIBE_ENUM; read-only after.
namespace Types {

TypeInfo& Register(std::unique_ptr<TypeInfo> type);
EnumInfo& RegisterEnum(std::unique_ptr<EnumInfo> info);

const TypeInfo* Find(std::string_view fullName) noexcept;
const TypeInfo* Find(std::type_index type) noexcept;
const EnumInfo* FindEnum(std::string_view fullName) noexcept;
const EnumInfo* FindEnum(std::type_index type) noexcept;
/// Throws TypeError naming the type when it is not described.
const TypeInfo& Get(std::type_index type);
const EnumInfo& GetEnum(std::type_index type);
std::span<const TypeInfo* const> All() noexcept;

/// The dotted name of a C++ type as the compiler spells it ("Korvane::WeaponItem" gives "Korvane.WeaponItem").
std::string DottedName(std::string_view compilerName);

}  // namespace Types

template <class T>
const TypeInfo& TypeOf()
{
    static const TypeInfo& type = Types::Get(typeid(T));
    return type;
}

template <class E>
const EnumInfo& EnumOf()
{
    static const EnumInfo& info = Types::GetEnum(typeid(E));
    return info;
}

/// The object's own described class. Throws TypeError when that class is not described.
const TypeInfo& TypeOf(const Object& object);
Instance InstanceOf(Object& object);

/// The enum's name for `value` ("SkillBuff"), or empty when it has none.
template <class E>
    requires std::is_enum_v<E>
std::string_view EnumName(E value)
{
    return EnumOf<E>().NameOf(static_cast<std::int64_t>(value));
}
template <class E>
    requires std::is_enum_v<E>
std::optional<E> EnumValue(std::string_view name)
{
    if (auto value = EnumOf<E>().ValueOf(name))
        return static_cast<E>(*value);
    return std::nullopt;
}

}  // namespace Engine
