#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace RenderTest {

/// Writes small binary glTF files for loader tests: accessors over one buffer, and a JSON document
/// that the test fills in directly.
class GlbBuilder {
public:
    GlbBuilder();

    /// An accessor of floats; type is "SCALAR", "VEC2", "VEC3", "VEC4" or "MAT4".
    int AddFloats(const std::vector<float>& values, const std::string& type);
    int AddIndices(const std::vector<std::uint16_t>& indices);
    int AddJoints(const std::vector<std::uint8_t>& joints);

    nlohmann::ordered_json json;
    std::vector<std::uint8_t> Build() const;
    void Save(const std::string& path) const;
    /// A text .gltf with its buffer in a .bin file beside it, named by the uri given.
    void SaveText(const std::string& gltfPath, const std::string& binPath, const std::string& binUri) const;

private:
    int AddView(const void* data, size_t size);
    std::vector<std::uint8_t> _bin;
};

}  // namespace RenderTest
