#pragma once

#include "game/models/base_character_model.h"

#include "engine/assets/asset_catalog.h"
#include "support/scene_test.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace Korvane::ModelsTests {

/// A mono 16-bit WAV of `samples` samples at 8 kHz: a square tone, loud enough to hear.
std::string Wav(std::uint32_t samples);

/// A model that animates nothing: enough to place equipment.
class StillModel : public BaseCharacterModel {
public:
    void PlayMoveAnimation() override {}
    void PlayActionAnimation(AnimActionType, int32_t, int32_t, bool&, bool&, float) override {}
    void PlaySkillCastClip(int32_t, float, bool&, bool&) override {}
    void PlayWeaponChargeClip(int32_t, bool, bool&, bool&) override {}
    void StopActionAnimation() override {}
    void StopSkillCastAnimation() override {}
    void StopWeaponChargeAnimation() override {}
    int32_t GetRightHandAttackRandomMax(int32_t) override { return 0; }
    int32_t GetLeftHandAttackRandomMax(int32_t) override { return 0; }
    bool GetRandomRightHandAttackAnimation(int32_t, int32_t, int32_t&, float&, std::vector<float>&, float&) override
    {
        return false;
    }
    bool GetRandomLeftHandAttackAnimation(int32_t, int32_t, int32_t&, float&, std::vector<float>&, float&) override
    {
        return false;
    }
    bool GetRightHandAttackAnimation(int32_t, int32_t, float&, std::vector<float>&, float&) override { return false; }
    bool GetLeftHandAttackAnimation(int32_t, int32_t, float&, std::vector<float>&, float&) override { return false; }
    bool GetSkillActivateAnimation(int32_t, float&, std::vector<float>&, float&) override { return false; }
    bool GetRightHandReloadAnimation(int32_t, float&, std::vector<float>&, float&) override { return false; }
    bool GetLeftHandReloadAnimation(int32_t, float&, std::vector<float>&, float&) override { return false; }
    SkillActivateAnimationType GetSkillActivateAnimationType(int32_t) override
    {
        return SkillActivateAnimationType::UseActivateAnimation;
    }
};

/// A scene with a content root of its own, written by the test, whose templates load a frame or more later.
class ModelTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void Write(const std::string& key, const std::string& text);
    /// Steps until `done` or the frames run out.
    bool StepUntil(const std::function<bool()>& done, int frames = 200);

    std::unique_ptr<Engine::AssetCatalog> catalog;

private:
    std::filesystem::path _root;
};

}  // namespace Korvane::ModelsTests
