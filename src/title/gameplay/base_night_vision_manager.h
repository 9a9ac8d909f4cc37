#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Dravel {

/// A scene's night-vision effect, switched by the owning player. Only the machine that plays the character has one
/// switched on; nobody else sees it.
class BaseNightVisionManager : public Engine::Component {
public:
    /// The last manager that woke up; none when it is gone.
    static Engine::Ref<BaseNightVisionManager> Singleton();

    bool IsOn() const noexcept { return _isOn; }
    /// A different value is stored and applied; the same value does nothing.
    void SetIsOn(bool isOn);

protected:
    void Awake() override;
    virtual void UpdateIsOn(bool isOn) = 0;

private:
    bool _isOn = false;
};

}  // namespace Dravel
