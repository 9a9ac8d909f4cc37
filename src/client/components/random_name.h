#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <functional>
#include <string>
#include <vector>

namespace Korvane {

class InputFieldWrapper;

/// Behind a random-name button: builds a name that sounds like an English place (a stem, perhaps an ending or a
/// middle piece, then a suffix) from its syllable tables and writes it into `InputName`. The tables start with
/// the built-in syllables and may be replaced per scene. All instances share one generator seeded from the clock.
class RandomName : public Engine::Component {
public:
    Engine::Ref<InputFieldWrapper> InputName;
    std::vector<std::string> First;
    std::vector<std::string> Doubles;
    std::vector<std::string> Postdoubles;
    std::vector<std::string> Mid;
    std::vector<std::string> Last;

    RandomName();

    std::string Random() const;
    /// The same with every draw taken from `unit` (a number in [0, 1)); a table pick takes the whole part of
    /// draw × table size. Empty tables give nothing for their piece.
    std::string Random(const std::function<double()>& unit) const;
    void OnClickRandomName();
};

}  // namespace Korvane
