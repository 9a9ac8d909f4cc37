#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <string_view>

namespace Engine {
class Button;
}  // namespace Engine

namespace Korvane {

class UIVideoPlayer;

/// Holds the home scene back after start-up while the intro video plays: the home scene opens once the game data
/// are loaded and the video has ended or the player pressed skip, whichever is later. Without a video player it
/// disables itself and the game instance opens the home scene alone. A player that decodes nothing reports a length
/// of 0, so the gate passes straight on once the data are loaded. Pitfall: the hold is one entry of the game
/// instance's home-scene preventions; another owner's entry still keeps the home scene closed.
class WaitOrSkipVideoBeforeEnterHome : public Engine::Component {
public:
    static constexpr std::string_view PreventionKey = "WaitOrSkipVideoBeforeEnterHome";

    Engine::Ref<UIVideoPlayer> videoPlayer;  ///< Optional.
    Engine::Ref<Engine::Button> buttonSkip;  ///< Optional; hidden until the game data are loaded.

    /// Lifts this gate's hold and opens the home scene when nothing else holds it; nothing when it does not hold.
    void OnClickSkip();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnGameDataLoaded();

    double _startTime = 0;
    bool _subscribed = false;
};

}  // namespace Korvane
