#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Engine {
class SpriteRenderer;
}

namespace Korvane {

/// Every frame sets its sprite's sorting order to −(whole part of world y × 100), so lower sprites draw in front.
class SortSpriteOrderY : public Engine::Component {
public:
    /// The sorting order for a world height.
    static int SortingOrderAt(float y);

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::SpriteRenderer> _cacheRenderer;
};

}  // namespace Korvane
