/*
 * Builds small meshes by hand and checks that joints and blend shapes move them both in the drawn
 * picture and in the reported bounds. The drawing test projects a world point through the camera
 * and reads the colour there: red means the quad covers it, the background means it does not. A
 * second test needs no renderer and checks mesh normals, bounds and rejected input.
 */
#include "render_fixture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace RenderTest {

using Skinning = RenderFixture;

namespace skinning_test {

// A quad whose left half follows joint 0 and right half joint 1, with a blend shape that lifts the
// right edge.
std::shared_ptr<Engine::Mesh> TwoBoneQuad()
{
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {0, 1, 0}, {0, -1, 0}, {1, 1, 0}, {1, -1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5});
    mesh->RecalculateNormals();
    // The two middle vertices take half of each joint. When joint 1 moves 3 units, they go from x
    // = 0 to 1.5 while the right edge goes from 1 to 4, so the quad stretches without tearing.
    mesh->SetBoneWeights(
        {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}},
        {{1, 0, 0, 0}, {1, 0, 0, 0}, {0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}});
    mesh->SetBindPoses({glm::mat4(1.0f), glm::mat4(1.0f)});
    mesh->AddBlendShape({"Lift", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 1.5f, 0}, {0, 1.5f, 0}}, {}});
    return mesh;
}

}  // namespace skinning_test

TEST_F(Skinning, JointsAndBlendShapesMoveTheVertices)
{
    auto camera = AddCamera({0, 0, -10}, {0, 0, 0});
    auto body = AddMesh(skinning_test::TwoBoneQuad(), {0, 0, 0}, glm::vec4(1, 0, 0, 1));
    body->SetSharedMaterial(Unlit(glm::vec4(1, 0, 0, 1)));
    const auto colourAt = [&](const Engine::Image& image, const glm::vec3& p) {
        const glm::vec3 s = camera->WorldToScreenPoint(p);
        return image.At(int(s.x), int(s.y));
    };
    const glm::vec4 red(1, 0, 0, 1), empty(0.2f, 0.3f, 0.5f, 1);

    Engine::Image image = Draw("skin_rest");
    EXPECT_TRUE(Near(colourAt(image, {0.8f, 0, 0}), red, 0.02f));

    // Joint 1 moves 3 units right; the right edge goes with it, the left stays.
    body->SetSkin({glm::mat4(1.0f), glm::translate(glm::mat4(1.0f), glm::vec3(3, 0, 0))});
    // Read before updateWhenOffscreen is set, so the joint's move is not yet in the bounds.
    EXPECT_LT(body->WorldBounds().Max().x, 1.1f) << "cheap bounds from the root";
    body->updateWhenOffscreen = true;
    image = Draw("skin_moved");
    EXPECT_TRUE(Near(colourAt(image, {3.8f, 0, 0}), red, 0.02f));
    EXPECT_TRUE(Near(colourAt(image, {-0.8f, 0, 0}), red, 0.02f));
    EXPECT_TRUE(Near(colourAt(image, {-1.5f, 0, 0}), empty, 0.02f));
    EXPECT_GT(body->WorldBounds().Max().x, 3.9f) << "bounds follow the joints, so it is not culled";

    // Dropping the joint matrices leaves the blend shape as the only thing that moves vertices.
    body->SetSkin({});
    ASSERT_EQ(body->mesh->GetBlendShapeIndex("Lift"), 0);
    body->SetBlendShapeWeight(0, 1.0f);
    image = Draw("blend_shape");
    // At x = 0.9 the lifted top edge lies at 1 + 0.9 * 1.5 = 2.35, so a height of 2.2 is covered
    // only while the shape is on.
    EXPECT_TRUE(Near(colourAt(image, {0.9f, 2.2f, 0}), red, 0.02f)) << "the right edge is lifted";
    body->SetBlendShapeWeight(0, 0.0f);
    image = Draw("blend_shape_off");
    EXPECT_TRUE(Near(colourAt(image, {0.9f, 2.2f, 0}), empty, 0.02f));
}

TEST(MeshData, ShapesNormalsAndChecks)
{
    auto cube = Engine::MeshShapes::Cube(2);
    const auto normals = cube->Normals();
    cube->RecalculateNormals();
    EXPECT_EQ(cube->Normals(), normals) << "built faces are clockwise seen from outside";
    EXPECT_EQ(cube->LocalBounds().extents, glm::vec3(1));
    EXPECT_THROW(cube->SetTriangles({0, 1, 99}), std::out_of_range);
    EXPECT_THROW(cube->SetTriangles({0, 1}), std::out_of_range);
    // One offset for a mesh of many vertices: a shape must match the vertex count.
    EXPECT_THROW(cube->AddBlendShape({"Short", {{0, 0, 0}}, {}}), std::invalid_argument);
    EXPECT_EQ(cube->GetBlendShapeIndex("Missing"), -1);
}

}  // namespace RenderTest
