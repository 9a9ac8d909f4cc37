/*
 * Looks up the channel's name at intervals until one is known, and then ends its own work.
 */
#include "client/components/ui_sub_server_name_label.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/scene/object_lifetime.h"
#include "game/network/base_game_network_manager.h"

DESCRIBE(Korvane::UISubServerNameLabel, Korvane::BasePeriodicMethodRepeater, FIELDS(text, textFormat));

namespace Korvane {

void UISubServerNameLabel::Awake()
{
    SetupUpdating();
}

std::string UISubServerNameLabel::ChannelName()
{
    const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    if (!manager)
        return UnknownName;
    if (!manager->ChannelTitle.empty())
        return manager->ChannelTitle;
    if (!manager->ChannelId.empty())
        return manager->ChannelId;
    return UnknownName;
}

void UISubServerNameLabel::UpdateIndicator()
{
    const std::string name = ChannelName();
    // An empty title and the id "ch-2" give "SERVER: ch-2" with the default format.
    if (text)
        text->SetText(Engine::Strings::Format(textFormat, name));
    // Compared by content, so a channel really called "UNKNOW" keeps the label trying.
    if (name == UnknownName)
        return;
    // The repeats stop before the component is destroyed; its object stays.
    CancelUpdating();
    Engine::Destroy(*this);
}

}  // namespace Korvane
