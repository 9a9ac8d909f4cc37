#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace Korvane {

/// Pending invitations by key ("{group id}_{character id}"), each with the serial of its latest append: an expiry
/// removes a key only when no later append renewed it. Main thread only.
class SocialInvitations {
public:
    static std::string Key(std::int32_t groupId, const std::string& characterId);

    bool Contains(const std::string& key) const { return _serials.contains(key); }
    /// Records (or renews) the key and gives the serial that its expiry must present.
    std::uint64_t Append(const std::string& key);
    void Remove(const std::string& key) { _serials.erase(key); }
    /// Removes the key only when `serial` is still its latest append.
    void Expire(const std::string& key, std::uint64_t serial);
    void Clear() { _serials.clear(); }
    std::size_t Count() const { return _serials.size(); }

private:
    std::unordered_map<std::string, std::uint64_t> _serials;
    std::uint64_t _nextSerial = 1;
};

}  // namespace Korvane
