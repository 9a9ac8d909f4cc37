/*
 * Runs a program through posix_spawn with its standard output tied to a pipe, whose non-blocking
 * read end TakeLines splits into lines. ExitCode reaps the child once and keeps the result, which
 * Signal, WaitForExit and the destructor build on. When the pipe or the spawn fails, _pid and
 * _output stay -1.
 */
#include "support/process/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace Engine::Testing {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy to standard output must come before the closes, which run in this order in the
    // child.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The list must end in null; its pointers stay valid because both parameters outlive the call.
    argv.push_back(nullptr);
    pid_t pid = -1;
    int failed = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (failed != 0) {
        ::close(fds[0]);
        return;
    }
    _pid = pid;
    _output = fds[0];
    ::fcntl(_output, F_SETFL, ::fcntl(_output, F_GETFL) | O_NONBLOCK);
}

ChildProcess::~ChildProcess()
{
    if (_pid > 0 && !ExitCode()) {
        ::kill(_pid, SIGKILL);
        // Reaps the killed child, which would otherwise stay a zombie.
        WaitForExit(5000);
    }
    if (_output >= 0)
        ::close(_output);
}

std::vector<std::string> ChildProcess::TakeLines()
{
    std::vector<std::string> lines;
    if (_output < 0)
        return lines;
    char buffer[4096];
    for (;;) {
        ssize_t got = ::read(_output, buffer, sizeof buffer);
        // 0 means the output has ended, a negative value usually that nothing is waiting.
        if (got <= 0)
            break;
        _partial.append(buffer, static_cast<std::size_t>(got));
    }
    std::size_t start = 0;
    for (std::size_t end; (end = _partial.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(_partial.substr(start, end - start));
    // Keeps the unfinished line for the next call: "ab\ncd" returns "ab" and leaves "cd".
    _partial.erase(0, start);
    _lines.insert(_lines.end(), lines.begin(), lines.end());
    return lines;
}

bool ChildProcess::Signal(int signal)
{
    // Once the child is reaped its pid may belong to another process, so a known exit code stops
    // the signal.
    return _pid > 0 && !_exitCode && ::kill(_pid, signal) == 0;
}

std::optional<int> ChildProcess::ExitCode()
{
    if (_exitCode || _pid <= 0)
        return _exitCode;
    int status = 0;
    if (::waitpid(_pid, &status, WNOHANG) == _pid) {
        if (WIFEXITED(status))
            _exitCode = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            _exitCode = 128 + WTERMSIG(status);
    }
    return _exitCode;
}

std::optional<int> ChildProcess::WaitForExit(int timeoutMs)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!ExitCode() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // One more look, for an end during the last sleep.
    return ExitCode();
}

}  // namespace Engine::Testing
