/*
 * Reads glTF 2 models, text or binary, into a ModelDescription with textures, materials, meshes,
 * nodes, skins and clips. LoadModel and LoadModelFromMemory hand the bytes to Parse, which lets
 * tinygltf decode them and passes the result to Convert. Convert runs the stages in a fixed order,
 * because later ones look things up by index in what earlier ones produced. Accessor data goes
 * through Reader, which checks it against the buffers before reading. Positions, rotations and
 * matrices are mirrored in z on the way, and bad input that is found is thrown as an
 * AssetLoadError, so no half-filled model is returned.
 */
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/model.h"
#include "engine/render/render_error.h"
#include "engine/render/texture.h"

#include <tiny_gltf.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <limits>

namespace Engine {

namespace gltf_loader {

// COLOR_0 holds linear colours, as glTF defines it; the renderer lights display colours (as it does material colours
// and pictures), so a vertex colour is kept as the display value it stands for. Lit raw, a dark one (gun metal)
// showed black at every angle.
float DisplayValue(float linear)
{
    // The clamp also keeps a negative value away from pow, which would give NaN. The curve is the
    // sRGB one: 0.01 becomes about 0.1 and 0.5 about 0.735, so dark values are lifted most.
    const float c = std::clamp(linear, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// glTF is right-handed; ours is left-handed. Mirroring z maps one onto the other.
glm::vec3 Mirror(const glm::vec3& v)
{
    return {v.x, v.y, -v.z};
}
glm::quat Mirror(const glm::quat& q)
{
    // Mirroring z reverses turns about x and y and leaves a turn about z as it was, so x and y
    // change sign while z and w stay.
    return glm::quat(q.w, -q.x, -q.y, q.z);
}
glm::mat4 Mirror(const glm::mat4& m)
{
    // The scale is its own inverse, so s * m * s takes a mirrored point back, applies m and
    // mirrors the result. Points, nodes and bind matrices converted this way therefore still fit
    // together.
    const glm::mat4 s = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
    return s * m * s;
}

// Checked access to the accessors of one model. The public readers return plain copies with the
// stride, component type and normalisation already resolved, so the stages below do not touch raw
// buffer bytes. A failed check throws through Fail with the model's name.
class Reader {
public:
    Reader(const tinygltf::Model& model, const std::string& name, std::string warnings)
        : _model(model), _name(name), _warnings(std::move(warnings))
    {
        // The warnings are put at the end of an error message, where a trailing line break would
        // show.
        while (!_warnings.empty() && (_warnings.back() == '\n' || _warnings.back() == ' '))
            _warnings.pop_back();
        // Summed up front for Floats, which uses the total to bound accessors that have no data of
        // their own.
        for (const tinygltf::Buffer& buffer : model.buffers)
            _bufferBytes += buffer.data.size();
    }

    const std::string& Warnings() const { return _warnings; }

    // Being noreturn, it lets the callers go on with a checked value straight after the test,
    // without an else branch.
    [[noreturn]] void Fail(const std::string& why) const { throw AssetLoadError(_name, why); }

    /// Floats of an accessor, `components` per element, integers normalised when the accessor says so.
    std::vector<float> Floats(int index, int components) const
    {
        const tinygltf::Accessor& a = Accessor(index);
        // The count has to match exactly. The callers walk the result in steps of `components`, so
        // a two-component accessor read as three would shift all elements after the first.
        if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)) != components)
            Fail(fmt::format("accessor {} has {} components, {} expected", index,
                             tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)), components));
        // The elements lie inside their buffer before any room is made for them. An accessor without a buffer view
        // is zeros (but for its sparse values), which bounds its count by nothing in the file: it may have no more
        // elements than the model's buffers have bytes, as no accessor with data can.
        std::pair<const std::uint8_t*, size_t> view{nullptr, 0};
        if (a.bufferView >= 0)
            view = View(a, components);
        else if (a.count > _bufferBytes)
            Fail(fmt::format("accessor {} has {} elements without data, more than the {} bytes of the buffers", index,
                             a.count, _bufferBytes));
        // Zeros are the values of an accessor without a buffer view, and the base on which sparse
        // values are laid.
        std::vector<float> out(a.count * static_cast<size_t>(components), 0.0f);
        if (view.first != nullptr) {
            const auto [data, stride] = view;
            for (size_t i = 0; i < a.count; ++i)
                for (int c = 0; c < components; ++c)
                    out[i * components + c] = Component(data + i * stride, a.componentType, c, a.normalized);
        }
        // Sparse values replace dense ones, so they come after the copy; the check for finite
        // numbers comes last and covers both.
        if (a.sparse.isSparse)
            ApplySparse(a, components, out);
        for (float v : out)
            if (!std::isfinite(v))
                Fail(fmt::format("accessor {} holds a value that is not finite", index));
        return out;
    }

    std::vector<std::uint32_t> Indices(int index, size_t vertexCount) const
    {
        // Reads the index list of a primitive with `vertexCount` vertices, widened to 32 bits. The
        // indices are still relative to the primitive; MakeMesh moves them to their place in the
        // merged mesh.
        const tinygltf::Accessor& a = Accessor(index);
        if (a.type != TINYGLTF_TYPE_SCALAR)
            Fail(fmt::format("index accessor {} is not scalar", index));
        if (a.bufferView < 0)
            Fail(fmt::format("index accessor {} has no data", index));
        const auto [data, stride] = View(a, 1);
        std::vector<std::uint32_t> out(a.count);
        for (size_t i = 0; i < a.count; ++i) {
            const std::uint8_t* p = data + i * stride;
            std::uint32_t v = 0;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    v = *p;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s;
                    // memcpy, because nothing here guarantees that the address is aligned for a
                    // wider type.
                    std::memcpy(&s, p, 2);
                    v = s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                    std::memcpy(&v, p, 4);
                    break;
                default:
                    Fail(fmt::format("index accessor {} has a bad component type", index));
            }
            // With 4 vertices the indices 0 to 3 pass and 4 fails. Checked here, before the offset
            // is added: afterwards a bad index could land on a vertex of another primitive and go
            // unnoticed.
            if (v >= vertexCount)
                Fail(fmt::format("index {} of accessor {} is past the {} vertices", v, index, vertexCount));
            out[i] = v;
        }
        return out;
    }

    std::vector<glm::u16vec4> Joints(int index) const
    {
        // Reads four joint numbers per vertex, bytes widened to 16 bits. They are positions in a
        // skin's joint list and not node numbers; ReadSkins checks them against that list, since
        // the skin is not known here.
        const tinygltf::Accessor& a = Accessor(index);
        if (a.type != TINYGLTF_TYPE_VEC4 || a.bufferView < 0)
            Fail(fmt::format("joint accessor {} is not a vector of four", index));
        const auto [data, stride] = View(a, 4);
        std::vector<glm::u16vec4> out(a.count);
        for (size_t i = 0; i < a.count; ++i)
            for (int c = 0; c < 4; ++c) {
                const std::uint8_t* p = data + i * stride;
                if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE)
                    out[i][c] = p[c];
                else if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)
                    std::memcpy(&out[i][c], p + c * 2, 2);
                else
                    Fail(fmt::format("joint accessor {} has a bad component type", index));
            }
        return out;
    }

    // Goes through Accessor, so asking for the count also proves that the index is good. MakeMesh
    // relies on this before it looks at an accessor directly.
    size_t Count(int index) const { return Accessor(index).count; }

private:
    const tinygltf::Accessor& Accessor(int index) const
    {
        // tinygltf uses -1 for a reference that is absent, so the negative case is an ordinary one
        // in broken files. The test comes before the cast, which would turn -1 into a huge number.
        if (index < 0 || static_cast<size_t>(index) >= _model.accessors.size())
            Fail(fmt::format("accessor {} does not exist", index));
        return _model.accessors[static_cast<size_t>(index)];
    }

    static int ComponentSize(int type)
    {
        // Gives 0 for a type that is not read, and Bytes turns that into an error. The types
        // listed here must match those in Component, whose default would otherwise quietly deliver
        // zeros.
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_BYTE:
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return 1;
            case TINYGLTF_COMPONENT_TYPE_SHORT:
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                return 2;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                return 4;
            default:
                return 0;
        }
    }

    // The first element and the stride, after checking that every element lies inside its buffer.
    std::pair<const std::uint8_t*, size_t> Bytes(int viewIndex, size_t offset, size_t count, int componentType,
                                                 int components, const char* what) const
    {
        if (viewIndex < 0 || static_cast<size_t>(viewIndex) >= _model.bufferViews.size())
            Fail(fmt::format("{} refers to buffer view {} that does not exist", what, viewIndex));
        const tinygltf::BufferView& view = _model.bufferViews[static_cast<size_t>(viewIndex)];
        if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= _model.buffers.size())
            Fail(fmt::format("buffer view {} refers to a buffer that does not exist", viewIndex));
        const std::vector<unsigned char>& buffer = _model.buffers[static_cast<size_t>(view.buffer)].data;
        const int size = ComponentSize(componentType);
        if (size == 0)
            Fail(fmt::format("{} has an unknown component type", what));
        const size_t element = static_cast<size_t>(size) * static_cast<size_t>(components);
        // A stride of 0 means tightly packed: three floats then lie 12 bytes apart. A longer
        // stride steps over other attributes interleaved in the same view.
        const size_t stride = view.byteStride != 0 ? view.byteStride : element;
        if (stride < element)
            Fail(fmt::format("{} has a stride shorter than its elements", what));
        // Written as a subtraction after the first comparison, so that a huge offset and length
        // from the file cannot wrap round in a sum.
        if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
            Fail(fmt::format("buffer view {} reaches past its buffer", viewIndex));
        if (count > 0) {
            const size_t limit = view.byteLength;
            // The last element needs only its own bytes and not a whole stride: 3 elements of 12
            // bytes with stride 16 take 2 * 16 + 12 = 44. The division comes first, so that the
            // product after it cannot overflow.
            if (offset > limit || (count - 1) > (limit - offset) / stride ||
                (count - 1) * stride + element > limit - offset)
                Fail(fmt::format("{} reaches past buffer view {}", what, viewIndex));
        }
        return {buffer.data() + view.byteOffset + offset, stride};
    }

    std::pair<const std::uint8_t*, size_t> View(const tinygltf::Accessor& a, int components) const
    {
        return Bytes(a.bufferView, a.byteOffset, a.count, a.componentType, components, "an accessor");
    }

    static float Component(const std::uint8_t* p, int type, int c, bool normalized)
    {
        // Reads component `c` of the element at `p` as a float. The caller must have had the range
        // checked by Bytes, as nothing is tested here.
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                std::memcpy(&f, p + c * 4, 4);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
                const float v = p[c];
                return normalized ? v / 255.0f : v;
            }
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const float v = static_cast<std::int8_t>(p[c]);
                // A signed byte reaches from -128 to 127, so -128 / 127 would give -1.008; the
                // lower clamp makes both -128 and -127 come out as -1. The 16-bit case below works
                // in the same way.
                return normalized ? std::max(v / 127.0f, -1.0f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t s;
                std::memcpy(&s, p + c * 2, 2);
                return normalized ? s / 65535.0f : static_cast<float>(s);
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t s;
                std::memcpy(&s, p + c * 2, 2);
                return normalized ? std::max(s / 32767.0f, -1.0f) : static_cast<float>(s);
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                std::uint32_t u;
                std::memcpy(&u, p + c * 4, 4);
                return static_cast<float>(u);
            }
            default:
                return 0.0f;
        }
    }

    void ApplySparse(const tinygltf::Accessor& a, int components, std::vector<float>& out) const
    {
        // A sparse accessor holds a short list of element numbers and a second list with the new
        // values of those elements. The values use the accessor's own component type, while the
        // numbers have a type of their own.
        const auto& s = a.sparse;
        const size_t count = static_cast<size_t>(std::max(s.count, 0));
        const auto [indexData, indexStride] = Bytes(s.indices.bufferView, static_cast<size_t>(s.indices.byteOffset),
                                                    count, s.indices.componentType, 1, "a sparse index list");
        // Both lists are checked for their whole length before the first element is changed.
        const auto [valueData, valueStride] = Bytes(s.values.bufferView, static_cast<size_t>(s.values.byteOffset),
                                                    count, a.componentType, components, "a sparse value list");
        for (size_t i = 0; i < count; ++i) {
            const std::uint32_t target =
                static_cast<std::uint32_t>(Component(indexData + i * indexStride, s.indices.componentType, 0, false));
            if (target >= a.count)
                Fail("a sparse index lies past its accessor");
            // An element starts at target * components: element 5 of a three-component accessor
            // fills the floats 15 to 17.
            for (int c = 0; c < components; ++c)
                out[target * components + c] = Component(valueData + i * valueStride, a.componentType, c, a.normalized);
        }
    }

    // Both are held by reference, so the model and the name have to outlive the reader. In Convert
    // they are the caller's arguments and do.
    const tinygltf::Model& _model;
    const std::string& _name;
    std::string _warnings;
    size_t _bufferBytes = 0;  ///< Of all the model's buffers.
};

std::shared_ptr<Texture> MakeTexture(const tinygltf::Model& model, const tinygltf::Texture& t, const Reader& reader)
{
    // Turns a glTF texture, which is a picture plus an optional sampler, into an engine texture.
    // Two textures that share a picture each get their own copy of its pixels.
    if (t.source < 0 || static_cast<size_t>(t.source) >= model.images.size())
        reader.Fail("a texture refers to a picture that does not exist");
    const tinygltf::Image& src = model.images[static_cast<size_t>(t.source)];
    const std::string label = !src.name.empty() ? src.name : src.uri;
    // No pixels means the picture was not decoded. The loader's warnings are added to the message,
    // as they may hold the reason.
    if (src.image.empty())
        reader.Fail(fmt::format("picture '{}' cannot be read{}{}", label, reader.Warnings().empty() ? "" : ": ",
                                reader.Warnings()));
    // The loop below reads one byte per channel, so other depths are refused rather than misread.
    if (src.width <= 0 || src.height <= 0 || src.component < 1 || src.component > 4 || src.bits != 8)
        reader.Fail(fmt::format("picture '{}' is not 8-bit", src.name));
    const size_t pixels = static_cast<size_t>(src.width) * static_cast<size_t>(src.height);
    // The size is computed from the header values and compared with the bytes that are there,
    // since the loop trusts width, height and component.
    if (src.image.size() < pixels * static_cast<size_t>(src.component))
        reader.Fail(fmt::format("picture '{}' is truncated", src.name));
    Image image(src.width, src.height);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            // Rows are packed without padding: at x 1, y 2 of a 4 wide RGB picture the pixel
            // starts at byte (2 * 4 + 1) * 3 = 27.
            const unsigned char* p = &src.image[(static_cast<size_t>(y) * src.width + x) * src.component];
            // Starts as an opaque grey of the first channel. That is complete for one channel;
            // with two the second becomes alpha, and with three or four the whole colour is
            // replaced.
            glm::vec4 c(p[0] / 255.0f);
            c.w = 1.0f;
            if (src.component >= 3)
                c = glm::vec4(p[0], p[1], p[2], src.component == 4 ? p[3] : 255) / 255.0f;
            else if (src.component == 2)
                c.w = p[1] / 255.0f;
            // Stores the rows bottom up: row 0 of a 4 high picture goes to row 3. MakeMesh turns v
            // round to match, so the two must change together.
            image.Set(x, src.height - 1 - y, c);
        }
    auto texture = std::make_shared<Texture>(std::move(image), true);
    texture->SetName(src.name.empty() ? src.uri : src.name);
    // Without a sampler the texture keeps its own default filter and wrap mode.
    if (t.sampler >= 0 && static_cast<size_t>(t.sampler) < model.samplers.size()) {
        const tinygltf::Sampler& s = model.samplers[static_cast<size_t>(t.sampler)];
        // Nearest magnification is looked at first and wins over a trilinear minification filter.
        if (s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST)
            texture->SetFilter(FilterMode::Point);
        else if (s.minFilter == TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR)
            texture->SetFilter(FilterMode::Trilinear);
        if (s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE)
            texture->SetWrap(WrapMode::Clamp);
        else if (s.wrapS == TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT)
            texture->SetWrap(WrapMode::Mirror);
    }
    return texture;
}

std::shared_ptr<Material> MakeMaterial(const tinygltf::Material& m,
                                       const std::vector<std::shared_ptr<Texture>>& textures)
{
    // Maps glTF's metallic-roughness description onto the engine's shader properties. The textures
    // must be in the order of the file, as they are picked by their glTF index.
    const bool unlit = m.extensions.count("KHR_materials_unlit") > 0;
    auto material = std::make_shared<Material>(unlit ? Shaders::Unlit : Shaders::Standard);
    material->SetName(m.name);
    const auto& pbr = m.pbrMetallicRoughness;
    glm::vec4 colour(1.0f);
    // Bounded by both sizes, so a factor with fewer than four numbers leaves the remaining
    // channels at 1.
    for (size_t i = 0; i < 4 && i < pbr.baseColorFactor.size(); ++i)
        colour[static_cast<int>(i)] = static_cast<float>(pbr.baseColorFactor[i]);
    material->SetColor(colour);
    const int t = pbr.baseColorTexture.index;
    // An index of -1 stands for no texture and leaves only the colour.
    if (t >= 0 && static_cast<size_t>(t) < textures.size())
        material->SetMainTexture(textures[static_cast<size_t>(t)]);
    // Roughness is turned into its opposite and halved: 0 gives 0.5, 0.4 gives 0.3 and 1 gives 0.
    material->SetFloat("_Glossiness", std::clamp(1.0f - static_cast<float>(pbr.roughnessFactor), 0.0f, 1.0f) * 0.5f);
    material->SetFloat("_Metallic", static_cast<float>(pbr.metallicFactor));
    // Any other mode counts as opaque and keeps the render queue the material was made with. A
    // masked material needs the keyword as well as the cutoff.
    if (m.alphaMode == "BLEND") {
        material->SetRenderQueue(RenderQueue::Transparent);
    } else if (m.alphaMode == "MASK") {
        material->EnableKeyword("_ALPHATEST_ON");
        material->SetFloat("_Cutoff", static_cast<float>(m.alphaCutoff));
        material->SetRenderQueue(RenderQueue::AlphaTest);
    }
    // Double-sided surfaces must show their back faces, so culling is turned off.
    if (m.doubleSided)
        material->SetInt("_Cull", 0);
    glm::vec4 emission(0.0f, 0.0f, 0.0f, 1.0f);
    for (size_t i = 0; i < 3 && i < m.emissiveFactor.size(); ++i)
        emission[static_cast<int>(i)] = static_cast<float>(m.emissiveFactor[i]);
    // Black emission adds no light, so the keyword is left off for it.
    if (emission.x > 0.0f || emission.y > 0.0f || emission.z > 0.0f) {
        material->SetColor("_EmissionColor", emission);
        material->EnableKeyword("_EMISSION");
    }
    return material;
}

std::vector<std::string> TargetNames(const tinygltf::Mesh& mesh)
{
    // Blend shape names are found by convention in the mesh's extras. An entry that is not a
    // string becomes an empty one instead of being skipped, so that the names after it stay with
    // their shapes; MakeMesh replaces empty names.
    std::vector<std::string> names;
    if (mesh.extras.IsObject() && mesh.extras.Has("targetNames")) {
        const tinygltf::Value& list = mesh.extras.Get("targetNames");
        if (list.IsArray())
            for (size_t i = 0; i < list.ArrayLen(); ++i)
                names.push_back(list.Get(static_cast<int>(i)).IsString()
                                    ? list.Get(static_cast<int>(i)).Get<std::string>()
                                    : std::string());
    }
    return names;
}

std::vector<glm::vec3> Vec3s(const std::vector<float>& f)
{
    // Used for positions, normals and blend shape deltas alike. A mirror keeps lengths and angles,
    // so directions turn the same way as points and need no separate treatment.
    std::vector<glm::vec3> out(f.size() / 3);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = Mirror(glm::vec3(f[i * 3], f[i * 3 + 1], f[i * 3 + 2]));
    return out;
}

ModelMesh MakeMesh(const tinygltf::Model& model, const tinygltf::Mesh& src, const Reader& reader,
                   const std::vector<std::shared_ptr<Material>>& materials)
{
    // Merges the primitives of a glTF mesh into one engine mesh. Each drawn primitive appends its
    // vertices to these shared arrays and adds one sub-mesh and one material, so parts and
    // partMaterials keep the same length and order.
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colours, weights;
    std::vector<glm::u16vec4> joints;
    std::vector<std::vector<std::uint32_t>> parts;
    std::vector<BlendShape> shapes;
    std::vector<std::shared_ptr<Material>> partMaterials;
    // The arrays are padded for primitives that lack an attribute, so their size does not tell
    // whether the file had it. These flags do, and they decide below what is put on the mesh.
    bool anyNormals = false, anyUvs = false, anyColours = false, anySkin = false;
    const std::vector<std::string> names = TargetNames(src);

    for (const tinygltf::Primitive& prim : src.primitives) {
        // A negative mode means it was not given, and the default is triangles.
        const int mode = prim.mode < 0 ? TINYGLTF_MODE_TRIANGLES : prim.mode;
        if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
            mode != TINYGLTF_MODE_TRIANGLE_FAN)
            continue;  // Points and lines have no surface to draw.
        const auto attribute = [&](const char* name) {
            auto it = prim.attributes.find(name);
            return it == prim.attributes.end() ? -1 : it->second;
        };
        const int pos = attribute("POSITION");
        if (pos < 0)
            reader.Fail(fmt::format("mesh '{}' has a primitive without positions", src.name));
        const std::vector<glm::vec3> p = Vec3s(reader.Floats(pos, 3));
        // Where this primitive starts in the merged arrays. After a primitive of 100 vertices the
        // base is 100, and index 3 of the next one becomes 103.
        const size_t base = positions.size();
        const size_t n = p.size();
        // Indices are 32 bits wide, so the merged count has to fit as well, not just that of one
        // primitive.
        if (base + n > std::numeric_limits<std::uint32_t>::max())
            reader.Fail(fmt::format("mesh '{}' has too many vertices", src.name));
        positions.insert(positions.end(), p.begin(), p.end());
        // An attribute has to have one element per position. A shorter one would be read past its
        // end below, and a longer one would push the following primitives out of line.
        const auto sameCount = [&](int accessor, const char* what) {
            if (reader.Count(accessor) != n)
                reader.Fail(
                    fmt::format("mesh '{}' has {} {} for {} positions", src.name, reader.Count(accessor), what, n));
        };
        if (const int a = attribute("NORMAL"); a >= 0) {
            sameCount(a, "normals");
            const auto v = Vec3s(reader.Floats(a, 3));
            normals.resize(base);
            normals.insert(normals.end(), v.begin(), v.end());
            anyNormals = true;
        }
        // Fills in for a primitive without normals, so that the next one starts at the right
        // place. The filler is used when another primitive brought normals; otherwise the whole
        // array is dropped and the normals are calculated.
        normals.resize(base + n, glm::vec3(0, 1, 0));
        if (const int a = attribute("TEXCOORD_0"); a >= 0) {
            sameCount(a, "texture coordinates");
            const auto f = reader.Floats(a, 2);
            uvs.resize(base);
            // v is turned round, 0.25 to 0.75, because MakeTexture stores the pictures bottom up.
            for (size_t i = 0; i < n; ++i)
                uvs.emplace_back(f[i * 2], 1.0f - f[i * 2 + 1]);
            anyUvs = true;
        }
        uvs.resize(base + n, glm::vec2(0.0f));
        if (const int a = attribute("COLOR_0"); a >= 0) {
            // Has to come before the direct look into model.accessors: it goes through the reader,
            // which rejects an index that does not exist.
            sameCount(a, "colours");
            const int components = tinygltf::GetNumComponentsInType(
                static_cast<std::uint32_t>(model.accessors[static_cast<size_t>(a)].type));
            // Colours come with or without alpha, so the size is taken from the accessor. Alpha is
            // coverage and not light, so it skips the conversion to display values and is 1 when
            // missing.
            if (components != 3 && components != 4)
                reader.Fail(fmt::format("mesh '{}' has colours of {} components", src.name, components));
            const auto f = reader.Floats(a, components);
            colours.resize(base, glm::vec4(1.0f));
            for (size_t i = 0; i < n; ++i)
                colours.emplace_back(DisplayValue(f[i * components]), DisplayValue(f[i * components + 1]),
                                     DisplayValue(f[i * components + 2]),
                                     components == 4 ? f[i * components + 3] : 1.0f);
            anyColours = true;
        }
        colours.resize(base + n, glm::vec4(1.0f));
        const int ja = attribute("JOINTS_0"), wa = attribute("WEIGHTS_0");
        // True when exactly one of the two is present; neither is of use without the other.
        if ((ja >= 0) != (wa >= 0))
            reader.Fail(fmt::format("mesh '{}' has joints without weights or weights without joints", src.name));
        if (ja >= 0) {
            sameCount(ja, "joint sets");
            sameCount(wa, "weight sets");
            const auto j = reader.Joints(ja);
            const auto f = reader.Floats(wa, 4);
            joints.resize(base, glm::u16vec4(0));
            weights.resize(base, glm::vec4(1, 0, 0, 0));
            joints.insert(joints.end(), j.begin(), j.end());
            for (size_t i = 0; i < n; ++i)
                weights.emplace_back(f[i * 4], f[i * 4 + 1], f[i * 4 + 2], f[i * 4 + 3]);
            anySkin = true;
        }
        // Vertices of an unskinned primitive hang with their full weight on joint 0. This matters
        // when skinned and unskinned primitives share a mesh, as the bone arrays then cover all of
        // it.
        joints.resize(base + n, glm::u16vec4(0));
        weights.resize(base + n, glm::vec4(1, 0, 0, 0));

        std::vector<std::uint32_t> order;
        if (prim.indices >= 0) {
            order = reader.Indices(prim.indices, n);
        } else {
            // Without an index list the vertices are used in the order in which they are stored.
            order.resize(n);
            for (size_t i = 0; i < n; ++i)
                order[i] = static_cast<std::uint32_t>(i);
        }
        std::vector<std::uint32_t> tris;
        if (mode == TINYGLTF_MODE_TRIANGLES) {
            // Stops when fewer than three indices are left, so a leftover one or two at the end
            // are dropped.
            for (size_t i = 0; i + 2 < order.size(); i += 3)
                tris.insert(tris.end(), {order[i], order[i + 1], order[i + 2]});
        } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
            for (size_t i = 0; i + 2 < order.size(); ++i) {
                // Each further index of a strip makes a triangle with the two before it, which
                // flips the winding every time; swapping the first two on odd steps undoes that.
                // Indices 0 1 2 3 give (0, 1, 2) and (2, 1, 3).
                if (i % 2 == 0)
                    tris.insert(tris.end(), {order[i], order[i + 1], order[i + 2]});
                else
                    tris.insert(tris.end(), {order[i + 1], order[i], order[i + 2]});
            }
        } else {
            // In a fan the triangles share the first vertex: 0 1 2 3 gives (0, 1, 2) and (0, 2,
            // 3).
            for (size_t i = 1; i + 1 < order.size(); ++i)
                tris.insert(tris.end(), {order[0], order[i], order[i + 1]});
        }
        // Mirroring turns the winding: counter-clockwise fronts become clockwise ones.
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            std::swap(tris[i + 1], tris[i + 2]);
        // From the primitive's own numbering to that of the merged arrays.
        for (std::uint32_t& i : tris)
            i += static_cast<std::uint32_t>(base);
        parts.push_back(std::move(tris));
        // A primitive without a material gets a fresh Standard one, so that each sub-mesh has an
        // entry. An index past the list is an error.
        if (prim.material >= 0 && static_cast<size_t>(prim.material) < materials.size())
            partMaterials.push_back(materials[static_cast<size_t>(prim.material)]);
        else if (prim.material >= 0)
            reader.Fail(fmt::format("mesh '{}' refers to material {} that does not exist", src.name, prim.material));
        else
            partMaterials.push_back(std::make_shared<Material>(Shaders::Standard));

        // The first primitive with targets fixes how many shapes the mesh has. Shapes that the
        // file leaves unnamed are called shape0, shape1 and so on by their position.
        if (shapes.empty() && !prim.targets.empty()) {
            shapes.resize(prim.targets.size());
            for (size_t t = 0; t < shapes.size(); ++t)
                shapes[t].name = t < names.size() && !names[t].empty() ? names[t] : fmt::format("shape{}", t);
        }
        if (prim.targets.size() != shapes.size())
            reader.Fail(fmt::format("mesh '{}' has primitives with different blend shape counts", src.name));
        for (size_t t = 0; t < shapes.size(); ++t) {
            const auto& target = prim.targets[t];
            // A target may change normals only, so its position deltas start as zeros; dn stays
            // empty to tell that no normal deltas were given.
            std::vector<glm::vec3> dp(n, glm::vec3(0.0f)), dn;
            if (auto it = target.find("POSITION"); it != target.end()) {
                sameCount(it->second, "blend shape positions");
                dp = Vec3s(reader.Floats(it->second, 3));
            }
            if (auto it = target.find("NORMAL"); it != target.end()) {
                sameCount(it->second, "blend shape normals");
                dn = Vec3s(reader.Floats(it->second, 3));
            }
            BlendShape& shape = shapes[t];
            // Gives zero deltas to the vertices of earlier primitives that had no targets, so that
            // a delta and its vertex share an index.
            shape.deltaPositions.resize(base, glm::vec3(0.0f));
            shape.deltaPositions.insert(shape.deltaPositions.end(), dp.begin(), dp.end());
            // Normal deltas are optional. The array stays empty until a primitive brings some;
            // from then on earlier vertices are filled with zeros and later primitives add zeros
            // if they have none.
            if (!dn.empty() || !shape.deltaNormals.empty()) {
                shape.deltaNormals.resize(base, glm::vec3(0.0f));
                if (dn.empty())
                    dn.assign(n, glm::vec3(0.0f));
                shape.deltaNormals.insert(shape.deltaNormals.end(), dn.begin(), dn.end());
            }
        }
    }

    ModelMesh out;
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(src.name);
    mesh->SetVertices(std::move(positions));
    if (anyUvs)
        mesh->SetUvs(std::move(uvs));
    if (anyColours)
        mesh->SetColors(std::move(colours));
    if (anySkin)
        mesh->SetBoneWeights(std::move(joints), std::move(weights));
    // One sub-mesh at least, even if all primitives were points or lines and were skipped.
    mesh->SetSubMeshCount(static_cast<int>(std::max<size_t>(parts.size(), 1)));
    for (size_t i = 0; i < parts.size(); ++i)
        mesh->SetTriangles(std::move(parts[i]), static_cast<int>(i));
    // Done after the vertices and triangles are in place, because calculated normals are derived
    // from them.
    if (anyNormals)
        mesh->SetNormals(std::move(normals));
    else
        mesh->RecalculateNormals();
    for (BlendShape& shape : shapes) {
        if (!shape.deltaNormals.empty())
            shape.deltaNormals.resize(mesh->Vertices().size(), glm::vec3(0.0f));
        mesh->AddBlendShape(std::move(shape));
    }
    out.mesh = std::move(mesh);
    out.materials = std::move(partMaterials);
    return out;
}

}  // namespace gltf_loader

namespace gltf_loader {

void ReadNodes(const tinygltf::Model& model, const Reader& reader, ModelDescription& out)
{
    // Nodes keep their glTF index, as scenes, skins and animation channels refer to them by it.
    // The list gets its full size first and is not resized again, so references into it stay
    // valid.
    out.nodes.resize(model.nodes.size());
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const tinygltf::Node& src = model.nodes[i];
        ModelNode& node = out.nodes[i];
        node.name = src.name;
        // A node has either a matrix or separate translation, rotation and scale; the matrix is
        // taken apart, so that both end up in the same fields.
        if (src.matrix.size() == 16) {
            glm::mat4 m;
            // glTF and glm both store matrices column by column, so the numbers are copied
            // straight across.
            for (int k = 0; k < 16; ++k)
                glm::value_ptr(m)[k] = static_cast<float>(src.matrix[static_cast<size_t>(k)]);
            m = Mirror(m);
            glm::vec3 skew;
            glm::vec4 perspective;
            // Fails for a matrix that cannot be inverted, such as one with a zero scale. Skew and
            // perspective have no place in a node and are dropped.
            if (!glm::decompose(m, node.scale, node.rotation, node.position, skew, perspective))
                reader.Fail(fmt::format("node '{}' has a matrix that cannot be taken apart", src.name));
        } else {
            if (src.translation.size() == 3)
                node.position = Mirror(glm::vec3(src.translation[0], src.translation[1], src.translation[2]));
            // glTF stores x, y, z, w while the glm constructor takes w first. It is normalised
            // because rounded numbers in a file need not have unit length.
            if (src.rotation.size() == 4)
                node.rotation = Mirror(glm::normalize(
                    glm::quat(static_cast<float>(src.rotation[3]), static_cast<float>(src.rotation[0]),
                              static_cast<float>(src.rotation[1]), static_cast<float>(src.rotation[2]))));
            // The scale is not mirrored: two sign changes on the same axis cancel out.
            if (src.scale.size() == 3)
                node.scale = glm::vec3(src.scale[0], src.scale[1], src.scale[2]);
        }
        // The size is cast to int so that -1, for no mesh, passes. Compared as unsigned it would
        // be huge and fail. The skin test below depends on the same cast.
        if (src.mesh >= static_cast<int>(model.meshes.size()))
            reader.Fail(fmt::format("node '{}' refers to mesh {} that does not exist", src.name, src.mesh));
        if (src.skin >= static_cast<int>(model.skins.size()))
            reader.Fail(fmt::format("node '{}' refers to skin {} that does not exist", src.name, src.skin));
        node.mesh = src.mesh;
        node.skin = src.skin;
        // A node without weights of its own starts at its mesh's.
        const std::vector<double>& initialWeights =
            src.weights.empty() && src.mesh >= 0 ? model.meshes[static_cast<size_t>(src.mesh)].weights : src.weights;
        for (double w : initialWeights)
            node.weights.push_back(static_cast<float>(w));
        for (int child : src.children) {
            if (child < 0 || static_cast<size_t>(child) >= model.nodes.size())
                reader.Fail(fmt::format("node '{}' has child {} that does not exist", src.name, child));
            node.children.push_back(child);
        }
    }
    for (size_t i = 0; i < out.nodes.size(); ++i)
        for (int child : out.nodes[i].children) {
            // Parents are set in a second pass over the finished child lists. A parent that is
            // already set means two nodes claim the same child, and a node that lists itself is
            // refused too.
            ModelNode& c = out.nodes[static_cast<size_t>(child)];
            if (c.parent != -1 || child == static_cast<int>(i))
                reader.Fail(fmt::format("node {} has more than one parent", child));
            c.parent = static_cast<int>(i);
        }
    // With one parent each, a cycle shows as a walk up that never reaches a root.
    for (size_t i = 0; i < out.nodes.size(); ++i) {
        int at = static_cast<int>(i);
        for (size_t steps = 0; at >= 0; ++steps) {
            // A walk up through n nodes reaches a root after n steps at most, so a longer one must
            // be going round in circles.
            if (steps > out.nodes.size())
                reader.Fail("the node hierarchy has a cycle");
            at = out.nodes[static_cast<size_t>(at)].parent;
        }
    }
    // A file without a default scene uses its first one. If there is no such scene, the nodes
    // without a parent become the roots.
    const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (static_cast<size_t>(scene) < model.scenes.size()) {
        for (int root : model.scenes[static_cast<size_t>(scene)].nodes) {
            if (root < 0 || static_cast<size_t>(root) >= out.nodes.size())
                reader.Fail(fmt::format("the scene refers to node {} that does not exist", root));
            out.roots.push_back(root);
        }
    } else {
        for (size_t i = 0; i < out.nodes.size(); ++i)
            if (out.nodes[i].parent < 0)
                out.roots.push_back(static_cast<int>(i));
    }
}

void ReadSkins(const tinygltf::Model& model, const Reader& reader, ModelDescription& out)
{
    // Needs the nodes and meshes to be there already: joints are node numbers, and the second half
    // checks the meshes against their skins.
    for (const tinygltf::Skin& src : model.skins) {
        ModelSkin skin;
        skin.name = src.name;
        skin.skeleton = src.skeleton;
        if (src.joints.size() > 64)
            reader.Fail(fmt::format("skin '{}' has {} joints; at most 64 are drawn", src.name, src.joints.size()));
        for (int j : src.joints) {
            if (j < 0 || static_cast<size_t>(j) >= out.nodes.size())
                reader.Fail(fmt::format("skin '{}' refers to node {} that does not exist", src.name, j));
            skin.joints.push_back(j);
        }
        // Identity is what glTF prescribes for a skin that gives no matrices of its own.
        skin.inverseBindMatrices.assign(skin.joints.size(), glm::mat4(1.0f));
        if (src.inverseBindMatrices >= 0) {
            const std::vector<float> f = reader.Floats(src.inverseBindMatrices, 16);
            // More matrices than joints are accepted and the surplus is ignored; fewer would leave
            // the loop reading past the end.
            if (f.size() / 16 < skin.joints.size())
                reader.Fail(fmt::format("skin '{}' has fewer bind matrices than joints", src.name));
            // Mirrored like the vertices and nodes, so that a bind matrix takes a mirrored vertex
            // into the mirrored space of its joint.
            for (size_t j = 0; j < skin.joints.size(); ++j)
                skin.inverseBindMatrices[j] = Mirror(glm::make_mat4(&f[j * 16]));
        }
        out.skins.push_back(std::move(skin));
    }
    for (const ModelNode& node : out.nodes) {
        // Mesh and skin meet only in a node, so this is the first point at which vertex joints can
        // be compared with the skin. ReadNodes has already checked both numbers.
        if (node.mesh < 0 || node.skin < 0)
            continue;
        Mesh& mesh = *out.meshes[static_cast<size_t>(node.mesh)].mesh;
        const ModelSkin& skin = out.skins[static_cast<size_t>(node.skin)];
        const size_t joints = skin.joints.size();
        // The first node that skins the mesh supplies the bind poses; further nodes with the same
        // mesh leave them as they are.
        if (mesh.BindPoses().empty())
            mesh.SetBindPoses(skin.inverseBindMatrices);
        // Looks at all four joints of a vertex, whatever their weights: with 20 joints the numbers
        // 0 to 19 pass.
        for (const glm::u16vec4& j : mesh.BoneIndices())
            for (int c = 0; c < 4; ++c)
                if (j[c] >= joints)
                    reader.Fail(fmt::format("mesh '{}' uses joint {} of a skin with {}", mesh.Name(), j[c], joints));
    }
}

void ReadClips(const tinygltf::Model& model, const Reader& reader, ModelDescription& out)
{
    for (const tinygltf::Animation& src : model.animations) {
        AnimationClipData clip;
        clip.name = src.name;
        for (const tinygltf::AnimationSampler& s : src.samplers) {
            AnimationSampler sampler;
            // Samplers are read first, with the values still as in the file. What they mean is not
            // known until a channel uses them, so checking their count and mirroring them wait for
            // the loop below.
            sampler.times = reader.Floats(s.input, 1);
            // Equal neighbouring times are accepted; a time that goes back is not.
            for (size_t i = 1; i < sampler.times.size(); ++i)
                if (sampler.times[i] < sampler.times[i - 1])
                    reader.Fail(fmt::format("clip '{}' has key times out of order", src.name));
            sampler.interpolation = s.interpolation == "STEP"          ? Interpolation::Step
                                    : s.interpolation == "CUBICSPLINE" ? Interpolation::CubicSpline
                                                                       : Interpolation::Linear;
            // Checked here because the next statement looks into model.accessors directly to learn
            // the number of components.
            if (s.output < 0 || static_cast<size_t>(s.output) >= model.accessors.size())
                reader.Fail(fmt::format("clip '{}' has a sampler without values", src.name));
            const int components = tinygltf::GetNumComponentsInType(
                static_cast<std::uint32_t>(model.accessors[static_cast<size_t>(s.output)].type));
            sampler.values = reader.Floats(s.output, components);
            // The times are in order, so the last is the greatest; the clip lasts as long as its
            // longest sampler.
            if (!sampler.times.empty())
                clip.duration = std::max(clip.duration, sampler.times.back());
            clip.samplers.push_back(std::move(sampler));
        }
        for (const tinygltf::AnimationChannel& c : src.channels) {
            AnimationChannel channel;
            channel.node = c.target_node;
            channel.sampler = c.sampler;
            if (channel.node < 0 || static_cast<size_t>(channel.node) >= out.nodes.size())
                reader.Fail(fmt::format("clip '{}' animates node {} that does not exist", src.name, c.target_node));
            if (channel.sampler < 0 || static_cast<size_t>(channel.sampler) >= clip.samplers.size())
                reader.Fail(fmt::format("clip '{}' refers to sampler {} that does not exist", src.name, c.sampler));
            // A reference, because the values are changed in place for all channels that share the
            // sampler.
            AnimationSampler& sampler = clip.samplers[static_cast<size_t>(channel.sampler)];
            int expected = 0;
            if (c.target_path == "translation") {
                channel.path = AnimationPath::Translation;
                expected = 3;
            } else if (c.target_path == "rotation") {
                channel.path = AnimationPath::Rotation;
                expected = 4;
            } else if (c.target_path == "scale") {
                channel.path = AnimationPath::Scale;
                expected = 3;
            } else if (c.target_path == "weights") {
                channel.path = AnimationPath::Weights;
                const int mesh = out.nodes[static_cast<size_t>(channel.node)].mesh;
                // One weight per blend shape. This is why the meshes have to be built before the
                // clips.
                expected = mesh >= 0 ? out.meshes[static_cast<size_t>(mesh)].mesh->BlendShapeCount() : 0;
                if (expected == 0)
                    reader.Fail(fmt::format("clip '{}' animates weights of a node without blend shapes", src.name));
            } else {
                // A channel with an unknown target is left out, and the rest of the clip still
                // loads.
                continue;
            }
            // A cubic spline has three entries per key: in-tangent, value and out-tangent. Two
            // rotation keys then need 2 * 3 * 4 = 24 floats, against 8 with linear steps.
            const size_t keys = sampler.times.size() * (sampler.interpolation == Interpolation::CubicSpline ? 3 : 1);
            // Zero marks a sampler that no channel has used yet. Setting it below makes the
            // mirroring happen once; a second channel on the same sampler would otherwise turn the
            // values back.
            if (sampler.components == 0) {
                // Weights arrive as one scalar per shape and key; the rest as whole vectors.
                if (sampler.values.size() != keys * static_cast<size_t>(expected))
                    reader.Fail(
                        fmt::format("clip '{}' has {} values for {} keys", src.name, sampler.values.size(), keys));
                sampler.components = expected;
                // The same sign changes as in Mirror, made on the flat array: z of a translation,
                // x and y of a rotation, whose w comes last here. Spline tangents are covered too,
                // as they lie in the same array. Scales and weights need no change.
                if (channel.path == AnimationPath::Translation)
                    for (size_t i = 0; i + 2 < sampler.values.size(); i += 3)
                        sampler.values[i + 2] = -sampler.values[i + 2];
                else if (channel.path == AnimationPath::Rotation)
                    for (size_t i = 0; i + 3 < sampler.values.size(); i += 4) {
                        sampler.values[i] = -sampler.values[i];
                        sampler.values[i + 1] = -sampler.values[i + 1];
                    }
            } else if (sampler.components != expected) {
                reader.Fail(fmt::format("clip '{}' shares a sampler between different kinds of channel", src.name));
            }
            clip.channels.push_back(channel);
        }
        out.clips.push_back(std::move(clip));
    }
}

bool ReadInside(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user)
{
    // A model may only read files inside its own folder.
    const auto& folder = *static_cast<const std::filesystem::path*>(user);
    // Parse passes the folder as user data. An empty one stands for a model read from memory,
    // which has no folder to look in.
    if (folder.empty()) {
        if (err)
            *err += "a model read from memory cannot refer to other files: " + path + "\n";
        return false;
    }
    std::error_code ec;
    // Both paths are resolved, with ".." and links followed as far as they exist, before they are
    // compared. With the folder models/ship, models/ship/../other.bin comes out as ../other.bin
    // and is refused.
    const auto real = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
    const auto base = std::filesystem::weakly_canonical(folder, ec);
    const auto rel = real.lexically_relative(base);
    // An empty result means that no relative path leads from the folder to the file, for instance
    // on another drive.
    if (ec || rel.empty() || *rel.begin() == "..") {
        if (err)
            *err += "refers to a file outside its folder: " + path + "\n";
        return false;
    }
    return tinygltf::ReadWholeFile(out, err, path, nullptr);
}

ModelDescription Convert(const tinygltf::Model& model, const std::string& name, const std::string& warnings)
{
    const Reader reader(model, name, warnings);
    // Accepts each 2.x version and refuses 1.x, whose layout differs.
    if (!model.asset.version.starts_with("2."))
        reader.Fail(fmt::format("a glTF {} file; only version 2 is read", model.asset.version));
    // Looks at required extensions only. One that is merely used is optional by definition, and
    // the model loads without it.
    for (const std::string& extension : model.extensionsRequired)
        if (extension != "KHR_materials_unlit")
            reader.Fail(fmt::format("it needs the extension {}, which is not read", extension));
    ModelDescription out;
    out.source = name;
    // One entry per glTF entry and in the same order in these three lists, so that glTF indices
    // can be used on them directly. Materials take textures and meshes take materials, which fixes
    // the order of the loops.
    for (const tinygltf::Texture& t : model.textures)
        out.textures.push_back(MakeTexture(model, t, reader));
    for (const tinygltf::Material& m : model.materials)
        out.materials.push_back(MakeMaterial(m, out.textures));
    for (const tinygltf::Mesh& m : model.meshes)
        out.meshes.push_back(MakeMesh(model, m, reader, out.materials));
    ReadNodes(model, reader, out);
    ReadSkins(model, reader, out);
    // Comes after the nodes and meshes, since it checks its targets against both.
    ReadClips(model, reader, out);
    return out;
}

ModelDescription Parse(std::span<const std::uint8_t> bytes, const std::string& name,
                       const std::filesystem::path& folder)
{
    if (bytes.empty())
        throw AssetLoadError(name, "the file is empty");
    // The loader takes the length as an unsigned int, and the casts below would cut off a longer
    // one.
    if (bytes.size() > std::numeric_limits<unsigned int>::max())
        throw AssetLoadError(name, "the file is too large");
    tinygltf::TinyGLTF loader;
    tinygltf::FsCallbacks fs{};
    fs.FileExists = tinygltf::FileExists;
    fs.ExpandFilePath = tinygltf::ExpandFilePath;
    // Our own reader takes the place of the library's, so files named by the model pass the folder
    // check in ReadInside.
    fs.ReadWholeFile = ReadInside;
    fs.WriteWholeFile = tinygltf::WriteWholeFile;
    // Only the address is stored, so `folder` has to live until loading ends. The cast is needed
    // because user data is a plain void pointer; ReadInside reads it as const.
    fs.user_data = const_cast<std::filesystem::path*>(&folder);
    loader.SetFsCallbacks(fs);
    tinygltf::Model model;
    std::string error, warning;
    bool ok = false;
    // Binary files start with these four letters; anything else is handed over as JSON text,
    // whatever the file is called.
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    // The header has 12 bytes: the letters, the version and the length. The version is
    // little-endian, so 2 is stored as the bytes 2 0 0 0.
    if (binary && (bytes.size() < 12 || bytes[4] != 2 || bytes[5] != 0 || bytes[6] != 0 || bytes[7] != 0))
        throw AssetLoadError(name, "not a version 2 binary glTF file");
    try {
        if (binary)
            ok = loader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(),
                                             static_cast<unsigned int>(bytes.size()), folder.string());
        else
            ok = loader.LoadASCIIFromString(&model, &error, &warning, reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<unsigned int>(bytes.size()), folder.string());
    } catch (const std::exception& e) {
        // Callers then meet one type of exception with the model's name in it, whether the library
        // throws or returns an error.
        throw AssetLoadError(name, e.what());
    }
    if (!ok) {
        while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
            error.pop_back();
        throw AssetLoadError(name, error.empty() ? "not a glTF model" : error);
    }
    // Loading can succeed with warnings, for instance about a picture. They are passed on so that
    // a later failure can quote them.
    return Convert(model, name, warning);
}

}  // namespace gltf_loader

ModelDescription LoadModel(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw AssetLoadError(path, "the file cannot be opened");
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A bare file name has no parent path and would give an empty folder, which ReadInside takes
    // for a model from memory. "." keeps files next to the model readable.
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    return gltf_loader::Parse(bytes, path, folder);
}

ModelDescription LoadModelFromMemory(std::span<const std::uint8_t> bytes, const std::string& name)
{
    // The empty folder makes ReadInside refuse references to other files, so the model has to
    // carry its data within itself.
    return gltf_loader::Parse(bytes, name, std::filesystem::path());
}

}  // namespace Engine
