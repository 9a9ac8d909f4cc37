/*
 * Tests floats, vectors and quaternions for NaN or infinity, and logs one error for a refused
 * value however many of its components are bad.
 */
#include "engine/physics/finite_input.h"

#include "engine/base/log.h"

#include <cmath>

namespace Engine::Detail {

namespace finite_input {
// Returns false in every case, so callers can chain it after `||`: a finite value short-circuits
// past the log, and a bad one logs and becomes the result.
bool Refuse(std::string_view what, std::string_view where)
{
    Log::Error("physics", "{}: refused a non-finite {}", where, what);
    return false;
}
}  // namespace finite_input

bool AcceptFinite(float value, std::string_view what, std::string_view where)
{
    return std::isfinite(value) || finite_input::Refuse(what, where);
}

bool AcceptFinite(Vec2 value, std::string_view what, std::string_view where)
{
    return (std::isfinite(value.x) && std::isfinite(value.y)) || finite_input::Refuse(what, where);
}

bool AcceptFinite(Vec3 value, std::string_view what, std::string_view where)
{
    return (std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z)) ||
           finite_input::Refuse(what, where);
}

bool AcceptFinite(Quat value, std::string_view what, std::string_view where)
{
    return (std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z) && std::isfinite(value.w)) ||
           finite_input::Refuse(what, where);
}

}  // namespace Engine::Detail
