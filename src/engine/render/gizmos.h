#pragma once

#include <glm/glm.hpp>

namespace Engine {

class RenderWorld;

/// Debug shapes for one frame, drawn as thin lines over the scene (no depth test) by the next Draw phase and then
/// forgotten. Off, or with no renderer (a server), a call is one flag test and keeps nothing. On by default in debug
/// builds, off in release builds.
namespace Gizmos {

namespace Detail {
#ifdef NDEBUG
inline bool enabled = false;
#else
inline bool enabled = true;
#endif
void AddLine(const glm::vec3& from, const glm::vec3& to);
void AddWireSphere(const glm::vec3& center, float radius);
void AddWireCube(const glm::vec3& center, const glm::vec3& size);
/// The Draw phase: Present puts this frame's shapes into `world` before it is drawn; EndFrame forgets them.
void Present(RenderWorld& world);
void EndFrame();
}  // namespace Detail

inline bool Enabled()
{
    return Detail::enabled;
}
/// Off also drops what was drawn this frame.
void SetEnabled(bool enabled);

/// The colour of the shapes that follow; white at the start.
glm::vec4 Color();
void SetColor(const glm::vec4& color);

inline void DrawLine(const glm::vec3& from, const glm::vec3& to)
{
    if (Detail::enabled)
        Detail::AddLine(from, to);
}
/// From `from` to `from + direction` (the direction's length is the ray's).
inline void DrawRay(const glm::vec3& from, const glm::vec3& direction)
{
    if (Detail::enabled)
        Detail::AddLine(from, from + direction);
}
/// Three great circles, one about each axis.
inline void DrawWireSphere(const glm::vec3& center, float radius)
{
    if (Detail::enabled)
        Detail::AddWireSphere(center, radius);
}
/// The twelve edges of an axis-aligned box.
inline void DrawWireCube(const glm::vec3& center, const glm::vec3& size)
{
    if (Detail::enabled)
        Detail::AddWireCube(center, size);
}

/// Shapes waiting for the next Draw phase.
int PendingCount();

}  // namespace Gizmos
}  // namespace Engine
