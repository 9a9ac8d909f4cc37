#pragma once

#include "load/load_field.h"

#include <cstdint>
#include <filesystem>

/// What one bot process is told by the benchmark.
struct LoadBotOptions {
    int first = 0;  ///< The index of its first bot; indices name the bots' characters.
    int count = 0;
    std::uint16_t port = 7770;
    LoadField field;            ///< Bot i enters and walks in cell i of it.
    double joinSeconds = 60.0;  ///< After this the bots play on with whoever has been spawned.
    double seconds = 10.0;
    /// The process ends by itself this long after it started, should nobody have stopped it: the benchmark gives a
    /// bound some way past the end it plans for the run, so that bots whose benchmark has gone stop all the same.
    double endSeconds = 300.0;
    /// Churn: every bot leaves and joins again now and then; every other one enters wounded beside its cell's pack of
    /// zombies and stands among them instead of shooting, and asks to respawn when they have killed it.
    bool churn = false;
    double staySeconds = 60.0;  ///< Churn: the longest a bot stays before it leaves; the shortest is a third of it.
    /// Flood: the process's bots, once spawned, send valid calls, messages and requests as fast as they can.
    bool flood = false;
    /// Every bot's character comes with the content's first pet, which the host then makes beside it and which
    /// follows it.
    bool pets = false;
    std::filesystem::path content;      ///< The checkout's content, whose templates number the entity's calls.
    std::filesystem::path hostDataDir;  ///< Holds the host's saved character, which the bots copy.
    std::filesystem::path readyFile;    ///< Written once every bot is spawned (or the join time is over).
    std::filesystem::path resultFile;   ///< One JSON object of what the bots did and met, written at the end.
    /// Given: the first bot's session is written there as fuzz seeds (see SeedRecorder), in a folder per target.
    std::filesystem::path seedsDir;
};

/// Runs until SIGTERM or its end (LoadBotOptions::endSeconds); 0 unless it could not start. SIGUSR1 begins the
/// counted time and SIGUSR2 ends it.
int RunLoadBots(const LoadBotOptions& options);

/// The floor of one tick: bare ENet sending `bytesPerPeer` to each of `peers` connected peers, plus a bare crowd
/// of `agents` moving on a flat level of `halfSide` metres each way from its middle; the median over `ticks` ticks,
/// in milliseconds.
double MeasureLoadFloor(int peers, int agents, std::size_t bytesPerPeer, int ticks, float halfSide);
