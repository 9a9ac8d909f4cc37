#pragma once

#include "engine/scene/component.h"

namespace Engine {

/// The ears: sounds are placed around the first enabled listener's transform (the camera, usually). The volume and
/// the pause flag are global, as there is one pair of ears.
class AudioListener : public Component {
public:
    /// Master volume, 0..1 (clamped).
    static float Volume();
    static void SetVolume(float volume);
    /// The global pause flag: while set, every source holds still (and keeps its place) and nothing is heard.
    static bool Pause();
    static void SetPause(bool paused);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
