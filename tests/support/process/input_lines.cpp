/*
 * A detached thread reads standard input line by line into a buffer under a mutex, and Take swaps
 * that buffer out for the caller.
 */
#include "support/process/input_lines.h"

#include <iostream>
#include <mutex>
#include <thread>

namespace Engine::Testing {

struct InputLines::Shared {
    std::mutex mutex;
    std::vector<std::string> lines;
    bool ended = false;
};

InputLines::InputLines() : _shared(std::make_shared<Shared>())
{
    // The thread holds its own reference to the shared state, which therefore outlives the
    // InputLines object if need be.
    std::thread reader([shared = _shared] {
        std::string line;
        while (std::getline(std::cin, line)) {
            const std::lock_guard lock(shared->mutex);
            shared->lines.push_back(line);
        }
        const std::lock_guard lock(shared->mutex);
        shared->ended = true;
    });
    reader.detach();
}

InputLines::Taken InputLines::Take()
{
    Taken taken;
    const std::lock_guard lock(_shared->mutex);
    taken.lines.swap(_shared->lines);
    taken.ended = _shared->ended;
    return taken;
}

}  // namespace Engine::Testing
