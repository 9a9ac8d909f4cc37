/*
 * Checks the clipboard, the link filter and the link opener against real process state: SDL's
 * video subsystem, the environment and files in a temporary folder. The clipboard is tried first
 * without video and then with it, because the text travels a different way in each case. Opening a
 * link is tested by pointing PATH at a folder under the test's control, so that no real browser
 * starts.
 */
#include "device_fixture.h"
#include "engine/base/file_io.h"
#include "engine/device/clipboard.h"
#include "engine/device/environment.h"
#include "engine/device/open_url.h"

#include <SDL.h>
#include <sys/stat.h>
#include <chrono>
#include <thread>

namespace desktop_test {

TEST(Clipboard, InProcessBufferWithoutVideo)
{
    // Precondition: with video already running, this would test the system clipboard instead.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    Engine::Clipboard::SetText("copied \u00e9");
    EXPECT_TRUE(Engine::Clipboard::HasText());
    EXPECT_EQ(Engine::Clipboard::GetText(), "copied \u00e9");
    // Empty text counts as having no text.
    Engine::Clipboard::SetText("");
    EXPECT_FALSE(Engine::Clipboard::HasText());
}

TEST(Clipboard, SystemClipboardWhileVideoRuns)
{
    std::optional<std::string> driver = Engine::ProcessEnvironment::Get("SDL_VIDEODRIVER");
    // The offscreen driver needs no display, and SDL reads the variable when video starts, so it
    // is set before that.
    Engine::ProcessEnvironment::Set("SDL_VIDEODRIVER", "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no video driver: " << SDL_GetError();
    Engine::Clipboard::SetText("through the window system");
    // Read through SDL directly, to show that the text left the engine's own buffer. SDL allocates
    // the result, so SDL_free must release it.
    char* raw = SDL_GetClipboardText();
    std::string seen = raw ? raw : "";
    SDL_free(raw);
    EXPECT_EQ(seen, "through the window system");
    EXPECT_EQ(Engine::Clipboard::GetText(), "through the window system");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (driver)
        Engine::ProcessEnvironment::Set("SDL_VIDEODRIVER", *driver);
    else
        Engine::ProcessEnvironment::Unset("SDL_VIDEODRIVER");
}

TEST(Browser, OnlyWebAndMailLinksAreOpenable)
{
    struct Row {
        const char* url;
        bool openable;
    };
    // The scheme matches in either case, something must follow it, and blanks or line breaks are
    // refused. A leading dash is refused too, which a command could take for an option.
    const Row rows[] = {
        {"https://example.com/path?q=1", true},
        {"HTTP://example.com", true},
        {"mailto:someone@example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-https://example.com", false},
        {"https://", false},
        {"https:///x", false},
        {"mailto:", false},
        {"https://exa mple.com", false},
        {"https://e.com/\n-x", false},
        {"", false},
        {"ftp://example.com", false},
        {"xdg-open", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Engine::Browser::IsOpenable(row.url), row.openable) << row.url;
    // Well formed but 9014 characters long, so length alone is the reason to refuse it.
    EXPECT_FALSE(Engine::Browser::IsOpenable(std::string("https://a.com/") + std::string(9000, 'a')));
}

class OpenUrlTest : public device_test::TempFolderTest {
protected:
    void TearDown() override
    {
        if (_path)
            Engine::ProcessEnvironment::Set("PATH", *_path);
        TempFolderTest::TearDown();
    }
    // Read when the fixture is built, before a test body changes PATH.
    std::optional<std::string> _path = Engine::ProcessEnvironment::Get("PATH");
};

TEST_F(OpenUrlTest, PassesTheUrlAsOneArgumentWithoutAShell)
{
    // A stand-in opener records its arguments, one to a line.
    std::filesystem::path record = _folder / "record";
    // Written under a temporary name and then moved, so the record appears only when complete. A
    // URL split into several arguments would give several lines.
    std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record.string() +
                         ".tmp'\nmv '" + record.string() + ".tmp' '" + record.string() + "'\n";
    ASSERT_TRUE(Engine::FileIo::ReplaceFile(_folder / "xdg-open", script));
    ::chmod((_folder / "xdg-open").c_str(), 0755);
    // The test folder comes first so that its xdg-open wins; the old entries stay because the
    // script needs mv.
    Engine::ProcessEnvironment::Set("PATH", _folder.string() + ":" + _path.value_or("/usr/bin:/bin"));

    // Full of characters a shell would act on; they must arrive unchanged.
    std::string url = "https://example.com/?a=1&b=$(touch%20pwned);touch${IFS}pwned2|x`id`";
    ASSERT_TRUE(Engine::Browser::Open(url));
    // The opener may still be running when Open returns, so wait up to 500 times 10 ms, five
    // seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Engine::FileIo::ReadWholeFile(record), url + "\n");
    // Relative paths, since a command run by a shell would create these in the working directory.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned2"));
    EXPECT_FALSE(Engine::Browser::Open("file:///etc/passwd"));
}

TEST_F(OpenUrlTest, MissingOpenerIsReportedAsFailure)
{
    // This folder is never created, so the search finds no opener.
    Engine::ProcessEnvironment::Set("PATH", (_folder / "empty").string());
    EXPECT_FALSE(Engine::Browser::Open("https://example.com"));
}

}  // namespace desktop_test
