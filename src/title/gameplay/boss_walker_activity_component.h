#pragma once

#include "title/gameplay/general_z_activity_component.h"

#include <tsl/ordered_map.h>

#include <vector>

namespace Korvane {
class AgentNavEntityMovement;
class Skill;
}  // namespace Korvane

namespace Dravel {

/// The brain of a walking boss: a general zombie that opens each engagement with its opening skills, fires its
/// gap-closing skills while an engaged target keeps between `outOfReachDist` and `rangeLimitDist`, and keeps its
/// own cooldowns for both lists, which never enter the ordinary random skill choice. A summoned boss stays with its
/// summoner. Needs a navigation-agent movement on the entity to turn after a special skill.
class BossWalkerActivityComponent : public GeneralZActivityComponent {
public:
    float outOfReachDist = 5;
    float rangeLimitDist = 15;
    std::vector<Engine::Ref<Korvane::Skill>> firstEncounterSkill;
    std::vector<Engine::Ref<Korvane::Skill>> outOfReachActiveSkill;

    bool IsInWanderState() const { return _isInWanderState; }
    /// Writing true also makes the next engagement open with the opening skills again.
    void SetIsInWanderState(bool value);

    void EntityAwake() override;
    void EntityUpdate() override;

    bool IsInReachDistance();
    bool IsOutOfUseSkillRange();
    /// Uses every eligible skill of the list; a skill is eligible while fewer summons than its maximum stack live
    /// and its own cooldown has run out. Without `target` the entity's current target is used, when valid.
    void UsingSpecificSkill(const std::vector<Engine::Ref<Korvane::Skill>>& skills,
                            Engine::Ref<Korvane::DamageableEntity> target);
    void RotateToTarget();
    /// Remaining cooldown seconds of a special skill; 0 for any other skill.
    float SkillCooldown(const Engine::Ref<Korvane::BaseSkill>& skill) const;
    bool IsFirstSkillUsed() const { return _isFirstSkillUsed; }

protected:
    void OnReachedSpawnPoint() override { _isFirstSkillUsed = false; }
    void BeforeGiveUpTest() override;
    const std::vector<Engine::Ref<Korvane::BaseSkill>>& ExcludedSkills() const override { return _excludeSkill; }
    void PerformAction(const Engine::Ref<Korvane::DamageableEntity>& target) override;
    Engine::Vec3 WanderDestination() override;
    bool DropsDeadCandidatesWhenSwitching() const override { return false; }
    bool GroansWhileIdle() const override { return false; }

private:
    std::vector<Engine::Ref<Korvane::BaseSkill>> _excludeSkill;
    Engine::Ref<Korvane::AgentNavEntityMovement> _agent;
    bool _isFirstSkillUsed = false;
    tsl::ordered_map<Engine::Ref<Korvane::BaseSkill>, float> _allSkillCooldownTracker;
};

}  // namespace Dravel
