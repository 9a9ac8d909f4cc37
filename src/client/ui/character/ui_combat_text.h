#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <string>

namespace Korvane {

class TextWrapper;

/// A short-lived floating number over an entity. The creator sets Amount right after creating it; the text is
/// formatted once then, and the object removes itself lifeTime seconds after it was created.
class UICombatText : public Engine::Component {
public:
    float lifeTime = 2.0f;
    /// {0} is the signed amount, grouped ("N0").
    std::string format = "{0}";
    /// "+" before amounts above 0; negative amounts keep their minus, 0 never gets a sign.
    bool showPositiveSign = false;
    /// Taken from the same object, or added there, when empty.
    Engine::Ref<TextWrapper> textComponent;

    std::int32_t Amount() const { return _amount; }
    void SetAmount(std::int32_t value);
    void CacheComponents();

protected:
    void Awake() override;

private:
    std::int32_t _amount = 0;
};

}  // namespace Korvane
