/*
 * Reacts to changes of the character's skill-usage and buff lists. Each handler does its immediate
 * work, then leaves a recaching state that names the operation and an index. There is one such
 * state for skills and one for buffs, so a later change overwrites an earlier one that is still
 * waiting.
 */
#include "game/data/buff.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/character_buff_data.h"
#include "game/models/base_character_model.h"

#include <vector>

namespace Korvane {

namespace base_character_entity_list_operations {

bool ChangesSkillUsageContent(Engine::ListOperation operation)
{
    return operation == Engine::ListOperation::Add || operation == Engine::ListOperation::Insert ||
           operation == Engine::ListOperation::Set || operation == Engine::ListOperation::Dirty ||
           operation == Engine::ListOperation::AddInitial;
}

// Narrower than the skill test: Set and Dirty touch an entry already in the list, so they do not
// count as a new buff.
bool AddsBuff(Engine::ListOperation operation)
{
    return operation == Engine::ListOperation::Add || operation == Engine::ListOperation::Insert ||
           operation == Engine::ListOperation::AddInitial;
}

}  // namespace base_character_entity_list_operations

void BaseCharacterEntity::OnSkillUsagesOperation(Engine::ListOperation operation, int32_t index)
{
    onSkillUsagesOperation.Invoke(operation, index);
    // The event above has already fired for every operation; from here the index must name a
    // present usage, because it is read next.
    if (!base_character_entity_list_operations::ChangesSkillUsageContent(operation) || index < 0 ||
        index >= skillUsages.Count())
        return;
    // A usage counts down its skill whatever kind of usage it is, so the skill is found by its data id alone.
    const int32_t dataId = skillUsages.Get(index).dataId;
    for (int32_t i = 0; i < skills.Count(); ++i) {
        if (skills.Get(i).dataId == dataId) {
            // The stored index is the position in skills, not in skillUsages: a usage at 0 whose
            // data id matches skills entry 3 stores 3. With no match the state stays as it was.
            _skillsRecachingState = {true, operation, i};
            return;
        }
    }
}

void BaseCharacterEntity::OnBuffsOperation(Engine::ListOperation operation, int32_t index)
{
    std::vector<CharacterBuff> all;
    for (int32_t i = 0; i < buffs.Count(); ++i)
        all.push_back(buffs.Get(i));
    if (Engine::Ref<BaseCharacterModel> model = CharacterModel().As<BaseCharacterModel>())
        model->SetBuffs(all);
    if (Engine::Ref<BaseCharacterModel> model = FpsModel().As<BaseCharacterModel>())
        model->SetBuffs(all);
    if (base_character_entity_list_operations::AddsBuff(operation) && buffs.Count() > 0) {
        const CharacterBuff last = buffs.Get(buffs.Count() - 1);
        const Buff* data = CharacterBuffData::Find(last.type, last.dataId);
        // A buff that forbids moving also has to halt a move already under way.
        if (data != nullptr && data->disallowMove)
            StopMove();
    }
    _buffsRecachingState = {true, operation, index};
}

}  // namespace Korvane
