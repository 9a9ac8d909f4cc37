#include "engine/base/authored_event.h"

#include "engine/base/log.h"

#include <fmt/core.h>

namespace Engine {

namespace authored_event_cpp {

/// An operation may be described in several forms under one name: a constant picks the form that takes one
/// argument, else the form that takes nothing or the event's own arguments. With no such form, the last one of that
/// name, which the checks then refuse by its count.
const MethodInfo* FindBindable(const TypeInfo& type, std::string_view name, bool hasConstant,
                               std::size_t eventArguments)
{
    const MethodInfo* named = nullptr;
    const std::span<const MethodInfo* const> methods = type.Methods();
    for (std::size_t i = methods.size(); i-- > 0;) {
        const MethodInfo* method = methods[i];
        if (method->Name() != name)
            continue;
        if (named == nullptr)
            named = method;
        const std::size_t count = method->ArgumentCount();
        if (hasConstant ? count == 1 : (count == 0 || count == eventArguments))
            return method;
    }
    return named;
}

}  // namespace authored_event_cpp

void AuthoredEventBase::Bind(EventBinding binding)
{
    ReadContext context(ReadMode::Content);
    try {
        Bind(std::move(binding), context);
    } catch (const ContentError& error) {
        throw TypeError(error.Reason());
    }
}

void AuthoredEventBase::Bind(EventBinding binding, ReadContext& context)
{
    Bound bound;
    if (binding.target) {
        const Object& targetObject = *binding.target;
        const TypeInfo* type = Types::Find(typeid(targetObject));
        if (type == nullptr)
            context.Fail(fmt::format("the target of `{}` is of a class that is not described", binding.operation));
        bound.method =
            authored_event_cpp::FindBindable(*type, binding.operation, binding.constant.has_value(), ArgumentCount());
        if (bound.method == nullptr)
            context.Fail(fmt::format("no operation `{}` on {}", binding.operation, type->FullName()));
        const std::size_t count = bound.method->ArgumentCount();
        if (binding.constant) {
            if (count != 1)
                context.Fail(
                    fmt::format("operation `{}` takes {} arguments, not one constant", binding.operation, count));
            ReadContext::Step step(context, "value");
            bound.constant.push_back(bound.method->BoxArgument(0, *binding.constant, context));
        } else if (count != 0) {
            if (count != ArgumentCount())
                context.Fail(fmt::format("operation `{}` takes {} arguments, the event gives {}", binding.operation,
                                         count, ArgumentCount()));
            bound.passArguments = true;
        }
    }
    // An empty target is kept as authored (a binding left unset), and does nothing.
    _bindings.push_back(std::move(binding));
    _bound.push_back(std::move(bound));
}

AuthoredEventBase::~AuthoredEventBase()
{
    *_alive = false;
}

void AuthoredEventBase::ClearBindings()
{
    _bindings.clear();
    _bound.clear();
}

void AuthoredEventBase::InvokeBindings(std::span<std::any> arguments)
{
    // Walk a copy: an operation may rebind or destroy this event.
    const std::shared_ptr<const bool> alive = _alive;
    const std::vector<EventBinding> bindings = _bindings;
    const std::vector<Bound> bound = _bound;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        Object* target = bindings[i].target.Get();
        if (target == nullptr || bound[i].method == nullptr || !*alive)
            continue;
        try {
            if (!bound[i].constant.empty()) {
                std::vector<std::any> constant = bound[i].constant;
                bound[i].method->Invoke(*target, constant);
            } else if (bound[i].passArguments)
                bound[i].method->Invoke(*target, arguments);
            else
                bound[i].method->Invoke(*target, {});
        } catch (...) {
            // Read the target only now: the operation may have disposed it before throwing.
            Log::Exception(bindings[i].target.Get(), "a bound operation of an authored event");
        }
    }
}

}  // namespace Engine
