/*
 * Holds one replaceable shared pointer to the gyroscope in use and lends out the object behind it,
 * or a fixed default while the pointer is null. The process reset empties the pointer, which
 * brings the default back.
 */
#include "engine/device/gyroscope.h"

#include "engine/base/process_reset.h"

namespace Engine {

namespace gyroscope_cpp {

class None final : public IGyroscope {
public:
    bool IsSupported() const override { return false; }
    bool Enabled() const override { return false; }
    void SetEnabled(bool) override {}
    glm::quat Attitude() const override { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }
    glm::vec3 Gravity() const override { return glm::vec3(0.0f); }
};

std::shared_ptr<IGyroscope>& Current()
{
    static std::shared_ptr<IGyroscope> current;
    return current;
}

const ProcessReset::Registration reset{"gyroscope", [] { Current().reset(); }};

}  // namespace gyroscope_cpp

IGyroscope& Gyroscope::Installed()
{
    static gyroscope_cpp::None none;
    // The caller gets no share in ownership, so a reference kept across Install or a process reset
    // may dangle.
    if (const auto& current = gyroscope_cpp::Current())
        return *current;
    return none;
}

void Gyroscope::Install(std::shared_ptr<IGyroscope> gyroscope)
{
    gyroscope_cpp::Current() = std::move(gyroscope);
}

}  // namespace Engine
