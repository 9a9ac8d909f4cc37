/*
 * Tests the loading of glTF models and PNG pictures, from right results to damaged or oversized
 * input. Most model tests start from one small triangle, alter its JSON, build the bytes and load
 * them from memory. Expected values are worked out in glTF's frame and then mirrored in z, which
 * is how the engine's frame differs. Failure tests expect an AssetLoadError that names the file,
 * and the picture tests also check that size is judged before pixels are decoded. The last test
 * draws the triangle to confirm which side is its front.
 */
#include "glb_builder.h"
#include "render_fixture.h"

#include "engine/render/model.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_error.h"
#include "engine/render/texture.h"
#include "support/game_content.h"
#include "support/scratch_folder.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace RenderTest {

namespace gltf_loader_test {

// Takes a point from glTF's right-handed frame to the engine's left-handed one. Applying it twice
// gives the point back.
glm::vec3 Mirror(const glm::vec3& v)
{
    return {v.x, v.y, -v.z};
}

bool Close(const glm::mat4& a, const glm::mat4& b, float eps = 1e-4f)
{
    // Compares element by element, so eps bounds each matrix entry separately and not an overall
    // distance.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > eps)
                return false;
    return true;
}

// A triangle facing glTF's +z (towards a glTF viewer in front), with a blend shape named "Smile".
GlbBuilder Triangle()
{
    // The order of these calls fixes the accessor numbers: 0 positions, 1 normals, 2 indices, 3
    // blend shape offsets. Later tests change accessors 0 and 3 by number, so a new accessor
    // belongs at the end.
    GlbBuilder b;
    const int pos = b.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
    const int nrm = b.AddFloats({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
    const int idx = b.AddIndices({0, 1, 2});
    // Only the second vertex moves, by 0.5 along +z, so the loaded offset shows whether blend
    // shapes are mirrored too.
    const int smile = b.AddFloats({0, 0, 0, 0, 0, 0.5f, 0, 0, 0}, "VEC3");
    b.json["meshes"] = {{{"name", "Tri"},
                         {"primitives",
                          {{{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}}},
                            {"indices", idx},
                            {"targets", {{{"POSITION", smile}}}}}}},
                         {"extras", {{"targetNames", {"Smile"}}}}}};
    b.json["nodes"] = {{{"name", "Tri"}, {"mesh", 0}}};
    b.json["scenes"] = {{{"nodes", {0}}}};
    b.json["scene"] = 0;
    return b;
}

}  // namespace gltf_loader_test

TEST(GltfLoader, MirrorsNodesConsistentlyWithTheirMeshes)
{
    GlbBuilder b = gltf_loader_test::Triangle();
    // A parent with translation, rotation and scale, and a child given as a matrix.
    const glm::quat r = glm::angleAxis(glm::radians(40.0f), glm::normalize(glm::vec3(1, 1, 0)));
    glm::mat4 childMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, -1, 2)) *
                            glm::mat4_cast(glm::angleAxis(glm::radians(-70.0f), glm::vec3(0, 0, 1)));
    // glTF stores matrices column by column, as glm does, so the sixteen values are copied without
    // transposing.
    std::vector<double> flat(glm::value_ptr(childMatrix), glm::value_ptr(childMatrix) + 16);
    b.json["nodes"] = {{{"name", "Parent"},
                        {"translation", {1, 2, 3}},
                        {"rotation", {r.x, r.y, r.z, r.w}},
                        {"scale", {1, 2, 0.5}},
                        {"children", {1}}},
                       {{"name", "Child"}, {"matrix", flat}, {"mesh", 0}}};
    const auto bytes = b.Build();
    const Engine::ModelDescription model = Engine::LoadModelFromMemory(bytes, "nodes.glb");

    // Uneven scale above a rotated child gives a shear, so a loader that mirrored only positions,
    // or only one of the two nodes, would miss the expected points.
    const glm::mat4 parentGltf = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)) * glm::mat4_cast(r) *
                                 glm::scale(glm::mat4(1.0f), glm::vec3(1, 2, 0.5f));
    const int child = model.FindNode("Child");
    ASSERT_EQ(child, 1);
    EXPECT_EQ(model.nodes[static_cast<size_t>(child)].parent, 0);
    EXPECT_EQ(model.roots, std::vector<int>{0});
    EXPECT_EQ(model.nodes[0].position, glm::vec3(1, 2, -3));
    const auto& mesh = *model.meshes[0].mesh;
    const glm::vec3 gltfVertices[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (int i = 0; i < 3; ++i) {
        // The expected point is placed entirely in glTF's frame and mirrored last, whereas the
        // actual one uses a mirrored vertex and mirrored nodes. They agree only if mesh and nodes
        // are mirrored in the same way.
        const glm::vec3 expected =
            gltf_loader_test::Mirror(glm::vec3(parentGltf * childMatrix * glm::vec4(gltfVertices[i], 1)));
        const glm::vec3 actual =
            glm::vec3(model.NodeToModel(child) * glm::vec4(mesh.Vertices()[static_cast<size_t>(i)], 1));
        EXPECT_NEAR(glm::length(actual - expected), 0.0f, 1e-4f) << "vertex " << i;
    }
}

/// Vertex colours are stored linear, as glTF defines them, and kept as the display colours they stand for: the
/// gun-metal grey of the weapons (46 of 255) must not turn into the near-black 0.027 that its linear value reads as.
TEST(GltfLoader, VertexColoursAreKeptAsTheDisplayColoursTheyStandFor)
{
    GlbBuilder b = gltf_loader_test::Triangle();
    // The sRGB curve from display to linear: 46/255 is 0.180, and ((0.180 + 0.055) / 1.055) to the
    // power 2.4 is about 0.027. Loading has to undo exactly this.
    const float gunMetal = std::pow((46.0f / 255.0f + 0.055f) / 1.055f, 2.4f);
    const int colours =
        b.AddFloats({gunMetal, gunMetal, gunMetal, 1, 0.5f, 0.5f, 0.5f, 0.25f, 0, 0.002f, 1, 1}, "VEC4");
    b.json["meshes"][0]["primitives"][0]["attributes"]["COLOR_0"] = colours;
    const auto bytes = b.Build();
    const Engine::ModelDescription model = Engine::LoadModelFromMemory(bytes, "coloured.glb");
    const std::vector<glm::vec4>& loaded = model.meshes[0].mesh->Colors();
    ASSERT_EQ(loaded.size(), 3u);
    struct Case {
        glm::vec4 expected;
    };
    // Linear 0.5 becomes 1.055 x 0.5^(1/2.4) - 0.055 = 0.7354. The value 0.002 is below the
    // curve's bend, where the conversion is a plain factor of 12.92.
    const Case cases[] = {{{46.0f / 255.0f, 46.0f / 255.0f, 46.0f / 255.0f, 1}},
                          {{0.7354f, 0.7354f, 0.7354f, 0.25f}},  // alpha is no colour and stays as it is
                          {{0.0f, 0.002f * 12.92f, 1, 1}}};      // the straight part near black
    for (size_t i = 0; i < 3; ++i)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(loaded[i][c], cases[i].expected[c], 2e-3f) << "vertex " << i << " channel " << c;
}

TEST(GltfLoader, TurnsWindingSoFrontsFaceTheirNormals)
{
    const auto bytes = gltf_loader_test::Triangle().Build();
    const Engine::ModelDescription model = Engine::LoadModelFromMemory(bytes, "tri.glb");
    const auto& mesh = *model.meshes[0].mesh;
    const auto& t = mesh.Triangles(0);
    ASSERT_EQ(t.size(), 3u);
    const auto& p = mesh.Vertices();
    // Clockwise fronts: (b - a) x (c - a) points out of the front in our frame.
    const glm::vec3 face = glm::cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]);
    EXPECT_EQ(mesh.Normals()[0], glm::vec3(0, 0, -1));
    EXPECT_GT(glm::dot(face, mesh.Normals()[0]), 0.0f);
    EXPECT_EQ(mesh.GetBlendShapeIndex("Smile"), 0);
    EXPECT_EQ(mesh.GetBlendShapeIndex("Frown"), -1);
    // The offset of +0.5 in glTF must arrive as -0.5, or the shape would push the surface the
    // wrong way.
    EXPECT_EQ(mesh.GetBlendShape(0).deltaPositions[1], glm::vec3(0, 0, -0.5f));
}

TEST(GltfLoader, SkinBindPosesMatchTheMirroredJoints)
{
    GlbBuilder b = gltf_loader_test::Triangle();
    const glm::quat spin = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(0.3f, 1, 0.2f)));
    const glm::mat4 hips = glm::translate(glm::mat4(1.0f), glm::vec3(0, 1, 0.5f));
    // The spine's matrix includes that of the hips, because it is a child of them. It must match
    // the node values written below, or the bind poses would not fit the skeleton.
    const glm::mat4 spine = hips * glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.5f, 0.2f)) * glm::mat4_cast(spin);
    std::vector<float> ibm;
    // The inverse matrices follow the order of the skin's joint list, hips and then spine, which
    // is how glTF pairs them.
    for (const glm::mat4& m : {glm::inverse(hips), glm::inverse(spine)})
        ibm.insert(ibm.end(), glm::value_ptr(m), glm::value_ptr(m) + 16);
    const int ibmAccessor = b.AddFloats(ibm, "MAT4");
    // Joint numbers index the skin's joint list and not the nodes: 0 is the hips at node 1, and 1
    // is the spine at node 2.
    const int joints = b.AddJoints({0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0});
    const int weights = b.AddFloats({0.5f, 0.5f, 0, 0, 1, 0, 0, 0, 0.25f, 0.75f, 0, 0}, "VEC4");
    b.json["meshes"][0]["primitives"][0]["attributes"]["JOINTS_0"] = joints;
    b.json["meshes"][0]["primitives"][0]["attributes"]["WEIGHTS_0"] = weights;
    b.json["nodes"] = {
        {{"name", "Body"}, {"mesh", 0}, {"skin", 0}},
        {{"name", "Hips"}, {"translation", {0, 1, 0.5}}, {"children", {2}}},
        {{"name", "Spine"}, {"translation", {0, 0.5, 0.2}}, {"rotation", {spin.x, spin.y, spin.z, spin.w}}}};
    b.json["skins"] = {{{"joints", {1, 2}}, {"inverseBindMatrices", ibmAccessor}, {"skeleton", 1}}};
    const int times = b.AddFloats({0, 1}, "SCALAR");
    // Two keys of three values each: the hips stay at y = 1 while z goes from 0.5 to 2, so the
    // mirrored track must hold -0.5 and -2 at places 2 and 5.
    const int moves = b.AddFloats({0, 1, 0.5f, 0, 1, 2}, "VEC3");
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const int turns = b.AddFloats({0, 0, 0, 1, turn.x, turn.y, turn.z, turn.w}, "VEC4");
    b.json["animations"] = {
        {{"name", "Walk"},
         {"samplers", {{{"input", times}, {"output", moves}}, {{"input", times}, {"output", turns}}}},
         {"channels",
          {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}},
           {{"sampler", 1}, {"target", {{"node", 2}, {"path", "rotation"}}}}}}}};
    b.json["scenes"] = {{{"nodes", {0, 1}}}};
    const auto bytes = b.Build();
    const Engine::ModelDescription model = Engine::LoadModelFromMemory(bytes, "skin.glb");

    ASSERT_EQ(model.skins.size(), 1u);
    const Engine::ModelSkin& skin = model.skins[0];
    // At rest a joint's inverse bind matrix undoes its node transform, so their product is the
    // identity. Mirroring only one of the two would leave a remainder here.
    for (size_t j = 0; j < 2; ++j)
        EXPECT_TRUE(
            gltf_loader_test::Close(skin.inverseBindMatrices[j] * model.NodeToModel(skin.joints[j]), glm::mat4(1.0f)))
            << "joint " << j;
    EXPECT_TRUE(model.meshes[0].mesh->IsSkinned());
    const glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, 0));
    for (const glm::mat4& m : model.RestPose(0, place))
        EXPECT_TRUE(gltf_loader_test::Close(m, place)) << "the rest pose leaves the mesh where it was modelled";
    // The model has one skin, one mesh and three nodes, so index 3 is past the end of each list,
    // and the answer is an empty pose.
    EXPECT_TRUE(model.RestPose(3, place).empty());
    EXPECT_EQ(model.meshes[0].mesh->BoneWeights()[2], glm::vec4(0.25f, 0.75f, 0, 0));

    ASSERT_EQ(model.FindClip("Walk"), 0);
    const Engine::AnimationClipData& clip = model.clips[0];
    EXPECT_FLOAT_EQ(clip.duration, 1.0f);
    ASSERT_EQ(clip.channels.size(), 2u);
    EXPECT_EQ(clip.channels[0].path, Engine::AnimationPath::Translation);
    EXPECT_EQ(clip.samplers[0].components, 3);
    EXPECT_FLOAT_EQ(clip.samplers[0].values[2], -0.5f);
    EXPECT_FLOAT_EQ(clip.samplers[0].values[5], -2.0f);
    // A quarter turn to the left about y in glTF turns +x to -z there, which is +z here.
    const std::vector<float>& q = clip.samplers[1].values;
    // The second key starts at value 4 and is stored x, y, z, w; glm takes w first, hence q[7]
    // leads.
    const glm::quat ours(q[7], q[4], q[5], q[6]);
    const glm::vec3 turned = ours * glm::vec3(1, 0, 0);
    EXPECT_NEAR(glm::length(turned - glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
}

TEST(GltfLoader, DamagedFilesNameTheFile)
{
    const std::vector<std::uint8_t> good = gltf_loader_test::Triangle().Build();
    std::vector<std::vector<std::uint8_t>> damaged;
    // The cuts leave an empty file, part of the magic, the file header alone, the header with the
    // first chunk's header, about half the file, and a file short of its last four bytes.
    for (size_t cut : {size_t{0}, size_t{3}, size_t{12}, size_t{20}, good.size() / 2, good.size() - 4})
        damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    damaged.push_back(std::vector<std::uint8_t>(300, 0xAB));
    std::vector<std::uint8_t> header = good;
    // Byte 4 follows the four magic bytes and is the low byte of the version.
    header[4] = 7;  // An unknown container version.
    damaged.push_back(header);

    GlbBuilder pastBuffer = gltf_loader_test::Triangle();
    // A thousand positions need 12,000 bytes, while the view behind this accessor has 36.
    pastBuffer.json["accessors"][0]["count"] = 1000;
    damaged.push_back(pastBuffer.Build());
    GlbBuilder badIndex = gltf_loader_test::Triangle();
    // The triangle has four accessors, so index 77 names none.
    badIndex.json["meshes"][0]["primitives"][0]["indices"] = 77;
    damaged.push_back(badIndex.Build());
    GlbBuilder loop = gltf_loader_test::Triangle();
    // Each node is the other's child, so a walk through the hierarchy would never end unless the
    // loader notices the loop.
    loop.json["nodes"] = {{{"name", "A"}, {"children", {1}}}, {{"name", "B"}, {"children", {0}}}};
    damaged.push_back(loop.Build());
    // Counts that would ask for 12 GB of floats: past the accessor's buffer, and in an accessor with no data at all
    // (zeros), more elements than the file's buffers have bytes. Both are refused before any room is made.
    GlbBuilder pastBufferFar = gltf_loader_test::Triangle();
    pastBufferFar.json["accessors"][0]["count"] = 1'000'000'000;
    damaged.push_back(pastBufferFar.Build());
    GlbBuilder zerosWithoutEnd = gltf_loader_test::Triangle();
    zerosWithoutEnd.json["accessors"][0].erase("bufferView");
    zerosWithoutEnd.json["accessors"][0]["count"] = 1'000'000'000;
    damaged.push_back(zerosWithoutEnd.Build());
    // This case has to stay last in the list, because the loop below looks for its particular
    // reason at the last index. New cases go before it.
    GlbBuilder escape = gltf_loader_test::Triangle();
    escape.json["images"] = {{{"uri", "../../../../etc/passwd"}}};
    escape.json["textures"] = {{{"source", 0}}};
    damaged.push_back(escape.Build());

    const Engine::Testing::ScopedScratchFolder scratch("dravel-render-models");
    const std::filesystem::path& dir = scratch.Path();
    for (size_t i = 0; i < damaged.size(); ++i) {
        const std::string path = (dir / fmt::format("damaged{}.glb", i)).string();
        {
            // The inner block closes the stream, so all bytes are on disk before the file is
            // loaded.
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(damaged[i].data()),
                      static_cast<std::streamsize>(damaged[i].size()));
        }
        try {
            Engine::LoadModel(path);
            ADD_FAILURE() << "case " << i << " loaded";
        } catch (const Engine::AssetLoadError& error) {
            // The loader must report the path exactly as it was given, both as a field and within
            // the message.
            EXPECT_EQ(error.Path(), path);
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
            if (i + 1 == damaged.size())
                EXPECT_NE(error.Reason().find("outside its folder"), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(Engine::LoadModel((dir / "missing.glb").string()), Engine::AssetLoadError);

    // An accessor without data of a sound count is zeros, as the format has it.
    GlbBuilder zeros = gltf_loader_test::Triangle();
    // Accessor 3 holds the blend shape's offsets. Its count of 3 is kept, so the result must be
    // three zero vectors and not an empty list.
    zeros.json["accessors"][3].erase("bufferView");
    const Engine::ModelDescription model = Engine::LoadModelFromMemory(zeros.Build(), "zeros.glb");
    const Engine::BlendShape& smile = model.meshes.at(0).mesh->GetBlendShape(0);
    EXPECT_EQ(smile.deltaPositions, std::vector<glm::vec3>(3, glm::vec3(0.0f)));
}

TEST(GltfLoader, MutatedFilesLoadOrThrowButNeverCrash)
{
    GlbBuilder b = gltf_loader_test::Triangle();
    const std::vector<std::uint8_t> good = b.Build();
    // A fixed seed makes the 400 rounds the same in each run, so a failing round can be repeated.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after a short cycle, so the lowest eight are
        // dropped.
        return seed >> 8;
    };
    int thrown = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<std::uint8_t> bytes = good;
        const int flips = 1 + static_cast<int>(next() % 6);
        // One to six bytes are overwritten anywhere in the file, container header, JSON and vertex
        // data alike. A new value may equal the old one, so some rounds can still load.
        for (int f = 0; f < flips; ++f)
            bytes[next() % bytes.size()] = static_cast<std::uint8_t>(next());
        try {
            const Engine::ModelDescription model = Engine::LoadModelFromMemory(bytes, "mutated.glb");
            // A file that loads despite its changes must still have indices within its vertices,
            // since whatever reads the mesh later would follow them.
            for (const auto& mesh : model.meshes)
                for (std::uint32_t i : mesh.mesh->Triangles(0))
                    ASSERT_LT(i, mesh.mesh->Vertices().size());
        } catch (const Engine::AssetLoadError& error) {
            ++thrown;
            ASSERT_EQ(error.Path(), "mutated.glb");
        }
    }
    // Had no round thrown, the changes would not have reached the loader's checks and the test
    // would prove little.
    EXPECT_GT(thrown, 0);
}

TEST(GltfLoader, TextFilesReadBuffersBesideThemButNotBeyond)
{
    const Engine::Testing::ScopedScratchFolder scratch("dravel-render-text");
    const std::filesystem::path& dir = scratch.Path();
    std::filesystem::create_directories(dir / "inner");
    const GlbBuilder b = gltf_loader_test::Triangle();
    b.SaveText((dir / "inner" / "tri.gltf").string(), (dir / "inner" / "tri.bin").string(), "tri.bin");
    const Engine::ModelDescription model = Engine::LoadModel((dir / "inner" / "tri.gltf").string());
    EXPECT_EQ(model.meshes[0].mesh->Vertices().size(), 3u);

    // The buffer really is written one folder up, so the failure comes from the uri leaving the
    // model's folder and not from a missing file.
    b.SaveText((dir / "inner" / "escape.gltf").string(), (dir / "outside.bin").string(), "../outside.bin");
    EXPECT_THROW(Engine::LoadModel((dir / "inner" / "escape.gltf").string()), Engine::AssetLoadError);
    // An empty JSON object parses but lacks the asset entry that glTF requires.
    EXPECT_THROW(Engine::LoadModelFromMemory(std::vector<std::uint8_t>{'{', '}'}, "empty.gltf"),
                 Engine::AssetLoadError);
}

TEST(ImageFiles, DamagedPicturesNameTheFile)
{
    const Engine::Testing::ScopedScratchFolder scratch("dravel-render-pictures");
    const std::filesystem::path& dir = scratch.Path();
    const std::string goodPath = (dir / "good.png").string();
    Engine::Image picture(4, 3, glm::vec4(1, 0, 0, 1));
    // A single blue pixel in one corner of a red picture shows a flip in either direction after
    // the round trip.
    picture.Set(0, 0, glm::vec4(0, 0, 1, 1));
    picture.SavePng(goodPath);
    const Engine::Image back = Engine::Image::LoadPng(goodPath);
    ASSERT_EQ(back.width, 4);
    EXPECT_TRUE(Near(back.At(0, 0), glm::vec4(0, 0, 1, 1), 0.01f)) << "rows keep their order through a file";
    EXPECT_TRUE(Near(back.At(3, 2), glm::vec4(1, 0, 0, 1), 0.01f));

    std::ifstream in(goodPath, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The damaged files are empty, the signature alone, a cut shortly after the header chunk
    // (which ends at byte 33 of the 40 kept), and text that is no picture.
    const std::vector<std::vector<char>> damaged = {{},
                                                    std::vector<char>(bytes.begin(), bytes.begin() + 8),
                                                    std::vector<char>(bytes.begin(), bytes.begin() + 40),
                                                    std::vector<char>(200, 'x')};
    for (size_t i = 0; i < damaged.size(); ++i) {
        const std::string path = (dir / fmt::format("damaged{}.png", i)).string();
        {
            std::ofstream out(path, std::ios::binary);
            out.write(damaged[i].data(), static_cast<std::streamsize>(damaged[i].size()));
        }
        try {
            Engine::Texture::LoadPng(path);
            ADD_FAILURE() << "case " << i << " loaded";
        } catch (const Engine::AssetLoadError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
}

namespace image_size_test {

// Computes the checksum that ends each PNG chunk, one bit at a time and without a table. The
// caller must keep from + count within the string, as the range is not checked.
std::uint32_t Crc(const std::string& bytes, size_t from, size_t count)
{
    std::uint32_t crc = 0xffffffffu;
    for (size_t i = from; i < from + count; ++i) {
        crc ^= static_cast<std::uint8_t>(bytes[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

/// A real 1 by 1 picture whose header claims another size: a small file describing a large picture.
std::string Claiming(int width, int height)
{
    std::string png = Engine::Image(1, 1, glm::vec4(0)).EncodePng();
    const auto put = [&png](size_t at, std::uint32_t v) {
        // PNG numbers are big-endian: the first byte written is the value shifted right by 24.
        for (int i = 0; i < 4; ++i)
            png[at + i] = static_cast<char>(v >> (24 - 8 * i));
    };
    // Signature (8), the header chunk's length (4) and type (4), then width and height; its check follows them.
    put(16, static_cast<std::uint32_t>(width));
    put(20, static_cast<std::uint32_t>(height));
    // The checksum covers the chunk's type and its 13 bytes of data, 17 bytes from offset 12, and
    // so sits at 29. It has to be renewed, or a reader could refuse the file for a bad checksum
    // instead of its size.
    put(29, Crc(png, 12, 17));
    return png;
}

/// A real RGBA picture, every pixel transparent black, deflated by hand as one zero and then runs of 258 copies of
/// it: a file of under 2 MB that decodes to 256 MiB at 8192 a side.
std::string Blank(int side)
{
    std::string deflated = {'\x78', '\x01'};
    std::uint32_t bits = 0;
    int count = 0;
    // Fewer than 8 bits are left waiting after each call, and at most 8 are added at once here, so
    // the 32-bit store cannot overflow.
    const auto put = [&](std::uint32_t value, int n) {  // least significant bit first
        bits |= value << count;
        count += n;
        for (; count >= 8; count -= 8, bits >>= 8)
            deflated.push_back(static_cast<char>(bits & 0xffu));
    };
    const auto code = [&](std::uint32_t value, int n) {  // Huffman codes go most significant bit first
        for (int i = n - 1; i >= 0; --i)
            put((value >> i) & 1u, 1);
    };
    // Each row is one filter byte and four bytes per pixel, all zero. For a side of 64 that makes
    // 64 x 257 = 16,448 bytes.
    const std::uint64_t total = static_cast<std::uint64_t>(side) * (1 + static_cast<std::uint64_t>(side) * 4);
    put(1, 1);      // the last block
    put(1, 2);      // fixed codes
    code(0x30, 8);  // the literal 0
    // The first zero is written as a literal, because a copy needs an earlier byte to repeat. With
    // a side of 64, 16,447 bytes remain: 63 copies of 258 and then 193 single zeros.
    std::uint64_t left = total - 1;
    for (; left >= 258; left -= 258) {
        code(0xc5, 8);  // length 258
        code(0, 5);     // distance 1
    }
    for (; left > 0; --left)
        code(0x30, 8);
    code(0, 7);  // end of the block
    put(0, 7);   // to a whole byte
    // Adler-32 keeps two sums. Over zero bytes the low one stays at its starting value of 1, and
    // the high one grows by 1 per byte, so it equals the byte count modulo 65521.
    const std::uint32_t adler = (static_cast<std::uint32_t>(total % 65521) << 16) | 1u;
    for (int i = 3; i >= 0; --i)
        deflated.push_back(static_cast<char>(adler >> (8 * i)));

    std::string png = "\x89PNG\r\n\x1a\n";
    const auto chunk = [&png](const std::string& type, const std::string& data) {
        const auto be = [&png](std::uint32_t v) {
            for (int i = 3; i >= 0; --i)
                png.push_back(static_cast<char>(v >> (8 * i)));
        };
        be(static_cast<std::uint32_t>(data.size()));
        // The position is taken after the length and before the type, because the checksum covers
        // type and data but not the length.
        const size_t from = png.size();
        png += type + data;
        be(Crc(png, from, png.size() - from));
    };
    std::string header;
    for (int v : {side, side})
        for (int i = 3; i >= 0; --i)
            header.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i)));
    // The length is given explicitly, since a plain string literal would end at the first zero
    // byte.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter kinds, no interlace
    chunk("IHDR", header);
    chunk("IDAT", deflated);
    chunk("IEND", "");
    return png;
}

/// The peak resident size of the process since the last ResetPeak, in kB; -1 where the system does not tell it.
long PeakKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    // On Linux, writing 5 to this file sets the recorded peak back to the present resident size.
    clear << "5";
    // A refused write may show only once the buffer is flushed, so this has to come before the
    // stream's state is read.
    clear.flush();
    return static_cast<bool>(clear);
}

}  // namespace image_size_test

TEST(ImageFiles, ALargePictureIsRefusedFromItsHeaderBeforeItsPixelsAreMade)
{
    const Engine::Testing::ScopedScratchFolder scratch("dravel-render-picture-memory");
    const std::string large = (scratch.Path() / "large.png").string();
    const std::string small = (scratch.Path() / "small.png").string();
    std::ofstream(large, std::ios::binary) << image_size_test::Blank(8192);
    std::ofstream(small, std::ios::binary) << image_size_test::Blank(64);
    ASSERT_LT(std::filesystem::file_size(large), 2u << 20);

    // The same writer's small picture decodes, so the large one is refused for its size alone.
    const Engine::Image decoded = Engine::Image::LoadPng(small);
    EXPECT_EQ(decoded.width, 64);
    EXPECT_EQ(decoded.At(5, 9), glm::vec4(0.0f));

    // Skipping here leaves before the process-wide pixel bound is touched, so there is nothing to
    // restore.
    if (!image_size_test::ResetPeak())
        GTEST_SKIP() << "the peak resident size cannot be reset here";
    const long before = image_size_test::PeakKb();
    try {
        Engine::TextureAsset::LoadPng(large, "large");
        ADD_FAILURE() << "the 8192 by 8192 picture loaded";
    } catch (const Engine::AssetLoadError& error) {
        EXPECT_EQ(error.Path(), large);
        EXPECT_NE(error.Reason().find("8192 by 8192 pixels"), std::string::npos) << error.what();
    }
    // Decoded it would take 256 MiB, and twice that while its rows are turned over.
    EXPECT_LT(image_size_test::PeakKb() - before, 32 * 1024) << "kB more at the peak";

    // A device that takes smaller textures lowers the bound to the square of its largest side.
    const std::int64_t bound = Engine::Image::PixelBound();
    Engine::Image::BoundPixelsByDevice(32);
    EXPECT_EQ(Engine::Image::PixelBound(), 32 * 32);
    try {
        Engine::Image::LoadPng(small);
        ADD_FAILURE() << "a 64 by 64 picture loaded for a device of 32 a side";
    } catch (const Engine::AssetLoadError& error) {
        EXPECT_NE(error.Reason().find("more than the 1024 pixels a picture may hold on this device"), std::string::npos)
            << error.what();
    }
    // A side of 100,000 would allow ten thousand million pixels, so this shows that a device can
    // lower the bound but not raise it past the fixed maximum.
    Engine::Image::BoundPixelsByDevice(100000);
    EXPECT_EQ(Engine::Image::PixelBound(), Engine::Image::MaxPicturePixels);
    // A bound below the maximum is the square of a device's side, so its root is the side to pass
    // back. Otherwise 0 is passed.
    Engine::Image::BoundPixelsByDevice(
        bound < Engine::Image::MaxPicturePixels ? static_cast<int>(std::lround(std::sqrt(bound))) : 0);
}

TEST(ImageFiles, PicturesOfMorePixelsThanTheBoundAreRefusedFromTheirHeader)
{
    const Engine::Testing::ScopedScratchFolder scratch("dravel-render-picture-size");
    constexpr std::int64_t bound = Engine::Image::MaxPicturePixels;
    struct Case {
        std::string file;
        std::string bytes;
        bool refusedForSize;
    };
    // The allowed maximum is 4096 x 4096 pixels. One row or column more is 4,096 pixels too many,
    // which pins the limit from both sides, while 65536 x 1 shows that the area counts and not the
    // longer side.
    const std::vector<Case> cases = {
        {"claims_16000x16000.png", image_size_test::Claiming(16000, 16000), true},
        {"claims_8192x8192.png", image_size_test::Claiming(8192, 8192), true},
        {"claims_a_row_past.png", image_size_test::Claiming(4096, 4097), true},
        {"claims_a_column_past.png", image_size_test::Claiming(4097, 4096), true},
        // At the bound the size is allowed, and so is a side longer than any device takes, which only the renderer
        // refuses; the files then fail only because their pixels are missing.
        {"claims_at_the_bound.png", image_size_test::Claiming(4096, 4096), false},
        {"claims_wide.png", image_size_test::Claiming(65536, 1), false},
    };
    for (const Case& c : cases) {
        const std::string path = (scratch.Path() / c.file).string();
        std::ofstream(path, std::ios::binary) << c.bytes;
        // Each file stays tiny whatever size it claims, so a refusal cannot be due to the length
        // of the file.
        ASSERT_LT(c.bytes.size(), 1024u) << c.file;
        const auto start = std::chrono::steady_clock::now();
        try {
            Engine::TextureAsset::LoadPng(path, c.file);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const Engine::AssetLoadError& error) {
            EXPECT_EQ(error.Path(), path);
            // Every case must fail to load, so the reason's text is what separates a refusal for
            // size from missing pixel data.
            EXPECT_EQ(error.Reason().find(fmt::format("more than the {} pixels", bound)) != std::string::npos,
                      c.refusedForSize)
                << c.file << ": " << error.what();
        }
        // The time limit guards against room for the claimed pixels being made and filled before
        // the refusal.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.file;
    }

    // A real picture wider than the largest texture side of common devices loads, and so does every picture of the
    // game's art.
    const std::string wide = (scratch.Path() / "wide.png").string();
    // This picture has 40,000 pixels, far below the bound in spite of its width.
    Engine::Image(20000, 2, glm::vec4(0, 1, 0, 1)).SavePng(wide);
    EXPECT_EQ(Engine::TextureAsset::LoadPng(wide, "wide")->Texture()->Width(), 20000);
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Engine::Testing::ArtRoot())) {
        if (entry.path().extension() != ".png")
            continue;
        const auto asset = Engine::TextureAsset::LoadPng(entry.path().string(), entry.path().stem().string());
        EXPECT_GT(asset->Texture()->Width(), 0) << entry.path();
        ++pictures;
    }
    // Without this count an empty art folder would let the loop pass with nothing loaded.
    EXPECT_GT(pictures, 10) << "the art the build makes holds the game's pictures";
}

TEST(ImageFiles, SavingReplacesTheWholeFileOrReportsWhy)
{
    const auto dir = std::filesystem::temp_directory_path() / "dravel-render-save";
    // The folder has a fixed name, so leftovers of an interrupted run are cleared first; they
    // would upset the count of files below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shot.png").string();
    Engine::Image(2, 2, glm::vec4(1, 0, 0, 1)).SavePng(path);
    // The second picture has another shape, so a width of 3 on loading proves that the first was
    // replaced.
    Engine::Image(3, 1, glm::vec4(0, 1, 0, 1)).SavePng(path);
    EXPECT_EQ(Engine::Image::LoadPng(path).width, 3);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1)
        << "nothing is left beside the picture";

    // The parent of this path is a regular file, so nothing can be created below it and the save
    // has to fail.
    const std::string underAFile = (dir / "shot.png" / "inner.png").string();
    try {
        Engine::Image(1, 1, glm::vec4(1)).SavePng(underAFile);
        ADD_FAILURE() << "saved under a file";
    } catch (const Engine::AssetLoadError& error) {
        EXPECT_NE(std::string(error.what()).find(underAFile), std::string::npos) << error.what();
    }
    // The failed save must also leave the existing picture as it was.
    EXPECT_EQ(Engine::Image::LoadPng(path).width, 3);
    std::filesystem::remove_all(dir);
}

}  // namespace RenderTest

namespace RenderTest {

using GltfRender = RenderFixture;

TEST_F(GltfRender, LoadedFrontFacesShowAndBackFacesHide)
{
    GlbBuilder b = gltf_loader_test::Triangle();
    b.json["materials"] = {{{"pbrMetallicRoughness", {{"baseColorFactor", {1, 0.5, 0, 1}}}},
                            {"extensions", {{"KHR_materials_unlit", nlohmann::ordered_json::object()}}}}};
    b.json["meshes"][0]["primitives"][0]["material"] = 0;
    const auto bytes = b.Build();
    const Engine::ModelDescription model = Engine::LoadModelFromMemory(bytes, "tri.glb");
    auto tri = world->CreateMeshInstance();
    keep.push_back(tri);
    tri->mesh = model.meshes[0].mesh;
    tri->SetSharedMaterials(model.meshes[0].materials);
    // The corners are now at 0 and 3 along x and y. The sample at (0.8, 0.8) lies inside, since
    // 0.8 + 0.8 is less than 3.
    tri->localToWorld = glm::scale(glm::mat4(1.0f), glm::vec3(3));
    // glTF's front is its +z, which is our -z: a camera at -z looking forward sees it.
    auto front = AddCamera({1, 1, -6}, {1, 1, 0});
    const glm::vec3 inside = front->WorldToScreenPoint({0.8f, 0.8f, 0});
    EXPECT_TRUE(Near(Draw("gltf_front").At(int(inside.x), int(inside.y)), glm::vec4(1, 0.5f, 0, 1), 0.02f));
    // Its corner at glTF +x stays at our +x, so it shows on the right of the origin.
    EXPECT_GT(front->WorldToScreenPoint({3, 0, 0}).x, front->WorldToScreenPoint({0, 0, 0}).x);

    front->position = {1, 1, 6};
    front->LookAt({1, 1, 0});
    // The camera has moved to the other side, so the same world point has to be projected again.
    const glm::vec3 behind = front->WorldToScreenPoint({0.8f, 0.8f, 0});
    // The expected colour is the background's, which shows where the face is left out.
    EXPECT_TRUE(Near(Draw("gltf_back").At(int(behind.x), int(behind.y)), glm::vec4(0.2f, 0.3f, 0.5f, 1), 0.02f))
        << "the back face is culled";
    // Drawing both sides at the same pixel proves that culling hid the face before, and not a
    // wrong camera or sample point.
    tri->InstanceMaterial()->SetInt("_Cull", 0);
    EXPECT_TRUE(Near(Draw("gltf_two_sided").At(int(behind.x), int(behind.y)), glm::vec4(1, 0.5f, 0, 1), 0.02f));
}

}  // namespace RenderTest
