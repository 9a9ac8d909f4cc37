#pragma once

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <string>

namespace Korvane {

/// A video on a UI object, as the class view drives it: give it a clip, prepare, then play once prepared. A player
/// that can decode derives from it and overrides Prepare and Play. The stock player decodes nothing: Prepare reports
/// an error at once (so that views hide it) and Play does nothing.
class UIVideoPlayer : public Engine::Component {
public:
    /// The content path of the video.
    std::string clip;
    Engine::Event<Engine::Ref<UIVideoPlayer>> prepareCompleted;
    Engine::Event<Engine::Ref<UIVideoPlayer>, std::string> errorReceived;

    virtual void Prepare();
    virtual void Play() { _isPlaying = _isPrepared; }
    virtual void Stop();
    /// The clip's length in seconds; 0 while nothing is prepared, and always for the stock player.
    virtual double Length() const { return 0.0; }
    bool IsPrepared() const { return _isPrepared; }
    bool IsPlaying() const { return _isPlaying; }

protected:
    /// For derived players: marks the clip prepared and raises prepareCompleted.
    void ReportPrepared();
    void ReportError(const std::string& message);
    void OnDestroy() override;

private:
    bool _isPrepared = false;
    bool _isPlaying = false;
};

}  // namespace Korvane
