/*
 * Describes the players' common base, without fields or callable methods.
 */
#include "client/components/audio_player.h"

#include "engine/base/describe.h"

DESCRIBE(Korvane::BaseAudioPlayer, Engine::Component);
