#include "engine/scene/transform.h"

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_runtime.h"
#include "engine/scene/transform_fetch.h"

#include "engine/base/describe.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

// Described without fields, so that references to them can be read and copied.
DESCRIBE(Engine::Transform, Engine::Component);

namespace Engine {
namespace transform {

constexpr float degreesPerRadian = 57.29578f;

float WrapDegrees(float degrees)
{
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// Euler angles apply z, then x, then y: q = qy * qx * qz.
glm::quat FromEuler(glm::vec3 degrees)
{
    const glm::vec3 radians = degrees / degreesPerRadian;
    const glm::quat qx = glm::angleAxis(radians.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(radians.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 ToEuler(glm::quat rotation)
{
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));  // m[column][row]
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: z and y turn about the same axis; put it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(x * degreesPerRadian), WrapDegrees(y * degreesPerRadian), WrapDegrees(z * degreesPerRadian)};
}

float ToEulerYaw(glm::quat rotation)
{
    // The same steps as ToEuler's for y, so that the two agree to the bit.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float y = std::abs(sinX) < 0.99999f ? std::atan2(m[2][0], m[2][2]) : std::atan2(-m[0][2], m[0][0]);
    return WrapDegrees(y * degreesPerRadian);
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up)
{
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 right = glm::cross(up, f);
    if (glm::dot(right, right) < 1e-10f) {
        // Up is parallel to the view: take the world axis that is least so.
        const glm::vec3 other = std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, -f.y);
        right = glm::cross(other, f);
    }
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

glm::vec3 SafeDivide(glm::vec3 a, glm::vec3 b)
{
    return {b.x != 0.0f ? a.x / b.x : 0.0f, b.y != 0.0f ? a.y / b.y : 0.0f, b.z != 0.0f ? a.z / b.z : 0.0f};
}

}  // namespace transform

namespace transform {

// A rotation read back from a transform is kept as it is, so that setting it again is the same rotation.
glm::quat Normalised(glm::quat rotation, glm::quat current)
{
    if (rotation == current)
        return current;
    const float length = glm::length(rotation);
    return length > 1e-12f ? rotation / length : glm::quat(1, 0, 0, 0);
}

// Ahead of any read a change makes: a put-off move of this transform or of a parent comes first.
inline void SettlePendingMoves() noexcept
{
    if (Detail::pendingMoves != nullptr) [[unlikely]]
        Detail::PendingMoves::Settle();
}

}  // namespace transform

namespace Detail {

constinit thread_local void (*pendingMoves)() noexcept = nullptr;

void SettlePendingMoves() noexcept
{
    PendingMoves::Settle();
}

}  // namespace Detail

// Setting the pose a transform already has moves nothing, so it marks nothing: an entity that turns to its angle
// every frame does not mark its skeleton moved for the readers below it.
void Transform::SetLocalPosition(glm::vec3 position)
{
    transform::SettlePendingMoves();
    if (position == _localPosition)
        return;
    _localPosition = position;
    Invalidate();
}

void Transform::SetLocalRotation(glm::quat rotation)
{
    transform::SettlePendingMoves();
    const glm::quat normalised = transform::Normalised(rotation, _localRotation);
    if (normalised == _localRotation)
        return;
    _localRotation = normalised;
    Invalidate();
}

void Transform::SetLocalScale(glm::vec3 scale)
{
    transform::SettlePendingMoves();
    if (scale == _localScale)
        return;
    _localScale = scale;
    ++Detail::SceneChanges::scales;
    Invalidate();
}

glm::vec3 Transform::LocalEulerAngles() const
{
    SettleMoves();
    return transform::ToEuler(_localRotation);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees)
{
    SetLocalRotation(transform::FromEuler(degrees));
}

void Transform::SetLocalPositionAndRotation(glm::vec3 position, glm::quat rotation)
{
    transform::SettlePendingMoves();
    const glm::quat normalised = transform::Normalised(rotation, _localRotation);
    if (position == _localPosition && normalised == _localRotation)
        return;
    _localPosition = position;
    _localRotation = normalised;
    Invalidate();
}

// A root's world position and rotation are its local ones, the very values its composition would copy; reading them
// composes nothing, so the root keeps its subtree's mark and the next move of the root marks nothing again.
glm::vec3 Transform::Position() const
{
    SettleMoves();
    if (_parent == nullptr)
        return _localPosition;
    UpdateWorld();
    return glm::vec3(_localToWorld[3]);
}

void Transform::SetPosition(glm::vec3 position)
{
    transform::SettlePendingMoves();
    if (_parent == nullptr)
        SetLocalPosition(position);
    else
        SetLocalPosition(_parent->InverseTransformPoint(position));
}

glm::quat Transform::Rotation() const
{
    SettleMoves();
    if (_parent == nullptr)
        return _localRotation;
    UpdateWorld();
    return _worldRotation;
}

void Transform::SetRotation(glm::quat rotation)
{
    transform::SettlePendingMoves();
    if (_parent == nullptr)
        SetLocalRotation(rotation);
    else
        SetLocalRotation(glm::inverse(_parent->Rotation()) * rotation);
}

glm::vec3 Transform::EulerAngles() const
{
    return transform::ToEuler(Rotation());
}

float Transform::EulerYaw() const
{
    return transform::ToEulerYaw(Rotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees)
{
    SetRotation(transform::FromEuler(degrees));
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation)
{
    transform::SettlePendingMoves();
    if (_parent == nullptr)
        SetLocalPositionAndRotation(position, rotation);
    else
        SetLocalPositionAndRotation(_parent->InverseTransformPoint(position),
                                    glm::inverse(_parent->Rotation()) * rotation);
}

glm::vec3 Transform::LossyScale() const
{
    SettleMoves();
    return ScaleInWorld();
}

glm::vec3 Transform::ScaleInWorld() const noexcept
{
    return _parent == nullptr ? _localScale : _parent->ScaleInWorld() * _localScale;
}

glm::vec3 Transform::Forward() const
{
    return Rotation() * glm::vec3(0, 0, 1);
}

glm::vec3 Transform::Right() const
{
    return Rotation() * glm::vec3(1, 0, 0);
}

glm::vec3 Transform::Up() const
{
    return Rotation() * glm::vec3(0, 1, 0);
}

void Transform::SetForward(glm::vec3 forward)
{
    if (glm::dot(forward, forward) < 1e-10f)
        return;
    SetRotation(transform::LookRotation(forward, glm::vec3(0, 1, 0)));
}

const glm::mat4& Transform::LocalToWorldMatrix() const
{
    SettleMoves();
    UpdateWorld();
    return _localToWorld;
}

glm::mat4 Transform::WorldToLocalMatrix() const
{
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(glm::vec3 point) const
{
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 point) const
{
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(glm::vec3 direction) const
{
    return Rotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 direction) const
{
    return glm::inverse(Rotation()) * direction;
}

glm::vec3 Transform::TransformVector(glm::vec3 vector) const
{
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(vector, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(glm::vec3 vector) const
{
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(vector, 0.0f));
}

void Transform::Translate(glm::vec3 translation, Space relativeTo)
{
    transform::SettlePendingMoves();
    if (relativeTo == Space::Self)
        SetPosition(Position() + TransformDirection(translation));
    else
        SetPosition(Position() + translation);
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space relativeTo)
{
    transform::SettlePendingMoves();
    const glm::quat turn = transform::FromEuler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * turn);
    else
        SetRotation(turn * Rotation());
}

void Transform::Rotate(glm::vec3 axis, float degrees, Space relativeTo)
{
    transform::SettlePendingMoves();
    if (glm::dot(axis, axis) < 1e-10f)
        return;
    const glm::quat turn = glm::angleAxis(degrees / transform::degreesPerRadian, glm::normalize(axis));
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * turn);
    else
        SetRotation(turn * Rotation());
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees)
{
    transform::SettlePendingMoves();
    if (glm::dot(axis, axis) < 1e-10f)
        return;
    const glm::quat turn = glm::angleAxis(degrees / transform::degreesPerRadian, glm::normalize(axis));
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp)
{
    transform::SettlePendingMoves();
    const glm::vec3 direction = target - Position();
    if (glm::dot(direction, direction) < 1e-10f)
        return;
    if (glm::dot(worldUp, worldUp) < 1e-10f)
        worldUp = glm::vec3(0, 1, 0);
    SetRotation(transform::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, glm::vec3 worldUp)
{
    LookAt(target.Position(), worldUp);
}

bool Transform::SetParent(Transform* parent, bool keepWorldPose)
{
    SceneObject& self = Owner();
    if (parent == _parent)
        return true;
    if (self._destroying) {
        Log::Error("scene", "{}: cannot change its parent while it is being destroyed", self.DebugName());
        return false;
    }
    if (parent == this || (parent != nullptr && parent->IsChildOf(*this))) {
        Log::Error("scene", "{}: cannot be put under itself or an object below it", self.DebugName());
        return false;
    }
    if (parent != nullptr && parent->Owner()._destroying) {
        Log::Error("scene", "{}: cannot be put under {}, which is being destroyed", self.DebugName(),
                   parent->Owner().DebugName());
        return false;
    }
    transform::SettlePendingMoves();
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = ScaleInWorld();

    Detail::SceneRuntime& runtime = Detail::SceneRuntime::Get();
    ++Detail::SceneChanges::parents;
    ++Detail::SceneChanges::scales;  // also for a transform made a root
    if (_parent != nullptr)
        _parent->Release(*this);
    else
        runtime.RemoveRoot(self);

    Scene* scene = self._scene;
    if (parent != nullptr) {
        parent->Adopt(*this, parent->_children.size());
        scene = parent->Owner()._scene;
    }
    if (scene != self._scene)
        runtime.SetSceneOf(self, scene);
    if (parent == nullptr) {
        if (scene != nullptr)
            runtime.AddRoot(*scene, self, scene->_roots.size());
        else
            runtime.templates.push_back(&self);  // a template's object taken out of it is a template of its own
    }

    if (keepWorldPose) {
        if (parent == nullptr) {
            _localPosition = worldPosition;
            _localRotation = worldRotation;
            _localScale = worldScale;
        } else {
            _localPosition = parent->InverseTransformPoint(worldPosition);
            _localRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRotation);
            _localScale = transform::SafeDivide(worldScale, parent->ScaleInWorld());
        }
    }
    Invalidate();
    runtime.Refresh(self);
    return true;
}

Transform& Transform::Root()
{
    Transform* root = this;
    while (root->_parent != nullptr)
        root = root->_parent;
    return *root;
}

bool Transform::IsChildOf(const Transform& ancestor) const noexcept
{
    for (const Transform* at = this; at != nullptr; at = at->_parent)
        if (at == &ancestor)
            return true;
    return false;
}

Transform& Transform::GetChild(std::size_t index) const
{
    if (index >= _children.size())
        throw std::out_of_range("no child at that index");
    return *_children[index];
}

std::vector<Ref<Transform>> Transform::Children() const
{
    std::vector<Ref<Transform>> children;
    children.reserve(_children.size());
    for (Transform* child : _children)
        children.emplace_back(*child);
    return children;
}

Ref<Transform> Transform::Find(std::string_view path) const
{
    const Transform* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty())
            continue;
        const Transform* next = nullptr;
        for (const Transform* child : at->_children)
            if (child->Owner().Name() == name) {
                next = child;
                break;
            }
        if (next == nullptr)
            return {};
        at = next;
    }
    if (at == this)
        return {};
    return Ref<Transform>(const_cast<Transform&>(*at));
}

void Transform::DetachChildren()
{
    while (!_children.empty())
        _children.back()->SetParent(nullptr, true);
}

namespace transform {

// How many transforms a move's walk keeps waiting in its queue; a wider tree goes on in a nested walk.
constexpr std::size_t pendingWalk = 64;
// How many parents a world pose read composes from its own list; a deeper chain composes the rest first.
constexpr std::size_t pendingCompose = 32;

}  // namespace transform

namespace transform {

/// The record the calling thread's moves go to; null on the main thread and wherever nothing records.
constinit thread_local Detail::MoveRecord* recording = nullptr;
/// The place on its list of a watched transform that a record holds.
constexpr std::uint32_t recordedAt = ~std::uint32_t(0);
/// The trail the calling thread's moves note their walks in; null nearly always.
constinit thread_local MoveTrail* trail = nullptr;

}  // namespace transform

// A skeleton's transforms lie apart in memory, each list of children in a block of its own, and a walk spends its
// time waiting for them. The walk keeps the transforms it has yet to mark in a queue of its own rather than down a
// recursion: each is fetched as it joins the queue, and the children list of the one next in line is fetched while
// the present one is marked, so that the lines of siblings and cousins come in together. The move counter only
// tells that something moved, so a move counts once however many transforms it marks (a nested walk, for a tree too
// wide for the queue, counts again, which is as good).
void Transform::Invalidate() noexcept
{
    if (_subtreeMarked)
        return;
    if (Detail::MoveRecord* record = transform::recording; record == nullptr) [[likely]]
        ++Detail::SceneChanges::moves;
    else
        ++record->_moves;
    constexpr std::size_t size = transform::pendingWalk;
    static_assert((size & (size - 1)) == 0);
    std::array<Transform*, size> pending;
    std::size_t first = 0;
    std::size_t end = 0;
    MoveTrail* const trail = transform::trail;
    Transform* at = this;
    for (;;) {
        if (first != end)
            __builtin_prefetch(pending[first % size]->_children.data());
        at->_worldDirty = true;
        at->_hasChanged = true;
        ++at->_poseVersion;
        at->_subtreeMarked = true;
        if (at->_movedList != nullptr)
            at->ListMove();
        for (Transform* child : at->_children) {
            if (end - first == size) {
                child->Invalidate();
                continue;
            }
            // The transform's first fields and its children's list may straddle two lines.
            __builtin_prefetch(&child->_parent, 1);
            __builtin_prefetch(&child->_poseVersion, 1);
            pending[end++ % size] = child;
            if (trail != nullptr) [[unlikely]] {
                if (std::exchange(trail->_fresh, false))
                    trail->_count = 0;
                if (trail->_count + 2 <= MoveTrail::capacity) {
                    trail->_lines[trail->_count++] = &child->_parent;
                    trail->_lines[trail->_count++] = &child->_poseVersion;
                }
            }
        }
        do {
            if (first == end)
                return;
            at = pending[first++ % size];
        } while (at->_subtreeMarked);
    }
}

// A move reads and writes the lines that a sync of the transform reads (its parent, flags and world pose, with the
// local pose in between), so the moved list's fetch serves both.
void PrefetchTransform(const Transform& transform) noexcept
{
    Detail::MovedList::Prefetch(transform);
}

void PrefetchPose(const Transform& transform) noexcept
{
    Detail::MovedList::PrefetchPose(transform);
}

// A skeleton's root is what moves and turns, and its first children are what the move's walk reads first.
void PrefetchMove(const Transform& transform) noexcept
{
    const std::size_t count = std::min<std::size_t>(transform.ChildCount(), 4);
    for (std::size_t i = 0; i < count; ++i)
        Detail::MovedList::Prefetch(transform.GetChild(i));
}

void MoveTrail::Prefetch() const noexcept
{
    for (std::size_t i = 0; i < _count; ++i)
        __builtin_prefetch(_lines[i], 1);
}

// Put-off moves are made first, so that the walks of other objects' moves are not noted in the trail.
MoveTrail::Scope::Scope(MoveTrail& trail) noexcept
    : _previous((transform::SettlePendingMoves(), std::exchange(transform::trail, &trail)))
{
    trail._fresh = true;
}

MoveTrail::Scope::~Scope()
{
    transform::trail = _previous;
}

// The list has room for every slot its owner handed out since it was last cleared, and a transform is listed once.
void Transform::ListMove() noexcept
{
    if (_movedAt != 0)
        return;
    if (Detail::MoveRecord* record = transform::recording; record != nullptr) [[unlikely]] {
        record->_listed.push_back(this);
        _movedAt = transform::recordedAt;
        return;
    }
    _movedList->_listed.push_back(this);
    _movedAt = static_cast<std::uint32_t>(_movedList->_listed.size());
}

Transform::~Transform()
{
    if (_movedList != nullptr)
        _movedList->Unwatch(*this);
}

namespace transform {

// Translation * rotation * scale, written out rather than multiplied.
glm::mat4 LocalMatrix(glm::vec3 position, glm::quat rotation, glm::vec3 scale)
{
    const glm::mat3 turn = glm::mat3_cast(rotation);
    return glm::mat4(glm::vec4(turn[0] * scale.x, 0.0f), glm::vec4(turn[1] * scale.y, 0.0f),
                     glm::vec4(turn[2] * scale.z, 0.0f), glm::vec4(position, 1.0f));
}

}  // namespace transform

void Transform::ComposeWorld(const glm::mat4& parentMatrix, glm::quat parentRotation, glm::vec3 localPosition,
                             glm::quat localRotation, glm::vec3 localScale, glm::mat4& matrix, glm::quat& rotation)
{
    // Both matrices are affine (their last rows are 0, 0, 0, 1), so the product leaves out the terms that row
    // contributes; the sums keep the order of a full product.
    const glm::mat3 turn = glm::mat3_cast(localRotation);
    const glm::vec4& x = parentMatrix[0];
    const glm::vec4& y = parentMatrix[1];
    const glm::vec4& z = parentMatrix[2];
    const glm::vec3 a = turn[0] * localScale.x;
    const glm::vec3 b = turn[1] * localScale.y;
    const glm::vec3 c = turn[2] * localScale.z;
    matrix[0] = x * a.x + y * a.y + z * a.z;
    matrix[1] = x * b.x + y * b.y + z * b.z;
    matrix[2] = x * c.x + y * c.y + z * c.z;
    matrix[3] = x * localPosition.x + y * localPosition.y + z * localPosition.z + parentMatrix[3];
    rotation = glm::normalize(parentRotation * localRotation);
}

void Transform::ComposeWorld(glm::vec3 localPosition, glm::quat localRotation, glm::vec3 localScale, glm::mat4& matrix,
                             glm::quat& rotation)
{
    matrix = transform::LocalMatrix(localPosition, localRotation, localScale);
    rotation = localRotation;
}

// The dirty parents are found going up, then composed from the highest down, each from the one above it. The lines
// a composition reads and writes are fetched on the way up, so that the chain's misses overlap.
// The dirty parents are found going up, then composed from the highest down, each from the one above it. The lines
// a composition reads and writes are fetched on the way up, so that the chain's misses overlap.
void Transform::UpdateWorld() const
{
    if (!_worldDirty)
        return;
    std::array<const Transform*, transform::pendingCompose> below;
    std::size_t count = 0;
    const Transform* top = this;
    while (top->_parent != nullptr && top->_parent->_worldDirty) {
        if (count == below.size()) {
            top->_parent->UpdateWorld();
            break;
        }
        __builtin_prefetch(&top->_localPosition);
        __builtin_prefetch(&top->_localToWorld, 1);
        __builtin_prefetch(&top->_worldRotation, 1);
        below[count++] = top;
        top = top->_parent;
    }
    const auto compose = [](const Transform& at) {
        if (at._parent != nullptr) {
            ComposeWorld(at._parent->_localToWorld, at._parent->_worldRotation, at._localPosition, at._localRotation,
                         at._localScale, at._localToWorld, at._worldRotation);
        } else {
            ComposeWorld(at._localPosition, at._localRotation, at._localScale, at._localToWorld, at._worldRotation);
        }
        at._worldDirty = false;
        at._subtreeMarked = false;
    };
    compose(*top);
    while (count != 0)
        compose(*below[--count]);
}

void Transform::Adopt(Transform& child, std::size_t index)
{
    Unmark();
    child._parent = this;
    _children.Insert(std::min(index, _children.size()), &child);
}

void Transform::Release(Transform& child) noexcept
{
    _children.Remove(&child);
    child._parent = nullptr;
}

namespace Detail {

bool MovedList::Watch(Transform& transform, std::uint32_t slot)
{
    if (transform._movedList != nullptr)
        return false;
    transform::SettlePendingMoves();
    if (_watching.size() <= slot)
        _watching.resize(static_cast<std::size_t>(slot) + 1, nullptr);
    _watching[slot] = &transform;
    transform._movedList = this;
    transform._movedSlot = slot;
    transform._movedAt = 0;
    if (transform._hasChanged)
        transform.ListMove();
    return true;
}

void MovedList::Unwatch(Transform& transform) noexcept
{
    if (transform._movedList != this)
        return;
    if (transform._movedAt != 0 && transform._movedAt != transform::recordedAt)
        _listed[transform._movedAt - 1] = nullptr;
    if (transform._movedSlot < _watching.size())
        _watching[transform._movedSlot] = nullptr;
    transform._movedList = nullptr;
    transform._movedAt = 0;
}

MovedList::~MovedList()
{
    for (Transform* transform : _watching)
        if (transform != nullptr) {
            transform->_movedList = nullptr;
            transform->_movedAt = 0;
        }
}

bool MovedList::Watches(const Transform& transform) const noexcept
{
    return transform._movedList == this;
}

std::uint32_t MovedList::SlotOf(const Transform& transform) noexcept
{
    return transform._movedSlot;
}

// The list's count lies on the flags' line or on the world matrix's first one. The parent, which a read of the world
// pose tests first, mostly lies on the line before the flags.
void MovedList::Prefetch(const Transform& transform) noexcept
{
    __builtin_prefetch(&transform._parent);
    __builtin_prefetch(&transform._hasChanged, 1);
    __builtin_prefetch(&transform._localToWorld);
}

void MovedList::PrefetchPose(const Transform& transform) noexcept
{
    // A top transform's pose is its local one; one below reads its world matrix and rotation.
    __builtin_prefetch(&transform._parent);
    __builtin_prefetch(&transform._worldDirty);
    __builtin_prefetch(&transform._localPosition);
    __builtin_prefetch(&transform._localRotation);
    __builtin_prefetch(&transform._localToWorld[3]);
    __builtin_prefetch(&transform._worldRotation);
}

void MovedList::TakeOff(Transform& transform) noexcept
{
    transform._movedAt = 0;
}

void PendingMoves::Put(Make make) noexcept
{
    Settle();
    pendingMoves = make;
}

void PendingMoves::Settle() noexcept
{
    // Cleared first: the moves it makes are not put off again.
    if (Make make = std::exchange(pendingMoves, nullptr))
        make();
}

void PendingMoves::Drop(Make make) noexcept
{
    if (pendingMoves == make)
        pendingMoves = nullptr;
}

bool PendingMoves::Pending() noexcept
{
    return pendingMoves != nullptr;
}

MoveRecord::Scope::Scope(MoveRecord& record) noexcept : _previous(std::exchange(transform::recording, &record)) {}

MoveRecord::Scope::~Scope()
{
    transform::recording = _previous;
}

void MoveRecord::Apply() noexcept
{
    SceneChanges::moves += std::exchange(_moves, 0);
    for (Transform* transform : _listed) {
        // Unwatched since it was recorded: nothing to list it on.
        if (transform->_movedAt != transform::recordedAt)
            continue;
        transform->_movedAt = 0;
        if (transform->_movedList != nullptr)
            transform->ListMove();
    }
    _listed.clear();
}

void MoveRecord::Clear() noexcept
{
    for (Transform* transform : _listed)
        if (transform->_movedAt == transform::recordedAt)
            transform->_movedAt = 0;
    _listed.clear();
    _moves = 0;
}

void ChildList::Insert(std::size_t index, Transform* child)
{
    if (_size == _capacity) {
        const std::uint32_t capacity = _capacity * 2;
        auto* grown = new Transform*[capacity];
        std::copy(_data, _data + _size, grown);
        if (_data != _inline)
            delete[] _data;
        _data = grown;
        _capacity = capacity;
    }
    std::copy_backward(_data + index, _data + _size, _data + _size + 1);
    _data[index] = child;
    ++_size;
}

void ChildList::Remove(Transform* child) noexcept
{
    Transform** at = std::find(begin(), end(), child);
    if (at == end())
        return;
    std::copy(at + 1, end(), at);
    --_size;
}

}  // namespace Detail

}  // namespace Engine
