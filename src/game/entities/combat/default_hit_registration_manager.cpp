/*
 * Decides whether a reported hit counts and, if it does, passes the damage to the hit box. An
 * attack must first be recorded with PrepareHitRegValidation; PerformValidation then finds that
 * record by attacker and seed, tests the report against it and notes the hit. Records live in
 * process-wide tables shared by every manager instance: a map for lookup and a queue per attacker
 * for removal, which must change together. They leave when an attacker's queue is full, when the
 * attacker is destroyed, or when everything is cleared.
 */
#include "game/entities/combat/default_hit_registration_manager.h"

#include "game/character/character_data.h"
#include "game/core/dev_ext_utils.h"
#include "game/entities/combat/damage_info.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/combat/hit_register_data.h"
#include "game/entities/combat/hit_validate_data.h"
#include "game/entities/entity_info.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <tsl/ordered_map.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <string>
#include <unordered_map>

namespace Korvane {

namespace default_hit_registration_manager_cpp {

constexpr const char* Tag = "DefaultHitRegistrationManager";

/// A peer decides how many reports without an attack it sends: past a few in a window of time the error lines are
/// counted, and the count is written when the next window opens, so that one flooding peer cannot fill the log.
constexpr int UnpreparedLinesPerWindow = 5;
constexpr auto UnpreparedWindow = std::chrono::seconds(10);

/// One kept record of an attacker, with its id in validatingHits.
struct QueuedRecord {
    // Kept beside the record so that removal can erase the map entry directly; the record itself
    // is not asked for its seed.
    std::string id;
    Engine::Ref<HitValidateData> record;
};

struct Tables {
    /// Only looked up, never walked: an order would make each erase move every later record.
    std::unordered_map<std::string, Engine::Ref<HitValidateData>> validatingHits;
    /// Each attacker's records, oldest first; every entry's record is the one validatingHits holds under its id.
    tsl::ordered_map<Engine::ObjectId, std::deque<QueuedRecord>> removingQueues;
    // Means nothing until a first line has been written; the test for unpreparedLines == 0 keeps
    // it from being relied on before then.
    std::chrono::steady_clock::time_point unpreparedWindowStart;
    int unpreparedLines = 0;
    std::int64_t unpreparedSuppressed = 0;
};

Tables& Shared()
{
    // A function-local static is built on first call, so code running during static initialisation
    // can use the tables whatever the order of source files.
    static Tables tables;
    return tables;
}

void Reset()
{
    // Assigning a fresh value empties both containers in one step, so neither can be left pointing
    // at the other's old entries, and it restarts the log window as well.
    Shared() = Tables{};
}

const Engine::ProcessReset::Registration reset{"Korvane.DefaultHitRegistrationManager records", &Reset};

// Suppose 12 reports arrive within ten seconds: 5 are written and 7 counted. The first report
// after the window has passed writes "7 more", opens a new window and then writes its own line.
void LogUnpreparedReport()
{
    Tables& tables = Shared();
    const auto now = std::chrono::steady_clock::now();
    if (tables.unpreparedLines == 0 || now - tables.unpreparedWindowStart >= UnpreparedWindow) {
        // The count is written only when a later report opens a window; with no further report it
        // stays in the table.
        if (tables.unpreparedSuppressed > 0)
            Engine::Log::Error(Tag, "{} more hit reports without their prepared data were refused",
                               tables.unpreparedSuppressed);
        tables.unpreparedWindowStart = now;
        tables.unpreparedLines = 0;
        tables.unpreparedSuppressed = 0;
    }
    if (tables.unpreparedLines >= UnpreparedLinesPerWindow) {
        ++tables.unpreparedSuppressed;
        return;
    }
    ++tables.unpreparedLines;
    Engine::Log::Error(Tag,
                       "Cannot find hit validating data, it must be prepared (then confirm damages, and perform "
                       "validation later)");
}

// Removal by id covers the usual case and is skipped for id 0. The sweep afterwards works from the
// attacker references instead, so it also finds queues filed under an id the entity no longer
// reports.
void ForgetAttackerOf(BaseGameEntity& entity)
{
    const Engine::ObjectId objectId = entity.GetObjectId();
    if (objectId != 0)
        DefaultHitRegistrationManager::RemoveAttacker(objectId);
    DefaultHitRegistrationManager::RemoveDepartedAttackers();
}

// Gives an empty reference if there is no manager, nothing is spawned under the id, or the object
// has no DamageableEntity, so callers need just one test.
Engine::Ref<DamageableEntity> FindDamageable(const BaseGameEntity& attacker, Engine::ObjectId objectId)
{
    Engine::Ref<Engine::NetworkManager> manager = attacker.Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = manager ? manager->FindSpawned(objectId) : nullptr;
    return identity ? identity->GetComponent<DamageableEntity>() : Engine::Ref<DamageableEntity>();
}

}  // namespace default_hit_registration_manager_cpp

// Ties the clean-up to entity destruction, so records go with their attacker instead of waiting
// for the queue limit, which acts only when that same attacker prepares another attack.
DEV_EXT_INSTANCE_HOOK(BaseGameEntity, "OnDestroy", &default_hit_registration_manager_cpp::ForgetAttackerOf);

// Missing amounts count as 0, which makes PerformValidation refuse every trigger index before it
// would dereference DamageAmounts.
std::size_t HitValidateData::DamageAmountsCount() const
{
    return DamageAmounts ? DamageAmounts->amounts.size() : 0;
}

// Uses find, so asking about an unknown attack returns an empty reference and adds nothing to the
// map.
Engine::Ref<HitValidateData> DefaultHitRegistrationManager::GetHitValidateData(BaseGameEntity& attacker,
                                                                               int32_t simulateSeed)
{
    auto& hits = default_hit_registration_manager_cpp::Shared().validatingHits;
    auto found = hits.find(HitRegistrationUtils::MakeValidateId(attacker.GetObjectId(), simulateSeed));
    return found != hits.end() ? found->second : Engine::Ref<HitValidateData>();
}

// Preparing the same attacker and seed again reuses the record: the attack's fields are
// overwritten, but HitObjects and HitsCount are kept, so a target already hit stays refused. A new
// pair gets a fresh record at the back of the queue.
void DefaultHitRegistrationManager::PrepareHitRegValidation(
    BaseGameEntity& attacker, int32_t simulateSeed, const std::vector<float>& triggerDurations, uint8_t fireSpread,
    const Engine::Ref<DamageInfo>& damageInfo, const Engine::Ref<ActionDamageAmounts>& damageAmounts, bool isLeftHand,
    const CharacterItem& weapon, const Engine::Ref<BaseSkill>& skill, int32_t skillLevel)
{
    auto& tables = default_hit_registration_manager_cpp::Shared();
    const Engine::ObjectId objectId = attacker.GetObjectId();
    const std::string id = HitRegistrationUtils::MakeValidateId(objectId, simulateSeed);
    Engine::Ref<HitValidateData> record;
    if (auto found = tables.validatingHits.find(id); found != tables.validatingHits.end())
        record = found->second;
    if (!record) {
        record = Engine::MakeShared<HitValidateData>();
        std::deque<default_hit_registration_manager_cpp::QueuedRecord>& queue = tables.removingQueues[objectId];
        // Makes room before the push. Were the limit 3, a queue of 3 would lose its oldest entry
        // and the push would bring it back to 3.
        while (queue.size() > MAX_VALIDATE_QUEUE_SIZE - 1) {
            // The map entry goes first because its id is stored in the queue entry that the next
            // line destroys.
            tables.validatingHits.erase(queue.front().id);
            queue.pop_front();
        }
        queue.push_back({id, record});
    }
    // Besides serving the checks, this reference is what RemoveDepartedAttackers tests to see
    // whether the attacker still exists.
    record->Attacker = Engine::Ref<BaseGameEntity>(attacker);
    record->TriggerDurations = triggerDurations;
    record->FireSpread = fireSpread;
    record->DamageInfo = damageInfo;
    record->DamageAmounts = damageAmounts;
    record->IsLeftHand = isLeftHand;
    record->Weapon = weapon;
    record->Skill = skill;
    record->SkillLevel = skillLevel;
    tables.validatingHits[id] = record;
}

// Gives the highest spread index accepted, inclusive. With FireSpread 2 and a bonus of 0.5, the
// bonus rounds up to 1 and the result is 3, so indexes 0 to 3 pass. A skill allows index 0 alone.
int32_t DefaultHitRegistrationManager::MaxSpreadIndex(const HitValidateData& record)
{
    if (record.Skill)
        return 0;
    float bonus = 0;
    if (Engine::Ref<ICharacterData> character = record.Attacker.As<ICharacterData>()) {
        if (Engine::Ref<CharacterDataCache> cache = CharacterDataCacheManager::GetCaches(*character))
            bonus = cache->FireSpread();
    }
    const double total = static_cast<double>(record.FireSpread) + std::ceil(static_cast<double>(bonus));
    // Written as a negated comparison so that NaN, for which every ordering test is false, also
    // ends up at 0 along with negative totals.
    if (!(total > 0))
        return 0;
    // The cap is applied while the value is still a double, since converting one too large for
    // int32_t is undefined behaviour.
    return static_cast<int32_t>(std::min(total, 255.0));
}

// Each test returns before anything is changed, so a refused report leaves the record as it was
// and the same target can still be hit by a later valid one. The geometric test comes last, after
// the lookups it depends on.
bool DefaultHitRegistrationManager::PerformValidation(const Engine::Ref<BaseGameEntity>& attacker,
                                                      const HitRegisterData& hitData)
{
    if (!attacker)
        return false;
    Engine::Ref<HitValidateData> record = GetHitValidateData(*attacker, hitData.SimulateSeed);
    if (!record) {
        default_hit_registration_manager_cpp::LogUnpreparedReport();
        return false;
    }
    // Also guards the later indexing into the amounts: with 2 entries, triggers 0 and 1 pass and 2
    // is refused.
    if (hitData.TriggerIndex >= record->DamageAmountsCount())
        return false;
    if (hitData.SpreadIndex > MaxSpreadIndex(*record))
        return false;
    const std::string hitObjectId = hitData.GetHitObjectId();
    if (record->HitObjects.contains(hitObjectId))
        return false;
    Engine::Ref<DamageableEntity> target =
        default_hit_registration_manager_cpp::FindDamageable(*attacker, hitData.HitObjectId);
    if (!target)
        return false;
    if (hitData.HitBoxIndex >= target->HitBoxes.size())
        return false;
    Engine::Ref<DamageableHitBox> hitBox = target->HitBoxes[hitData.HitBoxIndex];
    // A slot within range may still hold an empty reference, and the calls below dereference it.
    if (!hitBox)
        return false;
    // A record without DamageInfo skips this test and goes straight to the position check.
    if (record->DamageInfo && !record->DamageInfo->IsHitValid(*record, hitData, *hitBox))
        return false;
    if (!IsHit(*attacker, hitData, *hitBox))
        return false;
    // The hit is noted before the damage is delivered, so if ReceiveDamage leads back here with
    // the same report, the HitObjects test refuses it.
    ++record->HitsCount[hitData.GetHitId()];
    record->HitObjects.insert(hitObjectId);
    // The map is copied: the box may scale what it is given, and a listener may change the shared record.
    const DamageMap damageAmounts = record->DamageAmounts->amounts[hitData.TriggerIndex];
    hitBox->ReceiveDamage(attacker->GetTransform().Position(), attacker->GetInfo(), damageAmounts, record->Weapon,
                          record->Skill, record->SkillLevel, hitData.SimulateSeed);
    return true;
}

// Compares the reported point with where the hit box was when the attacker saw it, taken as half a
// round trip ago. At server time 10000 with a round trip of 120, the pose used is that of 9940. An
// attacker owned by the server's own connection gets no rewind.
bool DefaultHitRegistrationManager::IsHit(const BaseGameEntity& attacker, const HitRegisterData& hitData,
                                          const DamageableHitBox& hitBox)
{
    Engine::Ref<Engine::NetworkManager> manager = attacker.Manager();
    const int64_t currentTime = manager ? manager->ServerTimestamp() : 0;
    int64_t rewindTime = currentTime;
    const Engine::ConnectionId owner = attacker.ConnectionId();
    if (manager && owner != Engine::ServerConnectionId)
        rewindTime = currentTime - manager->RoundTripTime(owner) / 2;
    const DamageableHitBox::TransformHistory pose = hitBox.GetTransformHistory(currentTime, rewindTime);
    Engine::Vec3 localPoint;
    if (_hitBoxTransform) {
        _hitBoxTransform->SetPositionAndRotation(pose.Bounds.center, pose.Rotation);
        localPoint = _hitBoxTransform->InverseTransformPoint(hitData.HitOrigin);
    } else {
        // Does the conversion by hand when no probe exists, that is before Start or after
        // OnDestroy: take the offset from the centre, then undo the rotation.
        localPoint = glm::inverse(pose.Rotation) * (hitData.HitOrigin - pose.Bounds.center);
    }
    // The accepted region is a sphere around the centre. Extents of 0.5, 1 and 0.3 with a buffer
    // of 0.2 accept any point up to 1.2 away, in whatever direction.
    const Engine::Vec3 extents = pose.Bounds.extents;
    const float largestExtent = std::max({extents.x, extents.y, extents.z});
    return glm::length(localPoint) <= largestExtent + hitValidationBuffer;
}

// Affects every manager instance, because the tables are static and not members.
void DefaultHitRegistrationManager::ClearData()
{
    default_hit_registration_manager_cpp::Reset();
}

// Does nothing for an attacker without a queue, so it can be called for entities that never
// attacked. The queue is erased last because it holds the ids needed to clear the map.
void DefaultHitRegistrationManager::RemoveAttacker(Engine::ObjectId attackerObjectId)
{
    auto& tables = default_hit_registration_manager_cpp::Shared();
    auto found = tables.removingQueues.find(attackerObjectId);
    if (found == tables.removingQueues.end())
        return;
    for (const default_hit_registration_manager_cpp::QueuedRecord& entry : found->second)
        tables.validatingHits.erase(entry.id);
    tables.removingQueues.erase(found);
}

// Collects ids first and removes them afterwards, because RemoveAttacker erases from the very
// container being walked. One record with a live attacker keeps the whole queue; an empty queue
// counts as departed.
void DefaultHitRegistrationManager::RemoveDepartedAttackers()
{
    auto& tables = default_hit_registration_manager_cpp::Shared();
    std::vector<Engine::ObjectId> departed;
    for (const auto& [objectId, queue] : tables.removingQueues) {
        const bool alive = std::any_of(queue.begin(), queue.end(),
                                       [](const default_hit_registration_manager_cpp::QueuedRecord& entry) {
                                           return entry.record && entry.record->Attacker;
                                       });
        if (!alive)
            departed.push_back(objectId);
    }
    for (Engine::ObjectId objectId : departed)
        RemoveAttacker(objectId);
}

std::size_t DefaultHitRegistrationManager::RecordCount()
{
    return default_hit_registration_manager_cpp::Shared().validatingHits.size();
}

void DefaultHitRegistrationManager::Start()
{
    Component::Start();
    // One probe is created and reused: IsHit sets its position and rotation anew for each check,
    // so nothing carries over from one report to the next.
    Engine::SceneObject& probe = Engine::CreateObject("_testHitBox", GetTransform());
    _hitBoxObject = Engine::Ref<Engine::SceneObject>(probe);
    _hitBoxTransform = Engine::Ref<Engine::Transform>(probe.GetTransform());
}

void DefaultHitRegistrationManager::OnDestroy()
{
    // The probe may never have been created if Start did not run. Clearing both references
    // afterwards sends any later IsHit to its arithmetic branch.
    if (_hitBoxObject)
        Engine::Destroy(*_hitBoxObject);
    _hitBoxObject = nullptr;
    _hitBoxTransform = nullptr;
    Component::OnDestroy();
}

// Lists the buffer as the one described field; the probe references are left out because Start
// fills them at run time.
DESCRIBE(DefaultHitRegistrationManager, Engine::Component, FIELDS(hitValidationBuffer));

}  // namespace Korvane
