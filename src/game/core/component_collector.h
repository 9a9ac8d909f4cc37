#pragma once

#include "engine/base/ref.h"

#include <typeindex>
#include <typeinfo>
#include <vector>

// Live objects listed by their own class. Objects add themselves when made and remove themselves when destroyed;
// the same object may be listed twice. Lists are made on first use and never dropped. Main thread only.
namespace Korvane::ComponentCollector {

namespace Detail {
void Add(std::type_index type, Engine::Ref<Engine::Object> object);
bool Remove(std::type_index type, const Engine::Ref<Engine::Object>& object);
}  // namespace Detail

template <class T>
void Add(T& comp)
{
    Detail::Add(typeid(comp), Engine::Ref<Engine::Object>(comp));
}
/// Removes the first entry of the object in its class's list; false when it is not listed.
template <class T>
bool Remove(T& comp)
{
    return Detail::Remove(typeid(comp), Engine::Ref<Engine::Object>(comp));
}
/// The live list of one class (empty when none was made).
const std::vector<Engine::Ref<Engine::Object>>& Get(std::type_index type);

}  // namespace Korvane::ComponentCollector
