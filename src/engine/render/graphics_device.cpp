/*
 * Sets up SDL video and an OpenGL ES 3 context behind one device object that runs in one of three
 * kinds: a visible window, a hidden offscreen target, or a null device with no graphics at all.
 * Create fills the shared State in stages, and the destructor undoes whichever stages were
 * reached, so a throw midway still releases what was acquired. The remaining methods branch on the
 * kind, so callers can use the same calls on a null device. GL work happens on the thread where
 * the context is current, which Create arranges and MakeCurrent can restore.
 */
#include "engine/render/graphics_device.h"

#include "engine/render/render_error.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <fmt/core.h>
#include <algorithm>
#include <cstdlib>

namespace Engine {

// Everything the device owns. The null handles, zero GL names and false flag double as a record of
// what has been created, which the destructor reads to decide what to release.
struct GraphicsDevice::State {
    DeviceKind kind = DeviceKind::Null;
    glm::ivec2 size{1280, 720};
    int screenMode = ScreenModes::Windowed;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    std::string extensions;
    std::string description = "null device";
    // Zero until the offscreen target is built, so for a window it stays at GL's default
    // framebuffer.
    GLuint framebuffer = 0;
    GLuint colorBuffer = 0;
    GLuint depthBuffer = 0;

    // Builds or resizes the framebuffer that stands in for the screen. It needs a current context
    // and a size of at least 1 by 1.
    void ResizeOffscreenTarget()
    {
        if (kind != DeviceKind::Offscreen)
            return;
        // GL names are generated once; later calls only give the same renderbuffers new storage,
        // so the framebuffer name handed out by ScreenFramebuffer survives a resize.
        if (!framebuffer) {
            glGenFramebuffers(1, &framebuffer);
            glGenRenderbuffers(1, &colorBuffer);
            glGenRenderbuffers(1, &depthBuffer);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw GraphicsError("the offscreen screen target is incomplete");
        // Leaves framebuffer 0 bound, so code drawing offscreen has to bind ScreenFramebuffer
        // again after a resize.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
};

GraphicsDevice::GraphicsDevice() : _state(std::make_unique<State>()) {}

GraphicsDevice::~GraphicsDevice()
{
    // Teardown runs in reverse order of creation: GL objects, context, window, then the video
    // subsystem. The context is made current first because the delete calls act on whichever
    // context is current.
    if (_state->context) {
        SDL_GL_MakeCurrent(_state->window, _state->context);
        if (_state->framebuffer) {
            glDeleteFramebuffers(1, &_state->framebuffer);
            glDeleteRenderbuffers(1, &_state->colorBuffer);
            glDeleteRenderbuffers(1, &_state->depthBuffer);
        }
        SDL_GL_DeleteContext(_state->context);
    }
    if (_state->window)
        SDL_DestroyWindow(_state->window);
    if (_state->videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::Create(const DeviceOptions& options)
{
    std::unique_ptr<GraphicsDevice> device(new GraphicsDevice());
    State& s = *device->_state;
    s.kind = options.kind;
    // Clamps each component separately, so a request of 0 by 600 becomes 1 by 600 and later
    // storage allocations never see a zero size.
    s.size = glm::max(options.size, glm::ivec2(1));
    s.screenMode = options.screenMode;
    if (options.kind == DeviceKind::Null)
        return device;

    // An SDL_VIDEODRIVER set in the environment wins over the offscreen driver chosen here. The
    // hint matters only while video starts, so it is reset straight afterwards, before the error
    // check can throw.
    const bool pickDriver = options.kind == DeviceKind::Offscreen && !std::getenv("SDL_VIDEODRIVER");
    if (pickDriver)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (pickDriver)
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0)
        throw GraphicsError(fmt::format("no video: {}", SDL_GetError()));
    // Set only after success, so the destructor's quit call is matched by an init that worked.
    s.videoStarted = true;

    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.kind == DeviceKind::Window)
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    else
        flags |= SDL_WINDOW_HIDDEN;
    // The offscreen window exists only to carry the context; drawing goes to the framebuffer at
    // the requested size, so 16 by 16 is enough.
    const glm::ivec2 windowSize = options.kind == DeviceKind::Window ? s.size : glm::ivec2(16, 16);
    s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowSize.x,
                                windowSize.y, flags);
    if (!s.window)
        throw GraphicsError(fmt::format("no window: {}", SDL_GetError()));
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context)
        throw GraphicsError(fmt::format("no OpenGL ES 3 context: {}", SDL_GetError()));
    SDL_GL_MakeCurrent(s.window, s.context);
    int major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (major < 3)
        throw GraphicsError("the context is older than OpenGL ES 3.0");
    if (const auto* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)))
        s.extensions = ext;
    s.description = fmt::format("{} on {} ({})", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver());
    device->SetVSync(options.vsync);
    if (options.kind == DeviceKind::Window)
        device->SetScreenMode(options.screenMode);
    s.ResizeOffscreenTarget();
    return device;
}

// Falls back to a null device when graphics cannot start, storing the error text if reason is
// given. The second Create returns before touching SDL, so it cannot raise the same error; the
// requested size and screen mode carry over.
std::unique_ptr<GraphicsDevice> GraphicsDevice::CreateOrNull(const DeviceOptions& options, std::string* reason)
{
    try {
        return Create(options);
    } catch (const GraphicsError& error) {
        if (reason)
            *reason = error.what();
        DeviceOptions null = options;
        null.kind = DeviceKind::Null;
        return Create(null);
    }
}

DeviceKind GraphicsDevice::Kind() const
{
    return _state->kind;
}
bool GraphicsDevice::HasGraphics() const
{
    return _state->kind != DeviceKind::Null;
}
bool GraphicsDevice::IsBatchMode() const
{
    return _state->kind != DeviceKind::Window;
}
std::string GraphicsDevice::Description() const
{
    return _state->description;
}

// Reports pixels, not window units: on a display scaled by two, a 1280 by 720 window can give 2560
// by 1440. Despite being const it refreshes the cached size, and a zero drawable size keeps the
// last good one.
glm::ivec2 GraphicsDevice::ScreenSize() const
{
    if (_state->kind == DeviceKind::Window && _state->window) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(_state->window, &w, &h);
        if (w > 0 && h > 0)
            _state->size = glm::ivec2(w, h);
    }
    return glm::max(_state->size, glm::ivec2(1));
}

void GraphicsDevice::SetScreenSize(glm::ivec2 size)
{
    size = glm::max(size, glm::ivec2(1));
    _state->size = size;
    if (_state->kind == DeviceKind::Window && _state->window)
        SDL_SetWindowSize(_state->window, size.x, size.y);
    else if (_state->kind == DeviceKind::Offscreen)
        _state->ResizeOffscreenTarget();
}

int GraphicsDevice::ScreenMode() const
{
    return _state->screenMode;
}

void GraphicsDevice::SetScreenMode(int mode)
{
    // Stored before the early return, so ScreenMode reports the request even where there is no
    // window to change.
    _state->screenMode = mode;
    SDL_Window* w = _state->window;
    if (_state->kind != DeviceKind::Window || !w)
        return;
    switch (mode) {
        case ScreenModes::ExclusiveFullScreen:
            SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN);
            break;
        case ScreenModes::FullScreenWindow:
            SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
            break;
        case ScreenModes::MaximizedWindow:
            // Fullscreen is left first, since maximizing applies to an ordinary window.
            SDL_SetWindowFullscreen(w, 0);
            SDL_MaximizeWindow(w);
            break;
        default:
            SDL_SetWindowFullscreen(w, 0);
            SDL_RestoreWindow(w);
            break;
    }
}

// Lists the distinct modes of the display holding the window. A failed count is negative and skips
// the loop, and the fallback ensures the list is never empty.
std::vector<Resolution> GraphicsDevice::Resolutions() const
{
    std::vector<Resolution> out;
    if (_state->kind == DeviceKind::Window) {
        const int display = _state->window ? std::max(SDL_GetWindowDisplayIndex(_state->window), 0) : 0;
        const int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode{};
            if (SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w > 0 && mode.h > 0) {
                // The rate is kept as a fraction; an unspecified rate of 0 becomes 0/0, so readers
                // must check the denominator before dividing.
                Resolution r{mode.w, mode.h, mode.refresh_rate, mode.refresh_rate > 0 ? 1 : 0};
                if (std::find(out.begin(), out.end(), r) == out.end())
                    out.push_back(r);
            }
        }
    }
    if (out.empty())
        out.push_back(CurrentResolution());
    return out;
}

Resolution GraphicsDevice::CurrentResolution() const
{
    if (_state->kind == DeviceKind::Window && _state->window) {
        SDL_DisplayMode mode{};
        const int display = std::max(SDL_GetWindowDisplayIndex(_state->window), 0);
        if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.w > 0 && mode.h > 0)
            return Resolution{mode.w, mode.h, mode.refresh_rate, mode.refresh_rate > 0 ? 1 : 0};
    }
    const glm::ivec2 size = ScreenSize();
    // Without a usable display mode, the screen size is paired with a nominal 60/1 rate.
    return Resolution{size.x, size.y, 60, 1};
}

void GraphicsDevice::SetResolution(const Resolution& r, int screenMode)
{
    if (_state->kind == DeviceKind::Window && _state->window && screenMode == ScreenModes::ExclusiveFullScreen) {
        SDL_DisplayMode want{};
        want.w = r.width;
        want.h = r.height;
        // Rounds to the nearest whole rate: 59.94 becomes 60.44 and truncates to 60.
        want.refresh_rate = static_cast<int>(r.RefreshRate() + 0.5);
        SDL_DisplayMode closest{};
        const int display = std::max(SDL_GetWindowDisplayIndex(_state->window), 0);
        // The display mode is chosen before SetScreenMode enters fullscreen, because SDL uses it
        // for exclusive fullscreen. With no close match, the window's existing setting stays.
        if (SDL_GetClosestDisplayMode(display, &want, &closest))
            SDL_SetWindowDisplayMode(_state->window, &closest);
    }
    SetScreenSize(glm::ivec2(r.width, r.height));
    SetScreenMode(screenMode);
}

void GraphicsDevice::SetVSync(bool on)
{
    if (_state->context)
        SDL_GL_SetSwapInterval(on ? 1 : 0);
}

bool GraphicsDevice::HasExtension(const std::string& name) const
{
    const std::string& all = _state->extensions;
    size_t at = 0;
    // Accepts a hit only when spaces or the string's ends surround it. Searching "GL_EXT_foo" in
    // "GL_EXT_foo_bar GL_EXT_foo" rejects the hit at 0, because an underscore follows, then
    // accepts the one at 15.
    while ((at = all.find(name, at)) != std::string::npos) {
        const size_t end = at + name.size();
        if ((at == 0 || all[at - 1] == ' ') && (end == all.size() || all[end] == ' '))
            return true;
        at = end;
    }
    return false;
}

std::uint32_t GraphicsDevice::ScreenFramebuffer() const
{
    return _state->framebuffer;
}

void GraphicsDevice::MakeCurrent()
{
    if (_state->context)
        SDL_GL_MakeCurrent(_state->window, _state->context);
}

// Offscreen there is nothing to swap, so glFinish waits until the frame's GL work is complete. A
// null device does nothing.
void GraphicsDevice::Present()
{
    if (_state->kind == DeviceKind::Window && _state->window)
        SDL_GL_SwapWindow(_state->window);
    else if (_state->kind == DeviceKind::Offscreen)
        glFinish();
}

}  // namespace Engine
