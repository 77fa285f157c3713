#pragma once
// Small scenes for renderer tests: an 8 x 8 frame seen by a camera at one pixel per world
// unit, with the world origin at the frame's centre.

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/software_renderer.h"
#include "engine/render/texture2d.h"

namespace engine::test {

inline CameraPass camera_pass(int width = 8, int height = 8) {
    CameraPass pass;
    pass.view.position = {0, 0, -10};
    pass.view.orthographic_size = height / 2.0f;
    pass.view.pixel_rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    pass.clear_color = {0, 0, 0, 1};
    return pass;
}

// A w x h quad centred on the origin, laid out like the canvas's quad.
inline std::shared_ptr<Mesh> quad_mesh(float w, float h) {
    auto mesh = std::make_shared<Mesh>();
    mesh->set_vertices({{-w / 2, -h / 2, 0}, {-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {w / 2, -h / 2, 0}});
    mesh->set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->set_triangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

// Texel (x, y) = (16 x + 1, 16 y + 1, 200, alpha).
inline AssetPtr<Texture2D> coded_texture(int w, int h, std::uint8_t alpha = 255, FilterMode filter = FilterMode::Point) {
    auto tex = Texture2D::create(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            tex->set_pixel32(x, y, {static_cast<std::uint8_t>(16 * x + 1), static_cast<std::uint8_t>(16 * y + 1), 200, alpha});
        }
    }
    tex->set_filter_mode(filter);
    tex->set_wrap_mode(WrapMode::Clamp);
    tex->apply();
    return tex;
}

inline AssetPtr<Texture2D> solid_texture(Color32 c, int w = 1, int h = 1) {
    auto tex = Texture2D::create(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) tex->set_pixel32(x, y, c);
    }
    tex->set_filter_mode(FilterMode::Point);
    tex->apply();
    return tex;
}

inline std::shared_ptr<Material> textured(AssetPtr<Texture2D> tex) {
    auto m = std::make_shared<Material>(Shader::Textured, "test");
    m->set_main_texture(std::move(tex));
    return m;
}

}  // namespace engine::test
