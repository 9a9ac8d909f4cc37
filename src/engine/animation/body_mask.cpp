/*
 * Lets a layer move a transform when the mask is empty, lists its bone id, or lists its path or
 * one above it.
 */
#include "engine/animation/body_mask.h"

#include "engine/base/describe.h"

#include <algorithm>

namespace Engine {

bool BodyMask::Allows(int humanBone, std::string_view path) const
{
    if (IsEmpty())
        return true;
    if (humanBone >= 0 && std::find(humanBones.begin(), humanBones.end(), humanBone) != humanBones.end())
        return true;
    // The '/' test lets "Hips/Spine" admit "Hips/Spine/Chest" but not "Hips/Spine2".
    for (const std::string& allowed : transformPaths)
        if (path == allowed ||
            (path.size() > allowed.size() && path.starts_with(allowed) && path[allowed.size()] == '/'))
            return true;
    return false;
}

const BodyMask& BodyMask::Blank()
{
    static const BodyMask blank;
    return blank;
}

DESCRIBE_RECORD(BodyMask, FIELDS(humanBones, transformPaths));

}  // namespace Engine
