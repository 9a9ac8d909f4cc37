#include "engine/base/authored_event.h"

#include <fmt/core.h>

#include <cstdio>
#include <exception>

namespace Engine {

void AuthoredEventBase::Bind(EventBinding binding)
{
    ReadContext context(ReadMode::Content);
    try
    {
        Bind(std::move(binding), context);
    }
    catch (const ContentError& error)
    {
        throw TypeError(error.Reason());
    }
}

void AuthoredEventBase::Bind(EventBinding binding, ReadContext& context)
{
    Bound bound;
    if (binding.target)
    {
        const Object& targetObject = *binding.target;
        const TypeInfo* type = Types::Find(typeid(targetObject));
        if (type == nullptr)
            context.Fail(fmt::format("the target of `{}` is of a class that is not described", binding.operation));
        bound.method = type->FindMethod(binding.operation);
        if (bound.method == nullptr)
            context.Fail(fmt::format("no operation `{}` on {}", binding.operation, type->FullName()));
        const std::size_t count = bound.method->ArgumentCount();
        if (binding.constant)
        {
            if (count != 1)
                context.Fail(fmt::format("operation `{}` takes {} arguments, not one constant", binding.operation,
                                         count));
            ReadContext::Step step(context, "value");
            bound.constant.push_back(bound.method->BoxArgument(0, *binding.constant, context));
        }
        else if (count != 0)
        {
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

void AuthoredEventBase::ClearBindings()
{
    _bindings.clear();
    _bound.clear();
}

void AuthoredEventBase::InvokeBindings(std::span<std::any> arguments)
{
    // Walk a copy: an operation may rebind this event.
    const std::vector<EventBinding> bindings = _bindings;
    const std::vector<Bound> bound = _bound;
    for (std::size_t i = 0; i < bindings.size(); ++i)
    {
        Object* target = bindings[i].target.Get();
        if (target == nullptr || bound[i].method == nullptr)
            continue;
        try
        {
            if (!bound[i].constant.empty())
            {
                std::vector<std::any> constant = bound[i].constant;
                bound[i].method->Invoke(*target, constant);
            }
            else if (bound[i].passArguments)
                bound[i].method->Invoke(*target, arguments);
            else
                bound[i].method->Invoke(*target, {});
        }
        catch (...)
        {
            ReportError(target);
        }
    }
}

void AuthoredEventBase::ReportError(const Object* owner) noexcept
{
    // TODO(engine/base): log through Log once it lands
    try
    {
        std::string reason = "unknown error";
        try
        {
            throw;
        }
        catch (const std::exception& error)
        {
            reason = error.what();
        }
        catch (...)
        {
        }
        const std::string who = owner != nullptr ? owner->DebugName() : std::string("a function");
        std::fputs(fmt::format("error in a listener of {}: {}\n", who, reason).c_str(), stderr);
    }
    catch (...)
    {
    }
}

} // namespace Engine
