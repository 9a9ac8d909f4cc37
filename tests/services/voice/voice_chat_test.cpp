/*
 * Tests voice from synthetic capture to playback, and the link that takes a player's character
 * into its voice room. Each manager gets a comms network and a voice chat on its own object;
 * clients then join a room on the fixture's relay, and the tests compare the frame counts of the
 * speaking and the listening side. Capture runs in real time on its own thread, so tests about
 * sound sleep between frames, while those about connecting only step simulated time. Members must
 * be tracked on both sides before a count means anything.
 */
#include "services/voice/voice_chat.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/voice_stream.h"
#include "engine/device/permissions.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_settings.h"
#include "engine/net/network_identity.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "relay_fixture.h"
#include "services/voice/game_comms_network.h"
#include "services/voice/player_voice_link.h"
#include "services/voice/voice_broadcast_triggers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace voice_chat_test {

using Korvane::VoiceActivationMode;
using Korvane::VoiceChat;
using voice_relay_fixture::LocalRelay;

class VoiceChatTest : public voice_relay_fixture::VoiceRelayTest {
protected:
    // The relay needs a comms network of its own to answer the clients' name requests, and it
    // exists only once the base SetUp has run.
    void SetUp() override
    {
        VoiceRelayTest::SetUp();
        AddVoice(*relay, "");
    }

    // The manager's object is switched off while the components are added, so that they wake
    // together with their fields set, then switched on again. Calling it for a manager that is
    // already running, as SetUp does, is fine.
    VoiceChat& AddVoice(LocalRelay& manager, const std::string& name)
    {
        Engine::SceneObject& object = manager.Owner();
        object.SetActive(false);
        auto& comms = object.AddComponent<Korvane::GameCommsNetwork>();
        comms.manager = Engine::RefTo<Engine::NetworkManager>(manager);
        auto& chat = object.AddComponent<VoiceChat>();
        chat.playerName = name;
        chat.syntheticCapture = true;
        object.SetActive(true);
        return chat;
    }

    /// A client whose room members carry a distance trigger (the speaker) or none (the listener).
    enum class Speaks { No, ByDistance, ByParty };

    // Builds a member template, a manager and its voice, then connects. The tests place listeners
    // on either side of the source's 15 units: 4 is within range, 20 and 500 are beyond it.
    LocalRelay& Client(const std::string& name, Speaks speaks, VoiceActivationMode mode = VoiceActivationMode::Open)
    {
        Engine::SceneObject& member = Engine::CreateTemplate(name + " member");
        member.AddComponent<Korvane::VoiceRelayClientInstance>();
        auto& source = member.AddComponent<Engine::AudioSource>();
        source.spatialBlend = 1.0f;
        source.maxDistance = 15.0f;
        if (speaks == Speaks::ByDistance)
            member.AddComponent<Korvane::VoiceBroadcastTriggerByDistance>().activationMode = mode;
        if (speaks == Speaks::ByParty)
            member.AddComponent<Korvane::VoiceBroadcastTriggerByPartyId>().activationMode = mode;
        LocalRelay* client = MakeRelay(name);
        // Replaces the fixture's plain member, which has no audio source or trigger. This must
        // precede StartClient, since room members are made from the template.
        client->clientInstanceTemplate = Engine::RefTo(member);
        AddVoice(*client, name);
        EXPECT_TRUE(client->StartClient("local", 4343));
        EXPECT_TRUE(StepUntil([&] { return client->IsClientConnected(); }));
        StepFrames(3, 1.0 / 30);  // entered, and its voice player known to the relay
        return *client;
    }

    /// Runs half a second of real time, for the capture thread to speak.
    bool BothTracking(LocalRelay& a, LocalRelay& b)
    {
        // Holds once each side lists exactly two members and the last of them is tracked. The size
        // is tested first, so back() is not reached on an empty list.
        return StepUntil([&] {
            for (LocalRelay* side : {&a, &b})
                if (side->ClientInstances().size() != 2 || !side->ClientInstances().back().second->IsTracking())
                    return false;
            return true;
        });
    }

    void Talk()
    {
        // 25 steps of 20 ms make half a second. The sleep matches the simulated step, because the
        // capture thread follows the real clock and would have next to no time to speak if the
        // frames ran through at once.
        for (int i = 0; i < 25; ++i) {
            StepFrame(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
};

// Checks range from both sides: the voice arrives at 4 units and stops entirely once the listener
// stands at 20.
TEST_F(VoiceChatTest, AVoiceReachesTheRoomMembersInRangeOnly)
{
    LocalRelay& speaker = Client("speaker", Speaks::ByDistance);
    LocalRelay& listener = Client("listener", Speaks::No);
    speaker.Join("channel", {0, 0, 0}, {1, 0, 0, 0}, "0");
    listener.Join("channel", {4, 0, 0}, {1, 0, 0, 0}, "0");
    ASSERT_TRUE(StepUntil([&] {
        for (LocalRelay* side : {&speaker, &listener})
            if (side->ClientInstances().size() != 2 || !side->ClientInstances().back().second->IsTracking())
                return false;
        return true;
    }));
    const VoiceChat& heard = *listener.Owner().GetComponent<VoiceChat>();
    const VoiceChat& said = *speaker.Owner().GetComponent<VoiceChat>();
    Talk();
    // Half a second holds about 25 frames of 20 ms, so asking for more than 10 leaves room for a
    // slow start or a busy machine.
    EXPECT_GT(said.FramesSent(), 10u);
    EXPECT_GT(heard.FramesReceived(), 10u);
    // Bytes per frame times 50 frames a second gives the data rate: below 4000 bytes a second, or
    // under 80 bytes a frame on average.
    EXPECT_LT(static_cast<double>(said.BytesSent()) / static_cast<double>(said.FramesSent()) * 50, 4000.0);
    // The voice plays on the speaker's member object at the listener's side.
    const auto& speakerAtListener = listener.ClientInstances().begin()->second;
    ASSERT_TRUE(speakerAtListener->GetComponent<Engine::VoiceStreamSource>());

    listener.SetTransform({20, 0, 0}, {1, 0, 0, 0});
    // The new position has to reach the other side first. The count is taken only after these
    // frames, so voice already on its way does not spoil the exact comparison below.
    StepFrames(10, 1.0 / 30);
    const auto before = heard.FramesReceived();
    Talk();
    EXPECT_EQ(heard.FramesReceived(), before);
}

/// Through the loopback device in real time, a frame of 20 ms at a time: from the first frame the speaker sends to
/// the first one heard at the listener's ears. The synthetic voice is a steady signal, so once heard it stays.
TEST_F(VoiceChatTest, ASpeakerIsHeardWithinAHundredAndFiftyMillisecondsOfSpeaking)
{
    if (!Engine::Audio::OpenLoopback(44100))
        GTEST_SKIP() << "OpenAL has no loopback device";
    LocalRelay& speaker = Client("speaker", Speaks::ByDistance);
    LocalRelay& listener = Client("listener", Speaks::No);
    Engine::SceneObject& ears = Engine::CreateObject("ears");
    // The ears stand where the listener joins, 4 units from the speaker. The listener's room
    // position and the audio listener are separate things and have to be kept equal by hand.
    ears.GetTransform().SetPosition({4, 0, 0});
    ears.AddComponent<Engine::AudioListener>();
    speaker.Join("channel", {0, 0, 0}, {1, 0, 0, 0}, "0");
    listener.Join("channel", {4, 0, 0}, {1, 0, 0, 0}, "0");
    ASSERT_TRUE(StepUntil([&] {
        for (LocalRelay* side : {&speaker, &listener})
            if (side->ClientInstances().size() != 2 || !side->ClientInstances().back().second->IsTracking())
                return false;
        return true;
    }));
    const VoiceChat& said = *speaker.Owner().GetComponent<VoiceChat>();
    // Frames may already have gone out while the members were being tracked, so the clock starts
    // at the first one beyond this count.
    const std::size_t sentBefore = said.FramesSent();
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> spoke;
    std::optional<Clock::time_point> heard;
    // At most 100 turns of about 20 ms, so a voice that does not arrive fails after some two
    // seconds instead of hanging.
    for (int i = 0; i < 100 && !heard; ++i) {
        StepFrame(0.02);
        if (!spoke && said.FramesSent() > sentBefore)
            spoke = Clock::now();
        // 882 samples are 20 ms at 44100 Hz, the same stretch as the frame step and the sleep.
        // Rendering more or less per turn would let playback drift away from the real clock.
        const std::vector<float> samples = Engine::Audio::RenderLoopback(882);
        float loudest = 0;
        for (float sample : samples)
            loudest = std::max(loudest, std::abs(sample));
        // Sound counts only after a sent frame has been seen, which keeps the delay from being
        // negative. Both moments are noticed once per turn, so the result is accurate to roughly
        // 20 ms.
        if (spoke && loudest > 0.01f)
            heard = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Closed before the assertions, which leave the test at once when they fail.
    Engine::Audio::Close();
    ASSERT_TRUE(spoke);
    ASSERT_TRUE(heard) << "the voice was never heard";
    const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(*heard - *spoke).count();
    std::printf("capture to playback: %lld ms\n", static_cast<long long>(delay));
    EXPECT_LT(delay, 150);
}

/// A platform on which the user has refused the microphone.
class NoMicrophone : public Engine::IPermissions {
public:
    // Refuses the microphone alone and grants every other permission.
    bool HasUserAuthorizedPermission(std::string_view permission) const override
    {
        return permission != Engine::Permissions::Microphone;
    }
};

TEST_F(VoiceChatTest, PushToTalkSendsOnlyWhileTheButtonIsHeldAndTheMicrophoneGranted)
{
    // Push-to-talk is read from an input axis by name, so the test supplies settings in which the
    // Y key drives it.
    const Engine::Ref<Engine::InputSettings> settings = Engine::DataAsset::Create<Engine::InputSettings>("input");
    Engine::InputAxis pushToTalk;
    pushToTalk.name = "PushToTalk";
    pushToTalk.positiveButton = "y";
    settings->axes.push_back(pushToTalk);
    Engine::Input::SetSettings(settings);
    Engine::InputInjector keys;

    LocalRelay& speaker = Client("speaker", Speaks::ByDistance, VoiceActivationMode::PushToTalk);
    LocalRelay& listener = Client("listener", Speaks::No);
    speaker.Join("channel", {0, 0, 0}, {1, 0, 0, 0}, "0");
    listener.Join("channel", {1, 0, 0}, {1, 0, 0, 0}, "0");
    ASSERT_TRUE(BothTracking(speaker, listener));
    const VoiceChat& said = *speaker.Owner().GetComponent<VoiceChat>();
    Talk();
    EXPECT_EQ(said.FramesSent(), 0u) << "button up";

    // The refusal is in place before the key goes down, so there is no moment in which the button
    // is held and the microphone allowed.
    Engine::Permissions::Install(std::make_shared<NoMicrophone>());
    keys.KeyDown(Engine::KeyCode::Y);
    Talk();
    EXPECT_EQ(said.FramesSent(), 0u) << "held, but the microphone refused";

    // Takes the refusal away again while the key stays down: speech must begin without a new
    // press. The checks since it was installed are EXPECTs, so a failure there does not skip this
    // line and leave the refusal to later tests.
    Engine::Permissions::Install(nullptr);
    Talk();
    EXPECT_GT(said.FramesSent(), 5u) << "held, on a desktop";
    keys.KeyUp(Engine::KeyCode::Y);
}

// The listener stands at 500 units, far outside the source's 15, so distance cannot explain the
// voice arriving. Only the payload changes halfway through.
TEST_F(VoiceChatTest, APartyHearsItsMembersAtAnyDistanceAndNoLongerOnceTheyLeave)
{
    auto& hero = Engine::CreateObject("hero").AddComponent<Korvane::PlayerCharacterEntity>();
    // The character's party and the payloads sent with Join name the same party, once as a number
    // and once as text: 7 and "7".
    hero.SetPartyId(7);
    Korvane::GameInstance::SetPlayingCharacterAsEntity(Engine::RefTo<Korvane::BasePlayerCharacterEntity>(hero));
    LocalRelay& speaker = Client("speaker", Speaks::ByParty);
    LocalRelay& listener = Client("listener", Speaks::No);
    speaker.Join("channel", {0, 0, 0}, {1, 0, 0, 0}, "7");
    listener.Join("channel", {500, 0, 0}, {1, 0, 0, 0}, "7");
    ASSERT_TRUE(BothTracking(speaker, listener));
    const VoiceChat& heard = *listener.Owner().GetComponent<VoiceChat>();
    Talk();
    EXPECT_GT(heard.FramesReceived(), 10u);

    listener.SetPayload("0");  // left the party
    StepFrames(10, 1.0 / 30);
    const auto before = heard.FramesReceived();
    Talk();
    EXPECT_EQ(heard.FramesReceived(), before);
}

/// Where the character's voice goes: a map on the test relay, or the lobby.
class TestRoomSource : public Korvane::IVoiceChatRoomSource {
public:
    // The port is a parameter so that a test can point the link at the fixture's relay on 4343 or
    // at a port where nothing listens.
    TestRoomSource(bool inMap, std::uint16_t port) : _inMap(inMap), _port(port) {}
    bool IsInMap() const override { return _inMap; }
    std::string RelayAddress() const override { return "local"; }
    std::uint16_t RelayPort() const override { return _port; }
    std::optional<std::string> ChannelId() const override { return "channel 3"; }

private:
    bool _inMap;
    std::uint16_t _port;
};

// Adds a player character with a voice link to the voice fixture. The link does the connecting and
// joining; the tests only step frames and watch its state, its count of attempts and the relay's
// rooms.
class VoiceLinkTest : public VoiceChatTest {
protected:
    /// The game's relay client (the singleton the link talks through) and this client's own character in party 4.
    Korvane::BasePlayerCharacterEntityVoiceChatPatch& OwnHero(bool inMap, std::uint16_t port)
    {
        // Installed before the character exists, so that the link finds its room source from the
        // start.
        Korvane::IVoiceChatRoomSource::Install(std::make_shared<TestRoomSource>(inMap, port));
        Engine::SceneObject& member = Engine::CreateTemplate("own member");
        member.AddComponent<Korvane::VoiceRelayClientInstance>();
        Engine::SceneObject& clientObject = Engine::CreateObject("relay client");
        clientObject.SetActive(false);
        client = &clientObject.AddComponent<LocalRelay>();
        // Unlike MakeRelay this leaves nonSingleton alone, so the manager becomes the shared
        // instance that the link uses. The check below confirms that the fixture's relay has not
        // taken that place.
        client->clientInstanceTemplate = Engine::RefTo(member);
        clientObject.SetActive(true);
        AddVoice(*client, "hero voice");
        EXPECT_EQ(Korvane::VoiceRelayNetworkManager::Instance().Get(), client);

        Engine::SceneObject& heroObject = Engine::CreateObject("hero");
        heroObject.AddComponent<Engine::NetworkIdentity>();
        hero = &heroObject.AddComponent<Korvane::PlayerCharacterEntity>();
        auto& link = heroObject.AddComponent<Korvane::BasePlayerCharacterEntityVoiceChatPatch>();
        // Set before the character is announced as owned, so the first join already carries party
        // "4".
        hero->SetPartyId(4);
        // Spawned as this client's own character.
        hero->Identity()->SetSpawned(*client, 77, 1, false, true, true);
        // Raised by hand, as the spawn is also done by hand here. The link needs to learn that the
        // character belongs to this client.
        hero->onSetOwnerClient.Invoke();
        return link;
    }

    LocalRelay* client = nullptr;
    Korvane::PlayerCharacterEntity* hero = nullptr;
};

TEST_F(VoiceLinkTest, TheOwnedCharacterJoinsItsMapRoomAsSoonAsTheRelayLetsItIn)
{
    auto& link = OwnHero(true, 4343);
    ASSERT_TRUE(StepUntil([&] { return link.IsConnectedVoiceChatRoom(); }, 400));
    EXPECT_EQ(link.ConnectAttempts(), 1);
    // Well within the interval between joins: the first join was not lost in the gap before the relay let it in.
    EXPECT_TRUE(StepUntil([&] { return link.IsJoinedVoiceChatRoom(); }, 30));
    const auto& joined = relay->Rooms().JoinedClients();
    // An assertion, because begin() on the next lines is valid only with a client present.
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined.begin()->second.roomName, "channel 3");
    EXPECT_EQ(joined.begin()->second.payload, "4");
    // Still one attempt: joining the room did not cost a second connection.
    EXPECT_EQ(link.ConnectAttempts(), 1);

    // A party change once joined reaches the relay.
    hero->SetPartyId(9);
    hero->onPartyIdChange.Invoke(9);  // as the synced field raises it
    EXPECT_TRUE(StepUntil([&] { return relay->Rooms().JoinedClients().begin()->second.payload == "9"; }, 30));
}

TEST_F(VoiceLinkTest, AnAbsentRelayIsTriedThirteenTimesUntilConnectingStartsOver)
{
    auto& link = OwnHero(true, 4399);  // no relay listens there
    // 2700 frames are 90 simulated seconds, enough for all 13 attempts. The 20 seconds after them
    // show that the count has stopped and was not merely caught on its way up.
    StepFrames(30 * 90, 1.0 / 30);
    EXPECT_FALSE(link.IsConnectedVoiceChatRoom());
    EXPECT_EQ(link.ConnectAttempts(), 13);
    StepFrames(30 * 20, 1.0 / 30);
    EXPECT_EQ(link.ConnectAttempts(), 13);
    link.StartConnection();  // the next attempt follows at once, and others a reconnect interval apart
    // Starting over also resets the count: one attempt within 2 seconds, and the second by the
    // time 6 have passed.
    StepFrames(30 * 2, 1.0 / 30);
    EXPECT_EQ(link.ConnectAttempts(), 1);
    StepFrames(30 * 4, 1.0 / 30);
    EXPECT_EQ(link.ConnectAttempts(), 2);
}

TEST_F(VoiceLinkTest, TheLobbyNeverConnects)
{
    auto& link = OwnHero(false, 4343);
    // Twelve simulated seconds, twice the time in which the test above sees two attempts, so a
    // link that tried at all would show it.
    StepFrames(30 * 12, 1.0 / 30);
    EXPECT_EQ(link.ConnectAttempts(), 0);
    EXPECT_TRUE(relay->Rooms().JoinedClients().empty());
}

}  // namespace voice_chat_test
