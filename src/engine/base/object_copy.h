#pragma once

#include "engine/base/type.h"

#include <unordered_map>

namespace Engine {

/// Remaps references while copying: a Ref to an object in the map becomes a Ref to its copy; others stay as they are.
/// The scene fills it with every object of a template before copying, so inner references point into the copy.
class CopyContext {
public:
    void Map(const Ref<Object>& original, Ref<Object> copy) { _map[original] = std::move(copy); }
    /// Makes room for `count` objects, so that mapping them does not grow the table step by step.
    void Reserve(std::size_t count) { _map.reserve(count); }
    /// The copy of `original`, or `original` itself when it is not mapped.
    Ref<Object> Remap(const Ref<Object>& original) const;
    bool IsMapped(const Ref<Object>& original) const { return _map.contains(original); }

private:
    std::unordered_map<Ref<Object>, Ref<Object>> _map;
};

/// Copies every described field of `source` into `target`, which must be the same type. Inner references are
/// remapped; nested records and subclass objects are copied deeply; authored event bindings are copied with their
/// targets remapped, code listeners are not.
void CopyFields(Instance target, Instance source, CopyContext& context);

/// A new instance of source's own class with its fields copied (see CopyFields). The caller owns it.
Instance CopyNew(Instance source, CopyContext& context);

}  // namespace Engine
