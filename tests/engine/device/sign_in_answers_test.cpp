#include "device_fixture.h"
#include "engine/device/sign_in_provider.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

using Engine::ScriptedSignInProviders;
using Engine::SignInProviderKind;
using Engine::SignInProviderOutcome;

class SignInAnswersTest : public device_test::TempFolderTest {
protected:
    std::string Write(const std::string& text)
    {
        const std::filesystem::path path = _folder / "answers.json";
        std::ofstream(path) << text;
        return path.string();
    }
};

/// A named kind signs in with its tokens every time, a null one is cancelled, one not named is unsupported; tokens
/// of the wrong type read as empty rather than stopping the program.
TEST_F(SignInAnswersTest, EachKindAnswersAsTheFileSays)
{
    ScriptedSignInProviders kits(Write(R"({"Google": {"id": "g-1", "token": "id token"}, "Facebook": null,
                                          "Apple": {"token": 7}})"));
    EXPECT_EQ(kits.Problem(), "");
    for (int i = 0; i < 2; ++i) {
        const Engine::SignInProviderAnswer google = kits.Answer({SignInProviderKind::Google, "client", {}});
        EXPECT_EQ(google.outcome, SignInProviderOutcome::SignedIn);
        EXPECT_EQ(google.tokens.id, "g-1");
        EXPECT_EQ(google.tokens.token, "id token");
    }
    EXPECT_TRUE(kits.IsSupported(SignInProviderKind::Facebook));
    EXPECT_EQ(kits.Answer({SignInProviderKind::Facebook, "", {}}).outcome, SignInProviderOutcome::Cancelled);
    ASSERT_TRUE(kits.SignIn(SignInProviderKind::Apple, ""));
    EXPECT_EQ(kits.SignIn(SignInProviderKind::Apple, "")->token, "");

    ScriptedSignInProviders googleOnly(Write(R"({"Google": {"token": "t"}})"));
    EXPECT_FALSE(googleOnly.IsSupported(SignInProviderKind::Apple));
    EXPECT_FALSE(googleOnly.SignIn(SignInProviderKind::Apple, ""));
}

TEST_F(SignInAnswersTest, AFileThatCannotBeReadSupportsNothingAndSaysWhy)
{
    for (const std::optional<std::string>& text : {std::optional<std::string>(), std::optional<std::string>("[1, 2"),
                                                   std::optional<std::string>(R"(["Google"])")}) {
        const std::string path = text ? Write(*text) : (_folder / "missing.json").string();
        ScriptedSignInProviders kits(path);
        EXPECT_NE(kits.Problem().find(path), std::string::npos) << kits.Problem();
        for (SignInProviderKind kind :
             {SignInProviderKind::Apple, SignInProviderKind::Facebook, SignInProviderKind::Google})
            EXPECT_FALSE(kits.IsSupported(kind));
    }
}

}  // namespace
