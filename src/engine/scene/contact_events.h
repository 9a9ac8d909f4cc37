#pragma once

namespace Engine {

class Collider;
class Collider2D;
class Collision;
class Collision2D;
class SceneObject;

/// How the physics module raises contact callbacks on the components of an object, after its simulation step.
/// Every woken component of an active object gets them, disabled ones too (so that one can enable itself in
/// response); an exception from one is logged with it and the others still run. Nothing happens for an inactive or
/// destroyed object.
class ContactEvents {
public:
    static void TriggerEnter(SceneObject& object, Collider& other);
    static void TriggerStay(SceneObject& object, Collider& other);
    static void TriggerExit(SceneObject& object, Collider& other);
    static void CollisionEnter(SceneObject& object, const Collision& collision);
    static void CollisionStay(SceneObject& object, const Collision& collision);
    static void CollisionExit(SceneObject& object, const Collision& collision);

    static void TriggerEnter2D(SceneObject& object, Collider2D& other);
    static void TriggerStay2D(SceneObject& object, Collider2D& other);
    static void TriggerExit2D(SceneObject& object, Collider2D& other);
    static void CollisionEnter2D(SceneObject& object, const Collision2D& collision);
    static void CollisionStay2D(SceneObject& object, const Collision2D& collision);
    static void CollisionExit2D(SceneObject& object, const Collision2D& collision);

private:
    template <class Call>
    static void Raise(SceneObject& object, const char* where, const Call& call);
};

}  // namespace Engine
