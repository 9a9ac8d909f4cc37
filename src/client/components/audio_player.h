#pragma once

#include "engine/scene/component.h"

namespace Korvane {

/// What the title's sound manager lists of its players: music and effect players and the ambience zones alike.
class BaseAudioPlayer : public Engine::Component {
public:
    ~BaseAudioPlayer() override = 0;
};

inline BaseAudioPlayer::~BaseAudioPlayer() = default;

/// A player of one authored sound record. `SetVolume` applies the volume settings that the record's kind follows to
/// the player's source; the sound manager calls it whenever a level changes.
template <class T>
class AudioPlayer : public BaseAudioPlayer {
public:
    T soundData;

    virtual void SetVolume() = 0;
};

}  // namespace Korvane
