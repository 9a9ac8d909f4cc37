/*
 * Checks what happens to model files the loader refuses. WriteRefusedModels fills a folder with
 * differently damaged files and returns their names with the expected reasons, and both tests run
 * over that list. The first calls LoadModel directly and reads the exception. The second places
 * the same files in a scene, beside one good model, and checks that the scene still loads, with a
 * coloured cube in place of each refused model. The asset catalog must outlive the scene that was
 * loaded through it.
 */
#include "glb_builder.h"

#include "engine/assets/asset_catalog.h"
#include "engine/base/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/model_asset.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_error.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"
#include "support/scratch_folder.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

namespace RenderTest {
namespace model_stand_in_test {

GlbBuilder Triangle()
{
    GlbBuilder b;
    const int pos = b.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
    const int idx = b.AddIndices({0, 1, 2});
    // The outermost braces make a JSON array, and a list of pairs that start with a string makes
    // an object, so dropping one pair of braces changes the structure. The positions and indices
    // are referred to by the numbers that AddFloats and AddIndices returned.
    b.json["meshes"] = {{{"name", "Tri"}, {"primitives", {{{"attributes", {{"POSITION", pos}}}, {"indices", idx}}}}}};
    b.json["nodes"] = {{{"name", "Tri"}, {"mesh", 0}}};
    b.json["scenes"] = {{{"nodes", {0}}}};
    b.json["scene"] = 0;
    return b;
}

void Write(const std::filesystem::path& file, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // loader opens the file. Binary mode keeps them unchanged.
    std::ofstream(file, std::ios::binary) << bytes;
}

void Write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct Refused {
    std::string file;  ///< Under models/.
    std::string why;   ///< What the loader's error says.
};

/// Writes the kinds of model file that players' tools and downloads bring, each of which the loader refuses.
std::vector<Refused> WriteRefusedModels(const std::filesystem::path& models)
{
    std::vector<Refused> refused;
    // Writes the file and records it in one step, so the list cannot drift from the folder. Files
    // not made by a GlbBuilder do both by hand.
    const auto glb = [&](const std::string& name, const GlbBuilder& builder, const std::string& why) {
        Write(models / name, builder.Build());
        refused.push_back({name, why});
    };
    // The art build's zombie, cut short as by a broken download; a hand-made triangle where it is not built.
    const std::filesystem::path art =
        std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "art" / "models" / "zombie.glb";
    std::vector<std::uint8_t> cut = Triangle().Build();
    // Replaces the triangle only if the art file opens, so the test also runs where the art was
    // not built.
    if (std::ifstream in{art, std::ios::binary})
        cut.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A GLB header states the full length, so a file of 900 bytes cut to 600 still claims 900.
    cut.resize(cut.size() * 2 / 3);
    Write(models / "zombie.glb", cut);
    refused.push_back({"zombie.glb", ""});

    Write(models / "old.gltf", std::string(R"({"asset": {"version": "1.0"}, "meshes": {"tri": {"primitives": []}},
        "nodes": {"root": {"meshes": ["tri"]}}, "scenes": {"main": {"nodes": ["root"]}}, "scene": "main"})"));
    refused.push_back({"old.gltf", ""});

    GlbBuilder infinite;
    // The infinity sits in the binary buffer; JSON text has no way to write it.
    const int pos = infinite.AddFloats({0, 0, 0, std::numeric_limits<float>::infinity(), 0, 0, 0, 1, 0}, "VEC3");
    infinite.json["meshes"] = {{{"primitives", {{{"attributes", {{"POSITION", pos}}}}}}}};
    infinite.json["nodes"] = {{{"mesh", 0}}};
    glb("infinite.glb", infinite, "not finite");

    GlbBuilder pastVertices;
    const int corners = pastVertices.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
    // Three vertices allow indices 0 to 2, so 7 points past the end.
    const int indices = pastVertices.AddIndices({0, 1, 7});
    pastVertices.json["meshes"] = {{{"primitives", {{{"attributes", {{"POSITION", corners}}}, {"indices", indices}}}}}};
    pastVertices.json["nodes"] = {{{"mesh", 0}}};
    glb("past_vertices.glb", pastVertices, "past the 3 vertices");

    // The sizes agree, 3 vertices of 3 floats of 4 bytes being 36, so the fault is the buffer
    // file, which is not written.
    Write(models / "no_buffer.gltf",
          std::string(R"({"asset": {"version": "2.0"}, "buffers": [{"uri": "no_buffer.bin", "byteLength": 36}],
        "bufferViews": [{"buffer": 0, "byteLength": 36}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}], "nodes": [{"mesh": 0}]})"));
    refused.push_back({"no_buffer.gltf", ""});

    GlbBuilder cycle = Triangle();
    // Node 0 has node 1 as its child and the other way round, so a walk down the children that did
    // not check for loops would not end.
    cycle.json["nodes"] = {{{"name", "A"}, {"children", {1}}}, {{"name", "B"}, {"children", {0}}}};
    glb("cycle.glb", cycle, "");

    GlbBuilder compressed = Triangle();
    compressed.json["extensionsUsed"] = {"KHR_draco_mesh_compression"};
    // Being listed as required, and not just used, is what obliges a loader without the extension
    // to refuse the file.
    compressed.json["extensionsRequired"] = {"KHR_draco_mesh_compression"};
    compressed.json["meshes"][0]["primitives"][0]["extensions"] = {
        {"KHR_draco_mesh_compression", {{"bufferView", 0}, {"attributes", {{"POSITION", 0}}}}}};
    glb("compressed.glb", compressed, "KHR_draco_mesh_compression");

    GlbBuilder schema = Triangle();
    // A number is expected here, so the JSON parses but has the wrong type.
    schema.json["accessors"][0]["componentType"] = "float";
    glb("schema.glb", schema, "");

    static constexpr char png[] = "\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x01\x02";
    // The bytes contain zeros, so the length is given; built from the pointer alone, the string
    // would end after eight bytes. The 1 taken off is the literal's terminator.
    Write(models / "picture.glb", std::string(png, sizeof png - 1));
    refused.push_back({"picture.glb", ""});
    return refused;
}

}  // namespace model_stand_in_test

class ModelStandIn : public Engine::Testing::SceneTest {
protected:
    void TearDown() override
    {
        // The scene manager was handed a bare pointer, so it is told to let go before the catalog
        // is destroyed. The catalog goes last, after the base class has torn down, and this also
        // runs when an ASSERT ends a test early.
        Engine::SceneManager::UseAssetCatalog(nullptr);
        SceneTest::TearDown();
        catalog.reset();
    }
    std::unique_ptr<Engine::AssetCatalog> catalog;
};

TEST_F(ModelStandIn, EveryRefusedFileNamesItselfAndWhy)
{
    const Engine::Testing::ScopedScratchFolder scratch("dravel-refused-models");
    std::filesystem::create_directories(scratch.Path() / "models");
    for (const auto& [file, why] : model_stand_in_test::WriteRefusedModels(scratch.Path() / "models")) {
        const std::string path = (scratch.Path() / "models" / file).string();
        try {
            Engine::LoadModel(path);
            // Records the failure and goes on, so one file that loads does not hide the result of
            // the others.
            ADD_FAILURE() << file << " loaded";
        } catch (const Engine::AssetLoadError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(why), std::string::npos) << error.what();
        }
    }
}

TEST_F(ModelStandIn, ASceneNamingRefusedModelsLoadsWithEachDrawnAsTheStandIn)
{
    const Engine::Testing::ScopedScratchFolder scratch("dravel-refused-scene");
    const std::filesystem::path& folder = scratch.Path();
    for (const char* sub : {"models", "scenes", "templates"})
        std::filesystem::create_directories(folder / sub);
    const std::vector<model_stand_in_test::Refused> refused =
        model_stand_in_test::WriteRefusedModels(folder / "models");
    model_stand_in_test::Write(folder / "models" / "good.glb", model_stand_in_test::Triangle().Build());
    // A template naming the model, as a character's model template does, placed twice.
    model_stand_in_test::Write(folder / "templates" / "walker.json",
                               std::string(R"({"template": "models/zombie.glb", "name": "Walker"})"));
    std::string objects = R"({"name": "Good", "template": "models/good.glb"},
        {"name": "Walker 1", "template": "templates/walker.json"},
        {"name": "Walker 2", "template": "templates/walker.json", "position": [4, 0, 0]})";
    // Gives each refused file an object of the same name, to be found by it later, and announces
    // its error before the load that logs it. zombie.glb is thereby placed a third time, besides
    // the two walkers.
    for (const model_stand_in_test::Refused& model : refused) {
        objects += fmt::format(R"(, {{"name": "{}", "template": "models/{}"}})", model.file, model.file);
        Engine::Testing::ExpectLoggedError(fmt::format("models/{}", model.file));
    }
    model_stand_in_test::Write(folder / "scenes" / "town.json", "{\"objects\": [" + objects + "]}");
    int zombieReports = 0;
    const Engine::Log::ListenerId listener =
        Engine::Log::AddListener([&](Engine::LogLevel level, std::string_view, std::string_view text) {
            if (level >= Engine::LogLevel::Error && text.find("zombie.glb") != std::string_view::npos)
                ++zombieReports;
        });

    catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{folder});
    // The loaders are registered before the scene manager gets the catalog and loads a scene that
    // needs them.
    Engine::RenderAssets::RegisterLoaders(*catalog);
    Engine::SceneManager::UseAssetCatalog(catalog.get());
    Engine::SceneManager::LoadScene("scenes/town.json");
    StepFrames(2, 0.05);
    // The listener writes to a local variable, so it is removed before an ASSERT below can leave
    // the function.
    Engine::Log::RemoveListener(listener);

    const auto standIn = [](Engine::SceneObject& object) -> const Engine::MeshRenderer* {
        // Looks at direct children only and returns the first mesh renderer found, or null if
        // there is none.
        for (const Engine::Ref<Engine::Transform>& child : object.GetTransform().Children())
            if (Engine::Ref<Engine::MeshRenderer> renderer = child->Owner().GetComponent<Engine::MeshRenderer>())
                return renderer.Get();
        return nullptr;
    };
    std::vector<std::string> names = {"Walker 1", "Walker 2"};
    for (const model_stand_in_test::Refused& model : refused)
        names.push_back(model.file);
    for (const std::string& name : names) {
        Engine::SceneObject* object = Engine::FindObject(name).Get();
        ASSERT_NE(object, nullptr) << name;
        const Engine::MeshRenderer* renderer = standIn(*object);
        ASSERT_NE(renderer, nullptr) << name << " is drawn";
        ASSERT_TRUE(renderer->mesh) << name;
        EXPECT_EQ(renderer->mesh->Mesh()->Vertices().size(), Engine::MeshShapes::Cube(0.5f)->Vertices().size()) << name;
        ASSERT_EQ(renderer->materials.size(), 1u) << name;
        EXPECT_EQ(renderer->materials[0]->Material()->GetColor("_Color"), Engine::ModelAsset::StandInColor) << name;
    }
    Engine::SceneObject* good = Engine::FindObject("Good").Get();
    ASSERT_NE(good, nullptr);
    ASSERT_NE(standIn(*good), nullptr);
    EXPECT_EQ(standIn(*good)->mesh->Mesh()->Vertices().size(), 3u) << "a sound model is drawn as itself";
    // The walkers' shared template and the direct placement all lead to the same file, so its
    // failure has to be remembered and not logged again for each object.
    EXPECT_EQ(zombieReports, 1) << "placed three times, the damaged file is reported once";
}

}  // namespace RenderTest
