#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"

#include <vector>

namespace Engine {

class Collider2D;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
    Vec2 point{0.0f};
    Vec2 normal{0.0f};  ///< Pointing from the other collider to this one.
    float separation = 0.0f;
};

/// A contact between two solid 2D colliders as the receiving object sees it: `collider` is the other one.
/// Valid during the callback only; its lists are reused.
class Collision2D {
public:
    Ref<Collider2D> collider;
    Ref<Collider2D> otherCollider;  ///< This object's own collider of the pair.
    Ref<Rigidbody2D> rigidbody;
    Ref<Transform> transform;
    Vec2 impulse{0.0f};
    Vec2 relativeVelocity{0.0f};
    std::vector<ContactPoint2D> contacts;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint2D& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

}  // namespace Engine
