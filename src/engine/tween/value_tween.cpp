/*
 * Moves a typed value between two ends for a tween. Capture fixes the ends by reading the getter,
 * unless a start was given, and Apply hands the setter a blend for each progress value. Without a
 * given start, Capture has to run before Apply, as _from is otherwise just T{}.
 */
#include "engine/tween/tweens.h"

#include <glm/gtc/quaternion.hpp>

namespace Engine {
namespace value_tween {

template <class T>
T Lerp(const T& a, const T& b, float t)
{
    return a + (b - a) * t;
}

template <>
Color Lerp<Color>(const Color& a, const Color& b, float t)
{
    return Color::LerpUnclamped(a, b, t);
}

template <>
glm::quat Lerp<glm::quat>(const glm::quat& a, const glm::quat& b, float t)
{
    // The short way round; beyond 0..1 (an overshooting ease) it goes on along the same arc.
    const glm::quat end = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::slerp(a, end, t));
}

}  // namespace value_tween

template <class T>
ValueTween<T>::ValueTween(Ref<Object> target, std::function<T()> get, std::function<void(const T&)> set, T to,
                          float duration)
    : Tween(std::move(target), duration), _get(std::move(get)), _set(std::move(set)), _to(to)
{}

template <class T>
ValueTween<T>& ValueTween<T>::From(T from)
{
    _from = from;
    _hasFrom = true;
    // The two forms of From cancel each other, so the last call decides.
    _reverse = false;
    return *this;
}

template <class T>
ValueTween<T>& ValueTween<T>::From()
{
    _reverse = true;
    _hasFrom = false;
    return *this;
}

template <class T>
void ValueTween<T>::Capture()
{
    if (_hasFrom)
        return;
    const T current = _get ? _get() : T{};
    // Going in reverse swaps the ends: with an end value of 10 and a current value of 4, the tween
    // runs from 10 to 4.
    if (_reverse) {
        _from = _to;
        _to = current;
    } else {
        _from = current;
    }
}

template <class T>
void ValueTween<T>::Apply(float t)
{
    if (_set)
        _set(t >= 1.0f ? _to : value_tween::Lerp(_from, _to, t));
}

// The header declares these extern, so another T needs a line in both places.
template class ValueTween<float>;
template class ValueTween<glm::vec2>;
template class ValueTween<glm::vec3>;
template class ValueTween<glm::vec4>;
template class ValueTween<Color>;
template class ValueTween<glm::quat>;

}  // namespace Engine
