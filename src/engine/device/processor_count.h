#pragma once

// The number of processors the system reports for this process, read afresh on every call (at least 1).
namespace Engine {

int ReadProcessorCount();

}  // namespace Engine
