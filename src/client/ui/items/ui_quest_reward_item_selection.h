#pragma once

#include "client/ui/items/ui_character_items.h"
#include "engine/base/ref.h"

#include <cstdint>

namespace Korvane {

class Quest;

/// The list from which the player picks one reward item of a quest completed at an NPC; the pick goes to the
/// server as the entry's index in the quest's selectable rewards. Selection toggles.
class UIQuestRewardItemSelection : public UICharacterItems {
public:
    /// The quest of that data id; an id the registry lacks changes nothing.
    void UpdateData(std::int32_t questDataId);
    void UpdateData(const Engine::Ref<Quest>& quest);
    using UICharacterItems::UpdateData;
    /// Sends the selected entry's index and hides the list; nothing without a selection.
    void OnClickSelectRewardItem();

protected:
    void OnEnable() override;
};

}  // namespace Korvane
