#pragma once

#include "engine/base/ref.h"
#include "game/core/base_periodic_method_repeater.h"

#include <string>

namespace Korvane {

class TextWrapper;

/// Shows the name of the channel the game runs on: the network manager's channel title, or its id when the title
/// is empty, "UNKNOW" before there is one. Tries every `updateRepeatDelay` seconds until a name was shown, then
/// removes itself and leaves the text as it is.
class UISubServerNameLabel : public BasePeriodicMethodRepeater {
public:
    static constexpr const char* UnknownName = "UNKNOW";

    Engine::Ref<TextWrapper> text;
    std::string textFormat = "SERVER: {0}";

    void UpdateIndicator() override;
    /// The name to show now.
    static std::string ChannelName();

protected:
    void Awake() override;
};

}  // namespace Korvane
