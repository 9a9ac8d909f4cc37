#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// Window: a resizable desktop window. Offscreen: no visible window, drawing into a hidden target of
/// the screen size (SDL's offscreen driver, or whatever SDL_VIDEODRIVER names, e.g. under Xvfb).
/// Null: no GL at all; everything exists and nothing is drawn (servers, batch tools).
enum class DeviceKind { Null, Offscreen, Window };

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshNumerator = 60;
    int refreshDenominator = 1;

    double RefreshRate() const { return refreshDenominator != 0 ? double(refreshNumerator) / refreshDenominator : 0.0; }
    bool operator==(const Resolution&) const = default;
};

/// Screen modes as the settings store them.
namespace ScreenModes {
inline constexpr int ExclusiveFullScreen = 0;
inline constexpr int FullScreenWindow = 1;
inline constexpr int MaximizedWindow = 2;
inline constexpr int Windowed = 3;
}  // namespace ScreenModes

struct DeviceOptions {
    DeviceKind kind = DeviceKind::Window;
    glm::ivec2 size{1280, 720};
    std::string title = "Dravel";
    int screenMode = ScreenModes::Windowed;
    bool vsync = true;
};

/// Owns the window and the GL ES 3 context (or neither, for Null). One device at a time holds the
/// context; a Renderer made on it must be destroyed before it.
class GraphicsDevice {
public:
    /// Throws GraphicsError when the kind asked for cannot be made; Null never fails.
    static std::unique_ptr<GraphicsDevice> Create(const DeviceOptions& options);
    /// Like Create, but falls back to Null, writing why into reason.
    static std::unique_ptr<GraphicsDevice> CreateOrNull(const DeviceOptions& options, std::string* reason = nullptr);
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    DeviceKind Kind() const;
    /// False for the null device.
    bool HasGraphics() const;
    /// True without a visible window.
    bool IsBatchMode() const;
    std::string Description() const;

    /// Drawable size in pixels; never 0 in either direction, also headless or minimised.
    glm::ivec2 ScreenSize() const;
    void SetScreenSize(glm::ivec2 size);
    int ScreenMode() const;
    void SetScreenMode(int mode);
    /// What the display offers, largest first; headless, the one screen size.
    std::vector<Resolution> Resolutions() const;
    Resolution CurrentResolution() const;
    /// Sets size, mode and (for exclusive full screen) the refresh rate.
    void SetResolution(const Resolution& resolution, int screenMode);
    void SetVSync(bool on);

    bool HasExtension(const std::string& name) const;
    /// The framebuffer that stands for the screen (0 for a window).
    std::uint32_t ScreenFramebuffer() const;
    void MakeCurrent();
    void Present();

private:
    GraphicsDevice();
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace Engine
