#pragma once

#include "engine/scene/component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

/// Binds every audio source of the loaded scenes (inactive ones too) to a volume setting by its object's tag, by
/// adding an AudioSourceSetterWithoutControls; objects that carry one already keep their binding.
class AudioSourcesSetterByTags : public Component {
public:
    enum class NoTagSetting : std::int32_t { Bgm = 0, Sfx = 1, Ambient = 2 };
    struct CustomIdTag {
        std::string tag;
        std::string id;  ///< A setting id of the audio manager.
    };

    NoTagSetting noTagSetting = NoTagSetting::Sfx;  ///< For a tag that matches nothing.
    std::string bgmTag = "BGM";
    std::string sfxTag = "SFX";
    std::string ambientTag = "AMBIENT";
    std::vector<CustomIdTag> customIdTags;  ///< A later entry with the same tag wins.
    bool setOnStart = false;

    void Set();

protected:
    void Start() override;
};

}  // namespace Engine
