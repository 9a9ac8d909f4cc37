#pragma once

namespace Engine {
class ScrollRect;
class Selectable;
}  // namespace Engine

namespace Korvane::SelectableNavigationUtils {

/// Scrolls the scroll view's content so that the selectable becomes fully visible in the viewport (the content's
/// parent), aligning the edge on the side it sticks out; nothing when it already is, or when either is missing.
void ScrollSnap(Engine::Selectable* selectable, Engine::ScrollRect* scrollRect);
/// The same with the scroll view on the selectable's object or above it.
void ScrollSnap(Engine::Selectable* selectable);

/// The pulse offset: the game time ping-ponged over `duration` (0 up to duration and back); 0 for a duration of 0
/// or less.
float PulseOffset(double time, float duration);

}  // namespace Korvane::SelectableNavigationUtils
