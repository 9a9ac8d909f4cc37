/*
 * Covers what a model does for itself: switching its object lists by visible state, placing
 * effects on named sockets, keeping its setup when a template is copied, and fading renderers in
 * and out. The fixture model has one object hidden with the model and one hidden in first person
 * as well, plus two hands that serve as effect sockets. Socket lists are assigned before the model
 * becomes active. The fade test works on a separate updater component and steps frames to follow
 * its progress.
 */
#include "game/models/game_entity_model.h"
#include "game/core/pool_system.h"
#include "game/models/effects/game_effect.h"
#include "game/models/model_hidding_updater.h"

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace Korvane::ModelsTests {
namespace {

using State = GameEntityModel::EVisibleState;

class GameEntityModelTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Engine::SceneObject& root = Engine::CreateObject("model");
        model = root.AddComponent<GameEntityModel>();
        body = Engine::CreateObject("body", root.GetTransform());
        scope = Engine::CreateObject("scope", root.GetTransform());
        hand = Engine::CreateObject("hand", root.GetTransform());
        otherHand = Engine::CreateObject("other hand", root.GetTransform());
        model->hiddingObjects = {body};
        model->fpsHiddingObjects = {scope};
    }

    // Makes a new template on each call, so effects with different sockets do not share a pool.
    static GameEffect& Effect(const std::string& socket)
    {
        GameEffect& effect = Engine::CreateTemplate("spark").AddComponent<GameEffect>();
        effect.effectSocket = socket;
        effect.lifeTime = 1;
        return effect;
    }

    Engine::Ref<GameEntityModel> model;
    Engine::Ref<Engine::SceneObject> body, scope, hand, otherHand;
};

TEST_F(GameEntityModelTest, EachVisibleStateHidesItsPairsAndAnnouncesOnlyChanges)
{
    std::vector<State> heard;
    model->onVisibleStateChange.AddListener(*model, [&heard](State state) { heard.push_back(state); });
    // The second Invisible repeats the first, so five calls give four announcements. Fps is
    // entered once from Invisible and once from Visible, and must end the same way.
    const struct {
        State state;
        bool bodyShown;
        bool scopeShown;
    } cases[] = {
        {State::Invisible, false, false}, {State::Invisible, false, false}, {State::Fps, true, false},
        {State::Visible, true, true},     {State::Fps, true, false},
    };
    for (const auto& [state, bodyShown, scopeShown] : cases) {
        SCOPED_TRACE(static_cast<int>(state));
        model->SetVisibleState(state);
        EXPECT_EQ(model->VisibleState(), state);
        EXPECT_EQ(body->ActiveSelf(), bodyShown);
        EXPECT_EQ(scope->ActiveSelf(), scopeShown);
    }
    EXPECT_EQ(heard, (std::vector<State>{State::Invisible, State::Fps, State::Visible, State::Fps}))
        << "setting the same state again announces nothing";
}

TEST_F(GameEntityModelTest, EffectsGoToTheFirstSocketOfTheirNameAndSkipTheRest)
{
    Engine::SceneObject& fresh = Engine::CreateObject("fresh model");
    fresh.SetActive(false);
    GameEntityModel& sockets = fresh.AddComponent<GameEntityModel>();
    // The first entry has the right name but no transform, and the third repeats the name. The
    // effect must go to the second, and only there.
    sockets.effectContainers = {{"Hand", {}}, {"Hand", hand->GetTransform()}, {"Hand", otherHand->GetTransform()}};
    fresh.SetActive(true);

    GameEffect& spark = Effect("Hand");
    GameEffect& unplaced = Effect("Head");
    GameEffect& nameless = Effect("");
    // Three effects go in and one comes out: a socket the model lacks and an empty name leave no
    // gap in the result.
    const auto placed = sockets.InstantiateEffect(std::vector<Engine::Ref<GameEffect>>{
        Engine::Ref<GameEffect>(unplaced), Engine::Ref<GameEffect>(spark), Engine::Ref<GameEffect>(nameless)});
    ASSERT_TRUE(placed.has_value());
    ASSERT_EQ(placed->size(), 1u);
    EXPECT_EQ((*placed)[0]->FollowingTarget().Get(), &hand->GetTransform())
        << "an entry without a transform is ignored";

    const auto none =
        sockets.InstantiateEffect(std::vector<Engine::Ref<GameEffect>>{Engine::Ref<GameEffect>(unplaced)});
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty()) << "no matching socket gives an empty list";
    // An empty request gives no value at all, unlike a request that found no socket, so callers
    // have to check has_value before reading the list.
    EXPECT_FALSE(sockets.InstantiateEffect(std::vector<Engine::Ref<GameEffect>>{}).has_value());
    // The pools are static, so copies made here would otherwise stay in them after the test.
    PoolSystem::Clear();
}

TEST_F(GameEntityModelTest, ACopyOfAModelTemplateKeepsItsSocketsAndMaterials)
{
    Engine::SceneObject& original = Engine::CreateTemplate("template");
    Engine::SceneObject& muzzle = Engine::CreateObject("muzzle", original.GetTransform());
    GameEntityModel& authored = original.AddComponent<GameEntityModel>();
    authored.effectContainers = {{"Muzzle", muzzle.GetTransform()}};
    authored.fpsMaterials = {MaterialCollection{}};
    // Copying must redirect the socket's transform to the copy's own muzzle. A reference carried
    // over unchanged would still point into the template, and effects would appear there.
    Engine::SceneObject& copy = Engine::Instantiate(original);
    const Engine::Ref<GameEntityModel> copied = copy.GetComponent<GameEntityModel>();
    ASSERT_TRUE(copied);
    ASSERT_EQ(copied->EffectContainers().size(), 1u);
    EXPECT_EQ(copied->EffectContainers()[0].effectSocket, "Muzzle");
    EXPECT_EQ(copied->EffectContainers()[0].transform.Get(), &copy.GetTransform().GetChild(0))
        << "the socket points into the copy";
    EXPECT_EQ(copied->CacheEffectContainers().size(), 1u);
    EXPECT_EQ(copied->fpsMaterials.size(), 1u);
}

TEST_F(GameEntityModelTest, AFadeStandsStillThroughALongFrameAndEndsHiddenOrShown)
{
    FadeModelHiddingUpdater& fade = model->Owner().AddComponent<FadeModelHiddingUpdater>();
    Engine::MeshRenderer& renderer = body->AddComponent<Engine::MeshRenderer>();
    renderer.materials = {Engine::MaterialAsset::Wrap(std::make_shared<Engine::Material>())};
    // The renderer's material is fetched before the fade starts, and the fade is expected to write
    // to this same instance.
    std::shared_ptr<Engine::Material> own = renderer.Material(0);
    fade.SetHiddingObjectsAndRenderers({}, {Engine::Ref<Engine::BaseMeshRenderer>(renderer)}, true);
    // A fade that used the full 1.5 s of these frames would be long finished, so the colour
    // staying at 1 shows that long frames are left out of its clock.
    for (int i = 0; i < 3; ++i)
        StepFrame(0.5);
    EXPECT_FLOAT_EQ(own->Color().w, 1.0f) << "frames of half a second do not move the fade";
    EXPECT_FALSE(renderer.forceRenderingOff);
    // The material is switched over as soon as the fade begins, while it is still fully opaque,
    // and _Mode returns to 0 when the fade in has ended.
    EXPECT_EQ(own->GetFloat("_Mode"), 3.0f);
    EXPECT_EQ(own->RenderQueue(), 3000);
    // Three frames, 0.06 s, leave the fade part of the way; eight, 0.16 s, complete it. Only then
    // is the renderer switched off, since doing so earlier would cut the fade short.
    StepFrames(3, 0.02);
    EXPECT_GT(own->Color().w, 0.0f);
    EXPECT_LT(own->Color().w, 1.0f);
    StepFrames(5, 0.02);
    EXPECT_FLOAT_EQ(own->Color().w, 0.0f);
    EXPECT_TRUE(renderer.forceRenderingOff);

    // Rendering must be on again at once, with the alpha still at 0, or nothing would be seen of
    // the fade in.
    fade.SetHiddingObjectsAndRenderers({}, {Engine::Ref<Engine::BaseMeshRenderer>(renderer)}, false);
    EXPECT_FALSE(renderer.forceRenderingOff) << "the renderer shows while it fades in";
    StepFrames(8, 0.02);
    EXPECT_FLOAT_EQ(own->Color().w, 1.0f);
    EXPECT_FALSE(renderer.forceRenderingOff);
    EXPECT_EQ(own->GetFloat("_Mode"), 0.0f);
}

}  // namespace
}  // namespace Korvane::ModelsTests
