#pragma once

namespace Engine {

/// A component that shows blend shapes (a skinned mesh renderer), as animation reaches it. Animation leaves the set
/// weights alone: a shape it drives shows `(1 - influence) * set weight + animated`, so a clip at full weight
/// replaces the set weight and one fading in blends from it. Influence 0 and animated 0 hand the shape back.
class BlendShapeTarget {
public:
    virtual ~BlendShapeTarget() = default;
    virtual void AnimateBlendShape(int index, float influence, float animated) = 0;
};

}  // namespace Engine
