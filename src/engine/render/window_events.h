#pragma once

#include <functional>

union SDL_Event;

namespace Engine {

class Object;

/// The one SDL event pump of the program, run at the start of each frame while a window is open. The window's close
/// button becomes Application::Quit; every event (also that one) then goes to the listeners, which is where the
/// input module takes keys, mouse, pads and touch. Pitfall: nothing else may poll SDL's queue, or events get lost.
namespace WindowEvents {

/// Pumps in every FrameStart from now on (after SDL's video is started; before that it waits).
void Start();
void Stop();
/// Listeners are bound to their owner's life and called in the order added.
void AddListener(const Object& owner, std::function<void(const SDL_Event&)> listener);
void RemoveListeners(const Object& owner);
/// One pump now: what Start runs each frame. Returns the number of events taken.
int Pump();

}  // namespace WindowEvents
}  // namespace Engine
