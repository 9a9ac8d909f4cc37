#pragma once

#include "engine/base/codec.h"
#include "engine/base/type.h"

#include <any>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Engine {

/// The point where a higher module attaches per-type data while a class is described. Specialise it with a
/// constraint, e.g. `template <class T> requires std::derived_from<T, Component> struct TypeExtension<T>`, and
/// give it `static void Describe(TypeInfo& type)`. The specialisation must be visible where DESCRIBE is written.
template <class T>
struct TypeExtension {
    static void Describe(TypeInfo&) {}
};

namespace Detail {

template <class T>
std::string_view CompilerNameOf()
{
    constexpr std::string_view pretty = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    const std::size_t start = pretty.find(marker) + marker.size();
    return pretty.substr(start, pretty.rfind(']') - start);
}

template <class T>
std::string DottedNameOf()
{
    return Types::DottedName(CompilerNameOf<T>());
}

template <class T>
void* MakeInstance()
{
    return new T();
}
template <class T>
void DestroyInstance(void* address)
{
    delete static_cast<T*>(address);
}
template <class T, class Base>
void* ToBase(void* address)
{
    return static_cast<Base*>(static_cast<T*>(address));
}
template <class T>
void* FromObject(Object* object)
{
    return static_cast<T*>(object);
}
template <class T>
Object* ToObject(void* address)
{
    return static_cast<Object*>(static_cast<T*>(address));
}

template <class V>
void* MakeValue()
{
    return new V();
}
template <class V>
void DestroyValue(void* value)
{
    delete static_cast<V*>(value);
}
template <class T, class V, auto Getter>
void LoadProperty(const void* self, void* value)
{
    *static_cast<V*>(value) = std::invoke(Getter, *static_cast<const T*>(self));
}
template <class T, class V, auto Setter>
void StoreProperty(void* self, void* value)
{
    std::invoke(Setter, *static_cast<T*>(self), std::move(*static_cast<V*>(value)));
}

template <class T, class Base>
TypeInfo::Hooks HooksOf()
{
    TypeInfo::Hooks hooks;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        hooks.make = &MakeInstance<T>;
        hooks.destroy = &DestroyInstance<T>;
    }
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>, "the described base must be a base of the class");
        hooks.toBase = &ToBase<T, Base>;
    }
    if constexpr (std::is_base_of_v<Object, T>) {
        hooks.fromObject = &FromObject<T>;
        hooks.toObject = &ToObject<T>;
    }
    return hooks;
}

template <class P>
using Stored = std::remove_cvref_t<P>;

/// The argument at `index` as a P: held by value, or through a reference_wrapper.
void* ArgumentAddress(std::any& argument, std::type_index type, bool allowConst, const MethodInfo& method,
                      std::size_t index);

template <class P>
decltype(auto) Argument(std::span<std::any> arguments, std::size_t index, const MethodInfo& method)
{
    using D = Stored<P>;
    constexpr bool allowConst = !std::is_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>;
    std::any& argument = arguments[index];
    void* address;
    if (D* held = std::any_cast<D>(&argument))
        address = held;
    else if (auto* wrapped = std::any_cast<std::reference_wrapper<D>>(&argument))
        address = &wrapped->get();
    else if (auto* wrappedConst = std::any_cast<std::reference_wrapper<const D>>(&argument);
             wrappedConst != nullptr && allowConst)
        address = const_cast<D*>(&wrappedConst->get());
    else
        address = ArgumentAddress(argument, typeid(D), allowConst, method, index);
    if constexpr (std::is_rvalue_reference_v<P> || !std::is_reference_v<P>)
        return static_cast<D&&>(*static_cast<D*>(address));
    else
        return static_cast<P>(*static_cast<D*>(address));
}

template <class R>
std::any BoxResult(R&& result)
{
    using D = std::decay_t<R>;
    if constexpr (std::is_copy_constructible_v<D>)
        return std::any(D(std::forward<R>(result)));
    else
        return {};
}

template <class F>
struct MethodTraits;

#define DRAVEL_METHOD_TRAITS(QUALIFIERS)                                                          \
    template <class C, class R, class... P>                                                       \
    struct MethodTraits<R (C::*)(P...) QUALIFIERS> {                                              \
        using Class = C;                                                                          \
        using Result = R;                                                                         \
        static constexpr bool isStatic = false;                                                   \
        template <auto M, class Self, std::size_t... I>                                           \
        static std::any Call(void* self, std::span<std::any> arguments, const MethodInfo& method, \
                             std::index_sequence<I...>)                                           \
        {                                                                                         \
            Self& object = *static_cast<Self*>(self);                                             \
            if constexpr (std::is_void_v<R>) {                                                    \
                (object.*M)(Argument<P>(arguments, I, method)...);                                \
                return {};                                                                        \
            } else                                                                                \
                return BoxResult((object.*M)(Argument<P>(arguments, I, method)...));              \
        }                                                                                         \
        static std::vector<const Codec*> Parameters()                                             \
        {                                                                                         \
            return {&ParameterCodecFor<Stored<P>>()...};                                          \
        }                                                                                         \
        static constexpr std::size_t count = sizeof...(P);                                        \
    };
DRAVEL_METHOD_TRAITS()
DRAVEL_METHOD_TRAITS(const)
DRAVEL_METHOD_TRAITS(noexcept)
DRAVEL_METHOD_TRAITS(const noexcept)
#undef DRAVEL_METHOD_TRAITS

template <class R, class... P>
struct MethodTraits<R (*)(P...)> {
    static constexpr bool isStatic = true;
    template <auto M, class Self, std::size_t... I>
    static std::any Call(void*, std::span<std::any> arguments, const MethodInfo& method, std::index_sequence<I...>)
    {
        if constexpr (std::is_void_v<R>) {
            M(Argument<P>(arguments, I, method)...);
            return {};
        } else
            return BoxResult(M(Argument<P>(arguments, I, method)...));
    }
    static std::vector<const Codec*> Parameters() { return {&ParameterCodecFor<Stored<P>>()...}; }
    static constexpr std::size_t count = sizeof...(P);
};
template <class R, class... P>
struct MethodTraits<R (*)(P...) noexcept> : MethodTraits<R (*)(P...)> {};

template <auto M, class Self>
std::any InvokeMethod(void* self, std::span<std::any> arguments, const MethodInfo& method)
{
    using Traits = MethodTraits<decltype(M)>;
    return Traits::template Call<M, Self>(self, arguments, method, std::make_index_sequence<Traits::count>());
}

/// Collects one class's description; DESCRIBE fills it.
template <class T, class Base>
class Describer {
public:
    Describer()
        : _type(std::make_unique<TypeInfo>(
              DottedNameOf<T>(), typeid(T),
              std::is_void_v<Base> ? std::optional<std::type_index>() : std::optional<std::type_index>(BaseIndex()),
              HooksOf<T, Base>()))
    {}

    /// Instantiated once per field type, not per field: the member is kept as its offset.
    template <class F, class C>
    void Field(std::string_view name, F C::* member)
    {
        static_assert(std::is_same_v<C, T>, "list a field in the DESCRIBE of the class that declares it");
        static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "a data member pointer is an offset");
        std::ptrdiff_t offset;
        std::memcpy(&offset, &member, sizeof offset);
        _type->AddField(FieldInfo(name, CodecFor<std::remove_cv_t<F>>(), offset));
    }

    /// A value reached through a const getter and a setter that takes it (by value or reference), written as
    /// `PropertyWith<&T::Center>().template WithSetter<&T::SetCenter>("center")` (no comma, for the list macros).
    /// Instantiated once per property for four small functions.
    template <auto Getter>
    struct PropertyBuilder {
        Describer& describer;

        template <auto Setter>
        void WithSetter(std::string_view name)
        {
            using V = std::remove_cvref_t<std::invoke_result_t<decltype(Getter), const T&>>;
            static_assert(std::is_default_constructible_v<V>, "a property's value must be default-constructible");
            static constexpr PropertyAccess access{&MakeValue<V>, &DestroyValue<V>, &LoadProperty<T, V, Getter>,
                                                   &StoreProperty<T, V, Setter>};
            describer._type->AddField(FieldInfo(name, CodecFor<V>(), access));
        }
    };
    template <auto Getter>
    PropertyBuilder<Getter> PropertyWith()
    {
        return PropertyBuilder<Getter>{*this};
    }

    template <auto M>
    void Method(std::string_view name)
    {
        using Traits = MethodTraits<decltype(M)>;
        _type->AddMethod(MethodInfo(std::string(name), Traits::isStatic, Traits::Parameters(), &InvokeMethod<M, T>));
    }

    const TypeInfo& Finish()
    {
        TypeExtension<T>::Describe(*_type);
        return Types::Register(std::move(_type));
    }

private:
    static std::type_index BaseIndex()
    {
        if constexpr (std::is_void_v<Base>)
            return typeid(void);
        else
            return typeid(Base);
    }

    std::unique_ptr<TypeInfo> _type;
};

template <class E>
const EnumInfo& DescribeEnum(std::vector<std::string> names, std::vector<std::int64_t> values)
{
    return Types::RegisterEnum(
        std::make_unique<EnumInfo>(DottedNameOf<E>(), typeid(E), std::move(names), std::move(values)));
}

/// Splits "A, B, C" as the enum macro stringises its list.
std::vector<std::string> SplitNames(std::string_view list);

}  // namespace Detail

}  // namespace Engine

#define DRAVEL_CONCAT_INNER(a, b) a##b
#define DRAVEL_CONCAT(a, b) DRAVEL_CONCAT_INNER(a, b)

// Applies m(x) to each argument, up to 64 of them.
#define DRAVEL_PARENS ()
#define DRAVEL_EXPAND(...) DRAVEL_EXPAND4(DRAVEL_EXPAND4(DRAVEL_EXPAND4(DRAVEL_EXPAND4(__VA_ARGS__))))
#define DRAVEL_EXPAND4(...) DRAVEL_EXPAND3(DRAVEL_EXPAND3(DRAVEL_EXPAND3(DRAVEL_EXPAND3(__VA_ARGS__))))
#define DRAVEL_EXPAND3(...) DRAVEL_EXPAND2(DRAVEL_EXPAND2(DRAVEL_EXPAND2(DRAVEL_EXPAND2(__VA_ARGS__))))
#define DRAVEL_EXPAND2(...) DRAVEL_EXPAND1(DRAVEL_EXPAND1(DRAVEL_EXPAND1(DRAVEL_EXPAND1(__VA_ARGS__))))
#define DRAVEL_EXPAND1(...) __VA_ARGS__
#define DRAVEL_FOR_EACH(m, ...) __VA_OPT__(DRAVEL_EXPAND(DRAVEL_FOR_EACH_STEP(m, __VA_ARGS__)))
#define DRAVEL_FOR_EACH_STEP(m, a, ...) m(a) __VA_OPT__(DRAVEL_FOR_EACH_AGAIN DRAVEL_PARENS(m, __VA_ARGS__))
#define DRAVEL_FOR_EACH_AGAIN() DRAVEL_FOR_EACH_STEP

#define DRAVEL_DESCRIBE_FIELD(name) describer.Field(#name, &DescribedSelf::name);
#define DRAVEL_DESCRIBE_METHOD(name) describer.template Method<&DescribedSelf::name>(#name);
#define DRAVEL_DESCRIBE_PROPERTY(field, getter, setter) \
    describer.template PropertyWith<&DescribedSelf::getter>().template WithSetter<&DescribedSelf::setter>(#field);
#define DRAVEL_DESCRIBE_PROPERTY_ENTRY(entry) DRAVEL_DESCRIBE_PROPERTY entry
#define DRAVEL_DESCRIBE_PART(part) part

/// The fields a class lists, in order (public data members).
#define FIELDS(...) DRAVEL_FOR_EACH(DRAVEL_DESCRIBE_FIELD, __VA_ARGS__)
/// Fields kept behind a getter and a setter, as (name in content, Getter, Setter):
/// `PROPERTIES((center, Center, SetCenter), (size, Size, SetSize))`. They read, write, copy and patch like FIELDS, in
/// the order listed among them; the setter runs for every value read, so it must accept any value a file can hold.
#define PROPERTIES(...) DRAVEL_FOR_EACH(DRAVEL_DESCRIBE_PROPERTY_ENTRY, __VA_ARGS__)
/// The operations callable by name (member or static functions, not overloaded).
#define METHODS(...) DRAVEL_FOR_EACH(DRAVEL_DESCRIBE_METHOD, __VA_ARGS__)

/// Describes a class once, in its source: `DESCRIBE(Lantern, NetworkBehaviour, FIELDS(burnSeconds), METHODS(Kindle));`
/// Base is the described base class, or void. Write it at namespace scope where the class's name is visible.
#define DESCRIBE(Class, Base, ...)                                                                       \
    [[maybe_unused]] static const ::Engine::TypeInfo& DRAVEL_CONCAT(dravelDescribed, __COUNTER__) = []() \
        -> const ::Engine::TypeInfo& {                                                                   \
            using DescribedSelf [[maybe_unused]] = Class;                                                \
            ::Engine::Detail::Describer<Class, Base> describer;                                          \
            DRAVEL_FOR_EACH(DRAVEL_DESCRIBE_PART, __VA_ARGS__)                                           \
            return describer.Finish();                                                                   \
        }()

/// A plain struct with no described base (a wire record, a nested data record).
#define DESCRIBE_RECORD(Class, ...) DESCRIBE(Class, void, __VA_ARGS__)

#define DRAVEL_ENUM_VALUE(name) static_cast<std::int64_t>(DescribedEnum::name),

/// Names an enum's values, both ways: `DESCRIBE_ENUM(BuffType, SkillBuff, SkillDebuff);`
#define DESCRIBE_ENUM(Enum, ...)                                                                             \
    [[maybe_unused]] static const ::Engine::EnumInfo& DRAVEL_CONCAT(dravelDescribedEnum, __COUNTER__) = []() \
        -> const ::Engine::EnumInfo& {                                                                       \
            using DescribedEnum [[maybe_unused]] = Enum;                                                     \
            return ::Engine::Detail::DescribeEnum<Enum>(::Engine::Detail::SplitNames(#__VA_ARGS__),          \
                                                        {DRAVEL_FOR_EACH(DRAVEL_ENUM_VALUE, __VA_ARGS__)});  \
        }()
