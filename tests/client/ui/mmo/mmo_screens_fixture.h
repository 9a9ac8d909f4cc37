#pragma once

#include "client/ui/scenes/scenes_fixture.h"

namespace ScenesTest {

/// The authored scenes with the pictures that the online screens keep of themselves.
using MmoScreensFixture = ScenesFixture;

}  // namespace ScenesTest
