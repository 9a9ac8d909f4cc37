#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine::Testing {

/// The lines of standard input, read by a thread of its own so that a frame loop never waits on them. The reader
/// blocks on input that may never end; the process's exit takes it down, so keep one for the whole program.
class InputLines {
public:
    InputLines();

    struct Taken {
        std::vector<std::string> lines;
        bool ended = false;  ///< Input has ended, after these lines.
    };
    /// The lines that came since the last call, without waiting.
    Taken Take();

private:
    struct Shared;
    std::shared_ptr<Shared> _shared;
};

}  // namespace Engine::Testing
