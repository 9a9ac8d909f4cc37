/*
 * Keeps the prepared and playing flags of a video component and raises its events. The stock
 * Prepare goes straight to ReportError, so listeners hear of the failure before Prepare returns.
 */
#include "client/ui/character/ui_video_player.h"

#include "engine/base/describe.h"

namespace Korvane {

void UIVideoPlayer::Prepare()
{
    _isPrepared = false;
    ReportError("Videos are not played by this build");
}

void UIVideoPlayer::Stop()
{
    _isPlaying = false;
    _isPrepared = false;
}

void UIVideoPlayer::ReportPrepared()
{
    _isPrepared = true;
    prepareCompleted.Invoke(Engine::RefTo(*this));
}

void UIVideoPlayer::ReportError(const std::string& message)
{
    // Both flags drop before the event, so a listener that queries the player already sees the
    // failed state.
    _isPrepared = false;
    _isPlaying = false;
    errorReceived.Invoke(Engine::RefTo(*this), message);
}

void UIVideoPlayer::OnDestroy()
{
    Engine::Component::OnDestroy();
    prepareCompleted.RemoveAllListeners();
    errorReceived.RemoveAllListeners();
}

}  // namespace Korvane

DESCRIBE(Korvane::UIVideoPlayer, Engine::Component, FIELDS(clip));
