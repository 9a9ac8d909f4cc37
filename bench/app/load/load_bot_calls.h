#pragma once

#include "engine/base/ref.h"
#include "game/character/character_item.h"
#include "game/character/player_value_records.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {
class BinaryReader;
class SceneObject;
}  // namespace Engine

/// What the owner client of a character is told of its weapons and bag: the weapon sets, the set in use and the
/// items not worn, as the host replicates them.
struct LoadBotGear {
    std::vector<Korvane::EquipWeapons> weaponSets;
    std::uint8_t weaponSet = 0;
    std::vector<Korvane::CharacterItem> bag;

    /// The weapon in the right hand of the set in use; an empty one when there is no such set.
    Korvane::CharacterItem RightHand() const;
    /// How many of the bag's items are among `ammoItemIds`.
    int Rounds(const std::set<std::int32_t>& ammoItemIds) const;
};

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
    Address pickup;         ///< (object id of an item drop)
    Address reloadStarted;  ///< The host telling its peers that a reload began: (left hand, ammo data id, amount).
    Address dead;           ///< The host telling its peers that the character died.
    /// Where a synchronised member of the character travels: its behaviour and its element within it.
    struct Element {
        std::uint8_t behaviour = 0;
        std::uint8_t element = 0;
        bool operator==(const Element&) const = default;
    };
    Element weaponSets;  ///< A list of weapon sets.
    Element weaponSet;   ///< The index of the set in use.
    Element bag;         ///< A list of the items not worn.
    /// An item drop's template by the asset hash its spawn names: the host telling its peers it was picked up.
    std::map<std::int32_t, Address> drops;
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
        std::set<std::int32_t> ammoItemIds;  ///< The items it loads: its own list and those of its ammunition type.
    };
    std::map<std::int32_t, Weapon> weapons;

    /// Reads the state that follows the pose in the spawn of a player character, as its client does, into `gear`;
    /// false (with `gear` as it was) when it cannot be read.
    bool ReadSpawnedGear(Engine::BinaryReader& reader, LoadBotGear& gear) const;

    Engine::Ref<Engine::SceneObject> player;  ///< The player character set up from its template, which reads spawns.
};

/// The data id that gives a character the first pet of the game database under `content`, as the pet screen's choice
/// gives it; 0 when the database names none (logged to stderr).
std::int32_t ContentPetDataId(const std::filesystem::path& content);

/// Reads the player and zombie templates under `content`; nothing when a call is missing (logged to stderr).
std::optional<LoadBotCalls> LearnLoadBotCalls(const std::filesystem::path& content);
