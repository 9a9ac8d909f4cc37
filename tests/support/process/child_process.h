#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Engine::Testing {

/// A program started by a test, with its standard output read back line by line (its standard error
/// goes to the test's). The destructor kills it if it still runs, so a failed test leaves nothing behind.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool IsStarted() const { return _pid > 0; }
    int Pid() const { return _pid; }

    /// The complete lines written since the last call, without waiting.
    std::vector<std::string> TakeLines();
    /// Every line taken so far, in order.
    const std::vector<std::string>& AllLines() const { return _lines; }

    bool Signal(int signal);
    /// The exit code once the program has ended (128 + signal when a signal ended it), without waiting.
    std::optional<int> ExitCode();
    /// Waits at most `timeoutMs` for the end.
    std::optional<int> WaitForExit(int timeoutMs);

private:
    int _pid = -1;
    int _output = -1;
    std::string _partial;
    std::vector<std::string> _lines;
    std::optional<int> _exitCode;
};

}  // namespace Engine::Testing
