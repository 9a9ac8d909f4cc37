#include "app/aim_tracker.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace aim_tracker_test {

// A shoulder camera as the game's follow rig places it: it looks at a point above and right of the character and
// stands 3 m behind that point; yaw and pitch come from the mouse, read one frame after it moved.
struct Rig {
    float yaw = 0.0f;    // degrees, to the right
    float pitch = 0.0f;  // degrees, up
    float pixelsPerDegree = 3.0f;
    glm::vec3 character{0.0f};
    glm::vec2 unread{0.0f};  // pixels sent, read by the next frame

    glm::vec3 Forward() const
    {
        const float y = glm::radians(yaw), p = glm::radians(pitch);
        return {std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)};
    }
    glm::vec3 LookPoint() const
    {
        const float y = glm::radians(yaw);
        return character + glm::vec3(std::cos(y), 0.0f, -std::sin(y)) * 0.6f + glm::vec3(0.0f, 1.6f, 0.0f);
    }
    Dravel::AimView View() const { return {LookPoint() - Forward() * 3.0f, Forward(), character, LookPoint()}; }
    void Frame()
    {
        yaw += unread.x / pixelsPerDegree;
        pitch += unread.y / pixelsPerDegree;
        unread = glm::vec2(0.0f);
    }
    // How far the point lies from the centre of the view, in metres.
    float Miss(glm::vec3 point) const
    {
        const Dravel::AimView view = View();
        const glm::vec3 towards = point - view.eye;
        return glm::length(towards - view.forward * glm::dot(towards, view.forward));
    }
};

// The view's rig swings its eye round the character, so a plain turn towards the point is short of it; the rig's
// turn puts the centre of the view on it, near and far, to the side and behind.
TEST(AimTracker, TheRigsTurnPutsTheViewOnThePoint)
{
    // The last ones stand within a step of the character, beside, behind and under the camera: their angle from the
    // eye says little about the turn that reaches them.
    for (const glm::vec3 point :
         {glm::vec3(2.0f, 1.0f, 1.0f), glm::vec3(-6.0f, 0.5f, -4.0f), glm::vec3(0.5f, 1.2f, 25.0f),
          glm::vec3(3.0f, 3.0f, -1.0f), glm::vec3(-0.9f, 1.2f, 0.3f), glm::vec3(0.4f, 1.0f, -1.2f),
          glm::vec3(-0.2f, 1.3f, -2.8f), glm::vec3(1.0f, 0.9f, -0.6f)}) {
        Rig rig;
        const glm::vec2 turn = Dravel::RigTurnTowards(rig.View(), point);
        rig.yaw += turn.x;
        rig.pitch += turn.y;
        EXPECT_LT(rig.Miss(point), 0.02f) << point.x << ", " << point.z;
    }
}

struct Walk {
    std::string what;
    glm::vec3 from;
    glm::vec3 velocity;  // metres a second
    float frameSeconds;
    float gainError;  // what the known gain is off by, as a factor
};

// A zombie walking past or at the character, at a few frames a second as a loaded software renderer gives them, or
// at a smooth rate: the tracker meets it within a few frames, and the view stays on it as a shot leaving with the
// next frame finds it (half a frame on). A gain known only roughly still gets there.
TEST(AimTracker, MeetsAWalkingTargetWhereTheNextFrameFindsIt)
{
    const Walk walks[] = {
        {"crossing close at 3 fps", {-3.0f, 1.2f, 5.0f}, {4.6f, 0.0f, 0.0f}, 0.33f, 1.0f},
        {"coming at it at 4 fps", {6.0f, 1.2f, 8.0f}, {-2.0f, 0.0f, -2.5f}, 0.25f, 1.0f},
        {"behind and to the side, at 30 fps", {-12.0f, 1.0f, -10.0f}, {2.0f, 0.0f, 0.0f}, 1.0f / 30.0f, 1.0f},
        {"crossing with the gain 30% off", {4.0f, 1.2f, 6.0f}, {-3.0f, 0.0f, 1.0f}, 0.2f, 1.3f},
        {"standing, gain 25% short", {8.0f, 1.2f, 3.0f}, {0.0f, 0.0f, 0.0f}, 0.1f, 0.75f},
        {"close behind the character, at 4 fps", {0.6f, 1.2f, -1.5f}, {0.5f, 0.0f, 0.0f}, 0.25f, 1.0f},
        {"at arm's length beside it, at 5 fps", {-1.0f, 1.1f, 0.2f}, {0.0f, 0.0f, 0.4f}, 0.2f, 1.0f},
        {"under the camera, at 30 fps", {0.3f, 1.0f, -2.5f}, {0.0f, 0.0f, 0.8f}, 1.0f / 30.0f, 1.2f},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.what);
        Rig rig;
        Dravel::AimTracker tracker(glm::vec2(rig.pixelsPerDegree * walk.gainError));
        glm::vec3 target = walk.from;
        int frames = 0;
        bool met = false;
        while (!met && frames < 12) {
            ++frames;
            rig.Frame();
            target += walk.velocity * walk.frameSeconds;
            const float tolerance = glm::degrees(std::atan2(0.2f, glm::distance(target, rig.View().eye)));
            const Dravel::AimTracker::Step step =
                tracker.Update(rig.View(), target, rig.character, walk.frameSeconds, tolerance);
            rig.unread += step.move;
            met = step.met;
        }
        ASSERT_TRUE(met) << "after " << frames << " frames";
        EXPECT_LE(frames, 8);
        // Kept on it, the view drawn in each later frame stays on the target as a shot leaving then finds it.
        for (int later = 0; later < 4; ++later) {
            rig.Frame();
            target += walk.velocity * walk.frameSeconds;
            EXPECT_LT(rig.Miss(target + walk.velocity * (0.5f * walk.frameSeconds)), 0.3f) << "frame " << later;
            const float tolerance = glm::degrees(std::atan2(0.2f, glm::distance(target, rig.View().eye)));
            rig.unread += tracker.Update(rig.View(), target, rig.character, walk.frameSeconds, tolerance).move;
        }
    }
}

// Moves sent are counted until the view shows them: a view that turns only a frame later is not sent the same turn
// twice, so it does not swing past the target and back.
TEST(AimTracker, DoesNotSendAgainWhatTheViewHasNotShownYet)
{
    Rig rig;
    Dravel::AimTracker tracker(glm::vec2(rig.pixelsPerDegree));
    const glm::vec3 target(10.0f, 1.4f, 10.0f);
    glm::vec2 sentAfterFirst(0.0f);
    for (int frame = 0; frame < 6; ++frame) {
        const Dravel::AimTracker::Step step = tracker.Update(rig.View(), target, rig.character, 0.3f, 1.0f);
        if (frame > 0)
            sentAfterFirst += glm::abs(step.move);
        rig.unread += step.move;
        // The view reads the mouse only every second frame here, as a slower camera would.
        if (frame % 2 == 1)
            rig.Frame();
    }
    EXPECT_LT(rig.Miss(target), 0.3f);
    EXPECT_LT(sentAfterFirst.x, 20.0f) << "the turn was sent again before the view showed it";
}

}  // namespace aim_tracker_test
