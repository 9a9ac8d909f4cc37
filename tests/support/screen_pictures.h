#pragma once

#include "engine/input/input.h"
#include "engine/render/graphics_device.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

#include <glm/vec2.hpp>

#include <filesystem>
#include <functional>
#include <string>

namespace Engine::Testing {

/// Draws the frame into <build>/artifacts/ui/<name>_<width>x<height>.png and returns it.
inline Image SaveScreenPicture(GraphicsDevice& device, Renderer& renderer, const std::string& name)
{
    renderer.Render(RenderSystem::World());
    Image image = renderer.ReadScreen();
    const auto build = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
    const auto artifacts = build / "artifacts" / "ui";
    std::filesystem::create_directories(artifacts);
    const glm::ivec2 size = device.ScreenSize();
    image.SavePng((artifacts / (name + "_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png")).string());
    return image;
}

/// The frame at the desktop window (1280 x 720) and at the phone-sized one (960 x 540), each after `settle` has
/// stepped the frames that lay the screen out again; the window is left at the desktop size.
inline void SaveBothWindowPictures(GraphicsDevice& device, Renderer& renderer, const std::string& name,
                                   const std::function<void()>& settle)
{
    SaveScreenPicture(device, renderer, name);
    device.SetScreenSize({960, 540});
    Input::SetScreenSize({960, 540});
    settle();
    SaveScreenPicture(device, renderer, name);
    device.SetScreenSize({1280, 720});
    Input::SetScreenSize({1280, 720});
    settle();
}

}  // namespace Engine::Testing
