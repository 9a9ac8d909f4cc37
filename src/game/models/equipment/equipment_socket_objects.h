#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <tsl/ordered_map.h>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseEquipmentEntity;
class BaseItem;
struct CharacterItem;

namespace EquipmentSocketObjects {
/// The first socket whose data id names a registered socket enhancer; empty when none does.
Engine::Ref<BaseItem> FindEnhancer(const CharacterItem& item);
}  // namespace EquipmentSocketObjects

/// Makes objects under `container` chosen by the socket enhancer of the shown item, or the default ones.
class InstantiateObjectsByEquipmentEntitySockets : public Engine::Component {
public:
    struct ObjectSetting {
        Engine::Ref<Engine::SceneObject> prefab;
        glm::vec3 localPosition{0, 0, 0};
        glm::vec3 localEulerAngles{0, 0, 0};
        glm::vec3 localScale{1, 1, 1};
    };
    struct Setting {
        Engine::Ref<BaseItem> socketEnhancerItem;
        std::vector<ObjectSetting> instantiatingObjects;
    };

    std::vector<ObjectSetting> defaultInstantiatingObjects;
    std::vector<Setting> settingsBySocketEnhancerItem;
    Engine::Ref<Engine::Transform> container;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnItemChanged(CharacterItem item);
    const tsl::ordered_map<int32_t, Setting>& Settings();

    Engine::Ref<BaseEquipmentEntity> _equipmentEntity;
    tsl::ordered_map<int32_t, Setting> _cacheSettingsBySocketEnhancerItem;
    bool _cacheBuilt = false;
};

/// Switches on the objects chosen by the socket enhancer of the shown item, or the default ones, and off the rest.
class ToggleObjectsByEquipmentEntitySockets : public Engine::Component {
public:
    struct Setting {
        Engine::Ref<BaseItem> socketEnhancerItem;
        std::vector<Engine::Ref<Engine::SceneObject>> togglingObjects;
    };

    std::vector<Engine::Ref<Engine::SceneObject>> defaultTogglingObjects;
    std::vector<Setting> settingsBySocketEnhancerItem;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnItemChanged(CharacterItem item);
    const tsl::ordered_map<int32_t, Setting>& Settings();

    Engine::Ref<BaseEquipmentEntity> _equipmentEntity;
    std::vector<Engine::Ref<Engine::SceneObject>> _allTogglingObjects;
    tsl::ordered_map<int32_t, Setting> _cacheSettingsBySocketEnhancerItem;
    bool _cacheBuilt = false;
};

}  // namespace Korvane
