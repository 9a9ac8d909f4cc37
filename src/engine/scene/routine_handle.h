#pragma once

#include <cstdint>

namespace Engine {

template <class T>
class Task;

/// Names one routine started by a component, so that it can be stopped. A default handle names none; a handle of a
/// routine that has ended stays harmless to stop.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool IsEmpty() const noexcept { return _id == 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class Component;
    explicit RoutineHandle(std::uint64_t id) : _id(id) {}

    std::uint64_t _id = 0;
};

}  // namespace Engine
