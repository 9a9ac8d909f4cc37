#pragma once

#include "client/ui/scenes/scenes_fixture.h"

#include <filesystem>
#include <string>

namespace ScenesTest {

/// The authored scenes with the pictures that the online screens keep of themselves.
class MmoScreensFixture : public ScenesFixture {
protected:
    /// The frame at 1280 x 720 and at 960 x 540, kept beside the other screen pictures.
    void Shots(const std::string& name)
    {
        if (!renderer)
            return;
        Shot(name);
        device->SetScreenSize({960, 540});
        Engine::Input::SetScreenSize({960, 540});
        StepFrames(3);
        renderer->Render(Engine::RenderSystem::World());
        const auto build = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
        renderer->ReadScreen().SavePng((build / "artifacts" / "ui" / (name + "_960x540.png")).string());
        device->SetScreenSize({1280, 720});
        Engine::Input::SetScreenSize({1280, 720});
        StepFrames(3);
    }
};

}  // namespace ScenesTest
