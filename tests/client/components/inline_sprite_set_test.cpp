#include "client/components/inline_sprite_set.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_graphic.h"
#include "helpers_fixture.h"

namespace HelpersTest {
namespace {

using InlineSpriteSetTest = HelpersFixture;

Korvane::InlineSpriteSet& MakeSet(const char* name)
{
    return Engine::CreateObject(name).AddComponent<Korvane::InlineSpriteSet>();
}

const Engine::IInlineSpriteSource* Serving()
{
    return Engine::TextGraphic::DefaultSpriteSource().Get();
}

// A page's own signs give way to the lobby's, which lives on across pages, when the page goes: the lobby's texts
// must not lose their signs because a page that held a set of its own was left.
TEST_F(InlineSpriteSetTest, TheLastWokenServesAndAnOlderOneServesAgainWhenItGoes)
{
    Korvane::InlineSpriteSet& lobby = MakeSet("Lobby signs");
    EXPECT_EQ(Serving(), &lobby);
    Korvane::InlineSpriteSet& page = MakeSet("Page signs");
    EXPECT_EQ(Serving(), &page) << "the last one woken wins";

    Engine::Destroy(page.Owner());
    StepFrame();
    EXPECT_EQ(Serving(), &lobby) << "the page's set gone, the lobby's serves again";

    Korvane::InlineSpriteSet& next = MakeSet("Next page signs");
    Engine::Destroy(lobby.Owner());
    StepFrame();
    EXPECT_EQ(Serving(), &next) << "an older set going leaves the serving one be";
    Engine::Destroy(next.Owner());
    StepFrame();
    EXPECT_EQ(Serving(), nullptr);
}

}  // namespace
}  // namespace HelpersTest
