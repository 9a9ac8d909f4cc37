/*
 * Checks the tween system by creating tweens on scene objects, stepping frames of chosen lengths
 * and comparing the animated values and callback order with figures worked out by hand. A tween
 * spends its first stepped frame at elapsed time zero, so a tween of nonzero length finishes one
 * frame later than the sum of the step lengths suggests, and the expected numbers depend on that.
 * FakeView supplies the animated values, while the fixture supplies the views and a journal that
 * callbacks append to. The easing curves are tested on their own, without a scene.
 */
#include "engine/audio/audio_source.h"
#include "engine/base/describe.h"
#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "support/scene_test.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace Engine::Testing {

/// A stand-in for a view: an image with alpha, fill and colour in a rectangle.
class FakeView : public Component, public ITweenAlpha, public ITweenFill, public ITweenColor, public ITweenRect {
public:
    // The starting values are part of the expectations below: fills are expected to climb from 0,
    // fades to fall from 1, and a width tween to 200 to pass 150 at its midpoint because it starts
    // at 100. Changing a default here shifts those results.
    float alpha = 1.0f;
    float fill = 0.0f;
    Color colour = Color::White();
    glm::vec2 size{100, 20};
    glm::vec2 anchored{0, 0};

    float Alpha() const override { return alpha; }
    void SetAlpha(float value) override { alpha = value; }
    float FillAmount() const override { return fill; }
    void SetFillAmount(float value) override { fill = value; }
    Color TweenColor() const override { return colour; }
    void SetTweenColor(const Color& value) override { colour = value; }
    glm::vec2 SizeDelta() const override { return size; }
    void SetSizeDelta(glm::vec2 value) override { size = value; }
    glm::vec2 AnchoredPosition() const override { return anchored; }
    void SetAnchoredPosition(glm::vec2 value) override { anchored = value; }
};

}  // namespace Engine::Testing

// Written at global scope with fully qualified names, so the namespace is closed before it and
// reopened after. Only alpha and fill are listed; the tests read the other fields straight from
// the object.
DESCRIBE(Engine::Testing::FakeView, Engine::Component, FIELDS(alpha, fill));

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

class Tweening : public SceneTest {
protected:
    // The view belongs to the object created here, so the reference must not be used once that
    // object has been destroyed.
    FakeView& MakeView(const char* name = "view") { return CreateObject(name).AddComponent<FakeView>(); }
    // Callbacks append to this in the order they run. It is not cleared within a test, so each
    // ElementsAre check lists everything since the test began and also fails on an extra or
    // repeated entry.
    std::vector<std::string> journal;
};

TEST(Eases, ShapesAndExactEnds)
{
    // Expected values at t = 0.5. The Out power curves are 1 - (1 - t)^n, giving 1 - 0.25 = 0.75
    // for the square and 1 - 0.125 = 0.875 for the cube. InBack is t^3 * 2.70158 - t^2 * 1.70158,
    // about -0.088.
    const std::pair<Ease, float> halfway[] = {
        {Ease::Linear, 0.5f},
        {Ease::InSine, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f},
        {Ease::OutQuad, 0.75f},
        {Ease::OutCubic, 0.875f},
        {Ease::OutQuart, 0.9375f},
        {Ease::InBack, 0.125f * 2.70158f - 0.25f * 1.70158f},
    };
    for (const auto& [ease, value] : halfway) {
        EXPECT_NEAR(Eases::Evaluate(ease, 0.5f), value, 1e-5) << static_cast<int>(ease);
        // The ends are compared exactly, unlike the midpoint, so a curve that only comes close to
        // 0 or 1 through rounding fails.
        EXPECT_EQ(Eases::Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Eases::Evaluate(ease, 1.0f), 1.0f);
    }
    // At 0.2 the back curve gives 0.008 * 2.70158 - 0.04 * 1.70158, about -0.046, so a value eased
    // with it briefly moves away from its goal.
    EXPECT_LT(Eases::Evaluate(Ease::InBack, 0.2f), 0.0f) << "in-back dips first";
}

TEST_F(Tweening, RotationWithTheDefaultEaseCompletesOnceAfterItsLength)
{
    Transform& transform = CreateObject("turret").GetTransform();
    int completions = 0;
    auto tween = Tweens::Rotate(transform, {0, 90, 0}, 1.0f);
    tween->OnComplete([&] { ++completions; });
    EXPECT_EQ(tween->GetEase(), Ease::OutQuad);
    StepFrame(0.25);  // counting starts with this frame
    EXPECT_NEAR(transform.EulerAngles().y, 0.0f, 1e-3);
    // Elapsed time is now 0.5 of 1.0, where OutQuad gives 0.75, so the turn stands at 67.5
    // degrees.
    StepFrames(2, 0.25);
    EXPECT_NEAR(transform.EulerAngles().y, 90.0f * 0.75f, 1e-2);
    EXPECT_TRUE(tween->IsPlaying());
    // Four frames of 0.25 have been stepped, but the tween has counted only 0.75, so completion
    // must wait for the next one.
    StepFrame(0.25);
    EXPECT_EQ(completions, 0);
    StepFrame(0.25);
    EXPECT_NEAR(transform.EulerAngles().y, 90.0f, 1e-2);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween->IsPlaying());
    // Further frames after the end must not run the callback again.
    StepFrames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Tweening, KilledTweensStopWhereTheyAreAndNeverComplete)
{
    Transform& transform = CreateObject("door").GetTransform();
    bool completed = false;
    auto move = Tweens::LocalMove(transform, {10, 0, 0}, 1.0f);
    move->SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    StepFrames(3, 0.25);
    // Kill returns how many tweens it stopped, so a second call with the same handle gives 0. The
    // frames before it counted 0, 0.25 and 0.5, which leaves a linear move to 10 at x = 5.
    EXPECT_EQ(Tweens::Kill(move), 1);
    EXPECT_EQ(Tweens::Kill(move), 0);
    StepFrames(5, 0.25);
    EXPECT_NEAR(transform.LocalPosition().x, 5.0f, 1e-4);
    EXPECT_FALSE(completed);

    FakeView& view = MakeView();
    Tweens::Alpha(view, 0.0f, 1.0f)->OnComplete([&] { completed = true; });
    Tweens::Fill(view, 1.0f, 1.0f)->OnComplete([&] { completed = true; });
    // This one targets the door's transform rather than the view, so KillTarget(view) must leave
    // it running, and it is the single tween KillAll then finds.
    auto other = Tweens::Scale(transform, 2.0f, 1.0f);
    StepFrame();
    EXPECT_EQ(Tweens::KillTarget(view), 2);
    EXPECT_TRUE(other->IsPlaying());
    EXPECT_EQ(Tweens::KillAll(), 1);
    StepFrames(60);
    EXPECT_FALSE(completed);
}

TEST_F(Tweening, DelayEaseAndACompletionThatStartsTheNextTween)
{
    Transform& transform = CreateObject("panel").GetTransform();
    auto first = Tweens::LocalMove(transform, {0, 100, 0}, 0.4f);
    // The delay comes before the 0.4 of movement, so the whole run takes 0.6 of counted time. The
    // callback makes the next tween while the first is completing, which must be allowed in the
    // middle of a frame.
    first->SetDelay(0.2f).SetEase(Ease::InSine).OnComplete([&] {
        journal.push_back("first done");
        Tweens::LocalMove(transform, {0, 0, 0}, 0.2f)->SetEase(Ease::OutSine).OnComplete([&] {
            journal.push_back("second done");
        });
        journal.push_back("second made");
    });
    StepFrame(0.1);
    StepFrame(0.1);
    EXPECT_EQ(transform.LocalPosition().y, 0.0f) << "still in the delay";
    StepFrame(0.3);  // 0.2 s into the move: half way in time
    EXPECT_NEAR(transform.LocalPosition().y, 100.0f * (1.0f - std::cos(0.5f * 1.5707964f)), 1e-3);
    // Counted time reaches 0.1 + 0.3 + 0.2 = 0.6 and the first move ends. The tween made in its
    // callback must not finish in this same frame, hence no "second done" yet.
    StepFrame(0.2);
    EXPECT_THAT(journal, ElementsAre("first done", "second made"));
    StepFrame(0.1);  // the second counts from this frame
    EXPECT_NEAR(transform.LocalPosition().y, 100.0f, 1e-3);
    StepFrame(0.1);
    // Half of 0.2 has passed. OutSine gives sin(pi/4), about 0.707, so the way back from 100 to 0
    // stands near 29.3.
    EXPECT_NEAR(transform.LocalPosition().y, 100.0f * (1.0f - std::sin(0.5f * 1.5707964f)), 1e-3);
    StepFrame(0.1);
    EXPECT_THAT(journal, ElementsAre("first done", "second made", "second done"));
}

TEST_F(Tweening, ZeroLengthCompletesInTheNextFrameNotInTheCall)
{
    FakeView& view = MakeView();
    bool completed = false;
    auto tween = Tweens::Alpha(view, 0.25f, 0.0f);
    tween->OnComplete([&] { completed = true; });
    EXPECT_FALSE(completed);
    EXPECT_EQ(view.alpha, 1.0f);
    // Having no length, the tween reaches its end value in its very first frame, but creating it
    // and attaching the callback change nothing yet. That leaves the caller time to finish setting
    // it up.
    StepFrame();
    EXPECT_TRUE(completed);
    EXPECT_EQ(view.alpha, 0.25f);
}

TEST_F(Tweening, EndlessYoyoColourFromTheCurrentRunsOnWhileTheViewIsDisabled)
{
    FakeView& view = MakeView();
    view.colour = Color(1, 0, 0, 1);
    auto pulse = Tweens::ColorTo(view, Color(0, 0, 1, 1), 0.4f);
    pulse->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // Disabling the owner must not pause the tween; every value below is reached while the object
    // is inactive.
    view.Owner().SetActive(false);
    StepFrame(0.1);
    // Each 0.1 is a quarter of the 0.4 loop. Blue climbs to 1 at 0.4, falls to 0 at 0.8 and is
    // rising again at 0.9; red mirrors it because the start colour was read from the view.
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f};
    for (float blue : expected) {
        StepFrame(0.1);
        EXPECT_NEAR(view.colour.b, blue, 1e-4);
        EXPECT_NEAR(view.colour.r, 1.0f - blue, 1e-4);
    }
    EXPECT_TRUE(pulse->IsPlaying());
    pulse->Kill();
    StepFrame(0.1);
    EXPECT_NEAR(view.colour.b, 0.25f, 1e-4);
}

TEST_F(Tweening, RestartLoopsCompleteAfterTheLastLoop)
{
    FakeView& view = MakeView();
    int completions = 0;
    int updates = 0;
    auto tween = Tweens::Fill(view, 1.0f, 0.2f);
    tween->SetEase(Ease::Linear).SetLoops(2).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
    StepFrame(0.1);
    // At counted time 0.2 the first loop is over and the fill already shows the start of the
    // second, 0 rather than 1. Only the last loop rests on its end value.
    const float expected[] = {0.5f, 0.0f, 0.5f, 1.0f};
    for (float fill : expected) {
        StepFrame(0.1);
        EXPECT_NEAR(view.fill, fill, 1e-4);
    }
    EXPECT_EQ(completions, 1);
    // The opening frame at time zero and the completing frame both count as updates: 1 + 4 = 5.
    EXPECT_EQ(updates, 5);
}

TEST_F(Tweening, TweensDieWithTheirTargetWithoutCompletingOrErrors)
{
    bool completed = false;
    for (int i = 0; i < 3; ++i) {
        FakeView& view = MakeView("row");
        Tweens::AnchorPosX(view, -200.0f, 0.5f)->SetEase(Ease::OutQuart).OnComplete([&] { completed = true; });
        // Only the first row is animated before it is destroyed, reaching 0.9375 of -200, which is
        // -187.5. The other two go before their tweens have seen a frame, which covers both cases.
        if (i == 0) {
            StepFrames(2, 0.25);
            EXPECT_NEAR(view.anchored.x, -200.0f * 0.9375f, 1e-3);
        }
        DestroyImmediate(view.Owner());
    }
    // Checked with no frame stepped since the last destruction, so the tweens must already be gone
    // from the count by then.
    EXPECT_EQ(Tweens::ActiveCount(), 0) << "they end with their targets";
    StepFrames(4, 0.25);
    EXPECT_FALSE(completed);
}

TEST_F(Tweening, SequenceAppendsJoinsAndKeepsEachCompletion)
{
    FakeView& health = MakeView("health");
    FakeView& armour = MakeView("armour");
    auto healthFill = Tweens::Fill(health, 1.0f, 0.2f);
    healthFill->SetEase(Ease::Linear).OnComplete([&] { journal.push_back("health"); });
    auto armourFill = Tweens::Fill(armour, 1.0f, 0.4f);
    armourFill->SetEase(Ease::Linear).OnComplete([&] { journal.push_back("armour"); });
    auto flash = Tweens::Alpha(health, 0.0f, 0.0f);
    flash->OnComplete([&] { journal.push_back("flash"); });
    auto fade = Tweens::Alpha(armour, 0.0f, 0.2f);
    fade->SetEase(Ease::Linear).OnComplete([&] { journal.push_back("fade"); });

    int updates = 0;
    auto sequence = Tweens::MakeSequence();
    // Join starts the armour fill together with the health fill, at 0. The next Append goes after
    // the longer of the two, at 0.4; the flash takes no time, so the fade runs from 0.4 to 0.6.
    sequence->Append(healthFill).Join(armourFill).Append(flash).Append(fade);
    sequence->OnUpdate([&] { ++updates; }).OnComplete([&] { journal.push_back("sequence"); });
    EXPECT_FLOAT_EQ(sequence->Duration(), 0.6f);
    EXPECT_EQ(Tweens::ActiveCount(), 1) << "the sequence drives its tweens";

    StepFrame(0.1);
    StepFrame(0.1);
    EXPECT_NEAR(health.fill, 0.5f, 1e-4);
    EXPECT_NEAR(armour.fill, 0.25f, 1e-4);
    StepFrame(0.1);
    EXPECT_THAT(journal, ElementsAre("health"));
    // This step carries counted time from 0.2 to 0.4, so the armour fill ends and the zero-length
    // flash fires in the same frame, in timeline order.
    StepFrame(0.2);
    EXPECT_THAT(journal, ElementsAre("health", "armour", "flash"));
    EXPECT_EQ(health.alpha, 0.0f);
    EXPECT_NEAR(sequence->Elapsed(), 0.4f, 1e-5);
    EXPECT_TRUE(sequence->IsPlaying());
    StepFrame(0.1);
    EXPECT_NEAR(armour.alpha, 0.5f, 1e-4);
    StepFrame(0.1);
    EXPECT_THAT(journal, ElementsAre("health", "armour", "flash", "fade", "sequence"));
    EXPECT_FALSE(sequence->IsPlaying());
    // One update per stepped frame, six in all, including the first at time zero and the one that
    // completes.
    EXPECT_EQ(updates, 6);
}

TEST_F(Tweening, KilledSequenceCompletesNothingMore)
{
    FakeView& view = MakeView();
    auto grow = Tweens::Size(view, {200, 20}, 0.2f);
    grow->SetEase(Ease::Linear).OnComplete([&] { journal.push_back("grow"); });
    auto slide = Tweens::AnchorPos(view, {50, 50}, 0.2f);
    // From replaces the view's own position, 0, as the starting point, so the slide runs from -50
    // to 50.
    slide->From({-50, -50}).OnComplete([&] { journal.push_back("slide"); });
    auto sequence = Tweens::MakeSequence();
    sequence->Append(grow).Append(slide);
    sequence->OnComplete([&] { journal.push_back("sequence"); });
    StepFrame(0.1);
    StepFrame(0.1);
    EXPECT_NEAR(view.size.x, 150.0f, 1e-3);
    // Counted time goes from 0.1 to 0.25: the grow ends at 0.2 and the slide gets the remaining
    // 0.05, leaving it strictly between its ends.
    StepFrame(0.15);
    EXPECT_THAT(journal, ElementsAre("grow"));
    EXPECT_GT(view.anchored.x, -50.0f) << "from-value applied";
    EXPECT_LT(view.anchored.x, 50.0f);
    Tweens::Kill(sequence);
    StepFrames(10, 0.1);
    EXPECT_THAT(journal, ElementsAre("grow"));
}

TEST_F(Tweening, KillsReachTheTweensInsideASequence)
{
    // By target: the killed view's tween stops where it is; the others in the sequence play on and complete.
    FakeView& closing = MakeView("closing");
    FakeView& staying = MakeView("staying");
    auto fade = Tweens::Alpha(closing, 0.0f, 0.4f);
    fade->SetEase(Ease::Linear).OnComplete([&] { journal.push_back("fade"); });
    auto fill = Tweens::Fill(staying, 1.0f, 0.4f);
    fill->SetEase(Ease::Linear).OnComplete([&] { journal.push_back("fill"); });
    auto sequence = Tweens::MakeSequence();
    sequence->Append(fade).Join(fill);
    sequence->OnComplete([&] { journal.push_back("sequence"); });
    StepFrame(0.1);
    StepFrame(0.1);
    // The search by target also looks inside sequences, and the count is of the tweens stopped
    // there, not of the sequence that holds them.
    EXPECT_EQ(Tweens::KillTarget(closing), 1);
    EXPECT_EQ(Tweens::KillTarget(closing), 0);
    const float alphaWhenKilled = closing.alpha;
    EXPECT_FALSE(fade->IsPlaying());
    StepFrames(10, 0.1);
    EXPECT_EQ(closing.alpha, alphaWhenKilled);
    EXPECT_EQ(staying.fill, 1.0f);
    // Losing one member does not hold the sequence back: it still completes once the fill is done,
    // and the killed fade reports nothing.
    EXPECT_THAT(journal, ElementsAre("fill", "sequence"));

    // A killed sequence (by handle or all at once) takes its tweens with it.
    for (const bool all : {false, true}) {
        auto grow = Tweens::Size(staying, {300, 20}, 1.0f);
        auto slide = Tweens::AnchorPos(staying, {40, 0}, 1.0f);
        auto inner = Tweens::MakeSequence();
        inner->Append(slide);
        auto outer = Tweens::MakeSequence();
        outer->Append(grow).Append(inner);
        StepFrame(0.1);
        // Both ways count only the outermost sequence, giving 1 although two tweens and an inner
        // sequence stop with it.
        EXPECT_EQ(all ? Tweens::KillAll() : Tweens::Kill(outer), 1);
        EXPECT_FALSE(grow->IsPlaying());
        EXPECT_FALSE(inner->IsPlaying());
        EXPECT_FALSE(slide->IsPlaying());
        EXPECT_EQ(Tweens::KillTarget(staying), 0);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST_F(Tweening, ScaledTimeByDefaultUnscaledOnRequest)
{
    FakeView& view = MakeView();
    Tweens::Alpha(view, 0.0f, 1.0f)->SetEase(Ease::Linear);
    auto unscaled = Tweens::Fill(view, 1.0f, 1.0f);
    unscaled->SetEase(Ease::Linear).SetUnscaled();
    Time::SetTimeScale(0.0f);
    // With the scale at 0 the alpha tween gets no time at all, while the unscaled one counts 0,
    // 0.25 and 0.5 and reaches half.
    StepFrames(3, 0.25);
    EXPECT_EQ(view.alpha, 1.0f);
    EXPECT_NEAR(view.fill, 0.5f, 1e-4);
    // The scale is set through a static call, not on the fixture, so the test puts it back itself.
    // A failed EXPECT does not end the test, so this line is still reached.
    Time::SetTimeScale(1.0f);
}

TEST_F(Tweening, VolumeFloatAndShake)
{
    AudioSource& source = CreateObject("radio").AddComponent<AudioSource>();
    source.volume = 1.0f;
    Tweens::Volume(source, 0.0f, 0.5f)->SetEase(Ease::Linear);
    // Starts outside the 10 to 20 range, so a setter that never ran cannot pass for the midpoint,
    // 15.
    float seen = -1.0f;
    Tweens::Float({}, 10.0f, 20.0f, 0.5f, [&](float value) { seen = value; })->SetEase(Ease::Linear);
    Transform& camera = CreateObject("camera").GetTransform();
    camera.SetLocalPosition({1, 2, 3});
    auto shake = Tweens::ShakePosition(camera, 0.5f, {0.5f, 0.5f, 0}, 20);
    StepFrame(0.25);
    StepFrame(0.25);
    EXPECT_NEAR(source.volume, 0.5f, 1e-4);
    EXPECT_NEAR(seen, 15.0f, 1e-4);
    const glm::vec3 offset = camera.LocalPosition() - glm::vec3(1, 2, 3);
    // The strength of 0.5 is expected to fade over the shake, so at half time the offset may be at
    // most 0.25. Only the bound is checked, not the exact offset; z has strength 0 and must not
    // move.
    EXPECT_LE(std::fabs(offset.x), 0.25f + 1e-4f);
    EXPECT_EQ(offset.z, 0.0f);
    StepFrame(0.25);
    EXPECT_EQ(camera.LocalPosition(), glm::vec3(1, 2, 3)) << "a shake ends where it began";
    EXPECT_TRUE(shake->IsComplete());
}

}  // namespace
}  // namespace Engine::Testing
