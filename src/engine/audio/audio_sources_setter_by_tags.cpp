/*
 * Walks over the audio sources found and gives each object without a volume binding an
 * AudioSourceSetterWithoutControls, whose setting follows from the object's tag. The built-in tags
 * are tried first, then the custom ids, then noTagSetting. It runs from Start if setOnStart is
 * set, or through a call to Set.
 */
#include "engine/audio/audio_sources_setter_by_tags.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_source_setter.h"
#include "engine/base/describe.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"

#include <unordered_map>

DESCRIBE_ENUM(Engine::AudioSourcesSetterByTags::NoTagSetting, Bgm, Sfx, Ambient);
DESCRIBE_RECORD(Engine::AudioSourcesSetterByTags::CustomIdTag, FIELDS(tag, id));
DESCRIBE(Engine::AudioSourcesSetterByTags, Engine::Component,
         FIELDS(noTagSetting, bgmTag, sfxTag, ambientTag, customIdTags, setOnStart), METHODS(Set));

namespace Engine {

void AudioSourcesSetterByTags::Start()
{
    if (setOnStart)
        Set();
}

void AudioSourcesSetterByTags::Set()
{
    std::unordered_map<std::string, std::string> customIds;
    // Turns the list into a lookup by tag; insert_or_assign lets a repeated tag overwrite the
    // earlier id.
    for (const CustomIdTag& entry : customIdTags)
        customIds.insert_or_assign(entry.tag, entry.id);
    for (const Ref<AudioSource>& source : FindObjectsOfType<AudioSource>(true)) {
        if (!source)
            continue;
        SceneObject& object = source->Owner();
        // Makes Set repeatable: a second call binds only new objects, and an object with two
        // sources gets one setter. Changed tags do not rebind old ones.
        if (object.GetComponent<AudioSourceSetterWithoutControls>())
            continue;
        // The setter's Awake does not use the setting, so filling in the type after adding it is
        // early enough for its Update.
        AudioSourceSetterWithoutControls& setter = object.AddComponent<AudioSourceSetterWithoutControls>();
        const std::string& tag = object.Tag();
        if (tag == bgmTag) {
            setter.type = AudioComponentSettingType::Bgm;
        } else if (tag == sfxTag) {
            setter.type = AudioComponentSettingType::Sfx;
        } else if (tag == ambientTag) {
            setter.type = AudioComponentSettingType::Ambient;
        } else if (const auto found = customIds.find(tag); found != customIds.end()) {
            // Reached only when no built-in tag matched, so a custom entry for the same tag as
            // sfxTag has no effect.
            setter.type = AudioComponentSettingType::Other;
            setter.otherSettingId = found->second;
        } else {
            switch (noTagSetting) {
                case NoTagSetting::Bgm:
                    setter.type = AudioComponentSettingType::Bgm;
                    break;
                case NoTagSetting::Ambient:
                    setter.type = AudioComponentSettingType::Ambient;
                    break;
                // Also takes in a value outside the enum.
                default:
                    setter.type = AudioComponentSettingType::Sfx;
                    break;
            }
        }
    }
}

}  // namespace Engine
