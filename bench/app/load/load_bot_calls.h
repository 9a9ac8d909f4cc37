#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>

#include <glm/vec3.hpp>

/// Where the calls a bot makes travel on its character: the number of the behaviour on the object and of the call
/// within it, as every peer numbers them. Learned from the content's own templates, set up as a spawn sets them up,
/// so that a change of the entity's parts changes the numbers here too.
struct LoadBotCalls {
    struct Address {
        std::uint8_t behaviour = 0;
        std::uint8_t call = 0;
    };
    Address attack;         ///< (peer timestamp, left hand)
    Address attackTrigger;  ///< (trigger data)
    Address hitReport;      ///< (hit register data)
    Address reload;         ///< (left hand)
    Address pickupNearby;   ///< ()
    Address dead;           ///< The host telling its peers that the character died.
    /// A zombie's body hit box by the asset hash its spawn names: its index and its middle above the entity's feet.
    struct Target {
        std::uint8_t hitBox = 0;
        glm::vec3 offset{0.0f, 1.0f, 0.0f};
        Address combatText;  ///< The host showing damage the zombie took: what a hit it accepted brings.
    };
    std::map<std::int32_t, Target> targets;
    /// A weapon by its item's data id, as its data authors it: the host's attack follows the same rules.
    struct Weapon {
        int ammoCapacity = 0;        ///< 0: no magazine, never reloaded.
        double triggerDelay = 0.0;   ///< From the attack to its one trigger.
        double attackSeconds = 0.0;  ///< From the attack until the next may start.
        double reloadSeconds = 0.0;
    };
    std::map<std::int32_t, Weapon> weapons;
};

/// Reads the player and zombie templates under `content`; nothing when a call is missing (logged to stderr).
std::optional<LoadBotCalls> LearnLoadBotCalls(const std::filesystem::path& content);
