/*
 * Drives the voice chat buttons, toggles and speaker status in a test scene and checks them
 * against the chat's flags. Each control sits on a child object, with the component under test on
 * its parent. Presses and toggle changes should write a flag at once, while the status is checked
 * after a frame has run.
 */
#include "services/voice/voice_chat_toggles.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "services/voice/voice_chat.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace voice_chat_toggles_test {

using Korvane::VoiceChat;

class VoiceChatToggles : public Engine::Testing::SceneTest {};

// Returns the control so that a test can work it as a user would. The child and its control must
// exist before Component is added, since the component looks for them then.
template <class Component, class Control>
Control& ControlWith(const char* name)
{
    Engine::SceneObject& object = Engine::CreateObject(name);
    Engine::SceneObject& child = Engine::CreateObject("control", object.GetTransform());
    Control& control = child.AddComponent<Control>();
    object.AddComponent<Component>();  // finds the control among its children
    return control;
}

TEST_F(VoiceChatToggles, ButtonsTogglesAndStatusFollowTheirFlag)
{
    // Without a voice chat: a toggle goes off, and a status shows muted.
    auto& lonelyToggle = ControlWith<Korvane::ToggleVoiceChatMicrophone, Engine::Toggle>("lonely");
    lonelyToggle.SetIsOn(true);
    EXPECT_FALSE(lonelyToggle.IsOn());

    // Created after the lonely toggle's check, which needs a scene with no chat in it.
    VoiceChat& chat = Engine::CreateObject("voice").AddComponent<VoiceChat>();
    struct Case {
        const char* what;
        // A pointer to member lets the same loop body check a different flag of the one chat for
        // each row.
        bool VoiceChat::* flag;
        Engine::Button& button;
        Engine::Toggle& toggle;
    };
    Case cases[] = {
        {"microphone", &VoiceChat::muted, ControlWith<Korvane::ButtonToggleVoiceChatMicrophone, Engine::Button>("mic"),
         ControlWith<Korvane::ToggleVoiceChatMicrophone, Engine::Toggle>("mic toggle")},
        {"speaker", &VoiceChat::deafened, ControlWith<Korvane::ButtonToggleVoiceChatSpeaker, Engine::Button>("spk"),
         ControlWith<Korvane::ToggleVoiceChatSpeaker, Engine::Toggle>("spk toggle")},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.button.Press();
        EXPECT_TRUE(chat.*c.flag);
        // The second press must undo the first, so the toggle steps below start from a cleared
        // flag.
        c.button.Press();
        EXPECT_FALSE(chat.*c.flag);
        c.toggle.SetIsOn(false);  // off: flag set
        EXPECT_TRUE(chat.*c.flag);
        c.toggle.SetIsOn(true);
        EXPECT_FALSE(chat.*c.flag);
    }

    Engine::SceneObject& statusObject = Engine::CreateObject("status");
    auto& status = statusObject.AddComponent<Korvane::StatusVoiceChatSpeakerMute>();
    Engine::SceneObject& mutedIcon = Engine::CreateObject("muted");
    Engine::SceneObject& unmutedIcon = Engine::CreateObject("unmuted");
    status.mutedObjects = {Engine::RefTo(mutedIcon)};
    status.unmutedObjects = {Engine::RefTo(unmutedIcon)};
    // Written directly, with no control involved, so the status has to pick the change up from the
    // chat during the next frame.
    chat.deafened = true;
    StepFrame();
    EXPECT_TRUE(mutedIcon.ActiveSelf());
    EXPECT_FALSE(unmutedIcon.ActiveSelf());
    // The way back is checked too, since both lists have to switch and not just the muted one.
    chat.deafened = false;
    StepFrame();
    EXPECT_FALSE(mutedIcon.ActiveSelf());
    EXPECT_TRUE(unmutedIcon.ActiveSelf());
}

}  // namespace voice_chat_toggles_test
