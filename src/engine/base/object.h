#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class Object;

namespace Detail {

/// The record that every Ref to one object shares. It outlives the object, so a stale Ref reads it and sees null.
struct Anchor {
    Object* object = nullptr;     ///< Null from the moment the object is destroyed.
    Object* memory = nullptr;     ///< What Dispose frees, once no routine pins it.
    std::int64_t instanceId = 0;  ///< Kept after death, so a dead Ref still compares and hashes as before.
    std::uint32_t pins = 0;       ///< Running routines that still use the object's memory.
    std::uint32_t holders = 0;    ///< Refs that own a shared record (counted only when `shared`).
    bool shared = false;          ///< True: the Refs own the object; false: a scene or catalog owns it.
    bool disposed = false;        ///< Destroyed; its memory goes when the last pin is released.
};

void AddHolder(Anchor& anchor) noexcept;
void RemoveHolder(Anchor& anchor) noexcept;

}  // namespace Detail

/// Anything with an identity: scene objects, components, data assets, shared records. Not copyable.
/// Who owns it is fixed at birth: a container (scene, asset catalog) that ends it with `Dispose`, or, for objects
/// made with `MakeShared`, the Refs that hold it. Never `delete` an Object yourself.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Unique in the process, never reused, stable for the object's life.
    std::int64_t InstanceId() const noexcept { return _anchor->instanceId; }
    /// False once the object has been disposed (its destruction callbacks may still be running).
    bool IsAlive() const noexcept { return _anchor->object != nullptr; }
    /// How logs name this object: the default is its type and instance id.
    virtual std::string DebugName() const;

    const std::shared_ptr<Detail::Anchor>& AnchorOf() const noexcept { return _anchor; }

private:
    std::shared_ptr<Detail::Anchor> _anchor;
};

/// Ends the life of a container-owned object: every Ref to it reads as null from now on; its memory is freed at once,
/// or when the last routine that pins it ends.
void Dispose(Object& object) noexcept;

/// Keeps an object's memory valid while a routine that runs on it is suspended (see Task). Does not keep it alive.
class Pin {
public:
    Pin() = default;
    explicit Pin(const Object& object) noexcept;
    Pin(Pin&& other) noexcept;
    Pin& operator=(Pin&& other) noexcept;
    Pin(const Pin&) = delete;
    Pin& operator=(const Pin&) = delete;
    ~Pin();

private:
    std::shared_ptr<Detail::Anchor> _anchor;
};

/// Thrown when code goes through an empty or dead Ref.
class DeadReference : public std::exception {
public:
    explicit DeadReference(std::int64_t instanceId) : _instanceId(instanceId) {}
    const char* what() const noexcept override;
    std::int64_t InstanceId() const noexcept { return _instanceId; }

private:
    std::int64_t _instanceId;
};

}  // namespace Engine
