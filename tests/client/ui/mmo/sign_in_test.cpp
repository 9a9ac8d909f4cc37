/*
 * Runs the sign-in, registration, logout, account disabling and account linking screens against
 * the fixture's test service, with scripted answers in place of the providers' kits. A test opens
 * a scene, works its panels as a player would, waits with Settle, then checks panel visibility,
 * dialogs and the request log. That log grows over the whole test, so the numbers handed to Settle
 * count from its start, and each step depends on the ones before it. The outcome of a sign-in
 * lives in GameInstance, outside the scene, which is how a second scene picks it up.
 */
#include "mmo_fixture.h"

#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/mmo/ui_link_account.h"
#include "client/ui/mmo/ui_login.h"
#include "client/ui/mmo/ui_logout.h"
#include "client/ui/mmo/ui_register.h"
#include "client/ui/mmo/ui_scene_login.h"
#include "engine/device/device_id.h"
#include "engine/ui/button.h"
#include "support/logged_errors.h"

namespace MmoScreensTest {

using Korvane::GameInstance;
using Korvane::MMO::UILinkAccount;
using Korvane::MMO::UILogin;
using Korvane::MMO::UIRegister;
using Korvane::MMO::UISceneLogin;

/// The login scene as the online road opens it: both panels with their fields, a busy indicator each.
class SignInTest : public MmoFixture {
protected:
    // Wires both panels under an inactive root, so no component runs before its references are
    // set, then activates the root and steps two frames. A further call builds a new scene and
    // points scene, login and reg at it. The earlier scene is not destroyed here, and GameInstance
    // keeps its contents, so the new scene starts from whatever sign-in is stored.
    void OpenScene()
    {
        Engine::SceneObject& root = Engine::CreateObject("Login scene");
        root.SetActive(false);
        scene = Engine::RefTo(root.AddComponent<UISceneLogin>());
        login = Engine::RefTo(Engine::CreateObject("Login", root.GetTransform()).AddComponent<UILogin>());
        login->preloaderObject = Engine::RefTo(Engine::CreateObject("Busy", login->Owner().GetTransform()));
        login->inputUsername = Field("Username", login->Owner());
        login->inputPassword = Field("Password", login->Owner());
        login->buttonLogin = Engine::RefTo(
            Engine::CreateObject("Sign in", login->Owner().GetTransform()).AddComponent<Engine::Button>());
        reg = Engine::RefTo(Engine::CreateObject("Register", root.GetTransform()).AddComponent<UIRegister>());
        reg->preloaderObject = Engine::RefTo(Engine::CreateObject("Busy", reg->Owner().GetTransform()));
        reg->inputUsername = Field("Username", reg->Owner());
        reg->inputEmail = Field("Email", reg->Owner());
        reg->inputPassword = Field("Password", reg->Owner());
        reg->inputConfirmPassword = Field("Confirm", reg->Owner());
        // Three ranges are the fewest that tell wrapping backwards (first to last) from simply
        // moving to a neighbour.
        reg->ageRangeSettings = {{13, 17}, {18, 24}, {25, 99}};
        reg->genderSettings.resize(2);
        reg->genderSettings[0].id = "f";
        reg->genderSettings[0].title.defaultText = "Female";
        reg->genderSettings[1].id = "m";
        reg->genderSettings[1].title.defaultText = "Male";
        reg->textSelectedAgeRange = Engine::RefTo(
            Engine::CreateObject("Age", reg->Owner().GetTransform()).AddComponent<Korvane::TextWrapper>());
        // The scene has to know both panels before the root is activated, because it decides at
        // start which of them to show.
        scene->uiLogin = login;
        scene->uiRegister = reg;
        root.SetActive(true);
        StepFrames(2);
    }
    // Makes a named input field as a child of the given panel; the scene owns it, and the caller
    // gets a reference to store.
    Engine::Ref<Korvane::InputFieldWrapper> Field(const std::string& name, Engine::SceneObject& parent)
    {
        return Engine::RefTo(
            Engine::CreateObject(name, parent.GetTransform()).AddComponent<Korvane::InputFieldWrapper>());
    }
    // Reads the panel's own active flag, which is the one the scene switches, and not whether its
    // parents are active too.
    bool LoginShown() { return login->Owner().ActiveSelf(); }
    bool RegisterShown() { return reg->Owner().ActiveSelf(); }

    Engine::Ref<UISceneLogin> scene;
    Engine::Ref<UILogin> login;
    Engine::Ref<UIRegister> reg;
};

TEST_F(SignInTest, ANewPlayerRegistersSignsInAndIsSentToTheGate)
{
    OpenScene();
    EXPECT_TRUE(LoginShown()) << "a new process begins at the login panel";
    EXPECT_FALSE(RegisterShown());
    EXPECT_TRUE(service.Requests().empty()) << "and sends nothing";

    scene->OnClickGoToRegister();
    EXPECT_FALSE(LoginShown());
    ASSERT_TRUE(RegisterShown());
    EXPECT_EQ(reg->textSelectedAgeRange->Text(), "AGE: 13~17");
    // The selection walks from index 0 back to 2, then forward to 0 and on to 1, which is 18 to
    // 24. The gender moves once, from the first entry to the second. The request body checked
    // below must therefore carry ageFrom 18 and genderId m.
    reg->OnClickSelectPrevAgeRange();
    EXPECT_EQ(reg->textSelectedAgeRange->Text(), "AGE: 25~99") << "previous from the first wraps to the last";
    reg->OnClickSelectNextAgeRange();
    reg->OnClickSelectNextAgeRange();
    reg->OnClickSelectNextGender();
    reg->inputUsername->SetText("marlow");
    reg->inputEmail->SetText("marlow@example.com");
    reg->inputPassword->SetText("Secret1");
    // Differs from the password in the case of its first letter alone, so a comparison that
    // ignored case would let the registration through.
    reg->inputConfirmPassword->SetText("secret1");
    reg->OnClickRegister();
    ASSERT_EQ(dialog->shown.size(), 1u);
    EXPECT_EQ(dialog->shown[0].second, "Invalid confirm password") << "letter case counts";
    // Gives a request that was wrongly started the chance to show up before the log is checked for
    // being empty.
    Settle(0);
    EXPECT_TRUE(service.Requests().empty());

    reg->inputConfirmPassword->SetText("Secret1");
    reg->OnClickRegister();
    EXPECT_TRUE(reg->preloaderObject->ActiveSelf()) << "busy while the request is out";
    Settle(1);
    // Asserted and not just expected, because the lines below index into the log and would read
    // past its end if nothing had been sent.
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(service.Requests()[0].target, "/auth/register");
    EXPECT_NE(service.Requests()[0].body.find("\"ageFrom\":18"), std::string::npos) << service.Requests()[0].body;
    EXPECT_NE(service.Requests()[0].body.find("\"genderId\":\"m\""), std::string::npos);
    EXPECT_FALSE(reg->preloaderObject->ActiveSelf());
    EXPECT_TRUE(LoginShown()) << "a registration goes back to the login panel";
    // No user id and an empty user id both count as signed out, so either one passes.
    EXPECT_FALSE(GameInstance::UserId().has_value() && !GameInstance::UserId()->empty()) << "and signs nobody in";

    login->inputUsername->SetText("marlow");
    login->inputPassword->SetText("Secret1");
    // Goes through the button's event and not the panel's method, so this also covers that the
    // panel has subscribed to its button.
    login->buttonLogin->onClick.Invoke();
    // The total of three is the registration, the login and the lobby look-up.
    Settle(3);
    ASSERT_GE(service.Requests().size(), 3u);
    EXPECT_EQ(service.Requests()[1].target, "/auth/login");
    EXPECT_EQ(service.Requests()[2].target, "/gate/random-lobby") << "one lobby look-up after the sign-in";
    ASSERT_TRUE(GameInstance::UserId() && GameInstance::AccessToken());
    // Asks the service whom the stored token belongs to, which ties the token and the user id
    // together instead of only checking that both are set.
    EXPECT_EQ(service.UserOfAccessToken(*GameInstance::AccessToken()), GameInstance::UserId());
    EXPECT_FALSE(GameInstance::RefreshToken().empty()) << "the refresh token is in the secret store";
    // The stand-in lists no lobby: the error is shown, the login panel comes back and the player stays signed in.
    ASSERT_EQ(dialog->shown.size(), 2u);
    EXPECT_TRUE(LoginShown());
    EXPECT_TRUE(GameInstance::AccessToken().has_value());
}

TEST_F(SignInTest, AKeptSignInIsCheckedAndABadTokenComesBackToTheLoginPanel)
{
    // Leaves a sign-in behind as an earlier session would, with a token the service never handed
    // out. The scene cannot know that by itself, so it has to ask.
    GameInstance::SetUserId(std::string("user-1"));
    GameInstance::SetAccessToken(std::string("not-issued"));
    OpenScene();
    // The stand-in may answer within the scene's first frames on a slow build: the panel stays hidden only for as
    // long as the check is on its way.
    if (Korvane::RestClient::LoadCount() > 0)
        EXPECT_FALSE(LoginShown()) << "no panel while the token is checked";
    Settle(1);
    EXPECT_EQ(service.Requests()[0].target, "/auth/validate-access-token");
    EXPECT_EQ(dialog->shown.size(), 1u);
    EXPECT_TRUE(LoginShown());
    // The failed check must end the chain here; a second request would mean the scene went on to
    // the gate with a refused token.
    EXPECT_EQ(service.Requests().size(), 1u) << "no lobby look-up after a failed check";
}

TEST_F(SignInTest, AnEmptyAccessTokenShowsTheLoginPanelWithoutACheck)
{
    GameInstance::SetUserId(std::string("user-1"));
    // An empty string is a stored value, unlike nullopt, so a scene that only asked whether a
    // token is present would send a pointless check.
    GameInstance::SetAccessToken(std::string());
    OpenScene();
    Settle(0);
    EXPECT_TRUE(LoginShown());
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(SignInTest, TheGuestSignsInByTheDeviceIdAndALaterProcessSignsInByTheTokenAlone)
{
    OpenScene();
    login->OnClickLoginAsGuest();
    // The guest login and the lobby look-up that follows it.
    Settle(2);
    ASSERT_GE(service.Requests().size(), 1u);
    EXPECT_NE(service.Requests()[0].body.find(Engine::DeviceId::Get()), std::string::npos);
    const std::string userId = GameInstance::UserId().value_or("");
    ASSERT_FALSE(userId.empty());

    // A token kept in this process re-enters through the check alone.
    const std::size_t before = service.Requests().size();
    // A second scene plays the part of the later process: it has fresh panels but the same
    // GameInstance. No panel is touched, so the requests that follow come from the stored token
    // alone.
    OpenScene();
    Settle(before + 2);
    const std::vector<std::string> targets = Targets();
    ASSERT_GE(targets.size(), before + 2);
    EXPECT_EQ(targets[before], "POST /auth/validate-access-token");
    EXPECT_EQ(targets[before + 1], "GET /gate/random-lobby");
    EXPECT_EQ(GameInstance::UserId(), userId);
}

/// A success whose body is not a token pair takes the failure path on every account screen.
TEST_F(SignInTest, AnUnreadableSuccessBodyIsAFailureWithTheBusyIndicatorHidden)
{
    OpenScene();
    // A row in the broken table scripts the answer for one path. The request still succeeds, and
    // what fails is reading its body.
    service.AddRow("broken", R"({"path": "/auth/login-guest", "body": "<html>not json"})");
    // The expected error has to be announced before the click that causes it.
    Engine::Testing::ExpectLoggedError("Can't deserialize content");
    login->OnClickLoginAsGuest();
    // The indicator is on as soon as the click returns; the check after Settle then proves that
    // the failure path switches it off again.
    EXPECT_TRUE(login->preloaderObject->ActiveSelf());
    Settle(1);
    EXPECT_FALSE(login->preloaderObject->ActiveSelf());
    EXPECT_EQ(dialog->shown.size(), 1u);
    EXPECT_FALSE(GameInstance::UserId().has_value() && !GameInstance::UserId()->empty());
    EXPECT_EQ(service.Requests().size(), 1u) << "no lobby look-up";

    // The gate's answer likewise: the login panel comes back.
    SignedIn("ada", "pw");
    service.AddRow("broken", R"({"path": "/gate/random-lobby", "body": "{\"publicPort\": \"x\""})");
    const std::size_t before = service.Requests().size();
    // Called directly, which skips the login request and starts at the lobby look-up. The scripted
    // body lacks its closing brace, so the look-up succeeds and cannot be parsed.
    scene->OnLoginSuccess();
    Settle(before + 1);
    EXPECT_EQ(dialog->shown.size(), 2u);
    EXPECT_TRUE(LoginShown());
}

/// The token check, the linked-accounts fetch and a link answer a success that is no record: the check comes back to
/// the login panel with its dialog, the fetch shows every provider unlinked without one, and the link keeps the
/// buttons as they were, with the busy indicator hidden.
TEST_F(SignInTest, AnUnreadableTokenCheckOrLinkAnswerChangesNothing)
{
    SignedIn("ada", "pw");
    // This body is well-formed JSON but a list, so it gets past the parser and fails on its shape.
    // The two link bodies further down are not valid JSON at all.
    service.AddRow("broken", R"({"path": "/auth/validate-access-token", "body": "[1, 2]"})");
    Engine::Testing::ExpectLoggedError("Can't deserialize content");
    const std::size_t before = service.Requests().size();
    OpenScene();
    Settle(before + 1);
    EXPECT_EQ(dialog->shown.size(), 1u);
    EXPECT_TRUE(LoginShown());
    EXPECT_EQ(service.Requests().size(), before + 1) << "no lobby look-up";

    service.AddRow("broken", R"({"path": "/auth/linked-accounts", "body": "{\"googleId\": 5"})");
    service.AddRow("broken", R"({"path": "/auth/link-google", "body": "not json"})");
    Engine::SceneObject& object = Engine::CreateObject("Link");
    object.SetActive(false);
    auto& link = object.AddComponent<UILinkAccount>();
    link.preloaderObject = Engine::RefTo(Engine::CreateObject("Busy", object.GetTransform()));
    // Only the Google pair is wired; the link screen has to cope with its other provider buttons
    // being unset.
    for (auto* button : {&link.buttonLinkGoogle, &link.buttonUnlinkGoogle})
        *button = Engine::RefTo(Engine::CreateObject("button", object.GetTransform()).AddComponent<Engine::Button>());
    object.SetActive(true);
    // Activating the link screen sends the fetch of linked accounts, the second request since
    // before was read.
    Settle(before + 2);
    EXPECT_TRUE(link.buttonLinkGoogle->Owner().ActiveSelf());
    EXPECT_FALSE(link.buttonUnlinkGoogle->Owner().ActiveSelf());
    EXPECT_EQ(dialog->shown.size(), 1u) << "a failed fetch shows nothing";

    // The provider step has to succeed, or the screen would stop before sending anything and the
    // broken service answer would never be reached.
    providers->answers[Engine::SignInProviderKind::Google] = {"", "google-token"};
    link.OnConfirmLinkGoogle();
    EXPECT_TRUE(link.preloaderObject->ActiveSelf());
    Settle(before + 3);
    EXPECT_FALSE(link.preloaderObject->ActiveSelf());
    EXPECT_EQ(dialog->shown.size(), 2u);
    EXPECT_TRUE(link.buttonLinkGoogle->Owner().ActiveSelf()) << "the buttons stay as they were";
    EXPECT_FALSE(link.buttonUnlinkGoogle->Owner().ActiveSelf());
}

TEST_F(SignInTest, LogoutWipesTheSignInAndDisablingRefusesTheNextSignInWithTheServiceText)
{
    OpenScene();
    login->inputUsername->SetText("ada");
    login->inputPassword->SetText("pw");
    // Creates the account at the service itself, so no registration request enters the log and the
    // login is request one.
    service.AddUser("ada", "pw");
    login->OnClickLogin();
    Settle(2);
    ASSERT_FALSE(GameInstance::RefreshToken().empty());
    // Copied now because the logout empties GameInstance, and the old value is needed afterwards
    // to check both the header and the service's side.
    const std::string token = *GameInstance::AccessToken();

    auto& logout = Add<Korvane::MMO::UILogout>("Logout");
    logout.OnConfirmLogout();
    Settle(3);
    EXPECT_EQ(Targets().back(), "POST /auth/logout");
    // The request must still carry the token that the logout is about to wipe.
    EXPECT_EQ(service.Requests().back().authorization, "Bearer " + token);
    EXPECT_EQ(GameInstance::UserId().value_or(""), "");
    EXPECT_EQ(GameInstance::AccessToken().value_or(""), "");
    EXPECT_TRUE(GameInstance::RefreshToken().empty()) << "the refresh token is gone from the secret store";
    // Signing out also ends the token at the service, so a copy of it is of no use afterwards.
    EXPECT_FALSE(service.UserOfAccessToken(token));

    // A panel closed while the service answers still signs the device out.
    login->OnClickLogin();
    Settle(5);
    ASSERT_FALSE(GameInstance::RefreshToken().empty());
    auto& closing = Add<Korvane::MMO::UILogout>("Closing logout");
    closing.OnConfirmLogout();
    // Destroys the screen between sending and answer. The wiping of the stored sign-in must
    // therefore not depend on the component still being alive.
    Engine::Destroy(closing.Owner());
    Settle(6);
    EXPECT_EQ(Targets().back(), "POST /auth/logout");
    EXPECT_EQ(GameInstance::AccessToken().value_or(""), "");
    EXPECT_TRUE(GameInstance::RefreshToken().empty());

    login->OnClickLogin();
    Settle(8);
    EXPECT_FALSE(GameInstance::RefreshToken().empty());
    auto& disable = Add<Korvane::MMO::UIDisableAccount>("Disable");
    disable.OnConfirmDisableAccount();
    Settle(9);
    EXPECT_EQ(Targets().back(), "POST /auth/disable-account");
    EXPECT_TRUE(GameInstance::RefreshToken().empty());
    // Earlier sign-ins have already shown dialogs, because the lobby look-up finds no lobby, so
    // only the increase by one is meaningful here.
    const std::size_t shown = dialog->shown.size();
    login->OnClickLogin();
    // Just one more request this time, since a refused login is not followed by a lobby look-up.
    Settle(10);
    ASSERT_EQ(dialog->shown.size(), shown + 1);
    EXPECT_EQ(dialog->shown.back().second, "The account is disabled");
    EXPECT_EQ(GameInstance::AccessToken().value_or(""), "");
}

TEST_F(SignInTest, ALinkedProviderSwapsItsButtonAndACancelledOneShowsWhy)
{
    SignedIn("ada", "pw");
    Engine::SceneObject& object = Engine::CreateObject("Link");
    object.SetActive(false);
    auto& link = object.AddComponent<UILinkAccount>();
    // All six buttons are wired while the object is inactive, because the screen sets their
    // visibility as soon as it is activated.
    for (auto* button : {&link.buttonLinkApple, &link.buttonLinkFacebook, &link.buttonLinkGoogle,
                         &link.buttonUnlinkApple, &link.buttonUnlinkFacebook, &link.buttonUnlinkGoogle})
        *button = Engine::RefTo(Engine::CreateObject("button", object.GetTransform()).AddComponent<Engine::Button>());
    object.SetActive(true);
    EXPECT_TRUE(link.buttonLinkGoogle->Owner().ActiveSelf()) << "every link button shows before the fetch answers";
    EXPECT_FALSE(link.buttonUnlinkGoogle->Owner().ActiveSelf());
    // Two requests so far: the sign-in at index 0 and the fetch of linked accounts at index 1.
    Settle(2);
    EXPECT_EQ(Targets()[1], "GET /auth/linked-accounts");

    const std::string token = *GameInstance::AccessToken();
    // The identity holds a space, a slash and characters special to addresses. The target checked
    // below is the bare path, so none of it may leak into the address.
    providers->answers[Engine::SignInProviderKind::Google] = {"", "google id/1?&#"};
    link.OnConfirmLinkGoogle();
    Settle(3);
    EXPECT_EQ(Targets()[2], "POST /auth/link-google");
    EXPECT_FALSE(link.buttonLinkGoogle->Owner().ActiveSelf());
    // The total stays at three requests, so the buttons changed without a second fetch.
    EXPECT_TRUE(link.buttonUnlinkGoogle->Owner().ActiveSelf()) << "from the operation's answer";
    EXPECT_TRUE(link.buttonLinkFacebook->Owner().ActiveSelf());
    EXPECT_EQ(*GameInstance::AccessToken(), token) << "linking changes no token";

    link.OnConfirmLinkFacebook();  // no scripted answer: cancelled
    Settle(2);
    ASSERT_EQ(dialog->shown.size(), 1u);
    EXPECT_EQ(dialog->shown[0].second, "User login cancelled");
    EXPECT_EQ(service.Requests().size(), 3u) << "nothing sent";

    // The click must be ignored entirely, so neither a confirmation nor an error dialog may
    // appear.
    link.OnClickUnlinkGoogle();  // canUnlink is false: nothing at all
    EXPECT_EQ(dialog->shown.size(), 1u);

    // The linked provider now signs the account in.
    GameInstance::SetAccessToken(std::nullopt);
    OpenScene();
    login->OnClickLoginWithGoogle();
    Settle(5);
    EXPECT_EQ(Targets()[3], "POST /auth/login-google");
    // AddUser is used as a look-up here: it gives the id of the existing account, which the
    // provider login must have led to.
    EXPECT_EQ(GameInstance::UserId(), service.AddUser("ada", "pw"));
}

TEST_F(SignInTest, EachProviderRefusalShowsItsOwnReasonAndSendsNothing)
{
    using Engine::SignInProviderKind;
    using Engine::SignInProviderOutcome;
    OpenScene();
    EXPECT_EQ(providers->facebookSettings.size(), 1u) << "Facebook's kit is started once, when the panel starts";
    EXPECT_FALSE(providers->facebookSettings[0].has_value()) << "no app configured: the kit's own settings";
    EXPECT_EQ(providers->activations, 1) << "a started kit hears the app is in use";
    EXPECT_GT(providers->appleUpdates, 0) << "Apple's kit runs its callbacks every frame";

    // One provider answer and the dialog text it must lead to.
    struct Case {
        SignInProviderKind kind;
        Engine::SignInProviderAnswer answer;
        const char* shown;  // null: no dialog
    };
    // Google's reason is the second value, with the fourth as fallback when the second is empty.
    // Apple shows the fourth even though its second is filled. Facebook is given the same failure
    // as Google and still shows the cancelled text, so its details are not passed on.
    const Engine::SignInProviderFailure google{0, "NETWORK_ERROR", "", "", "trace"};
    const Engine::SignInProviderFailure unexpected{0, "", "", "Developer error", ""};
    const Engine::SignInProviderFailure apple{1001, "canceled", "", "The sign-in was cancelled.", ""};
    for (const Case& c : {
             Case{SignInProviderKind::Google, {SignInProviderOutcome::Failed, {}, google}, "NETWORK_ERROR"},
             Case{SignInProviderKind::Google, {SignInProviderOutcome::Failed, {}, unexpected}, "Developer error"},
             Case{SignInProviderKind::Google, {SignInProviderOutcome::Cancelled, {}, {}}, "User login cancelled"},
             Case{SignInProviderKind::Facebook, {SignInProviderOutcome::Failed, {}, google}, "User login cancelled"},
             Case{SignInProviderKind::Apple, {SignInProviderOutcome::Failed, {}, apple}, "The sign-in was cancelled."},
             Case{SignInProviderKind::Apple, {SignInProviderOutcome::SignedIn, {"", ""}, {}}, nullptr},
         }) {
        // Replaces the whole set of answers, so nothing scripted in an earlier round can answer
        // for this one.
        providers->fullAnswers = {{c.kind, c.answer}};
        const std::size_t dialogs = dialog->shown.size();
        switch (c.kind) {
            case SignInProviderKind::Apple:
                login->OnClickLoginWithApple();
                break;
            case SignInProviderKind::Facebook:
                login->OnClickLoginWithFacebook();
                break;
            case SignInProviderKind::Google:
                login->OnClickLoginWithGoogle();
                break;
        }
        // None of these cases sends a request, so there is nothing to settle on; two frames are
        // enough for the answer to come back to the panel.
        StepFrames(2);
        if (c.shown) {
            ASSERT_EQ(dialog->shown.size(), dialogs + 1) << c.shown;
            EXPECT_EQ(dialog->shown.back().second, c.shown);
        } else {
            EXPECT_EQ(dialog->shown.size(), dialogs) << "an answer that is no Apple ID credential ends silently";
        }
    }
    EXPECT_TRUE(service.Requests().empty()) << "no refused sign-in reaches the auth service";
    EXPECT_FALSE(GameInstance::UserId().has_value());

    // Collected over all rounds. Only one case uses Facebook, so exactly one permission list is
    // expected, and the order within it counts.
    std::vector<std::vector<std::string>> permissions;
    for (const Engine::SignInProviderRequest& request : providers->requests)
        if (request.kind == SignInProviderKind::Facebook)
            permissions.push_back(request.permissions);
    EXPECT_EQ(permissions, (std::vector<std::vector<std::string>>{{"public_profile", "email"}}));
}

TEST_F(SignInTest, AFacebookKitThatDoesNotStartIsNotActivated)
{
    providers->facebookStarts = false;
    OpenScene();
    EXPECT_EQ(providers->facebookSettings.size(), 1u);
    EXPECT_EQ(providers->activations, 0);
    OpenScene();  // a second panel finds the kit not started and tries again
    EXPECT_EQ(providers->facebookSettings.size(), 2u);
    // The first flag lets a start succeed and the second says that the kit is already running,
    // which is the state a new panel has to recognise.
    providers->facebookStarts = true;
    providers->facebookStarted = true;
    OpenScene();  // a started kit is only told the app is in use
    // Still two: the third panel did not start the kit again. The single activation is its own, as
    // the two failed starts gave none.
    EXPECT_EQ(providers->facebookSettings.size(), 2u);
    EXPECT_EQ(providers->activations, 1);
}

}  // namespace MmoScreensTest
