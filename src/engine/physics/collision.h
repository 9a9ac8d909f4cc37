#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"

#include <vector>

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  ///< Pointing from the other collider to this one.
    float separation = 0.0f;
};

/// A contact between two solid colliders, as the receiving object sees it: `collider` is the other one.
/// Valid during the callback only; its lists are reused.
class Collision {
public:
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<Transform> transform;
    Ref<Collider> thisCollider;
    Vec3 impulse{0.0f};
    Vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

}  // namespace Engine
