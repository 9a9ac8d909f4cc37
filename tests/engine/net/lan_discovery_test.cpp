#include "engine/net/lan_discovery.h"
#include "support/net/test_ports.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace lan_discovery_test {

struct Heard {
    std::string address;
    std::uint16_t port = 0;
    std::string text;
};

// Tests stay on this machine: announcements go to the loopback broadcast only.
void Configure(Engine::LanDiscovery& discovery, std::uint16_t port, std::int64_t& now)
{
    discovery.SetPort(port);
    discovery.SetBroadcastAddress("127.255.255.255");
    discovery.SetIntervalMs(100);
    discovery.SetClock([&now] { return now; });
}

struct LanDiscoveryTest : testing::Test {
    void SetUp() override
    {
        // The host, both listeners and the stranger share one port, so it has to be free before any starts.
        port = Engine::Testing::FreeTestPort();
        for (auto* discovery : {&host, &first, &second})
            Configure(*discovery, port, now);
        first.onHostFound.AddListener(owner, [this](const std::string& a, std::uint16_t p, const std::string& t) {
            heardByFirst.push_back({a, p, t});
        });
        second.onHostFound.AddListener(owner, [this](const std::string& a, std::uint16_t p, const std::string& t) {
            heardBySecond.push_back({a, p, t});
        });
    }

    // Moves the hand clock on by one interval at a time, with a little wall time for the datagrams.
    void Run(int intervals)
    {
        for (int i = 0; i < intervals; ++i) {
            now += 100;
            host.Update();
            for (int spin = 0; spin < 20; ++spin) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                first.Update();
                second.Update();
            }
        }
    }

    std::int64_t now = 1000;
    std::uint16_t port = 0;
    Engine::Object owner;
    Engine::LanDiscovery host, first, second;
    std::vector<Heard> heardByFirst, heardBySecond;
};

TEST_F(LanDiscoveryTest, EveryListenerHearsTheHostRepeatedlyUntilItStops)
{
    ASSERT_TRUE(first.StartListening());
    ASSERT_TRUE(second.StartListening());  // same port: both hear every broadcast
    host.SetAnnouncementText(R"({"id":"lobby-1","characterName":"LOBBY","level":1})");
    ASSERT_TRUE(host.StartAnnouncing());
    Run(5);
    ASSERT_GE(heardByFirst.size(), 3u);
    ASSERT_GE(heardBySecond.size(), 3u);
    EXPECT_EQ(heardByFirst[0].address, "127.0.0.1");
    EXPECT_NE(heardByFirst[0].port, 0);
    EXPECT_EQ(heardByFirst[0].text, host.AnnouncementText());
    EXPECT_EQ(heardBySecond.back().text, host.AnnouncementText());

    // A new text goes out from the next announcement on.
    host.SetAnnouncementText("second");
    Run(2);
    EXPECT_EQ(heardByFirst.back().text, "second");

    host.StopAnnouncing();
    EXPECT_FALSE(host.IsAnnouncing());
    Run(1);  // what was on its way
    std::size_t heard = heardByFirst.size();
    Run(4);
    EXPECT_EQ(heardByFirst.size(), heard);
}

TEST_F(LanDiscoveryTest, StoppingIsHarmlessWhenIdleAndListeningCanRestart)
{
    first.StopListening();
    first.StopListening();
    host.StopAnnouncing();
    EXPECT_FALSE(first.IsListening());
    ASSERT_TRUE(first.StartListening());
    EXPECT_TRUE(first.StartListening());  // already listening
    first.StopListening();
    host.SetAnnouncementText("back");
    ASSERT_TRUE(host.StartAnnouncing());
    Run(2);
    EXPECT_TRUE(heardByFirst.empty());
    ASSERT_TRUE(first.StartListening());
    Run(2);
    ASSERT_FALSE(heardByFirst.empty());
    EXPECT_EQ(heardByFirst.back().text, "back");
}

TEST_F(LanDiscoveryTest, ForeignDatagramsAndOversizedTextsAreIgnored)
{
    ASSERT_TRUE(first.StartListening());
    // Something else on the port: not our mark, then our mark with a broken string.
    Engine::LanDiscovery stranger;
    Configure(stranger, port, now);
    stranger.SetAnnouncementText(std::string(Engine::LanDiscovery::MaxTextBytes + 1, 'x'));
    EXPECT_FALSE(stranger.StartAnnouncing());
    host.SetAnnouncementText("ok");
    ASSERT_TRUE(host.StartAnnouncing());
    Run(2);
    ASSERT_FALSE(heardByFirst.empty());
    for (auto& heard : heardByFirst)
        EXPECT_EQ(heard.text, "ok");
}

TEST_F(LanDiscoveryTest, AHostWhoseBroadcastNeverComesBackIsStillHeardOnThisMachine)
{
    // The network broadcast goes nowhere near this machine: a documentation address, which no machine holds.
    host.SetBroadcastAddress("203.0.113.255");
    ASSERT_TRUE(first.StartListening());
    host.SetAnnouncementText("hosted here");
    ASSERT_TRUE(host.StartAnnouncing());
    Run(3);
    ASSERT_FALSE(heardByFirst.empty());
    for (const Heard& heard : heardByFirst) {
        EXPECT_EQ(heard.address, "127.0.0.1");
        EXPECT_EQ(heard.text, "hosted here");
    }
}

TEST(LanDiscoveryAddresses, AGameThatListensOnTheLoopbackIsAnnouncedOnTheLoopbackAlone)
{
    const std::vector<std::string> network = {"255.255.255.255", "127.255.255.255"};
    const std::vector<std::string> loopback = {"127.255.255.255"};
    struct Case {
        std::string hostAddress;
        std::vector<std::string> announcedTo;
    };
    for (const Case& c :
         {Case{"", network}, Case{"0.0.0.0", network}, Case{"::", network}, Case{"192.168.1.20", network},
          Case{"10.0.0.7", network}, Case{"128.0.0.1", network}, Case{"fe80::1", network}, Case{"localhost", network},
          Case{"127.0.0.1.5", network}, Case{"127.0.0.1", loopback}, Case{"127.1.2.3", loopback},
          Case{"127.255.255.254", loopback}, Case{"::1", loopback}, Case{"0:0:0:0:0:0:0:1", loopback},
          Case{"::ffff:127.0.0.1", loopback}}) {
        SCOPED_TRACE("host address '" + c.hostAddress + "'");
        Engine::LanDiscovery discovery;
        discovery.SetHostAddress(c.hostAddress);
        EXPECT_EQ(discovery.AnnouncementAddresses(), c.announcedTo);
        // Another network broadcast is kept from the network just the same; the loopback one is sent once.
        discovery.SetBroadcastAddress("192.168.1.255");
        EXPECT_EQ(discovery.AnnouncementAddresses().size(), c.announcedTo.size());
        EXPECT_EQ(discovery.AnnouncementAddresses().back(), "127.255.255.255");
        discovery.SetBroadcastAddress("127.255.255.255");
        EXPECT_EQ(discovery.AnnouncementAddresses(), loopback);
    }
}

TEST_F(LanDiscoveryTest, AGameThatListensOnTheLoopbackIsHeardOnThisMachineOnceAnAnnouncement)
{
    // The network broadcast stands in as 127.0.0.1, so that whatever goes to it comes back to the listener too: a
    // host for every address is heard twice an announcement, one for the loopback once.
    host.SetBroadcastAddress("127.0.0.1");
    ASSERT_TRUE(first.StartListening());
    host.SetAnnouncementText("everywhere");
    ASSERT_TRUE(host.StartAnnouncing());
    Run(3);  // the announcement at the start and three more
    host.StopAnnouncing();
    Run(1);
    EXPECT_EQ(heardByFirst.size(), 8u);

    heardByFirst.clear();
    host.SetHostAddress("127.0.0.1");
    host.SetAnnouncementText("loopback");
    ASSERT_TRUE(host.StartAnnouncing());
    Run(3);
    host.StopAnnouncing();
    Run(1);
    ASSERT_EQ(heardByFirst.size(), 4u);
    for (const Heard& heard : heardByFirst) {
        EXPECT_EQ(heard.address, "127.0.0.1");  // where a guest joins
        EXPECT_EQ(heard.text, "loopback");
    }
}

}  // namespace lan_discovery_test
