/*
 * Keeps one globally reachable night-vision component and passes real changes of its on/off state
 * to the derived class.
 */
#include "title/gameplay/base_night_vision_manager.h"

#include "engine/base/describe.h"

namespace Dravel {

namespace {
Engine::Ref<BaseNightVisionManager>& SingletonSlot()
{
    static Engine::Ref<BaseNightVisionManager> slot;
    return slot;
}
}  // namespace

Engine::Ref<BaseNightVisionManager> BaseNightVisionManager::Singleton()
{
    return SingletonSlot();
}

void BaseNightVisionManager::SetIsOn(bool isOn)
{
    if (_isOn == isOn)
        return;
    _isOn = isOn;
    // Called after the store, so an override that reads IsOn() sees the new value.
    UpdateIsOn(isOn);
}

void BaseNightVisionManager::Awake()
{
    SingletonSlot() = Engine::RefTo(*this);
}

DESCRIBE(BaseNightVisionManager, Engine::Component);

}  // namespace Dravel
