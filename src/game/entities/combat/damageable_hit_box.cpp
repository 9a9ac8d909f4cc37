/*
 * Turns hits on one collider into damage on the entity above it in the hierarchy, and records the
 * collider's past poses so that the box can be put back where it stood earlier. Awake finds the
 * entity and measures the collider, then Setup stores the default pose. After that
 * AddTransformHistory fills a ring of poses, Rewind moves the transform to an interpolated one and
 * Restore returns it to the default. Damage is scaled by the box before it reaches ApplyDamage,
 * and the remaining queries are forwarded to the entity.
 */
#include "game/entities/combat/damageable_hit_box.h"

#include "game/entities/combat/lag_compensation_manager.h"
#include "game/entities/entity_info.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

namespace Korvane {

namespace DamageableHitBoxDetail {

Engine::Bounds Lerp(const Engine::Bounds& from, const Engine::Bounds& to, float t)
{
    return Engine::Bounds(glm::mix(from.center, to.center, t), glm::mix(from.Size(), to.Size(), t));
}

/// Emptied rings of destroyed boxes. Boxes live and die on the main thread. Its room is made by the boxes that
/// take (a destructor must not allocate), so a box gives its ring only while there is room; it holds what a wave of
/// deaths gives back at once, about 256 KB at most.
constexpr std::size_t maxSpareRings = 256;

std::vector<std::vector<DamageableHitBox::TransformHistory>>& SpareRings()
{
    // Allocated once and left undestroyed, so a box whose destructor runs late in process exit
    // still finds the pool.
    static auto& spare = *new std::vector<std::vector<DamageableHitBox::TransformHistory>>();
    return spare;
}

void ResetSpareRings()
{
    // The swap frees the outer storage too, which clear() would keep. Destructors then give no
    // rings until TakeRing reserves room again.
    std::vector<std::vector<DamageableHitBox::TransformHistory>>().swap(SpareRings());
}

const Engine::ProcessReset::Registration reset{"Korvane.DamageableHitBox.SpareRings", &ResetSpareRings};

// Gives a box its storage at the first recording, from a spare ring if one is left. A spare
// arrives empty, since destructors clear it, and the last reserve allocates only when its capacity
// is below the limit asked for.
void TakeRing(std::vector<DamageableHitBox::TransformHistory>& ring, std::size_t capacity)
{
    auto& spare = SpareRings();
    if (spare.capacity() < maxSpareRings)
        spare.reserve(maxSpareRings);
    if (!spare.empty()) {
        ring = std::move(spare.back());
        spare.pop_back();
    }
    ring.reserve(capacity);
}

}  // namespace DamageableHitBoxDetail

// The flag is raised only in Awake, so before that and after OnDestroy this returns none. The
// first failed test lowers the flag, and later calls then no longer test the reference.
Engine::Ref<DamageableEntity> DamageableHitBox::DamageableEntity() const
{
    if (_isSetDamageableEntity && _damageableEntity)
        return _damageableEntity;
    _isSetDamageableEntity = false;
    return {};
}

Engine::Bounds DamageableHitBox::Bounds() const
{
    const Engine::Transform& transform = GetTransform();
    const Engine::Quat rotation = transform.Rotation();
    return Engine::Bounds::FromCenterExtents(transform.Position() + rotation * _boundsOffset,
                                             transform.LossyScale() * _boundsSize * 0.5f);
}

// A 3D collider takes precedence: the 2D branch is reached only when the object has none. Both
// leave a local offset and a full size, from which Bounds and CurrentPose work without the
// collider.
void DamageableHitBox::Awake()
{
    _damageableEntity = GetComponentInParent<Korvane::DamageableEntity>(true);
    _isSetDamageableEntity = static_cast<bool>(_damageableEntity);
    _cacheTransform = Engine::Ref<Engine::Transform>(GetTransform());

    if (Engine::Ref<Engine::Collider> collider = GetComponent<Engine::Collider>()) {
        _cacheCollider = collider;
        if (auto* box = dynamic_cast<Engine::BoxCollider*>(collider.Get())) {
            _boundsOffset = box->Center();
            _boundsSize = box->Size();
        } else if (auto* sphere = dynamic_cast<Engine::SphereCollider*>(collider.Get())) {
            _boundsOffset = sphere->Center();
            _boundsSize = Engine::Vec3(sphere->Radius() * 2.0f);
        } else if (auto* capsule = dynamic_cast<Engine::CapsuleCollider*>(collider.Get())) {
            _boundsOffset = capsule->Center();
            _boundsSize = Engine::Vec3(capsule->Radius() * 2.0f);
            // Direction is the index of the long axis, clamped so that it cannot point outside the
            // vector. Radius 0.5, height 2 and direction 1 give a size of (1, 2, 1).
            _boundsSize[std::clamp(capsule->Direction(), 0, 2)] = capsule->Height();
        } else {
            // An unsupported shape leaves before the rigidbody step, so no body is added or
            // changed and _boundsSize keeps its earlier value.
            Engine::Log::Error(Owner().Name(),
                               "Only box, sphere and capsule colliders can be used for a damageable hit box in 3D "
                               "games");
            return;
        }
        Engine::Ref<Engine::Rigidbody> body = GetComponent<Engine::Rigidbody>();
        if (!body)
            body = Engine::Ref<Engine::Rigidbody>(Owner().AddComponent<Engine::Rigidbody>());
        // Kinematic and without gravity, the body stays where the hierarchy and Rewind put it
        // instead of being moved by forces.
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
        _cacheRigidbody = body;
        return;
    }

    if (Engine::Ref<Engine::Collider2D> collider = GetComponent<Engine::Collider2D>()) {
        _cacheCollider2D = collider;
        const Engine::Vec2 offset = collider->Offset();
        _boundsOffset = Engine::Vec3(offset.x, offset.y, 0.0f);
        if (auto* box = dynamic_cast<Engine::BoxCollider2D*>(collider.Get())) {
            _boundsSize = Engine::Vec3(box->Size().x, box->Size().y, 0.0f);
        } else if (auto* circle = dynamic_cast<Engine::CircleCollider2D*>(collider.Get())) {
            _boundsSize = Engine::Vec3(circle->Radius() * 2.0f);
        } else if (auto* capsule = dynamic_cast<Engine::CapsuleCollider2D*>(collider.Get())) {
            // A vertical capsule of 2 by 1 becomes (2, 2, 2), while one of 1 by 2 becomes (1, 2,
            // 0).
            const Engine::Vec2 size = capsule->Size();
            // A capsule whose round ends make it a circle is sized as one; otherwise width then height.
            if (capsule->Direction() == Engine::CapsuleDirection2D::Vertical)
                _boundsSize = size.x >= size.y ? Engine::Vec3(size.x) : Engine::Vec3(size.x, size.y, 0.0f);
            else
                _boundsSize = size.y >= size.x ? Engine::Vec3(size.y) : Engine::Vec3(size.x, size.y, 0.0f);
        } else {
            Engine::Log::Error(Owner().Name(),
                               "Only box, circle and capsule 2D colliders can be used for a damageable hit box in 2D "
                               "games");
            return;
        }
        Engine::Ref<Engine::Rigidbody2D> body = GetComponent<Engine::Rigidbody2D>();
        if (!body)
            body = Engine::Ref<Engine::Rigidbody2D>(Owner().AddComponent<Engine::Rigidbody2D>());
        body->SetGravityScale(0.0f);
        body->SetIsKinematic(true);
        _cacheRigidbody2D = body;
    }
}

DamageableHitBox::~DamageableHitBox()
{
    auto& spare = DamageableHitBoxDetail::SpareRings();
    // A size below the capacity means that push_back fits without allocating. A capacity of zero
    // marks a box that has no ring to give. clear() drops the poses but keeps the storage for the
    // next box.
    if (_histories.capacity() != 0 && spare.size() < spare.capacity()) {
        _histories.clear();
        spare.push_back(std::move(_histories));
    }
}

void DamageableHitBox::OnDestroy()
{
    // From here DamageableEntity() returns none, so damage is dropped and the queries use their
    // fallbacks while the object still exists. The history stays until the destructor.
    _isSetDamageableEntity = false;
    _damageableEntity = nullptr;
    _cacheTransform = nullptr;
    _cacheCollider = nullptr;
    _cacheRigidbody = nullptr;
    _cacheCollider2D = nullptr;
    _cacheRigidbody2D = nullptr;
}

void DamageableHitBox::Setup(uint8_t index)
{
    _isSetup = true;
    if (Engine::Ref<Korvane::DamageableEntity> entity = DamageableEntity()) {
        Owner().SetTag(entity->Owner().Tag());
        Owner().SetLayer(entity->Owner().Layer());
    }
    // Restore returns to this local pose, so Setup must run while the box stands where it belongs,
    // not between Rewind and Restore.
    _defaultLocalPosition = GetTransform().LocalPosition();
    _defaultLocalRotation = GetTransform().LocalRotation();
    _index = index;
}

void DamageableHitBox::ReceiveDamage(Engine::Vec3 fromPosition, const EntityInfo& instigator,
                                     const DamageMap& damageAmounts, const CharacterItem& weapon,
                                     Engine::Ref<BaseSkill> skill, int32_t skillLevel, int32_t randomSeed)
{
    Engine::Ref<Korvane::DamageableEntity> entity = DamageableEntity();
    // The tests run in this order, so CanReceiveDamageFrom is asked only on the server and for a
    // living entity. A refused hit is dropped without telling the caller.
    if (!entity || !entity->IsServer() || CurrentHp() <= 0 || !CanReceiveDamageFrom(instigator))
        return;
    ReceiveDamageWithoutConditionCheck(fromPosition, instigator, damageAmounts, weapon, std::move(skill), skillLevel,
                                       randomSeed);
}

// For a caller that has already decided that the hit counts: only a missing entity stops it here,
// and HP, server role and instigator are not looked at.
void DamageableHitBox::ReceiveDamageWithoutConditionCheck(Engine::Vec3 fromPosition, const EntityInfo& instigator,
                                                          const DamageMap& damageAmounts, const CharacterItem& weapon,
                                                          Engine::Ref<BaseSkill> skill, int32_t skillLevel,
                                                          int32_t randomSeed)
{
    Engine::Ref<Korvane::DamageableEntity> entity = DamageableEntity();
    if (!entity)
        return;
    // Scaling a copy lets a caller hand the same map to several boxes without their rates
    // compounding. With damageRate 1.5, an amount of 10 to 20 arrives as 15 to 30.
    DamageMap scaled = damageAmounts;
    for (auto it = scaled.begin(); it != scaled.end(); ++it) {
        MinMaxFloat amount = it->second;
        amount.min *= damageRate;
        amount.max *= damageRate;
        it.value() = amount;
    }
    entity->ApplyDamage(position, fromPosition, instigator, scaled, weapon, std::move(skill), skillLevel, randomSeed);
}

DamageableHitBox::TransformHistory DamageableHitBox::CurrentPose(int64_t time) const
{
    const Engine::Transform& transform = GetTransform();
    const Engine::Vec3 position = transform.Position();
    const Engine::Quat rotation = transform.Rotation();
    return TransformHistory{time, position, rotation,
                            Engine::Bounds::FromCenterExtents(position + rotation * _boundsOffset,
                                                              transform.LossyScale() * _boundsSize * 0.5f)};
}

void DamageableHitBox::AddTransformHistory(int64_t time)
{
    int32_t maxSize = DEFAULT_MAX_HISTORY_SIZE;
    Engine::Ref<Korvane::DamageableEntity> entity = DamageableEntity();
    if (entity)
        if (Engine::Ref<ILagCompensationManager> lagCompensation = entity->LagCompensationManager())
            maxSize = lagCompensation->MaxHistorySize();
    AddTransformHistory(time, maxSize);
}

void DamageableHitBox::PrefetchFields() const noexcept
{
    // The component's own fields (the transform's address among them), then the history's, which lie apart from them.
    const auto* self = reinterpret_cast<const char*>(this);
    __builtin_prefetch(self);
    __builtin_prefetch(self + sizeof(Engine::Component) - 1);
    const auto* first = reinterpret_cast<const char*>(&_histories);
    const auto* last = reinterpret_cast<const char*>(&_boundsSize + 1) - 1;
    for (const char* at = first; at < last; at += 64)
        __builtin_prefetch(at);
    // The loop need not start on a cache line boundary, so it can step over the final line. For a
    // range from offset 60 to 159 it touches 60 and 124, and this call brings in the line that
    // starts at 128.
    __builtin_prefetch(last);
}

void DamageableHitBox::PrefetchHistory() const
{
    // The whole transform: its flags, local pose and world pose are all read.
    const auto* transform = reinterpret_cast<const char*>(&GetTransform());
    for (std::size_t at = 0; at < sizeof(Engine::Transform); at += 64)
        __builtin_prefetch(transform + at);
    // The pose last recorded and its version, tested first and rewritten when the box has moved, and the collider's
    // box that a new pose is measured with.
    __builtin_prefetch(&_lastPose, 1);
    __builtin_prefetch(&_hasLastPose, 1);
    __builtin_prefetch(reinterpret_cast<const char*>(&_boundsSize + 1) - 1);
    // The ring's start is always below its size, so the slot is found without a division.
    if (!_histories.empty())
        __builtin_prefetch(&_histories[std::min(_historyStart, _histories.size() - 1)], 1);
}

void DamageableHitBox::AddTransformHistory(int64_t time, int32_t maxSize)
{
    // At least one entry is kept, so a limit of zero or less cannot lead to a write at
    // _historyStart in an empty ring.
    const auto capacity = static_cast<std::size_t>(std::max(maxSize, 1));
    if (_histories.size() > capacity) {
        // The limit shrank: keep the newest entries, oldest first.
        std::rotate(_histories.begin(), _histories.begin() + static_cast<std::ptrdiff_t>(_historyStart),
                    _histories.end());
        // With [5, 6, 3, 4], start 2 and capacity 3, the rotation gives [3, 4, 5, 6] and the erase
        // leaves [4, 5, 6], so the oldest is at index 0 again.
        _historyStart = 0;
        _histories.erase(_histories.begin(),
                         _histories.begin() + static_cast<std::ptrdiff_t>(_histories.size() - capacity));
    }
    // While the version is unchanged the computed pose is reused and only its time is renewed
    // below. A box at rest therefore still gets an entry per call.
    const uint32_t version = GetTransform().PoseVersion();
    if (!_hasLastPose || version != _lastPoseVersion) {
        _lastPose = CurrentPose(time);
        _lastPoseVersion = version;
        _hasLastPose = true;
    }
    _lastPose.Time = time;
    const TransformHistory& pose = _lastPose;
    if (_histories.capacity() == 0)
        DamageableHitBoxDetail::TakeRing(_histories, capacity);
    if (_histories.size() == capacity) {
        // A full ring overwrites its oldest entry, and the one after it becomes the oldest. With
        // capacity 3 and start 2, slot 2 is written and the start wraps to 0.
        _histories[_historyStart] = pose;
        if (++_historyStart == capacity)
            _historyStart = 0;
    } else if (_historyStart == 0) {
        _histories.push_back(pose);
    } else {
        // Grown limit on a wrapped ring: the newest entry goes just before the oldest.
        _histories.insert(_histories.begin() + static_cast<std::ptrdiff_t>(_historyStart), pose);
        // With [5, 6, 3, 4], start 2 and a new 7, the insert gives [5, 6, 7, 3, 4]. The oldest, 3,
        // now lies at index 3, so the start follows it.
        ++_historyStart;
    }
}

// Finds the two poses around rewindTime and blends them. The search expects times that do not
// decrease from oldest to newest, so AddTransformHistory must be called with times that do not go
// back.
DamageableHitBox::TransformHistory DamageableHitBox::GetTransformHistory(int64_t currentTime, int64_t rewindTime) const
{
    const std::size_t count = HistoryCount();
    if (count == 0)
        return CurrentPose(currentTime);
    // Older than everything kept: the oldest pose is the nearest one there is.
    if (rewindTime <= HistoryAt(0).Time) {
        TransformHistory oldest = HistoryAt(0);
        oldest.Time = rewindTime;
        return oldest;
    }
    TransformHistory before;
    TransformHistory after;
    for (std::size_t i = 0; i < count; ++i) {
        const TransformHistory& entry = HistoryAt(i);
        if (before.Time > 0 && before.Time <= rewindTime && entry.Time >= rewindTime) {
            after = entry;
            break;
        }
        before = entry;
        // If the last entry closes no pair, rewindTime lies past the record and the live pose
        // serves as the later end. With a newest entry at 100, currentTime 120 and rewindTime 110,
        // t becomes 0.5.
        if (i + 1 == count)
            after = CurrentPose(currentTime);
    }
    const int64_t span = after.Time - before.Time;
    // Equal times would divide by zero, so the earlier pose is used as it is. The clamp below
    // holds a rewindTime beyond currentTime at the live pose instead of extrapolating.
    float t = span == 0 ? 0.0f : static_cast<float>(rewindTime - before.Time) / static_cast<float>(span);
    t = std::clamp(t, 0.0f, 1.0f);
    return TransformHistory{rewindTime, glm::mix(before.Position, after.Position, t),
                            glm::slerp(before.Rotation, after.Rotation, t),
                            DamageableHitBoxDetail::Lerp(before.Bounds, after.Bounds, t)};
}

void DamageableHitBox::Rewind(int64_t currentTime, int64_t rewindTime)
{
    // This moves the transform itself, so Restore must come before the next AddTransformHistory,
    // which would otherwise record the rewound pose as a real one.
    const TransformHistory pose = GetTransformHistory(currentTime, rewindTime);
    GetTransform().SetPositionAndRotation(pose.Position, pose.Rotation);
}

void DamageableHitBox::Restore()
{
    // The pose is local, so the box also lands in its place under a parent that has moved since
    // the rewind.
    GetTransform().SetLocalPositionAndRotation(_defaultLocalPosition, _defaultLocalRotation);
}

bool DamageableHitBox::IsImmune() const
{
    auto entity = DamageableEntity();
    return entity && entity->IsImmune();
}

int32_t DamageableHitBox::CurrentHp() const
{
    // Without an entity the HP reads as 0, which ReceiveDamage treats as dead.
    auto entity = DamageableEntity();
    return entity ? entity->CurrentHp() : 0;
}

void DamageableHitBox::SetCurrentHp(int32_t value)
{
    if (auto entity = DamageableEntity())
        entity->SetCurrentHp(value);
}

Engine::Ref<Engine::Transform> DamageableHitBox::OpponentAimTransform() const
{
    auto entity = DamageableEntity();
    return entity ? entity->opponentAimTransform : Engine::Ref<Engine::Transform>();
}

Engine::Ref<SafeArea> DamageableHitBox::SafeArea() const
{
    auto entity = DamageableEntity();
    return entity ? entity->SafeArea() : Engine::Ref<Korvane::SafeArea>();
}

void DamageableHitBox::SetSafeArea(Engine::Ref<Korvane::SafeArea> value)
{
    if (auto entity = DamageableEntity())
        entity->SetSafeArea(std::move(value));
}

bool DamageableHitBox::IsInSafeArea() const
{
    auto entity = DamageableEntity();
    return entity && entity->IsInSafeArea();
}

bool DamageableHitBox::CanReceiveDamageFrom(const EntityInfo& instigator) const
{
    auto entity = DamageableEntity();
    return entity && entity->CanReceiveDamageFrom(instigator);
}

Engine::Ref<BaseGameEntity> DamageableHitBox::Entity()
{
    auto entity = DamageableEntity();
    return entity ? entity->Entity() : Engine::Ref<BaseGameEntity>();
}

Engine::Ref<Engine::NetworkIdentity> DamageableHitBox::Identity() const
{
    auto entity = DamageableEntity();
    return entity ? entity->Identity() : Engine::Ref<Engine::NetworkIdentity>();
}

void DamageableHitBox::PrepareRelatesData() {}

EntityInfo DamageableHitBox::GetInfo() const
{
    auto entity = DamageableEntity();
    return entity ? entity->GetInfo() : EntityInfo::Empty;
}

bool DamageableHitBox::IsHide() const
{
    auto entity = DamageableEntity();
    return entity && entity->IsHide();
}

bool DamageableHitBox::IsRevealsHide() const
{
    auto entity = DamageableEntity();
    return entity && entity->IsRevealsHide();
}

bool DamageableHitBox::IsBlind() const
{
    auto entity = DamageableEntity();
    return entity && entity->IsBlind();
}

Engine::Transform& DamageableHitBox::EntityTransform() const
{
    auto entity = DamageableEntity();
    // A reference cannot be empty, so the box's own transform stands in for a missing entity.
    // EntityGameObject does the same with its own object.
    return entity ? entity->EntityTransform() : GetTransform();
}

Engine::SceneObject& DamageableHitBox::EntityGameObject() const
{
    auto entity = DamageableEntity();
    return entity ? entity->EntityGameObject() : Owner();
}

bool DamageableHitBox::SetAsTargetInOneClick() const
{
    auto entity = DamageableEntity();
    return entity && entity->SetAsTargetInOneClick();
}

bool DamageableHitBox::NotBeingSelectedOnClick() const
{
    auto entity = DamageableEntity();
    return entity && entity->NotBeingSelectedOnClick();
}

float DamageableHitBox::GetActivatableDistance() const
{
    // A dynamic_cast of a null pointer gives null, so one test covers both a missing entity and
    // one without the interface. The methods below rely on the same.
    auto* activatable = dynamic_cast<IBaseActivatableEntity*>(DamageableEntity().Get());
    return activatable != nullptr ? activatable->GetActivatableDistance() : 0.0f;
}

bool DamageableHitBox::ShouldClearTargetAfterActivated() const
{
    auto* activatable = dynamic_cast<IBaseActivatableEntity*>(DamageableEntity().Get());
    return activatable != nullptr && activatable->ShouldClearTargetAfterActivated();
}

bool DamageableHitBox::ShouldBeAttackTarget() const
{
    auto* activatable = dynamic_cast<IActivatableEntity*>(DamageableEntity().Get());
    // The fallback here is true, unlike in the neighbouring queries, so an entity without the
    // activatable interface stays a target for attacks.
    return activatable == nullptr || activatable->ShouldBeAttackTarget();
}

bool DamageableHitBox::ShouldNotActivateAfterFollowed() const
{
    auto* activatable = dynamic_cast<IActivatableEntity*>(DamageableEntity().Get());
    return activatable != nullptr && activatable->ShouldNotActivateAfterFollowed();
}

bool DamageableHitBox::CanActivate() const
{
    auto* activatable = dynamic_cast<IActivatableEntity*>(DamageableEntity().Get());
    return activatable != nullptr && activatable->CanActivate();
}

void DamageableHitBox::OnActivate()
{
    if (auto* activatable = dynamic_cast<IActivatableEntity*>(DamageableEntity().Get()))
        activatable->OnActivate();
}

bool DamageableHitBox::CanHoldActivate() const
{
    // Holding is asked of its own interface, so an entity that lacks it answers false here
    // whatever CanActivate says.
    auto* activatable = dynamic_cast<IHoldActivatableEntity*>(DamageableEntity().Get());
    return activatable != nullptr && activatable->CanHoldActivate();
}

void DamageableHitBox::OnHoldActivate()
{
    if (auto* activatable = dynamic_cast<IHoldActivatableEntity*>(DamageableEntity().Get()))
        activatable->OnHoldActivate();
}

}  // namespace Korvane

DESCRIBE_ENUM(Korvane::HitBoxPosition, None, Head, Body);
// Damage handling reads these two values from the box; offset, size and default pose are worked
// out by Awake and Setup.
DESCRIBE(Korvane::DamageableHitBox, Engine::Component, FIELDS(position, damageRate));
DESCRIBE(Korvane::CharacterHitBox, Korvane::DamageableHitBox);
