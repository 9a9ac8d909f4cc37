#include "engine/base/object_copy.h"

#include "engine/base/codec.h"

#include <fmt/core.h>

namespace Engine {

Ref<Object> CopyContext::Remap(const Ref<Object>& original) const
{
    if (original.IsEmpty())
        return original;
    const auto found = _map.find(original);
    return found == _map.end() ? original : found->second;
}

void CopyFields(Instance target, Instance source, CopyContext& context)
{
    if (target.type != source.type)
        throw TypeError(fmt::format("cannot copy a {} into a {}", source.type->FullName(), target.type->FullName()));
    for (const FieldInfo* field : source.type->Fields()) {
        const FieldValue from(*field, source);
        const FieldValue to(*field, target);
        field->FieldCodec().Copy(to.Address(), from.Address(), context);
        to.Commit();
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
