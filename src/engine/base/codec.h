#pragma once

#include "engine/base/type.h"

#include <tsl/ordered_map.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Engine {

class AuthoredEventBase;
class DateTime;

/// How one C++ type is read, written and copied, made once per type and shared by every field of that type.
/// Templates here only wire up addresses; the work is done in engine/base sources, so describing costs little.
class Codec {
public:
    Codec(FieldKind kind, std::type_index cppType, const Codec* element = nullptr, const Codec* key = nullptr)
        : _kind(kind), _cppType(cppType), _element(element), _key(key)
    {}
    Codec(const Codec&) = delete;
    Codec& operator=(const Codec&) = delete;
    virtual ~Codec() = default;

    virtual FieldKind Kind() const noexcept { return _kind; }
    std::type_index CppType() const noexcept { return _cppType; }
    /// Elements of a list or map, the held type of an optional.
    const Codec* Element() const noexcept { return _element; }
    /// Keys of a map.
    const Codec* Key() const noexcept { return _key; }
    /// The described type of a record, subclass or reference (null for a reference to an undescribed interface).
    virtual const TypeInfo* Type() const { return nullptr; }
    virtual const EnumInfo* Enum() const { return nullptr; }
    /// True for an optional holder: null reads as empty.
    virtual bool IsOptional() const noexcept { return false; }

    virtual void Read(void* target, const Value& value, ReadContext& context) const = 0;
    virtual Value Write(const void* source, WriteContext& context) const = 0;
    virtual void Copy(void* target, const void* source, CopyContext& context) const = 0;
    /// An empty reference, subclass holder or optional: left out when a record is written.
    virtual bool IsAbsent(const void*) const { return false; }
    /// A default value in a box, for operation arguments; empty when the type cannot be copied.
    virtual std::any MakeBoxed() const { return {}; }
    /// The value inside a box made by MakeBoxed.
    virtual void* BoxedAddress(std::any&) const { return nullptr; }

    /// A value type with a patch record of its own (a catalog reference): patches export it with ExportPatch (null:
    /// no entry) and apply with ApplyPatch; `isNew` for an element made for a list being rebuilt.
    virtual bool HasPatchForm() const noexcept { return false; }
    virtual Value ExportPatch(const void*) const;
    virtual void ApplyPatch(void*, const Value&, bool isNew) const {}

private:
    FieldKind _kind;
    std::type_index _cppType;
    const Codec* _element;
    const Codec* _key;
};

/// Chooses the codec of a C++ type. Specialise it (with `static const Codec& Get()`) to teach the machinery a new
/// value type; scalars, text, dates and glm vectors are built in.
template <class T, class = void>
struct CodecOf;

template <class T>
const Codec& CodecFor()
{
    return CodecOf<std::remove_cv_t<T>>::Get();
}

#define DRAVEL_BUILTIN_CODEC(T)    \
    template <>                    \
    struct CodecOf<T> {            \
        static const Codec& Get(); \
    }
DRAVEL_BUILTIN_CODEC(bool);
DRAVEL_BUILTIN_CODEC(char);
DRAVEL_BUILTIN_CODEC(signed char);
DRAVEL_BUILTIN_CODEC(unsigned char);
DRAVEL_BUILTIN_CODEC(short);
DRAVEL_BUILTIN_CODEC(unsigned short);
DRAVEL_BUILTIN_CODEC(int);
DRAVEL_BUILTIN_CODEC(unsigned int);
DRAVEL_BUILTIN_CODEC(long);
DRAVEL_BUILTIN_CODEC(unsigned long);
DRAVEL_BUILTIN_CODEC(long long);
DRAVEL_BUILTIN_CODEC(unsigned long long);
DRAVEL_BUILTIN_CODEC(float);
DRAVEL_BUILTIN_CODEC(double);
DRAVEL_BUILTIN_CODEC(std::string);
DRAVEL_BUILTIN_CODEC(DateTime);
DRAVEL_BUILTIN_CODEC(Value);
DRAVEL_BUILTIN_CODEC(glm::vec2);
DRAVEL_BUILTIN_CODEC(glm::vec3);
DRAVEL_BUILTIN_CODEC(glm::vec4);
DRAVEL_BUILTIN_CODEC(glm::ivec2);
DRAVEL_BUILTIN_CODEC(glm::ivec3);
DRAVEL_BUILTIN_CODEC(glm::quat);
#undef DRAVEL_BUILTIN_CODEC

namespace Detail {

/// Boxing for types that can be copied.
template <class T>
class BoxingCodec : public Codec {
public:
    using Codec::Codec;
    std::any MakeBoxed() const override
    {
        if constexpr (std::is_copy_constructible_v<T> && std::is_default_constructible_v<T>)
            return std::any(T{});
        else
            return {};
    }
    void* BoxedAddress(std::any& box) const override
    {
        if constexpr (std::is_copy_constructible_v<T>)
            return std::any_cast<T>(&box);
        else
            return nullptr;
    }
};

std::int64_t ReadEnumValue(const EnumInfo& info, const Value& value, ReadContext& context);
Value WriteEnumValue(const EnumInfo& info, std::int64_t value, WriteContext& context);

template <class E>
class EnumCodec final : public BoxingCodec<E> {
public:
    EnumCodec() : BoxingCodec<E>(FieldKind::Enum, typeid(E)) {}
    const EnumInfo* Enum() const override { return &EnumOf<E>(); }
    void Read(void* target, const Value& value, ReadContext& context) const override
    {
        *static_cast<E*>(target) = static_cast<E>(ReadEnumValue(EnumOf<E>(), value, context));
    }
    Value Write(const void* source, WriteContext& context) const override
    {
        return WriteEnumValue(EnumOf<E>(), static_cast<std::int64_t>(*static_cast<const E*>(source)), context);
    }
    void Copy(void* target, const void* source, CopyContext&) const override
    {
        *static_cast<E*>(target) = *static_cast<const E*>(source);
    }
};

/// Lists: the reading loop lives in a source and reaches elements through these.
class ListCodecBase : public Codec {
public:
    using Codec::Codec;
    virtual std::size_t Size(const void* list) const = 0;
    virtual void Resize(void* list, std::size_t size) const = 0;
    virtual void* At(void* list, std::size_t index) const = 0;

    void Read(void* target, const Value& value, ReadContext& context) const final;
    Value Write(const void* source, WriteContext& context) const final;
    void Copy(void* target, const void* source, CopyContext& context) const final;
};

template <class T>
class ListCodec final : public ListCodecBase {
public:
    ListCodec() : ListCodecBase(FieldKind::List, typeid(std::vector<T>), &CodecFor<T>()) {}
    const TypeInfo* Type() const override { return Element()->Type(); }
    std::size_t Size(const void* list) const override { return static_cast<const std::vector<T>*>(list)->size(); }
    void Resize(void* list, std::size_t size) const override { static_cast<std::vector<T>*>(list)->resize(size); }
    void* At(void* list, std::size_t index) const override { return &(*static_cast<std::vector<T>*>(list))[index]; }
    std::any MakeBoxed() const override
    {
        if constexpr (std::is_copy_constructible_v<T>)
            return std::any(std::vector<T>{});
        else
            return {};
    }
    void* BoxedAddress(std::any& box) const override
    {
        if constexpr (std::is_copy_constructible_v<T>)
            return std::any_cast<std::vector<T>>(&box);
        else
            return nullptr;
    }
};

/// Lists of bool have no element addresses: they go through a list of bytes.
class BoolListCodec final : public Codec {
public:
    BoolListCodec();
    void Read(void* target, const Value& value, ReadContext& context) const override;
    Value Write(const void* source, WriteContext& context) const override;
    void Copy(void* target, const void* source, CopyContext& context) const override;
    std::any MakeBoxed() const override { return std::any(std::vector<bool>{}); }
    void* BoxedAddress(std::any& box) const override { return std::any_cast<std::vector<bool>>(&box); }
};

class MapCodecBase : public Codec {
public:
    using Codec::Codec;
    using Visitor = void (*)(void* state, const void* key, const void* value);
    virtual void Clear(void* map) const = 0;
    /// The value stored under `key` (made when absent).
    virtual void* Slot(void* map, const void* key) const = 0;
    virtual void ForEach(const void* map, Visitor visitor, void* state) const = 0;
    virtual std::any MakeKey() const = 0;
    virtual void* KeyAddress(std::any& key) const = 0;

    void Read(void* target, const Value& value, ReadContext& context) const final;
    Value Write(const void* source, WriteContext& context) const final;
    void Copy(void* target, const void* source, CopyContext& context) const final;
};

template <class M>
class MapCodec final : public MapCodecBase {
public:
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    MapCodec() : MapCodecBase(FieldKind::Map, typeid(M), &CodecFor<V>(), &CodecFor<K>()) {}
    const TypeInfo* Type() const override { return Element()->Type(); }
    void Clear(void* map) const override { static_cast<M*>(map)->clear(); }
    void* Slot(void* map, const void* key) const override
    {
        return &(*static_cast<M*>(map))[*static_cast<const K*>(key)];
    }
    void ForEach(const void* map, Visitor visitor, void* state) const override
    {
        for (const auto& [key, value] : *static_cast<const M*>(map))
            visitor(state, &key, &value);
    }
    std::any MakeKey() const override { return std::any(K{}); }
    void* KeyAddress(std::any& key) const override { return std::any_cast<K>(&key); }
    std::any MakeBoxed() const override
    {
        if constexpr (std::is_copy_constructible_v<M>)
            return std::any(M{});
        else
            return {};
    }
    void* BoxedAddress(std::any& box) const override
    {
        if constexpr (std::is_copy_constructible_v<M>)
            return std::any_cast<M>(&box);
        else
            return nullptr;
    }
};

class OptionalCodecBase : public Codec {
public:
    using Codec::Codec;
    bool IsOptional() const noexcept override { return true; }
    FieldKind Kind() const noexcept override { return Element()->Kind(); }
    const TypeInfo* Type() const override { return Element()->Type(); }
    const EnumInfo* Enum() const override { return Element()->Enum(); }
    virtual void* Emplace(void* optional) const = 0;
    virtual void Reset(void* optional) const = 0;
    virtual const void* Held(const void* optional) const = 0;

    void Read(void* target, const Value& value, ReadContext& context) const final;
    Value Write(const void* source, WriteContext& context) const final;
    void Copy(void* target, const void* source, CopyContext& context) const final;
    bool IsAbsent(const void* source) const final { return Held(source) == nullptr; }
};

template <class T>
class OptionalCodec final : public OptionalCodecBase {
public:
    OptionalCodec() : OptionalCodecBase(FieldKind::Plain, typeid(std::optional<T>), &CodecFor<T>()) {}
    void* Emplace(void* optional) const override { return &static_cast<std::optional<T>*>(optional)->emplace(); }
    void Reset(void* optional) const override { static_cast<std::optional<T>*>(optional)->reset(); }
    const void* Held(const void* optional) const override
    {
        const auto& held = *static_cast<const std::optional<T>*>(optional);
        return held ? &*held : nullptr;
    }
    std::any MakeBoxed() const override { return std::any(std::optional<T>{}); }
    void* BoxedAddress(std::any& box) const override { return std::any_cast<std::optional<T>>(&box); }
};

/// A struct or class held by value; its TypeInfo is looked up when first needed. A class that is not described
/// can only be passed to operations (kind Opaque).
class RecordCodecBase : public Codec {
public:
    RecordCodecBase(std::type_index cppType) : Codec(FieldKind::Record, cppType) {}
    FieldKind Kind() const noexcept override;
    const TypeInfo* Type() const override;

    void Read(void* target, const Value& value, ReadContext& context) const final;
    Value Write(const void* source, WriteContext& context) const final;
    void Copy(void* target, const void* source, CopyContext& context) const final;

private:
    const TypeInfo& Described() const;
    mutable const TypeInfo* _type = nullptr;
};

template <class T>
class RecordCodec final : public RecordCodecBase {
public:
    RecordCodec() : RecordCodecBase(typeid(T)) {}
    std::any MakeBoxed() const override
    {
        if constexpr (std::is_copy_constructible_v<T> && std::is_default_constructible_v<T>)
            return std::any(T{});
        else
            return {};
    }
    void* BoxedAddress(std::any& box) const override
    {
        if constexpr (std::is_copy_constructible_v<T>)
            return std::any_cast<T>(&box);
        else
            return nullptr;
    }
};

/// std::unique_ptr<T> to a described class: the record names the actual class.
class SubclassCodecBase : public Codec {
public:
    SubclassCodecBase(std::type_index cppType, std::type_index baseType)
        : Codec(FieldKind::Subclass, cppType), _baseType(baseType)
    {}
    const TypeInfo* Type() const override;
    /// Takes ownership of a new instance (an instance of T, seen as T).
    virtual void Adopt(void* holder, void* object) const = 0;
    virtual void* Held(const void* holder) const = 0;
    virtual void Reset(void* holder) const = 0;
    /// The held object with its own class (T's, when its own class is not described); empty when none is held.
    virtual Instance HeldInstance(const void* holder) const = 0;

    void Read(void* target, const Value& value, ReadContext& context) const final;
    Value Write(const void* source, WriteContext& context) const final;
    void Copy(void* target, const void* source, CopyContext& context) const final;
    bool IsAbsent(const void* source) const final { return Held(source) == nullptr; }

private:
    std::type_index _baseType;
};

template <class T>
class SubclassCodec final : public SubclassCodecBase {
public:
    static_assert(std::has_virtual_destructor_v<T>, "a polymorphic field needs a class with a virtual destructor");
    SubclassCodec() : SubclassCodecBase(typeid(std::unique_ptr<T>), typeid(T)) {}
    void Adopt(void* holder, void* object) const override
    {
        static_cast<std::unique_ptr<T>*>(holder)->reset(static_cast<T*>(object));
    }
    void* Held(const void* holder) const override { return static_cast<const std::unique_ptr<T>*>(holder)->get(); }
    void Reset(void* holder) const override { static_cast<std::unique_ptr<T>*>(holder)->reset(); }
    Instance HeldInstance(const void* holder) const override
    {
        T* held = static_cast<const std::unique_ptr<T>*>(holder)->get();
        if (held == nullptr)
            return {};
        if (const TypeInfo* actual = Types::Find(typeid(*held)))
            return Instance{dynamic_cast<void*>(held), actual};
        return Instance{held, &TypeOf<T>()};
    }
};

/// Ref<T>: by key, through the reader's resolver.
class ReferenceCodecBase : public Codec {
public:
    ReferenceCodecBase(std::type_index cppType, std::type_index targetType)
        : Codec(FieldKind::Reference, cppType), _targetType(targetType)
    {}
    const TypeInfo* Type() const override { return Types::Find(_targetType); }
    /// Stores `object` when it is a T; false (and leaves the field) when it is not.
    virtual bool Assign(void* target, const Ref<Object>& object) const = 0;
    virtual Ref<Object> Held(const void* source) const = 0;

    void Read(void* target, const Value& value, ReadContext& context) const final;
    Value Write(const void* source, WriteContext& context) const final;
    void Copy(void* target, const void* source, CopyContext& context) const final;
    bool IsAbsent(const void* source) const final;

private:
    std::type_index _targetType;
};

template <class T>
class ReferenceCodec final : public ReferenceCodecBase {
public:
    ReferenceCodec() : ReferenceCodecBase(typeid(Ref<T>), typeid(T)) {}
    bool Assign(void* target, const Ref<Object>& object) const override
    {
        Ref<T> typed;
        if (object) {
            typed = object.template As<T>();
            if (!typed)
                return false;
        }
        *static_cast<Ref<T>*>(target) = std::move(typed);
        return true;
    }
    Ref<Object> Held(const void* source) const override
    {
        const Ref<T>& held = *static_cast<const Ref<T>*>(source);
        if constexpr (std::is_base_of_v<Object, T>)
            return Ref<Object>(held);
        else
            return held.template As<Object>();
    }
    std::any MakeBoxed() const override { return std::any(Ref<T>{}); }
    void* BoxedAddress(std::any& box) const override { return std::any_cast<Ref<T>>(&box); }
};

/// std::shared_ptr<const T> to a described record: read-only data that its holders share (a terrain's heights). Reading
/// makes a new record (null reads as none), a copy shares the same one, and none is left out when written.
/// std::shared_ptr<T> does the same for a record that its holders share and change (a cached character).
template <class T, class Holder = std::shared_ptr<const T>>
class SharedRecordCodec final : public Codec {
public:
    SharedRecordCodec() : Codec(FieldKind::Plain, typeid(Holder), &CodecFor<T>()) {}
    const TypeInfo* Type() const override { return Element()->Type(); }
    void Read(void* target, const Value& value, ReadContext& context) const override
    {
        auto& holder = *static_cast<Holder*>(target);
        if (value.IsNull()) {
            holder.reset();
            return;
        }
        auto fresh = std::make_shared<T>();
        Element()->Read(fresh.get(), value, context);
        holder = std::move(fresh);
    }
    Value Write(const void* source, WriteContext& context) const override
    {
        const auto& holder = *static_cast<const Holder*>(source);
        return holder ? Element()->Write(holder.get(), context) : Value();
    }
    void Copy(void* target, const void* source, CopyContext&) const override
    {
        *static_cast<Holder*>(target) = *static_cast<const Holder*>(source);
    }
    bool IsAbsent(const void* source) const override { return *static_cast<const Holder*>(source) == nullptr; }
};

/// Every AuthoredEvent shares one codec: its bindings do not depend on the event's arguments.
const Codec& AuthoredEventCodec(AuthoredEventBase* (*toBase)(void*), std::type_index cppType);

template <class T>
AuthoredEventBase* ToAuthoredEventBase(void* event)
{
    return static_cast<T*>(event);
}

/// Arguments of other types (a writer, a game instance) are passed, never read.
template <class T>
class OpaqueCodec final : public BoxingCodec<T> {
public:
    OpaqueCodec() : BoxingCodec<T>(FieldKind::Opaque, typeid(T)) {}
    void Read(void*, const Value&, ReadContext& context) const override;
    Value Write(const void*, WriteContext&) const override { return {}; }
    void Copy(void* target, const void* source, CopyContext&) const override
    {
        if constexpr (std::is_copy_assignable_v<T>)
            *static_cast<T*>(target) = *static_cast<const T*>(source);
    }
};

[[noreturn]] void FailOpaque(ReadContext& context, std::type_index type);

template <class T>
void OpaqueCodec<T>::Read(void*, const Value&, ReadContext& context) const
{
    FailOpaque(context, typeid(T));
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

/// Containers and holders have codecs of their own.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
inline constexpr bool IsContainerLike =
    requires { typename T::value_type; } || requires { typename T::element_type; } || IsRef<T>::value;

}  // namespace Detail

template <class E>
struct CodecOf<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const Codec& Get()
    {
        static const Detail::EnumCodec<E> codec;
        return codec;
    }
};

template <class T>
struct CodecOf<std::vector<T>> {
    static const Codec& Get()
    {
        if constexpr (std::is_same_v<T, bool>) {
            static const Detail::BoolListCodec codec;
            return codec;
        } else {
            static const Detail::ListCodec<T> codec;
            return codec;
        }
    }
};

template <class K, class V>
struct CodecOf<tsl::ordered_map<K, V>> {
    static const Codec& Get()
    {
        static const Detail::MapCodec<tsl::ordered_map<K, V>> codec;
        return codec;
    }
};

template <class K, class V>
struct CodecOf<std::map<K, V>> {
    static const Codec& Get()
    {
        static const Detail::MapCodec<std::map<K, V>> codec;
        return codec;
    }
};

template <class T>
struct CodecOf<std::optional<T>> {
    static const Codec& Get()
    {
        static const Detail::OptionalCodec<T> codec;
        return codec;
    }
};

template <class T>
struct CodecOf<std::unique_ptr<T>> {
    static const Codec& Get()
    {
        static const Detail::SubclassCodec<T> codec;
        return codec;
    }
};

template <class T>
struct CodecOf<std::shared_ptr<const T>> {
    static const Codec& Get()
    {
        static const Detail::SharedRecordCodec<T> codec;
        return codec;
    }
};

template <class T>
    requires(!std::is_const_v<T>)
struct CodecOf<std::shared_ptr<T>> {
    static const Codec& Get()
    {
        static const Detail::SharedRecordCodec<T, std::shared_ptr<T>> codec;
        return codec;
    }
};

template <class T>
struct CodecOf<Ref<T>> {
    static const Codec& Get()
    {
        static const Detail::ReferenceCodec<T> codec;
        return codec;
    }
};

namespace Detail {
template <class T>
inline constexpr bool IsHeldByValue = std::is_class_v<T> && !IsContainerLike<T> && !std::is_base_of_v<Object, T>;
}  // namespace Detail

/// Any other class: an authored event, or a described record held by value. (An Object is held through Ref<T>.)
template <class T>
struct CodecOf<T, std::enable_if_t<Detail::IsHeldByValue<T>>> {
    static const Codec& Get()
    {
        if constexpr (std::is_base_of_v<AuthoredEventBase, T>)
            return Detail::AuthoredEventCodec(&Detail::ToAuthoredEventBase<T>, typeid(T));
        else {
            static const Detail::RecordCodec<T> codec;
            return codec;
        }
    }
};

/// The codec of an operation's parameter type: like CodecFor, with an opaque codec for what cannot be described.
template <class T>
const Codec& ParameterCodecFor()
{
    if constexpr (requires { CodecOf<T>::Get(); })
        return CodecFor<T>();
    else {
        static const Detail::OpaqueCodec<T> codec;
        return codec;
    }
}

}  // namespace Engine
