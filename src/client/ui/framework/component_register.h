#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/core/component_collector.h"

#include <typeindex>
#include <utility>
#include <vector>

namespace Korvane {

class TextWrapper;
class InputFieldWrapper;
class DropdownWrapper;

/// Puts the components of type T on its object into the collector when it wakes, and takes them out again when it
/// is destroyed. Two registers of one kind on an object register its components twice.
template <class T>
class BaseComponentRegister : public Engine::Component {
protected:
    void Awake() override
    {
        for (const Engine::Ref<T>& component : GetComponents<T>()) {
            Engine::Object& object = *component;
            _components.emplace_back(Engine::Ref<Engine::Object>(object), std::type_index(typeid(object)));
            ComponentCollector::Detail::Add(std::type_index(typeid(object)), Engine::Ref<Engine::Object>(object));
        }
    }
    /// A wrapper destroyed first is still taken out: its handle keeps its identity.
    void OnDestroy() override
    {
        for (const auto& [component, type] : _components)
            ComponentCollector::Detail::Remove(type, component);
        _components.clear();
    }

private:
    std::vector<std::pair<Engine::Ref<Engine::Object>, std::type_index>> _components;
};

class TextWrapperRegister final : public BaseComponentRegister<TextWrapper> {};
class InputFieldWrapperRegister final : public BaseComponentRegister<InputFieldWrapper> {};
class DropdownWrapperRegister final : public BaseComponentRegister<DropdownWrapper> {};

}  // namespace Korvane
