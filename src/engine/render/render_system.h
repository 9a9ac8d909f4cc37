#pragma once

#include <vector>

namespace Engine {

class EnvironmentSettings;
class RenderComponent;
class Renderer;
class RenderWorld;

/// The render world that the scene's render components feed, and the renderer (if any) that draws it in the frame
/// loop's Draw phase. Without a renderer the components still keep their state and answer queries; nothing is
/// drawn. On a server (see Platform) the Draw phase neither copies the components into the world nor draws: a query
/// of a component (its bounds, its materials) still copies that one first, and particles and the world's clock still
/// advance. Pitfall: the renderer is borrowed; unset it before destroying it.
namespace RenderSystem {

/// The one world of the process; it exists also with no graphics at all.
RenderWorld& World();

/// Draws through `renderer` each frame in the Draw phase (null stops drawing); with `present`, the frame is shown
/// right after it is drawn. Particles and the world's clock advance with the frame's scaled time either way.
void SetRenderer(Renderer* renderer, bool present = true);
Renderer* CurrentRenderer();

/// Copies every active render component's state into the world (transforms only of what moved) and applies the
/// environment settings in force. The Draw phase does this before drawing, except on a server; queries do it for
/// their own component.
void Synchronise();

namespace Detail {
void Register(RenderComponent& component);
void Unregister(RenderComponent& component) noexcept;
void RegisterEnvironment(EnvironmentSettings& settings);
void UnregisterEnvironment(EnvironmentSettings& settings) noexcept;
}  // namespace Detail

}  // namespace RenderSystem
}  // namespace Engine
