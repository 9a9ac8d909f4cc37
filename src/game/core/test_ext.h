#pragma once

#include "engine/base/ref.h"
#include "engine/scene/find_objects.h"

#include <functional>
#include <string>

namespace Engine {
class SceneObject;
}

namespace Korvane::TestExt {

namespace Detail {
void LogNullRef(const std::string& name);
}

/// When the object is missing (empty or destroyed): logs "ERROR: Null ref from obj {0}!" and runs `action`.
template <class T>
void ErrorNullRefCheck(const Engine::Ref<T>& obj, const std::function<void()>& action = nullptr)
{
    if (obj)
        return;
    Detail::LogNullRef(obj.IsEmpty() ? std::string() : "#" + std::to_string(obj.InstanceId()));
    if (action)
        action();
}

/// True when the object is present or, when missing, some loaded component of class T exists.
template <class T>
bool AutoFindNullRefCheck(const Engine::Ref<T>& obj)
{
    return obj || Engine::FindObjectOfType<T>(true);
}

/// True when the object carries a monster activity component; then runs `action` when one is given. Defined with the
/// monster entities (game/entities).
bool IsMonsterActivity(const Engine::SceneObject& obj, const std::function<void()>& action = nullptr);

}  // namespace Korvane::TestExt
