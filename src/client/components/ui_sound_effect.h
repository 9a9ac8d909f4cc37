#pragma once

namespace Korvane {

/// A component that plays its interface sound once when asked; the title's sound players implement it, so that
/// screens below the title can play the sound a content author put beside them.
class IUISoundEffect {
public:
    virtual ~IUISoundEffect() = default;
    virtual void PlaySFX() = 0;
};

}  // namespace Korvane
