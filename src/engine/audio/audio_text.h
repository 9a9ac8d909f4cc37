#pragma once

#include "engine/audio/audio_component.h"

#include <string>

namespace Engine {

class Text;
class RichText;

/// Shows a volume setting's level as a whole percentage (grouped digits, e.g. "1,250%") every frame, in the plain
/// and in the rich text label, whichever are there. `format` holds "{0}" where the number goes. Each label is the
/// object's own when none is set.
class AudioText : public AudioComponent {
public:
    Ref<Text> text;
    Ref<RichText> tmpText;
    std::string format = "{0}%";

    /// `format` filled with `level` × 100, rounded half away from zero, digits grouped by three.
    static std::string FormatLevel(const std::string& format, float level);

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Engine
