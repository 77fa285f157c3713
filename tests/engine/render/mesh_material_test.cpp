/*
 * Checks the rules that meshes and materials keep: lists must fit the vertices, normals follow
 * from the triangles' winding and size, and a material holds only the texture slots of its shader.
 * Refusals of lists and slots are checked by the returned value and by the captured log.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {

TEST(Mesh, NormalsOfAQuadFaceTheCamera) {
    // Laid out like the canvas quad: bottom left, top left, top right, bottom right.
    Mesh mesh;
    mesh.set_vertices({{0, 0, 5}, {0, 2, 5}, {3, 2, 5}, {3, 0, 5}});
    // Winding decides the side: the first triangle's edges (0, 2, 0) and (3, 2, 0) have the cross
    // product (0, 0, -6), which normalises to (0, 0, -1).
    ASSERT_TRUE(mesh.set_triangles({0, 1, 2, 0, 2, 3}));
    mesh.recalculate_normals();
    ASSERT_EQ(mesh.normals().size(), 4u);
    for (Vec3 n : mesh.normals()) EXPECT_EQ(n, (Vec3{0, 0, -1}));
}

TEST(Mesh, NormalsAreAreaWeightedAndUnusedVerticesGetNone) {
    Mesh mesh;
    // Two triangles meet at vertex 0: a large one in the xy plane, a small one in the xz plane.
    mesh.set_vertices({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 1}, {9, 9, 9}});
    // The cross products are (0, 0, 16) and (0, 4, 0). Their sum (0, 4, 16) normalises to about
    // (0, 0.24, 0.97); with equal weights y and z would both be about 0.71.
    ASSERT_TRUE(mesh.set_triangles({0, 1, 2, 0, 3, 1}));
    mesh.recalculate_normals();
    Vec3 shared = mesh.normals()[0];
    EXPECT_GT(shared.z, 0.9f);   // dominated by the large face
    EXPECT_GT(shared.y, 0.0f);   // but tilted by the small one
    // No triangle uses vertex 4, so its sum has no length to divide by and the normal stays zero.
    EXPECT_EQ(mesh.normals()[4], (Vec3{}));
}

TEST(Mesh, RefusesListsThatDoNotFitTheVertices) {
    Mesh mesh;
    mesh.set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    log::Capture capture;
    // In turn: a count that is not a multiple of three, an index past the last vertex 2, a
    // negative index, then one uv and two tangents for three vertices.
    EXPECT_FALSE(mesh.set_triangles({0, 1}));
    EXPECT_FALSE(mesh.set_triangles({0, 1, 3}));
    EXPECT_FALSE(mesh.set_triangles({0, -1, 2}));
    EXPECT_FALSE(mesh.set_uv({{0, 0}}));
    EXPECT_FALSE(mesh.set_tangents({{1, 0, 0, -1}, {1, 0, 0, -1}}));
    EXPECT_EQ(capture.messages(log::Level::Error).size(), 5u);
    EXPECT_TRUE(mesh.triangles().empty());
    EXPECT_TRUE(mesh.uv().empty());

    ASSERT_TRUE(mesh.set_triangles({0, 1, 2}));
    // Replacing the vertices keeps the triangle list, so a list that was accepted can stop
    // fitting; triangles_valid tells.
    mesh.set_vertices({{0, 0, 0}});  // the triangle now points past the vertices
    EXPECT_FALSE(mesh.triangles_valid());
    mesh.clear();
    EXPECT_TRUE(mesh.vertices().empty());
    EXPECT_TRUE(mesh.triangles().empty());
    EXPECT_TRUE(mesh.triangles_valid());
}

TEST(Material, SlotsBelongToTheShader) {
    struct Case {
        Shader shader;
        const char* slot;
        bool has;
    };
    const Case cases[] = {
        {Shader::Textured, "_MainTex", true}, {Shader::Textured, "_MaskTex", false}, {Shader::Canvas, "_MainTex", true},
        {Shader::Canvas, "_MaskTex", true},   {Shader::Canvas, "_maintex", false},   {Shader::Canvas, "", false},
        {Shader::Multiply, "_MainTex", true}, {Shader::Multiply, "_MaskTex", false},
    };
    auto tex = Texture2D::create(1, 1);
    for (const Case& c : cases) {
        Material m(c.shader, "m");
        log::Capture capture;
        EXPECT_EQ(m.has_texture(c.slot), c.has) << c.slot;
        EXPECT_EQ(m.set_texture(c.slot, tex), c.has) << c.slot;
        EXPECT_EQ(m.texture(c.slot), c.has ? tex : nullptr) << c.slot;
        // The three calls with an unknown slot log one warning between them, not one each.
        EXPECT_EQ(capture.messages(log::Level::Warning).size(), c.has ? 0u : 1u) << c.slot;
    }
}

TEST(Material, SwitchingShaderDropsOnlyTheSlotsThatGo) {
    auto paint = Texture2D::create(1, 1), mask = Texture2D::create(1, 1);
    Material m(Shader::Canvas, "CanvasWithMask");
    m.set_main_texture(paint);
    ASSERT_TRUE(m.set_texture("_MaskTex", mask));
    m.set_shader(Shader::Textured);
    EXPECT_EQ(m.main_texture(), paint);
    // Going back to Canvas brings the slot back empty: the mask was dropped, not hidden.
    m.set_shader(Shader::Canvas);
    EXPECT_EQ(m.texture("_MaskTex"), nullptr);

    Shader parsed = Shader::Textured;
    EXPECT_TRUE(parse_shader("Canvas", parsed));
    EXPECT_EQ(parsed, Shader::Canvas);
    EXPECT_FALSE(parse_shader("canvas", parsed));
    EXPECT_EQ(shader_name(Shader::Textured), "Textured");
    EXPECT_TRUE(parse_shader(shader_name(Shader::Multiply), parsed));
    EXPECT_EQ(parsed, Shader::Multiply);
}

}  // namespace
}  // namespace engine
