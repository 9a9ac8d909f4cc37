#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>

namespace Engine {

/// The device's gyroscope: whether it has one, switching it on, its attitude (the device's rotation in the sensor's
/// right-handed frame) and gravity in device axes. The default installed one is a desktop's: no gyroscope, never
/// enabled, identity attitude and zero gravity.
class IGyroscope {
public:
    virtual ~IGyroscope() = default;
    virtual bool IsSupported() const = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual glm::quat Attitude() const = 0;
    virtual glm::vec3 Gravity() const = 0;
};

namespace Gyroscope {
IGyroscope& Installed();
/// Installs a platform's gyroscope; null goes back to the desktop default that has none.
void Install(std::shared_ptr<IGyroscope> gyroscope);
}  // namespace Gyroscope

}  // namespace Engine
