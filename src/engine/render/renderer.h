#pragma once

#include "engine/render/graphics_settings.h"
#include "engine/render/image.h"

#include <memory>
#include <string>

namespace Engine {

class GraphicsDevice;
class RenderTexture;
class RenderWorld;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int meshesDrawn = 0;
    int meshesCulled = 0;
    int shadowCasters = 0;
    int particlesDrawn = 0;
    int spritesDrawn = 0;
    int linesDrawn = 0;
    int overlayBatches = 0;
    /// GL errors raised while drawing the frame; anything but 0 is a fault of the renderer or driver.
    int gpuErrors = 0;
    /// Draws that used a texture's fallback because the texture is wider or taller than the device takes.
    int texturesRefused = 0;
};

/// Draws a render world through a device. On the null device Render only keeps camera screen sizes
/// current and draws nothing. Owns every GPU copy of meshes, textures and targets, freeing those whose
/// last owner has let go; it must be destroyed before its device.
class Renderer {
public:
    explicit Renderer(GraphicsDevice& device);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    GraphicsDevice& Device() { return _device; }
    GraphicsSettings& Settings() { return _settings; }
    const GraphicsSettings& Settings() const { return _settings; }

    /// Applies a changed screen mode or resolution from the settings, then draws every enabled camera
    /// in rising depth: targets first, then the screen.
    void Render(RenderWorld& world);
    /// Shows the frame and waits out the frame-rate cap.
    void Present();
    const RenderStats& Stats() const { return _stats; }
    /// The widest or tallest flat texture the device takes (read once from its context); 0 without graphics.
    int LargestTextureSide() const;

    /// The screen as last drawn (call before Present). Black on the null device.
    Image ReadScreen();
    Image ReadPixels(RenderTexture& texture);
    /// ReadScreen written to a PNG file; throws AssetLoadError when it cannot be written.
    void SaveScreenshot(const std::string& path);

    /// The GPU side, known only inside the renderer's sources.
    struct Gpu;

private:
    GraphicsDevice& _device;
    GraphicsSettings _settings;
    RenderStats _stats;
    std::unique_ptr<Gpu> _gpu;
    double _nextFrame = 0.0;
    int _appliedScreenMode = -1;
    Resolution _appliedResolution{0, 0, 0, 0};
};

}  // namespace Engine
