#pragma once

// A small described class family shared by the type tests: a base item, a derived weapon, an enum, a list of nested
// records, a map, a polymorphic part chosen by name, references and an authored event.

#include "engine/base/authored_event.h"
#include "engine/base/date_time.h"
#include "engine/base/describe.h"
#include "engine/base/object_io.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TypesFixture {

enum class Rarity { Common, Rare = 5, Legendary };

struct Stat {
    std::string name;
    int amount = 1;
};

/// Chosen by "$type" in content.
class Part {
public:
    virtual ~Part() = default;
    float weight = 1;
};
class Scope : public Part {
public:
    int zoom = 2;
};
class Barrel : public Part {
public:
    float length = 0.5f;
};

class Item : public Engine::Object {
public:
    std::string title = "item";
    std::int64_t price = 10;
    std::uint64_t serial = 0;
    Rarity rarity = Rarity::Common;
    std::vector<Stat> stats;
    tsl::ordered_map<std::string, int> counts;
    std::unique_ptr<Part> part;
    Engine::Ref<Item> related;
    Engine::AuthoredEvent<int> onUsed;

    std::vector<std::string> calls;  ///< Not described: what the operations below saw.

    void Use(int times) { calls.push_back("Use " + std::to_string(times)); }
    void Reset() { calls.push_back("Reset"); }
    void Rename(const std::string& name) { title = name; }
    int Twice(int value) const { return value * 2; }
    static int Sum(int a, int b) { return a + b; }
    void Collect(std::vector<std::string>& into) const { into.push_back(title); }
};

class Weapon : public Item {
public:
    float damage = 3.5f;
    std::vector<Engine::Ref<Item>> ammo;
    std::optional<int> clip;
    Engine::DateTime forged;
    glm::vec3 offset{0, 0, 0};
    std::map<Rarity, float> bonus;
};

/// Abstract: can be described, cannot be made.
class Effect : public Engine::Object {
public:
    virtual int Strength() const = 0;
    int level = 1;
};

/// Resolves keys from a table, as the asset catalog or a scene loader would.
class TableResolver : public Engine::ReferenceResolver {
public:
    void Add(std::string key, Engine::Object& object)
    {
        _entries.emplace_back(std::move(key), Engine::Ref<Engine::Object>(object));
    }
    Engine::Ref<Engine::Object> Resolve(std::string_view key) override
    {
        for (auto& [name, object] : _entries)
            if (name == key)
                return object;
        return nullptr;
    }
    std::string KeyOf(const Engine::Object& object) override
    {
        for (auto& [name, entry] : _entries)
            if (entry.Get() == &object)
                return name;
        return {};
    }
    std::string_view Noun() const override { return "asset"; }

private:
    std::vector<std::pair<std::string, Engine::Ref<Engine::Object>>> _entries;
};

/// What a higher module might attach to each type of a family while it is described.
struct ItemTypeData {
    std::string_view fullName;
    bool isWeapon = false;
};

}  // namespace TypesFixture

template <class T>
    requires std::derived_from<T, TypesFixture::Item>
struct Engine::TypeExtension<T> {
    static void Describe(Engine::TypeInfo& type)
    {
        type.SetExtension(TypesFixture::ItemTypeData{type.FullName(), std::is_base_of_v<TypesFixture::Weapon, T>});
    }
};
