#include "engine/base/object_copy.h"

#include "engine/base/codec.h"

#include <fmt/core.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

Ref<Object> CopyContext::Remap(const Ref<Object>& original) const
{
    if (original.IsEmpty())
        return original;
    const auto found = _map.find(original);
    return found == _map.end() ? original : found->second;
}

namespace object_copy {

// How a class's fields are copied: the described classes that declare them (each found in an object once per copy)
// and every field in the class's order with its codec and its place in its declaring class. A field's place there is
// fixed, while a declaring class's place in the object may depend on the object (a virtual base), so only that is
// looked up for each copy. Made at a class's first copy and kept for the process, as classes are.
struct CopyPlan {
    struct Step {
        const FieldInfo* field;
        const Codec* codec;
        std::size_t part;
        std::ptrdiff_t offset;  ///< In the declaring class; unused for a property.
    };
    std::vector<const TypeInfo*> parts;
    std::vector<Step> steps;
};

CopyPlan MakePlan(const TypeInfo& type, Instance sample)
{
    CopyPlan plan;
    for (const FieldInfo* field : type.Fields()) {
        const TypeInfo& declaring = field->DeclaringType();
        if (plan.parts.empty() || plan.parts.back() != &declaring)
            plan.parts.push_back(&declaring);
        std::ptrdiff_t offset = 0;
        if (!field->IsProperty()) {
            const Instance part{type.Upcast(sample.address, declaring), &declaring};
            offset = static_cast<char*>(field->Address(part)) - static_cast<char*>(part.address);
        }
        plan.steps.push_back({field, &field->FieldCodec(), plan.parts.size() - 1, offset});
    }
    return plan;
}

const CopyPlan& PlanFor(const TypeInfo& type, Instance sample)
{
    // Plans are shared by all threads and kept to the end; each thread keeps the ones it used lately at hand, as the
    // many small records of a template are copied one after another.
    struct Recent {
        const TypeInfo* type = nullptr;
        const CopyPlan* plan = nullptr;
    };
    thread_local std::array<Recent, 64> recent{};
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % recent.size()];
    if (slot.type == &type)
        return *slot.plan;
    static std::mutex mutex;
    static std::unordered_map<const TypeInfo*, std::unique_ptr<const CopyPlan>> plans;
    const std::lock_guard lock(mutex);
    std::unique_ptr<const CopyPlan>& plan = plans[&type];
    if (plan == nullptr)
        plan = std::make_unique<const CopyPlan>(MakePlan(type, sample));
    slot = {&type, plan.get()};
    return *plan;
}

}  // namespace object_copy

void CopyFields(Instance target, Instance source, CopyContext& context)
{
    if (target.type != source.type)
        throw TypeError(fmt::format("cannot copy a {} into a {}", source.type->FullName(), target.type->FullName()));
    const std::span<const FieldInfo* const> fields = source.type->Fields();
    if (fields.empty())
        return;
    if (!source || !target)
        throw TypeError(fmt::format("field `{}`: no object", fields.front()->Name()));
    const object_copy::CopyPlan& plan = object_copy::PlanFor(*source.type, source);
    // Classes seldom go more than a few dozen deep; a deeper one takes the rest from the heap.
    constexpr std::size_t inPlace = 32;
    std::array<std::pair<char*, const char*>, inPlace> placed;
    std::vector<std::pair<char*, const char*>> spilled;
    std::pair<char*, const char*>* parts = placed.data();
    if (plan.parts.size() > inPlace) {
        spilled.resize(plan.parts.size());
        parts = spilled.data();
    }
    for (std::size_t i = 0; i < plan.parts.size(); ++i)
        parts[i] = {static_cast<char*>(target.type->Upcast(target.address, *plan.parts[i])),
                    static_cast<const char*>(source.type->Upcast(source.address, *plan.parts[i]))};
    for (const object_copy::CopyPlan::Step& step : plan.steps) {
        if (step.field->IsProperty()) {
            const FieldValue from(*step.field, source);
            const FieldValue to(*step.field, target);
            step.codec->Copy(to.Address(), from.Address(), context);
            to.Commit();
            continue;
        }
        step.codec->Copy(parts[step.part].first + step.offset, parts[step.part].second + step.offset, context);
    }
}

Instance CopyNew(Instance source, CopyContext& context)
{
    const Instance copy = source.type->New();
    try {
        CopyFields(copy, source, context);
    } catch (...) {
        source.type->Delete(copy);
        throw;
    }
    return copy;
}

}  // namespace Engine
