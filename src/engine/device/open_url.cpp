/*
 * Checks a link against a few schemes and, if it passes, runs the desktop's opener on it in a
 * grandchild process. The parent reaps the child in between and then learns from a pipe whether
 * the exec took place. Success therefore means that the opener started, not that the link was
 * shown.
 */
#include "engine/device/open_url.h"
#include "engine/base/log.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <string>

namespace Engine::Browser {

namespace open_url {

// Only text is lowered, so prefix must already be in lower case.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

}  // namespace open_url

bool IsOpenable(std::string_view url)
{
    if (url.empty() || url.size() > 8192)
        return false;
    for (char c : url) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as below
        // 0x20 without this conversion.
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F)
            return false;
    }
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (open_url::StartsWithIgnoreCase(url, scheme)) {
            std::string_view rest = url.substr(scheme.size());
            return !rest.empty() && rest.front() != '/';
        }
    }
    // The prefix is 7 characters long, so at least one more must follow it.
    return open_url::StartsWithIgnoreCase(url, "mailto:") && url.size() > 7;
}

bool Open(std::string_view url)
{
    if (!IsOpenable(url)) {
        Engine::Log::Warning("Browser", "refused to open a link that is not http, https or mailto");
        return false;
    }
    // Everything the children need is prepared before fork: after it only async-signal-safe calls run.
    std::string argument(url);
    char program[] = "xdg-open";
    char* argv[] = {program, argument.data(), nullptr};
    int report[2];
    // Close-on-exec makes silence mean success: a successful exec closes the grandchild's write
    // end without anything written.
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;

    // Two forks, so that the opener is adopted by init and never left as a zombie of ours.
    pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::close(report[0]);
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::setsid();
            ::execvp(program, argv);
            int code = errno;
            ssize_t ignored = ::write(report[1], &code, sizeof code);
            (void)ignored;
            ::_exit(127);
        }
        if (grandchild < 0) {
            int code = errno;
            ssize_t ignored = ::write(report[1], &code, sizeof code);
            (void)ignored;
        }
        ::_exit(0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    // The pipe closes without a word when exec succeeded; otherwise it carries the error.
    int code = 0;
    ssize_t got;
    // The parent's own write end must be closed before this loop, or the read would wait forever
    // after a successful exec.
    do {
        got = ::read(report[0], &code, sizeof code);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got > 0) {
        Engine::Log::Warning("Browser", "could not start xdg-open to open a link: {}", std::strerror(code));
        return false;
    }
    return true;
}

}  // namespace Engine::Browser
