#pragma once

#include "engine/ui/content_size_fitter.h"

#include <glm/glm.hpp>

namespace Korvane {

/// A content size fitter whose fitted width and height are then held between sizeMin and sizeMax.
class ContentSizeFitterWithLimit : public Engine::ContentSizeFitter {
public:
    glm::vec2 sizeMin{0.0f, 0.0f};
    glm::vec2 sizeMax{1920.0f, 1080.0f};

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace Korvane
