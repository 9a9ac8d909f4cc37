/*
 * Lets the enhancer item in an equipment object's sockets decide which extra objects appear on it.
 * Both components subscribe to the equipment entity's item event in Awake. On an event they look
 * for the first enhancer among the sockets, find its data id in a map built on first use, and fall
 * back to the default list when nothing matches. One component creates prefab copies under a
 * container and replaces them on each event, while the other toggles objects that already exist.
 */
#include "game/models/equipment/equipment_socket_objects.h"

#include "game/character/character_item.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_type.h"
#include "game/instance/game_instance.h"
#include "game/models/equipment/base_equipment_entity.h"

#include "engine/base/describe.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Korvane {

namespace equipment_socket_objects_cpp {
bool IsEnhancer(const Engine::Ref<BaseItem>& item)
{
    return item && item->ItemType() == ItemType::SocketEnhancer;
}

// The first usable setting for a data id wins; later duplicates are skipped, as are settings
// without an enhancer or with an empty list. An enhancer whose only setting has an empty list
// therefore gets the default objects. The map holds copies, so edits to the settings after the
// build do not reach it.
template <class Setting, class Objects>
tsl::ordered_map<int32_t, Setting> BuildMap(const std::vector<Setting>& settings, Objects Setting::* objects,
                                            std::vector<Engine::Ref<Engine::SceneObject>>* allObjects)
{
    tsl::ordered_map<int32_t, Setting> map;
    for (const Setting& setting : settings) {
        if (!IsEnhancer(setting.socketEnhancerItem) || (setting.*objects).empty())
            continue;
        const int32_t dataId = setting.socketEnhancerItem->DataId();
        if (map.contains(dataId))
            continue;
        map.emplace(dataId, setting);
        // The append is compiled only where the list holds scene object refs. Prefab settings have
        // another element type, which could not be inserted into that vector.
        if constexpr (std::is_same_v<Objects, std::vector<Engine::Ref<Engine::SceneObject>>>)
            if (allObjects)
                allObjects->insert(allObjects->end(), (setting.*objects).begin(), (setting.*objects).end());
    }
    return map;
}
}  // namespace equipment_socket_objects_cpp

// Walks the sockets in order, passing over ids with no known item and items of other types. If 12
// is an ordinary item and 30 and 31 are enhancers, sockets 12, 30, 31 give the item for 30.
Engine::Ref<BaseItem> EquipmentSocketObjects::FindEnhancer(const CharacterItem& item)
{
    for (const int32_t dataId : item.sockets) {
        auto found = GameInstance::Items().find(dataId);
        if (found != GameInstance::Items().end() && equipment_socket_objects_cpp::IsEnhancer(found->second))
            return found->second;
    }
    return {};
}

void InstantiateObjectsByEquipmentEntitySockets::Awake()
{
    _equipmentEntity = GetComponent<BaseEquipmentEntity>();
    if (_equipmentEntity)
        _equipmentEntity->onItemChanged.AddListener(*this, &InstantiateObjectsByEquipmentEntitySockets::OnItemChanged);
}

void InstantiateObjectsByEquipmentEntitySockets::OnDestroy()
{
    if (_equipmentEntity)
        _equipmentEntity->onItemChanged.RemoveListener(*this,
                                                       &InstantiateObjectsByEquipmentEntitySockets::OnItemChanged);
}

const tsl::ordered_map<int32_t, InstantiateObjectsByEquipmentEntitySockets::Setting>&
InstantiateObjectsByEquipmentEntitySockets::Settings()
{
    if (!_cacheBuilt) {
        // A flag records the build, not the size of the map, so a component without usable
        // settings does not scan them again on later calls.
        _cacheBuilt = true;
        _cacheSettingsBySocketEnhancerItem = equipment_socket_objects_cpp::BuildMap(
            settingsBySocketEnhancerItem, &Setting::instantiatingObjects, nullptr);
    }
    return _cacheSettingsBySocketEnhancerItem;
}

void InstantiateObjectsByEquipmentEntitySockets::OnItemChanged(CharacterItem item)
{
    if (!container)
        return;
    // This goes through the container's children whoever placed them, so the container should hold
    // nothing that has to outlive an item change.
    for (std::size_t i = 0; i < container->ChildCount(); ++i)
        Engine::Destroy(container->GetChild(i).Owner());
    const std::vector<ObjectSetting>* objects = &defaultInstantiatingObjects;
    if (Engine::Ref<BaseItem> enhancer = EquipmentSocketObjects::FindEnhancer(item)) {
        auto found = Settings().find(enhancer->DataId());
        if (found != Settings().end())
            objects = &found->second.instantiatingObjects;
    }
    for (const ObjectSetting& setting : *objects) {
        if (!setting.prefab)
            continue;
        // The copy is parented first, so the position, angles and scale set next are relative to
        // the container.
        Engine::SceneObject& made = Engine::Instantiate(*setting.prefab, *container);
        made.GetTransform().SetLocalPosition(setting.localPosition);
        made.GetTransform().SetLocalEulerAngles(setting.localEulerAngles);
        made.GetTransform().SetLocalScale(setting.localScale);
    }
}

void ToggleObjectsByEquipmentEntitySockets::Awake()
{
    // Has to come before the listener is added. Settings() appends the objects of each kept
    // setting to this list on the first item change, and assigning the defaults after that would
    // drop them.
    _allTogglingObjects = defaultTogglingObjects;
    _equipmentEntity = GetComponent<BaseEquipmentEntity>();
    if (_equipmentEntity)
        _equipmentEntity->onItemChanged.AddListener(*this, &ToggleObjectsByEquipmentEntitySockets::OnItemChanged);
}

void ToggleObjectsByEquipmentEntitySockets::OnDestroy()
{
    if (_equipmentEntity)
        _equipmentEntity->onItemChanged.RemoveListener(*this, &ToggleObjectsByEquipmentEntitySockets::OnItemChanged);
}

const tsl::ordered_map<int32_t, ToggleObjectsByEquipmentEntitySockets::Setting>&
ToggleObjectsByEquipmentEntitySockets::Settings()
{
    if (!_cacheBuilt) {
        _cacheBuilt = true;
        _cacheSettingsBySocketEnhancerItem = equipment_socket_objects_cpp::BuildMap(
            settingsBySocketEnhancerItem, &Setting::togglingObjects, &_allTogglingObjects);
    }
    return _cacheSettingsBySocketEnhancerItem;
}

void ToggleObjectsByEquipmentEntitySockets::OnItemChanged(CharacterItem item)
{
    // Fetched even when no enhancer is socketed, because the first call also completes the list
    // that the next loop switches off. Fetched after that loop, it would leave setting objects
    // that start out active showing on the first change.
    const auto& settings = Settings();
    for (const auto& object : _allTogglingObjects)
        if (object && object->ActiveSelf())
            object->SetActive(false);
    const std::vector<Engine::Ref<Engine::SceneObject>>* objects = &defaultTogglingObjects;
    if (Engine::Ref<BaseItem> enhancer = EquipmentSocketObjects::FindEnhancer(item)) {
        auto found = settings.find(enhancer->DataId());
        if (found != settings.end())
            objects = &found->second.togglingObjects;
    }
    // An object that is in both the old and the new choice was switched off above and comes back
    // on here.
    for (const auto& object : *objects)
        if (object && !object->ActiveSelf())
            object->SetActive(true);
}

}  // namespace Korvane

DESCRIBE_RECORD(Korvane::InstantiateObjectsByEquipmentEntitySockets::ObjectSetting,
                FIELDS(prefab, localPosition, localEulerAngles, localScale));
DESCRIBE_RECORD(Korvane::InstantiateObjectsByEquipmentEntitySockets::Setting,
                FIELDS(socketEnhancerItem, instantiatingObjects));
DESCRIBE_RECORD(Korvane::ToggleObjectsByEquipmentEntitySockets::Setting, FIELDS(socketEnhancerItem, togglingObjects));
DESCRIBE(Korvane::InstantiateObjectsByEquipmentEntitySockets, Engine::Component,
         FIELDS(defaultInstantiatingObjects, settingsBySocketEnhancerItem, container));
// The cache and the list of all toggling objects are not among these fields; Awake and Settings()
// derive them from the two that are.
DESCRIBE(Korvane::ToggleObjectsByEquipmentEntitySockets, Engine::Component,
         FIELDS(defaultTogglingObjects, settingsBySocketEnhancerItem));
