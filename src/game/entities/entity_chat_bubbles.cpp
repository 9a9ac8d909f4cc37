#include "game/entities/entity_chat_bubbles.h"

#include <utility>

namespace Korvane {
namespace entity_chat_bubbles_cpp {

// Wiring, not state: the process reset keeps it, as the module that installed it is still linked in.
std::shared_ptr<IEntityChatBubbles>& InstalledBubbles()
{
    static std::shared_ptr<IEntityChatBubbles> bubbles;
    return bubbles;
}

}  // namespace entity_chat_bubbles_cpp

void IEntityChatBubbles::Install(std::shared_ptr<IEntityChatBubbles> bubbles)
{
    entity_chat_bubbles_cpp::InstalledBubbles() = std::move(bubbles);
}

const std::shared_ptr<IEntityChatBubbles>& IEntityChatBubbles::Installed()
{
    return entity_chat_bubbles_cpp::InstalledBubbles();
}

}  // namespace Korvane
