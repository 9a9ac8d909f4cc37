/*
 * Checks which live sprite set text graphics get as their default source while sets are woken and
 * destroyed. Make wakes a set, Serving reads the current default, and Drop removes a set, so the
 * order of these calls decides each expected result.
 */
#include "client/components/inline_sprite_set.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_graphic.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace HelpersTest {
namespace {

class InlineSpriteSetTest : public Engine::Testing::SceneTest {
protected:
    static Korvane::InlineSpriteSet& Make(const std::string& name, bool useAsDefault = true)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        // Kept inactive until useAsDefault is assigned, so the set wakes with the caller's choice
        // already in place.
        object.SetActive(false);
        auto& set = object.AddComponent<Korvane::InlineSpriteSet>();
        set.useAsDefault = useAsDefault;
        object.SetActive(true);
        return set;
    }
    static const Engine::IInlineSpriteSource* Serving() { return Engine::TextGraphic::DefaultSpriteSource().Get(); }
    void Drop(Korvane::InlineSpriteSet& set)
    {
        Engine::Destroy(set.Owner());
        // The destruction has to take effect before the caller reads Serving; the reference passed
        // in must not be used afterwards.
        StepFrame();
    }
};

TEST_F(InlineSpriteSetTest, APagesSetGivesWayToTheLobbysWhenThePageUnloads)
{
    // The lobby's set lives across pages; a page brings its own and unloads again.
    Korvane::InlineSpriteSet& lobby = Make("Lobby signs");
    EXPECT_EQ(Serving(), &lobby);
    Korvane::InlineSpriteSet& page = Make("Page signs");
    // Woken after the page's set, yet useAsDefault is false, so it does not take over.
    Make("Signs of its own", false);
    EXPECT_EQ(Serving(), &page) << "the last one woken serves";
    Drop(page);
    EXPECT_EQ(Serving(), &lobby) << "and the lobby's serves again once it is gone";

    // A set destroyed while another serves changes nothing; the last one leaves none.
    Korvane::InlineSpriteSet& later = Make("Later signs");
    Drop(lobby);
    EXPECT_EQ(Serving(), &later);
    Drop(later);
    EXPECT_EQ(Serving(), nullptr);
}

}  // namespace
}  // namespace HelpersTest
