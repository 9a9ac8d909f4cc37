#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <string>

namespace Korvane {

class TextWrapper;

/// Writes a time in seconds to hour, minute, second and hundredths labels (each at least two digits) and to one
/// combined label through allFormat ({0} hours, {1} minutes, {2} seconds, {3} hundredths). Screens call UpdateTime
/// every frame. Its labels' objects are shown while it is enabled and hidden while it is not.
class UITimer : public Engine::Component {
public:
    Engine::Ref<TextWrapper> textHours;
    Engine::Ref<TextWrapper> textMinutes;
    Engine::Ref<TextWrapper> textSeconds;
    Engine::Ref<TextWrapper> textMilliseconds;
    Engine::Ref<TextWrapper> textAll;
    std::string allFormat = "{0}:{1}:{2}.{3}";

    void UpdateTime(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetLabelsActive(bool active);
};

}  // namespace Korvane
