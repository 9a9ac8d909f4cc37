// Command lines made of the input's NUL-separated pieces: parsing must end in arguments or in one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/arguments.h"

// Splits the input at each NUL, parses the pieces against a fixed environment and aborts on a
// result that contradicts itself. The last piece is added even when empty, so empty input gives
// one empty argument. Success needs no error text, a data directory and no more game arguments
// than pieces; failure needs the program's error prefix.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> args;
    std::string piece;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(std::move(piece));
            piece.clear();
        } else {
            piece.push_back(static_cast<char>(data[i]));
        }
    }
    args.push_back(std::move(piece));

    Dravel::ArgumentEnvironment environment;
    environment.home = "/home/fuzz";
    environment.workingDir = "/work";
    const Dravel::ParsedArguments parsed = Dravel::ParseArguments(args, environment);
    if (parsed.arguments) {
        if (!parsed.error.empty() || parsed.arguments->dataDir.empty() ||
            parsed.arguments->gameArguments.size() > args.size()) {
            std::abort();
        }
    } else if (!parsed.error.starts_with("dravel: ")) {
        std::abort();
    }
    return 0;
}
