/*
 * Describes EventRecorder as a Component once, outside the shared header.
 */
#include "controls_fixture.h"

#include "engine/base/describe.h"

DESCRIBE(UITest::EventRecorder, Engine::Component);
