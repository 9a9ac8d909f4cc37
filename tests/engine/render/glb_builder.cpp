/*
 * Builds glTF test files in memory from a growing byte buffer and a JSON document. The Add
 * functions append bytes, record a view and an accessor for them, and return the accessor's index
 * for the test to use in its own JSON. Build and SaveText work on a copy of the document and add
 * the buffer entry there, so a builder can be changed and written again.
 */
#include "glb_builder.h"

#include <cstring>
#include <fstream>

namespace RenderTest {

GlbBuilder::GlbBuilder()
{
    json["asset"] = {{"version", "2.0"}};
    json["accessors"] = nlohmann::ordered_json::array();
    json["bufferViews"] = nlohmann::ordered_json::array();
}

int GlbBuilder::AddView(const void* data, size_t size)
{
    // Padding goes in before the data so that every view starts on a multiple of 4, as float
    // accessors need. Three 16-bit indices take 6 bytes, and the next view then starts 8 bytes
    // after them; the padding is not part of either view's length.
    while (_bin.size() % 4 != 0)
        _bin.push_back(0);
    const size_t offset = _bin.size();
    _bin.resize(offset + size);
    std::memcpy(_bin.data() + offset, data, size);
    json["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}});
    return static_cast<int>(json["bufferViews"].size()) - 1;
}

int GlbBuilder::AddFloats(const std::vector<float>& values, const std::string& type)
{
    // A type that is not listed counts as 16 components, the size of a MAT4.
    const size_t components = type == "SCALAR" ? 1 : type == "VEC2" ? 2 : type == "VEC3" ? 3 : type == "VEC4" ? 4 : 16;
    const int view = AddView(values.data(), values.size() * sizeof(float));
    nlohmann::ordered_json accessor = {
        {"bufferView", view}, {"componentType", 5126}, {"count", values.size() / components}, {"type", type}};
    // glTF requires bounds on position accessors. Positions are not told apart from other triples
    // here, so every non-empty VEC3 gets them, with i % 3 picking the axis.
    if (type == "VEC3" && !values.empty()) {
        std::vector<float> lo(3, values[0]), hi(3, values[0]);
        for (size_t i = 0; i < values.size(); ++i) {
            lo[i % 3] = std::min(lo[i % 3], values[i]);
            hi[i % 3] = std::max(hi[i % 3], values[i]);
        }
        accessor["min"] = lo;
        accessor["max"] = hi;
    }
    json["accessors"].push_back(accessor);
    return static_cast<int>(json["accessors"].size()) - 1;
}

int GlbBuilder::AddIndices(const std::vector<std::uint16_t>& indices)
{
    const int view = AddView(indices.data(), indices.size() * sizeof(std::uint16_t));
    json["accessors"].push_back(
        {{"bufferView", view}, {"componentType", 5123}, {"count", indices.size()}, {"type", "SCALAR"}});
    return static_cast<int>(json["accessors"].size()) - 1;
}

int GlbBuilder::AddJoints(const std::vector<std::uint8_t>& joints)
{
    const int view = AddView(joints.data(), joints.size());
    // Four joint bytes make one element, so a vertex has to supply all four even when it uses
    // fewer.
    json["accessors"].push_back(
        {{"bufferView", view}, {"componentType", 5121}, {"count", joints.size() / 4}, {"type", "VEC4"}});
    return static_cast<int>(json["accessors"].size()) - 1;
}

std::vector<std::uint8_t> GlbBuilder::Build() const
{
    nlohmann::ordered_json doc = json;
    std::vector<std::uint8_t> bin = _bin;
    while (bin.size() % 4 != 0)
        bin.push_back(0);
    // This replaces any buffers entry the test wrote, and gives the length after padding.
    doc["buffers"] = {{{"byteLength", bin.size()}}};
    std::string text = doc.dump();
    // Both chunks must end on a multiple of 4. The JSON is padded with spaces, which a parser
    // skips, and the binary part with zeros.
    while (text.size() % 4 != 0)
        text.push_back(' ');
    std::vector<std::uint8_t> out;
    // GLB numbers are little-endian, so the lowest byte goes first whatever the host's own order.
    const auto put32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    out.insert(out.end(), {'g', 'l', 'T', 'F'});
    put32(2);
    // The total counts the 12-byte file header and an 8-byte header for each of the two chunks.
    put32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
    put32(static_cast<std::uint32_t>(text.size()));
    put32(0x4E4F534A);
    out.insert(out.end(), text.begin(), text.end());
    put32(static_cast<std::uint32_t>(bin.size()));
    put32(0x004E4942);
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

void GlbBuilder::Save(const std::string& path) const
{
    const std::vector<std::uint8_t> bytes = Build();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace RenderTest

namespace RenderTest {

void GlbBuilder::SaveText(const std::string& gltfPath, const std::string& binPath, const std::string& binUri) const
{
    nlohmann::ordered_json doc = json;
    // The uri is stored as given while the bytes go to binPath, so the caller must make the two
    // name the same file.
    doc["buffers"] = {{{"byteLength", _bin.size()}, {"uri", binUri}}};
    std::ofstream(gltfPath) << doc.dump();
    std::ofstream bin(binPath, std::ios::binary);
    bin.write(reinterpret_cast<const char*>(_bin.data()), static_cast<std::streamsize>(_bin.size()));
}

}  // namespace RenderTest
